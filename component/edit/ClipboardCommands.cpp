/*
 * Pastes figures or text from the clipboard, or from dropped data, as one run of an edit command.
 * The formats are chosen first and kept in chosenFormat_ and textFormat_; the target checks, the
 * undo group and Execute all branch on them and on the bits in flags_. Figures travel through a
 * temporary page set: the native data is read into it, the first page slot holding figures is
 * measured, and each figure is then loaded, moved and written to the document's own pages. Text
 * goes through a frame editor, either the open one or a worker that opens a new frame. Execute
 * does not choose formats itself, so PreparePaste must have run before it.
 */
#include "edit/ClipboardCommands.h"

#include <algorithm>
#include <memory>

#include "bwfdm/FdmStore.h"
#include "com/DataObject.h"
#include "edit/UndoManager.h"
#include "edit/WaitGuidance.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecordTool.h"
#include "files/DocFileTool.h"
#include "geometry/PlaneMasks.h"
#include "geometry/RectGeometry.h"
#include "interaction/MouseMode.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameArea.h"
#include "text/TextFrameEditor.h"
#include "text/convert/TextConverter.h"
#include "view/EditPane.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "zidu/OleDataObject.h"

namespace {

constexpr int kTextEditingMode = 50;

// Figures are read whole, with exactly their stored size reserved.
constexpr int kWholeFigureParts = 15 | 1;
// The page's plane flags cleared after the paste.
constexpr int kPlaneFlagsMask = 7;

// A new frame for pasted text outside text editing: 50 by 50 points.
constexpr int32_t kNewFramePoints = 50;
constexpr int kTenthsPerPoint = 10;
// The new frame is opened and closed quietly: the paste's group holds its
// creation and its text, with no frame step of its own.
constexpr int kQuietOpen = 3;
constexpr int kQuietEnd = 3;

// Format 0 stands for nothing chosen and is refused before the comparisons, so it cannot match a
// format id the application returns.
bool IsNativeFormat(UINT format) {
  if (format == 0) return false;
  const CDravControlApp& app = TheDravApp();
  return format == app.GetClipboardFormat(DravClipboardFormat::FrameData) ||
         format == app.GetClipboardFormat(DravClipboardFormat::NativeDocumentCurrent) ||
         format == app.GetClipboardFormat(DravClipboardFormat::NativeDocument);
}

// Reference figures and paste frames need more than their records to be
// pasted (see the header).
bool IsPlainFigure(const uint8_t* record) {
  // The kind sits in the little-endian 16-bit word at byte 2, so the record must hold at least
  // four bytes.
  const shared::FigureKind kind = shared::KindOfWord(shared::ReadU16LE(record + 2));
  return kind != shared::FigureKind::Reference && kind != shared::FigureKind::PasteFrame &&
         kind != shared::FigureKind::OleFrame;
}

}  // namespace

CTextFrameEditor* OpenTextFrameEditor(CDravDoc* document) {
  if (!document || document->GetInputModeType() != kTextEditingMode) return nullptr;
  // The current mode object is tried first, then the document's own text editor. Either counts
  // only while it reports itself open, so the result can be null in text editing mode too.
  auto* editor = dynamic_cast<CTextFrameEditor*>(document->GetCurrentMode());
  if (!editor) editor = document->GetTextEditor();
  return editor && editor->IsOpen() ? editor : nullptr;
}

bool OpenNewTextFrame(CDravDoc* document, CTextFrameEditor* editor, int page, POINT at) {
  // The conversion takes tenths of a point, so the side is passed as 50 * 10 = 500.
  const int32_t side = TenthPointToInternal(kNewFramePoints * kTenthsPerPoint);
  const FDMRECT rect{at.x, at.y, at.x + side, at.y + side};
  std::vector<uint8_t> record = editor->CreateFrameRecord(rect, 0);
  if (record.empty()) return false;
  // The plane is written into the local record before the append, so that the figure is stored
  // with it.
  document->StampInputPlaneOfActivePane(record.data());
  if (!document->AppendFigureTo(&document->GetPageSet(), page, record.data())) return false;
  editor->SetPageSlot(page);
  // The appended figure is the last on the page and indices start at 0: with 5 figures there now,
  // the new frame is number 4.
  return editor->OpenFrameAt(page, document->GetFigureCount(page) - 1, kQuietOpen);
}

