/*
 * Lets the user pick one figure on the page and takes attributes from it: line, fill or dot
 * attributes, text-frame style, measure-line settings, or all that the figure offers. The sub-type
 * given at construction settles the family, and the family settles the pick code, the kinds
 * accepted and where the result goes. A press, double click, Enter or Space runs PickAt and then
 * AfterPick; PickAt selects the figure into the working slot, reads its record and hands it to
 * Take. Mouse moves run the same test to choose the cursor, so the working slot changes with them
 * too. Sub-type 0 stays active for further picks, while the others hold the window locked until a
 * pick is reported, cancelled or ended.
 */
#include "interaction/SimpleMouseMode.h"

#include <memory>

#include "bwfdm/FdmStore.h"
#include "edit/AttributeCommands.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/FrameRecord.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/SelectedFrameStyles.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "text/TextFrameEditor.h"
#include "view/EditPane.h"
#include "win/Input.h"

namespace {

using shared::FigureKind;

// The selection codes of the picks: a line's own figure (the outline of a
// fill, the child of a group), a fill's figure, any figure.
constexpr uint32_t kLinePickCode = 0x5000009;
constexpr uint32_t kFillPickCode = 0x6000009;
constexpr uint32_t kFigurePickCode = 9;
// xbwApplyFigProp's fill-attributes kind.
constexpr LONG kFillPropertiesTaken = 4;
constexpr int16_t kNoFill = 0;

// Reads the record's head without looking at its length, so the vector must hold a record that was
// read successfully.
int KindOf(const std::vector<uint8_t>& record) {
  return static_cast<int>(figures::RecordKindOf(record.data()));
}

// A text frame's head as the style reads it; the word at its text place
// -2 marks a frame whose style is not taken.
constexpr int16_t kNoStylePlace = -2;
// The length is tested before the place word is read, so a record shorter than the head answers
// false.
bool IsStyledTextFrame(const std::vector<uint8_t>& record) {
  return static_cast<int>(figures::RecordKindOf(record.data())) ==
             static_cast<int>(FigureKind::LargeTextFrame) &&
         record.size() >= static_cast<size_t>(figures::kTextFrameHeadBytes) &&
         shared::ReadI16LE(record.data() + figures::kTextFramePlaceAt) != kNoStylePlace;
}

// Kinds that have no interior to give: a fill pick on one of them counts as taken and sets the
// interior type to kNoFill.
bool IsOutlineKind(int kind) { return kind == 4 || kind == 6 || kind == 8 || kind == 9; }
bool IsDotKind(int kind) { return kind == 0 || kind == 5; }

// Copies three fields between two unrelated types; whatever else the target holds stays as it was.
void CopyDots(const figures::DotAttributes& dots, CDotAppearance* target) {
  target->m_color = dots.color;
  target->m_dotStyle = dots.dotStyle;
  target->m_weight = dots.weight;
}

}  // namespace

CSimpleMouseMode::CSimpleMouseMode(CDravDoc* document, int32_t subType)
    : CMouseMode(document), subType_(subType) {}

// End clears the flag after firing, so the repeat event is fired here just for a mode destroyed
// with a taken attribute and without End having run.
CSimpleMouseMode::~CSimpleMouseMode() {
  if (attributeTaken_ && GetDocument()) GetDocument()->FireRepeat();
}

// Sub-types of one family follow the same pick rules and may differ in their target or report: 1,
// 8 and 11 are all line picks, but write to the change, search and replace border. Sub-type 14 and
// numbers outside the list are unsettled.
CSimpleMouseMode::Family CSimpleMouseMode::GetFamily() const {
  switch (subType_) {
    case 0:
      return Family::kAll;
    case 1:
    case 8:
    case 11:
      return Family::kLine;
    case 2:
    case 9:
    case 12:
      return Family::kFill;
    case 3:
    case 10:
    case 13:
      return Family::kDot;
    case 4:
    case 7:
      return Family::kText;
    case 5:
    case 6:
      return Family::kMeasureLine;
    case 15:
    case 16:
      return Family::kGuidePost;
    default:
      return Family::kUnsettled;
  }
}

