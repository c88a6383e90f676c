// The toolbox event natives and the item handlers behind them, called as
// the application library's toolbox controls call them.
#include <gtest/gtest.h>

#include "ToolboxItems.h"
#include "ToolboxTestSupport.h"
#include "Toolboxes.h"
#include "ViewFocus.h"
#include "win/Text.h"
#include "win/Window.h"

namespace {

using coretest::LongValue;
using coretest::TextValue;
using frametest::FakeScriptObject;
using shared::ScriptArg;
using toolboxtest::ToolboxControl;
using namespace toolboxtest;

// Drives toolbox events and the core functions behind them, and checks the effect on commands,
// script objects and beeps. A test binds a control to a command number, puts fake members in place
// and sends an event; the handler reads the control and the fakes while it runs, so they must
// stand before the event that needs them. Results are read back from the shared command list, from
// members put on the fakes or the control, or from the answer of a native. That list and the beep
// count run on within a test, so their expected values are sums unless the test clears the list.
class ToolboxEvents : public ToolboxTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros only compile in functions returning void; after a
  // failed call the code therefore still goes on to convert the result.
  bool Answer(const char16_t* native, std::vector<ScriptArg> args) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(native, std::move(args), &result), 0);
    EXPECT_EQ(result.tag, kSprBooleanTag);
    return result.ToBoolean();
  }
};

TEST_F(ToolboxEvents, EventNamesAreComparedWithoutRegardToCase) {
  Commands({300});
  ToolboxControl& button = Control(300, u"CommandButton", {kTagNumber});
  button.SetLong(kTagNumber, 1);
  // Names compare as the maker's string library compares them: case and
  // full-width letters fold.
  for (const char16_t* event : {u"Click", u"click", u"CLICK", u"Ｃｌｉｃｋ"}) {
    SCOPED_TRACE(win::WideToUtf8(event));
    // Without this the second spelling would find {300, 300}, as the list keeps what earlier
    // events added.
    RanCommands().clear();
    Event(button, event, {});
    EXPECT_EQ(RanCommands(), std::vector<uint32_t>{300});
  }
  RanCommands().clear();
  // The whole name has to match, not just its beginning. Event still expects the native to return
  // 0, so an unknown name is ignored rather than reported as an error.
  Event(button, u"Clicked", {});
  EXPECT_TRUE(RanCommands().empty());
}

TEST_F(ToolboxEvents, MouseUpWithFewerThanFourArgumentsPassesZerosToThePopup) {
  FakeScriptObject& toolBars = Global(u"ToolBars");
  std::vector<int32_t> popup;
  toolBars.On(u"ShowToolboxPopup", [&popup](const auto& args, SprValue*) {
    for (size_t i = 0; i < args.size(); ++i) {
      // Argument 4 is left out of the comparison, so the six expected values come from seven
      // arguments: 0 to 3 are the event's own, 5 and 6 are 1 and -1.
      if (i != 4) popup.push_back(SprToInteger(args[i]));
    }
  });
  ToolboxControl& control = Control(300, u"CommandButton", {});
  // Only two of the four values are sent. They arrive as 5 and 6, and the two that are absent as 0
  // and 0.
  Event(control, u"MouseUp", {LongValue(5), LongValue(6)});
  EXPECT_EQ(popup, (std::vector<int32_t>{5, 6, 0, 0, 1, -1}));
}

TEST_F(ToolboxEvents, ACascadeButtonsChangeRunsTheChosenCommandAndShowsItsIcon) {
  Commands({3094, 185});
  FakeScriptObject& element = ToolboxElement(2036);
  // Starts as a missing value, so that a put by the handler can be told from no put at all.
  element.Property(u"CurrentIconIndex", shared::ScriptValue());
  ToolboxControl& cascade = Control(2036, u"cascadebutton", {});
  // First 0 chooses nothing: no command, no icon.
  Event(cascade, u"Changed", {LongValue(0)});
  EXPECT_TRUE(RanCommands().empty());
  EXPECT_TRUE(element.Get(u"CurrentIconIndex").IsMissing());
  // The first argument is a position in the cascade's table: position 4 of cascade 2036 is command
  // 3094. Command 185 is registered as well, so it would show in the list if it ran.
  Event(cascade, u"Changed", {LongValue(4), LongValue(0)});
  EXPECT_EQ(RanCommands(), std::vector<uint32_t>{3094});
  EXPECT_EQ(element.Get(u"CurrentIconIndex").ToLong(), 4);
}