// The caller may set only the two option bits; the others record state the command finds out
// itself. Flags of 27 (16 + 8 + 2 + 1) are kept as 17, and bit 8 comes back only when a point is
// really given.
CPasteCommand::CPasteCommand(CDravDoc* document, int32_t flags, int32_t insertMode,
                             std::optional<POINT> point, int32_t insertIndex, int16_t page)
    : CEditCommand(document),
      flags_(flags & (kChosenFormat | kNewFrame)),
      insertMode_(insertMode),
      point_(point),
      insertIndex_(insertIndex),
      page_(page) {
  if (point) {
    flags_ |= kPointGiven;
    pastePoint_ = *point;
  } else if (CEditPane* pane = document ? document->GetActiveViewPane() : nullptr) {
    // The visible area is read once, here, so scrolling between construction and Execute does not
    // move the paste point.
    const FDMRECT visible = pane->GetVisibleDocRect();
    pastePoint_ =
        POINT{MiddleOf(visible.left, visible.right), MiddleOf(visible.top, visible.bottom)};
  }
}

// Defined here because the header only forward-declares CTextFrameEditor, and the unique_ptr needs
// the complete type to delete it.
CPasteCommand::~CPasteCommand() = default;

CPasteCommand::TemporaryPages::TemporaryPages(CDravDoc* document, int pages, int backPages)
    : document_(document) {
  document_->CreatePageSet(&set_, pages, backPages);
}

// Ties the page set to a scope, so the early returns and raises in PasteNative free it as well.
CPasteCommand::TemporaryPages::~TemporaryPages() { document_->FreePageSet(&set_); }

bool CPasteCommand::AttachSource(COleDataObject& source) {
  if (!dropped_) return source.AttachClipboard() != 0;
  // FALSE turns off the automatic release, since the dropped object stays the caller's.
  source.Attach(dropped_, FALSE);
  return true;
}

bool CPasteCommand::IntoOpenFrame() const {
  // Worked out anew at each call, so the answer changes once text editing ends. Before
  // PreparePaste has set textFormat_ it is false.
  return (flags_ & kNewFrame) == 0 && textFormat_ && OpenTextFrameEditor(GetDocument());
}

int CPasteCommand::PreparePaste() {
  // Set before the attach, so CheckTargets does not choose a second time even when the source
  // could not be attached. Both formats are then 0 and the run ends there.
  prepared_ = true;
  chosenFormat_ = 0;
  textFormat_ = 0;
  COleDataObject clipboard;
  if (!AttachSource(clipboard)) return 1;
  CDravControlApp& app = TheDravApp();
  if ((flags_ & kChosenFormat) == 0) {
    chosenFormat_ = app.ChoosePasteFormat(clipboard, false);
  } else if (const int32_t stored = GetDocument()->GetEditSetup()->m_pasteFormat; stored != 0) {
    // The stored format is taken as it is; whether the source offers it shows only when ReadNative
    // asks for the data.
    chosenFormat_ = static_cast<UINT>(stored);
  } else {
    // Asked for no format in particular, only frame data is pasted as
    // figures.
    chosenFormat_ = app.ChoosePasteFormat(clipboard, true);
    // With any other answer the run falls back on textFormat_, and ends in CheckTargets when that
    // is 0 too.
    if (chosenFormat_ != app.GetClipboardFormat(DravClipboardFormat::FrameData)) chosenFormat_ = 0;
  }
  // Chosen independently of the figure format, so both can be set; Execute decides between them.
  textFormat_ = app.ChooseTextPasteFormat(clipboard);
  return IntoOpenFrame() ? 0 : 1;
}

