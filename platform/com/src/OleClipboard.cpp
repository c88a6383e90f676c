/*
 * Lays the OLE clipboard over the Win32 one by delayed rendering. OleSetClipboard empties the
 * clipboard in the name of an invisible window, announces the formats without data, and keeps the
 * data object and its offers in one shared state. When a reader wants a format, WM_RENDERFORMAT
 * reaches that window, which gets the data from the kept object and turns its medium into a
 * clipboard handle. OleGetClipboard gives an object that asks the kept source first and the Win32
 * clipboard second. OleFlushClipboard renders what is offered and then drops the source.
 */
#include "com/OleClipboard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "com/SimpleUnknown.h"
#include "storage/ComPtr.h"
#include "win/Clipboard.h"
#include "win/Window.h"

namespace {

using com::storage::ComPtr;

constexpr char16_t kClipboardWindowClass[] = u"BwOleClipboardWindow";
// The media whose data the Win32 clipboard can keep.
constexpr DWORD kClipboardMedia =
    TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF;

// What OleSetClipboard put on the clipboard: the data object (until it is
// flushed or let go) and the formats it offered (until the clipboard changes
// hands), each with the FORMATETC it is rendered with.
struct OleClipboardState {
  HWND window = nullptr;
  ComPtr<IDataObject> source;
  std::vector<FORMATETC> offered;
};

OleClipboardState& State() {
  static OleClipboardState state;
  return state;
}

// The pointer leads into the offered list, so it holds only until that list is cleared or
// replaced.
const FORMATETC* FindOffer(UINT format) {
  auto& offered = State().offered;
  auto it = std::find_if(offered.begin(), offered.end(),
                         [format](const FORMATETC& f) { return f.cfFormat == format; });
  return it == offered.end() ? nullptr : &*it;
}

// The medium in which the Win32 clipboard keeps a format.
DWORD NaturalMedium(UINT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
      return TYMED_GDI;
    case CF_METAFILEPICT:
      return TYMED_MFPICT;
    case CF_ENHMETAFILE:
      return TYMED_ENHMF;
    default:
      return TYMED_HGLOBAL;
  }
}

// Gives the whole stream or null: a short read frees the block, and GlobalFree returns null on
// success.
HGLOBAL StreamBytes(IStream* stream) {
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return nullptr;
  auto size = static_cast<ULONG>(stat.cbSize.QuadPart);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  // The stream may be handed over positioned at its end; without the rewind the read would come up
  // short.
  stream->Seek({}, STREAM_SEEK_SET, nullptr);
  ULONG read = 0;
  stream->Read(GlobalLock(block), size, &read);
  GlobalUnlock(block);
  return read == size ? block : GlobalFree(block);
}

// The storage written out as the bytes of a compound file.
HGLOBAL StorageBytes(IStorage* storage) {
  ComPtr<ILockBytes> bytes;
  // FALSE keeps the block alive when the lock bytes are released, since the block itself is the
  // result.
  if (FAILED(CreateILockBytesOnHGlobal(nullptr, FALSE, bytes.Receive()))) return nullptr;
  HGLOBAL block = nullptr;
  GetHGlobalFromILockBytes(bytes.get(), &block);
  ComPtr<IStorage> copy;
  HRESULT hr = StgCreateDocfileOnILockBytes(
      bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, copy.Receive());
  if (SUCCEEDED(hr)) hr = storage->CopyTo(0, nullptr, nullptr, copy.get());
  if (SUCCEEDED(hr)) hr = copy->Commit(STGC_DEFAULT);
  // The storage goes before the lock bytes it writes to, and both go before the block is handed
  // out or freed.
  copy = ComPtr<IStorage>();
  bytes = ComPtr<ILockBytes>();
  return SUCCEEDED(hr) ? block : GlobalFree(block);
}