// The table has one entry for each of sub-types 0 to 16, so the range test must move with its
// length. Some codes are shared: sub-types 5 and 6 both give 5 and are told apart by Detail (0 and
// 1), while 8 and 11 both give 6 with detail 0.
int32_t CSimpleMouseMode::ResultCode() const {
  static constexpr int32_t kCodes[] = {0, 1, 2, 3, 4, 5, 5, 4, 6, 7, 8, 6, 7, 8, 9, 10, 10};
  return subType_ >= 0 && subType_ <= 16 ? kCodes[subType_] : 0;
}

int32_t CSimpleMouseMode::Detail() const {
  switch (subType_) {
    case 4:
      return 3;
    case 7:
      return 5;
    case 6:
    case 16:
      return 1;
    default:
      return 0;
  }
}

// Needs a document, which PickAt checks before a pick gets this far. The fallback is the change
// set, which sub-type 1 uses.
CBorder* CSimpleMouseMode::TargetBorder() const {
  CDravDoc* document = GetDocument();
  if (subType_ == 8) return document->GetSearchBorder();
  if (subType_ == 11) return document->GetReplaceBorder();
  return document->GetChangeBorder();
}

CInterior* CSimpleMouseMode::TargetInterior() const {
  CDravDoc* document = GetDocument();
  if (subType_ == 9) return document->GetSearchInterior();
  if (subType_ == 12) return document->GetReplaceInterior();
  return document->GetChangeInterior();
}

CDotAppearance* CSimpleMouseMode::TargetDot() const {
  CDravDoc* document = GetDocument();
  if (subType_ == 10) return document->GetSearchDotAppearance();
  if (subType_ == 13) return document->GetReplaceDotAppearance();
  return document->GetChangeDotAppearance();
}

// A first sieve on the figure as it was selected: a group passes here, and ReadPickedFigure later
// goes down to the child that was hit. The measure-line and guide-post families fall to the
// default and would be refused, so CanPickAt settles them before calling this.
bool CSimpleMouseMode::KindAccepted(int kind) const {
  switch (GetFamily()) {
    case Family::kAll:
      return kind == 0 || kind == 1 || kind == 4 || kind == 5 || kind == 6 || kind == 9 ||
             kind == 10 || kind == 11 || kind == 22;
    case Family::kLine:
      return kind == 1 || kind == 4 || kind == 6 || kind == 9 || kind == 10 || kind == 11;
    case Family::kFill:
    case Family::kUnsettled:
      return IsOutlineKind(kind) || kind == 10 || kind == 11;
    case Family::kDot:
      return kind == 0 || kind == 5 || kind == 11;
    case Family::kText:
      return kind == 11 || kind == 22;
    default:
      return false;
  }
}

// The locked_ flag makes repeated calls harmless: AfterPick, CancelPick and End may all ask for
// the unlock, and the second request returns at once. Each step taken on locking has its
// counterpart on unlocking, so a new step needs both sides.
void CSimpleMouseMode::LockWindow(bool lock) {
  CDravDoc* document = GetDocument();
  if (!document || locked_ == lock) return;
  locked_ = lock;
  if (lock) {
    document->PostUpdateCode(kPickUpdateCode);
  } else {
    document->CancelUpdateCode(kPickUpdateCode);
  }
  document->LoadViewAccelerators(lock ? kTrackingAccelerators : kIdleAccelerators);
  // The pick belongs to the pane it started in: no other pane becomes the
  // active one until it ends.
  HoldActivePaneOf(document, lock);
  document->FireCurrentWindowLock(lock, true);
}

void CSimpleMouseMode::Activate() {
  if (CSelectionManager* selection = GetSelectionManager()) {
    selection->SetFeedbackState(CSelectionManager::kWholeFigureState);
  }
  // Sub-type 0 picks without locking the window, which is why AfterPick, CancelPick and End leave
  // the lock alone for it.
  if (subType_ != 0) LockWindow(true);
}

void CSimpleMouseMode::ShowGuidance() {
  if (CDravDoc* document = GetDocument()) {
    document->FireGuidance(GetFamily() == Family::kText ? kTextGuidance : kPickGuidance);
  }
}

