// The settings confirmed in dialog 155 reach the dimension-line setups
// page by page: the values as the dialog gives them (tenths scaled), the
// no-change values of the change form, the pages copied from a pick, the
// guidepost variants, the saved record, and record texts the registry
// holds too long for their fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLayer.h"
#include "DimensionLineTestSupport.h"
#include "DimensionLineTransfer.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace {

using coretest::LongValue;
using dimensiontest::DimensionLineTest;
using Values = core::DimensionLineDialogValues;

constexpr char16_t kRecordKey[] = u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\Dialog2\\55";

class DimensionLineTransfer : public DimensionLineTest {
 protected:
  // Runs command 1716 for new dimension lines (selected false) or for the
  // selected ones, the user editing the dialog's values and pressing OK.
  void Confirm(bool selected, std::function<void(Values&)> edit) {
    range->Property(u"Count", LongValue(selected ? 2 : 0));
    measureLineSelected = selected ? 1 : 0;
    AnswerSettings(edit, IDOK);
    ASSERT_EQ(core::RunCommand(1716), shared::kCommandDone);
  }
  std::optional<std::u16string> RecordText(const char16_t* field) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecordKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    char16_t text[256] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, reinterpret_cast<LPCWSTR>(field), nullptr, &type,
                                         reinterpret_cast<LPBYTE>(text), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return std::u16string(text);
  }
  // A 16-bit or 32-bit field of the record.
  std::optional<int32_t> RecordNumber(const char16_t* field) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecordKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    int32_t number = 0;
    DWORD size = sizeof number;
    DWORD type = 0;
    const LONG result =
        RegQueryValueExW(key, field, nullptr, &type, reinterpret_cast<LPBYTE>(&number), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return number;
  }
  // A scaled decimal of the record: {decimals, scaled value}.
  std::optional<std::pair<uint16_t, int32_t>> RecordDecimal(const char16_t* field) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecordKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    uint8_t bytes[16] = {};
    DWORD size = sizeof bytes;
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, field, nullptr, &type, bytes, &size);
    RegCloseKey(key);
    // u16 6, u16 decimals, i32 scaled.
    if (result != ERROR_SUCCESS || size != 8 || bytes[0] != 6) return std::nullopt;
    int32_t scaled = 0;
    for (int i = 3; i >= 0; --i) scaled = scaled * 256 + bytes[4 + i];
    return std::pair<uint16_t, int32_t>{static_cast<uint16_t>(bytes[2] | bytes[3] << 8), scaled};
  }
  void PutRecordText(const char16_t* field, const std::u16string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRecordKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string stored = text + u'\0';
    RegSetValueExW(key, reinterpret_cast<LPCWSTR>(field), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(stored.data()),
                   static_cast<DWORD>(stored.size() * 2));
    RegCloseKey(key);
  }
};

