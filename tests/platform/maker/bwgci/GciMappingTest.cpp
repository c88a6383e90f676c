// The map mode and font record of a graphics context, and the planned
// failures of the library's test probe.
#include <gtest/gtest.h>

#include <cstdint>

#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "bwgci/GciMapping.h"

namespace {

// Owns a context that has no bitmap behind it, which is enough for settings that are stored and
// read back without drawing.
class Context {
 public:
  Context() : context_(GciCreateContext(nullptr)) {}
  ~Context() {
    if (context_) GciDestroyContext(context_);
  }
  HGCI get() const { return context_; }

 private:
  HGCI context_;
};

// The code starts at -1 so a query that writes nothing is not taken for a real code. EXPECT is
// used because ASSERT cannot stand in a function that returns a value.
int32_t LastError(HGCI context) {
  int32_t code = -1;
  EXPECT_TRUE(GciQueryContext(context, &code));
  return code;
}

TEST(GciMappingTest, ANewContextHasNoMapModeAndTakesOnlyDevicePixels) {
  Context context;
  ASSERT_NE(context.get(), nullptr);
  EXPECT_EQ(GciGetMapMode(context.get()), GCI_MAP_NONE);
  // The setter answers the mode it replaces, so the first call reports that there was none.
  EXPECT_EQ(GciSetMapMode(context.get(), 1), GCI_MAP_NONE);
  EXPECT_EQ(GciGetMapMode(context.get()), 1);
  for (int mode : {0, 2, 4, -1}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(GciSetMapMode(context.get(), mode), -1);
    EXPECT_EQ(LastError(context.get()), GCI_ERROR_BAD_ARGUMENT);
    // Mode 1 was set before the loop and must survive each refusal.
    EXPECT_EQ(GciGetMapMode(context.get()), 1);
  }
  // The viewport of a pixel context stays 96 dots an inch.
  GciViewport viewport{};
  ASSERT_TRUE(GciGetViewport(context.get(), &viewport));
  EXPECT_EQ(viewport.unitKind, GCI_UNIT_PIXEL);
  EXPECT_EQ(viewport.valueX, 96);
}

TEST(GciMappingTest, TheFontRecordIsKeptAsGivenAndANullRecordChangesNothing) {
  Context context;
  // The sevens show that a failed read still clears the record instead of leaving the caller's
  // words in it.
  GciFontRecord read{{7, 7, 7, 7, 7, 7, 7, 7}};
  EXPECT_FALSE(GciGetFont(context.get(), &read));
  for (int32_t word : read.words) EXPECT_EQ(word, 0);
  const GciFontRecord given{{1, 1, 1, 1, 1, 0, 0, 0}};
  ASSERT_TRUE(GciSetFont(context.get(), &given));
  ASSERT_TRUE(GciGetFont(context.get(), &read));
  for (int i = 0; i < kGciFontRecordWords; ++i) EXPECT_EQ(read.words[i], given.words[i]) << i;
  // The refusal must not wipe the stored record, which is why it is read again below.
  EXPECT_FALSE(GciSetFont(context.get(), nullptr));
  EXPECT_EQ(LastError(context.get()), GCI_ERROR_BAD_ARGUMENT);
  ASSERT_TRUE(GciGetFont(context.get(), &read));
  EXPECT_EQ(read.words[0], 1);
  EXPECT_FALSE(GciGetFont(context.get(), nullptr));
}

TEST(GciMappingTest, AnUnknownContextHasNeitherMapModeNorFont) {
  // The handle is kept after its context is destroyed, to stand for one the library no longer
  // knows.
  HGCI gone = GciCreateContext(nullptr);
  ASSERT_TRUE(GciDestroyContext(gone));
  const GciFontRecord record{{1, 1, 1, 1, 1, 0, 0, 0}};
  EXPECT_EQ(GciSetMapMode(gone, 1), -1);
  EXPECT_EQ(GciGetMapMode(gone), -1);
  EXPECT_FALSE(GciSetFont(gone, &record));
  GciFontRecord read{};
  EXPECT_FALSE(GciGetFont(gone, &read));
}

TEST(GciMappingTest, APlannedBitmapFailureAnswersNullWithThePlannedCode) {
  // The probe is reached without a context and is shared between tests, so it is reset on both
  // sides: an old plan cannot disturb this test, and a plan left by this one cannot fail a later
  // one.
  BwGciProbe().Reset();
  BwGciProbe().PlanFailure("GciCreateBitmap", GCI_ERROR_NO_MEMORY);
  GciBitmapDescription image{8, 8, 1, 0xFFFFFF, nullptr, 0};
  EXPECT_EQ(GciCreateBitmap(nullptr, &image), nullptr);
  EXPECT_EQ(image.bits, nullptr);
  // No context came into being to hold the code, so it is asked for with a null context.
  EXPECT_EQ(LastError(nullptr), GCI_ERROR_NO_MEMORY);
  // The plan is used up: the next bitmap is made.
  HGCI made = GciCreateBitmap(nullptr, &image);
  ASSERT_NE(made, nullptr);
  // A successful creation also clears the code left by the failed one.
  EXPECT_EQ(LastError(nullptr), GCI_ERROR_NONE);
  EXPECT_TRUE(GciFreeBitmap(made));
  BwGciProbe().Reset();
}

}  // namespace