// Gives the number of the figure at the point, or -1 when there is no pane or when the hit is not
// exactly one figure. As a lasting effect the figure stays in the working slot, where CanPickAt,
// ReadPickedFigure and PickAt look for it.
int CSimpleMouseMode::PickFigureNumber(int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = document ? document->GetActiveViewPane() : nullptr;
  if (!selection || !pane) return -1;
  uint32_t code = kFigurePickCode;
  if (GetFamily() == Family::kLine) code = kLinePickCode;
  if (GetFamily() == Family::kFill || GetFamily() == Family::kUnsettled) code = kFillPickCode;
  // Emptied first because every mouse move picks as well; the count below must speak for this
  // point alone.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  const FDMPOINT point{x, y};
  selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, point, code, 0, 0);
  const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  if (!working || working->GetCount() != 1) return -1;
  return working->GetItemAt(0)->GetNumber();
}

// Finds the record whose attributes are to be taken. A simple figure or text frame is used as it
// is, a fill too unless its outline is wanted, and otherwise the walk follows the selection item's
// children. With outline set, a group holding a fill goes group, fill, outline; without it the
// walk stops at the group's child.
bool CSimpleMouseMode::ReadPickedFigure(bool outline, std::vector<uint8_t>* record) {
  CDravDoc* document = GetDocument();
  CSelection* working = GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
  const CSelectionItem* item = working ? working->GetItemAt(0) : nullptr;
  if (!item || !working->ReadRecord(item->GetNumber(), record)) return false;
  const int kind = KindOf(*record);
  if (kind <= 9 || kind == static_cast<int>(FigureKind::LargeTextFrame)) return true;
  if (kind != static_cast<int>(FigureKind::Fill) &&
      kind != static_cast<int>(FigureKind::Composite)) {
    return false;
  }
  if (kind == static_cast<int>(FigureKind::Fill) && !outline) return true;
  // The child the pick hit; a fill child down to its outline with the
  // outline option.
  const CSelectionItem* step = item->FirstChild();
  if (!step) return false;
  // The levels must be taken in order, since each child is copied out of the record held at that
  // moment and then becomes the container for the next step. If the items end at a fill, that fill
  // is the result, and TakeAttribute refuses it for a line pick.
  for (; step; step = step->FirstChild()) {
    std::vector<uint8_t> child;
    // On failure the record still holds the container reached so far, so the caller must not use
    // it.
    if (!CopyContainerChild(document->GetStore(), record->data(), step->GetNumber(), &child)) {
      return false;
    }
    record->swap(child);
    if (!outline || KindOf(*record) != static_cast<int>(FigureKind::Fill)) break;
  }
  return true;
}

// Serves both the cursor and the click, so the two agree on what can be picked.
bool CSimpleMouseMode::CanPickAt(int page, int32_t x, int32_t y) {
  const int number = PickFigureNumber(page, x, y);
  if (number < 0) return false;
  std::vector<uint8_t> record;
  CSelection* working = GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
  if (!working || !working->ReadRecord(number, &record)) return false;
  const Family family = GetFamily();
  if (family == Family::kMeasureLine || family == Family::kGuidePost) {
    // The kind is tested first because the sub-type byte has a meaning in a composite only. The
    // last comparison works both ways: a measure-line pick refuses a guide post, and a guide-post
    // pick refuses a plain measure line.
    return KindOf(record) == static_cast<int>(FigureKind::Composite) &&
           record[figures::kCompositeSubtypeAt] == figures::kMeasureLine &&
           figures::IsGuidePostFigure(GetDocument()->GetStore(), record.data()) ==
               (family == Family::kGuidePost);
  }
  return KindAccepted(KindOf(record));
}

int CSimpleMouseMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document ? document->GetActiveViewPane() : nullptr;
  if (!pane) return 0;
  // A pick listens to the active pane only: a move over another pane (the
  // pane under the mouse) changes no cursor.
  CEditPane* under = document->GetApp() ? document->GetApp()->GetMousePane() : nullptr;
  // Sub-type 0 is exempt, and when no pane is known under the mouse the move counts as one over
  // the active pane.
  if (subType_ != 0 && under && under != pane) return 0;
  pane->SetCursorShape(CanPickAt(page, x, y) ? kPickCursor : kRefuseCursor);
  return 1;
}