// The Win32 clipboard's form of a medium; the medium is used up.
HANDLE ClipboardHandle(UINT format, STGMEDIUM* medium) {
  HANDLE handle = nullptr;
  switch (medium->tymed) {
    case TYMED_ISTREAM:
      handle = StreamBytes(medium->pstm);
      break;
    case TYMED_ISTORAGE:
      handle = StorageBytes(medium->pstg);
      break;
    case TYMED_HGLOBAL:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
      // Without pUnkForRelease the handle is ours to pass on, so it leaves uncopied and
      // ReleaseStgMedium, which would free it, is skipped. Otherwise the provider keeps its data
      // and the clipboard needs a duplicate. The handle members of the union overlap, so hGlobal
      // serves for bitmaps and metafiles too.
      if (!medium->pUnkForRelease) return std::exchange(medium->hGlobal, nullptr);
      handle = OleDuplicateData(medium->hGlobal, static_cast<CLIPFORMAT>(format), 0);
      break;
    default:
      break;
  }
  ReleaseStgMedium(medium);
  return handle;
}

// Runs while the reader has the clipboard open, so it sets the data without opening it. When the
// source is gone or fails, nothing is set and the reader gets no data.
void RenderFormat(UINT format) {
  const FORMATETC* offer = FindOffer(format);
  if (!offer || !State().source) return;
  // GetData takes a non-const pointer and runs the source's code; the copy stays valid even if the
  // offers change meanwhile.
  FORMATETC request = *offer;
  STGMEDIUM medium{};
  if (FAILED(State().source->GetData(&request, &medium))) return;
  HANDLE handle = ClipboardHandle(format, &medium);
  if (handle) SetClipboardData(format, handle);
}

// Can run twice in a row: OleSetClipboard calls it, and EmptyClipboard then sends
// WM_DESTROYCLIPBOARD if this window was the owner.
void LetGo() {
  auto& state = State();
  state.offered.clear();
  state.source = ComPtr<IDataObject>();
}

LRESULT ClipboardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RENDERFORMAT:
      RenderFormat(static_cast<UINT>(wParam));
      return 0;
    case WM_DESTROYCLIPBOARD:
      LetGo();
      return 0;
    case WM_DESTROY:
      LetGo();
      State().window = nullptr;
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// Makes the window on first use and again if it was destroyed. The class outlives the window, so
// its registration is checked separately.
HWND ClipboardWindow() {
  auto& state = State();
  if (state.window && IsWindow(state.window)) return state.window;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(nullptr, kClipboardWindowClass, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ClipboardWindowProc;
    wc.lpszClassName = kClipboardWindowClass;
    RegisterClassExW(&wc);
  }
  state.window = CreateWindowExW(0, kClipboardWindowClass, u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, nullptr, nullptr);
  return state.window;
}

