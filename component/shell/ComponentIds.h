// Class identifiers, ProgIDs and the type library of the drawing component.
#pragma once

#include "com/Guid.h"

inline constexpr GUID kDravTypeLibId = com::MakeGuid("205228B0-F42D-11D3-BBF9-00E0290F0CA4");
inline constexpr WORD kDravTypeLibMajor = 1;
inline constexpr WORD kDravTypeLibMinor = 0;

inline constexpr CLSID CLSID_DravDoc = com::MakeGuid("205228B3-F42D-11D3-BBF9-00E0290F0CA4");
// The class the document's own storages carry (the control's class stays
// the one of its type information).
inline constexpr CLSID CLSID_DravStorage = com::MakeGuid("06CE2760-93A4-11D1-9079-00805F1D7456");
inline constexpr CLSID CLSID_DravView = com::MakeGuid("20522900-F42D-11D3-BBF9-00E0290F0CA4");
inline constexpr CLSID CLSID_DravCustomIF = com::MakeGuid("205228FD-F42D-11D3-BBF9-00E0290F0CA4");
// The class identifier the view control reports from its own query.
inline constexpr CLSID CLSID_DravViewReported =
    com::MakeGuid("205228B6-F42D-11D3-BBF9-00E0290F0CA4");

// The document control's primary dispatch interface and its event interface.
inline constexpr IID IID_DDravDoc = com::MakeGuid("205228B1-F42D-11D3-BBF9-00E0290F0CA4");
inline constexpr IID IID_DDravDocEvents = com::MakeGuid("205228B2-F42D-11D3-BBF9-00E0290F0CA4");
// The view control as a macro object.
inline constexpr IID IID_IDravView = com::MakeGuid("205228B4-F42D-11D3-BBF9-00E0290F0CA4");
// The view control's event interface (it declares no events).
inline constexpr IID IID_DDravViewEvents = com::MakeGuid("205228B5-F42D-11D3-BBF9-00E0290F0CA4");

inline constexpr char16_t kDravDocProgId[] = u"BW.Dravik.Ctrl.3";
inline constexpr char16_t kDravViewProgId[] = u"BW.Dravik.View.3";
inline constexpr char16_t kDravCustomIFProgId[] = u"BW.DravikCustomInterface.3";

// The document control registers as an ActiveX control with this
// miscellaneous status: set client site first, activate when visible,
// inside-out, can't link inside, recompose on resize.
inline constexpr DWORD kDravDocMiscStatus = 0x20191;