// Tells the outcome of a pick, with picked 1 for taken and 0 for cancelled. Cancelling sub-type 6,
// for example, carries a = 5, b = 0, c = 1. The notice is stored before the command that fires it
// is posted, and the return to the previous mode is posted ahead of that command.
void CSimpleMouseMode::Report(int32_t picked) {
  CDravDoc* document = GetDocument();
  PendingPointNotice notice;
  notice.code = PendingPointNotice::kNoticePointStatus;
  notice.a = ResultCode();
  notice.b = picked;
  notice.c = Detail();
  CarryState(notice);
  document->PostViewCommand(kPreviousModeCommand);
  document->PostViewCommand(kFireNoticeCommand);
}

// Writes one attribute set, chosen by the sub-type, from the picked figure. A refusal reports
// nothing and returns 0, so the mode and its lock stay and the user can pick again.
int CSimpleMouseMode::TakeAttribute(const std::vector<uint8_t>& record) {
  const int kind = KindOf(record);
  if (kind > static_cast<int>(FigureKind::Composite)) return 0;
  std::unique_ptr<CFigureObject> figure =
      CreateFigureObjectFromRecord(GetDocument(), record.data());
  if (!figure) {
    MessageBeep(0);
    return 0;
  }
  bool taken = false;
  switch (GetFamily()) {
    case Family::kLine:
      if (kind == 1 || kind == 4 || kind == 6 || kind == 9) {
        int present = 0;
        taken = figure->GetBorder(TargetBorder(), &present);
      }
      break;
    case Family::kFill:
      if (IsOutlineKind(kind)) {
        // Only the type changes; the target's other interior fields keep their values.
        TargetInterior()->m_interiorType = kNoFill;
        taken = true;
      } else if (kind == static_cast<int>(FigureKind::Fill)) {
        int present = 0;
        taken = figure->GetInterior(TargetInterior(), &present);
      }
      break;
    case Family::kDot:
      if (IsDotKind(kind)) {
        figures::DotAttributes dots;
        int present = 0;
        taken = figure->GetDotAppearance(&dots, &present);
        if (taken) CopyDots(dots, TargetDot());
      }
      break;
    default:
      break;
  }
  if (!taken) {
    MessageBeep(0);
    return 0;
  }
  Report(1);
  return 1;
}

// Works on the composite's own record, since PickAt skips the descent to a child for these two
// families.
int CSimpleMouseMode::TakeMeasureLineSettings(const std::vector<uint8_t>& record) {
  CDravDoc* document = GetDocument();
  if (KindOf(record) != static_cast<int>(FigureKind::Composite) ||
      record[figures::kCompositeSubtypeAt] != figures::kMeasureLine ||
      figures::IsGuidePostFigure(document->GetStore(), record.data()) !=
          (GetFamily() == Family::kGuidePost)) {
    MessageBeep(0);
    return 0;
  }
  CMeasureLineFigure figure;
  figure.SetDocument(document);
  if (!figure.SetRecord(record.data())) {
    MessageBeep(0);
    return 0;
  }
  figure.LoadSettings(record.data());
  figure.CopySettingsTo(document->GetMLineSetup());
  Report(1);
  return 1;
}

int CSimpleMouseMode::TakeTextStyle(const std::vector<uint8_t>& record) {
  CTextFrameStyle* style = GetDocument()->GetTextFrameStyle();
  if (!style || !IsStyledTextFrame(record)) {
    MessageBeep(0);
    return 0;
  }
  // The frame's settings become the style new frames take.
  style->ReadRecordIntoStyle(record.data(), false);
  Report(1);
  return 1;
}

