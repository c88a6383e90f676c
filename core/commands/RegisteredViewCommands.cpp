/*
 * Carries out the commands for registered views: registering one, choosing one in a dialog,
 * recalling one by number, and moving or scrolling the pane. RegisteredViewCommand turns the
 * command number into a dialog call, a view number or a scroll code, and recalls go on through
 * JumpToRegisteredView. No state is kept here; the pane and the list of views are reached through
 * proxies made for the call.
 */
#include "RegisteredViewCommands.h"

#include "../app/DialogManager.h"
#include "../dialogs/ViewRegisterDialog.h"
#include "../dialogs/ViewSwitchDialog.h"
#include "../dialogs/ViewpointDialog.h"
#include "../proxies/DrawingAidProxies.h"
#include "../proxies/PaneProxies.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptValue.h"

namespace core {

namespace registeredviews {
namespace {

constexpr uint32_t kRegisterViewCommand = 64;
constexpr uint32_t kViewpointCommand = 65;
constexpr uint32_t kViewSwitchCommand = 1909;
// 1910 recalls view 1 ... 1919 view 10.
constexpr uint32_t kFirstRecallCommand = 1910;
constexpr uint32_t kLastLowRecallCommand = 1919;
// View 11 has a number of its own between the two ranges, so the recall numbers cannot be computed
// with one formula.
constexpr uint32_t kEleventhViewCommand = 2089;
constexpr int32_t kEleventhView = 11;
// 2091 recalls view 12 ... 2111 view 32.
constexpr uint32_t kTwelfthViewCommand = 2091;
constexpr uint32_t kLastRecallCommand = 2111;
constexpr int32_t kTwelfthView = 12;
// 2139 scrolls with KeyScroll(1) ... 2142 with KeyScroll(4).
constexpr uint32_t kFirstKeyScrollCommand = 2139;
constexpr uint32_t kLastKeyScrollCommand = 2142;
// The viewpoint is looked for on the page the pane shows.
constexpr int16_t kMoveOnShownPage = 0;

// Whatever is not IDOK counts as cancelled, including a dialog that ended for another reason.
int Answer(int dialogResult) {
  return dialogResult == IDOK ? shared::kCommandDone : shared::kCommandCancelled;
}

// The dialog only collects the name and the recall choices; the view is added after IDOK, so
// cancelling leaves the list untouched.
int RegisterView() {
  CViewRegisterDialog dialog;
  const int result = RunDialogById(kViewRegisterDialogId, &dialog, nullptr);
  if (result != IDOK) return Answer(result);
  const CViewObjsProxy views;
  const CPaneProxy pane;
  shared::OwnedScriptValue page;
  pane.GetViewPage(page);
  // The list takes the page as an integer, whatever form the pane gave it.
  const int32_t shownPage = page.ToLong();
  views.Add(dialog.m_name.Text(), dialog.m_recallRegion != 0, dialog.m_recallPlane != 0,
            dialog.m_recallBackPage != 0, false, shownPage, 0.0, 0.0, 0.0, 0.0);
  return shared::kCommandDone;
}

int SwitchView() {
  CViewSwitchDialog dialog;
  return Answer(RunDialogById(kViewSwitchDialogId, &dialog, nullptr));
}

int MoveViewpoint() {
  CViewpointDialog dialog;
  const int result = RunDialogById(kViewpointDialogId, &dialog, nullptr);
  if (result != IDOK) return Answer(result);
  const CPaneProxy pane;
  pane.MoveScreen(kMoveOnShownPage, dialog.m_position, dialog.m_includeOutsidePaper != 0);
  return shared::kCommandDone;
}

}  // namespace
}  // namespace registeredviews

void JumpToRegisteredView(int32_t n) {
  const CPaneProxy pane;
  const CViewObjsProxy views;
  const int32_t count = views.GetCount();
  // With more views than can be recalled by number, the numbers reach the last ones. If the limit
  // were 32 and 40 views were registered, n = 1 would give 9 and n = 32 would give 40. In a short
  // list n is passed on unchanged, even beyond the count.
  const int32_t position = count <= kRecallableViewCount ? n : n + count - kRecallableViewCount;
  RecallRegisteredView(pane, views, position);
}

int RegisteredViewCommand(uint32_t command) {
  using namespace registeredviews;
  if (command == kRegisterViewCommand) return RegisterView();
  if (command == kViewSwitchCommand) return SwitchView();
  if (command == kViewpointCommand) return MoveViewpoint();
  if (command >= kFirstRecallCommand && command <= kLastLowRecallCommand) {
    JumpToRegisteredView(static_cast<int32_t>(command - kFirstRecallCommand) + 1);
  } else if (command == kEleventhViewCommand) {
    JumpToRegisteredView(kEleventhView);
  } else if (command >= kTwelfthViewCommand && command <= kLastRecallCommand) {
    JumpToRegisteredView(static_cast<int32_t>(command - kTwelfthViewCommand) + kTwelfthView);
  } else if (command >= kFirstKeyScrollCommand && command <= kLastKeyScrollCommand) {
    // The scroll code counts from 1, so 2141 gives 2141 - 2139 + 1 = 3.
    const CPaneProxy pane;
    pane.KeyScroll(static_cast<int16_t>(command - kFirstKeyScrollCommand + 1));
  }
  // Recalls and scrolls report no outcome, so they answer done, as does a number that matched no
  // branch.
  return shared::kCommandDone;
}

}  // namespace core
