#include "PictureView.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "bwtrfd/PictureEncoders.h"
#include "win/Paths.h"
#include "win/SystemInfo.h"

namespace outside {

namespace {

// The size of the header that opens a packed DIB; the pixel rows follow.
constexpr size_t kDibHeaderSize = 40;

struct Placement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Where a picture of the size lies in the box: centred, at its own size
// when it fits, else as large as fits with its proportion kept (at least a
// pixel each way).
Placement PlaceInBox(int width, int height, const RECTL& box) {
  const int64_t boxWidth = box.right - box.left;
  const int64_t boxHeight = box.bottom - box.top;
  int64_t shownWidth = width;
  int64_t shownHeight = height;
  if (shownWidth > boxWidth || shownHeight > boxHeight) {
    if (shownWidth * boxHeight > shownHeight * boxWidth) {
      shownHeight = std::max<int64_t>(1, shownHeight * boxWidth / shownWidth);
      shownWidth = boxWidth;
    } else {
      shownWidth = std::max<int64_t>(1, shownWidth * boxHeight / shownHeight);
      shownHeight = boxHeight;
    }
  }
  return {static_cast<int>(box.left + (boxWidth - shownWidth) / 2),
          static_cast<int>(box.top + (boxHeight - shownHeight) / 2), static_cast<int>(shownWidth),
          static_cast<int>(shownHeight)};
}

std::optional<std::vector<uint8_t>> ReadFile(const std::u16string& path) {
  const std::optional<std::string> file = win::LinuxPathFromWindows(path);
  if (path.empty() || !file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void PictureView::Show(const std::u16string& path) {
  picture_ = bwtrfd::DecodedImage{};
  dib_.clear();
  if (const std::optional<std::vector<uint8_t>> bytes = ReadFile(path)) {
    if (bwtrfd::DecodeImage(*bytes, &picture_) == bwtrfd::DecodeResult::kDone) {
      dib_ = bwtrfd::PackedDib24(picture_);
    } else {
      picture_ = bwtrfd::DecodedImage{};
    }
  }
  advise_.SendOnViewChange(DVASPECT_CONTENT);
}

HRESULT PictureView::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC drawDc,
                          LPCRECTL bounds, LPCRECTL, BOOL (*)(ULONG_PTR), ULONG_PTR) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!drawDc || !bounds) return E_INVALIDARG;
  const RECT box{bounds->left, bounds->top, bounds->right, bounds->bottom};
  ::FillRect(drawDc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
  if (dib_.empty() || box.right <= box.left || box.bottom <= box.top) return S_OK;
  const Placement at = PlaceInBox(picture_.width, picture_.height, *bounds);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib_.data());
  // A shrunk picture keeps its colours: dropped pixels are not mixed into
  // the ones kept.
  const int oldMode = ::SetStretchBltMode(drawDc, STRETCH_DELETESCANS);
  const int drawn =
      ::StretchDIBits(drawDc, at.left, at.top, at.width, at.height, 0, 0, picture_.width,
                      picture_.height, dib_.data() + kDibHeaderSize, info, DIB_RGB_COLORS, SRCCOPY);
  ::SetStretchBltMode(drawDc, oldMode);
  return drawn == 0 ? VIEW_E_DRAW : S_OK;
}

}  // namespace outside