// With a current selection the picked attributes are applied to the selected figures by a command;
// without one they go into the current sets. Nothing is reported, because sub-type 0 does not
// return to the previous mode after a pick.
int CSimpleMouseMode::TakeAllAttributes(const std::vector<uint8_t>& record) {
  CDravDoc* document = GetDocument();
  const int kind = KindOf(record);
  CSelectionManager* selection = GetSelectionManager();
  if (kind == static_cast<int>(FigureKind::LargeTextFrame)) {
    // Without a selection the frame's settings become the style new frames
    // take. Over a selection the text-frame editor reads the picked frame's
    // style and applies it to every selected text frame in one undo group.
    // The pick answers 0 for a frame either way, and a styled frame counts
    // as taken, so the mode repeats when it ends.
    if (!IsStyledTextFrame(record)) return 0;
    if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) {
      if (CTextFrameStyle* style = document->GetTextFrameStyle()) {
        style->ReadRecordIntoStyle(record.data(), false);
      }
    } else {
      const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
      if (!working || working->GetCount() == 0) return 0;
      const int picked = working->GetItemAt(0)->GetNumber();
      CTextFrameEditor editor(document);
      selected_frame_styles::ApplyPickedFrameStyle(document, &editor, working->GetPage(), picked);
    }
    attributeTaken_ = 1;
    return 0;
  }
  if (kind > static_cast<int>(FigureKind::Composite)) return 0;
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document, record.data());
  if (!figure) return 0;
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0) {
    figure->FillInfo(document->GetShapeInfo(), CFigureObject::kInfoAttributes);
    // A composite arrives here only as the child of a picked group, as ReadPickedFigure goes down
    // one level. It matches neither branch, so no command runs, yet the pick counts as taken.
    if (IsDotKind(kind)) {
      CApplyDotAppearanceCommand command(document);
      selection->ExecuteCommand(command, nullptr);
    } else if (kind <= static_cast<int>(FigureKind::Fill)) {
      // An outline has no interior to supply, so the change set is put to no fill before the
      // command runs.
      if (IsOutlineKind(kind)) document->GetChangeInterior()->m_interiorType = kNoFill;
      CApplyAllAttributesCommand command(document);
      selection->ExecuteCommand(command, nullptr);
    }
  } else {
    // The blocks from here on are not exclusive. A dot kind uses the dot block alone, an outline
    // gives its line and sets no fill, a fill gives line and interior, and a composite passes
    // through all three reads.
    if (!IsDotKind(kind)) {
      HeldObject<CBorder> border(CreateBorderObject(document));
      // The work object starts as a copy of the current border, so a value that the record does
      // not supply survives the copy back.
      border->CopyFrom(*document->GetBorder(0));
      int present = 0;
      document->GetLineAttributes(record.data(), border.get(), &present);
      document->GetBorder(0)->CopyFrom(*border);
    }
    if (IsOutlineKind(kind)) document->GetInterior()->m_interiorType = kNoFill;
    if (kind == static_cast<int>(FigureKind::Fill) ||
        kind == static_cast<int>(FigureKind::Composite)) {
      HeldObject<CInterior> interior(CreateInteriorObject(document));
      interior->CopyFrom(*document->GetInterior());
      int present = 0;
      document->GetFillAttributes(record.data(), interior.get(), &present);
      document->GetInterior()->CopyFrom(*interior);
      document->FireApplyFigProp(kFillPropertiesTaken);
    }
    if (IsDotKind(kind) || kind == static_cast<int>(FigureKind::Composite)) {
      figures::DotAttributes dots;
      int present = 0;
      // Both the result and the present flag must hold, so a composite without dots leaves the
      // current dot appearance alone.
      if (document->GetDotAttributes(record.data(), &dots, &present) && present) {
        CopyDots(dots, document->GetDotAppearance());
      }
    }
    document->NotifySelectionChanged(0);
  }
  // Makes End, or failing that the destructor, fire the repeat event.
  attributeTaken_ = 1;
  return 1;
}

int CSimpleMouseMode::Take(const std::vector<uint8_t>& record) {
  switch (GetFamily()) {
    case Family::kAll:
      return TakeAllAttributes(record);
    case Family::kLine:
    case Family::kFill:
    case Family::kDot:
      return TakeAttribute(record);
    case Family::kMeasureLine:
    case Family::kGuidePost:
      return TakeMeasureLineSettings(record);
    case Family::kText:
      return TakeTextStyle(record);
    default:
      // Sub-type 14 takes nothing and reports nothing.
      return 0;
  }
}

