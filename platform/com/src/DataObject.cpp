/*
 * Copies and frees the data that OLE transfers carry, and lists the formats an object offers.
 * OleDuplicateData picks a copy routine by clipboard format, while com::CopyStgMedium goes by the
 * kind of medium. The two sides agree on pUnkForRelease: a handle in a medium that carries one is
 * shared when copied, and ReleaseStgMedium then releases that object instead of freeing the
 * handle.
 */
#include "com/DataObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "com/SimpleUnknown.h"
#include "win/Gdi.h"

namespace {

// A source that cannot be locked gives null. The copy has the source's GlobalSize, which may
// exceed the size first asked for.
HGLOBAL CopyBlock(HGLOBAL source) {
  const void* bytes = GlobalLock(source);
  if (!bytes) return nullptr;
  SIZE_T size = GlobalSize(source);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (copy) {
    std::memcpy(GlobalLock(copy), bytes, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(source);
  return copy;
}

// Goes through a 32-bit pixel buffer into a new bitmap of the source's depth, so the two share no
// pixels. Null means that a step failed.
HBITMAP CopyBitmap(HBITMAP source) {
  BITMAP bm{};
  if (!GetObjectW(source, sizeof bm, &bm)) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = -bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // 32-bit rows need no padding, so width times height elements hold the image: 10 by 4 pixels
  // take 40 elements, and GetDIBits must report 4 lines.
  std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  HBITMAP copy = nullptr;
  if (GetDIBits(dc, source, 0, bm.bmHeight, pixels.data(), &info, DIB_RGB_COLORS) == bm.bmHeight) {
    copy = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, bm.bmBitsPixel, nullptr);
    if (copy &&
        SetDIBits(dc, copy, 0, bm.bmHeight, pixels.data(), &info, DIB_RGB_COLORS) != bm.bmHeight) {
      DeleteObject(copy);
      copy = nullptr;
    }
  }
  DeleteDC(dc);
  return copy;
}

HGLOBAL CopyMetafilePicture(HGLOBAL source) {
  HGLOBAL copy = CopyBlock(source);
  if (!copy) return nullptr;
  bool ok = GlobalSize(copy) >= sizeof(METAFILEPICT);
  if (ok) {
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(copy));
    // The copied block still holds the source's metafile handle. A handle of its own keeps the two
    // pictures from deleting the same metafile.
    picture->hMF = CopyMetaFileW(picture->hMF, nullptr);
    ok = picture->hMF != nullptr;
    GlobalUnlock(copy);
  }
  // GlobalFree returns null on success, so the failure path frees the block and yields null at
  // once.
  return ok ? copy : GlobalFree(copy);
}

// The metafile has to go first, since its handle is stored inside the block.
void FreeMetafilePicture(HGLOBAL picture) {
  if (GlobalSize(picture) >= sizeof(METAFILEPICT)) {
    DeleteMetaFile(static_cast<const METAFILEPICT*>(GlobalLock(picture))->hMF);
    GlobalUnlock(picture);
  }
  GlobalFree(picture);
}

class FormatEnumerator final : public com::SimpleUnknown<IEnumFORMATETC, IID_IEnumFORMATETC> {
 public:
  FormatEnumerator(std::vector<FORMATETC> formats, size_t position)
      : formats_(std::move(formats)), position_(position) {}