// Every page opened, no change box ticked: each item with a change flag
// goes as no change, the record is saved as it was loaded, and 6098
// applies the change.
TEST_F(DimensionLineTransfer, AChangeWithNothingTickedSendsNoChangeSavesAndApplies) {
  Confirm(true, [](Values& values) {
    values.pageFlags.fill(1);
    values.available.fill(true);
    // What the font lists and character lists show unchanged.
    values.record.fields.kanjiFont.Assign(u"変更しない");
    values.record.fields.alphabetFont.Assign(u"変更しない");
    values.record.fields.charColor = -1;
    values.record.fields.charDecoColor = -1;
    values.record.fields.charFlags.fill(-1);
  });
  EXPECT_EQ(shownMode, 1);
  const std::vector<std::u16string> expected = {
      u"AUTOVALUE=-1", u"AUTOVALUECHAR=\"\"", u"ADDITIONALLINEPRESENCE=-1", u"DRAGLINEPRESENCE=-1",
      u"PERMISSIBLE=-1", u"PERMISSIBLECHAR=missing", u"PERMISSIBLECHAR1=missing",
      u"PERMISSIBLECHAR2=missing", u"UNIT=-1", u"UNITCHAR=missing", u"ANGLEUNIT=-1",
      u"SYMBOLLENGTH=-1", u"SYMBOLLENGTHCHAR=missing", u"SYMBOLDIAMETER=-1",
      u"SYMBOLDIAMETERCHAR=missing", u"SYMBOLRADIUS=-1", u"SYMBOLRADIUSCHAR=missing",
      u"SYMBOLCHAMFERING=-1", u"SYMBOLCHAMFERINGCHAR=missing", u"KANJIFONT=missing",
      u"ALPHABETFONT=missing", u"CHARSIZE=-1r", u"ADDITIONALLINESPACE=-1r",
      u"MEASURELINEHEIGHT=-1r", u"MEASURELINESPACE=-1r", u"CHARSPACE=-1r",
      u"EXTENDADDITIONALLINE=-1r", u"OUTERLINE=-1r", u"DRAGLINE=-1r", u"CHARLINESSPACE=-1r",
      u"PERMISSIBLECHARSIZE=-1r", u"VALID=-1r", u"CHARPOSITION=-1", u"CHARDIRECTION=-1",
      u"ARROWMODE=-1", u"ARROWTYPE=-1", u"ARROWLENGTH=-1r", u"DOTSIZE=-1r", u"ARROWANGLE1=-1r",
      // Type 1 with a first angle of 30: no second angle.
      u"LINEKIND=-1", u"LINESIZE=-1", u"LINESIZEVALUE=-1r", u"LINECOLOR=-1", u"CHARCOLOR=-1",
      u"CHARPERMEATE=-1", u"CHARHDOUBLE=-1", u"CHARVDOUBLE=-1", u"CHARITALIC=-1", u"CHARBOLD=-1",
      u"CHARDECOCOLOR=-1", u"CHARUNDERLINE=-1", u"CHARSTRIKETHROUGH=-1", u"CHARBORDER=-1"};
  EXPECT_EQ(Puts(*change), expected);
  EXPECT_EQ(sent, std::vector<int32_t>{6098});
  // The record went back to what it opened with: the defaults, saved.
  EXPECT_EQ(RecordText(u"7"), std::u16string(u"±0.5"));
  EXPECT_EQ(RecordText(u"21"), std::u16string(u"ＭＳ ゴシック"));
  EXPECT_EQ(RecordText(u"11"), std::u16string(u"mm"));
  // Lengths given in tenths, the character size and the arrow length go
  // back in the record's own units: 1.0 mm, 10.0 points, 2.0 mm.
  using Decimal = std::pair<uint16_t, int32_t>;
  EXPECT_EQ(RecordDecimal(u"24"), (Decimal{1, 10}));
  EXPECT_EQ(RecordDecimal(u"23"), (Decimal{1, 100}));
  EXPECT_EQ(RecordDecimal(u"38"), (Decimal{1, 20}));
  EXPECT_EQ(RecordDecimal(u"25"), (Decimal{1, 150}));
}

// Outside the change form nothing is saved and 6098 is not sent.
TEST_F(DimensionLineTransfer, DefaultsOfTheSettingsPageWriteOnlyItsItems) {
  Confirm(false, [](Values& values) {
    values.pageFlags[core::kSettingsPage] = 1;
    values.styleIndex = 1;
    values.record.fields.autoValue = 1;
    values.record.fields.additionalLinePresence = 1;
  });
  EXPECT_EQ(shownMode, 0);
  EXPECT_EQ(Puts(*current),
            (std::vector<std::u16string>{u"STYLE=2", u"AUTOVALUE=1", u"ADDITIONALLINEPRESENCE=1",
                                         u"DRAGLINEPRESENCE=1"}));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(RecordText(u"7"), std::nullopt);
}

// Reopened after a pick for new lines (mode 2): the pages not opened are
// copied from the picked attributes.
TEST_F(DimensionLineTransfer, PagesNotOpenedAfterAPickAreCopiedFromThePickedFigure) {
  picked->Property(u"Permissible", LongValue(3));
  picked->Property(u"PermissibleChar", coretest::TextValue(u"+1"));
  picked->Property(u"MeasureLineHeight", bindingtest::DoubleValue(12.0));
  picked->Property(u"ArrowType", LongValue(5));
  picked->Property(u"ArrowAngle1", bindingtest::DoubleValue(180.0));
  picked->Property(u"KanjiFont", coretest::TextValue(u"明朝"));
  AnswerSettings([](Values& values) { values.pageFlags[core::kSettingsPage] = 1; }, IDOK);
  ASSERT_EQ(core::RunDimensionLineDialog(1, 0), IDOK);
  EXPECT_EQ(shownMode, 2);
  EXPECT_EQ(PutOf(*current, u"PERMISSIBLE"), u"PERMISSIBLE=3");
  EXPECT_EQ(PutOf(*current, u"PERMISSIBLECHAR"), u"PERMISSIBLECHAR=\"+1\"");
  EXPECT_EQ(PutOf(*current, u"MEASURELINEHEIGHT"), u"MEASURELINEHEIGHT=12r");
  EXPECT_EQ(PutOf(*current, u"KANJIFONT"), u"KANJIFONT=\"明朝\"");
  EXPECT_EQ(PutOf(*current, u"ARROWTYPE"), u"ARROWTYPE=5");
  // A dot has no second angle, even at 180 degrees.
  EXPECT_EQ(PutOf(*current, u"ARROWANGLE2"), u"");
  // The page that was opened keeps its own values; the value text is
  // copied only for a change.
  EXPECT_EQ(PutOf(*current, u"AUTOVALUECHAR"), u"");
  EXPECT_TRUE(sent.empty());
}

