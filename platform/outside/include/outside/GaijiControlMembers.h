// What the external-character dialogs and the stand-ins of their two
// outside controls share: the class ids and the dispatch ids of the
// members and of the converter's progress event.
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"

namespace outside {

// The converter: turns a file of external characters into a TrueType font.
inline constexpr CLSID CLSID_GaijiConverterControl =
    com::MakeGuid("759D2A23-0852-11CF-9715-0020AFD806F4");
// The registration: links fonts with external-character files and faces.
inline constexpr CLSID CLSID_GaijiRegistrationControl =
    com::MakeGuid("759D2B23-0852-11CF-9715-0020AFD806F4");

enum GaijiConverterMember : DISPID {
  kConverterOutputFile = 1,   // string, put
  kConverterFaceName = 2,     // string, put
  kConverterDotSize = 3,      // long, put: -1 the largest, else 16 to 48
  kConverterHalfWidth = 4,    // long, put: 0 full-width, 1 half-width
  kConverterStep = 6,         // long, put and get
  kConverterSourceFile = 7,   // string, put
  kConverterTotal = 8,        // long, get
  kConverterDoneText = 10,    // string, get
  kConverterConvert = 11,     // method: non-zero when it failed
};
// Fired once per piece of work done while method 11 runs.
inline constexpr DISPID kConverterProgress = 1;

enum GaijiRegistrationMember : DISPID {
  kRegistrationFontCount = 1,  // long, get
  kRegistrationFaceCount = 2,  // long, get
  kRegistrationPrepare = 3,    // (mode: 0 standard, 1 extended) BOOL
  kRegistrationFontName = 4,   // (font) string
  kRegistrationEntry = 5,      // (font, slot) string, empty for none
  kRegistrationFaceName = 6,   // (face) string
  kRegistrationRegister = 7,   // (name, font, slot) BOOL
  kRegistrationRemove = 8,     // (font, slot) BOOL
  kRegistrationCommit = 9,     // () BOOL
};

}  // namespace outside
