// Macros carried by parts. A part of a parts library file may bring figure
// macros (kind 1) and edit macros (kind 2), which become macros of the
// document the part is pasted into, and one paste macro (kind 3), a
// statement run once when the part is pasted. A parts dialog names the
// part it is about to place (SetPendingPartsMacroSource); the component's
// paste event then runs OnPasteParts, which reads the part through a
// hidden parts control and forgets the pending part.
#pragma once

#include <cstdint>
#include <memory>

#include "../proxies/AxControlWrapper.h"

namespace core {

inline constexpr int16_t kFigureMacroKind = 1;
inline constexpr int16_t kEditMacroKind = 2;
inline constexpr int16_t kPasteMacroKind = 3;
// The longest parts file path (multibyte bytes) a pending part can name.
inline constexpr size_t kPendingPartsPathLimit = 255;
// The paste macro of the part may not be run.
inline constexpr uint32_t kPasteMacroRefused = 0x02030F8A;

// Records the parts file and part number of the part being placed. A null
// or empty path or part number 0 does nothing. A path longer than 255
// bytes in the multibyte code page (or one that has no such form) is
// refused: reported as a missing parts file (ReportPartsError with
// 0x02010E9B), and the part pending before stays as it was. False when
// nothing was recorded.
bool SetPendingPartsMacroSource(const char16_t* path, int16_t partNumber);
// Whether a part is pending.
bool HasPendingPartsMacroSource();

// The component's part-paste event: with a part pending, copies its
// figure and edit macros into the document (not in an in-place server)
// and runs its paste macro, then forgets the part.
void OnPasteParts();

// Copies the part's macros of kind (1 or 2) into the document's macros: a
// macro of the same name and the same text (case ignored) is kept without
// a question, one of another text is replaced on the answer 5 to
// 0x0203114F (kind 1) or 0x02031150 (kind 2). A control error on the
// count of entries is reported (ReportPartsError) and answers false; a
// framework exception ends the copy silently.
bool CopyPartMacrosToDocument(CBWparts& control, int32_t partNumber, int16_t kind);

// A parts control nobody sees, under the main window, for reading a parts
// file and handing its parts to the document; gone with the object.
class CHiddenPartsControl {
 public:
  CHiddenPartsControl();
  ~CHiddenPartsControl();
  CHiddenPartsControl(const CHiddenPartsControl&) = delete;
  CHiddenPartsControl& operator=(const CHiddenPartsControl&) = delete;

  // Makes the control in ordinary use (ControlMode 2) on the parts file
  // path; false when it cannot be made.
  bool Open(const char16_t* path);
  CBWparts& Control() { return *control_; }

 private:
  std::unique_ptr<CWnd> holder_;
  std::unique_ptr<CBWparts> control_;
};

}  // namespace core