TEST_F(DimensionLineTransfer, TheLineWidthChoiceGivesSizeAndValue) {
  struct Case {
    int16_t choice;  // the radio index
    double custom;   // tenths of a millimetre
    const char16_t* size;
    const char16_t* value;
  };
  const Case cases[] = {
      {0, 7, u"LINESIZE=1", u"LINESIZEVALUE=0.7r"},   // "1Dot：極細線(&L)"
      {2, 7, u"LINESIZE=3", u"LINESIZEVALUE=0.7r"},   // "0.4mm：太線(&N)"
      {4, 7, u"LINESIZE=5", u"LINESIZEVALUE=1r"},     // "1.0mm(&V)"
      {5, 7, u"LINESIZE=5", u"LINESIZEVALUE=1.5r"},   // "1.5mm(&W)"
      {6, 7, u"LINESIZE=5", u"LINESIZEVALUE=2r"},     // "2.0mm(&X)"
      {7, 7, u"LINESIZE=5", u"LINESIZEVALUE=2.5r"},   // "2.5mm(&Y)"
      {8, 35, u"LINESIZE=5", u"LINESIZEVALUE=3.5r"},  // "任意線幅(&Z)"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    ClearCalls(*current);
    Confirm(false, [&c](Values& values) {
      values.pageFlags[core::kLinePage] = 1;
      values.record.fields.lineSize = c.choice;
      values.record.fields.lineWidth = c.custom;
    });
    EXPECT_EQ(PutOf(*current, u"LINESIZE"), c.size);
    EXPECT_EQ(PutOf(*current, u"LINESIZEVALUE"), c.value);
  }
}

// Lengths in tenths are scaled, whole millimetres are not; an item not
// available is not written for new lines.
TEST_F(DimensionLineTransfer, StandardLengthsAreScaledByTheirOwnUnit) {
  Confirm(false, [](Values& values) {
    values.pageFlags[core::kStandardPage] = 1;
    values.available.fill(true);
    values.available[2] = false;
    values.record.fields.additionalLineSpace = 25;
    values.record.fields.measureLineHeight = 25;
    values.record.fields.measureLineSpace = 40;
    values.record.fields.permissibleCharSize = 25;
    values.record.fields.valid = 2;
  });
  EXPECT_EQ(PutOf(*current, u"ADDITIONALLINESPACE"), u"ADDITIONALLINESPACE=2.5r");
  EXPECT_EQ(PutOf(*current, u"MEASURELINEHEIGHT"), u"MEASURELINEHEIGHT=25r");
  EXPECT_EQ(PutOf(*current, u"MEASURELINESPACE"), u"");
  EXPECT_EQ(PutOf(*current, u"PERMISSIBLECHARSIZE"), u"PERMISSIBLECHARSIZE=2.5r");
  EXPECT_EQ(PutOf(*current, u"VALID"), u"VALID=2r");
}

TEST_F(DimensionLineTransfer, TheSecondArrowAngleIsWrittenOnlyWhereItApplies) {
  struct Case {
    int16_t type;
    double firstAngle;
    bool written;
  };
  const Case cases[] = {{1, 30, false}, {1, 180, true}, {5, 180, false},
                        {5, 30, false}, {2, 30, true},  {4, 90, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 1000 + c.firstAngle);
    ClearCalls(*current);
    Confirm(false, [&c](Values& values) {
      values.pageFlags[core::kArrowPage] = 1;
      values.record.fields.arrowType = c.type;
      values.record.fields.arrowAngle1 = c.firstAngle;
      values.record.fields.arrowAngle2 = 45;
      values.record.fields.arrowLength = 25;
    });
    EXPECT_EQ(PutOf(*current, u"ARROWANGLE2"), c.written ? u"ARROWANGLE2=45r" : u"");
    EXPECT_EQ(PutOf(*current, u"ARROWLENGTH"), u"ARROWLENGTH=2.5r");
  }
}

