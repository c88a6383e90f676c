/*
 * Answers what the clipboard holds for OLE pasting: its formats, its object and link descriptors,
 * and the icon and label for a pasted object. A hidden window in the clipboard viewer chain calls
 * Refresh on a change, which drops the cached answers and tests anew whether an object or a link
 * can be created. The getters then fill their caches on demand, and where no descriptor can be
 * read, BuildDescriptor makes one from older formats. GetOleClipboard creates the one shared
 * instance and starts the watching; DestroyOleClipboard ends it.
 */
#include "OleDataObject.h"

#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "ClipboardReaders.h"
#include "IconSource.h"
#include "com/BindCtx.h"
#include "com/ComApi.h"
#include "com/Moniker.h"
#include "com/OleClipboard.h"
#include "com/OleRegistry.h"
#include "com/Storage.h"
#include "win/Clipboard.h"
#include "win/Image.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

namespace core {

namespace {

constexpr size_t kUserTypeChars = 127;
constexpr LONG kClassIdBytes = 64;
constexpr char16_t kViewerClass[] = u"BxClipboardViewerWnd";
constexpr char16_t kViewerName[] = u"BFEXCBVW";
const char* const kSpecialServers[] = {"Plotwen.Graph.1", "ZADA.Document.2"};

CLIPFORMAT Registered(const char* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(name));
}

// No target device and lindex -1, which stands for the whole content.
FORMATETC FormatOf(CLIPFORMAT format, DWORD aspect, DWORD tymed) {
  return FORMATETC{format, nullptr, aspect, -1, tymed};
}

std::u16string WideFromAnsi(const std::string& text) {
  // One unit per byte is enough room, since a double-byte character shrinks to one unit. The
  // length is passed explicitly, so no NUL is converted or counted, and a failed conversion gives
  // an empty text.
  std::u16string out(text.size(), u'\0');
  const int units = text.empty()
                        ? 0
                        : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                              out.data(), static_cast<int>(out.size()));
  out.resize(units > 0 ? static_cast<size_t>(units) : 0);
  return out;
}