int CPasteCommand::CheckTargets() {
  // A run that did not ask first chooses here.
  if (!prepared_) PreparePaste();
  // One usable format is enough: a chosen format that is not native still passes when text was
  // found.
  if (IsNativeFormat(chosenFormat_) || textFormat_) return 1;
  // Not built yet: pictures and objects as paste frames (see the header).
  MessageBeep(MB_OK);
  return 0;
}

int CPasteCommand::CheckTargetsExist() {
  // Text for the open frame adds no figure, so the page's figure count does not matter.
  if (IntoOpenFrame()) return 1;
  const int page = page_ != kTargetPage ? page_ : GetTargetPage();
  if (GetDocument()->GetFigureCount(page) > kMostPageFigures) ThrowDocumentError(kErrPageFull);
  return 1;
}

int CPasteCommand::GetRedrawMode() {
  // Execute sets this bit, so a call before it answers kRedrawAfterToo even for a text paste.
  return (flags_ & kIntoText) ? kRedrawNothing : kRedrawAfterToo;
}

void CPasteCommand::BeginUndoGroup(void*) {
  // Text that goes into the open frame is the frame's own edit step.
  if (IntoOpenFrame()) return;
  if (CUndoManager* undo = GetUndoManager()) {
    undo->BeginGroup(undo_category::kPaste, nullptr);
    // Remembers that a group was really begun. Without an undo manager, or with text going into
    // the open frame, the bit stays clear and the two closing methods do nothing.
    flags_ |= kGroupOpen;
  }
}

void CPasteCommand::EndUndoGroup() {
  // The base class is called only for a group this command began. Clearing the bit afterwards
  // makes a later end or abort harmless.
  if (flags_ & kGroupOpen) CEditCommand::EndUndoGroup();
  flags_ &= ~kGroupOpen;
}

void CPasteCommand::AbortUndoGroup() {
  if (flags_ & kGroupOpen) CEditCommand::AbortUndoGroup();
  flags_ &= ~kGroupOpen;
}

bool CPasteCommand::ReadNative(COleDataObject& clipboard, UINT format,
                               const shared::PageSetRecord& pageSet) {
  CDravDoc* document = GetDocument();
  const auto clipFormat = static_cast<CLIPFORMAT>(format);
  // This format arrives as a global memory block; the other two native formats are requested as a
  // storage below.
  if (format == TheDravApp().GetClipboardFormat(DravClipboardFormat::NativeDocument)) {
    // The copy the clipboard gives is freed also when the block is refused
    // with a raise (one shorter than its length field says).
    std::unique_ptr<void, decltype(&GlobalFree)> block(clipboard.GetGlobalData(clipFormat),
                                                       &GlobalFree);
    return block && FigureRecordTool(document->GetStore())
                            .ReadFiguresFromGlobal(block.get(), ToStorePageSet(pageSet)) != 0;
  }
  FORMATETC request{clipFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  if (!clipboard.GetData(clipFormat, &medium, &request)) return false;
  // STGMEDIUM is a union, so pstg may be read only after tymed has confirmed a storage.
  const bool read = medium.tymed == TYMED_ISTORAGE && medium.pstg &&
                    document->GetFileTool()->ReadNativeDocument(
                        medium.pstg, CDocFileTool::kVersionTag, CDocFileTool::kReadParts, pageSet);
  // Released only after the read, because this call can free the storage pstg points to.
  ReleaseStgMedium(&medium);
  return read;
}

bool CPasteCommand::TakesFigure(const uint8_t* record) const { return IsPlainFigure(record); }

bool CPasteCommand::PlaceFigures(const shared::PageSetRecord& pageSet, int slot, FDMPOINT anchor) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const int page = target->GetPage();
  const FDMPAGESET source = ToStorePageSet(pageSet);
  const int count = FdmGetFigureCount(document->GetStore(), &source, slot);
  // Appending starts at the present figure count, read before the loop adds to it: on a page with
  // 7 figures the new ones become 7, 8 and so on.
  const int first = insertMode_ == kNoPlacement ? document->GetFigureCount(page) : insertIndex_;
  // One offset serves all the figures, which keeps their arrangement. With the paste point at
  // (1000, 800) and the anchor at (300, 200), each moves by (700, 600).
  const FDMPOINT offset{pastePoint_.x - anchor.x, pastePoint_.y - anchor.y};
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, slot, i, kWholeFigureParts);
    // A figure that is refused or cannot be moved fails the whole placement instead of being
    // skipped. The kind is checked before the move, and the adjustment sees the figure at its new
    // place.
    if (!figure || !TakesFigure(figure->GetRecord()) || !figure->Move(offset) ||
        !AdjustPlacedFigure(figure.get())) {
      return false;
    }
    document->StampInputPlaneOfActivePane(figure->GetRecord());
    // A frame whose text lies in the scratch pages' text block brings it.
    std::vector<uint8_t> room;
    // The returned record is the one written, so the plane must be stamped before this call, and
    // room has to live until the insert is done.
    uint8_t* record = textarea::HoldingText(&source, figure->GetRecord(), &room);
    // In front of or behind the selection the figures keep their source
    // order from the insert index on.
    const bool placed =
        record &&
        (insertMode_ == kNoPlacement
             ? document->AppendFigureTo(&document->GetPageSet(), page, record)
             : document->InsertFigureTo(&document->GetPageSet(), page, first + i, record));
    // The index selected is the one just written. With insertIndex_ 4 and three figures they take
    // 4, 5 and 6; inserting each at 4 would reverse them.
    if (!placed || !target->AddFigure(first + i, kItemAtTail, 1)) return false;
  }
  return true;
}