// "変更しない" in a font list leaves the font as it is in every mode.
TEST_F(DimensionLineTransfer, AFontLeftUnchangedIsSentAsAMissingArgument) {
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    ClearCalls(*current);
    ClearCalls(*change);
    Confirm(selected, [](Values& values) {
      values.pageFlags[core::kFontPage] = 1;
      values.changed.charSize = true;
      values.record.fields.kanjiFont.Assign(u"変更しない");
      values.record.fields.alphabetFont.Assign(u"Arial,標準");
      values.record.fields.charSize = 12;
    });
    const auto& target = selected ? *change : *current;
    EXPECT_EQ(Puts(target),
              (std::vector<std::u16string>{u"KANJIFONT=missing", u"ALPHABETFONT=\"Arial,標準\"",
                                           u"CHARSIZE=12r"}));
  }
}

// Guidepost defaults go to the "SP" members.
TEST_F(DimensionLineTransfer, GuidepostDefaultsWriteTheGuidepostMembers) {
  AnswerSettings(
      [](Values& values) {
        for (auto page :
             {core::kFontPage, core::kArrowPage, core::kLinePage, core::kCharacterPage}) {
          values.pageFlags[page] = 1;
        }
        values.record.fields.arrowType = 2;
      },
      IDOK);
  ASSERT_EQ(core::RunCommand(3788), shared::kCommandDone);
  const std::vector<std::u16string> expected = {
      u"KANJIFONTSP",     u"ALPHABETFONTSP",      u"CHARSIZESP",     u"ARROWMODESP",
      u"ARROWTYPESP",     u"ARROWLENGTHSP",       u"DOTSIZESP",      u"ARROWANGLE1SP",
      u"ARROWANGLE2SP",   u"LINEKINDSP",          u"LINESIZESP",     u"LINESIZEVALUESP",
      u"LINECOLORSP",     u"CHARCOLORSP",         u"CHARPERMEATESP", u"CHARHDOUBLESP",
      u"CHARVDOUBLESP",   u"CHARITALICSP",        u"CHARBOLDSP",     u"CHARDECOCOLORSP",
      u"CHARUNDERLINESP", u"CHARSTRIKETHROUGHSP", u"CHARBORDERSP"};
  EXPECT_EQ(PutNames(*current), expected);
  EXPECT_TRUE(sent.empty());
}

// A guidepost change with details whose pages were not opened sends those
// pages as no change under the plain names, and no 6098.
TEST_F(DimensionLineTransfer, AGuidepostChangeSendsItsUnopenedPagesAsNoChange) {
  range->Property(u"Count", LongValue(1));
  guidepostSelected = 1;
  BwSetDialogResponder([](CDialog& dialog) -> INT_PTR {
    auto* guidepost = dynamic_cast<core::CGuidepostDialog*>(&dialog);
    if (!guidepost) return IDCANCEL;
    guidepost->m_detail = 1;
    return IDOK;
  });
  ASSERT_EQ(core::RunCommand(3788), shared::kCommandDone);
  const std::vector<std::u16string> puts = Puts(*change);
  for (const char16_t* put :
       {u"KANJIFONT=missing", u"CHARSIZE=-1r", u"ARROWANGLE2=-1r", u"LINESIZE=-1", u"CHARBORDER=-1",
        u"ADDITIONALLINESPACE=1r", u"MEASURELINEHEIGHT=10r"}) {
    EXPECT_NE(std::find(puts.begin(), puts.end(), put), puts.end());
  }
  EXPECT_EQ(PutOf(*change, u"LINESIZEVALUE"), u"");
  EXPECT_EQ(sent, std::vector<int32_t>{6103});
}

