/*
 * Turns the selected picture into vectors through a dialog and puts the figure on the selected
 * one. ImageVectorizeCommand loads the library, fetches a top-down copy of the picture, hands both
 * to the dialog and, after OK, passes the dialog's vectors on in a VectorRecord. The library
 * entries are one static set for the process; GetSelectedImageTopDown calls one of them, so the
 * load has to come first. VectorizeScope frees the results and unloads the library at the end.
 */
#include "ImageVectorizeCommand.h"

#include <cstdlib>
#include <cstring>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/StatusElements.h"
#include "../dialogs/ImageVectorizeDialog.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/WellKnownProxies.h"
#include "bwgci/GciDraw.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Modules.h"
#include "win/PointerHandles.h"
#include "zadaruzi/Zadaruzi.h"

namespace core {

namespace {

constexpr char16_t kVectorizeLibraryName[] = u"ZADARUZI.DLL";
constexpr uint32_t kLibraryMissingMessage = 0x02020BC1;
constexpr uint32_t kNoPictureMessage = 0x020209BD;
constexpr LONG kBackgroundColourCode = 43;
constexpr WORD kPictureBits = 24;
constexpr size_t kPackedHeaderBytes = 40;
constexpr int kVectorizeDone = 1;
constexpr int kVectorizeNotDone = 2;

struct VectorizeLibrary {
  HMODULE module = nullptr;
  zadaruzi::VectorizeEntries entries;
};

VectorizeLibrary& Library() {
  static VectorizeLibrary library;
  return library;
}

template <typename Entry>
bool Bind(HMODULE module, size_t index, Entry& entry) {
  // The index must fit the entry's place in kVectorizeEntryNames: the cast takes whatever address
  // is found, so a swapped index would bind a function under the wrong type without any error.
  entry = reinterpret_cast<Entry>(GetProcAddress(module, zadaruzi::kVectorizeEntryNames[index]));
  return entry != nullptr;
}

// The dialog's results are handed back and the library unloaded when the
// command ends, also when an error travels on.
struct VectorizeScope {
  explicit VectorizeScope(CImageVectorizeDialog& d) : dialog(d) {}
  CImageVectorizeDialog& dialog;
  VectorizeScope(const VectorizeScope&) = delete;
  VectorizeScope& operator=(const VectorizeScope&) = delete;
  ~VectorizeScope() {
    // Results go first because the dialog holds a pointer to the entries, which the unload clears.
    dialog.FreeResults();
    UnloadVectorizeLibrary();
  }
};

// PutFigOnSelectFig's record {vectors, composite, keep} in a global block
// named by a pointer handle, as the component reads it.
class VectorRecord {
 public:
  VectorRecord(uint32_t vectors, int32_t composite, int32_t keep) {
    block_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(int32_t) * 3);
    if (!block_) return;
    if (auto* words = static_cast<int32_t*>(GlobalLock(block_))) {
      words[0] = static_cast<int32_t>(vectors);
      words[1] = composite;
      words[2] = keep;
      GlobalUnlock(block_);
    }
    handle_ = BwRegisterPointer(block_);
  }
  ~VectorRecord() {
    // The handle goes before the block, so it does not name freed memory at any time.
    if (handle_) BwUnregisterPointer(handle_);
    if (block_) GlobalFree(block_);
  }
  VectorRecord(const VectorRecord&) = delete;
  VectorRecord& operator=(const VectorRecord&) = delete;
  DWORD Handle() const { return handle_; }

 private:
  HGLOBAL block_ = nullptr;
  DWORD handle_ = 0;
};

}  // namespace

BOOL LoadVectorizeLibrary() {
  VectorizeLibrary& library = Library();
  if (library.module) return TRUE;
  library.module = LoadLibraryW(kVectorizeLibraryName);
  HMODULE module = library.module;
  zadaruzi::VectorizeEntries& e = library.entries;
  // In the library's order; the first missing entry ends the binding.
  const bool bound = module && Bind(module, 0, e.reverseScanLine) && Bind(module, 1, e.grayScale) &&
                     Bind(module, 2, e.sobelFilter) && Bind(module, 3, e.getBinalizeLevel) &&
                     Bind(module, 4, e.binalize) && Bind(module, 5, e.thinning) &&
                     Bind(module, 6, e.lineSegmentation) && Bind(module, 7, e.freeLineSegment) &&
                     Bind(module, 8, e.vectorize) && Bind(module, 9, e.freeVector) &&
                     Bind(module, 10, e.vectorToEmf) && Bind(module, 11, e.autoCloseVector) &&
                     Bind(module, 12, e.setDispGaugeDlg) && Bind(module, 13, e.setOutBorderColor);
  if (!bound) {
    UnloadVectorizeLibrary();
    return FALSE;
  }
  return TRUE;
}