TEST_F(ToolboxEvents, AClickOnACascadeRunsTheCommandOfItsCurrentIcon) {
  Commands({3094});
  ToolboxControl& cascade = Control(2036, u"CascadeButton", {kTagNumber, kCurrentIconIndex});
  cascade.SetLong(kTagNumber, 1);
  // A click carries no position, so the handler takes it from the control: icon 4 of cascade 2036
  // leads to 3094 again.
  cascade.SetLong(kCurrentIconIndex, 4);
  Event(cascade, u"Click", {});
  EXPECT_EQ(RanCommands(), std::vector<uint32_t>{3094});
}

TEST_F(ToolboxEvents, CascadeAndButtonTables) {
  struct Case {
    int32_t got;
    int32_t expected;
  };
  // In all four look-ups 0 means that nothing was found: 999 is not in cascade 2036, and 2316 has
  // no button command although its neighbour 2315 has one. A cascade's own number is not one of
  // its commands, so 2568 gives 0 while 1999 leads to 1995.
  const Case cases[] = {
      {core::CascadeIndexOf(2036, 999), 0}, {core::CascadeIndexOf(2036, 3094), 4},
      {core::CascadeCommandAt(2568, 1), 0}, {core::CascadeCommandAt(1977, 7), 1983},
      {core::CascadeCommandAt(1995, 6), 0}, {core::CascadeOfCommand(180), 3169},
      {core::CascadeOfCommand(1999), 1995}, {core::CascadeOfCommand(2568), 0},
      {core::ButtonCommandOf(2316), 0},     {core::ButtonCommandOf(2315), 1876},
      {core::ButtonCommandOf(3794), 3750},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The calls were made while the table was built, so a failure prints only numbers; the index
    // leads back to the row.
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].got, cases[i].expected);
  }
}

TEST_F(ToolboxEvents, ButtonClickRunsTheMappedCommand) {
  Commands({1876});
  ToolboxControl& button = Control(2315, u"DoubleButton", {});
  // The control is bound to 2315, but this event runs the command paired with it, 1876.
  Event(button, u"ButtonClick", {});
  EXPECT_EQ(RanCommands(), std::vector<uint32_t>{1876});
}

TEST_F(ToolboxEvents, MouseDownRequestsOfAList) {
  // The status object answers 1 for commands that are not listed, so 300 counts as enabled without
  // being named.
  Greyed({400});
  ToolboxControl& enabled = Control(300, u"BW.DropDownListCtrl.1", {});
  ToolboxControl& greyed = Control(400, u"BW.DropDownListCtrl.1", {});
  // True means that the mouse press is refused, false that the list may act on it.
  auto request = [&](ToolboxControl& control, int32_t part) {
    return Answer(u"DRAV_TBXEVENT_DDLIST_REQUESTMOUSEDOWN",
                  {ScriptArg::InitObject(control.Object()), ScriptArg::InitLong(part),
                   ScriptArg::InitLong(0), ScriptArg::InitLong(0)});
  };
  // Part 2 refuses silently, even for an enabled command.
  EXPECT_TRUE(request(enabled, 2));
  EXPECT_EQ(BwMessageBeepCount(), 0u);
  EXPECT_FALSE(request(enabled, 1));
  // The greyed state does not matter for part 3: the request is let through without a beep.
  EXPECT_FALSE(request(greyed, 3));
  EXPECT_EQ(BwMessageBeepCount(), 0u);
  // Part 1 on a greyed command beeps and refuses.
  EXPECT_TRUE(request(greyed, 1));
  EXPECT_EQ(BwMessageBeepCount(), 1u);
}

