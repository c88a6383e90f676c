// A surface to draw on, a store with a view bound to it, and records for
// the view tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "RecordBuilder.h"
#include "ReferencePicture.h"
#include "bwfdm/FdmTypes.h"
#include "bwfdm/FdmView.h"

namespace fdmviewtest {

using fdmtest::Rec;

inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;
inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kGreen = 0x00FF00;
inline constexpr COLORREF kBlue = 0xFF0000;

// A colour picture in a memory device context.
class Surface {
 public:
  Surface(int width, int height, COLORREF fill = kWhite);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Every pixel as a COLORREF, rows top first.
  std::vector<COLORREF> Pixels() const;
  COLORREF At(int x, int y) const;
  int Count(COLORREF colour) const;
  // The smallest rectangle (right and bottom exclusive) holding every pixel
  // of the colour; empty when there is none.
  RECT BoundsOf(COLORREF colour) const;
  // Fills every pixel with a colour of its own from a fixed seed.
  void FillRandomly(uint32_t seed);
  testsupport::Picture Picture() const;

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A store with a page set (slot 0 and 3 pages), a view of it at the panes'
// resolution 1000 showing page 1, and a surface as the store's output.
class ViewTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new surface of the size, bound as the output.
  void MakeSurface(int width, int height, COLORREF fill = kWhite);
  // The view at the zoom with document point (left, top) at client (0, 0),
  // set in two steps as panes do.
  void Place(int left, int top, int zoom = 1000);
  int Draw(const Rec& record);
  int Draw(std::initializer_list<const Rec*> records);
  // Appends a group to slot 0, where reference figures find their source.
  void AddSource(const Rec& group);
  // Recomputes the bounds the store keeps in a fill or composite.
  Rec Refreshed(Rec record);

  HFDM store_ = nullptr;
  FDMPAGESET set_{};
  int view_ = 0;
  std::unique_ptr<Surface> surface_;
};

// A second page set with background pages (slots 1 to backgroundPages)
// and a view of it at the panes' resolution, for the tests of whole pages.
class PagesTest : public ViewTest {
 protected:
  PagesTest(int slots, int backgroundPages) : slots_(slots), backgroundPages_(backgroundPages) {}
  void SetUp() override;
  void TearDown() override;

  // Appends the record to the slot.
  void Add(int page, const Rec& record);
  // The page view shows the page at the zoom with document point (left,
  // top) at client (0, 0).
  void Show(int page, int left, int top, int zoom);

  FDMPAGESET pages_{};
  int pageView_ = 0;

 private:
  int slots_;
  int backgroundPages_;
};

// Records.
// The attribute head of kinds 0-9: style word, weight, colour.
Rec Styled(Rec r, uint16_t style, uint16_t weight, COLORREF colour);
// Adds the user line style block {cells, pattern bytes} and sets style bit 7.
Rec WithUserStyle(Rec r, uint16_t cells, std::initializer_list<uint8_t> pattern);
// A closed polyline around the rectangle (closure bits 1).
Rec Square(int32_t left, int32_t top, int32_t right, int32_t bottom);
// An outline without a visible line ({1, 0}), as fills without a frame carry.
Rec Unframed(Rec outline);
Rec PointSet(std::initializer_list<std::pair<int32_t, int32_t>> points);

struct FillSetup {
  uint8_t patternIndex = 0;  // pattern number - 1
  uint16_t flags = 0;        // transparent 1, fill style 2 2, gradation 4
  uint8_t code = 0;          // gradation code
  COLORREF colour = kWhite;
  COLORREF second = kBlack;
  std::vector<std::vector<uint8_t>> blocks;  // user pattern or gradation blocks
};
// A fill of the outlines (their plane bytes become 255).
Rec Fill(std::initializer_list<Rec> outlines, const FillSetup& setup);
// A user pattern block of an 8-dot square.
std::vector<uint8_t> UserBlock8(std::initializer_list<uint8_t> rows);
// A gradation block: start and end relative to the bounding rectangle's
// top-left corner, transition stops {percent, colour}.
std::vector<uint8_t> GradationBlock(int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                                    std::initializer_list<std::pair<uint16_t, COLORREF>> stops);
Rec Reference(uint16_t source, int32_t dx, int32_t dy, int16_t scaleX, int16_t scaleY,
              uint16_t angle);
// A composite with the reference point (offsets from its left and top).
Rec Group(std::initializer_list<Rec> parts, int32_t referenceX = 0, int32_t referenceY = 0);

}  // namespace fdmviewtest
