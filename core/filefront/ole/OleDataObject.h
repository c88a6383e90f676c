// What the core's paste commands ask of OLE data: a data object's formats
// (can its content be embedded or linked, does it carry a picture), and for
// the system clipboard a watcher that keeps the formats on it, the answers
// of OleQueryCreateFromData and OleQueryLinkFromData, the object descriptor
// and link source descriptor (read, or built when the clipboard lacks
// them) and the icon under which a pasted object shows. Its caches are
// dropped whenever the clipboard changes.
#pragma once

#include <string>

#include "OleRegistry.h"
#include "com/DataObject.h"
#include "win/GlobalMemory.h"
#include "win/Window.h"
#include "zidu/CmdTarget.h"

namespace core {

class CBxOleDataObject : public CCmdTarget {
  DECLARE_DYNAMIC(CBxOleDataObject)

 public:
  // Registers the OLE clipboard formats.
  CBxOleDataObject();
  ~CBxOleDataObject() override;

  // "Embedded Object" or "Embed Source" together with "Object Descriptor".
  virtual BOOL IsEmbeddable();
  // "Link Source" together with "Link Source Descriptor". Without a data
  // object the OLE exception E_FAIL reaches the caller.
  virtual BOOL IsLinkable();
  // A metafile picture, a DIB or a bitmap.
  virtual BOOL HasPicture();
  // Raises the OLE exception E_FAIL without a data object.
  virtual void BeginEnumFormats();
  virtual BOOL GetNextFormat(FORMATETC* format);
  virtual HGLOBAL GetObjectDescriptor();
  virtual HGLOBAL GetLinkSourceDescriptor();
  virtual CLIPFORMAT GetPictureFormat();
  virtual BOOL GetData(FORMATETC* format, STGMEDIUM* medium);
  virtual BOOL IsDataAvailable(CLIPFORMAT format, FORMATETC* formatEtc);

  // Holds the clipboard's data object (released first: the previous one);
  // attached says whether the destructor releases it.
  BOOL AttachClipboard(BOOL attached);
  void DetachClipboard();

  CLIPFORMAT NativeFormat() const { return cfNative_; }
  CLIPFORMAT OwnerLinkFormat() const { return cfOwnerLink_; }
  CLIPFORMAT ObjectLinkFormat() const { return cfObjectLink_; }
  CLIPFORMAT EmbeddedObjectFormat() const { return cfEmbeddedObject_; }
  CLIPFORMAT EmbedSourceFormat() const { return cfEmbedSource_; }
  CLIPFORMAT LinkSourceFormat() const { return cfLinkSource_; }
  CLIPFORMAT ObjectDescriptorFormat() const { return cfObjectDescriptor_; }
  CLIPFORMAT LinkSourceDescriptorFormat() const { return cfLinkSourceDescriptor_; }
  CLIPFORMAT SnapShotFormat() const { return cfSnapShot_; }
  CLIPFORMAT SnapShot32Format() const { return cfSnapShot32_; }

 protected:
  CLIPFORMAT cfNative_, cfOwnerLink_, cfObjectLink_, cfEmbeddedObject_, cfEmbedSource_,
      cfLinkSource_, cfObjectDescriptor_, cfLinkSourceDescriptor_, cfSnapShot_, cfSnapShot32_;
  BOOL attached_ = FALSE;
  HGLOBAL objectDescriptor_ = nullptr;
  HGLOBAL linkSourceDescriptor_ = nullptr;
  IDataObject* dataObject_ = nullptr;
  IEnumFORMATETC* formats_ = nullptr;
};

class CBxOleClipboard;

// The hidden clipboard viewer ("BFEXCBVW"): it passes each clipboard change
// on along the viewer chain and has its owner refresh.
class CBxClipboardViewerWnd {
 public:
  explicit CBxClipboardViewerWnd(CBxOleClipboard* owner) : owner_(owner) {}
  ~CBxClipboardViewerWnd();
  // Makes the window; it joins the viewer chain as it is created.
  BOOL Create();
  HWND Window() const { return hwnd_; }
  HWND NextViewer() const { return next_; }

 private:
  static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  CBxOleClipboard* owner_;
  HWND hwnd_ = nullptr;
  HWND next_ = nullptr;
};

class CBxOleClipboard : public CBxOleDataObject {
  DECLARE_DYNAMIC(CBxOleClipboard)

 public:
  CBxOleClipboard();
  ~CBxOleClipboard() override;

  BOOL HasPicture() override;
  void BeginEnumFormats() override;
  BOOL GetNextFormat(FORMATETC* format) override;
  HGLOBAL GetObjectDescriptor() override;
  HGLOBAL GetLinkSourceDescriptor() override;
  CLIPFORMAT GetPictureFormat() override;
  BOOL GetData(FORMATETC* format, STGMEDIUM* medium) override;
  BOOL IsDataAvailable(CLIPFORMAT format, FORMATETC* formatEtc) override;
  // Drops the caches; in cache mode refills the format list.
  virtual void Refresh();

  BOOL StartWatching();
  // Whether the class on the clipboard ("OwnerLink", else "ObjectLink") is
  // one of the two servers whose own descriptors are not used.
  BOOL IsSpecialServerOnClipboard(IDataObject* data);

  BOOL GetDescriptorClassId(CLSID* clsid);
  BOOL GetDescriptorUserType(std::u16string* userType);
  BOOL GetDescriptorSourceOfCopy(std::u16string* source);
  DWORD GetDescriptorDrawAspect();
  BOOL IsIconAspect();
  // The icon file and label (ANSI) and the icon index of a pasted object.
  int GetPasteIconInfo(std::string* iconFile, std::string* label);

  BOOL CanCreate() const { return canCreate_; }
  BOOL CanLink() const { return canLink_; }
  CBxClipboardViewerWnd* ViewerWindow() const { return viewer_; }

 private:
  enum class DescriptorKind { kObject, kLink };
  HGLOBAL BuildDescriptor(DescriptorKind kind);
  void AppendToCache(const FORMATETC& format);
  void ClearPasteIcon();

  CBxClipboardViewerWnd* viewer_ = nullptr;
  BOOL cacheMode_ = TRUE;
  CBxFormatEnumerator* formatCache_ = nullptr;
  BOOL canCreate_ = FALSE;
  BOOL canLink_ = FALSE;
  BOOL busy_ = FALSE;
  bool iconRead_ = false;
  std::string iconFile_;
  std::string label_;
  int iconIndex_ = 0;
};

// The process's clipboard watcher, made and set watching on first request.
CBxOleClipboard* GetOleClipboard();
// Ends it (the document-side glue that owns it is destroyed).
void DestroyOleClipboard();

}  // namespace core