std::string AnsiFromWide(std::u16string_view text) {
  std::string out(text.size() * 2, '\0');
  const int bytes = text.empty() ? 0
                                 : WideCharToMultiByte(
                                       CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(bytes > 0 ? static_cast<size_t>(bytes) : 0);
  return out;
}

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds the ASCII letters only, so the result does not depend on the locale: "plotwen.graph.1"
    // equals "Plotwen.Graph.1".
    auto fold = [](char c) {
      return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The caller owns the block. It is movable, as the clipboard and CreateStreamOnHGlobal expect.
HGLOBAL GlobalFromBytes(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

// The bytes of a global memory block.
std::vector<uint8_t> BlockBytes(HGLOBAL block) {
  // GlobalSize may be larger than the size once asked for, so bytes can follow the real data.
  // Readers must find the ends of texts by their NULs, not by the size of the block.
  const size_t size = GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return {};
  std::vector<uint8_t> out(bytes, bytes + size);
  GlobalUnlock(block);
  return out;
}

// The data object's data of the format as global memory, copied.
bool ReadGlobal(IDataObject* data, CLIPFORMAT format, DWORD aspect, std::vector<uint8_t>* bytes) {
  if (!data) return false;
  FORMATETC request = FormatOf(format, aspect, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  if (data->GetData(&request, &medium) != S_OK) return false;
  const bool ok = medium.tymed == TYMED_HGLOBAL && medium.hGlobal;
  if (ok) *bytes = BlockBytes(medium.hGlobal);
  // A medium that GetData filled is released even when its type is not the one asked for; the
  // bytes were copied before.
  ReleaseStgMedium(&medium);
  return ok;
}

std::u16string CutUserType(LPOLESTR text) {
  std::u16string out = text ? std::u16string(text) : std::u16string();
  if (out.size() > kUserTypeChars) out.resize(kUserTypeChars);
  return out;
}

// The class named by HKEY_CLASSES_ROOT\<name>\CLSID; false for none or the
// null class.
bool ClassOfName(const std::string& name, CLSID* clsid) {
  char value[kClassIdBytes] = {};
  LONG size = kClassIdBytes;
  const std::string path = name + "\\CLSID";
  // A class id text has 38 characters, so 64 bytes hold it with its NUL. A longer value makes the
  // query fail, and the name then counts as unknown.
  if (RegQueryValueA(HKEY_CLASSES_ROOT, path.c_str(), value, &size) != ERROR_SUCCESS) return false;
  // The registry keeps strings as they were written, so the end is forced before the value is read
  // as a C string.
  value[kClassIdBytes - 1] = 0;
  const std::u16string text = WideFromAnsi(value);
  return SUCCEEDED(CLSIDFromString(text.c_str(), clsid)) && *clsid != CLSID{};
}

bool ReadLinkText(IDataObject* data, CLIPFORMAT format, LinkText* text) {
  std::vector<uint8_t> bytes;
  return ReadGlobal(data, format, DVASPECT_CONTENT, &bytes) &&
         ParseLinkText(bytes.data(), bytes.size(), text);
}

// The display name of the moniker saved in a stream.
bool MonikerName(IStream* stream, std::u16string* name) {
  LARGE_INTEGER start{};
  // OleLoadFromStream reads from the current position, first the class id and then the moniker's
  // own data, so the stream has to stand at its start.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  IMoniker* moniker = nullptr;
  if (FAILED(OleLoadFromStream(stream, IID_IMoniker, reinterpret_cast<void**>(&moniker)))) {
    return false;
  }
  IBindCtx* context = nullptr;
  LPOLESTR text = nullptr;
  bool ok = false;
  if (SUCCEEDED(CreateBindCtx(0, &context))) {
    ok = SUCCEEDED(moniker->GetDisplayName(context, nullptr, &text)) && text;
    if (ok) *name = text;
    // Freeing null is allowed, so this also covers a GetDisplayName that gave no text.
    CoTaskMemFree(text);
    context->Release();
  }
  moniker->Release();
  return ok;
}

CBxOleClipboard* processClipboard = nullptr;

}  // namespace

// CBxOleDataObject

IMPLEMENT_DYNAMIC(CBxOleDataObject, CCmdTarget)
IMPLEMENT_DYNAMIC(CBxOleClipboard, CBxOleDataObject)

CBxOleDataObject::CBxOleDataObject()
    : cfNative_(Registered("Native")),
      cfOwnerLink_(Registered("OwnerLink")),
      cfObjectLink_(Registered("ObjectLink")),
      cfEmbeddedObject_(Registered("Embedded Object")),
      cfEmbedSource_(Registered("Embed Source")),
      cfLinkSource_(Registered("Link Source")),
      cfObjectDescriptor_(Registered("Object Descriptor")),
      cfLinkSourceDescriptor_(Registered("Link Source Descriptor")),
      cfSnapShot_(Registered("REDoroZari")),
      cfSnapShot32_(Registered("RIDureVode32")) {}

CBxOleDataObject::~CBxOleDataObject() {
  // The descriptor blocks belong to this object, so callers of the descriptor getters must not
  // free them. The data object is released here only when AttachClipboard was told to keep it
  // attached.
  if (formats_) formats_->Release();
  if (objectDescriptor_) GlobalFree(objectDescriptor_);
  if (linkSourceDescriptor_) GlobalFree(linkSourceDescriptor_);
  if (attached_ && dataObject_) dataObject_->Release();
}

BOOL CBxOleDataObject::IsEmbeddable() {
  bool embedded = false;
  bool descriptor = false;
  try {
    BeginEnumFormats();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  FORMATETC format{};
  // Both formats may come in any order. Running to the end also lets the base GetNextFormat
  // release its enumerator.
  while (GetNextFormat(&format)) {
    if (format.cfFormat == cfEmbeddedObject_ || format.cfFormat == cfEmbedSource_) embedded = true;
    if (format.cfFormat == cfObjectDescriptor_) descriptor = true;
  }
  return embedded && descriptor ? TRUE : FALSE;
}

BOOL CBxOleDataObject::IsLinkable() {
  bool source = false;
  bool descriptor = false;
  BeginEnumFormats();
  FORMATETC format{};
  while (GetNextFormat(&format)) {
    if (format.cfFormat == cfLinkSource_) source = true;
    if (format.cfFormat == cfLinkSourceDescriptor_) descriptor = true;
  }
  // A link source alone is not enough: the descriptor has to be offered with it.
  return source && descriptor ? TRUE : FALSE;
}

BOOL CBxOleDataObject::HasPicture() {
  return IsDataAvailable(CF_METAFILEPICT, nullptr) || IsDataAvailable(CF_DIB, nullptr) ||
                 IsDataAvailable(CF_BITMAP, nullptr)
             ? TRUE
             : FALSE;
}

void CBxOleDataObject::BeginEnumFormats() {
  if (!dataObject_) AfxThrowOleException(E_FAIL);
  // A new enumeration drops one that was left before its end, so a caller may stop early and begin
  // again.
  if (formats_) {
    formats_->Release();
    formats_ = nullptr;
  }
  // If this leaves formats_ null, GetNextFormat reports the end at once.
  dataObject_->EnumFormatEtc(DATADIR_GET, &formats_);
}

BOOL CBxOleDataObject::GetNextFormat(FORMATETC* format) {
  if (!formats_ || !format) return FALSE;
  if (formats_->Next(1, format, nullptr) == S_OK) return TRUE;
  // The enumerator is released at the end, so a further call returns FALSE until BeginEnumFormats
  // runs again.
  formats_->Release();
  formats_ = nullptr;
  return FALSE;
}

// The base class knows no data source of its own for these five and answers "nothing there" with
// null, 0 or FALSE; CBxOleClipboard defines its own version of each.
HGLOBAL CBxOleDataObject::GetObjectDescriptor() { return nullptr; }
HGLOBAL CBxOleDataObject::GetLinkSourceDescriptor() { return nullptr; }
CLIPFORMAT CBxOleDataObject::GetPictureFormat() { return 0; }
BOOL CBxOleDataObject::GetData(FORMATETC*, STGMEDIUM*) { return FALSE; }
BOOL CBxOleDataObject::IsDataAvailable(CLIPFORMAT, FORMATETC*) { return FALSE; }

BOOL CBxOleDataObject::AttachClipboard(BOOL attached) {
  // Gives back the data object held before, so attaching twice does not leak a reference.
  DetachClipboard();
  if (FAILED(OleGetClipboard(&dataObject_))) {
    dataObject_ = nullptr;
    return FALSE;
  }
  // With FALSE the destructor leaves the data object alone, and the caller must pair the call with
  // DetachClipboard, as GetObjectDescriptor does.
  attached_ = attached;
  return TRUE;
}

void CBxOleDataObject::DetachClipboard() {
  if (dataObject_) dataObject_->Release();
  dataObject_ = nullptr;
}

// CBxClipboardViewerWnd

CBxClipboardViewerWnd::~CBxClipboardViewerWnd() {
  if (hwnd_ && IsWindow(hwnd_)) {
    // The window has to leave the viewer chain while it still exists; otherwise the viewer before
    // it would go on sending to a dead handle.
    ChangeClipboardChain(hwnd_, next_);
    // Messages sent during DestroyWindow then find no object and go to DefWindowProcW.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

BOOL CBxClipboardViewerWnd::Create() {
  // The class is registered once per process, and the result is kept for later windows, a failure
  // included.
  static const ATOM registered = [] {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kViewerClass;
    return RegisterClassW(&wc);
  }();
  if (!registered) return FALSE;
  // The window is created without WS_VISIBLE and serves to receive messages. WindowProc takes the
  // object from the last argument and sets hwnd_ during WM_CREATE, before this call returns.
  hwnd_ = CreateWindowExW(0, kViewerClass, kViewerName, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                          nullptr, this);
  return hwnd_ ? TRUE : FALSE;
}

LRESULT CBxClipboardViewerWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CBxClipboardViewerWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    self = static_cast<CBxClipboardViewerWnd*>(create->lpCreateParams);
    // The pointer must be stored before the window joins the chain, because the message sent on
    // joining looks it up.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
    // Joining the chain sends the first WM_DRAWCLIPBOARD at once.
    self->next_ = SetClipboardViewer(hwnd);
    return 0;
  }
  // Covers the messages that come before WM_CREATE and those after the destructor has cleared the
  // pointer.
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_DRAWCLIPBOARD) {
    const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
    // Each viewer has to pass the message on, or those behind it miss the change. The comparison
    // with hwnd keeps a window that is its own successor from sending to itself without end.
    if (self->next_ && self->next_ != hwnd) SendMessageW(self->next_, WM_DRAWCLIPBOARD, 0, 0);
    if (self->owner_) self->owner_->Refresh();
    return result;
  }
  if (message == WM_CHANGECBCHAIN) {
    const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
    // wParam is the window that leaves and lParam the one after it. In a chain A, B, C where B
    // leaves, A finds B in next_ and stores C; a viewer whose successor is another window passes
    // the message on.
    if (reinterpret_cast<HWND>(wParam) == self->next_) {
      self->next_ = reinterpret_cast<HWND>(lParam);
    } else if (self->next_) {
      SendMessageW(self->next_, message, wParam, lParam);
    }
    return result;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// CBxOleClipboard

CBxOleClipboard::CBxOleClipboard() = default;

CBxOleClipboard::~CBxOleClipboard() {
  // The viewer goes first: until its window is gone, a clipboard change could call Refresh on this
  // object.
  delete viewer_;
  viewer_ = nullptr;
  if (formatCache_) AsEnumFORMATETC(formatCache_)->Release();
}

BOOL CBxOleClipboard::StartWatching() {
  // The viewer object is made once, so a repeated call adds no second window to the chain; if its
  // window could not be created, the next call tries again.
  if (!viewer_) viewer_ = new CBxClipboardViewerWnd(this);
  if (viewer_->Window()) return viewer_->NextViewer() ? TRUE : FALSE;
  return viewer_->Create();
}

void CBxOleClipboard::ClearPasteIcon() {
  // Makes the next GetPasteIconInfo read the clipboard again.
  iconRead_ = false;
  iconFile_.clear();
  label_.clear();
  iconIndex_ = 0;
}

void CBxOleClipboard::Refresh() {
  // Set while GetObjectDescriptor works. Its OLE calls may dispatch messages, and a viewer message
  // arriving then would otherwise free the descriptor being made.
  if (busy_) return;
  if (formatCache_) AsEnumFORMATETC(formatCache_)->Release();
  formatCache_ = nullptr;
  ClearPasteIcon();
  // A handle that GetObjectDescriptor returned earlier is invalid from here on, so callers should
  // not keep it across a clipboard change.
  if (objectDescriptor_) GlobalFree(objectDescriptor_);
  objectDescriptor_ = nullptr;
  canCreate_ = FALSE;
  canLink_ = FALSE;
  if (cacheMode_) formatCache_ = NewFormatEnumerator();
  IDataObject* data = nullptr;
  if (SUCCEEDED(OleGetClipboard(&data)) && data) {
    // Compared with S_OK because OleQueryCreateFromData also has a success code, OLE_S_STATIC, for
    // data that gives only a static object.
    canCreate_ = OleQueryCreateFromData(data) == S_OK ? TRUE : FALSE;
    canLink_ = OleQueryLinkFromData(data) == S_OK ? TRUE : FALSE;
    data->Release();
  }
  // OpenClipboard fails while another window has the clipboard open. The cache then stays empty,
  // and IsDataAvailable adds formats to it as they are asked for.
  if (!formatCache_ || !OpenClipboard(nullptr)) return;
  // The enumeration starts with 0 and returns 0 at its end; it needs the clipboard open
  // throughout.
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    FORMATETC entry{};
    FillFormatEtc(&entry, static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT);
    AppendFormat(formatCache_, entry);
  }
  CloseClipboard();
}

void CBxOleClipboard::AppendToCache(const FORMATETC& format) {
  if (!formatCache_) return;
  FORMATETC entry = format;
  entry.ptd = nullptr;  // the cache owns no target devices of its callers
  AppendFormat(formatCache_, entry);
}

BOOL CBxOleClipboard::IsDataAvailable(CLIPFORMAT format, FORMATETC* formatEtc) {
  FORMATETC local{};
  FORMATETC* request = formatEtc;
  // A format of 0 means that formatEtc names it. A format without a formatEtc is asked for as
  // content with no target device.
  if (format == 0) {
    if (!formatEtc) return FALSE;
    format = formatEtc->cfFormat;
  } else if (!formatEtc) {
    FillFormatEtc(&local, format, nullptr, DVASPECT_CONTENT);
    request = &local;
  }
  // The cheapest source comes first: the cache, then the Windows clipboard, then the OLE data
  // object. The cache is searched by format alone, so aspect and medium play no part in a hit.
  if (formatCache_ && FormatListed(formatCache_, format)) return TRUE;
  if (OpenClipboard(nullptr)) {
    const BOOL available = IsClipboardFormatAvailable(format);
    CloseClipboard();
    if (available) {
      AppendToCache(*request);
      return TRUE;
    }
  }
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data)) || !data) return FALSE;
  // The data object is asked with the full request, so here aspect and medium do count.
  const HRESULT answer = data->QueryGetData(request);
  data->Release();
  if (answer != S_OK) return FALSE;
  AppendToCache(*request);
  return TRUE;
}

BOOL CBxOleClipboard::HasPicture() {
  // The two registered snapshot formats count as pictures as well, and GetPictureFormat prefers
  // them.
  if (IsDataAvailable(cfSnapShot_, nullptr) || IsDataAvailable(cfSnapShot32_, nullptr)) return TRUE;
  return CBxOleDataObject::HasPicture();
}

void CBxOleClipboard::BeginEnumFormats() {
  if (!cacheMode_) {
    CBxOleDataObject::BeginEnumFormats();
    return;
  }
  // The cache serves as the enumerator, so starting again only rewinds it. Without a cache nothing
  // is thrown, and GetNextFormat returns FALSE.
  if (formatCache_) AsEnumFORMATETC(formatCache_)->Reset();
}

BOOL CBxOleClipboard::GetNextFormat(FORMATETC* format) {
  if (!cacheMode_) return CBxOleDataObject::GetNextFormat(format);
  if (!formatCache_ || !format) return FALSE;
  // Unlike the base version, the end does not release the enumerator, because it is the cache
  // itself.
  return AsEnumFORMATETC(formatCache_)->Next(1, format, nullptr) == S_OK ? TRUE : FALSE;
}

CLIPFORMAT CBxOleClipboard::GetPictureFormat() {
  // While the clipboard is open here, no other window can change it between the tests. When it
  // cannot be opened, the answer is 0, as for no picture.
  if (!OpenClipboard(nullptr)) return 0;
  CLIPFORMAT found = 0;
  // The order is the preference: with both CF_DIB and CF_BITMAP on the clipboard, CF_DIB is
  // returned.
  for (CLIPFORMAT format : {cfSnapShot32_, cfSnapShot_, CLIPFORMAT{CF_METAFILEPICT},
                            CLIPFORMAT{CF_DIB}, CLIPFORMAT{CF_BITMAP}}) {
    if (IsClipboardFormatAvailable(format)) {
      found = format;
      break;
    }
  }
  CloseClipboard();
  return found;
}

BOOL CBxOleClipboard::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return FALSE;
  // An attached data object is used when there is one; otherwise one is fetched for this call
  // alone. On TRUE the caller has to release the medium.
  if (dataObject_) return dataObject_->GetData(format, medium) == S_OK ? TRUE : FALSE;
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data)) || !data) return FALSE;
  const HRESULT answer = data->GetData(format, medium);
  data->Release();
  return answer == S_OK ? TRUE : FALSE;
}

