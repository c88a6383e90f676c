// Page operations of the document: inserting, deleting, moving and copying
// pages, deleting and renumbering planes, clearing every page. The page
// set's slots change through the figure store; the per-page settings, the
// background-page names, the view objects attached to pages and the pages
// of the OLE frame items follow.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "files/AutoBackup.h"
#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "figures/FigureRecord.h"
#include "view/errors/LibraryErrors.h"
#include "interaction/MouseMode.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "shell/OleOperationStates.h"
#include "edit/PageOperationUndo.h"
#include "edit/UndoRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/SlideSetup.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "files/DravDocMacrosSite.h"

namespace {

// The state bits a page operation sets on the slots it works on.
constexpr int kStateBitsMask = 7;
constexpr int kCopyStateBitsMask = 3;
// Image frames of a slot about to be removed or cleared are noted as
// freed when the group commits.
constexpr int kImageFramesRemoved = 1;
// The answer of the container that lets DeletePlanes go on.
constexpr LONG kAnswerGoOn = 5;
constexpr LONG kQuestionButtons = 1;
// A page settings object the page operations make.
constexpr uint16_t kNewInputPlane = 1;
constexpr uint16_t kNewBackPagesOfPage = 255;
constexpr uint16_t kNewBackPagesOfBackPage = 0;
// The current mode whose edits end through a view command when all pages
// are cleared, and that command.
constexpr int kClearViewCommandMode = 64;
constexpr uint16_t kClearViewCommand = 32781;
// The mark bit of record word 0.
constexpr uint16_t kMarkBit = 0x4000;
// The figure-edit mode in which the first page holds the edited figure's
// frame behind the marked figures.
constexpr int32_t kFrameOnFirstPageMode = 1;

// Hides the selection feedback and empties the current selection.
void ClearCurrentSelection(CDravDoc& doc) {
  if (CSelectionManager* selection = doc.GetSelectionManager()) {
    selection->HideSelection();
    if (CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot)) {
      current->RemoveAll();
    }
  }
}

// While a drag of the current mode carries the selection (its state 2), the
// page operation leaves the selection alone.
void ClearSelectionUnlessDragging(CDravDoc& doc) {
  CMouseMode* mode = doc.GetCurrentMode();
  if (mode && mode->GetState() == CMouseMode::kStateDragging) return;
  ClearCurrentSelection(doc);
}

// Runs a page-changing operation as one undo group headed by record: the
// text edit ended, the selection emptied, the embedded controls hidden and
// the automatic backup held off around it. Work answers 1 for success.
// Success closes the group, refreshes the panes' planes and marks the
// document modified; failure or an exception rolls the group back (the
// exception propagates).
// Renumbering planes (whole false) neither hides the embedded controls nor
// refreshes the panes' planes.
int RunPageOperation(CDravDoc& doc, std::unique_ptr<CUndoRecord> record,
                     const std::function<int()>& work, bool whole = true) {
  doc.EndTextEditing(true);
  ClearSelectionUnlessDragging(doc);
  if (whole) doc.UpdateEmbeddedControls(0);
  ProhibitAutoBackup();
  CUndoManager* undo = doc.GetUndoManager();
  int result = 0;
  try {
    undo->AddRecord(std::move(record));
    result = work();
  } catch (...) {
    ReleaseAutoBackup();
    undo->AbortGroup();
    if (whole) doc.UpdateEmbeddedControls(doc.GetEmbeddedControlsWord());
    throw;
  }
  if (result) {
    undo->EndGroup();
    if (whole) doc.RefreshPanePlanes();
    doc.SetModified();
    ReleaseAutoBackup();
  } else {
    ReleaseAutoBackup();
    undo->AbortGroup();
  }
  if (whole) doc.UpdateEmbeddedControls(doc.GetEmbeddedControlsWord());
  return result;
}

std::vector<COleUtlItem*> FrameItems(CDravDoc& doc) {
  CDravItemContainer* container = doc.GetItemContainer();
  return container ? container->GetItemList() : std::vector<COleUtlItem*>();
}

// Clears the state bits of every slot when it goes (also on the way out of
// an exception).
class StateBitsScope {
 public:
  StateBitsScope(HFDM store, const FDMPAGESET& set) : store_(store), set_(set) {
    FdmSetPlaneFlags(store_, &set_, -1, 1, kStateBitsMask);
  }
  ~StateBitsScope() { FdmSetPlaneFlags(store_, &set_, -1, 0, kStateBitsMask); }
  StateBitsScope(const StateBitsScope&) = delete;
  StateBitsScope& operator=(const StateBitsScope&) = delete;

