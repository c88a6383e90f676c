#include "interaction/ReplaceEditMode.h"

#include <algorithm>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmTextFrame.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "figures/ReferenceRecord.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/FrameOleItems.h"
#include "shell/OleItems.h"
#include "shell/services/UnitConversions.h"
#include "shell/services/UserFeedback.h"
#include "text/TextFrameEditor.h"
#include "view/EditPane.h"
#include "view/errors/LibraryErrors.h"

using shared::FigureKind;
namespace counter = selection_counter;

namespace {

constexpr LONG kReplaceGuidance = 10;
constexpr int kReplaceHiddenFeedback = 0;
// Character classes of the text engine's font choice.
constexpr int kJapaneseClass = 1;
constexpr int kFirstOtherClass = 2;

// The cursor by what the working slot holds, first match wins.
struct ReplaceCursorEntry {
  int counter;
  int cursor;
};
constexpr ReplaceCursorEntry kReplaceCursors[] = {
    {counter::kImageFrames, 120},      {counter::kLargeImageFrames, 120},
    {counter::kImageFrames + 1, 121},  {counter::kLargeImageFrames + 1, 121},
    {counter::kReferences, 118},       {counter::kReferences + 1, 119},
    {counter::kSimpleTextFrames, 122}, {counter::kSimpleTextFrames + 1, 123},
};
constexpr int kReplaceOtherFigureCursor = 5;
constexpr int kReplaceNoHitCursor = 0;

// A frame's default font of a class as the replace event names it: the
// face of its "face,style" text; empty when the frame has none.
std::u16string FrameFontFace(HFDM store, const shared::PageSetRecord& pageSet,
                             const std::vector<uint8_t>& frame, int fontClass) {
  uint8_t description[kTexFontDescriptionBytes];
  if (!FdmGetTextFrameFont(store, reinterpret_cast<const FDMPAGESET*>(&pageSet), frame.data(),
                           static_cast<int>(frame.size()), fontClass, description)) {
    return {};
  }
  return TexFontFaceName(description);
}

// The seven values the replace event hands on for text frame number of
// page (record its record): the frame's record gives the size, the
// alignment bits of its composition word, whether its second font follows
// the Japanese one and, as its defaults, the two fonts. A simple frame's
// characters share the colour its record holds; a full frame's text
// refines the values from its first characters, control units and groups
// left out.
ReplaceTextParams TextFrameReplaceParams(CDravDoc* document, int page, int number,
                                         const std::vector<uint8_t>& record) {
  HFDM store = document->FigureStore();
  const uint8_t* r = record.data();
  ReplaceTextParams params;
  params.japaneseFont = FrameFontFace(store, document->GetPageSet(), record, FDM_FONT_JAPANESE);
  params.otherFont = FrameFontFace(store, document->GetPageSet(), record, FDM_FONT_LATIN);
  params.sizeTenthPoints = InternalToTenthPoint(CTextFrameEditor::RecordCharSize(r));
  params.attributeBits =
      (shared::ReadU16LE(r + figures::kTextFrameNameFlagsAt) >> figures::kTextFrameAlignmentShift) &
      3;
  params.styleIsMinusTwo =
      shared::ReadI16LE(r + figures::kTextFrameKanaFontAt) == figures::kSameAsKanjiFont ? 1 : 0;
  // Not built yet: waits for the text engine to read the page set's text
  // block, where a frame of the older short form (kind 20) keeps its text;
  // such a frame hands on its record's values and no text.
  CTextFrameEditor text(document);
  text.SetPageSlot(page);
  if (!text.ReadFrameRecord(number) || text.LoadFrameText() != 0) return params;
  text.CopyRangeAsText({1, 0, 1, text.CharCount()}, &params.text, true);
  if (text.IsSimpleForm()) {
    params.colour =
        static_cast<int32_t>(shared::ReadU32LE(text.SharedAttributes() + textstore::kAttrColourAt));
    return params;
  }
  bool runTaken = false;
  bool japaneseTaken = false;
  bool otherTaken = false;
  const int last = text.CharCount() - 1;
  for (int p = 1; p <= last && !(japaneseTaken && otherTaken);) {
    const char16_t c = text.GetChar(p);
    if (c == textstore::kParagraphEnd) {
      // On behind the paragraph's property group.
      const int next = text.NextPosition(p);
      p = next > p ? next : p + 1;
      continue;
    }
    if (c == textstore::kGroupHeader) {
      // A whole group is passed over, its enclosed units too: they annotate
      // the text and are not its first run. A group whose header and
      // trailer do not agree ends the scan, as nothing after it can be
      // told apart from group data.
      const int end = text.GroupEndAt(p, last);
      if (end <= p) break;
      p = end;
      continue;
    }
    if (c == textstore::kGroupTrailer) {
      p += textstore::kTrailerUnits;
      continue;
    }
    text.LoadAttributes(p);
    const uint8_t* attributes = text.CurrentAttributes();
    const int font = shared::ReadI16LE(text.CurrentFontRecord());
    if (!runTaken) {
      runTaken = true;
      params.colour =
          static_cast<int32_t>(shared::ReadU32LE(attributes + textstore::kAttrColourAt));
      params.sizeTenthPoints = InternalToTenthPoint(
          shared::ReadU16LE(attributes + textstore::kAttrSizeAt) & textstore::kAttrSizeMask);
    }
    uint8_t description[kTexFontDescriptionBytes];
    text.FontDescriptionOf(font, description);
    // The engine's classes: 1 Japanese, 2 and 3 the other fonts' classes;
    // class 0 (spaces, tabs, marks any font serves) names neither.
    const int fontClass = text.CharFontClass(c, description);
    if (fontClass >= kFirstOtherClass && !otherTaken) {
      otherTaken = true;
      params.otherFont = TexFontFaceName(description);
    } else if (fontClass == kJapaneseClass && !japaneseTaken) {
      japaneseTaken = true;
      params.japaneseFont = TexFontFaceName(description);
    }
    ++p;
  }
  return params;
}

// Where the fields that the replace action reads of a record end: the
// reference number, a frame's item number, a text frame's character size
// (both places), and the kind word for every other figure.
size_t ReplaceFieldsEnd(FigureKind kind) {
  switch (kind) {
    case FigureKind::Reference:
      return figures::kReferenceSourceAt + sizeof(int16_t);
    case FigureKind::PasteFrame:
    case FigureKind::OleFrame:
      return paste_frame::kItemNumberAt + sizeof(int32_t);
    case FigureKind::TextFrame:
    case FigureKind::LargeTextFrame:
      return std::max(figures::kTextFrameCharSizeAt, figures::kSimpleTextFrameCharSizeAt) +
             sizeof(uint16_t);
    default:
      return figures::kKindWordAt + sizeof(uint16_t);
  }
}

}  // namespace