BOOL CBxOleClipboard::IsSpecialServerOnClipboard(IDataObject* data) {
  IDataObject* clipboard = nullptr;
  // clipboard is set only when the object was fetched here, so the Release below does not touch a
  // reference of the caller's.
  if (!data) {
    if (FAILED(OleGetClipboard(&clipboard)) || !clipboard) return FALSE;
    data = clipboard;
  }
  LinkText text;
  const bool read =
      ReadLinkText(data, cfOwnerLink_, &text) || ReadLinkText(data, cfObjectLink_, &text);
  if (clipboard) clipboard->Release();
  if (!read) return FALSE;
  for (const char* server : kSpecialServers) {
    if (EqualFolded(text.className, server)) return TRUE;
  }
  return FALSE;
}

HGLOBAL CBxOleClipboard::GetObjectDescriptor() {
  if (objectDescriptor_) return objectDescriptor_;
  busy_ = TRUE;
  // For the servers in kSpecialServers the offered descriptor is not read; one is built below
  // instead.
  if (!IsSpecialServerOnClipboard(nullptr)) {
    IDataObject* data = nullptr;
    std::vector<uint8_t> bytes;
    if (SUCCEEDED(OleGetClipboard(&data)) && data) {
      if (ReadGlobal(data, cfObjectDescriptor_, DVASPECT_CONTENT, &bytes)) {
        objectDescriptor_ = GlobalFromBytes(bytes.data(), bytes.size());
      }
      data->Release();
    }
  }
  // BuildDescriptor reads dataObject_ for this kind, so the clipboard is attached just for the
  // call. This replaces a data object held before.
  if (!objectDescriptor_ && AttachClipboard(FALSE)) {
    objectDescriptor_ = BuildDescriptor(DescriptorKind::kObject);
    DetachClipboard();
  }
  busy_ = FALSE;
  return objectDescriptor_;
}

