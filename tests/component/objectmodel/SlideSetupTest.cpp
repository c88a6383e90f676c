/*
 * Checks the slide setup object directly, with no view and no script call. The tests cover its
 * defaults, what a new binding resets, what a copy carries over, and which setters ask for a
 * reshow. Each test holds the object in a unique_ptr whose deleter calls ExternalRelease, because
 * it is given back by reference and not deleted.
 */
#include <gtest/gtest.h>

#include "objectmodel/SlideSetup.h"

namespace {

struct ReleaseSlideSetup {
  void operator()(CSlideSetup* setup) const { setup->ExternalRelease(); }
};
using SlidesPtr = std::unique_ptr<CSlideSetup, ReleaseSlideSetup>;

// This address is only stored and compared. No member called on a setup bound to it may follow the
// pointer, since there is no document behind it.
CDravDoc* const kSlideDocument = reinterpret_cast<CDravDoc*>(0x1000);

TEST(SlideSetupTest, ANewSetupIsBoundWithItsDefaults) {
  SlidesPtr slides(CreateSlideSetupObject(kSlideDocument));
  EXPECT_EQ(slides->m_pDocument, kSlideDocument);
  EXPECT_FALSE(slides->m_inSlideMode);
  EXPECT_EQ(slides->m_values.inputMode, 2);
  EXPECT_EQ(slides->m_values.displayType, 1);
  EXPECT_EQ(slides->m_values.baseColorWhite, 1);
  EXPECT_EQ(slides->m_values.clickChangeable, 0);
  EXPECT_EQ(slides->GetRunAnimation(), 0);
}

TEST(SlideSetupTest, BindingAgainResetsEveryField) {
  SlidesPtr slides(CreateSlideSetupObject(nullptr));
  // Each field is moved off its starting value first, otherwise the checks after Bind would pass
  // even if it reset nothing.
  slides->m_values.displayType = 2;
  slides->m_inSlideMode = true;
  slides->m_reshowPending = true;
  slides->SetPlayState(1);
  slides->Bind(kSlideDocument);
  EXPECT_EQ(slides->m_pDocument, kSlideDocument);
  EXPECT_EQ(slides->m_values.displayType, 1);
  EXPECT_FALSE(slides->m_inSlideMode);
  EXPECT_FALSE(slides->m_reshowPending);
  EXPECT_EQ(slides->GetPlayState(), 0);
}

TEST(SlideSetupTest, CopyingTakesTheSettingsButNotTheBindingOrTheShowState) {
  SlidesPtr source(CreateSlideSetupObject(nullptr));
  // In order: input mode, display type, white base colour, click change and run animation. All
  // five differ from the defaults 2, 1, 1, 0 and 0, so a field left out of the copy would be
  // noticed.
  source->m_values = {1, 2, 0, 1, 1};
  source->m_inSlideMode = true;
  SlidesPtr copy(CreateSlideSetupObject(kSlideDocument));
  copy->SetPlayState(1);
  copy->CopySettingsFrom(*source);
  EXPECT_EQ(copy->GetPlayState(), 1);
  EXPECT_EQ(copy->m_values.inputMode, 1);
  EXPECT_EQ(copy->m_values.displayType, 2);
  EXPECT_EQ(copy->m_values.baseColorWhite, 0);
  EXPECT_EQ(copy->m_values.clickChangeable, 1);
  EXPECT_EQ(copy->m_values.runAnimation, 1);
  EXPECT_EQ(copy->m_pDocument, kSlideDocument);
  EXPECT_FALSE(copy->m_inSlideMode);
}

TEST(SlideSetupTest, InputModeAndDisplayTypeTakeOneOrTwoOnly) {
  SlidesPtr slides(CreateSlideSetupObject(nullptr));
  for (int32_t refused : {0, 3, -1}) {
    EXPECT_FALSE(slides->SetInputMode(refused)) << refused;
    EXPECT_FALSE(slides->SetDisplayType(refused)) << refused;
  }
  EXPECT_EQ(slides->m_values.inputMode, 2);
  EXPECT_EQ(slides->m_values.displayType, 1);
  // A refused display type must not leave a request for a reshow behind.
  EXPECT_FALSE(slides->m_reshowPending);
  EXPECT_TRUE(slides->SetInputMode(1));
  EXPECT_TRUE(slides->SetDisplayType(2));
  EXPECT_EQ(slides->m_values.inputMode, 1);
  EXPECT_EQ(slides->m_values.displayType, 2);
}

TEST(SlideSetupTest, TheCurrentDisplayTypeStillAsksForAReshow) {
  SlidesPtr slides(CreateSlideSetupObject(nullptr));
  // 1 is already the current type, yet the request is set. The base colour below behaves
  // differently and needs a real change.
  EXPECT_TRUE(slides->SetDisplayType(1));
  EXPECT_TRUE(slides->m_reshowPending);
}

TEST(SlideSetupTest, OnlyAChangedBaseColourAsksForAReshow) {
  SlidesPtr slides(CreateSlideSetupObject(nullptr));
  // White is the default, so this call changes nothing; the switch to false after it does.
  slides->SetBaseColorWhite(true);
  EXPECT_FALSE(slides->m_reshowPending);
  slides->SetBaseColorWhite(false);
  EXPECT_EQ(slides->m_values.baseColorWhite, 0);
  EXPECT_TRUE(slides->m_reshowPending);
  // Running the animation is no display change.
  slides->m_reshowPending = false;
  slides->SetRunAnimation(true);
  EXPECT_EQ(slides->GetRunAnimation(), 1);
  EXPECT_FALSE(slides->m_reshowPending);
}

}  // namespace