TEST_F(ToolboxEvents, AComboLetsItselfActWhileAltIsDownOrTheToolbarsAreCustomised) {
  Greyed({400});
  ToolboxControl& greyed = Control(400, u"BW.DropDownComboCtrl.1", {});
  // Answer takes its arguments by value, so one list serves all the requests.
  const std::vector<ScriptArg> args = {ScriptArg::InitObject(greyed.Object())};
  EXPECT_TRUE(Answer(u"DRAV_TBXEVENT_DDCMB_REQUESTEXECUTABLE", args));
  BwFeedKey(VK_MENU, true);
  EXPECT_FALSE(Answer(u"DRAV_TBXEVENT_DDCMB_REQUESTEXECUTABLE", args));
  // Alt has to be up again before the next step, or it alone would explain why the request is let
  // through.
  BwFeedKey(VK_MENU, false);
  core::SetToolbarCustomising(true);
  EXPECT_FALSE(Answer(u"DRAV_TBXEVENT_DDCMB_REQUESTEXECUTABLE", args));
  // The flag lives in the core and not in the fixture, so it is put back before the test ends.
  core::SetToolbarCustomising(false);
  // The one beep belongs to the first, refused request; the two that were let through added none.
  EXPECT_EQ(BwMessageBeepCount(), 1u);
}

TEST_F(ToolboxEvents, AButtonsSecondPartTestsItsButtonCommand) {
  // Only the paired command 1876 is greyed, not 2315 itself. Part 1 is judged by 2315 and let
  // through, part 2 by 1876 and refused.
  Greyed({1876});
  ToolboxControl& button = Control(2315, u"DoubleButton", {});
  auto request = [&](int32_t part) {
    return Answer(u"DRAV_TBXEVENT_WBUTTON_REQUESTEXECUTABLE",
                  {ScriptArg::InitObject(button.Object()), ScriptArg::InitLong(part)});
  };
  EXPECT_FALSE(request(1));
  EXPECT_TRUE(request(2));
}

TEST_F(ToolboxEvents, SetFocusWithoutAWindowHandleOrBelowOneDoesNothing) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwToolboxFocus";
  RegisterClassW(&wc);
  // The document window's view and a toolbox beside it, in one frame.
  HWND frame = CreateWindowExW(0, u"BwToolboxFocus", u"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr,
                               nullptr, nullptr);
  HWND view = CreateWindowExW(0, u"BwToolboxFocus", u"", WS_CHILD, 0, 0, 10, 10, frame, nullptr,
                              nullptr, nullptr);
  HWND other = CreateWindowExW(0, u"BwToolboxFocus", u"", WS_CHILD, 0, 0, 10, 10, frame, nullptr,
                               nullptr, nullptr);
  // Puts the focus away from the view, so that an unwanted move to it would show.
  SetFocus(other);
  // Has no xbwWindowHandle yet, so a handle below 1 finds no view to fall back on. The member must
  // not be added before the loop has run.
  FakeScriptObject& window = Global(u"Window");
  shared::OwnedScriptValue result;
  for (int32_t handle : {-1, 0, -5}) {
    SCOPED_TRACE(handle);
    ASSERT_EQ(Run(u"DRAV_SETFOCUS", {ScriptArg::InitLong(handle)}, &result), 0);
    EXPECT_EQ(result.ToLong(), 0);
    EXPECT_EQ(GetFocus(), other);
  }
  // With the member the view gets the focus; the answer is who had it.
  window.Property(u"xbwWindowHandle", LongValue(static_cast<int32_t>(BwHandleValue(view))));
  ASSERT_EQ(Run(u"DRAV_SETFOCUS", {ScriptArg::InitLong(-1)}, &result), 0);
  // The handle is cut to 32 bits on both sides, since the script value is a long.
  EXPECT_EQ(result.ToLong(), static_cast<int32_t>(BwHandleValue(other)));
  EXPECT_EQ(GetFocus(), view);
  // Destroying the frame also destroys its two child windows.
  DestroyWindow(frame);
}