 private:
  HFDM store_;
  FDMPAGESET set_;
};

// Sets or clears the mark (bit 0x4000 of word 0 and the store's mark) of
// the first count figures of a page; false when the store refuses.
bool MarkLeadingFigures(HFDM store, const FDMPAGESET& set, int page, int count, bool marked) {
  std::vector<uint8_t> record;
  for (int index = 0; index < count; ++index) {
    int kind = 0, size = 0;
    if (!FdmGetFigureInfo(store, &set, page, index, &kind, &size) || size <= 0) return false;
    record.assign(static_cast<size_t>(size), 0);
    if (!FdmSelectPage(store, &set, page) || !FdmSelectEditPage(store, &set, page) ||
        !FdmReadFigure(store, index, record.data(), size, FDM_PART_WHOLE)) {
      return false;
    }
    const uint16_t word = shared::ReadU16LE(record.data());
    shared::PutU16LE(record.data(), marked ? (word | kMarkBit) : (word & ~kMarkBit));
    if (!FdmReplaceFigure(store, index, record.data()) ||
        !FdmSetFigureMark(store, index, marked ? 1 : 0)) {
      return false;
    }
  }
  return true;
}

// While the document edits a figure in place (figure-edit mode 1) the
// first page holds the figure's paste frame right behind its leading
// marked figures. A page operation that touches the first page takes the
// frame out first (the marked figures lose their mark) and puts it back
// into whatever is the first page afterwards, so the frame never travels
// with the pages. A failure while taking it out leaves it in place.
class FirstPageFrame {
 public:
  FirstPageFrame(CDravDoc& doc, bool touchesFirstPage)
      : store_(doc.GetStore()),
        set_(ToStorePageSet(doc.GetPageSet())),
        page_(doc.GetFirstPageIndex()) {
    if (!touchesFirstPage || doc.GetFigureEditExecution() != kFrameOnFirstPageMode) return;
    const int marked = doc.CountLeadingMarkedFigures(doc.GetPageSet(), page_);
    int kind = 0, size = 0;
    if (!FdmGetFigureInfo(store_, &set_, page_, marked, &kind, &size) || size <= 0 ||
        kind != static_cast<int>(shared::FigureKind::PasteFrame)) {
      return;
    }
    std::vector<uint8_t> record(static_cast<size_t>(size));
    if (!FdmSelectPage(store_, &set_, page_) ||
        !FdmReadFigure(store_, marked, record.data(), size, FDM_PART_WHOLE) ||
        !MarkLeadingFigures(store_, set_, page_, marked, false) ||
        !FdmSelectEditPage(store_, &set_, page_) || !FdmDeleteFigure(store_, marked)) {
      return;
    }
    record_ = std::move(record);
    marked_ = marked;
  }
  FirstPageFrame(const FirstPageFrame&) = delete;
  FirstPageFrame& operator=(const FirstPageFrame&) = delete;

  bool Detached() const { return !record_.empty(); }
  // The marked figures the frame followed when it was taken out.
  int MarkedCount() const { return marked_; }
  // Gives the first remark figures of the first page their mark again and
  // puts the frame back as figure index (at most the page's figure count).
  void PutBack(int index, int remark) {
    if (!Detached()) return;
    const int figures = FdmGetFigureCount(store_, &set_, page_);
    if (figures < 0) RaiseFigureStoreError(store_);
    remark = std::clamp(remark, 0, figures);
    index = std::clamp(index, 0, figures);
    if (!MarkLeadingFigures(store_, set_, page_, remark, true) ||
        !FdmSelectEditPage(store_, &set_, page_) ||
        !FdmInsertFigure(store_, index, record_.data())) {
      RaiseFigureStoreError(store_);
    }
    record_.clear();
  }

 private:
  HFDM store_;
  FDMPAGESET set_;
  int page_;
  std::vector<uint8_t> record_;
  int marked_ = 0;
};

// A page set of the document's store that is freed when it goes.
class ScratchPageSet {
 public:
  ScratchPageSet(CDravDoc& doc, int pages) : doc_(doc) { doc_.CreatePageSet(&set_, pages, 0); }
  ~ScratchPageSet() { doc_.FreePageSet(&set_); }
  ScratchPageSet(const ScratchPageSet&) = delete;
  ScratchPageSet& operator=(const ScratchPageSet&) = delete;
  FDMPAGESET Store() const { return ToStorePageSet(set_); }