// Runs the whole pick and returns 1 when something was taken. Its own refusals beep and return 0,
// leaving the mode as it was.
int CSimpleMouseMode::PickAt(UINT, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  if (!document) return 0;
  // The pick leaves the figure in the working slot.
  if (!CanPickAt(page, x, y)) {
    MessageBeep(0);
    return 0;
  }
  std::vector<uint8_t> record;
  CSelection* working = GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
  // Item 0 exists here, because CanPickAt succeeds only when the working slot holds exactly one
  // figure.
  if (!working || !working->ReadRecord(working->GetItemAt(0)->GetNumber(), &record) ||
      GetMaxRecordSize(KindOf(record)) == 0) {
    MessageBeep(0);
    return 0;
  }
  const Family family = GetFamily();
  // A group picked for a text frame's style takes nothing.
  if (family == Family::kText && KindOf(record) != static_cast<int>(FigureKind::LargeTextFrame)) {
    MessageBeep(0);
    return 0;
  }
  // Measure lines and guide posts keep the composite's record, as their settings belong to the
  // whole figure. Of the other families only the line one asks for the outline of a fill.
  if (family != Family::kMeasureLine && family != Family::kGuidePost &&
      !ReadPickedFigure(family == Family::kLine, &record)) {
    MessageBeep(0);
    return 0;
  }
  return Take(record);
}

// After a successful pick sub-type 0 carries on and just refreshes the cursor, since the page may
// look different now; the others give up the window. A result of 0 keeps the lock for another try.
int CSimpleMouseMode::AfterPick(int taken, UINT keys, int page, int32_t x, int32_t y) {
  if (taken == 1) {
    if (subType_ == 0) {
      OnMouseMove(keys, page, x, y);
    } else {
      LockWindow(false);
    }
  }
  return taken;
}

int CSimpleMouseMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return AfterPick(PickAt(keys, page, x, y), keys, page, x, y);
}

int CSimpleMouseMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  return AfterPick(PickAt(keys, page, x, y), keys, page, x, y);
}

// Picks at the position passed with the key, exactly as a click there would.
int CSimpleMouseMode::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  return AfterPick(PickAt(keys, page, x, y), keys, page, x, y);
}

int CSimpleMouseMode::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return AfterPick(PickAt(keys, page, x, y), keys, page, x, y);
}

// The pick was made on the press, so the release merely brings the cursor up to date.
int CSimpleMouseMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  OnMouseMove(keys, page, x, y);
  return 0;
}

int CSimpleMouseMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // Set before cancelling and for every sub-type, even for 0, where CancelPick does nothing.
  if (CDravDoc* document = GetDocument()) document->EventState().swallowShortcutMenu = 1;
  CancelPick();
  return 1;
}

int CSimpleMouseMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  CancelPick();
  return 1;
}

int CSimpleMouseMode::OnBackspaceKey(UINT, int, int32_t, int32_t) {
  CancelPick();
  return 1;
}

// Reports the pick as not taken and releases the window. Sub-type 0 has no pending pick to report,
// so it stays active although the key handlers still answer 1.
void CSimpleMouseMode::CancelPick() {
  if (subType_ == 0 || !GetDocument()) return;
  Report(0);
  LockWindow(false);
}

// Neither cancels the pick nor releases the lock; the mode goes on waiting.
void CSimpleMouseMode::OnFocusLost() {
  if (CDravDoc* document = GetDocument()) document->EventState().swallowShortcutMenu = 1;
}

void CSimpleMouseMode::End() {
  CDravDoc* document = GetDocument();
  if (!document) return;
  if (attributeTaken_) {
    document->FireRepeat();
    // Cleared so that the destructor does not fire the event a second time.
    attributeTaken_ = 0;
  }
  // Does nothing after a completed or cancelled pick, which has unlocked already; it matters when
  // the mode is ended while still waiting.
  if (subType_ != 0) LockWindow(false);
}
