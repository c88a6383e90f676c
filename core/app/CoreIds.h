// Class identifiers and ProgIDs of the application core's COM classes.
#pragma once

#include "com/Guid.h"

inline constexpr CLSID CLSID_DravCom = com::MakeGuid("1396F982-F31A-11D3-873E-006008C7F148");
inline constexpr CLSID CLSID_BWAPLIBCustomIF =
    com::MakeGuid("78806920-F8B4-11D3-873F-006008C7F148");
inline constexpr CLSID CLSID_BWAppLib = com::MakeGuid("52E880A0-F89C-11D3-873F-006008C7F148");

inline constexpr char16_t kDravComProgId[] = u"BW.DravCommand.3";
inline constexpr char16_t kBWAPLIBCustomIFProgId[] = u"BW.DravLibraryInterface.4";
inline constexpr char16_t kBWAppLibProgId[] = u"BW.DravLibrary.4";

// The interface identifier of the core's main library of macro-callable
// functions.
inline constexpr IID IID_DravMainLibrary = com::MakeGuid("1396F981-F31A-11D3-873E-006008C7F148");
// The application library's interface ("BW.DravLibrary.4").
inline constexpr IID IID_BWAppLibrary = com::MakeGuid("9E98F760-1728-11D0-88A7-0020AFF22FA5");
// The interface through which the host asks the command server object
// about printing and standard commands.
inline constexpr IID IID_IDocumentPrintTarget =
    com::MakeGuid("C8874F80-E91D-11D2-8A52-0000F8242BF3");