 private:
  CDravDoc& doc_;
  shared::PageSetRecord set_{};
};

// The slots of a move's or copy's destination and source range (first and
// last put in order); none for a position of 0 or below, a background
// position past the background pages or a slot past the last page.
struct PageRangeSlots {
  int to, from, through;
};
std::optional<PageRangeSlots> ResolvePageRange(const CDravDoc& doc, int destinationGroup,
                                               int destination, int sourceGroup, int first,
                                               int last) {
  if (destination <= 0 || first <= 0 || last <= 0) return std::nullopt;
  if (last < first) std::swap(first, last);
  const int backPages = doc.GetBackPageCount();
  if ((destinationGroup != CDravDoc::kPageGroup && destination > backPages) ||
      (sourceGroup != CDravDoc::kPageGroup && last > backPages)) {
    return std::nullopt;
  }
  const PageRangeSlots slots{doc.GroupSlot(destinationGroup, destination),
                             doc.GroupSlot(sourceGroup, first), doc.GroupSlot(sourceGroup, last)};
  const int lastSlot = doc.GetLastPageIndex();
  if (slots.to > lastSlot || slots.through > lastSlot) return std::nullopt;
  return slots;
}

}  // namespace

int CDravDoc::GetPageSettings(int page, uint16_t out[4]) const {
  const PagePlaneSettings* settings = GetPageObject(page);
  if (!settings || !out) return 0;
  out[0] = settings->inputPlanes;
  out[1] = settings->viewPlanes;
  out[2] = settings->selectPlanes;
  out[3] = settings->backPages;
  return 1;
}

void CDravDoc::CopyPageSettings(PagePlaneSettings* target, const PagePlaneSettings& source) {
  target->inputPlanes = source.inputPlanes;
  target->backPages = source.backPages;
  target->viewPlanes = source.viewPlanes;
  target->selectPlanes = source.selectPlanes;
  target->assistLineMask = source.assistLineMask;
  target->scaleGuides = source.scaleGuides;
  for (ScaleGuide& guide : target->scaleGuides) guide.page = target;
}

// A settings object as the page operations make it: input plane 1, every
// selectable plane shown and selectable, every background page behind a
// page (none behind a background page) and every assist line shown (the
// first alone when the document has none).
static PagePlaneSettings NewPageSettings(CDravDoc* doc, bool background) {
  PagePlaneSettings settings;
  settings.inputPlanes = kNewInputPlane;
  settings.viewPlanes = PagePlaneSettings::kSelectablePlanes;
  settings.selectPlanes = PagePlaneSettings::kSelectablePlanes;
  settings.backPages = background ? kNewBackPagesOfBackPage : kNewBackPagesOfPage;
  const uint32_t lines = std::min(doc->GetAssistLineCount(), PagePlaneSettings::kMaxAssistLines);
  settings.assistLineMask =
      lines == 0 ? 1u : (lines >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << lines) - 1);
  settings.document = doc;
  return settings;
}

// The settings objects' guides point back at their objects, which the
// list moves.
static void RebindScaleGuides(std::vector<PagePlaneSettings>& list) {
  for (PagePlaneSettings& settings : list) {
    for (ScaleGuide& guide : settings.scaleGuides) guide.page = &settings;
  }
}

static void NoteRemovedSlot(CDravDoc& doc, int slot) {
  doc.GetUndoManager()->RegisterImageBlocksFrom(kImageFramesRemoved, 0, slot);
  const FDMPAGESET set = ToStorePageSet(doc.GetPageSet());
  FdmSetPlaneFlags(doc.GetStore(), &set, slot, 1, kStateBitsMask);
}

int CDravDoc::InsertPages(int group, int position, int count) {
  position = std::max(position, 1);
  const int first = GroupSlot(group, position);
  const int last = GroupLastSlot(group);
  if (first > last) return 1;
  if (count < 1) return 0;
  count = std::min(count, last - first + 1);
  return RunPageOperation(*this, std::make_unique<CInsertPagesUndo>(group, position, count), [&] {
    if (!HasPageSettingsThrough(last)) return 0;
    FirstPageFrame frame(*this, first == GetFirstPageIndex());
    const int done = InsertPageSlots(group, first, count);
    if (done) frame.PutBack(0, 0);
    return done;
  });
}