int CPasteCommand::PasteNative(COleDataObject& clipboard) {
  CDravDoc* document = GetDocument();
  // Emptied first, so that the target ends up holding just the pasted figures.
  GetTarget()->RemoveAll();
  // Shaped like the document's: a native document keeps its figures in the
  // page slots they came from.
  TemporaryPages scratch(document, document->GetPageCount(), document->GetBackPageCount());
  if (!ReadNative(clipboard, chosenFormat_, scratch.Get())) return 0;
  // The figures of the first page slot that holds any.
  const FDMPAGESET set = ToStorePageSet(scratch.Get());
  // Slots count from 1 through the pages and then the back pages: 3 pages and 2 back pages give
  // slots 1 to 5, and slot 6 after the search means no figures were found.
  const int lastSlot = document->GetPageCount() + document->GetBackPageCount();
  int slot = 1;
  while (slot <= lastSlot && FdmGetFigureCount(document->GetStore(), &set, slot) <= 0) ++slot;
  if (slot > lastSlot) return 0;
  return PlaceSourcePage(scratch.Get(), slot);
}

// Works in two passes, because the anchor depends on the extent of all the figures: this one
// measures, then PlaceFigures loads each figure again and writes it. A figure that cannot be
// measured ends the paste before the page is touched.
int CPasteCommand::PlaceSourcePage(const shared::PageSetRecord& pageSet, int slot) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  FDMRECT extent{};
  const FDMPAGESET source = ToStorePageSet(pageSet);
  const int count = FdmGetFigureCount(document->GetStore(), &source, slot);
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, slot, i, kWholeFigureParts);
    RECT box{};
    if (!figure || !document->GetRecordBounds(figure->GetRecord(), &box, 0)) return 0;
    const FDMRECT b{box.left, box.top, box.right, box.bottom};
    // The first box starts the union. Starting from the zeroed extent would pull in the origin: a
    // box from 200 to 300 would give a left edge of 0.
    extent = i == 0 ? b
                    : FDMRECT{std::min(extent.left, b.left), std::min(extent.top, b.top),
                              std::max(extent.right, b.right), std::max(extent.bottom, b.bottom)};
  }
  if (count <= 0) return 0;
  // For an extent from (100, 200) to (300, 600) the corner anchor is (100, 200) and the centre
  // (200, 400). An insert in front of or behind the selection uses the centre even when a point is
  // given.
  const FDMPOINT anchor =
      (flags_ & kPointGiven) && insertMode_ == kNoPlacement
          ? FDMPOINT{extent.left, extent.top}
          : FDMPOINT{MiddleOf(extent.left, extent.right), MiddleOf(extent.top, extent.bottom)};
  const FDMPAGESET own = ToStorePageSet(document->GetPageSet());
  bool placed = false;
  try {
    placed = PlaceFigures(pageSet, slot, anchor);
  } catch (...) {
    // A raise skips the lines after the try block, so the same clean-up is done here before it
    // passes on.
    FdmSetPlaneFlags(document->GetStore(), &own, target->GetPage(), 0, kPlaneFlagsMask);
    target->RemoveAll();
    throw;
  }
  FdmSetPlaneFlags(document->GetStore(), &own, target->GetPage(), 0, kPlaneFlagsMask);
  if (!placed) target->RemoveAll();
  return placed ? 1 : 0;
}