  HRESULT Next(ULONG count, FORMATETC* items, ULONG* fetched) override {
    if (!items || (count > 1 && !fetched)) return E_POINTER;
    // What is left of the list caps the count: with 5 formats at position 3, a request for 4
    // yields 2 and S_FALSE.
    ULONG n = static_cast<ULONG>(std::min<size_t>(count, formats_.size() - position_));
    std::copy_n(formats_.begin() + static_cast<std::ptrdiff_t>(position_), n, items);
    position_ += n;
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    size_t n = std::min<size_t>(count, formats_.size() - position_);
    position_ += n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** clone) override {
    if (!clone) return E_POINTER;
    *clone = new FormatEnumerator(formats_, position_);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> formats_;
  size_t position_;
};

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL:
        if (medium->hGlobal) GlobalFree(medium->hGlobal);
        break;
      case TYMED_ISTREAM:
        if (medium->pstm) medium->pstm->Release();
        break;
      case TYMED_ISTORAGE:
        if (medium->pstg) medium->pstg->Release();
        break;
      case TYMED_GDI:
        if (medium->hBitmap) DeleteObject(medium->hBitmap);
        break;
      case TYMED_MFPICT:
        if (medium->hMetaFilePict) FreeMetafilePicture(medium->hMetaFilePict);
        break;
      case TYMED_ENHMF:
        if (medium->hEnhMetaFile) DeleteEnhMetaFile(medium->hEnhMetaFile);
        break;
      default:
        break;
    }
  }
  // The handles share a union, so clearing hGlobal clears them too, and a second call finds
  // nothing to free.
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT) {
  if (!source) return nullptr;
  switch (format) {
    case CF_BITMAP:
      return CopyBitmap(static_cast<HBITMAP>(source));
    case CF_PALETTE:
      return nullptr;
    case CF_ENHMETAFILE:
      return CopyEnhMetaFileW(static_cast<HENHMETAFILE>(source), nullptr);
    case CF_METAFILEPICT:
      return CopyMetafilePicture(source);
    default:
      return CopyBlock(source);
  }
}

HRESULT CreateFormatEnumerator(UINT count, const FORMATETC* formats, IEnumFORMATETC** enumerator) {
  if (!enumerator || (count && !formats)) return E_INVALIDARG;
  std::vector<FORMATETC> copy(formats, formats + count);
  // The copied structures would otherwise still point at device data that the caller owns.
  for (auto& f : copy) f.ptd = nullptr;
  *enumerator = new FormatEnumerator(std::move(copy), 0);
  return S_OK;
}

namespace com {

// The copy is built in a local, so a failure leaves *to as it was.
HRESULT CopyStgMedium(const STGMEDIUM& from, CLIPFORMAT format, STGMEDIUM* to) {
  if (!to) return E_POINTER;
  STGMEDIUM copy{};
  copy.tymed = from.tymed;
  copy.pUnkForRelease = from.pUnkForRelease;
  switch (from.tymed) {
    case TYMED_HGLOBAL:
      copy.hGlobal = from.pUnkForRelease ? from.hGlobal : CopyBlock(from.hGlobal);
      break;
    case TYMED_ISTREAM:
      if (from.pstm && FAILED(from.pstm->Clone(&copy.pstm))) return E_OUTOFMEMORY;
      // A clone starts at the source's seek position, so it is rewound for its reader.
      if (copy.pstm) copy.pstm->Seek({}, STREAM_SEEK_SET, nullptr);
      break;
    case TYMED_ISTORAGE:
      copy.pstg = from.pstg;
      if (copy.pstg) copy.pstg->AddRef();
      break;
    case TYMED_GDI:
      copy.hBitmap = from.pUnkForRelease
                         ? from.hBitmap
                         : static_cast<HBITMAP>(OleDuplicateData(from.hBitmap, format, 0));
      break;
    case TYMED_MFPICT:
      copy.hMetaFilePict =
          from.pUnkForRelease ? from.hMetaFilePict : CopyMetafilePicture(from.hMetaFilePict);
      break;
    case TYMED_ENHMF:
      copy.hEnhMetaFile =
          from.pUnkForRelease ? from.hEnhMetaFile : CopyEnhMetaFileW(from.hEnhMetaFile, nullptr);
      break;
    case TYMED_NULL:
      break;
    default:
      return DV_E_TYMED;
  }
  // Handles and interface pointers share a union, so this one test covers the media handled above.
  if (from.tymed != TYMED_NULL && !copy.hGlobal) return E_OUTOFMEMORY;
  if (copy.pUnkForRelease) copy.pUnkForRelease->AddRef();
  *to = copy;
  return S_OK;
}

// An lindex of -1 on either side matches any index. The media need one bit in common: an offer of
// HGLOBAL and ISTREAM (1 | 4 = 5) serves a request for ISTREAM (4).
bool FormatServes(const FORMATETC& offer, const FORMATETC& request) {
  return offer.cfFormat == request.cfFormat && offer.dwAspect == request.dwAspect &&
         (offer.lindex == -1 || request.lindex == -1 || offer.lindex == request.lindex) &&
         (offer.tymed & request.tymed) != 0;
}

}  // namespace com
