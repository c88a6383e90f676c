// Measurement fields on a real value edit, combo, unit button and labels:
// the unit switches and the values that come back exact, the digits and
// limits the edit is given, the combo's text read as the unit's decimals,
// and the fixed-point texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../core/framework/AliasWnd.h"
#include "../../core/framework/BxDialog.h"
#include "MeasurementFields.h"
#include "ProcessStateGuard.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Modules.h"
#include "win/Windows.h"
#include "zidu/WinApp.h"

namespace {

// Names the dialog template that `SetUp` creates from the test module. The tests address its
// controls by id: 100 is the edit, 104 the combo, 101 and 105 their unit captions, and 102, 103
// and 106 the labels for the limits.
constexpr UINT kMeasureDialog = 4101;

// Every test gets a fresh modeless dialog, so the fields run against real windows and the results
// can be read back from captions and edit properties.
class MeasurementFields : public testing::Test {
 protected:
  void SetUp() override {
    const HINSTANCE kept = AfxGetResourceHandle();
    module_ = LoadLibraryW(u"bwtestcommondialogs.dll");
    ASSERT_NE(module_, nullptr);
    // The kept resource handle goes back before the module is freed, so the global handle never
    // names an unloaded library.
    guard_.AtEnd([this, kept] {
      AfxSetResourceHandle(kept);
      FreeLibrary(module_);
    });
    // This has to come before the dialog is built, because its template is looked up through the
    // current resource handle.
    AfxSetResourceHandle(module_);
    guard_.Reset([] {
      core::ReleaseMeasureFields();
      BwResetWindows();
    });
    dialog_ = std::make_unique<CBxDialog>(kMeasureDialog);
    ASSERT_TRUE(dialog_->CreateModelessDialog());
    ASSERT_TRUE(edit_.BindControlWindow(GetDlgItem(dialog_->GetSafeHwnd(), 100)));
    ASSERT_TRUE(combo_.BindControlWindow(GetDlgItem(dialog_->GetSafeHwnd(), 104)));
  }
  // The dialog goes before the guard is released, since the guard holds the step that frees the
  // module the dialog came from.
  void TearDown() override {
    if (dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
    dialog_.reset();
    guard_.Release();
  }
  CBxDlgItem* Item(UINT id) { return dialog_->FindItem(id); }
  std::u16string Caption(UINT id) { return Item(id)->GetWindowText(); }
  std::u16string EditText() {
    char16_t text[32] = {};
    SendMessageW(edit_.GetSafeHwnd(), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The edit works in whole numbers scaled by ten to the unit's decimals, so 25.4 at 2 decimals is
  // 2540. Property 5 is the value, 1 the upper limit and 2 the lower.
  LONG EditNumber(DISPID id) { return edit_.GetProperty(id, VT_I4); }
  // Passing 101 both as the control clicked and as the unit caption moves slot 0 on to its next
  // unit. Label 102 takes the upper limit and 103 the lower.
  void ClickUnit() { core::ApplyMeasureUnit(Item(101), edit_, Item(101), 0, Item(102), Item(103)); }

  testsupport::ProcessStateGuard guard_;
  HMODULE module_ = nullptr;
  std::unique_ptr<CBxDialog> dialog_;
  CBxAliasWnd edit_;
  CBxAliasWnd combo_;
};

// Decimals are given in the order millimetre, inch, point, own unit. A -1 takes that unit out of
// the cycle a click steps through.
core::MeasureUnitInfo Info(int mm, int inch, int point, int own, std::u16string caption = u"") {
  core::MeasureUnitInfo info;
  info.decimals = {mm, inch, point, own};
  info.ownCaption = std::move(caption);
  return info;
}

TEST_F(MeasurementFields, MillimetresShownInInchesComeBackExactly) {
  // The range reads value, upper limit, lower limit, all in millimetres.
  ASSERT_EQ(core::SetMeasureValue({25.4, 100, 0}, nullptr, edit_, Item(101), core::kUnitMillimetre,
                                  Info(2, 2, -1, -1), 0, Item(102), Item(103), 0),
            S_OK);
  EXPECT_EQ(EditNumber(5), 2540);
  ClickUnit();
  EXPECT_EQ(Caption(101), u"in");
  EXPECT_EQ(EditText(), u"1.00");
  // 25.4 mm is 1 inch, which is 100 at 2 decimals.
  EXPECT_EQ(EditNumber(5), 100);
  EXPECT_EQ(Caption(102), u"3.94");  // 100 mm
  EXPECT_EQ(Caption(103), u"0.00");
  ClickUnit();
  EXPECT_EQ(Caption(101), u"mm");
  double millimetres = 0;
  int unit = -1;
  core::GetMeasureValue(edit_, Item(101), 0, &millimetres, nullptr, &unit);
  // Exact equality is meant here: the edit was not changed, so the stored 25.4 must come back and
  // not a product of two conversions.
  EXPECT_EQ(millimetres, 25.4);
  EXPECT_EQ(unit, core::kUnitMillimetre);
  // A value the user changed in inches replaces the stored one.
  ClickUnit();
  // 200 at 2 decimals is 2.00 inches, and 2 x 25.4 gives the 50.8 mm expected below.
  edit_.SetProperty(5, VT_I4, 200);
  core::GetMeasureValue(edit_, Item(101), 0, &millimetres, nullptr, &unit);
  EXPECT_DOUBLE_EQ(millimetres, 50.8);
  EXPECT_EQ(unit, core::kUnitInch);
}

TEST_F(MeasurementFields, PointsUseTheMillimetreToPointFactor) {
  // The numbers stay in millimetres even though the field opens in points; only what the edit
  // shows is converted.
  core::SetMeasureValue({100, 200, 0}, nullptr, edit_, Item(101), core::kUnitPoint,
                        Info(1, -1, 6, -1), 0, nullptr, nullptr, 0);
  EXPECT_EQ(Caption(101), u"P");
  // 100 x 2.8346456692913384 = 283.46456692913384.
  EXPECT_EQ(EditNumber(5), 283464567);
  EXPECT_EQ(EditNumber(1), 566929134);
}

// Upper limit 88.19 mm, lower 0, 2 decimals: 8819 needs 4 digits.
TEST_F(MeasurementFields, TheEditGetsTheDigitsAndLimitsOfTheRange) {
  core::SetMeasureValue({10, 88.19, 0}, nullptr, edit_, Item(101), core::kUnitMillimetre,
                        Info(2, -1, -1, -1), 3, Item(102), Item(103), 0);
  EXPECT_EQ(edit_.GetProperty(24, VT_I2), 4);
  EXPECT_EQ(edit_.GetProperty(25, VT_I2), 2);
  EXPECT_EQ(EditNumber(1), 8819);
  EXPECT_EQ(EditNumber(2), 0);
  EXPECT_EQ(EditNumber(5), 1000);
  EXPECT_EQ(Caption(102), u"88.19");
  EXPECT_EQ(Caption(103), u"0.00");
  // The labels are passed the other way round, so 103, which showed the lower limit, must now show
  // the upper one.
  core::ShowValueRange(edit_, Item(103), Item(102), 0);
  EXPECT_EQ(Caption(103), u"88.19");
  // A range that lies wholly above the edit's limits before is taken too:
  // its upper limit goes first, or the edit would refuse the lower one.
  core::SetMeasureValue({0.5, 1, 0}, nullptr, edit_, Item(101), core::kUnitMillimetre,
                        Info(2, -1, -1, -1), 3, nullptr, nullptr, 0);
  // The old upper limit of 100 lies below the next lower limit of 5000, which is what makes the
  // order of setting matter.
  ASSERT_EQ(EditNumber(1), 100);
  // With only one label given, both limits are written into it as a bracketed range, lower first.
  core::SetMeasureValue({60, 90, 50}, nullptr, edit_, Item(101), core::kUnitMillimetre,
                        Info(2, -1, -1, -1), 3, Item(102), nullptr, 0);
  EXPECT_EQ(EditNumber(2), 5000);
  EXPECT_EQ(EditNumber(1), 9000);
  EXPECT_EQ(EditNumber(5), 6000);
  EXPECT_EQ(Caption(102), u"( 50.00 ～ 90.00 )");
}

TEST_F(MeasurementFields, WithInchAndPointOffTheUnitCyclesMillimetreAndTheOwnUnit) {
  // The own unit has its own value and limits. Nothing converts between them and the millimetres,
  // so 12 mm and 50 % stand side by side.
  const core::MeasureRange own{50, 100, 0};
  core::SetMeasureValue({12, 20, 0}, &own, edit_, Item(101), core::kUnitMillimetre,
                        Info(1, -1, -1, 0, u"%"), 1, nullptr, nullptr, 0);
  const std::u16string seen[] = {u"%", u"mm", u"%"};
  const LONG values[] = {50, 120, 50};
  for (int i = 0; i < 3; ++i) {
    core::ApplyMeasureUnit(Item(101), edit_, Item(101), 1, nullptr, nullptr);
    EXPECT_EQ(Caption(101), seen[i]);
    EXPECT_EQ(EditNumber(5), values[i]);
  }
  // A control captioned with a unit hands its caption over.
  core::ApplyMeasureUnit(Item(107), edit_, Item(101), 1, nullptr, nullptr);
  EXPECT_EQ(Caption(101), u"in");
  double millimetres = 0;
  double ownUnit = 0;
  core::GetMeasureValue(edit_, Item(101), 1, &millimetres, &ownUnit, nullptr);
  EXPECT_EQ(millimetres, 12);
  EXPECT_EQ(ownUnit, 50);
}

TEST_F(MeasurementFields, ACombosTextIsReadAtTheUnitsDecimalsWithoutRounding) {
  // The negative entry ends the list, so the combo receives three presets.
  const double presets[] = {1, 2.5, 10, -1};
  core::SetUnitPresets(core::kUnitMillimetre, presets);
  core::SetMeasureValueWithPresets({5, 88.19, 0}, nullptr, combo_, Item(105), core::kUnitMillimetre,
                                   Info(2, 3, -1, -1), 2, Item(106), nullptr, 0);
  EXPECT_EQ(combo_.GetComboText().str(), u"5.00");
  EXPECT_EQ(Caption(106), u"( 0.00 ～ 88.19 )");
  HWND combo = combo_.GetSafeHwnd();
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  char first[16] = {};
  SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, "2.50");
  combo_.SetComboText(u"12.345");
  double millimetres = 0;
  core::GetMeasureValueWithPresets(combo_, Item(105), 2, &millimetres, nullptr, nullptr);
  // The third decimal is cut off: rounding could have given 12.35.
  EXPECT_DOUBLE_EQ(millimetres, 12.34);
  // Switching the unit reformats the text; inches have no presets here.
  core::ApplyMeasureUnitWithPresets(Item(105), combo_, Item(105), 2, Item(106), nullptr);
  EXPECT_EQ(Caption(105), u"in");
  // Output is rounded, unlike input: 12.34 / 25.4 is 0.4858, shown as 0.486 at the inch's 3
  // decimals.
  EXPECT_EQ(combo_.GetComboText().str(), u"0.486");
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

// A number past the 32-bit range at the unit's decimals is held to the
// nearer limit, not wrapped round to the other one.
TEST_F(MeasurementFields, AHugeComboNumberReadsAsTheNearerLimit) {
  core::SetMeasureValueWithPresets({5, 88.19, 0}, nullptr, combo_, Item(105), core::kUnitMillimetre,
                                   Info(2, 3, -1, -1), 2, nullptr, nullptr, 0);
  struct Case {
    const char16_t* typed;
    double millimetres;
  };
  // At 2 decimals 30000000 becomes 3000000000, above the 32-bit maximum of 2147483647. The
  // twenty-digit numbers do not fit in 64 bits either.
  const Case cases[] = {{u"30000000", 88.19},
                        {u"-30000000", 0},
                        {u"99999999999999999999", 88.19},
                        {u"-99999999999999999999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    combo_.SetComboText(c.typed);
    // Starts at a value no case expects, so a call that leaves it unwritten fails the check.
    double millimetres = -1;
    core::GetMeasureValueWithPresets(combo_, Item(105), 2, &millimetres, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(millimetres, c.millimetres);
  }
}

TEST_F(MeasurementFields, TypedTextOutsideTheLimitsIsReplacedByTheNearerLimit) {
  core::SetMeasureValueWithPresets({5, 88.19, 1}, nullptr, combo_, Item(105), core::kUnitMillimetre,
                                   Info(2, 2, 1, -1), 4, nullptr, nullptr, 0);
  struct Case {
    const char16_t* typed;
    const char16_t* shown;
    int inside;
  };
  // Text inside the limits is still rewritten at the unit's decimals, and text without a number
  // ends up at the lower limit.
  const Case cases[] = {
      {u"100", u"88.19", 0}, {u"50", u"50.00", 1}, {u"-3", u"1.00", 0}, {u"abc", u"1.00", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    combo_.SetComboText(c.typed);
    EXPECT_EQ(core::ValidateMeasureText(combo_, Item(105), 4), c.inside);
    EXPECT_EQ(combo_.GetComboText().str(), c.shown);
  }
  // The slot keeps its value.
  combo_.SetComboText(u"5.00");
  double millimetres = 0;
  core::GetMeasureValueWithPresets(combo_, Item(105), 4, &millimetres, nullptr, nullptr);
  EXPECT_EQ(millimetres, 5);
  // 72 points are an inch: 25.4 mm, inside.
  Item(105)->SetWindowText(u"P");
  combo_.SetComboText(u"72");
  EXPECT_EQ(core::ValidateMeasureText(combo_, Item(105), 4), 1);
  EXPECT_EQ(combo_.GetComboText().str(), u"72.0");
}

TEST_F(MeasurementFields, ASlotOutsideTheThirtyTwoChangesNothing) {
  // Valid slots run from 0 to 31; 32 and the -1 below test both edges. The caption must stay at mm
  // although inches were asked for.
  EXPECT_EQ(core::SetMeasureValue({25.4, 100, 0}, nullptr, edit_, Item(101), core::kUnitInch,
                                  Info(2, 2, -1, -1), 32, nullptr, nullptr, 0),
            E_INVALIDARG);
  EXPECT_EQ(Caption(101), u"mm");
  double millimetres = -1;
  core::GetMeasureValue(edit_, Item(101), -1, &millimetres, nullptr, nullptr);
  EXPECT_EQ(millimetres, -1);
}

TEST(FormatFixed, RoundsMovedAwayFromZeroAndShowsZeroAlone) {
  struct Case {
    double value;
    int decimals;
    int zeroFlag;
    const char16_t* text;
  };
  // The flag turns anything that rounds to zero into a bare "0"; without it the decimals and even
  // the minus sign stay. 1.005 is stored slightly below its written value, yet must still round up
  // to 1.01. Negative decimals act as none.
  const Case cases[] = {
      {-0.001, 2, 1, u"0"},   {-0.001, 2, 0, u"-0.00"},
      {0, 3, 1, u"0"},        {0, 3, 0, u"0.000"},
      {1.005, 2, 0, u"1.01"}, {0.5, 0, 0, u"1"},
      {-2.5, 1, 1, u"-2.5"},  {1234567.891, 2, 0, u"1234567.89"},
      {0.25, -1, 0, u"0"},    {0.999999999, 2, 0, u"1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(core::FormatFixed(c.value, c.decimals, c.zeroFlag), c.text);
  }
}

TEST(MeasureRanges, ALowerLimitAboveTheUpperOneTakesTheUpperOne) {
  // The lower limit of 20 first drops to the upper limit of 10, and then the value of 5 is raised
  // to 10.
  core::MeasureRange crossed{5, 10, 20};
  core::NormaliseMeasureRange(crossed);
  EXPECT_EQ(crossed.value, 10);
  EXPECT_EQ(crossed.lower, 10);
  core::MeasureRange above{30, 10, 0};
  core::NormaliseMeasureRange(above);
  EXPECT_EQ(above.value, 10);
  // Captions are matched by case, and one that matches no known unit counts as the own unit.
  EXPECT_EQ(core::MeasureUnitOfCaption(u"MM"), core::kUnitOwn);
  EXPECT_EQ(core::MeasureUnitOfCaption(u"P"), core::kUnitPoint);
}

}  // namespace
