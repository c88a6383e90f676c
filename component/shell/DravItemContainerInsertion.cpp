// Insertion of objects from files and data, pasting, and the notification
// of the controls a document holds.
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItemIcons.h"
#include "shell/OleItemTransfer.h"
#include "shell/OleItems.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "bwoleutl/OleUtlItemFromData.h"
#include "com/OleContainer.h"
#include "zidu/OleDataObject.h"

namespace {

// The format of an object's icon, and of data that names no format.
constexpr CLIPFORMAT kPictureFormat = 3;

}  // namespace

HRESULT CDravItemContainer::CreateStaticItem(IDataObject* data, CLIPFORMAT format, DWORD aspect) {
  // The null third argument leaves the record without a target device. The new item goes into this
  // container as its most recent one, where TakeInsertedItem picks it up.
  FORMATETC record{};
  BuildFormatEtc(&record, format, nullptr, aspect);
  return OleUtlCreateStaticFromData(this, data, &record);
}

UINT CDravItemContainer::BestPasteFormat(IDataObject* data) {
  COleDataObject wrapper;
  // FALSE leaves the caller's reference to the data with the caller; the wrapper only borrows the
  // pointer for the call below and gives it up again before it goes out of scope.
  wrapper.Attach(data, FALSE);
  const UINT best = TheDravApp().ChoosePasteFormat(wrapper, true);
  wrapper.Detach();
  return best;
}

bool CDravItemContainer::IsOwnDocumentFormat(UINT format) const {
  const auto* doc = dynamic_cast<const CDravDoc*>(GetDocument());
  CDravControlApp& app = TheDravApp();
  // Format 0 means no format and is refused first, so it cannot equal a format that is itself 0.
  // Without a CDravDoc only the application's two native formats are compared.
  return format && (format == app.GetClipboardFormat(DravClipboardFormat::NativeDocumentCurrent) ||
                    format == app.GetClipboardFormat(DravClipboardFormat::NativeDocument) ||
                    (doc && format == doc->m_cfEmbedSource));
}

COleUtlItem* CDravItemContainer::InsertObjectFromFile(const char16_t* fileName, int link,
                                                      int asIcon, const char16_t* iconFile,
                                                      int iconIndex, const char16_t* iconLabel) {
  if (!fileName || !GetDocument()) return nullptr;
  CLSID fileClass{};
  // Only an icon needs the file's class; without the flag the class stays zero.
  if (asIcon) GetClassFile(fileName, &fileClass);
  const IconPicture picture(asIcon, iconFile, iconIndex, iconLabel, fileClass);
  const HRESULT hr = link ? OleUtlCreateLinkFromFile(this, fileName, picture.get())
                          : OleUtlCreateFromFile(this, fileName, picture.get());
  // A successful creation can still give null here, when the new item turns out to be of the
  // component's own document class and is deleted again.
  return FAILED(hr) ? nullptr : TakeInsertedItem();
}

COleUtlItem* CDravItemContainer::InsertObjectFromData(IDataObject* data) {
  if (!data || !GetDocument()) return nullptr;
  // The picture asked for: the icon when the data offers its object as
  // one, else the data's preferred format (a metafile picture when it names
  // none).
  FORMATETC record{};
  BuildFormatEtc(&record, kPictureFormat, nullptr, kOleUtlAspectIcon);
  // Only S_OK counts as an offer; S_FALSE is a success code too, but leads to the content aspect.
  // Data with no icon and preferred format 8 gives format 8 as content; with no preferred format
  // it gives format 3.
  if (data->QueryGetData(&record) != S_OK) {
    const CLIPFORMAT preferred = OleUtlGetPreferredFormat(data);
    BuildFormatEtc(&record, preferred ? preferred : kPictureFormat, nullptr, kOleUtlAspectContent);
  }
  // The best format is worked out only when an object can be created at all. The static picture
  // uses the same record, so it keeps the icon aspect if that was found above.
  const HRESULT hr = OleUtlCanCreateFromData(data) && !IsOwnDocumentFormat(BestPasteFormat(data))
                         ? OleUtlCreateFromData(this, data, &record)
                         : CreateStaticItem(data, record.cfFormat, record.dwAspect);
  return FAILED(hr) ? nullptr : TakeInsertedItem();
}

COleUtlItem* CDravItemContainer::PasteFromDataObject(IDataObject* data, const RECT*, int flags) {
  if (!data || !GetDocument()) return nullptr;
  FORMATETC preferred{};
  // The record points into the local above or is null, so that local has to live until the
  // creation has returned.
  const FORMATETC* record = PreferredFormatOf(data, &preferred);
  // The flag is tested as a bit: 5 links, 3 embeds.
  const HRESULT hr = (flags & kPasteAsLink) ? OleUtlCreateLinkFromData(this, data, record)
                                            : OleUtlCreateFromData(this, data, record);
  return FAILED(hr) ? nullptr : TakeInsertedItem();
}

// Returns the caller's own record, so there is nothing to free; with no preferred format the
// record is left untouched.
const FORMATETC* CDravItemContainer::PreferredFormatOf(IDataObject* data, FORMATETC* record) {
  const CLIPFORMAT preferred = OleUtlGetPreferredFormat(data);
  if (!preferred) return nullptr;
  BuildFormatEtc(record, preferred, nullptr, kOleUtlAspectContent);
  return record;
}

void CDravItemContainer::NotifyControlObjects(LONG value) {
  for (COleUtlItem* item : GetItemList()) {
    auto* client = dynamic_cast<COleUtlClientItem*>(item);
    IBwContainerNotify* notify = nullptr;
    // An item that is no client item, has no object yet or lacks the interface is passed over, and
    // the loop goes on to the next one.
    if (!client || !client->GetObject() ||
        FAILED(client->GetObject()->QueryInterface(IID_IBwContainerNotify,
                                                   reinterpret_cast<void**>(&notify))) ||
        !notify) {
      continue;
    }
    notify->OnContainerNotify(value);
    // Gives back the reference QueryInterface added.
    notify->Release();
  }
}
