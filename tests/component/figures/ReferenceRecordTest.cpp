/*
 * Checks the 42-byte reference record in plain byte buffers, with no document or figure object
 * involved: its initial fields, the conversion between percentages and stored scales, and the
 * matrix that places a source composite. Scales are stored in 1024ths and angles in 64ths of a
 * degree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "RecordBuilders.h"
#include "figures/ReferenceRecord.h"
#include "shared/ByteOrder.h"

namespace {

using figtest::Bytes;

TEST(ReferenceRecordTest, NewReferenceHasUnitScalesAndZeroFields) {
  // The 0xCD fill exposes any field that the two initialisers leave unwritten.
  Bytes r(42, 0xCD);
  InitFigureRecordHeader(12, r.data());
  figures::InitReferenceRecord(r.data());
  EXPECT_EQ(figtest::U16(r, 2), 0x600C);
  EXPECT_EQ(shared::ReadI16LE(r.data() + 18), 1024);
  EXPECT_EQ(shared::ReadI16LE(r.data() + 20), 1024);
  for (int at : {4, 6, 8, 10, 12, 14, 16}) EXPECT_EQ(figtest::U16(r, at), 0) << at;
  for (int at = 22; at < 42; ++at) EXPECT_EQ(r[at], 0) << at;
}

TEST(ReferenceRecordTest, PercentagesBecomeScalesCappedAt30720) {
  // 20 % is 204.8 and is cut to 204, while 3500 % would be 35840 and stops at the cap.
  const std::pair<double, int> rows[] = {{3500, 30720}, {3000, 30720},   {100, 1024}, {20, 204},
                                         {0.5, 5},      {-5000, -30720}, {NAN, 0}};
  for (auto [percent, scale] : rows) {
    EXPECT_EQ(figures::ReferenceScaleOfPercent(percent), scale) << percent;
  }
  // The way back rounds to the nearest: 204 is 19.92 % and reads as 20, 5 is 0.49 % and reads as
  // 0.
  const std::pair<int16_t, int> zooms[] = {{1024, 100}, {30720, 3000}, {205, 20},
                                           {204, 20},   {5, 0},        {6, 1}};
  for (auto [scale, zoom] : zooms) EXPECT_EQ(figures::ReferFigZoom(scale), zoom) << scale;
}

TEST(ReferenceRecordTest, PlacementScalesAndTurnsAboutTheReferencePoint) {
  Bytes source(64, 0);
  figures::InitCompositeRecord(source.data());
  shared::PutI32LE(source.data() + 20, 100);  // left
  shared::PutI32LE(source.data() + 24, 200);  // top
  shared::PutI32LE(source.data() + 44, 10);   // reference x
  shared::PutI32LE(source.data() + 48, 20);   // reference y: the point (110, 220)
  Bytes ref(42, 0);
  InitFigureRecordHeader(12, ref.data());
  figures::InitReferenceRecord(ref.data());
  shared::PutI32LE(ref.data() + 10, 1000);
  shared::PutI32LE(ref.data() + 14, -500);
  // Only x is doubled, which fixes the order as scale, then turn: turned first, 10 along x would
  // end 10 along y, not 20.
  shared::PutI16LE(ref.data() + 18, 2048);
  shared::PutU16LE(ref.data() + 22, 5760);  // a quarter turn toward +y

  FDMMATRIX m = figures::ReferencePlacement(ref.data(), source.data());
  auto map = [&](double x, double y) {
    return std::pair{m.m00 * x + m.m01 * y + m.m02, m.m10 * x + m.m11 * y + m.m12};
  };
  // The reference point is unmoved by scale and turn, so it shifts by the offset alone: 110 + 1000
  // and 220 - 500.
  auto [x0, y0] = map(110, 220);
  EXPECT_NEAR(x0, 1110, 1e-9);
  EXPECT_NEAR(y0, -280, 1e-9);
  auto [x1, y1] = map(120, 220);  // 10 along x, doubled, turned onto +y
  EXPECT_NEAR(x1, 1110, 1e-9);
  EXPECT_NEAR(y1, -260, 1e-9);
  auto [x2, y2] = map(110, 230);  // 10 along y, unscaled, turned onto -x
  EXPECT_NEAR(x2, 1100, 1e-9);
  EXPECT_NEAR(y2, -280, 1e-9);
  EXPECT_DOUBLE_EQ(m.scaleX, 2);
  EXPECT_DOUBLE_EQ(m.scaleY, 1);
  EXPECT_DOUBLE_EQ(m.rotation, 90);
}

}  // namespace