BOOL UnloadVectorizeLibrary() {
  VectorizeLibrary& library = Library();
  // Also runs after a partly failed binding, so no entry keeps an address in an unloaded module.
  library.entries = zadaruzi::VectorizeEntries{};
  const BOOL freed = library.module ? FreeLibrary(library.module) : FALSE;
  library.module = nullptr;
  return freed;
}

// The library must already be loaded. The caller gets a malloc block of a 40-byte header and
// 24-bit rows, or null.
void* GetSelectedImageTopDown() {
  const CEditSetupProxy setup;
  // The picture comes as the pointer handle of a bitmap of the graphics
  // library, which is ours to free from here on.
  const auto handle = static_cast<DWORD>(setup.GetSelectImageFig(true));
  auto picture = static_cast<HGCI>(handle ? BwPointerFromHandle(handle) : nullptr);
  if (!picture) return nullptr;
  // Each way out below this point calls it once; the handle is dropped before the bitmap it names.
  const auto release = [&] {
    BwUnregisterPointer(handle);
    GciFreeBitmap(picture);
  };
  BITMAPINFOHEADER header{};
  if (!GciGetDibHeader(picture, kPictureBits, &header)) {
    release();
    return nullptr;
  }
  // 24-bit pixels need no colour table, so the bits follow the header directly. A picture of 101
  // by 50 has rows of 303 bytes padded to 304, giving 15200 + 40 = 15240.
  const size_t size = size_t(header.biSizeImage) + kPackedHeaderBytes;
  auto* bottomUp = static_cast<uint8_t*>(std::malloc(size));
  void* topDown = std::malloc(size);
  if (!bottomUp || !topDown) {
    std::free(bottomUp);
    std::free(topDown);
    release();
    return nullptr;
  }
  const BOOL copied =
      GciGetDibBits(picture, kPictureBits, bottomUp + kPackedHeaderBytes, header.biSizeImage);
  std::memcpy(bottomUp, &header, kPackedHeaderBytes);
  // 0 means success; a failed copy is turned into 1 so that the test below covers both.
  const int32_t reversed = copied ? Library().entries.reverseScanLine(bottomUp, topDown) : 1;
  release();
  std::free(bottomUp);
  if (reversed != 0) {
    std::free(topDown);
    return nullptr;
  }
  return topDown;
}

int ImageVectorizeCommand(uint32_t) {
  CImageVectorizeDialog dialog;
  // Made after the dialog and so ended before it, while the dialog's results can still be given
  // back.
  const VectorizeScope scope(dialog);
  if (!LoadVectorizeLibrary()) {
    ReportError(kLibraryMissingMessage, 1, nullptr);
    return kVectorizeNotDone;
  }
  void* image = GetSelectedImageTopDown();
  if (!image) {
    ReportError(kNoPictureMessage, 1, nullptr);
    return kVectorizeNotDone;
  }
  COLORREF background = 0;
  DocumentAccessExecuteByCode(kBackgroundColourCode, nullptr, &background);
  dialog.library = &Library().entries;
  dialog.background = background;
  // Nothing here frees the picture after this call, not even on cancel; it is the dialog's from
  // now on.
  dialog.TakeImage(image);
  if (RunDialogById(kImageVectorizeDialogId, &dialog, nullptr) != IDOK) return kVectorizeNotDone;
  const CBusyState busy;
  if (dialog.vectors) {
    // The record lives to the end of this block, so handle and memory outlast the put and are gone
    // before the scope frees the vectors.
    const VectorRecord record(dialog.vectors, dialog.composite, dialog.keepOriginal);
    CEditSetupProxy().PutFigOnSelectFig(static_cast<int32_t>(record.Handle()));
  }
  return kVectorizeDone;
}

}  // namespace core