bool CDravDoc::HasPageSettingsThrough(int slot) const {
  return planeSettings_.size() >= static_cast<size_t>(slot);
}

int CDravDoc::InsertPageSlots(int group, int first, int count) {
  const int last = GroupLastSlot(group);
  // The settings are checked before anything changes: a refusal must leave
  // the pages and the OLE items as they were.
  if (!HasPageSettingsThrough(last)) return 0;
  const bool background = group != kPageGroup;
  const int groupBase = background ? 0 : backPages_;
  const FDMPAGESET set = ToStorePageSet(pageSet_);
  for (int i = 0; i < count; ++i) {
    NoteRemovedSlot(*this, last);
    if (!FdmRemovePlane(store_, &set, last) || !FdmInsertPlane(store_, &set, first)) {
      RaiseLastStoreError();
    }
  }
  for (COleUtlItem* item : FrameItems(*this)) {
    const int page = GetOleItemFramePage(item);
    if (page > last - count && page <= last) {
      OleItemSetUpdateFlags(item, ItemRemoved);
    } else if (page >= first && page <= last - count) {
      SetOleItemFramePage(item, page + count);
    }
  }
  for (int slot = last; slot > last - count; --slot) {
    planeSettings_.erase(planeSettings_.begin() + (slot - 1));
    ViewObjectsPageDeleted(background, slot - groupBase, 0);
  }
  for (int i = 0; i < count; ++i) {
    planeSettings_.insert(planeSettings_.begin() + (first - 1), NewPageSettings(this, background));
    ViewObjectsPageInserted(background, first - groupBase);
    if (background) InsertBackPageName(first);
  }
  RebindScaleGuides(planeSettings_);
  return 1;
}

int CDravDoc::DeletePages(int group, int position, int count, int deleteMode) {
  position = std::max(position, 1);
  const int last = GroupLastSlot(group);
  const int first = std::min(GroupSlot(group, position), last);
  if (count < 1) return 1;
  count = std::min(count, last - first + 1);
  const bool background = group != kPageGroup;
  const int groupBase = background ? 0 : backPages_;
  auto record = std::make_unique<CDeletePagesUndo>(group, first - groupBase, count, deleteMode);
  if (CDravView* view = GetActiveView(); view && view->GetLayout() == CDravView::kLayoutDisplay) {
    view->ResetPageTabBar();
  }
  return RunPageOperation(*this, std::move(record), [&] {
    // The settings are checked before anything changes: a refusal must
    // leave the pages and the OLE items as they were.
    if (deleteMode == 1 && !HasPageSettingsThrough(last)) return 0;
    FirstPageFrame frame(*this, first == GetFirstPageIndex());
    const FDMPAGESET set = ToStorePageSet(pageSet_);
    for (int slot = first + count - 1; slot >= first; --slot) {
      NoteRemovedSlot(*this, slot);
      const bool done =
          deleteMode == 1 ? FdmRemovePlane(store_, &set, slot) && FdmInsertPlane(store_, &set, last)
                          : FdmClearPage(store_, &set, slot) != 0;
      if (!done) RaiseLastStoreError();
    }
    for (COleUtlItem* item : FrameItems(*this)) {
      const int page = GetOleItemFramePage(item);
      if (page >= first && page < first + count) {
        OleItemSetUpdateFlags(item, ItemRemoved);
      } else if (deleteMode == 1 && page >= first + count && page <= last) {
        SetOleItemFramePage(item, page - count);
      }
    }
    UpdateLinkOperationStates(this);
    UpdateItemOperationStates(GetActiveView());
    frame.PutBack(0, 0);
    if (deleteMode != 1) return 1;
    for (int i = 0; i < count; ++i) {
      planeSettings_.insert(planeSettings_.begin() + last, NewPageSettings(this, background));
    }
    for (int i = 0; i < count; ++i) {
      planeSettings_.erase(planeSettings_.begin() + (first - 1));
      ViewObjectsPageDeleted(background, first - groupBase, 1);
      if (background) DeleteBackPageName(first, 1);
    }
    RebindScaleGuides(planeSettings_);
    return 1;
  });
}