HGLOBAL CBxOleClipboard::GetLinkSourceDescriptor() {
  // Read anew on each call, so the handle returned by the call before becomes invalid.
  if (linkSourceDescriptor_) GlobalFree(linkSourceDescriptor_);
  linkSourceDescriptor_ = nullptr;
  // The worker writes only the block; this thread reads it after the join.
  HGLOBAL read = nullptr;
  const CLIPFORMAT format = cfLinkSourceDescriptor_;
  try {
    std::thread worker([&read, format] {
      // COM is initialized per thread, so the worker needs its own call. CoUninitialize below
      // balances it only when it succeeded.
      const HRESULT init = CoInitialize(nullptr);
      IDataObject* data = nullptr;
      std::vector<uint8_t> bytes;
      if (SUCCEEDED(OleGetClipboard(&data)) && data) {
        if (ReadGlobal(data, format, DVASPECT_CONTENT, &bytes)) {
          read = GlobalFromBytes(bytes.data(), bytes.size());
        }
        data->Release();
      }
      if (SUCCEEDED(init)) CoUninitialize();
    });
    // The join must come before read is used and before it goes out of scope, since the worker
    // holds a reference to it.
    worker.join();
  } catch (const std::system_error&) {
    return nullptr;
  }
  linkSourceDescriptor_ = read;
  // BuildDescriptor calls GetClipboardData for this kind, which needs the clipboard open.
  if (!linkSourceDescriptor_ && OpenClipboard(nullptr)) {
    linkSourceDescriptor_ = BuildDescriptor(DescriptorKind::kLink);
    CloseClipboard();
  }
  return linkSourceDescriptor_;
}

