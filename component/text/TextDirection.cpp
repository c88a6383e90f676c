// The writing direction's mapping between document coordinates and the
// layout space, in which lines run along x and follow one another along
// increasing y: vertical frames turn a quarter, upside-down frames reflect
// about the rotation centre, and the turned one-line kinds turn about it.
#include <algorithm>
#include <cstdint>

#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"

namespace {

constexpr int kCompositionAt = 36;
constexpr uint16_t kDirectionMask = 0x0007;

int32_t Wide(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

int CTextFrameEditor::LayoutDirection() const {
  return shared::ReadU16LE(record_.data() + kCompositionAt) & kDirectionMask;
}

void CTextFrameEditor::DocToLayoutPoint(int32_t* x, int32_t* y) const {
  const int64_t px = *x, py = *y, cx = rotationCentre_.x, cy = rotationCentre_.y;
  switch (LayoutDirection()) {
    case 0:
      *x = Wide(py);
      *y = Wide(-px);
      break;
    case 3:
      *x = Wide(2 * cx - px);
      *y = Wide(2 * cy - py);
      break;
    case 4:
    case 6:
      *x = Wide(py + cx - cy);
      *y = Wide(cx + cy - px);
      break;
    case 5:
      *x = Wide(cx + cy - py);
      *y = Wide(px + cy - cx);
      break;
    default:
      break;
  }
}

void CTextFrameEditor::LayoutToDocPoint(int32_t* x, int32_t* y) const {
  const int64_t px = *x, py = *y, cx = rotationCentre_.x, cy = rotationCentre_.y;
  switch (LayoutDirection()) {
    case 0:
      *x = Wide(-py);
      *y = Wide(px);
      break;
    case 3:
      *x = Wide(2 * cx - px);
      *y = Wide(2 * cy - py);
      break;
    case 4:
    case 6:
      *x = Wide(cx + cy - py);
      *y = Wide(px + cy - cx);
      break;
    case 5:
      *x = Wide(py + cx - cy);
      *y = Wide(cx + cy - px);
      break;
    default:
      break;
  }
}

bool CTextFrameEditor::MapsUnchanged() const {
  const int direction = LayoutDirection();
  return direction == 1 || direction == 2;
}

namespace {

void Normalise(FDMRECT* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

}  // namespace

void CTextFrameEditor::DocToLayoutRect(FDMRECT* r) const {
  if (MapsUnchanged()) return;
  DocToLayoutPoint(&r->left, &r->top);
  DocToLayoutPoint(&r->right, &r->bottom);
  Normalise(r);
}

void CTextFrameEditor::LayoutToDocRect(FDMRECT* r) const {
  if (MapsUnchanged()) return;
  LayoutToDocPoint(&r->left, &r->top);
  LayoutToDocPoint(&r->right, &r->bottom);
  Normalise(r);
}