TEST_F(ToolboxEvents, CharSizeEnteredInTheSizeBoxIsRoundedToOneDecimal) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& style = Object();
  style.Property(u"CharSize", shared::ScriptValue());
  document.ObjectProperty(u"ChangeTextFrameStyle", &style);
  FakeScriptObject& sizeBox = ToolboxElement(2270);
  ToolboxControl& combo = Control(2270, u"BW.DropDownComboCtrl.1", {kText});
  struct Case {
    const char16_t* typed;
    double size;
    const char16_t* shown;
  };
  // The two inputs tell rounding from cutting off: cutting would give 12.3 for both, rounding
  // gives 12.3 and 12.4.
  for (const Case& c : {Case{u"12.34", 12.3, u"12.3"}, Case{u"12.36", 12.4, u"12.4"}}) {
    SCOPED_TRACE(c.size);
    combo.SetText(kText, c.typed);
    // 13 is the carriage return, which makes the handler take the text from the control's Text
    // member. The rounded size goes to the style, and its text back to the box.
    Event(combo, u"KeyPress", {LongValue(13)});
    EXPECT_NEAR(style.Get(u"CharSize").ToReal(), c.size, 1e-9);
    EXPECT_EQ(coretest::TextOf(sizeBox.Get(u"Value")), c.shown);
  }
}

TEST_F(ToolboxEvents, RefreshToggleItemChecksTheCommandAndItsGroup) {
  struct Case {
    int32_t command;
    std::vector<int32_t> checked;
  };
  // Checking 1720 also checks 140, checking 260 also checks 2568, and 92 has no such partner.
  const Case cases[] = {{1720, {1720, 140}}, {260, {260, 2568}}, {92, {92}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::map<int32_t, FakeScriptObject*> elements;
    // Both partners exist in each round, so a wrong one being checked shows up. For 1720 the
    // expected values are 140 true, 1720 true and 2568 false.
    for (int32_t command : {c.command, 140, 2568}) elements[command] = &ToolboxElement(command);
    core::RefreshToggleItem(c.command);
    for (auto& [command, element] : elements) {
      const bool expected =
          std::find(c.checked.begin(), c.checked.end(), command) != c.checked.end();
      EXPECT_EQ(element->Get(u"Value").ToBoolean(), expected) << command;
    }
  }
}

TEST_F(ToolboxEvents, APushOnAnEnabledItemWithoutValueIsNotCancelled) {
  ToolboxControl& button = Control(300, u"CommandButton", {kTagNumber});
  button.SetLong(kTagNumber, 1);
  Event(button, u"QueryCancelPush", {});
  // Put gives nullopt when nothing was written, which is not equal to 0. The handler must
  // therefore really write 0 to CancelPush; leaving the member alone would fail here.
  EXPECT_EQ(button.Put(kCancelPush), 0);
  EXPECT_EQ(BwMessageBeepCount(), 0u);
  // A greyed command is refused with a beep.
  Greyed({111});
  Commands({111});
  ToolboxControl& greyed = Control(111, u"CommandButton", {kTagNumber});
  greyed.SetLong(kTagNumber, 1);
  Event(greyed, u"QueryCancelPush", {});
  // An unwritten member counts as 0 here and fails the check, so the refusal has to be written as
  // well.
  EXPECT_NE(greyed.Put(kCancelPush).value_or(0), 0);
  EXPECT_EQ(BwMessageBeepCount(), 1u);
}

TEST_F(ToolboxEvents, AFaceChosenInTheFontComboIsAppliedOnlyWhenTheLibrarySaysSo) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& style = Object();
  // Differs from the face chosen below, so that it shows whether the choice was applied.
  style.Property(u"FontFaceName", TextValue(u"IPAMincho"));
  document.ObjectProperty(u"ChangeTextFrameStyle", &style);
  FakeScriptObject& fontBox = ToolboxElement(2268);
  ToolboxControl& combo = Control(2268, u"VI.ZizuZavuvuzavizComboCtrl.1", {kTextString});
  combo.SetText(kTextString, u"IPAGothic");
  // The third argument decides: with 0 the style keeps IPAMincho, with 1 the control's TextString
  // goes to both the style and the box.
  Event(combo, u"Changed", {LongValue(1), LongValue(0), LongValue(0)});
  EXPECT_EQ(coretest::TextOf(style.Get(u"FontFaceName")), u"IPAMincho");
  Event(combo, u"Changed", {LongValue(1), LongValue(0), LongValue(1)});
  EXPECT_EQ(coretest::TextOf(style.Get(u"FontFaceName")), u"IPAGothic");
  EXPECT_EQ(coretest::TextOf(fontBox.Get(u"Text")), u"IPAGothic");
}