int CReplaceEditMode::ReplaceCursor(int hit) const {
  if (!hit) return kReplaceNoHitCursor;
  CSelectionManager* selection = GetSelectionManager();
  for (const ReplaceCursorEntry& entry : kReplaceCursors) {
    if (selection->CountKind(CSelectionManager::kWorkingSlot, entry.counter) > 0) {
      return entry.cursor;
    }
  }
  return kReplaceOtherFigureCursor;
}

void CReplaceEditMode::ActivateFigure(int32_t, int32_t) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
  const CSelectionItem* item =
      selection ? selection->GetFirstItem(CSelectionManager::kCurrentSlot) : nullptr;
  if (!item) ThrowDocumentError(kNoSelectionError);
  const int page = selection->GetSelectionPage(CSelectionManager::kCurrentSlot);
  const int number = item->GetNumber();
  HFDM store = document->FigureStore();
  auto* pageSet = reinterpret_cast<const FDMPAGESET*>(&document->GetPageSet());
  int kind = 0;
  int size = 0;
  if (!FdmGetFigureInfo(store, pageSet, page, number, &kind, &size)) RaiseFigureStoreError(store);
  if (size <= 0) ThrowDocumentError(kNoFigureObjectError);
  std::vector<uint8_t> record(static_cast<size_t>(size));
  if (!FdmSelectPage(store, pageSet, page)) RaiseFigureStoreError(store);
  const int read = FdmReadFigure(store, number, record.data(), size, FDM_PART_WHOLE);
  if (read <= 0) RaiseFigureStoreError(store);
  // The fields read below lie at fixed places: a record that ends before
  // them is not one this action can hand on.
  if (static_cast<size_t>(read) < ReplaceFieldsEnd(static_cast<FigureKind>(kind))) {
    ThrowDocumentError(kNoFigureObjectError);
  }
  record.resize(static_cast<size_t>(read));
  switch (static_cast<FigureKind>(kind)) {
    case FigureKind::Reference:
      document->FireReplaceReference(
          shared::ReadI16LE(record.data() + figures::kReferenceSourceAt));
      return;
    case FigureKind::PasteFrame:
    case FigureKind::OleFrame: {
      std::unique_ptr<CFigureObject> figure =
          document->LoadFigureObject(&document->GetPageSet(), page, number, FDM_PART_WHOLE);
      if (!figure) ThrowDocumentError(kNoFigureObjectError);
      switch (GetFrameOleType(document, record.data())) {
        case kFrameOlePicture:
          document->FireReplacePicture();
          return;
        case kFrameOleMovie:
          document->FireReplaceVideo();
          return;
        case kFrameOleMarquee:
          document->FireReplaceTelop();
          return;
        default:
          figure->Activate();
          return;
      }
    }
    case FigureKind::ImageFrame:
    case FigureKind::LargeImageFrame:
      document->FireReplaceImage();
      return;
    case FigureKind::TextFrame:
    case FigureKind::LargeTextFrame: {
      document->FireReplaceText(TextFrameReplaceParams(document, page, number, record));
      return;
    }
    case FigureKind::Point:
      ThrowDocumentError(kPointFigureError);
    default:
      if (!HasExtent(store, record.data(), 0)) ThrowDocumentError(kFlatFigureError);
      document->FireReplaceFigure();
      return;
  }
}

