// CDravServerItem: the document's server item, which renders the drawing
// for its container and answers the container's verbs and extent requests.
// An embedded item stands for the whole document and forwards its extents
// to it; a link item keeps an extent of its own (200 x 200 pixels at
// first).
#pragma once

#include "bwoleutl/OleUtlServerItem.h"
#include "win/GlobalMemory.h"

class CDravDoc;

class CDravServerItem : public COleUtlServerItem {
  DECLARE_DYNAMIC(CDravServerItem)

 public:
  static constexpr LONG kInitialExtentPixels = 200;
  // The operation codes an in-place server's shown item prohibits (the
  // full-editing variant's, else the plain one).
  static constexpr uint32_t kShownFullEditingCode = 0x2020066;
  static constexpr uint32_t kShownCode = 0x202004F;
  // The verbs the item answers itself.
  static constexpr LONG kVerbPrimary = 0;
  static constexpr LONG kVerbShow = -1;
  static constexpr LONG kVerbHide = -3;
  static constexpr LONG kVerbOpen = -4;

  CDravServerItem(CDravDoc* document, bool link);

  CDravDoc* GetDravDocument() const { return document_; }
  bool IsLinkItem() const { return link_; }
  // The page slot and document rectangle a link item shows (its item
  // name's); the picture of a link item is that area.
  void SetLinkArea(int page, const RECT& area) {
    linkPage_ = page;
    linkArea_ = area;
  }
  int GetLinkPage() const { return linkPage_; }
  const RECT& GetLinkArea() const { return linkArea_; }
  bool IsShown() const { return shown_; }
  // 1 while the selection's figures are rendered through the item in place
  // of the document's page set.
  int32_t GetRenderingWord() const { return rendering_; }
  void SetRenderingWord(int32_t word) { rendering_ = word; }

  // Aspects other than content answer E_NOTIMPL.
  HRESULT SetExtent(DWORD aspect, SIZE* size) override;
  HRESULT GetExtent(DWORD aspect, SIZE* size) override;
  // A stream medium is refused (DV_E_FORMATETC); the pictures (bitmap,
  // metafile picture, device-independent bitmap) and the document's OLE
  // formats (storage, link source, object and link source descriptors) are
  // offered; anything else is DV_E_FORMATETC.
  HRESULT QueryGetData(const FORMATETC* format) override;
  // Only the whole object (index -1) of a document: the storage and link
  // source formats from the document, the device-independent bitmap from
  // RenderPicture; other formats go to the base. E_FAIL otherwise.
  HRESULT RenderData(const FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT DoVerb(LONG verb) override;
  // The document's title for its server items (CDravDoc::GetItemTitleText).
  void GetItemTitle(CString& title) override;
  void Show();
  void Hide();

  // The picture for the container: a packed device-independent bitmap (24
  // bits per pixel, bottom-up) on white in a new movable global block, the
  // extent scaled by the focus pane's zoom; null on any failure. The area
  // shown starts at the picture's top-left corner:
  // - a link item: its page and document rectangle, its extent becoming the
  //   rectangle's;
  // - a document loaded through a member: the bounds of every figure of
  //   the current page, the document's extents becoming theirs;
  // - otherwise: the current page from the document point the focus pane
  //   shows at its top-left, at the display extent.
  HGLOBAL RenderPicture();

 private:
  CDravDoc* document_;
  bool link_;
  SIZE extent_{kInitialExtentPixels, kInitialExtentPixels};
  int linkPage_ = 0;
  RECT linkArea_{};
  bool shown_ = false;
  int32_t rendering_ = 0;
};
