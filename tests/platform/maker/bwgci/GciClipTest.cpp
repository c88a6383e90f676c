// The clip box and its records: what is set is read back, intersecting
// narrows it, and drawing stays inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwgci/GciDraw.h"
#include "bwgci/GciTextRecords.h"

namespace gciclip {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Owns a square 24-bit bitmap context that starts white, so a black fill shows exactly which
// pixels the clip let through. The destructor frees the context, which ties its life to the test's
// scope.
class Image {
 public:
  explicit Image(LONG side) : side_(side) {
    description_ = {side, side, 24, kWhite, nullptr, 0};
    context_ = GciCreateBitmap(nullptr, &description_);
  }
  ~Image() { GciFreeBitmap(context_); }
  HGCI get() const { return context_; }
  // Black pixels as '#', the rest '.'.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (LONG y = 0; y < side_; ++y) {
      std::string row;
      // Goes pixel by pixel through the context, row 0 first, so a failed comparison prints as a
      // picture.
      for (LONG x = 0; x < side_; ++x) row += GciGetPixel(context_, x, y) == kBlack ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

 private:
  LONG side_;
  GciBitmapDescription description_{};
  HGCI context_ = nullptr;
};

// Compares edge by edge, so two empty boxes at different places count as different.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The code starts at -1, so a query that writes nothing is not taken for a reported error.
int32_t LastError(HGCI context) {
  int32_t code = -1;
  GciQueryContext(context, &code);
  return code;
}

TEST(GciClipTest, TheClipBoxIsReadBackAndRefusesAReservedWord) {
  Image image(8);
  RECT box{};
  EXPECT_FALSE(GciGetClipBox(image.get(), &box));
  const RECT set{1, 2, 6, 7};
  ASSERT_TRUE(GciSetClipBox(image.get(), &set, 0));
  ASSERT_TRUE(GciGetClipBox(image.get(), &box));
  EXPECT_TRUE(SameRect(box, set));
  const RECT other{0, 0, 3, 3};
  // Only the last argument, 1 instead of 0, differs from the accepted call. The rectangle differs
  // from the one set, so a refused call that still stored it would show in the next read.
  EXPECT_FALSE(GciSetClipBox(image.get(), &other, 1));
  EXPECT_EQ(LastError(image.get()), GCI_ERROR_BAD_ARGUMENT);
  ASSERT_TRUE(GciGetClipBox(image.get(), &box));
  EXPECT_TRUE(SameRect(box, set));
  ASSERT_TRUE(GciSetClipBox(image.get(), nullptr, 0));
  EXPECT_FALSE(GciGetClipBox(image.get(), &box));
  // The box still held {1, 2, 6, 7} from the read before, so zeros here show that the failing call
  // clears its output.
  EXPECT_TRUE(SameRect(box, RECT{}));
  EXPECT_FALSE(GciGetClipBox(nullptr, &box));
}

TEST(GciClipTest, IntersectingNarrowsTheBoxAndDrawingStaysInIt) {
  struct Case {
    bool boxFirst;
    RECT with;
    RECT expected;
  };
  // With a first box of {1, 1, 5, 5}, the larger left and top and the smaller right and bottom
  // win: {3, 0, 8, 4} gives {3, 1, 5, 4}. In the last case right would be 5, left of 6, so the box
  // closes at its left top corner.
  const Case cases[] = {
      {true, {3, 0, 8, 4}, {3, 1, 5, 4}},   // the common part
      {false, {3, 0, 8, 4}, {3, 0, 8, 4}},  // no box: the rectangle alone
      {true, {6, 6, 8, 8}, {6, 6, 6, 6}},   // apart: an empty box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxFirst);
    Image image(8);
    const RECT first{1, 1, 5, 5};
    if (c.boxFirst) ASSERT_TRUE(GciSetClipBox(image.get(), &first, 0));
    ASSERT_TRUE(GciIntersectClip(image.get(), &c.with));
    RECT box{};
    // An empty box still counts as set: this answers true for {6, 6, 6, 6} as well, and the fill
    // below then paints nothing.
    ASSERT_TRUE(GciGetClipBox(image.get(), &box));
    EXPECT_TRUE(SameRect(box, c.expected));
    ASSERT_TRUE(GciFillRectangle(image.get(), 0, 0, 8, 8, kBlack, nullptr));
    std::vector<std::string> expected;
    for (LONG y = 0; y < 8; ++y) {
      std::string row;
      for (LONG x = 0; x < 8; ++x) {
        // Right and bottom lie outside the box, so {3, 1, 5, 4} lets through columns 3 and 4 of
        // rows 1 to 3.
        const bool in = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                        y < c.expected.bottom;
        row += in ? '#' : '.';
      }
      expected.push_back(row);
    }
    EXPECT_EQ(image.Rows(), expected);
  }
  Image image(8);
  EXPECT_FALSE(GciIntersectClip(image.get(), nullptr));
  EXPECT_EQ(LastError(image.get()), GCI_ERROR_BAD_ARGUMENT);
}

TEST(GciClipTest, TheClipRecordSavesAndRestoresTheBox) {
  Image image(8);
  GciClipRecord saved{};
  // Taken before a box is set, so the record's option is 0 and setting it again later means no
  // clipping.
  ASSERT_TRUE(GciGetClipRecord(image.get(), &saved));
  EXPECT_EQ(saved.option, 0);
  const GciClipRecord textToo{GCI_CLIP_BOX | GCI_CLIP_TEXT, {2, 2, 4, 4}};
  EXPECT_EQ(textToo.option, 6);
  ASSERT_TRUE(GciSetClipRecord(image.get(), &textToo));
  RECT box{};
  ASSERT_TRUE(GciGetClipBox(image.get(), &box));
  EXPECT_TRUE(SameRect(box, textToo.box));
  GciClipRecord read{};
  ASSERT_TRUE(GciGetClipRecord(image.get(), &read));
  EXPECT_EQ(read.option, 6);
  EXPECT_TRUE(SameRect(read.box, textToo.box));
  // Unknown bits are refused, the settings kept.
  const GciClipRecord bad{8, {0, 0, 1, 1}};
  EXPECT_FALSE(GciSetClipRecord(image.get(), &bad));
  EXPECT_EQ(LastError(image.get()), GCI_ERROR_BAD_ARGUMENT);
  ASSERT_TRUE(GciGetClipRecord(image.get(), &read));
  EXPECT_EQ(read.option, 6);
  // Restoring the saved record removes the box: drawing reaches everywhere.
  ASSERT_TRUE(GciSetClipRecord(image.get(), &saved));
  EXPECT_FALSE(GciGetClipBox(image.get(), &box));
  ASSERT_TRUE(GciFillRectangle(image.get(), 0, 0, 8, 8, kBlack, nullptr));
  EXPECT_EQ(image.Rows(), std::vector<std::string>(8, "########"));
}

}  // namespace
}  // namespace gciclip
