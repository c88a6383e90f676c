/*
 * Writes captions, colours and visibility to the elements of a fake status bar and checks which
 * properties were put, and in which order. An element is reached through the global object
 * StatusBar, its Controls object and that object's Item. The suspended state is kept outside the
 * fixture, so a test that sets it must clear it again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FakeScriptObject.h"
#include "StatusBar.h"

namespace {

using coretest::FakeScriptObject;
using coretest::RegisteredGlobal;

// A status bar with the elements "Guidance" and "RIGHT".
class StatusBar : public ::testing::Test {
 protected:
  void SetUp() override {
    for (FakeScriptObject* element : {&guidance, &right}) {
      element->Property(u"Caption", coretest::TextValue(u""));
      element->Property(u"Ambient", shared::ScriptValue());
      element->Property(u"ForeColor", coretest::LongValue(0));
      element->Property(u"Visible", shared::ScriptValue());
    }
    // For an unknown name the result is left untouched, which is how the fake says that there is
    // no such element.
    controls.On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const std::u16string name = coretest::TextOf(*args[0]);
      FakeScriptObject* element = name == u"Guidance" ? &guidance
                                  : name == u"RIGHT"  ? &right
                                                      : nullptr;
      if (element) element->ToObjectValue(result);
    });
    bar.ObjectProperty(u"Controls", &controls);
    bar.On(u"Refresh", [](const std::vector<const SprValue*>&, SprValue*) {});
  }

  FakeScriptObject guidance;
  FakeScriptObject right;
  FakeScriptObject controls;
  FakeScriptObject bar;
};

TEST_F(StatusBar, SetItemPutsCaptionColourAndVisibility) {
  RegisteredGlobal global(u"StatusBar", &bar);
  core::SetStatusBarItem(u"Guidance", u"点を指定", core::kStatusColourAmbient);
  EXPECT_EQ(coretest::TextOf(guidance.Get(u"Caption")), u"点を指定");
  EXPECT_EQ(guidance.Get(u"Ambient").payload.u8, 1);
  // The fake notes the names of puts in capitals. The ambient colour sets Ambient to true and
  // leaves ForeColor alone.
  EXPECT_EQ(guidance.puts, (std::vector<std::u16string>{u"CAPTION", u"AMBIENT", u"VISIBLE"}));

  // A null caption means no put of Caption, unlike an empty text. With a colour given, Ambient is
  // switched off before ForeColor is put.
  core::SetStatusBarItem(u"RIGHT", nullptr, 0xFF);
  EXPECT_EQ(right.puts, (std::vector<std::u16string>{u"AMBIENT", u"FORECOLOR", u"VISIBLE"}));
  EXPECT_EQ(right.Get(u"Ambient").payload.u8, 0);
  EXPECT_EQ(right.Get(u"ForeColor").payload.i32, 0xFF);
  EXPECT_EQ(right.Get(u"Visible").payload.u8, 1);

  // The puts of the call before are dropped, so the next check sees only what
  // kStatusColourUnchanged writes: neither Ambient nor ForeColor.
  right.puts.clear();
  core::SetStatusBarItem(u"RIGHT", u"x", core::kStatusColourUnchanged);
  EXPECT_EQ(right.puts, (std::vector<std::u16string>{u"CAPTION", u"VISIBLE"}));
}

TEST_F(StatusBar, AnUnknownElementOrASuspendedBarChangesNothing) {
  RegisteredGlobal global(u"StatusBar", &bar);
  core::SetStatusBarItem(u"NoSuchElement", u"x", 0xFF);
  core::SetStatusBarSuspended(true);
  core::SetStatusBarItem(u"Guidance", u"x", 0xFF);
  core::RefreshStatusBar();
  // The bar is resumed before the checks; what was asked for while it was suspended is dropped,
  // not made up for later.
  core::SetStatusBarSuspended(false);
  EXPECT_TRUE(guidance.puts.empty());
  EXPECT_TRUE(bar.CallsOf(u"Refresh").empty());
  core::RefreshStatusBar();
  EXPECT_EQ(bar.CallsOf(u"Refresh").size(), 1u);
  // The element found is handed out with a reference of its own.
  IScriptObject* found = core::FindStatusBarControl(u"Guidance");
  EXPECT_EQ(found, &guidance);
  // One reference belongs to the fixture and one to the caller, who has to release it.
  EXPECT_EQ(guidance.refs, 2);
  found->Release();
}

}  // namespace