int CDravDoc::MovePages(int destinationGroup, int destination, int sourceGroup, int first, int last,
                        int markedCount) {
  const std::optional<PageRangeSlots> range =
      ResolvePageRange(*this, destinationGroup, destination, sourceGroup, first, last);
  if (!range) return 0;
  if (last < first) std::swap(first, last);
  // A move into the other group takes what fits there; the pages behind
  // stay in their group instead of being pushed out of the destination.
  const int through = CapPageMove(range->to, range->from, range->through);
  last -= range->through - through;
  const std::vector<int16_t> map = BuildPageMoveMap(range->to, range->from, through);
  if (map.empty()) return 0;
  auto record =
      std::make_unique<CMovePagesUndo>(sourceGroup, first, last, destinationGroup, destination);
  return RunPageOperation(*this, std::move(record), [&] {
    // Which old slot each slot holds afterwards (0: an empty page).
    const int slots = GetLastPageIndex();
    if (!HasPageSettingsThrough(slots)) return 0;
    std::vector<int> holds(static_cast<size_t>(slots) + 1, 0);
    int low = slots, high = 1;
    for (int slot = 1; slot <= slots; ++slot) {
      const int16_t target = map[static_cast<size_t>(slot)];
      if (target == 0) {
        if (holds[static_cast<size_t>(slot)] == 0) holds[static_cast<size_t>(slot)] = slot;
        continue;
      }
      low = std::min(low, slot);
      high = std::max(high, slot);
      if (target == kPageMapRemoved) continue;
      holds[static_cast<size_t>(target)] = slot;
      low = std::min<int>(low, target);
      high = std::max<int>(high, target);
    }
    // A moved slot nothing moves into (the source group's new end when the
    // move crosses the groups) keeps holds 0: an empty page.
    for (int slot = 1; slot <= slots; ++slot) {
      if (map[static_cast<size_t>(slot)] == kPageMapRemoved) NoteRemovedSlot(*this, slot);
    }
    const FDMPAGESET set = ToStorePageSet(pageSet_);
    {
      FirstPageFrame frame(*this,
                           range->to == GetFirstPageIndex() || range->from == GetFirstPageIndex());
      StateBitsScope stateBits(store_, set);
      ScratchPageSet saved(*this, high - low + 1);
      const FDMPAGESET copy = saved.Store();
      for (int slot = low; slot <= high; ++slot) {
        if (!FdmCopyPage(store_, &set, slot, &copy, slot - low + 1)) RaiseLastStoreError();
      }
      for (int slot = low; slot <= high; ++slot) {
        const int source = holds[static_cast<size_t>(slot)];
        if (source == slot) continue;
        const bool done = source == 0
                              ? FdmClearPage(store_, &set, slot) != 0
                              : FdmCopyPage(store_, &copy, source - low + 1, &set, slot) != 0;
        if (!done) RaiseLastStoreError();
      }
      frame.PutBack(markedCount, markedCount);
    }
    const std::vector<PagePlaneSettings> settings = planeSettings_;
    const std::vector<std::u16string> names = memberState_.backPageNames;
    auto& movedNames = memberState_.backPageNames;
    movedNames.resize(backPages_);
    for (int slot = 1; slot <= slots; ++slot) {
      const int source = holds[static_cast<size_t>(slot)];
      if (source == slot) continue;
      const bool background = slot <= backPages_;
      planeSettings_[static_cast<size_t>(slot - 1)] =
          source == 0 ? NewPageSettings(this, background)
                      : settings[static_cast<size_t>(source - 1)];
      if (!background) continue;
      const bool named =
          source >= 1 && source <= backPages_ && static_cast<size_t>(source) <= names.size();
      movedNames[static_cast<size_t>(slot - 1)] =
          named ? names[static_cast<size_t>(source - 1)] : std::u16string();
    }
    RebindScaleGuides(planeSettings_);
    for (COleUtlItem* item : FrameItems(*this)) {
      const int page = GetOleItemFramePage(item);
      if (page < 0 || static_cast<size_t>(page) >= map.size()) continue;
      const int16_t target = map[static_cast<size_t>(page)];
      if (target == kPageMapRemoved) {
        OleItemSetUpdateFlags(item, ItemRemoved);
      } else if (target != 0) {
        SetOleItemFramePage(item, target);
      }
    }
    ViewObjectsPagesMoved(map);
    return 1;
  });
}

