#include "interaction/DropTargetHelper.h"

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "zidu/OleDataObject.h"

namespace {

// The format the component would paste from data; 0 for none.
UINT PasteFormatOf(IDataObject* data, UINT* textFormat) {
  COleDataObject wrapper;
  wrapper.Attach(data, FALSE);
  CDravControlApp& app = TheDravApp();
  const UINT format = app.ChoosePasteFormat(wrapper, false);
  *textFormat = app.ChooseTextPasteFormat(wrapper);
  wrapper.Detach();
  return format;
}

}  // namespace

bool CDropTargetHelper::AllowsLink(IDataObject* data) const {
  if (!data || !document_) return false;
  CDravControlApp& app = TheDravApp();
  app.RegisterClipboardFormats();
  COleDataObject wrapper;
  wrapper.Attach(data, FALSE);
  const UINT own = app.GetClipboardFormat(DravClipboardFormat::NativeDocument);
  const bool offersOwn = own != 0 && wrapper.IsDataAvailable(static_cast<CLIPFORMAT>(own));
  const UINT preferred = app.ChoosePasteFormat(wrapper, false);
  wrapper.Detach();
  const bool objectTransfer = preferred == document_->m_cfEmbedSource ||
                              preferred == document_->m_cfLinkSource ||
                              preferred == document_->m_cfEmbeddedObject;
  return offersOwn && !objectTransfer;
}

bool CDropTargetHelper::DragEnter(IDataObject* data, int page, POINT point) {
  dragging_ = true;
  page_ = page;
  point_ = point;
  UINT text = 0;
  acceptable_ = data && (PasteFormatOf(data, &text) != 0 || text != 0);
  return acceptable_;
}

bool CDropTargetHelper::DragOver(POINT point, const RECT& visible) {
  point_ = point;
  return acceptable_ && point.x >= visible.left && point.x <= visible.right &&
         point.y >= visible.top && point.y <= visible.bottom;
}

bool CDropTargetHelper::Drop(IDataObject* data, POINT point) {
  point_ = point;
  const bool acceptable = acceptable_ && data;
  acceptable_ = false;
  dragging_ = false;
  CDravItemContainer* items = document_ ? document_->GetItemContainer() : nullptr;
  if (!acceptable || !items) return false;
  UINT text = 0;
  if (items->IsOwnDocumentFormat(PasteFormatOf(data, &text))) return false;
  return items->InsertObjectFromData(data) != nullptr;
}

void CDropTargetHelper::DragLeave() {
  acceptable_ = false;
  dragging_ = false;
  point_ = POINT{kNoPoint, kNoPoint};
}
