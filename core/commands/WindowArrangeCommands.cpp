/*
 * Carries out the window and pane commands on the host's script objects. WindowArrangeCommand maps
 * a command number to a split, a join, a new window, the window list or one of the host's own
 * arrangements. The tiling of chosen windows takes a longer path: a dialog collects positions in
 * the window list, a grid is computed for their number, and each window is placed in its cell.
 * Only that path catches its errors here; those of the other commands pass to the caller.
 */
#include "WindowArrangeCommands.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuidanceSuspendScope.h"
#include "../app/ObjectAccessors.h"
#include "../app/SystemHelpers.h"
#include "../dialogs/WindowSelectDialog.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/WellKnownProxies.h"
#include "CatalogDisplayWindows.h"
#include "PageNumbering.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

namespace windowarrange {
namespace {

using shared::ScriptArg;

constexpr uint32_t kNewWindowCommand = 152;
constexpr uint32_t kFirstArrangeCommand = 153;
constexpr uint32_t kLastArrangeCommand = 155;
// 153 arranges with Arrange(2) ... 155 with Arrange(4).
constexpr int32_t kFirstArrangeKind = 2;
constexpr uint32_t kSplitHorizontallyCommand = 160;
constexpr uint32_t kSplitVerticallyCommand = 161;
constexpr uint32_t kRemoveSplitCommand = 162;
constexpr uint32_t kJoinVerticallyCommand = 163;
constexpr uint32_t kJoinHorizontallyCommand = 164;
constexpr uint32_t kJoinBothCommand = 165;
constexpr uint32_t kPartVerticallyCommand = 166;
constexpr uint32_t kPartHorizontallyCommand = 167;
constexpr uint32_t kPartBothCommand = 168;
constexpr uint32_t kWindowListCommand = 2156;
constexpr uint32_t kArrangeSelectedCommand = 3012;

// Split kinds of the pane: 0 none, 1 and 2 the two directions; the split
// lies at the given percentage of the pane.
constexpr int16_t kNoSplit = 0;
constexpr int16_t kSplitKindOne = 1;
constexpr int16_t kSplitKindTwo = 2;
constexpr int16_t kSplitInTheMiddle = 50;
// A tiled edge this close to the client area's right or bottom side is
// drawn back to 4 pixels inside it.
constexpr int32_t kEdgeSnap = 3;
constexpr int32_t kEdgeInset = 4;

void Split(int16_t kind, int16_t percent) {
  const CPaneProxy pane;
  pane.Split(kind, percent);
}

void Join(bool vertical, bool horizontal, bool joined) {
  // Only the directions asked for are written: joining vertically sets JointV and leaves JointH as
  // it was.
  const CWindowProxy window;
  if (vertical) window.SetJointV(joined);
  if (horizontal) window.SetJointH(joined);
}

void OpenNewWindow() {
  const CDocumentProxy document;
  const CScriptObjectProxy windows(document.GetWindows());
  const CWindowProxy window(CallAdd(windows.Object()), TRUE);
  // The display mode is read after the window has been added, and only the layout display needs
  // the further step on the new window.
  if (CurrentDisplayMode() == kLayoutDisplay) FixLayoutMode(window.Object());
}

void ShowWindowList() {
  const CWindowProxy window;
  if (GetBooleanMember(window.Object(), u"Modal")) return;
  // Holds until the function returns, so it covers the whole window list call.
  const CGuidanceSuspendScope suspend(1);
  const CWindowsProxy windows;
  CallQuerySelect(windows.Object());
}

// One cell edge: index * size / parts in integer division, drawn back to
// 4 inside the far side when it comes within 3 of it.
int32_t Edge(int32_t index, int32_t size, int32_t parts, bool far) {
  // The product is formed in 64 bits so that it cannot overflow. With size 1000 and 3 parts the
  // edges are 0, 333, 666 and 1000. Neighbouring cells compute their common edge from the same
  // index and so meet without a gap, although the division rounds down.
  const int32_t edge =
      static_cast<int32_t>(static_cast<int64_t>(index) * size / static_cast<int64_t>(parts));
  // Only right and bottom edges are drawn back: with size 1000 an edge of 997 or more becomes 996.
  return far && edge >= size - kEdgeSnap ? size - kEdgeInset : edge;
}

// Places the chosen windows (positions in the list, in list order) in a
// grid over the client area: the first in the top-left cell, each column
// filled from the top, the last `remainder` columns one window taller.
void TileWindows(IScriptObject* windows, const std::vector<int32_t>& chosen, int32_t arrangement) {
  const CApplicationProxy application;
  const int32_t width = application.GetClientWidth();
  const int32_t height = application.GetClientHeight();
  int rows = 0, columns = 0, remainder = 0;
  ComputeTileGrid(static_cast<int>(chosen.size()), &rows, &columns, &remainder);
  // Only rows and columns change places; the remainder is kept and now counts tall columns of the
  // exchanged grid.
  if (arrangement == kWindowsAboveEachOther) std::swap(rows, columns);
  // The first tall column; the columns from here on hold rows + 1.
  const int firstTall = columns - remainder;
  int column = columns - 1;
  // The walk starts in the bottom cell of the last column. That column is tall whenever there is a
  // remainder, and its bottom index is then rows, not rows - 1.
  int row = remainder == 0 ? rows - 1 : rows;
  // Runs from the last chosen window to the first. Take five windows with 2 rows, 2 columns and
  // remainder 1: firstTall is 1, so windows 5, 4 and 3 fill column 1 from the bottom up in three
  // cells, then windows 2 and 1 fill column 0 in two.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    const CScriptObjectProxy window(CallObjectMember(windows, u"Item", {ScriptArg::InitLong(*it)}));
    const int cells = column >= firstTall ? rows + 1 : rows;
    const int32_t left = Edge(column, width, columns, false);
    const int32_t top = Edge(row, height, cells, false);
    const int32_t right = Edge(column + 1, width, columns, true);
    const int32_t bottom = Edge(row + 1, height, cells, true);
    // Width and height are differences of edges, so cells can differ by a pixel where the division
    // leaves a rest.
    PlaceWindow(window.Object(), left, top, right - left, bottom - top);
    if (--row < 0) {
      --column;
      // Uses the column just stepped to, so the starting row fits that column's own height.
      row = column >= firstTall ? rows : rows - 1;
    }
  }
}

int ArrangeSelected() {
  const CWindowsProxy windows;
  const int32_t count = GetLongMember(windows.Object(), u"Count");
  CWindowSelectDialog dialog;
  shared::CScriptString current;
  {
    // The inner scope ends the proxy of the current window before the dialog runs.
    const CScriptObjectProxy currentWindow(windows.GetCurrent());
    GetTextMember(currentWindow.Object(), u"Caption", current);
  }
  int32_t currentPosition = 0;
  // A negative count would turn into a huge size in the cast; as 0 it gives an empty list, and the
  // loop below does not run.
  dialog.m_captions.resize(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 1; i <= count; ++i) {
    const CScriptObjectProxy window(
        CallObjectMember(windows.Object(), u"Item", {ScriptArg::InitLong(i)}));
    shared::CScriptString& caption = dialog.m_captions[static_cast<size_t>(i - 1)];
    GetTextMember(window.Object(), u"Caption", caption);
    // The current window is recognised by its caption alone, so among windows with equal captions
    // the last one is preselected.
    if (caption.View() == current.View()) currentPosition = i;
  }
  // Positions start at 1, so 0 means that no caption matched and nothing is preselected.
  if (currentPosition != 0) dialog.m_chosen.push_back(currentPosition);
  if (RunDialogById(kWindowSelectDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  // Two or more windows are tiled and a single one is shown alone; an empty choice changes nothing
  // and still answers 1.
  if (dialog.m_chosen.size() >= 2) {
    const CScriptObjectProxy currentWindow(windows.GetCurrent());
    // A current window shown alone is first put in the placed state, in which its position and
    // size apply; TileWindows then sets them.
    if (GetWindowState(currentWindow.Object()) == kAloneWindowState) {
      PutWindowState(currentWindow.Object(), kPlacedWindowState);
    }
    TileWindows(windows.Object(), dialog.m_chosen, dialog.m_arrangement);
  } else if (dialog.m_chosen.size() == 1) {
    const CScriptObjectProxy window(CallObjectMember(
        windows.Object(), u"Item", {ScriptArg::InitLong(dialog.m_chosen.front())}));
    PutWindowState(window.Object(), kAloneWindowState);
  }
  return shared::kCommandDone;
}

}  // namespace
}  // namespace windowarrange

int ArrangeSelectedWindows() {
  // A cancelled dialog is no error: its answer 2 returns straight from the try block. An exception
  // is turned into a code and reported, and the answer is then 1.
  try {
    return windowarrange::ArrangeSelected();
  } catch (...) {
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                nullptr);
  }
  return shared::kCommandDone;
}