int CDravDoc::CopyPages(int destinationGroup, int destination, int sourceGroup, int first, int last,
                        int insertMode, int repeat, int oleCopy) {
  const std::optional<PageRangeSlots> range =
      ResolvePageRange(*this, destinationGroup, destination, sourceGroup, first, last);
  if (!range) return 0;
  if (last < first) std::swap(first, last);
  const int to = range->to;
  const int from = range->from;
  const int through = range->through;
  const int lastSlot = GetLastPageIndex();
  const bool inserting = insertMode == 1;
  if (inserting ? (from < to && to <= through) : (from <= to && to <= through)) return 0;
  const int n = through - from + 1;
  const int total = n * std::max(repeat, 1);
  const bool bothPages = destinationGroup == kPageGroup && sourceGroup == kPageGroup;
  const int groupLast = GroupLastSlot(destinationGroup);
  if (total > (bothPages ? pages_ : backPages_) || to + total > groupLast + 1) return 0;
  if (!inserting && to < from && from <= to + total - 1) return 0;
  const bool background = destinationGroup != kPageGroup;
  auto record = std::make_unique<CCopyPagesUndo>(sourceGroup, first, last, destinationGroup,
                                                 destination, repeat, insertMode);
  return RunPageOperation(*this, std::move(record), [&] {
    if (!HasPageSettingsThrough(lastSlot)) return 0;
    // The frame leaves before the source is read, so that no copy takes it.
    const bool toFirstPage = to == GetFirstPageIndex();
    FirstPageFrame frame(*this, toFirstPage || from == GetFirstPageIndex());
    const FDMPAGESET set = ToStorePageSet(pageSet_);
    // The source pages are read from a copy taken before the insertion
    // moves them (a page set the store cannot make raises 0x20209B9).
    ScratchPageSet saved(*this, n);
    const FDMPAGESET copy = saved.Store();
    for (int s = from; s <= through; ++s) {
      if (!FdmCopyPage(store_, &set, s, &copy, s - from + 1)) {
        ThrowDocumentError(kPageCopyFailedError);
      }
    }
    // The source pages' settings and names as they were before the copy.
    const std::vector<PagePlaneSettings> sourceSettings(planeSettings_.begin() + (from - 1),
                                                        planeSettings_.begin() + through);
    std::vector<std::u16string> sourceNames = memberState_.backPageNames;
    sourceNames.resize(backPages_);
    if (inserting && !InsertPageSlots(destinationGroup, to, total)) {
      ThrowDocumentError(kErrNotConnected);
    }
    for (int s = from; s <= through; ++s) {
      for (int k = 0; k * n < total; ++k) {
        const int target = to + k * n + (s - from);
        FdmSetPlaneFlags(store_, &set, target, 1, kCopyStateBitsMask);
        const uint16_t before = GetFigureCount(target);
        if (!FdmCopyPlane(store_, &copy, s - from + 1, &set, target)) {
          ThrowDocumentError(kPageCopyFailedError);
        }
        GiveCopiedImageFramesOwnBlocks(store_, set, target, before, undo_.get());
        if (oleCopy == 1) DuplicateCopiedFrameItems(target, before);
        FdmSetPlaneFlags(store_, &set, target, 0, kStateBitsMask);
      }
    }
    const int marked = toFirstPage ? 0 : frame.MarkedCount();
    frame.PutBack(marked, marked);
    if (!inserting) return 1;
    for (int k = 0; k * n < total; ++k) {
      for (int s = 0; s < n; ++s) {
        const int target = to + k * n + s;
        PagePlaneSettings copied = NewPageSettings(this, background);
        CopyPageSettings(&copied, sourceSettings[static_cast<size_t>(s)]);
        planeSettings_[static_cast<size_t>(target - 1)] = std::move(copied);
      }
      if (background && sourceGroup != kPageGroup) {
        auto& names = memberState_.backPageNames;
        names.resize(backPages_);
        for (int i = 0; i < n; ++i) {
          names[static_cast<size_t>(to + k * n + i - 1)] =
              sourceNames[static_cast<size_t>(from + i - 1)];
        }
      }
    }
    RebindScaleGuides(planeSettings_);
    return 1;
  });
}

