// What the three drop-down pickers take from their dialog's stored data,
// and the gradations the gradation picker starts with.
#include <gtest/gtest.h>

#include <vector>

#include "ControlRoad.h"
#include "DropDownSelects.h"
#include "bwmisc32/MiscKeys.h"
#include "win/Registry.h"
#include "zidu/PropExchange.h"

namespace {

using controltest::ControlRoadTest;

class DropDownPickerSettings : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
      BwMiscKeyProbe().Reset();
    });
  }
  // A dialog's stored data for a picker: the version, the extents and no
  // stock properties, the four grid settings (columns, lines, width,
  // height) and, for the colour and hatching pickers, "Unchangeable" or
  // "View".
  static CArchive Stored(DWORD version, const std::vector<LONG>& grid, const char16_t* extraName,
                         LONG extra) {
    CArchive out;
    CArchivePropExchange px(out);
    px.ExchangeVersion(version, version, TRUE);
    LONG extentX = 200, extentY = 24;
    ULONG props = 0;
    PX_Long(&px, u"_ExtentX", extentX);
    PX_Long(&px, u"_ExtentY", extentY);
    PX_ULong(&px, u"_StockProps", props);
    const char16_t* names[] = {u"CellColumns", u"CellLines", u"CellWidth", u"CellHeight"};
    for (size_t i = 0; i < 4; ++i) {
      LONG value = grid[i];
      PX_Long(&px, names[i], value);
    }
    if (extraName) {
      if (extraName[0] == u'U') {
        BOOL on = extra;
        PX_Bool(&px, extraName, on);
      } else {
        PX_Long(&px, extraName, extra);
      }
    }
    return out;
  }
  static std::vector<LONG> Grid(CBxAliasWnd& select, DISPID first) {
    std::vector<LONG> values;
    for (DISPID id : {first + 1, first, first + 2, first + 3}) {
      LONG value = 0;
      select.GetProperty(id, VT_I4, &value);
      values.push_back(value);
    }
    return values;  // columns, lines, width, height
  }
};

// Data of version 0x10000 sets the grid through the properties (a value
// the property refuses, as 0 lines, is left out) with the colour picker's
// special item and the hatching picker's view; data of any other version
// applies nothing at all.
TEST_F(DropDownPickerSettings, StoredSettingsOfTheirVersionOnlyApply) {
  struct Case {
    LPCWSTR cls;
    DISPID firstGrid;  // the visible lines' number
    const char16_t* extraName;
    DISPID extraId;
    LONG extra;
  };
  const Case cases[] = {
      {u"BWDropDownColorSelect10", 2, u"Unchangeable", 7, 1},
      {u"BWDropDownGradationSelect10", 1, nullptr, 0, 0},
      {u"BWDropDownHatchingPatternSelect10", 2, u"View", 7, 2},
  };
  UINT id = 60;
  for (const Case& c : cases) {
    for (DWORD version : {DWORD{0x10001}, DWORD{0x0FFFF}, DWORD{0x10000}}) {
      SCOPED_TRACE(id);
      CBxAliasWnd& select = Make(c.cls, id++, RECT{10, 10, 150, 34});
      const std::vector<LONG> before = Grid(select, c.firstGrid);
      LONG extraBefore = 0;
      if (c.extraName) select.GetProperty(c.extraId, VT_I4, &extraBefore);
      CArchive out = Stored(version, {5, 0, 20, 22}, c.extraName, c.extra);
      CArchive in(out.Stored());
      FindNativeControl(select.GetSafeHwnd())->LoadProperties(in);
      LONG extraAfter = 0;
      if (c.extraName) select.GetProperty(c.extraId, VT_I4, &extraAfter);
      if (version != 0x10000) {
        EXPECT_EQ(Grid(select, c.firstGrid), before);
        EXPECT_EQ(extraAfter, extraBefore);
        continue;
      }
      EXPECT_EQ(Grid(select, c.firstGrid), (std::vector<LONG>{5, before[1], 20, 22}));
      if (c.extraName) EXPECT_EQ(extraAfter != 0, c.extra != 0);
      if (c.extraId == 7 && c.extra == 2) EXPECT_EQ(extraAfter, 2);
    }
  }
}

// The pickers read their data but never write it.
TEST_F(DropDownPickerSettings, APickerWritesNothingWhenTheDialogSaves) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 70, RECT{10, 10, 150, 34});
  CArchive out;
  {
    CArchivePropExchange px(out);
    FindNativeControl(select.GetSafeHwnd())->DoPropExchange(&px);
  }
  EXPECT_TRUE(out.Stored().empty());
}

// A fresh store: the gradation picker offers the twelve default gradations
// and the twelve of version 2, and the store is left at version 2 with
// them.
TEST_F(DropDownPickerSettings, AFreshStoreGivesTheGradationPickerTheDefaults) {
  CBxAliasWnd& select = Make(u"BWDropDownGradationSelect10", 71, RECT{10, 10, 150, 34});
  auto& picker = Control<BWDropDownGradationSelect10>(select);
  EXPECT_EQ(picker.GetItemCount(), 24);
  EXPECT_EQ(picker.GetCurSel(), 0);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Gradation", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD version = 0, size = sizeof version;
  EXPECT_EQ(
      RegQueryValueExW(key, u"Version", nullptr, nullptr, reinterpret_cast<BYTE*>(&version), &size),
      ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(version, 2u);
}

}  // namespace
