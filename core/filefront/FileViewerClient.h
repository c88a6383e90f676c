// The core's side of the outside file viewer "BW.FLVW.1"
// (outside/FileViewer.h), which keeps the thumbnails of the template
// viewer's folders. The viewer cannot read documents: when it needs the
// picture of a file it asks through its events, and the client loads the
// file into a document of the drawing component, has the component draw a
// bitmap and a GIF picture of the page and hands both back with the file's
// information texts.
//
// The process has at most one client (FileViewerClient()): the template
// commands make and connect it the first time they need it, and the quit
// path disconnects it.
#pragma once

#include <cstdint>
#include <string>

#include "../proxies/ScriptObjectProxy.h"
#include "outside/FileViewer.h"
#include "zidu/CmdTarget.h"

namespace core::filefront {

// What the core hands the viewer and asks of it.
inline constexpr char16_t kCollectionName[] = u"DravFile";
inline constexpr char16_t kCollectionPattern[] = u"*.BD?";

// The general client: the viewer, the advise cookie and the event sink.
// Every wrapper answers E_FAIL while no viewer exists; the wide texts go
// to the viewer as BSTRs it owns. The event handlers here answer as a
// client that makes no previews.
class CFileViewerClientBase : public CCmdTarget {
 public:
  CFileViewerClientBase();
  ~CFileViewerClientBase() override;

  HRESULT Initialize(HINSTANCE instance);
  HRESULT CreateCollection(const std::u16string& folder, const std::u16string& name,
                           const std::u16string& pattern, LONG first, LONG second);
  HRESULT UpdateCollection(const std::u16string& path, const std::u16string& pattern);
  // 0 when the collection must be brought up to date.
  HRESULT CheckCollection(const std::u16string& path, const std::u16string& pattern);
  // The viewer's slots 6 to 8 and 10 to 12, kept for other callers of the
  // viewer; nothing here calls them. Reserved10 answers its text out, ""
  // without a viewer.
  HRESULT Reserved6(const std::u16string& first, const std::u16string& second);
  HRESULT Reserved7(const std::u16string& first, const std::u16string& second);
  HRESULT Reserved8(const std::u16string& first, const std::u16string& second,
                    const std::u16string& third);
  std::u16string Reserved10(const std::u16string& text, LONG first, LONG second);
  HRESULT Reserved11(const std::u16string& text);
  HRESULT Reserved12(const std::u16string& text);
  virtual HRESULT SetPreview(const std::u16string& path, const std::u16string& updater,
                             const std::u16string& title, const std::u16string& date, void* bitmap,
                             void* picture, LONG width, LONG height);

  virtual HRESULT OnBeginPreviews();
  virtual HRESULT OnRequestPreview(const std::u16string& path);
  virtual void OnEndPreviews();
  virtual void OnTextNotice(const std::u16string& text);
  virtual HRESULT OnStatusNotice(LONG number, const std::u16string& text);
  HRESULT OnQueryNotice(const std::u16string& text);

  BEGIN_INTERFACE_PART(Events, IFileViewerEvents)
  HRESULT BeginPreviews() override;
  HRESULT RequestPreview(BSTR path) override;
  HRESULT EndPreviews() override;
  HRESULT TextNotice(BSTR text) override;
  HRESULT StatusNotice(LONG number, BSTR text) override;
  HRESULT QueryNotice(BSTR text) override;
  END_INTERFACE_PART(Events)
  DECLARE_INTERFACE_MAP()

 protected:
  // Makes the viewer in process from its ProgID and advises the sink;
  // TRUE when a viewer exists afterwards.
  BOOL CreateViewer();
  void Advise();
  void Unadvise();
  IFileViewer* Viewer() const { return viewer_; }

 private:
  DWORD cookie_ = 0;
  IFileViewer* viewer_ = nullptr;
};

// The client of the template viewer: loads each requested file into a
// document it adds for the batch (closed unsaved at its end, so that the
// user's documents are never loaded over) and hands back its pictures.
class CFileViewerClient : public CFileViewerClientBase {
 public:
  // Empties the notice text; when not connected makes the viewer, advises
  // and is connected.
  void Connect();
  // Unadvises (the viewer is kept).
  void Disconnect();
  bool Connected() const { return connected_; }

  HRESULT SetPreview(const std::u16string& path, const std::u16string& updater,
                     const std::u16string& title, const std::u16string& date, void* bitmap,
                     void* picture, LONG width, LONG height) override;
  HRESULT OnBeginPreviews() override;
  // E_FAIL (S_FALSE when the fixed pictures of a protected file are
  // missing) after counting a failure; else what the viewer answered.
  HRESULT OnRequestPreview(const std::u16string& path) override;
  void OnEndPreviews() override;
  void OnTextNotice(const std::u16string& text) override;
  HRESULT OnStatusNotice(LONG number, const std::u16string& text) override;

  const std::u16string& NoticeText() const { return noticeText_; }
  int FailureCount() const { return failures_; }

  // Reads the file's title, updater and date and hands the preview to the
  // viewer; the blocks are the viewer's from here on.
  HRESULT DeliverPreview(const std::u16string& path, void* bitmap, void* picture, LONG width,
                         LONG height);

 private:
  HRESULT ProtectedPreview(const std::u16string& path);
  HRESULT LoadedPreview(const std::u16string& path);
  // Marks the batch's document saved and closes it.
  void ClosePreviewDocument();

  bool connected_ = false;
  std::u16string noticeText_;
  // The batch's own document, from BeginPreviews to EndPreviews.
  CScriptObjectProxy previewDocument_;
  int failures_ = 0;
};

// The process's client, made on first use; null when it cannot be made.
// Connected and initialised with the core's module instance the first
// time; null when the viewer cannot be made (the caller then ends).
CFileViewerClient* ConnectedFileViewerClient();
// The quit path's end of the client: disconnected and released.
void ReleaseFileViewerClient();

// The page picture's fixed stand-ins for a protected document: the core's
// bitmap resource and its GIF picture resource ({u32 n, n GIF bytes}).
inline constexpr WORD kProtectedBitmapId = 533;
inline constexpr WORD kProtectedPictureId = 535;
inline constexpr WORD kPictureResourceType = 320;
// The size the viewer is told for the fixed pictures.
inline constexpr LONG kProtectedPreviewWidth = 595;
inline constexpr LONG kProtectedPreviewHeight = 842;

// The scale (percent) of the GIF picture: 150 points on the longer side.
int PictureScale(double width, double height);

}  // namespace core::filefront
