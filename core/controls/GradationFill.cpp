#include "GradationFill.h"

#include "bwgci/GciDraw.h"
#include "bwmisc32/MiscGradation.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"

namespace {

constexpr uint16_t kStartPosition = 0;
constexpr uint16_t kEndPosition = 100;
constexpr COLORREF kShapeStart = 0x000000;
constexpr COLORREF kShapeEnd = 0xFFFFFF;

void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

BxGradationStops BxTableStops(const CBxTransitionColorTable& table) {
  BxGradationStops stops;
  for (int i = 1; i <= table.Count(); ++i) {
    const CBxTransitionColor* color = table.GetAt(i);
    stops.emplace_back(static_cast<uint16_t>(color->Position()), color->Color());
  }
  stops.emplace_back(kStartPosition, table.SecondColor());
  stops.emplace_back(kEndPosition, table.FirstColor());
  return stops;
}

BxGradationStops BxShapeStops() {
  return {{kStartPosition, kShapeStart}, {kEndPosition, kShapeEnd}};
}

std::vector<uint8_t> BxGradationDescription(const CxbwGradation& shape,
                                            const BxGradationStops& stops) {
  std::vector<uint8_t> bytes(kMiscGradationHeaderBytes + stops.size() * kMiscGradationStopBytes, 0);
  Put16(bytes, 0, static_cast<uint32_t>(shape.Kind() - 1));
  Put16(bytes, 2, static_cast<uint32_t>(shape.Angle()));
  Put32(bytes, 4, static_cast<uint32_t>(shape.FirstPercentage()));
  Put32(bytes, 8, static_cast<uint32_t>(shape.SecondPercentage()));
  Put16(bytes, 12, static_cast<uint32_t>(stops.size()));
  for (size_t i = 0; i < stops.size(); ++i) {
    const size_t at = kMiscGradationHeaderBytes + i * kMiscGradationStopBytes;
    Put16(bytes, at, stops[i].first);
    Put32(bytes, at + 4, stops[i].second);
  }
  return bytes;
}

BOOL BxPaintGradation(HGCI context, const RECT& rect, const std::vector<uint8_t>& description,
                      bool throughImage) {
  MiscGradationPattern pattern{};
  if (!MiscMakeGradationPattern(&rect, description.data(), description.size(), &pattern)) {
    return FALSE;
  }
  BOOL drawn = FALSE;
  if (const auto* pixels = static_cast<const COLORREF*>(GlobalLock(pattern.pixels))) {
    if (!throughImage) {
      drawn = GciDrawImage(context, rect.left, rect.top, pattern.width, pattern.height, pixels);
    } else {
      GciBitmapDescription image{pattern.width, pattern.height, 24, 0, nullptr, 0};
      HGCI offScreen = GciCreateBitmap(nullptr, &image);
      HDC from = nullptr;
      HDC to = nullptr;
      if (offScreen && GciGetDC(offScreen, &from) && GciGetDC(context, &to) &&
          GciDrawImage(offScreen, 0, 0, pattern.width, pattern.height, pixels)) {
        drawn = BitBlt(to, rect.left, rect.top, pattern.width, pattern.height, from, 0, 0, SRCCOPY);
      }
      if (offScreen) GciFreeBitmap(offScreen);
    }
    GlobalUnlock(pattern.pixels);
  }
  GlobalFree(pattern.pixels);
  return drawn;
}
