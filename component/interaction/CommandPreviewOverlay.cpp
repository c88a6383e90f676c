/*
 * Holds pictures of an edit command's targets and redraws them as the drag point moves. Build
 * chooses between single figures and one frame, and AddEntry turns each chosen record into an
 * entry. SetDragPoint then hands the point to the command, UpdatePreview recomputes the current
 * states from the starting ones, and the overlay manager is asked to redraw. Draw shows the
 * current state or takes back the drawn one, and Commit makes the two equal.
 */
#include "interaction/CommandPreviewOverlay.h"

#include "figures/CompositeRecord.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "edit/EditCommand.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "interaction/OverlayDrawing.h"
#include "view/PaneFigureView.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

using shared::FigureKind;

namespace {

// The composite field a rebuilt current state marks as unknown.
constexpr int kCompositeRebuildFieldAt = 10;
constexpr int32_t kRebuildUnknown = -1;
// Measure lines are always previewed whole; special figures when the
// command asks for it.
constexpr int kWholeSpecialFiguresStyle = 1;

bool DropsLineStyle(const uint8_t* record) {
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Line:
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::Bezier:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The command is borrowed through a plain pointer and must outlive the overlay's use of it.
// drawnPage_ begins as the given page, so it is valid before the first Commit.
CCommandPreviewOverlay::CCommandPreviewOverlay(CDravDoc* document, int16_t page,
                                               CEditCommand* command)
    : CModeOverlay(document, page), command_(command), drawnPage_(page) {}

CCommandPreviewOverlay::~CCommandPreviewOverlay() = default;

CFigureObject* CCommandPreviewOverlay::GetEntryFigure(size_t index) const {
  return index < entries_.size() ? entries_[index].current.get() : nullptr;
}

bool CCommandPreviewOverlay::TakesCompositeWhole(const uint8_t* record) {
  const int subKind = CompositeSubKind(record);
  if (subKind == kSubKindDimension) return true;
  return subKind == kSubKindSpecial &&
         command_->GetCompositePreviewStyle() == kWholeSpecialFiguresStyle;
}

void CCommandPreviewOverlay::Build(int mode) {
  if (!GetDocument() || !command_) ThrowDocumentError(kErrNotConnected);
  // Cleared before the command is asked, so a refused preparation leaves an empty preview and not
  // the previous one.
  entries_.clear();
  if (command_->PrepareTargets() != CEditCommand::kPrepared) return;
  CSelection* target = command_->GetTarget();
  if (!target) return;
  bool asFigures = command_->UsesFigurePreview() || command_->UsesDetailedPreview();
  // The size limits matter only if the command does not insist on figures itself. With the setting
  // on, 20 figures of 5600 bytes in total are still shown singly, while 21 figures get the frame
  // unless mode is kDetailedMode. With the setting off it is the frame in either mode.
  if (!asFigures && GetDocument()->GetApp()->Settings().showDraggedFigures) {
    int figures = 0;
    uint32_t bytes = 0;
    MeasureTargets(target, &figures, &bytes);
    asFigures = mode == kDetailedMode || (figures <= kMaxFiguresShown && bytes <= kMaxBytesShown);
  }
  if (asFigures) {
    PreviewFigures(target);
  } else {
    PreviewFrame(target);
  }
}

// Adds to the two counters without clearing them, so the caller starts them at zero. Targets that
// cannot be read count for nothing.
void CCommandPreviewOverlay::MeasureTargets(CSelection* target, int* figures, uint32_t* bytes) {
  HFDM store = GetDocument()->GetStore();
  std::vector<uint8_t> record;
  std::vector<uint8_t> child;
  for (const auto& item : target->Items()) {
    if (!target->ReadRecord(item->GetNumber(), &record)) continue;
    if (RecordKind(record.data()) == KindCode(FigureKind::Composite) &&
        !TakesCompositeWhole(record.data())) {
      for (int i = 0; i < ContainerChildCount(record.data()); ++i) {
        if (!CopyContainerChild(store, record.data(), i, &child)) continue;
        const uint32_t size = figures::RecordByteSize(store, child.data());
        // An oversized child is left out of both counters: children of 120, 200 and 300 bytes add
        // 2 figures and 320 bytes.
        if (size > kMaxChildBytesMeasured) continue;
        ++*figures;
        *bytes += size;
      }
      continue;
    }
    ++*figures;
    *bytes += figures::RecordByteSize(store, record.data());
  }
}

void CCommandPreviewOverlay::PreviewFigures(CSelection* target) {
  HFDM store = GetDocument()->GetStore();
  std::vector<uint8_t> record;
  std::vector<uint8_t> child;
  for (const auto& item : target->Items()) {
    if (!target->ReadRecord(item->GetNumber(), &record)) continue;
    const bool container = IsContainerRecord(record.data());
    // Selected children win even for a composite the command would take whole. A container that is
    // not a composite is split only when it has selected children.
    const bool byChildren =
        container && (item->GetChildCount() > 0 ||
                      (RecordKind(record.data()) == KindCode(FigureKind::Composite) &&
                       !TakesCompositeWhole(record.data())));
    if (!byChildren) {
      AddEntry(record.data());
      continue;
    }
    if (item->GetChildCount() > 0) {
      for (const auto& childItem : item->Children()) {
        // The child item's number is its index within the container's record.
        if (CopyContainerChild(store, record.data(), childItem->GetNumber(), &child)) {
          AddEntry(child.data());
        }
      }
      continue;
    }
    for (int i = 0; i < ContainerChildCount(record.data()); ++i) {
      if (CopyContainerChild(store, record.data(), i, &child)) AddEntry(child.data());
    }
  }
}

void CCommandPreviewOverlay::PreviewFrame(CSelection* target) {
  FDMRECT united{};
  bool any = false;
  for (const auto& item : target->Items()) {
    FDMRECT extent{};
    if (!target->ReadStoredExtent(item->GetNumber(), &extent)) continue;
    // The first extent is copied rather than united, since the zeroed start would draw the origin
    // into the frame: (10,10)-(20,20) would grow to (0,0)-(20,20).
    if (any) {
      UniteRect(&united, extent);
    } else {
      united = extent;
      any = true;
    }
  }
  // Without one readable extent no entry is made, so nothing is drawn.
  if (!any) return;
  const std::vector<uint8_t> frame = overlay::MakeRectanglePolyline(
      {united.left, united.top}, {united.right, united.bottom}, 0, 0);
  AddEntry(frame.data());
}

void CCommandPreviewOverlay::AddEntry(const uint8_t* record) {
  CDravDoc* document = GetDocument();
  const bool simplified = document->GetApp()->IsSimpleDragOn();
  PreviewEntry entry;
  // Builds three separate objects from the same record, so changing one state leaves the others
  // intact. If any of them cannot be made or the command refuses it, the whole entry is dropped.
  for (auto* state : {&entry.start, &entry.current, &entry.drawn}) {
    *state = CreateFigureObjectFromRecord(document, record);
    if (!*state || !command_->PreviewFigure(state->get())) return;
    uint8_t* own = (*state)->GetRecord();
    // Done after the command's preview call and on the object's own record, so the source record
    // keeps its style.
    if (simplified && DropsLineStyle(own)) {
      RemoveUserLineStyleBlock(own);
      SetRecordLineStyle(own, 1);
    }
  }
  entries_.push_back(std::move(entry));
}

int CCommandPreviewOverlay::UpdatePreview() {
  if (!command_) return 0;
  for (PreviewEntry& entry : entries_) {
    // Restarts from the starting state on each call, so successive drag points do not add up. A
    // failure stops the loop, with earlier entries already updated.
    if (!entry.current->SetRecord(entry.start->GetRecord())) return 0;
    uint8_t* record = entry.current->GetRecord();
    // Has to follow SetRecord, which has just overwritten the field with the starting state's
    // value.
    if (figures::RecordKindOf(record) == FigureKind::Composite) {
      shared::PutI32LE(record + kCompositeRebuildFieldAt, kRebuildUnknown);
    }
    if (!command_->PreviewFigureWith(entry.current.get(), 0)) return 0;
  }
  return 1;
}

int CCommandPreviewOverlay::SetDragPoint(FDMPOINT point, uint32_t keys) {
  if (!AcceptsFeedback()) return 1;
  // The order counts: the command must hold the new point before UpdatePreview asks it for the
  // figures, and a refused point leaves the entries untouched.
  if (!command_ || !command_->SetDragPoint(0, point.x, point.y, static_cast<int>(keys)) ||
      !UpdatePreview()) {
    return 0;
  }
  GetDocument()->GetOverlayManager()->RedrawOverlay(this);
  return 1;
}

void CCommandPreviewOverlay::TakeFirstDragPoint(FDMPOINT point, uint32_t keys) {
  if (command_ && command_->SetDragPoint(0, point.x, point.y, static_cast<int>(keys))) {
    UpdatePreview();
  }
}

int CCommandPreviewOverlay::NeedsDrawing(CEditPane* pane) {
  return pane->IsFeedbackDrawn(CEditPane::kDragFeedbackDrawn) != IsDrawn() ? 1 : 0;
}

void CCommandPreviewOverlay::OnPanePainted(CEditPane* pane, int) {
  if (!IsActiveViewPane(pane) || !pane->IsFeedbackDrawn(CEditPane::kDragFeedbackDrawn)) return;
  // Set before drawing because Draw reads this flag to choose between the current and the last
  // committed state.
  SetDrawn(true);
  DrawInto(pane);
}

void CCommandPreviewOverlay::Draw(CEditPane* pane) {
  // The pointers in records may aim into these copies, so they have to live until DrawRecords has
  // returned.
  std::vector<std::vector<uint8_t>> copies;
  std::vector<const uint8_t*> records;
  CDravView* view = GetView();
  const bool stepping = view && view->GetLayout() == CDravView::kLayoutFigureStepping;
  copies.reserve(entries_.size());
  for (const PreviewEntry& entry : entries_) {
    // Showing uses the current state; hiding uses the state kept by Commit, because the current
    // one may already have moved on from what is on screen.
    const uint8_t* record = (IsDrawn() ? entry.current : entry.drawn)->GetRecord();
    if (stepping) {
      copies.emplace_back(record,
                          record + figures::RecordByteSize(GetDocument()->GetStore(), record));
      // The plane is changed in a copy, so the entry's own record keeps its plane.
      copies.back()[figures::kPlaneAt] = static_cast<uint8_t>(pane->GetInputPlaneNumber());
      record = copies.back().data();
    }
    records.push_back(record);
  }
  {
    PaneFigureView figureView(pane);
    figureView.BeginFeedback(ColourFor(pane));
    const bool simplified = GetDocument()->GetApp()->IsSimpleDragOn();
    if (simplified) figureView.SetDrawingMode(kSimplifiedDrawingMode);
    figureView.DrawRecords(records.data(), static_cast<int>(records.size()));
  }
  // Brings the pane's flag level with the overlay's, so NeedsDrawing answers 0 for this pane until
  // the overlay is switched again.
  pane->SetFeedbackDrawn(CEditPane::kDragFeedbackDrawn, IsDrawn());
}

// Keeps both the picture and its page, so that a later hide repeats what was shown, even after the
// current state or the page has changed.
void CCommandPreviewOverlay::Commit() {
  for (PreviewEntry& entry : entries_) entry.drawn->SetRecord(entry.current->GetRecord());
  drawnPage_ = GetPage();
}