int WindowArrangeCommand(uint32_t command) {
  using namespace windowarrange;
  switch (command) {
    case kSplitHorizontallyCommand:
      Split(kSplitKindTwo, kSplitInTheMiddle);
      break;
    case kSplitVerticallyCommand:
      Split(kSplitKindOne, kSplitInTheMiddle);
      break;
    case kRemoveSplitCommand:
      Split(kNoSplit, 0);
      break;
    case kJoinVerticallyCommand:
      Join(true, false, true);
      break;
    case kJoinHorizontallyCommand:
      Join(false, true, true);
      break;
    case kJoinBothCommand:
      Join(true, true, true);
      break;
    case kPartVerticallyCommand:
      Join(true, false, false);
      break;
    case kPartHorizontallyCommand:
      Join(false, true, false);
      break;
    case kPartBothCommand:
      Join(true, true, false);
      break;
    case kNewWindowCommand:
      OpenNewWindow();
      break;
    case kWindowListCommand:
      ShowWindowList();
      break;
    case kArrangeSelectedCommand:
      // Returned directly because this command alone can answer 2.
      return ArrangeSelectedWindows();
    default:
      // Command 154 gives 154 - 153 + 2 = 3. A number outside the range does nothing and still
      // answers 1.
      if (command >= kFirstArrangeCommand && command <= kLastArrangeCommand) {
        const CWindowsProxy windows;
        CallArrange(windows.Object(),
                    static_cast<int32_t>(command - kFirstArrangeCommand) + kFirstArrangeKind);
      }
      break;
  }
  return shared::kCommandDone;
}

}  // namespace core