TEST_F(ToolboxEvents, AWidthTypedIntoTheLineWidthBox) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& border = Object();
  border.Property(u"Weight", shared::ScriptValue());
  document.ObjectProperty(u"Border", &border);
  document.On(u"EC", [](const auto&, SprValue* result) { frametest::AnswerLong(result, 1); });
  ToolboxElement(1756);
  ToolboxControl& box = Control(1756, u"BW.DropDownComboCtrl.1", {kText});
  struct Case {
    const char16_t* typed;
    double applied;  // 0: not applied
  };
  // Widths are rounded to one decimal before they are judged: 0.26 becomes 0.3 and 100.04 becomes
  // 100.0, while 0.04 would become 0.0 and is not applied. The last two texts hold no number.
  for (const Case& c : {Case{u"0.26", 0.3}, Case{u"100.04", 100.0}, Case{u"0.04", 0},
                        Case{u"abc", 0}, Case{u"〱", 0}}) {
    SCOPED_TRACE(c.applied);
    // Reset in each round; otherwise the 100.0 of the second case would still be there when 0.04
    // is expected to leave the weight missing.
    border.Property(u"Weight", shared::ScriptValue());
    box.SetText(kText, c.typed);
    Event(box, u"KeyPress", {LongValue(13)});
    if (c.applied > 0) {
      EXPECT_NEAR(border.Get(u"Weight").ToReal(), c.applied, 1e-9);
    } else {
      EXPECT_TRUE(border.Get(u"Weight").IsMissing());
    }
  }
}

TEST_F(ToolboxEvents, AGradationIsShownOnTheItemsInteriorAndAMixedOneOnlyAsMixed) {
  FakeScriptObject& element = ToolboxElement(2136);
  FakeScriptObject& interior = Object();
  FakeScriptObject& gradation = Object();
  FakeScriptObject& colours = Object();
  element.ObjectProperty(u"Interior", &interior);
  interior.Property(u"InteriorType", shared::ScriptValue());
  interior.ObjectProperty(u"Gradation", &gradation);
  // In the order of the values passed to ApplyGradationToControls, so that one index serves the
  // names and the expected numbers.
  constexpr const char16_t* kGradationMembers[] = {u"BorderColor", u"CenterColor",   u"CenterX",
                                                   u"CenterY",     u"GradationType", u"SlantAngle"};
  for (const char16_t* name : kGradationMembers) gradation.Property(name, shared::ScriptValue());
  gradation.ObjectProperty(u"TransitionColors", &colours);
  std::vector<std::u16string> colourCalls;
  std::vector<std::pair<int32_t, int32_t>> added;
  colours.On(u"DeleteAll", [&](const auto&, SprValue*) { colourCalls.push_back(u"DeleteAll"); });
  colours.On(u"Add", [&](const auto& args, SprValue*) {
    colourCalls.push_back(u"Add");
    // The position is given as a long but must arrive as a short. SprToInteger would hide the
    // difference, so the tag is checked first.
    EXPECT_EQ(args.at(1)->tag, kSprShortTag);
    added.emplace_back(SprToInteger(args.at(0)), SprToInteger(args.at(1)));
  });
  // The given transition colours: red at 0, blue at 100.
  FakeScriptObject& red = Object();
  red.Property(u"Color", LongValue(0x0000FF));
  red.Property(u"Position", LongValue(0));
  FakeScriptObject& blue = Object();
  blue.Property(u"Color", LongValue(0xFF0000));
  blue.Property(u"Position", LongValue(100));
  FakeScriptObject& given = Object();
  given.Property(u"Count", LongValue(2));
  given.On(u"Item", [&](const auto& args, SprValue* result) {
    // Item counts from 1. A walk starting at 0 would get blue before red and fail the check on the
    // order.
    frametest::AnswerObject(result, SprToInteger(args.at(0)) == 1 ? &red : &blue);
  });

  core::ApplyGradationToControls(2136, {0x00FF00, 0xFFFFFF, 30, 40, 3, 45}, &given);
  EXPECT_EQ(interior.Get(u"InteriorType").ToLong(), 2);
  const int32_t expected[] = {0x00FF00, 0xFFFFFF, 30, 40, 3, 45};
  for (size_t i = 0; i < std::size(kGradationMembers); ++i) {
    EXPECT_EQ(gradation.Get(kGradationMembers[i]).ToLong(), expected[i]);
  }
  // The old colours have to go before the new ones are added, or both sets would be shown
  // together.
  EXPECT_EQ(colourCalls, (std::vector<std::u16string>{u"DeleteAll", u"Add", u"Add"}));
  EXPECT_EQ(added, (std::vector<std::pair<int32_t, int32_t>>{{0x0000FF, 0}, {0xFF0000, 100}}));

  const size_t gradationPuts = gradation.puts.size();
  // A single -1, here for CenterX, makes the whole gradation mixed: InteriorType becomes -1, and
  // neither the members nor the colours are touched.
  core::ApplyGradationToControls(2136, {0x00FF00, 0xFFFFFF, -1, 40, 3, 45}, &given);
  EXPECT_EQ(interior.Get(u"InteriorType").ToLong(), -1);
  EXPECT_EQ(gradation.puts.size(), gradationPuts);
  EXPECT_EQ(colourCalls.size(), 3u);
}

