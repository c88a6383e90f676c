// The plane settings a document keeps for each page slot: which plane new
// figures go to, which planes are shown and selectable, and which
// background pages show behind the page. Panes take them over when they
// show the page.
#pragma once

#include <cstdint>

struct PagePlaneSettings {
  static constexpr uint16_t kAllPlanes = 0xFFFF;
  static constexpr uint16_t kSelectablePlanes = 0x3FFF;  // planes A to N
  static constexpr uint16_t kAllBackPages = 255;

  uint16_t inputPlanes = 1;
  uint16_t viewPlanes = kAllPlanes;
  uint16_t selectPlanes = kSelectablePlanes;
  uint16_t backPages = kAllBackPages;
  // Bit k: the document's assist line k is shown on the page; a page made
  // while the document has no assist lines starts with bit 0.
  uint32_t assistLineMask = 1;

  void SetInputPlane(uint16_t mask) { inputPlanes = mask; }
  void SetViewPlanes(uint16_t mask) { viewPlanes = mask; }
  void SetSelectPlanes(uint16_t mask) { selectPlanes = mask; }
  void SetBackPages(uint16_t pages) { backPages = pages; }

  // Shows assist line n (0-based) of a document that has lineCount lines
  // on the page; false, nothing changed, for an n outside the lines (or
  // the mask) or a line shown already.
  bool AddAssistLineGroup(uint32_t n, uint32_t lineCount) {
    constexpr uint32_t kMaskBits = 32;
    if (n >= lineCount || n >= kMaskBits || (assistLineMask >> n & 1) != 0) return false;
    assistLineMask |= 1u << n;
    return true;
  }
};