HGLOBAL CBxOleClipboard::BuildDescriptor(DescriptorKind kind) {
  CLSID clsid{};
  std::u16string userType;
  std::u16string source;
  bool hasSource = false;
  bool built = false;
  if (kind == DescriptorKind::kObject) {
    LinkText text;
    LPOLESTR registered = nullptr;
    // OwnerLink serves only if its class is registered with a user type and its document is named;
    // if one of these fails, the embedded storages below are tried.
    if (ReadLinkText(dataObject_, cfOwnerLink_, &text) && !text.className.empty() &&
        ClassOfName(text.className, &clsid) &&
        SUCCEEDED(OleRegGetUserType(clsid, USERCLASSTYPE_FULL, &registered)) &&
        !text.document.empty()) {
      userType = CutUserType(registered);
      // Document and item are joined without a separator: "a.txt" and "Part1" give "a.txtPart1".
      source = WideFromAnsi(text.document) + WideFromAnsi(text.item);
      hasSource = built = true;
    }
    // The user type may have been fetched even though the document was empty, so it is freed on
    // either path.
    CoTaskMemFree(registered);
    for (CLIPFORMAT format : {cfEmbedSource_, cfEmbeddedObject_}) {
      if (built || !dataObject_) break;
      // The OwnerLink attempt or the round before may have left a class id behind.
      clsid = CLSID{};
      FORMATETC request = FormatOf(format, DVASPECT_CONTENT, TYMED_ISTORAGE);
      STGMEDIUM medium{};
      if (dataObject_->GetData(&request, &medium) != S_OK) continue;
      if (medium.tymed == TYMED_ISTORAGE && medium.pstg &&
          SUCCEEDED(ReadClassStg(medium.pstg, &clsid))) {
        CLIPFORMAT stored = 0;
        LPOLESTR name = nullptr;
        // The user type is optional: with the class id read, the descriptor is built even without
        // a name.
        if (SUCCEEDED(ReadFmtUserTypeStg(medium.pstg, &stored, &name)))
          userType = CutUserType(name);
        CoTaskMemFree(name);
        built = true;
      }
      ReleaseStgMedium(&medium);
    }
  } else {
    // The clipboard is open here: its own data is read.
    if (HANDLE link = GetClipboardData(cfObjectLink_)) {
      const std::vector<uint8_t> bytes = BlockBytes(link);
      LinkText text;
      if (ParseLinkText(bytes.data(), bytes.size(), &text) && !text.document.empty()) {
        source = WideFromAnsi(text.document) + WideFromAnsi(text.item);
        hasSource = built = true;
      }
    }
    // Handles from GetClipboardData belong to the clipboard and must not be freed or kept, so the
    // bytes are copied into a block of our own.
    HANDLE stored = built ? nullptr : GetClipboardData(cfLinkSource_);
    if (stored) {
      const std::vector<uint8_t> bytes = BlockBytes(stored);
      HGLOBAL copy = GlobalFromBytes(bytes.data(), bytes.size());
      IStream* stream = nullptr;
      // TRUE hands the copy to the stream, whose last Release frees it. The explicit GlobalFree is
      // therefore only for the case where no stream was made.
      if (copy && SUCCEEDED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        hasSource = built = MonikerName(stream, &source);
        stream->Release();
      } else if (copy) {
        GlobalFree(copy);
      }
    }
  }
  if (!built) return nullptr;
  // A null source leaves the name out of the descriptor; an empty user type is written as offset
  // 0.
  const std::vector<uint8_t> bytes =
      BuildObjectDescriptor(clsid, userType, hasSource ? &source : nullptr);
  return GlobalFromBytes(bytes.data(), bytes.size());
}