// Opens the Win32 clipboard for the span of one call.
class ClipboardOpen {
 public:
  explicit ClipboardOpen(HWND owner) : open_(OpenClipboard(owner)) {}
  ~ClipboardOpen() {
    if (open_) CloseClipboard();
  }
  ClipboardOpen(const ClipboardOpen&) = delete;
  ClipboardOpen& operator=(const ClipboardOpen&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

// Keeps the first usable entry for each clipboard format, as Win32 holds one handle per format. A
// format listed first as a stream and again as global memory stays a stream.
std::vector<FORMATETC> ListOffers(IDataObject* data, HRESULT* hr) {
  std::vector<FORMATETC> offers;
  ComPtr<IEnumFORMATETC> formats;
  *hr = data->EnumFormatEtc(DATADIR_GET, formats.Receive());
  if (FAILED(*hr)) return offers;
  FORMATETC f;
  while (formats->Next(1, &f, nullptr) == S_OK) {
    f.ptd = nullptr;
    // The mask is 1+4+8+16+32+64 = 125, so an entry offering just TYMED_FILE (2) gives 0 and is
    // left out.
    if ((f.tymed & kClipboardMedia) &&
        std::none_of(offers.begin(), offers.end(),
                     [&f](const FORMATETC& o) { return o.cfFormat == f.cfFormat; }))
      offers.push_back(f);
  }
  return offers;
}

// The Win32 data of a format in the medium asked for, as a copy the caller
// owns.
HRESULT MediumFromClipboard(const FORMATETC& request, STGMEDIUM* medium) {
  ClipboardOpen clipboard(nullptr);
  if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
  // The handle stays the clipboard's, hence the duplicates below. For a format announced but not
  // yet rendered, this call triggers WM_RENDERFORMAT.
  HANDLE data = GetClipboardData(request.cfFormat);
  if (!data) return DV_E_FORMATETC;
  DWORD natural = NaturalMedium(request.cfFormat);
  *medium = STGMEDIUM{};
  // The natural medium wins when several are asked for: a request for global memory or a stream
  // gets global memory.
  if (request.tymed & natural) {
    medium->hGlobal = OleDuplicateData(data, request.cfFormat, 0);
    if (!medium->hGlobal) return E_OUTOFMEMORY;
    medium->tymed = natural;
    return S_OK;
  }
  // Bitmap, palette and metafile handles are not plain blocks of bytes, so no stream or storage
  // can be laid over them.
  if (natural != TYMED_HGLOBAL) return DV_E_TYMED;
  if (request.tymed & TYMED_ISTREAM) {
    HGLOBAL copy = OleDuplicateData(data, request.cfFormat, 0);
    // TRUE makes the stream free the copy on its release; if the stream can't be made, the copy is
    // still ours to free.
    if (!copy || FAILED(CreateStreamOnHGlobal(copy, TRUE, &medium->pstm))) {
      GlobalFree(copy);
      return E_OUTOFMEMORY;
    }
    medium->tymed = TYMED_ISTREAM;
    return S_OK;
  }
  if (request.tymed & TYMED_ISTORAGE) {
    ComPtr<ILockBytes> bytes;
    HGLOBAL copy = OleDuplicateData(data, request.cfFormat, 0);
    if (!copy || FAILED(CreateILockBytesOnHGlobal(copy, TRUE, bytes.Receive()))) {
      GlobalFree(copy);
      return E_OUTOFMEMORY;
    }
    // The lock bytes own the copy by now, so a failure here needs no GlobalFree. Bytes that are no
    // compound file end up as DV_E_FORMATETC.
    HRESULT hr = StgOpenStorageOnILockBytes(
        bytes.get(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &medium->pstg);
    if (FAILED(hr)) return DV_E_FORMATETC;
    medium->tymed = TYMED_ISTORAGE;
    return S_OK;
  }
  return DV_E_TYMED;
}

// The data object that OleGetClipboard gives.
class ClipboardDataObject final : public com::SimpleUnknown<IDataObject, IID_IDataObject> {
 public:
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    // While this process holds the source, it is asked directly, without opening the clipboard; a
    // result other than S_OK falls through to Win32.
    if (State().source && State().source->GetData(format, medium) == S_OK) return S_OK;
    return MediumFromClipboard(*format, medium);
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (State().source && State().source->QueryGetData(format) == S_OK) return S_OK;
    if (!IsClipboardFormatAvailable(format->cfFormat)) return DV_E_FORMATETC;
    DWORD natural = NaturalMedium(format->cfFormat);
    // Mirrors what MediumFromClipboard can build. A stream request (4) fits a global memory
    // format, whose mask is 1+4+8 = 13, but not CF_BITMAP, whose mask is 16.
    DWORD usable =
        natural == TYMED_HGLOBAL ? TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE : natural;
    return format->tymed & usable ? S_OK : DV_E_TYMED;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
    if (!in || !out) return E_INVALIDARG;
    *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (!formats) return E_INVALIDARG;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    // The offers come first with their own FORMATETC, then the Win32 formats not among them, such
    // as those the system synthesizes. If the clipboard can't be opened, the offers alone are
    // listed.
    std::vector<FORMATETC> list = State().offered;
    ClipboardOpen clipboard(nullptr);
    if (clipboard.IsOpen()) {
      for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) {
        if (!FindOffer(f))
          list.push_back(
              {static_cast<CLIPFORMAT>(f), nullptr, DVASPECT_CONTENT, -1, NaturalMedium(f)});
      }
    }
    return CreateFormatEnumerator(static_cast<UINT>(list.size()), list.data(), formats);
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
};

}  // namespace

HRESULT OleSetClipboard(IDataObject* data) {
  HWND window = ClipboardWindow();
  // The window must own the clipboard when it is emptied, or the system would have no one to ask
  // for the announced formats.
  ClipboardOpen clipboard(window);
  if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
  // The new data object is held before the old one is let go: they may be
  // the same object.
  auto next = ComPtr<IDataObject>::Share(data);
  LetGo();
  if (!EmptyClipboard()) return CLIPBRD_E_CANT_EMPTY;
  // A null data object just empties the clipboard.
  if (!next) return S_OK;
  HRESULT hr = S_OK;
  std::vector<FORMATETC> offers = ListOffers(next.get(), &hr);
  if (FAILED(hr)) return hr;
  for (const FORMATETC& f : offers) {
    // The null handle promises the format; its data is made when someone asks for it.
    if (!SetClipboardData(f.cfFormat, nullptr)) return CLIPBRD_E_CANT_SET;
  }
  // Stored after EmptyClipboard, whose WM_DESTROYCLIPBOARD would otherwise clear the new state.
  State().offered = std::move(offers);
  State().source = std::move(next);
  return S_OK;
}

namespace {
HRESULT& GetClipboardFailure() {
  static HRESULT failure = S_OK;
  return failure;
}
}  // namespace

// A failure code makes OleGetClipboard return it, with a null object, until a success code is set.
void BwSetOleGetClipboardFailure(HRESULT failure) { GetClipboardFailure() = failure; }

HRESULT OleGetClipboard(IDataObject** data) {
  if (!data) return E_INVALIDARG;
  if (FAILED(GetClipboardFailure())) {
    *data = nullptr;
    return GetClipboardFailure();
  }
  *data = new ClipboardDataObject;
  return S_OK;
}

HRESULT OleFlushClipboard() {
  if (!State().source) return S_OK;
  ClipboardOpen clipboard(ClipboardWindow());
  if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
  // Reading a format not yet rendered makes the system ask the window for it, which leaves the
  // data on the clipboard. The loop runs over a copy because rendering calls the source's code.
  for (const FORMATETC& f : std::vector<FORMATETC>(State().offered)) GetClipboardData(f.cfFormat);
  // The offers stay, so the formats are still listed with the FORMATETC they were offered with.
  State().source = ComPtr<IDataObject>();
  return S_OK;
}

// Compares interface pointers. Null is never current, even when no source is held, and after a
// flush the answer is S_FALSE.
HRESULT OleIsCurrentClipboard(IDataObject* data) {
  return data && State().source.get() == data ? S_OK : S_FALSE;
}

namespace {

bool Offers(IDataObject* data, const char* name, CLIPFORMAT standard, DWORD tymed) {
  FORMATETC format{};
  // Registering a name already known returns its existing number, so this doubles as a lookup.
  format.cfFormat = name ? static_cast<CLIPFORMAT>(RegisterClipboardFormatA(name)) : standard;
  format.dwAspect = DVASPECT_CONTENT;
  format.lindex = -1;
  format.tymed = tymed;
  return data->QueryGetData(&format) == S_OK;
}

}  // namespace

// Embeddable data wins over pictures: an object with both Embed Source and CF_DIB gives S_OK, one
// with CF_DIB alone OLE_S_STATIC.
HRESULT OleQueryCreateFromData(IDataObject* data) {
  if (!data) return S_FALSE;
  if (Offers(data, "Embedded Object", 0, TYMED_ISTORAGE) ||
      Offers(data, "Embed Source", 0, TYMED_ISTORAGE) ||
      Offers(data, "FileName", 0, TYMED_HGLOBAL)) {
    return S_OK;
  }
  if (Offers(data, nullptr, CF_METAFILEPICT, TYMED_MFPICT) ||
      Offers(data, nullptr, CF_ENHMETAFILE, TYMED_ENHMF) ||
      Offers(data, nullptr, CF_DIB, TYMED_HGLOBAL) || Offers(data, nullptr, CF_BITMAP, TYMED_GDI)) {
    return OLE_S_STATIC;
  }
  return S_FALSE;
}

// A file name serves for linking as well as embedding, so FileName alone gives S_OK from both
// queries.
HRESULT OleQueryLinkFromData(IDataObject* data) {
  if (!data) return S_FALSE;
  return Offers(data, "Link Source", 0, TYMED_ISTREAM) || Offers(data, "FileName", 0, TYMED_HGLOBAL)
             ? S_OK
             : S_FALSE;
}