TEST_F(ToolboxEvents, AFillIsShownOnTheItemsInteriorAndItsUserPatternsOnlyWhenGiven) {
  FakeScriptObject& element = ToolboxElement(2136);
  FakeScriptObject& interior = Object();
  FakeScriptObject& pattern = Object();
  FakeScriptObject& user = Object();
  element.ObjectProperty(u"Interior", &interior);
  interior.Property(u"InteriorType", shared::ScriptValue());
  interior.ObjectProperty(u"Pattern", &pattern);
  interior.ObjectProperty(u"UserPattern", &user);
  for (const char16_t* name : {u"Color", u"BackgroundColor", u"PatternType", u"Transparent"}) {
    pattern.Property(name, shared::ScriptValue());
  }
  for (const char16_t* name : {u"Pattern8", u"Pattern16", u"Pattern24", u"Pattern32"}) {
    user.Property(name, shared::ScriptValue());
  }

  core::InteriorItemRecord fill{2136, 0x112233, 0x445566, 0, 1, {}, 4};
  // Entry 0 belongs to Pattern8 and entry 3 to Pattern32. The two between stay empty, so Pattern16
  // and Pattern24 must get no put.
  fill.patterns[0] = shared::CScriptString(u"8x8");
  fill.patterns[3] = shared::CScriptString(u"32x32");
  core::SetInteriorItems(fill);
  EXPECT_EQ(interior.Get(u"InteriorType").ToLong(), 4);
  EXPECT_EQ(pattern.Get(u"Color").ToLong(), 0x112233);
  EXPECT_EQ(pattern.Get(u"BackgroundColor").ToLong(), 0x445566);
  EXPECT_EQ(pattern.Get(u"PatternType").ToLong(), 0);
  EXPECT_EQ(pattern.Get(u"Transparent").ToLong(), 1);
  EXPECT_EQ(coretest::TextOf(user.Get(u"Pattern8")), u"8x8");
  EXPECT_EQ(coretest::TextOf(user.Get(u"Pattern32")), u"32x32");
  // The recorder keeps names in capitals and in the order of the puts, which here runs from the
  // largest pattern down to the smallest.
  EXPECT_EQ(user.puts, (std::vector<std::u16string>{u"PATTERN32", u"PATTERN8"}));

  // A mixed value shows the interior as mixed and touches nothing else;
  // another pattern type leaves the user patterns alone.
  const size_t patternPuts = pattern.puts.size();
  fill.transparency = -1;
  core::SetInteriorItems(fill);
  EXPECT_EQ(interior.Get(u"InteriorType").ToLong(), -1);
  EXPECT_EQ(pattern.puts.size(), patternPuts);
  fill.transparency = 0;
  // The pattern texts are still in the record, but with type 3 they are not passed on; the count
  // of 2 below comes from the first call.
  fill.patternType = 3;
  core::SetInteriorItems(fill);
  EXPECT_EQ(interior.Get(u"InteriorType").ToLong(), 4);
  EXPECT_EQ(pattern.Get(u"PatternType").ToLong(), 3);
  EXPECT_EQ(user.puts.size(), 2u);
}

}  // namespace
