/*
 * Checks how the four corners of a text frame are worked out from its record. A helper builds a
 * minimal record with kind, rectangle and rotation, and the test compares the turned corners for
 * each accepted kind, then confirms that another kind is refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/TextFrameCorners.h"
#include "shared/ByteOrder.h"

namespace {

std::vector<uint8_t> CornersFrame(int kind, int32_t l, int32_t t, int32_t r, int32_t b,
                                  uint16_t rotation) {
  std::vector<uint8_t> frame(72, 0);
  frame[0] = 1;
  // The kind sits in the low bits of this word.
  shared::PutU16LE(frame.data() + 2, static_cast<uint16_t>(0x6000 | kind));
  const int32_t rect[] = {l, t, r, b};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(frame.data() + 8 + 4 * i, rect[i]);
  shared::PutU16LE(frame.data() + 38, rotation);
  return frame;
}

TEST(TextFrameCornersTest, CornersTurnAboutTheCentreByTheRotation) {
  struct Case {
    uint16_t rotation;
    GeoPoint corners[4];
  };
  // A 100 x 50 frame about (50, 25); y grows downward, so a quarter turn
  // takes the top-left corner to the top right of the turned frame.
  const Case cases[] = {
      {0, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}},
      {90, {{75, -25}, {75, 75}, {25, 75}, {25, -25}}},
      {180, {{100, 50}, {0, 50}, {0, 0}, {100, 0}}},
  };
  for (int kind : {20, 22}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << kind << " " << c.rotation);
      GeoPoint out[4];
      // For 90 degrees the top-left corner lies at (-50, -25) from the centre; the turn makes that
      // (25, -50), which is (75, -25). The temporary record lives until the call has returned.
      ASSERT_EQ(TextFrameCorners(CornersFrame(kind, 0, 0, 100, 50, c.rotation).data(), out), 1);
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].x, c.corners[i].x) << i;
        EXPECT_EQ(out[i].y, c.corners[i].y) << i;
      }
    }
  }
  GeoPoint out[4];
  EXPECT_EQ(TextFrameCorners(CornersFrame(13, 0, 0, 1, 1, 0).data(), out), 0);
}

}  // namespace
