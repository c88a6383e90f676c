// The formats the component chooses when it pastes.
#include <initializer_list>

#include "shell/ComponentIds.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "com/Storage.h"

namespace {

// One offered format: the format and the media it must come in (any medium
// when TYMED_NULL).
struct PasteCandidate {
  // Zero switches a candidate off in place: its slot stays in the list but is skipped.
  UINT format;
  DWORD media;
};

// Every medium data may come in; a format asked without its own
// FORMATETC is asked in global memory only, and an object's link source
// (a stream) or object (a storage) would never be found.
constexpr DWORD kAnyMedium =
    TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF;

bool Offers(COleDataObject& data, const PasteCandidate& c) {
  if (c.format == 0) return false;
  const DWORD media = c.media == TYMED_NULL ? kAnyMedium : c.media;
  // Index -1 asks for the whole of the data, the only index valid with DVASPECT_CONTENT.
  FORMATETC etc{static_cast<CLIPFORMAT>(c.format), nullptr, DVASPECT_CONTENT, -1, media};
  return data.IsDataAvailable(static_cast<CLIPFORMAT>(c.format), &etc);
}

// List order is the preference: the first candidate the source offers wins and later ones are not
// asked. 0 means that none is offered, which cannot be mistaken for a format because Offers
// refuses 0.
UINT FirstOffered(COleDataObject& data, std::initializer_list<PasteCandidate> candidates) {
  for (const auto& c : candidates) {
    if (Offers(data, c)) return c.format;
  }
  return 0;
}

}  // namespace

// A format whose registration failed is 0 and is never offered; the
// others, and the system formats, are chosen as usual.
UINT CDravControlApp::ChoosePasteFormat(COleDataObject& data, bool preferImage) {
  RegisterClipboardFormats();
  auto own = [this](DravClipboardFormat f) { return GetClipboardFormat(f); };
  UINT photo = own(DravClipboardFormat::PhotoRetouchImage);
  // The photo format is listed twice and preferImage turns one of the two off. When the source
  // offers both a photo and a NativeDocument block, and neither of the first two formats, true
  // yields the photo and false the NativeDocument.
  UINT chosen =
      FirstOffered(data, {{own(DravClipboardFormat::FrameData), TYMED_ISTORAGE},
                          {own(DravClipboardFormat::NativeDocumentCurrent), TYMED_ISTORAGE},
                          {preferImage ? photo : 0, TYMED_ISTORAGE},
                          {own(DravClipboardFormat::NativeDocument), TYMED_HGLOBAL},
                          {preferImage ? 0 : photo, TYMED_ISTORAGE},
                          {own(DravClipboardFormat::WordProcessorObject), TYMED_NULL}});
  if (chosen) return chosen;
  CDravDoc* doc = GetActiveDocument();
  // An embedded object of the document's own kind is taken before the link source and the pictures
  // that may accompany it; one from another program falls through to those.
  if (doc && IsOwnEmbeddedObject(data)) return doc->m_cfEmbedSource;
  return FirstOffered(data, {{doc ? doc->m_cfLinkSource : 0u, TYMED_NULL},
                             {doc ? doc->m_cfEmbeddedObject : 0u, TYMED_NULL},
                             {CF_DIB, TYMED_NULL},
                             {CF_METAFILEPICT, TYMED_NULL},
                             {CF_BITMAP, TYMED_NULL}});
}

UINT CDravControlApp::ChooseTextPasteFormat(COleDataObject& data) {
  RegisterClipboardFormats();
  // Windows converts between CF_UNICODETEXT and CF_TEXT by itself, so both are usually offered;
  // asking for Unicode first avoids losing characters outside the code page.
  return FirstOffered(data, {{GetClipboardFormat(DravClipboardFormat::NativeText), TYMED_HGLOBAL},
                             {GetClipboardFormat(DravClipboardFormat::Csv), TYMED_NULL},
                             {GetClipboardFormat(DravClipboardFormat::RichText), TYMED_HGLOBAL},
                             {CF_UNICODETEXT, TYMED_NULL},
                             {CF_TEXT, TYMED_NULL}});
}

bool CDravControlApp::IsOwnEmbeddedObject(COleDataObject& data) {
  CDravDoc* doc = GetActiveDocument();
  if (!doc) return false;
  RegisterClipboardFormats();
  const UINT documentClass = GetClipboardFormat(DravClipboardFormat::DocumentClass);
  FORMATETC etc{doc->m_cfEmbedSource, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  if (!data.GetData(doc->m_cfEmbedSource, &medium, &etc)) return false;
  bool own = false;
  if (medium.tymed == TYMED_ISTORAGE && medium.pstg) {
    STATSTG stat{};
    CLSID storageClass{};
    doc->GetClassID(&storageClass);
    // STATFLAG_NONAME leaves the storage's name out, so there is no string to free afterwards.
    if (SUCCEEDED(medium.pstg->Stat(&stat, STATFLAG_NONAME)) && stat.clsid == storageClass) {
      own = true;
    } else {
      CLIPFORMAT stored = 0;
      // When the class id does not settle it, the format written in the storage decides. A
      // documentClass of 0 is refused first, since a storage whose recorded format reads as 0
      // would seem to match.
      own = documentClass != 0 && SUCCEEDED(ReadFmtUserTypeStg(medium.pstg, &stored, nullptr)) &&
            stored == documentClass;
    }
  }
  // Reached on both outcomes once GetData has succeeded; a return placed between the two would
  // leak the storage.
  ReleaseStgMedium(&medium);
  return own;
}

// Gives 1 when a listed format is offered, 2 when only the embed source is, and 0 otherwise: a
// clipboard with the embed source and CF_DIB gives 1. The order of the list does not affect the
// answer.
int CDravControlApp::CanPaste() {
  COleDataObject clipboard;
  if (!clipboard.AttachClipboard() || !RegisterClipboardFormats()) return 0;
  CDravDoc* doc = GetActiveDocument();
  auto own = [this](DravClipboardFormat f) { return GetClipboardFormat(f); };
  if (FirstOffered(clipboard, {{doc ? doc->m_cfLinkSource : 0u, TYMED_NULL},
                               {doc ? doc->m_cfEmbeddedObject : 0u, TYMED_NULL},
                               {own(DravClipboardFormat::NativeDocumentCurrent), TYMED_ISTORAGE},
                               {own(DravClipboardFormat::NativeDocument), TYMED_NULL},
                               {own(DravClipboardFormat::FrameData), TYMED_ISTORAGE},
                               {CF_METAFILEPICT, TYMED_NULL},
                               {CF_DIB, TYMED_NULL},
                               {CF_BITMAP, TYMED_NULL},
                               {own(DravClipboardFormat::NativeText), TYMED_NULL},
                               {own(DravClipboardFormat::RichText), TYMED_NULL},
                               {CF_UNICODETEXT, TYMED_NULL},
                               {CF_TEXT, TYMED_NULL}})) {
    return 1;
  }
  return doc && Offers(clipboard, {doc->m_cfEmbedSource, TYMED_NULL}) ? 2 : 0;
}