int CPasteCommand::PasteText(COleDataObject& clipboard) {
  CDravDoc* document = GetDocument();
  CDravControlApp& app = TheDravApp();
  const UINT ownText = app.GetClipboardFormat(DravClipboardFormat::NativeText);
  // Stays 0 for the component's own text, which is inserted without conversion; the test below
  // tells that case from an unsupported format.
  int kind = 0;
  if (textFormat_ == app.GetClipboardFormat(DravClipboardFormat::RichText))
    kind = TextConverter::kRtf;
  if (textFormat_ == CF_UNICODETEXT) kind = TextConverter::kUnicode;
  if (textFormat_ == CF_TEXT) kind = TextConverter::kMultiByte;
  // Not built yet: comma-separated text (waits for the table paste).
  if (textFormat_ != ownText && kind == 0) return 0;
  std::unique_ptr<void, decltype(&GlobalFree)> object(
      clipboard.GetGlobalData(static_cast<CLIPFORMAT>(textFormat_)), &GlobalFree);
  if (!object) return 0;
  CTextFrameEditor* editor = (flags_ & kNewFrame) ? nullptr : OpenTextFrameEditor(document);
  if (!editor) {
    // A new frame at the paste point, committed with undo when the text is
    // in.
    document->EndTextEditing(true);
    worker_ = std::make_unique<CTextFrameEditor>(document);
    if (!OpenNewTextFrame(document, worker_.get(), GetTarget()->GetPage(), pastePoint_)) return 0;
    editor = worker_.get();
  }
  const int pasted = kind == 0 ? editor->InsertTransferAtCaret(object.get(), 0)
                               : editor->InsertConvertedText(object.get(), kind);
  if (editor == worker_.get()) {
    // The index is read while the frame is still open, since EndEditing closes it.
    const int index = editor->OpenFrameIndex();
    editor->EndEditing(kQuietEnd);
    // The new frame is selected only when text went into it.
    if (pasted) GetTarget()->AddFigure(index, kItemAtTail, 1);
  }
  return pasted;
}

int CPasteCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  WaitGuidance wait(document);
  CSelection* target = GetTarget();
  if (dropped_) {
    // A drop's target comes without a context: the figures land on the
    // document's page the pane dropped on shows.
    SelectionContext context;
    context.pageSet = document->GetPageSet();
    context.pane = dropPane_;
    context.code = kWholePageCode;
    context.page = page_;
    target->RemoveAll();
    target->SetContext(context);
  }
  if (page_ != kTargetPage) target->SetPage(page_);
  COleDataObject clipboard;
  if (!AttachSource(clipboard)) return 0;
  int pasted = 0;
  // Text wins while a frame is open or when the chosen format is not native. With frame data
  // chosen and RTF found, an open frame gets the text; otherwise the figures are pasted.
  if (textFormat_ && (OpenTextFrameEditor(document) || !IsNativeFormat(chosenFormat_))) {
    flags_ |= kIntoText;
    pasted = PasteText(clipboard);
  } else {
    document->EndTextEditing(true);
    pasted = PasteNative(clipboard);
  }
  if (!pasted) {
    MessageBeep(MB_OK);
    return 0;
  }
  // Reached only after a successful paste, so a failed one leaves the document's last point alone.
  document->SetLastPoint(FDMPOINT{pastePoint_.x, pastePoint_.y});
  return 1;
}