BOOL CBxOleClipboard::GetDescriptorClassId(CLSID* clsid) {
  HGLOBAL block = GetObjectDescriptor();
  // The block stays with this object, so it is copied rather than freed.
  if (!block || !clsid) return FALSE;
  const std::vector<uint8_t> bytes = BlockBytes(block);
  OBJECTDESCRIPTOR header{};
  if (!ReadDescriptorHeader(bytes.data(), bytes.size(), &header)) return FALSE;
  *clsid = header.clsid;
  return TRUE;
}

BOOL CBxOleClipboard::GetDescriptorUserType(std::u16string* userType) {
  HGLOBAL block = GetObjectDescriptor();
  if (!block || !userType) return FALSE;
  const std::vector<uint8_t> bytes = BlockBytes(block);
  OBJECTDESCRIPTOR header{};
  // The offset comes from the clipboard data; ReadDescriptorName checks it against the block, and
  // an offset of 0 gives FALSE.
  return ReadDescriptorHeader(bytes.data(), bytes.size(), &header) &&
                 ReadDescriptorName(bytes.data(), bytes.size(), header.dwFullUserTypeName, userType)
             ? TRUE
             : FALSE;
}

BOOL CBxOleClipboard::GetDescriptorSourceOfCopy(std::u16string* source) {
  // Cleared first, so that a failure leaves an empty text and not the caller's old one.
  if (source) source->clear();
  HGLOBAL block = GetObjectDescriptor();
  if (!block || !source) return FALSE;
  const std::vector<uint8_t> bytes = BlockBytes(block);
  OBJECTDESCRIPTOR header{};
  return ReadDescriptorHeader(bytes.data(), bytes.size(), &header) &&
                 ReadDescriptorName(bytes.data(), bytes.size(), header.dwSrcOfCopy, source)
             ? TRUE
             : FALSE;
}

