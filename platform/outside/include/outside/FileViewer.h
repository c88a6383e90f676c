// The outside file viewer "BW.FLVW.1" and its collection viewer window, as
// the system meets them, with the stand-in that this process registers.
//
// The viewer keeps one collection file per folder: the thumbnails and
// information texts of the folder's product files. It cannot read
// documents itself: to build or refresh a collection it fires
// BeginPreviews, then RequestPreview for each file that is new or changed
// since the collection last saw it, then EndPreviews, and takes from each
// RequestPreview the pictures its client hands back through SetPreview
// (the client owns the event's texts; the viewer owns what SetPreview
// hands it: the texts and the two task-memory blocks). A file whose
// preview never came is kept without a picture and asked for again at the
// next refresh.
//
// The window class "BWCollectionViewerControl" shows one collection file at
// a time as a grid of thumbnails (view mode 0) or one enlarged thumbnail
// (view mode 3), each with its heading; it answers the messages below and
// tells its parent of the current item through WM_NOTIFY.
#pragma once

#include <cstdint>
#include <string>

#include "com/Bstr.h"
#include "com/Guid.h"
#include "com/Unknown.h"
#include "win/Windows.h"

inline constexpr IID IID_IFileViewer = com::MakeGuid("A80DB761-D191-11D2-9DD9-00609759D300");
inline constexpr IID IID_IFileViewerEvents = com::MakeGuid("F10D9161-D19B-11D2-9DD9-00609759D300");

// The viewer. Strings are BSTRs the viewer owns once called.
struct IFileViewer : IUnknown {
  // Slot 3: the calling module's instance.
  virtual HRESULT Initialize(HINSTANCE instance) = 0;
  // Slot 4: a new collection file folder\name.jmv of the files of the
  // folder that match the pattern. 0 built, 2 stopped, else failed.
  virtual HRESULT CreateCollection(BSTR folder, BSTR name, BSTR pattern, LONG reserved1,
                                   LONG reserved2) = 0;
  // Slot 5: brings the collection file up to date (new, changed and gone
  // files). 0 built, 2 stopped, else failed.
  virtual HRESULT UpdateCollection(BSTR path, BSTR pattern) = 0;
  // Slots 6 to 8: kept for callers of other systems; the stand-in answers
  // E_NOTIMPL.
  virtual HRESULT Reserved6(BSTR first, BSTR second) = 0;
  virtual HRESULT Reserved7(BSTR first, BSTR second) = 0;
  virtual HRESULT Reserved8(BSTR first, BSTR second, BSTR third) = 0;
  // Slot 9: the answer to RequestPreview. bitmap is a packed DIB and
  // picture {u32 n, n bytes of GIF}, each a CoTaskMemAlloc block; width and
  // height the page's size in hundredths of a point.
  virtual HRESULT SetPreview(BSTR path, BSTR updater, BSTR title, BSTR date, void* bitmap,
                             void* picture, LONG width, LONG height) = 0;
  // Slots 10 to 12: as 6 to 8. Slot 10's text out is left null.
  virtual HRESULT Reserved10(BSTR text, LONG first, LONG second, BSTR* out) = 0;
  virtual HRESULT Reserved11(BSTR text) = 0;
  virtual HRESULT Reserved12(BSTR text) = 0;
  // Slot 13: S_OK (0) when the collection file must be brought up to date
  // (a file new, changed or gone, or a file without its preview), S_FALSE
  // when it is current, an error when it cannot be read.
  virtual HRESULT CheckCollection(BSTR path, BSTR pattern) = 0;

 protected:
  ~IFileViewer() = default;
};

// The client's side, advised at the viewer's connection point. Texts are
// the viewer's; the sink frees them after its handler.
struct IFileViewerEvents : IUnknown {
  virtual HRESULT BeginPreviews() = 0;
  virtual HRESULT RequestPreview(BSTR path) = 0;
  virtual HRESULT EndPreviews() = 0;
  virtual HRESULT TextNotice(BSTR text) = 0;
  virtual HRESULT StatusNotice(LONG number, BSTR text) = 0;
  virtual HRESULT QueryNotice(BSTR text) = 0;

 protected:
  ~IFileViewerEvents() = default;
};

namespace outside {

inline constexpr CLSID kFileViewerClsid = com::MakeGuid("6C2F5D60-8B4E-4F22-A062-3E1B7C8D9F01");
inline constexpr const char16_t* kFileViewerProgId = u"BW.FLVW.1";
inline constexpr char16_t kCollectionViewerClass[] = u"BWCollectionViewerControl";

// The collection viewer window's messages (texts are ANSI).
enum : UINT {
  // wParam: view mode (kGridView or kEnlargedView).
  kViewerSetViewMode = 1024,
  // lParam: int* receives the current item's index (-1: none).
  kViewerGetCurrent = 1025,
  // lParam: the index of the item to make current.
  kViewerSetCurrent = 1026,
  // lParam: HGLOBAL* receives the current item's text in a GlobalAlloc
  // block the caller frees (no current item: null).
  kViewerGetHeading = 1027,
  kViewerGetFileName = 1028,
  // lParam: int* receives the number of items.
  kViewerGetCount = 1029,
  // wParam: int* receives 0, or a negative value when the file cannot be
  // shown; lParam: the collection file's ANSI path, empty to close.
  kViewerShowCollection = 1030,
  kViewerGetUpdater = 1034,
  kViewerGetDate = 1035,
  // wParam 2, lParam 0: sent once after creation.
  kViewerStart = 1039,
};
inline constexpr WPARAM kGridView = 0;
inline constexpr WPARAM kEnlargedView = 3;
// WM_NOTIFY codes to the parent.
inline constexpr UINT kViewerCurrentChanged = 1;
inline constexpr UINT kViewerItemActivated = 2;
// What kViewerShowCollection answers for a file that is not a collection.
inline constexpr int kCollectionUnreadable = -1;

// The class object that makes file viewers, with one reference.
IClassFactory* NewFileViewerFactory();
// Writes (and removes) the ProgID's class and the class's ProgID.
bool RegisterFileViewerNames();
void UnregisterFileViewerNames();

// Registers the viewer's class and ProgID and the window class in this
// process for the object's lifetime. The module BWFLVW.DLL serves the same
// viewer through COM and registers it.
class FileViewerClass {
 public:
  FileViewerClass();
  ~FileViewerClass();
  FileViewerClass(const FileViewerClass&) = delete;
  FileViewerClass& operator=(const FileViewerClass&) = delete;

 private:
  DWORD cookie_ = 0;
};

}  // namespace outside