void CReplaceEditMode::Activate() {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  document->PostUpdateCode(kReplaceModeUpdateCode);
  selection->SetFeedbackState(CSelectionManager::kWholeFigureState);
  selection->ShowFeedback(CSelectionManager::kHandleFeedback, kReplaceHiddenFeedback);
  document->LoadViewAccelerators(kTrackingAccelerators);
}

void CReplaceEditMode::ShowGuidance() {
  GetDocument()->FireGuidance(kReplaceGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

void CReplaceEditMode::End() {
  CDravDoc* document = GetDocument();
  document->CancelUpdateCode(kReplaceModeUpdateCode);
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
  document->LoadViewAccelerators(kIdleAccelerators);
}

int CReplaceEditMode::Hover(int page, int32_t x, int32_t y) {
  CSelectionManager* selection = GetSelectionManager();
  const int hit = selection->PickAt(PagePick{static_cast<int16_t>(page), x, y, 0});
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    pane->SetCursorShape(ReplaceCursor(hit));
  }
  return hit;
}

void CReplaceEditMode::Click(int page, int32_t x, int32_t y) {
  if (!Hover(page, x, y)) {
    BeepForKind(kBeepDefault);
    return;
  }
  CSelectionManager* selection = GetSelectionManager();
  if (selection->CountKind(CSelectionManager::kWorkingSlot, counter::kLocked) > 0) {
    ThrowDocumentError(kLockedTargetError);
  }
  selection->HideSelection();
  selection->CommitWorkingSelection(1, 1);
  selection->ShowSelectionOverlay();
  ActivateFigure(x, y);
  GetDocument()->UpdateEmbeddedControls(1);
}

int CReplaceEditMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}
int CReplaceEditMode::OnLButtonUp(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}
int CReplaceEditMode::OnRButtonDown(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 0;
}
int CReplaceEditMode::OnRButtonUp(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}
int CReplaceEditMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  Click(page, x, y);
  return 1;
}
int CReplaceEditMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) {
  Click(page, x, y);
  return 1;
}
int CReplaceEditMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

int CReplaceEditMode::OnContextMenu(int, int screenX, int screenY) {
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 0);
  return 1;
}
