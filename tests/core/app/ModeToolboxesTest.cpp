// The toolboxes that follow the edit mode, driven as the handler of the
// component's mode change drives them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ApplicationSettings.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "ModeToolboxes.h"
#include "RecordStoreSupport.h"
#include "ToolboxCommands.h"

namespace {

using frametest::FakeScriptObject;

class ModeToolboxes : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The records and the toolbox state belong to the core module and outlive a test, so both are
    // reset before and after each one. Otherwise a toolbox opened by one test could be hidden in
    // the next.
    core::ReleaseApplicationRecords();
    core::ResetModeToolboxes();
    FakeScriptObject& toolBars = Global(u"ToolBars");
    // The lookup by name ends in Toolbar, so the code under test and the test's own checks see the
    // same object for a name.
    toolBars.On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      frametest::AnswerObject(result, &Toolbar(coretest::TextOf(*args.at(0))));
    });
  }
  void TearDown() override {
    core::ResetModeToolboxes();
    core::ReleaseApplicationRecords();
    FrameTest::TearDown();
  }

  // Makes a hidden toolbar on the first request for a name and answers the same one afterwards.
  // Asking for a name nobody has used thus gives a closed toolbar, not an error.
  FakeScriptObject& Toolbar(const std::u16string& name) {
    auto it = toolbars_.find(name);
    if (it != toolbars_.end()) return *it->second;
    FakeScriptObject& toolbar = Object();
    toolbar.Property(u"Visible", coretest::BooleanValue(false));
    toolbars_[name] = &toolbar;
    return toolbar;
  }
  bool Shown(const std::u16string& name) { return Toolbar(name).Get(u"Visible").ToBoolean(); }
  // The toolbars whose visibility was put.
  std::vector<std::u16string> Changed() {
    std::vector<std::u16string> names;
    for (auto& [name, toolbar] : toolbars_) {
      // Puts are recorded under the upper-case member name. Setting the property up with Property
      // is not a put, so a toolbar that was merely created or looked at does not count as changed.
      if (std::find(toolbar->puts.begin(), toolbar->puts.end(), u"VISIBLE") !=
          toolbar->puts.end()) {
        names.push_back(name);
      }
    }
    return names;
  }

 private:
  std::map<std::u16string, FakeScriptObject*> toolbars_;
};

TEST_F(ModeToolboxes, ASwitchBetweenDrawingModesShowsTheNewToolboxAndHidesTheOld) {
  core::OnEditModeChanged(120, 130);
  EXPECT_TRUE(Shown(u"直線"));
  core::OnEditModeChanged(130, 140);
  EXPECT_TRUE(Shown(u"矩形"));
  EXPECT_FALSE(Shown(u"直線"));
}

TEST_F(ModeToolboxes, FromMode130To140WithBothClosedTheRectangleToolboxIsShown) {
  core::OnEditModeChanged(130, 140);
  EXPECT_TRUE(Shown(u"矩形"));
  EXPECT_FALSE(Shown(u"直線"));
  // The line toolbox was already closed, so it must not even be put to false; Shown alone could
  // not tell that apart.
  EXPECT_EQ(Changed(), std::vector<std::u16string>{u"矩形"});
}

TEST_F(ModeToolboxes, AToolboxTheUserOpenedStaysOpen) {
  // Open before the first switch, so entering mode 130 does not open it. Leaving 130 therefore has
  // nothing of its own to close, and both toolboxes end up visible.
  Toolbar(u"直線").Property(u"Visible", coretest::BooleanValue(true));
  core::OnEditModeChanged(120, 130);
  core::OnEditModeChanged(130, 140);
  EXPECT_TRUE(Shown(u"直線"));
  EXPECT_TRUE(Shown(u"矩形"));
}

TEST_F(ModeToolboxes, ANeutralModeHidesNothing) {
  core::OnEditModeChanged(120, 130);
  // Mode 320 neither shows a toolbox nor closes the one opened for 130. That one has to be
  // remembered, so that the next switch, from 320 to 140, can still hide it.
  core::OnEditModeChanged(130, 320);
  EXPECT_TRUE(Shown(u"直線"));
  // Leaving the neutral mode for another drawing mode hides it again.
  core::OnEditModeChanged(320, 140);
  EXPECT_FALSE(Shown(u"直線"));
}

TEST_F(ModeToolboxes, WithTheAutomaticDisplaySwitchOffNothingChanges) {
  // SetUp released the records, so the 0 stored here is what the switch is read from.
  coretest::StoreLong(5060, 1, 0);
  core::OnEditModeChanged(120, 130);
  core::OnEditModeChanged(130, 140);
  EXPECT_TRUE(Changed().empty());
  EXPECT_EQ(core::ModeToolboxAutoDisplay(), 0);
}

TEST_F(ModeToolboxes, InFullScreenDisplayNothingChanges) {
  root.Property(u"DisplayFullScreen", coretest::BooleanValue(true));
  core::OnEditModeChanged(120, 130);
  EXPECT_TRUE(Changed().empty());
}

TEST_F(ModeToolboxes, TheCurrentModesToolbox) {
  struct Case {
    int32_t mode;
    const char16_t* toolbox;  // null: none
  };
  const Case cases[] = {{102, u"図形選択3"}, {131, u"連続直線"}, {227, u"図形選択"},
                        {410, u"地図描画"},  {255, nullptr},     {300, u"図形選択"}};
  FakeScriptObject& document = OpenDocument();
  int32_t mode = 0;
  // The handler holds mode by reference, so the loop changes what the document answers without
  // registering it again.
  document.On(u"GetEditMode",
              [&mode](const auto&, SprValue* result) { frametest::AnswerLong(result, mode); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    mode = c.mode;
    core::ShowCurrentModeToolbox(1);
    if (c.toolbox) {
      EXPECT_TRUE(Shown(c.toolbox));
      // Hidden again before the next case, because modes 227 and 300 share a toolbox: left open,
      // it would let the check for 300 pass without any work done.
      core::ShowCurrentModeToolbox(0);
      EXPECT_FALSE(Shown(c.toolbox));
    }
  }
}

TEST_F(ModeToolboxes, ChoosingTheFigureEditToolbarStopsTheModeToolboxesUntilTheyAreChosenAgain) {
  FakeScriptObject& document = OpenDocument();
  document.On(u"GetEditMode",
              [](const auto&, SprValue* result) { frametest::AnswerLong(result, 130); });
  core::OnEditModeChanged(120, 130);
  ASSERT_TRUE(Shown(u"直線"));
  ASSERT_EQ(core::RunCommand(core::kChooseFigureEditToolbarCommand), 1);
  EXPECT_TRUE(Shown(u"図形編集"));
  EXPECT_FALSE(Shown(u"直線"));
  EXPECT_EQ(core::DrawingToolboxPreference(), 0);
  // With the preference at 0 a mode switch opens nothing. The same switch is repeated further
  // down, after the mode toolboxes are chosen again, and then shows its toolbox.
  core::OnEditModeChanged(130, 140);
  EXPECT_FALSE(Shown(u"矩形"));

  ASSERT_EQ(core::RunCommand(core::kChooseModeToolboxCommand), 1);
  EXPECT_FALSE(Shown(u"図形編集"));
  // The last reported switch went to 140, but the document still answers 130, and the toolbox for
  // 130 appears. The command asks the document rather than relying on the last switch.
  EXPECT_TRUE(Shown(u"直線"));
  EXPECT_EQ(core::DrawingToolboxPreference(), 1);
  core::OnEditModeChanged(130, 140);
  EXPECT_TRUE(Shown(u"矩形"));
  core::CommandLayerCleanup();
}

}  // namespace
