/*
 * Keeps a document's area limits, last input point and assist-line table, and passes view events
 * to its current mode and text editor. The work area is built up in steps, from the page through
 * the paper margins to the work space lengths, and the point and rectangle tests take their limits
 * from that result. The assist-line methods share one memory block whose header count decides
 * which records exist. The timer, focus and caret calls act on the mode or editor that is present
 * and do nothing when there is none.
 */
#include <algorithm>
#include <cstring>

#include "shell/services/DocumentError.h"
#include "shell/DocumentMacroCommands.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/services/HostCalls.h"
#include "view/errors/LibraryErrors.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSummary.h"
#include "text/TextFrameEditor.h"
#include "shell/services/UnitConversions.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"
#include "commands/CommandMethodContext.h"

using shared::PutI32LE;
using shared::PutU16LE;
using shared::PutU32LE;
using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

namespace {

// Byte offsets of the bounding rectangle in a figure-bounds header.
constexpr size_t kBoundsLeftOffset = 6;
constexpr size_t kBoundsRightOffset = 10;
constexpr size_t kBoundsTopOffset = 14;
constexpr size_t kBoundsBottomOffset = 18;

std::array<int32_t, 4> LengthsOf(const FDMRECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// All four edges count as inside.
bool InRect(const FDMRECT& r, int32_t x, int32_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

FDMRECT* CDravDoc::GetPageRect(FDMRECT* rect, int mode) const {
  if (!rect) return nullptr;
  const int32_t w = GetPageWidth(), h = GetPageHeight();
  *rect = {kPageOrigin, kPageOrigin, w + kPageOrigin, h + kPageOrigin};
  if (mode == kPaperRectMode) {
    // The margins run left, right, top, bottom but the rectangle left, top, right, bottom, which
    // is why m[2] stands in second place and m[1] in third. Margins of 100, 200, 300 and 400 put
    // the left side 100 before the page origin and the top 300 before it.
    const auto& m = printStyle_.margins;  // left, right, top, bottom
    *rect = {-m[0] + kPageOrigin, -m[2] + kPageOrigin, w + m[1] + kPageOrigin,
             h + m[3] + kPageOrigin};
  }
  return rect;
}

// The rectangle must not be null: GetPageRect tolerates that, but the sides are changed here
// without a check.
void CDravDoc::GetWorkArea(FDMRECT* rect) const {
  GetPageRect(rect, kPaperRectMode);
  // Each length is a distance outward from the paper, so a positive one enlarges the area on its
  // side.
  rect->left -= workSpaceLengths_[0];
  rect->top -= workSpaceLengths_[1];
  rect->right += workSpaceLengths_[2];
  rect->bottom += workSpaceLengths_[3];
}

bool CDravDoc::IsInsideDocumentArea(FDMPOINT point) const {
  FDMRECT area{};
  GetWorkArea(&area);
  return point.x >= area.left && point.x <= area.right && point.y >= area.top &&
         point.y <= area.bottom;
}

int CDravDoc::SetWorkSpaceLengths(const FDMRECT& lengths) {
  const std::array<int32_t, 4> wanted = LengthsOf(lengths);
  TakeWorkSpaceLengths(wanted);
  // Comparing what is stored with what was asked shows whether the lengths were taken; if they
  // differ, the document is not marked as changed.
  if (workSpaceLengths_ != wanted) return 0;
  MarkLayoutChanged(kLayoutChangedWorkArea);
  SetModifiedAndNoteUndo();
  return 1;
}

void CDravDoc::GetWorkSpaceLengths(FDMRECT* lengths) const {
  *lengths = {workSpaceLengths_[0], workSpaceLengths_[1], workSpaceLengths_[2],
              workSpaceLengths_[3]};
}

namespace {

// Replaces one side and keeps the other three, so that the four setters below share the check and
// the change marks of SetWorkSpaceLengths.
FDMRECT WithLength(const std::array<int32_t, 4>& lengths, size_t side, int32_t length) {
  std::array<int32_t, 4> changed = lengths;
  changed[side] = length;
  return {changed[0], changed[1], changed[2], changed[3]};
}

}  // namespace

int CDravDoc::SetWorkSpaceLeftLength(int32_t length) {
  return SetWorkSpaceLengths(WithLength(workSpaceLengths_, 0, length));
}
int CDravDoc::SetWorkSpaceTopLength(int32_t length) {
  return SetWorkSpaceLengths(WithLength(workSpaceLengths_, 1, length));
}
int CDravDoc::SetWorkSpaceRightLength(int32_t length) {
  return SetWorkSpaceLengths(WithLength(workSpaceLengths_, 2, length));
}
int CDravDoc::SetWorkSpaceBottomLength(int32_t length) {
  return SetWorkSpaceLengths(WithLength(workSpaceLengths_, 3, length));
}

int CDravDoc::IsPointInWorkArea(FDMPOINT point) const {
  FDMRECT area;
  GetWorkArea(&area);
  return InRect(area, point.x, point.y) ? 1 : 0;
}

// The corners may come in either order. With a work area of 0 to 100 both ways, a rectangle from
// 90 to 120 crosses it, and one from 100 to 120 does too, because a shared edge is not yet
// outside.
int CDravDoc::ClassifyRectInWorkArea(const FDMRECT& rect) const {
  const FDMRECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                  std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  FDMRECT area;
  GetWorkArea(&area);
  if (r.right < area.left || r.left > area.right || r.bottom < area.top || r.top > area.bottom) {
    return kRectOutsideWorkArea;
  }
  // Two opposite corners are enough, since the sides are in order by now.
  if (InRect(area, r.left, r.top) && InRect(area, r.right, r.bottom)) return kRectInsideWorkArea;
  return kRectCrossesWorkArea;
}

// The header must have at least 22 bytes, as the last side is four bytes at offset 18. It stores
// left and right before top and bottom, so the sides are reordered for the rectangle.
int CDravDoc::ClassifyBoundsInWorkArea(const uint8_t* header) const {
  return ClassifyRectInWorkArea(
      {ReadI32LE(header + kBoundsLeftOffset), ReadI32LE(header + kBoundsTopOffset),
       ReadI32LE(header + kBoundsRightOffset), ReadI32LE(header + kBoundsBottomOffset)});
}

FDMPOINT* CDravDoc::GetLastPoint(FDMPOINT* point) const {
  if (point) *point = inputState_.lastPoint;
  return point;
}

double CDravDoc::GetCurrentX() const { return ToUserXReal(inputState_.lastPoint.x); }
double CDravDoc::GetCurrentY() const { return ToUserYReal(inputState_.lastPoint.y); }
// Moves one axis of the last point and leaves the other as it was.
void CDravDoc::PutCurrentX(double value) { inputState_.lastPoint.x = FromUserX(value); }
void CDravDoc::PutCurrentY(double value) { inputState_.lastPoint.y = FromUserY(value); }

void CDravDoc::SetAngleUnit(int32_t unit) {
  // A unit outside 1 to 4 is ignored and the earlier one stays in force.
  if (unit >= kFirstAngleUnit && unit <= kLastAngleUnit) inputState_.angleUnit = unit;
}

uint32_t CDravDoc::GetAssistLineCount() const {
  uint8_t header[assistline::kHeaderBytes];
  // A header that cannot be read in full counts as an empty table.
  if (MiscBlockRead(assistLineTable_, 0, sizeof header, header) != sizeof header) return 0;
  return ReadU32LE(header);
}

int CDravDoc::AddAssistLine(const uint8_t* record, int redraw) {
  using namespace assistline;
  // Checked before the table is touched, so a refused record leaves it unchanged.
  if (ReadU16LE(record + kFormFlagOffset) == 0 && (ReadI32LE(record + kFirstLengthOffset) == 0 ||
                                                   ReadI32LE(record + kSecondLengthOffset) == 0)) {
    ThrowDocumentError(kAssistLineRefusedError);
  }
  uint8_t header[kHeaderBytes];
  if (MiscBlockRead(assistLineTable_, 0, sizeof header, header) != sizeof header) {
    RaiseMemoryBlockError();
  }
  const uint32_t count = ReadU32LE(header);
  // A full table of 32 lines is reported by 0 and raises no error.
  if (count >= kMaxRecords) return 0;

  uint8_t copy[kRecordBytes];
  // The caller's record stays as it is; the ordered rectangle and the axis flags go into this
  // copy.
  std::memcpy(copy, record, kRecordBytes);
  if (ReadU16LE(copy + kRectFlagOffset) != 0) OrderRecordRectangle(copy + kRectOffset);
  // The line keeps the axis directions that were in force when it was added.
  PutU16LE(copy + kXReversedOffset, coordinates_.xReversed ? 1 : 0);
  PutU16LE(copy + kYReversedOffset, coordinates_.yReversed ? 1 : 0);
  // The new record goes right behind the last one: with 2 lines present, at 16 + 2 x 112 = 240.
  // The count is raised only afterwards, so a failed insertion does not leave it naming a record
  // that is not there.
  if (MiscBlockInsert(assistLineTable_, kHeaderBytes + count * kRecordBytes, kRecordBytes, copy) !=
      kRecordBytes) {
    RaiseMemoryBlockError();
  }
  PutU32LE(header, count + 1);
  MiscBlockOverwrite(assistLineTable_, 0, sizeof header, header);
  changeMarks_ |= kChangeMarkAssistLine;
  // Every page shows the new line, the special page too.
  for (PagePlaneSettings& page : planeSettings_)
    page.AddAssistLineGroup(static_cast<int>(count), 0);
  // The old count is the zero-based index of the new line.
  extraPlaneSettings_.AddAssistLineGroup(static_cast<int>(count), 0);
  // Any other value skips both the repaint and the modified mark, though the line is already in
  // the table.
  if (redraw == 1) {
    RedrawAllPanes();
    SetModifiedAndNoteUndo();
  }
  return 1;
}

int CDravDoc::ReadAssistLine(uint8_t* record, uint32_t index) const {
  using namespace assistline;
  // Keeps the offset below within the records that the header counts.
  if (index >= GetAssistLineCount()) return 0;
  return MiscBlockRead(assistLineTable_, kHeaderBytes + index * kRecordBytes, kRecordBytes,
                       record) == kRecordBytes
             ? 1
             : 0;
}

int CDravDoc::FindAssistLineByName(uint8_t* record, int32_t* index, const char16_t* name) const {
  const std::u16string_view wanted(name);
  const uint32_t count = GetAssistLineCount();
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t entry[assistline::kRecordBytes];
    // A record that cannot be read ends the whole search as not found.
    if (!ReadAssistLine(entry, i)) return 0;
    std::u16string entryName;
    // A name that fills all 26 units needs no terminator; its 52 bytes end where the rectangle
    // flag begins.
    for (uint32_t u = 0; u < assistline::kNameUnits; ++u) {
      const char16_t unit = static_cast<char16_t>(ReadU16LE(entry + 2 * u));
      if (unit == 0) break;
      entryName.push_back(unit);
    }
    // The comparison is exact, upper and lower case included, and the first match wins. The
    // outputs are written only on a match.
    if (entryName != wanted) continue;
    std::memcpy(record, entry, sizeof entry);
    *index = static_cast<int32_t>(i);
    return 1;
  }
  return 0;
}

int CDravDoc::EndTextEditing(bool commit) {
  if (inputMode_ != CSelectionManager::kTextEditingMode || !textEditor_) return 0;
  // The editor can exist in text editing mode without an edit in progress, and then there is
  // nothing to end.
  if (!textEditor_->IsEditing()) return 0;
  textEditor_->EndEditing(commit ? CTextFrameEditor::kEndCommit
                                 : CTextFrameEditor::kEndByOtherOperation);
  return 1;
}

namespace {

// The view timer that drives the current mode.
constexpr UINT_PTR kModeTimer = 1;

// The active pane of the view that edits reference figures; null when
// there is none.
CEditPane* ReferenceEditPane(const CDravDoc& document) {
  CDravView* editing = document.GetSpecialPageView();
  return editing ? editing->GetActivePane() : nullptr;
}

}  // namespace

CDravView* CDravDoc::GetSpecialPageView() const {
  CDravView* editing = nullptr;
  for (POSITION v = GetFirstViewPosition(); v;) {
    auto* view = dynamic_cast<CDravView*>(GetNextView(v));
    // The loop runs on after a match, so the last such view in the document's order is returned.
    if (view && view->GetReferenceEditFlag() == 1) editing = view;
  }
  return editing;
}

void CDravDoc::MarkReferenceEditChanged() {
  if (!referenceEditMode_) return;
  if (CEditPane* pane = ReferenceEditPane(*this)) pane->SetReferenceEditChanged(true);
}

bool CDravDoc::IsReferenceEditChanged() const {
  const CEditPane* pane = ReferenceEditPane(*this);
  return pane && pane->IsReferenceEditChanged();
}

void CDravDoc::ShowTextCaret(bool show) {
  // The text input mode's editor keeps its caret and input method away
  // while the dialog is open.
  if (auto* editor = dynamic_cast<CTextFrameEditor*>(mode_.get()); editor && editor->IsOpen()) {
    if (show) {
      editor->ResumeAfterModalWork();
    } else {
      editor->SuspendForModalWork();
    }
    // An open editor of the input mode takes precedence, and textEditor_ is then left alone.
    return;
  }
  if (inputMode_ != CSelectionManager::kTextEditingMode || !textEditor_) return;
  CEditPane* pane = GetActiveViewPane();
  // The caret is restored into the active pane's window, so without a pane neither branch is
  // taken.
  if (!pane || !textEditor_->IsEditing()) return;
  if (show) {
    textEditor_->RestoreCaret(pane->m_hWnd);
  } else {
    textEditor_->RemoveCaret();
  }
}

void CDravDoc::OnViewTimer(UINT_PTR id) {
  if (id == kModeTimer && mode_) mode_->OnTimer(static_cast<int>(id));
}

void CDravDoc::OnViewKillFocus() {
  if (mode_) mode_->OnFocusLost();
}

void CDravDoc::OnViewSetFocus() {
  if (mode_) mode_->OnFocusGained();
}

void CDravDoc::CommitTextEditingOnDeactivate() {
  if (inputMode_ != CSelectionManager::kTextEditingMode || !textEditor_) return;
  textEditor_->CommitOnDeactivate();
}

bool CDravDoc::IsDisplayFullScreen() {
  return IsHostDisplayFullScreen(app_->GetHostScriptObject());
}

void CDravDoc::SetCommandContext(std::unique_ptr<CommandMethodContext> context) {
  // The document owns the new context, and the one it held before is destroyed.
  commandContext_ = std::move(context);
}

// The cursor is shown once more only while it is hidden, so that finishing
// a macro that never hid it leaves the display count where it was.
void CDravDoc::FinishMacroExecution() {
  // Comes before the context check, so the command object hears of the end of the run without a
  // context too.
  if (macroCommands_) macroCommands_->EndMacroRun();
  if (!commandContext_) return;
  commandContext_->ClearRunningMarkers();
  commandContext_->EndPendingStep();
  commandContext_->SetSelectionDisplay(true);
  // ShowCursor returns the new display count. A visible cursor at 0 goes to 1 and is taken back to
  // 0, while one hidden at -1 goes to 0 and stays shown.
  if (ShowCursor(TRUE) > 0) ShowCursor(FALSE);
  CSelectionSummary summary;
  summary.Init(this, nullptr, 1);
  summary.Build();
}