void CDravDoc::DuplicateCopiedFrameItems(int page, int first) {
  CDravItemContainer* container = GetItemContainer();
  const int count = GetFigureCount(page);
  // Every figure is looked at through its 92-byte head; a frame, which may
  // run past that layout, is then read and written back whole.
  paste_frame::Record head{};
  std::vector<uint8_t> record;
  const FDMPAGESET set = ToStorePageSet(pageSet_);
  for (int index = first; index < count; ++index) {
    if (!ReadFigure(page, index, head.data(), paste_frame::kRecordSize, FDM_PART_HEAD)) {
      RaiseLastStoreError();
    }
    if (!IsPasteFrameRecord(head.data())) continue;
    int kind = 0, size = 0;
    if (!FdmGetFigureInfo(store_, &set, page, index, &kind, &size) ||
        size < paste_frame::kItemNumberAt + static_cast<int>(sizeof(int32_t))) {
      RaiseLastStoreError();
    }
    record.assign(static_cast<size_t>(size), 0);
    if (!ReadFigure(page, index, record.data(), size, FDM_PART_WHOLE)) RaiseLastStoreError();
    COleUtlItem* item = FindFrameRecordItem(this, record.data());
    COleUtlItem* copy = item ? DuplicateOleItem(item, container, 1) : nullptr;
    if (!copy) ThrowDocumentError(kErrNotConnected);
    OleItemSetUpdateFlags(copy, ItemAdded);
    SetOleItemFrameLocation(copy, page, index);
    shared::PutU32LE(record.data() + paste_frame::kItemNumberAt,
                     static_cast<uint32_t>(GetOleItemIndex(copy)));
    shared::PutU32LE(record.data() + paste_frame::kDataBlockAt, GetOleItemDataBlock(copy));
    if (!ReplaceFigure(page, index, record.data())) RaiseLastStoreError();
  }
}

