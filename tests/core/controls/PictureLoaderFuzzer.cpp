// Feeds mutated picture files to the picture loader's byte readers: the
// detection, the bitmap reader and the metafile checks. Whatever they take
// must agree with itself: a bitmap read is a packed bitmap whose header,
// table and rows fit its bytes exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "PictureBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const int format =
      bxpicture::DetectFormat(file.first(std::min(size, bxpicture::kDetectBytes)), u"C:\\P\\A.WMF");
  if (format < bxpicture::kNoPicture || format > bxpicture::kMetafile) std::abort();
  std::vector<uint8_t> dib;
  if (bxpicture::ReadBitmapFile(file, &dib)) {
    bxpicture::DibLayout layout;
    if (!bxpicture::ReadDibLayout(dib, &layout)) std::abort();
    const size_t rows = static_cast<size_t>(layout.height < 0 ? -layout.height : layout.height);
    if (layout.pixelsAt + layout.stride * rows != dib.size()) std::abort();
  } else if (!dib.empty()) {
    std::abort();
  }
  bxpicture::Bounds bounds;
  bxpicture::CheckEnhancedMetafile(file, &bounds);
  bxpicture::CheckWindowsMetafile(file);
  std::vector<uint8_t> metafile;
  if (bxpicture::ReadPlaceableMetafile(file, &metafile, &bounds)) {
    if (metafile.size() > size || !bxpicture::CheckWindowsMetafile(metafile)) std::abort();
  } else if (!metafile.empty()) {
    std::abort();
  }
  const bxpicture::Extent fitted = bxpicture::FitSize(
      {static_cast<int32_t>(size % 5000), static_cast<int32_t>(size % 300)}, bounds.Size());
  if (fitted.cx < 1 || fitted.cy < 1) std::abort();
  return 0;
}