DWORD CBxOleClipboard::GetDescriptorDrawAspect() {
  HGLOBAL block = GetObjectDescriptor();
  if (!block) return 0;
  const std::vector<uint8_t> bytes = BlockBytes(block);
  OBJECTDESCRIPTOR header{};
  // 0 is none of the DVASPECT values, so it can stand for "no descriptor".
  return ReadDescriptorHeader(bytes.data(), bytes.size(), &header) ? header.dwDrawAspect : 0;
}

BOOL CBxOleClipboard::IsIconAspect() {
  return GetDescriptorDrawAspect() == DVASPECT_ICON ? TRUE : FALSE;
}

int CBxOleClipboard::GetPasteIconInfo(std::string* iconFile, std::string* label) {
  // The result is kept until ClearPasteIcon resets the flag, which Refresh does on a clipboard
  // change.
  if (!iconRead_) {
    iconFile_ = "OLE2.DLL";
    label_ = "OLE2Link";
    iconIndex_ = 0;
    bool fromMetafile = false;
    if (IsIconAspect()) {
      IDataObject* data = nullptr;
      if (SUCCEEDED(OleGetClipboard(&data)) && data) {
        FORMATETC request = FormatOf(CF_METAFILEPICT, DVASPECT_ICON, TYMED_MFPICT);
        STGMEDIUM medium{};
        if (data->GetData(&request, &medium) == S_OK) {
          // The size is checked before the block is read as a METAFILEPICT. mfp is non-null only
          // while the lock is held, which is why it decides about GlobalUnlock below.
          const HGLOBAL picture = medium.tymed == TYMED_MFPICT ? medium.hGlobal : nullptr;
          const auto* mfp = picture && GlobalSize(picture) >= sizeof(METAFILEPICT)
                                ? static_cast<const METAFILEPICT*>(GlobalLock(picture))
                                : nullptr;
          PasteIconComments comments;
          if (mfp && ReadPasteIconComments(mfp->hMF, &comments)) {
            fromMetafile = true;
            // Each part replaces its default only if the comments gave it: with a label alone, the
            // file stays "OLE2.DLL" and the index 0.
            if (comments.hasFile) iconFile_ = comments.file;
            if (comments.hasIndex) iconIndex_ = comments.index;
            if (comments.hasLabel) label_ = comments.label;
          }
          if (mfp) GlobalUnlock(picture);
          ReleaseStgMedium(&medium);
        }
        data->Release();
      }
    }
    CLSID clsid{};
    // The registry is asked only when the metafile gave nothing usable, and it needs a class id
    // other than the null one.
    if (!fromMetafile && GetDescriptorClassId(&clsid) && clsid != CLSID{}) {
      LPOLESTR file = nullptr;
      int index = 0;
      if (GetIconSource(clsid, &file, &index)) {
        iconFile_ = AnsiFromWide(file);
        iconIndex_ = index;
        CoTaskMemFree(file);
      }
      LPOLESTR name = nullptr;
      // Without a registered user type the label becomes empty; the default "OLE2Link" is not kept
      // for a known class.
      label_ = SUCCEEDED(OleRegGetUserType(clsid, USERCLASSTYPE_FULL, &name)) && name
                   ? AnsiFromWide(name)
                   : std::string();
      CoTaskMemFree(name);
    }
    // Set even when only the defaults were found, so a failed read is not repeated on every call.
    iconRead_ = true;
  }
  // Either text may be left out by passing null; the index is returned in any case.
  if (iconFile) *iconFile = iconFile_;
  if (label) *label = label_;
  return iconIndex_;
}

CBxOleClipboard* GetOleClipboard() {
  if (!processClipboard) {
    processClipboard = new CBxOleClipboard;
    // The viewer window belongs to the thread of the first call, so that thread has to process
    // messages for Refresh to run. The object is returned even when the watching could not start.
    processClipboard->StartWatching();
  }
  return processClipboard;
}

void DestroyOleClipboard() {
  // Pointers from GetOleClipboard are invalid after this. Deleting null does nothing, and a later
  // GetOleClipboard makes a new object.
  delete processClipboard;
  processClipboard = nullptr;
}

}  // namespace core
