// New documents: the new-document command (2) and the new document the
// start dialog's "新規作成" makes, on which the user first picks a paper in
// the simple paper dialog (349).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace core {

inline constexpr uint32_t kSimplePaperDialogId = 349;

// The simple paper dialog's values: the picture chosen (0 the standard
// paper, which changes nothing) and the paper's name.
struct SimplePaperValues {
  int32_t paperIndex = 0;
  std::u16string paperName;
};

// Runs dialog 349 (CSimplePaperDialog) on values and answers its result (1
// OK or "ｷｬﾝｾﾙ", 2 Escape).
int RunSimplePaperDialog(SimplePaperValues& values);
// Test seam: while set, RunSimplePaperDialog answers through the function
// instead of the dialog (null: the dialog again).
using SimplePaperDialogStandIn = std::function<int(SimplePaperValues&)>;
void SetSimplePaperDialogStandIn(SimplePaperDialogStandIn standIn);

// Command 2: a new document window, opened in the normal state when it is
// the first. Errors of the run time are reported. Always 1.
// Not built yet: waits for the main frame's display states; the new
// window's page-layout and single-page set-ups are not applied.
int NewDocumentCommand(uint32_t command);

// A new document (nothing more when it cannot be made), then the simple
// paper dialog: a paper picked other than
// the standard one becomes the "PaperName" of the document's page setup
// style, and the document still counts as unchanged ("Saved").
void NewDocumentWithPaperChoice();

}  // namespace core
