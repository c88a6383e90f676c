// Class identifiers and ProgIDs of the application core's COM classes.
#pragma once

#include "com/Guid.h"

inline constexpr CLSID CLSID_DravCom = com::MakeGuid("1396F982-F31A-11D3-873E-006008C7F148");
inline constexpr CLSID CLSID_BWAPLIBCustomIF = com::MakeGuid("78806920-F8B4-11D3-873F-006008C7F148");
inline constexpr CLSID CLSID_BWAppLib = com::MakeGuid("52E880A0-F89C-11D3-873F-006008C7F148");

inline constexpr char16_t kDravComProgId[] = u"BW.DravCommand.3";
inline constexpr char16_t kBWAPLIBCustomIFProgId[] = u"BW.DravLibraryInterface.4";
inline constexpr char16_t kBWAppLibProgId[] = u"BW.DravLibrary.4";