// Record texts longer than their fields, one of them cut inside a
// double-byte character: each converts within its field and writes what
// fits.
TEST_F(DimensionLineTransfer, RecordTextsTooLongForTheirFieldsWriteWhatFits) {
  // 13 double-byte characters (26 bytes) for the 24 bytes of the value
  // text; 1 + 12 bytes for the 10 of the "±" text, whose last double-byte
  // character the field cuts after its lead byte.
  PutRecordText(u"3", u"あいうえおかきくけこさしす");
  PutRecordText(u"7", u"Aあいうえおか");
  PutRecordText(u"11", u"millimetres-long");
  Confirm(true, [](Values& values) {
    values.pageFlags[core::kSettingsPage] = 1;
    values.pageFlags[core::kTolerancePage] = 1;
    values.pageFlags[core::kSymbolPage] = 1;
    values.changed.value = true;
    values.changed.tolerance = true;
    values.changed.unit = true;
  });
  EXPECT_EQ(PutOf(*change, u"AUTOVALUECHAR"), u"AUTOVALUECHAR=\"あいうえおかきくけこさし\"");
  EXPECT_EQ(PutOf(*change, u"PERMISSIBLECHAR"), u"PERMISSIBLECHAR=\"Aあいうえ\"");
  EXPECT_EQ(PutOf(*change, u"UNITCHAR"), u"UNITCHAR=\"millimetres-lo\"");
  // The record keeps what fitted.
  EXPECT_EQ(RecordText(u"7"), std::u16string(u"Aあいうえ"));
}

// Unticked symbol pairs go back to their opening values, but the radius
// only its position and the chamfering only its text.
TEST_F(DimensionLineTransfer, UntickedSymbolsSetBackTheirOwnHalves) {
  Confirm(true, [](Values& values) {
    values.pageFlags[core::kSymbolPage] = 1;
    values.record.fields.symbolLength = 2;
    values.record.fields.symbolLengthChar.Assign(u"L");
    values.record.fields.symbolRadius = 2;
    values.record.fields.symbolRadiusChar.Assign(u"X");
    values.record.fields.symbolChamfering = 2;
    values.record.fields.symbolChamferingChar.Assign(u"Y");
  });
  EXPECT_EQ(PutOf(*change, u"SYMBOLRADIUS"), u"SYMBOLRADIUS=-1");
  EXPECT_EQ(PutOf(*change, u"SYMBOLCHAMFERINGCHAR"), u"SYMBOLCHAMFERINGCHAR=missing");
  // The defaults the dialog opened with: length 0 "φ", radius 0 "R",
  // chamfering 1 "C".
  EXPECT_EQ(RecordNumber(u"13"), 0);
  EXPECT_EQ(RecordText(u"14"), std::u16string(u"φ"));
  EXPECT_EQ(RecordNumber(u"17"), 0);
  EXPECT_EQ(RecordText(u"18"), std::u16string(u"X"));
  EXPECT_EQ(RecordNumber(u"19"), 2);
  EXPECT_EQ(RecordText(u"20"), std::u16string(u"C"));
}

// The character attributes have no change boxes: -1 sends no change and
// keeps the record's choice, any other value is sent and kept as the
// change form's choice (1 yes, 2 no).
TEST_F(DimensionLineTransfer, CharacterAttributesKeepTheChoiceOfWhatWasSent) {
  Confirm(true, [](Values& values) {
    values.pageFlags[core::kCharacterPage] = 1;
    values.record.fields.charFlags = {-1, -1, -1, 1, 0, -1, -1, -1};
    values.record.fields.charColor = 0x0000FF;
    values.record.fields.charDecoColor = -1;
  });
  EXPECT_EQ(Puts(*change),
            (std::vector<std::u16string>{u"CHARCOLOR=255", u"CHARPERMEATE=-1", u"CHARHDOUBLE=-1",
                                         u"CHARVDOUBLE=-1", u"CHARITALIC=1", u"CHARBOLD=0",
                                         u"CHARDECOCOLOR=-1", u"CHARUNDERLINE=-1",
                                         u"CHARSTRIKETHROUGH=-1", u"CHARBORDER=-1"}));
  EXPECT_EQ(RecordNumber(u"46"), 1);
  EXPECT_EQ(RecordNumber(u"49"), 1);
  EXPECT_EQ(RecordNumber(u"50"), 2);
  EXPECT_EQ(RecordNumber(u"51"), 2);
  EXPECT_EQ(RecordNumber(u"54"), 0x0000FF);
  EXPECT_EQ(RecordNumber(u"55"), 0);
}

}  // namespace