int CDravDoc::DeletePlanes(int first, int count, uint16_t planeMask, int deleteMode, int ask) {
  if (planeMask == 0) ThrowDocumentError(kNoPlaneMaskError);
  if (ask == 1 &&
      FireInquire(kDeletePlanesQuestion, kQuestionButtons, kAnswerGoOn) != kAnswerGoOn) {
    return 1;
  }
  const int group = first > backPages_ ? kPageGroup : kBackPageGroup;
  const int groupBase = group == kPageGroup ? backPages_ : 0;
  auto record = std::make_unique<CRemovePlaneFiguresUndo>(first, count, planeMask, deleteMode);
  int result = 0;
  try {
    result = RunPageOperation(*this, std::move(record), [&] {
      int slot = first;
      for (int done = 0; done < count && slot <= GroupLastSlot(group); ++done) {
        const int figures = GetFigureCount(slot);
        std::array<uint8_t, FDM_HEAD_BYTES> head{};
        for (int index = figures - 1; index >= 0; --index) {
          if (!ReadFigure(slot, index, head.data(), FDM_HEAD_BYTES, FDM_PART_HEAD)) return 0;
          const int plane = head[figures::kPlaneAt];
          // The plane byte may name planes past the mask's bits: those are never chosen.
          if (plane < 1 || plane > 16 || !(planeMask >> (plane - 1) & 1)) continue;
          const bool frame = IsPasteFrameRecord(head.data());
          if (!DeleteFigure(slot, index)) return 0;
          if (frame) {
            RemoveFrameOleItem(this, head.data(), 0);
            UpdateLinkOperationStates(this);
            UpdateItemOperationStates(GetActiveView());
          }
        }
        RetieFrameItemsOfPage(this, slot);
        if (GetFigureCount(slot) != 0) {
          ++slot;
          continue;
        }
        if (!RemoveEmptiedPage(group, slot - groupBase, deleteMode)) return 0;
        if (deleteMode != 1) ++slot;
      }
      return 1;
    });
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
  if (result) RedrawAllPanes();
  return result;
}

int CDravDoc::RemoveEmptiedPage(int group, int position, int deleteMode) {
  const int slot = GroupSlot(group, position);
  const int last = GroupLastSlot(group);
  const bool background = group != kPageGroup;
  const FDMPAGESET set = ToStorePageSet(pageSet_);
  NoteRemovedSlot(*this, slot);
  if (deleteMode != 1) return FdmClearPage(store_, &set, slot);
  if (!FdmRemovePlane(store_, &set, slot) || !FdmInsertPlane(store_, &set, last)) return 0;
  if (planeSettings_.size() < static_cast<size_t>(last)) return 0;
  planeSettings_.insert(planeSettings_.begin() + last, NewPageSettings(this, background));
  planeSettings_.erase(planeSettings_.begin() + (slot - 1));
  RebindScaleGuides(planeSettings_);
  ViewObjectsPageDeleted(background, position, 1);
  if (background) DeleteBackPageName(slot, 1);
  return 1;
}

int CDravDoc::RenumberPlanes(int page, const int16_t* oldNumbers, const int16_t* newNumbers,
                             int length) {
  if (length > 0 && (!oldNumbers || !newNumbers)) return 0;
  const std::vector<int16_t> olds(oldNumbers, oldNumbers + std::max(length, 0));
  const std::vector<int16_t> news(newNumbers, newNumbers + std::max(length, 0));
  auto record = std::make_unique<CChangePlanesUndo>(page, olds, news);
  try {
    return RunPageOperation(
        *this, std::move(record),
        [&] {
          const FDMPAGESET set = ToStorePageSet(pageSet_);
          if (!FdmSelectEditPage(store_, &set, page)) return 0;
          std::vector<uint8_t> buffer;
          const int figures = GetFigureCount(page);
          for (int index = 0; index < figures; ++index) {
            // Each record is read whole, however long its kind lets it be.
            int kind = 0, size = 0;
            if (!FdmGetFigureInfo(store_, &set, page, index, &kind, &size) || size <= 0) {
              return 0;
            }
            buffer.assign(static_cast<size_t>(size), 0);
            if (!ReadFigure(page, index, buffer.data(), size, FDM_PART_WHOLE)) return 0;
            const auto match = std::find(olds.begin(), olds.end(), buffer[figures::kPlaneAt]);
            if (match == olds.end()) continue;
            buffer[figures::kPlaneAt] =
                static_cast<uint8_t>(news[static_cast<size_t>(match - olds.begin())] & 0xFF);
            // Written through the store so that the figure keeps its own
            // mark: the document's replace would mark it by its position.
            if (!FdmSelectPage(store_, &set, page) || !FdmSelectEditPage(store_, &set, page) ||
                !FdmReplaceFigure(store_, index, buffer.data())) {
              return 0;
            }
            if ((shared::ReadU16LE(buffer.data()) & kMarkBit) &&
                !FdmSetFigureMark(store_, index, 1)) {
              return 0;
            }
          }
          if (page == GetSpecialPageIndex()) MarkReferenceEditChanged();
          RedrawAllPanes();
          return 1;
        },
        false);
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
}

int CDravDoc::ClearAllPages(int undo, int redraw) {
  ClearCurrentSelection(*this);
  UpdateEmbeddedControls(0);
  if (!EndTextEditing(false) && inputMode_ == kClearViewCommandMode) {
    PostViewCommand(kClearViewCommand);
  }
  const bool recorded = undo == 1;
  if (recorded) undo_->BeginGroup(kClearPagesCategory, nullptr);
  try {
    FirstPageFrame frame(*this, true);
    const FDMPAGESET set = ToStorePageSet(pageSet_);
    FdmSetPlaneFlags(store_, &set, -1, 1, kStateBitsMask);
    CloseAndRemoveAllOleItems(this);
    if (recorded) {
      for (int slot = GetLastPageIndex(); slot >= 1; --slot) {
        undo_->RegisterImageBlocksFrom(kImageFramesRemoved, 0, slot);
      }
    }
    for (int slot = 1; slot <= GetPageSlotCount(); ++slot) {
      if (!FdmClearPage(store_, &set, slot)) ThrowDocumentError(kErrNotConnected);
    }
    frame.PutBack(0, 0);
    FdmSetPlaneFlags(store_, &set, -1, 0, kStateBitsMask);
  } catch (...) {
    if (recorded) undo_->AbortGroup();
    UpdateEmbeddedControls(GetEmbeddedControlsWord());
    throw;
  }
  if (recorded) undo_->EndGroup();
  UpdateEmbeddedControls(GetEmbeddedControlsWord());
  if (redraw == 1) ResetAllPanes();
  SetLastPoint(FDMPOINT{kPageOrigin, kPageOrigin});
  RefreshPageTabs();
  FireRedisplayRefFigPalette();
  return 1;
}

int CDravDoc::ResetDocumentContents(int documentState, int redraw) {
  // A page set the store cannot rebuild leaves everything else as it was.
  try {
    if (!ClearAllPages(0, redraw)) return 0;
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
  undo_->ClearAll();
  ResetAllPanes();
  if (!InitNewDocumentState(documentState != 0)) return 0;
  // An embedded document's slide settings belong to its container's copy.
  if (!IsRunEmbedded()) GetSlideSetup()->CopySettingsFrom(*app_->GetSlideSetupTemplate());
  macros_.reset();
  return 1;
}
