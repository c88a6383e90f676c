#include "ReplaceEditMode.h"

#include <vector>

#include "DravDoc.h"
#include "DravEvents.h"
#include "FrameRecord.h"
#include "LibraryErrors.h"
#include "SelectionManager.h"
#include "TextFrameEditor.h"
#include "UnitConversions.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmTextFrame.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"

namespace {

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

}  // namespace

int CReplaceEditMode::ActivateFigure(int32_t, int32_t) {
  CSelectionManager* selection = document_ ? document_->GetSelectionManager() : nullptr;
  if (!selection || selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) {
    ThrowDocumentError(kNoSelectionError);
  }
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  const int page = selection->GetSelectionPage(CSelectionManager::kCurrentSlot);
  if (!item) ThrowDocumentError(kNoSelectionError);
  HFDM store = document_->FigureStore();
  auto* pageSet = reinterpret_cast<const FDMPAGESET*>(&document_->GetPageSet());
  int kind = 0;
  int size = 0;
  if (!FdmGetFigureInfo(store, pageSet, page, item->GetNumber(), &kind, &size)) {
    RaiseFigureStoreError(store);
  }
  const auto figureKind = static_cast<shared::FigureKind>(kind);
  if (figureKind != shared::FigureKind::TextFrame &&
      figureKind != shared::FigureKind::LargeTextFrame) {
    return 0;
  }
  std::vector<uint8_t> frame(static_cast<size_t>(size));
  if (!FdmSelectPage(store, pageSet, page) ||
      FdmReadFigure(store, item->GetNumber(), frame.data(), size, FDM_PART_WHOLE) <= 0) {
    RaiseFigureStoreError(store);
  }
  ReplaceTextParams params;
  params.japaneseFont = FrameFontFace(store, document_->GetPageSet(), frame, FDM_FONT_JAPANESE);
  params.otherFont = FrameFontFace(store, document_->GetPageSet(), frame, FDM_FONT_LATIN);
  params.sizeTenthPoints = InternalToTenthPoint(CTextFrameEditor::RecordCharSize(frame.data()));
  document_->FireReplaceText(params);
  return 1;
}
