// The drawing-style command: the page setup's style record read into the
// drawing-style sheet (answered for the user) and written back, the
// character styles and font names, the unit settings, the paper
// information written only for an edited undefined paper, and the print
// button that stores the style before the print command runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLayer.h"
#include "DrawingStyleCommand.h"
#include "DrawingStyleDialog.h"
#include "FrameTestSupport.h"
#include "OldMacroLibrary.h"
#include "ProcessHandles.h"
#include "RecordingScriptObject.h"
#include "shared/ScriptBuffer.h"
#include "zidu/Dialog.h"

namespace {

using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::MemberOf;
using shared::ScriptArg;

// Builds a record member by member.
class RecordBuilder {
 public:
  // Starts from an empty record, so Style(RecordBuilder()) gives a style with no members at all
  // rather than a value that is not a record.
  RecordBuilder() { record.InitRecord(); }
  // The key list holds a single name, so the member is set directly on this record. A nested
  // record is built by its own builder and passed in as the value. Returning the builder lets
  // calls be chained.
  RecordBuilder& Set(const char16_t* key, const ScriptArg& value) {
    const ScriptArg name = ScriptArg::InitWideString(key);
    const ScriptArg* keys[] = {&name};
    shared::SetRecordMember(&record, value, 1, keys);
    return *this;
  }
  RecordBuilder& Text(const char16_t* key, const char16_t* text) {
    return Set(key, ScriptArg::InitWideString(text));
  }
  shared::OwnedScriptValue record;
};

std::u16string TextMember(const SprValue& record, const char16_t* key) {
  const SprValue* member = MemberOf(record, key);
  return member ? coretest::TextOf(*static_cast<const shared::ScriptValue*>(member)) : u"<none>";
}
// Gives null for an absent member, which the paper test relies on to show that nothing was
// written.
const shared::ScriptValue* Member(const SprValue& record, const char16_t* key) {
  return static_cast<const shared::ScriptValue*>(MemberOf(record, key));
}

// Puts a fake page setup under the open document and lets a dialog responder play the user. A
// command reads the style from the fake, `reply` looks at or changes the sheet and returns the
// button, and the result is read back from the same property through Stored().
class DrawingStyle : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The kept tab outlives a single command, so it is zeroed before and after each test;
    // otherwise a tab left by one test would open the sheet of the next.
    core::SetOldMacroKeptValue(core::kDrawingStyleInitialTabCode, 0);
    document = &OpenDocument();
    pageSetup = &Object();
    document->ObjectProperty(u"PageSetup", pageSetup);
    // The three units hold different values, so a mix-up between them would show. The sheet shows
    // them as 1, 2 and 4.
    pageSetup->Property(u"xbwDialogMarginUnit", LongValue(2));
    pageSetup->Property(u"xbwDialogCharSizeUnit", LongValue(3));
    pageSetup->Property(u"xbwDialogSpacingUnit", LongValue(4));
    // Ten bytes is far less than the 256 of one paper block, so tests that set no image of their
    // own also run with a short one.
    Image(std::vector<uint8_t>(10, 0x11));
    Style(RecordBuilder());
    // The paper collection of the macro engine knows the paper "B5".
    FakeScriptObject& engine = Global(u"MacroEngine");
    // Only this one program id is answered. A request for another object leaves the result
    // untouched.
    engine.On(u"CreateObject", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (coretest::TextOf(*args.at(0)) == u"BW.PaperInformations.1") papers.ToObjectValue(result);
    });
    // Member 2 looks a paper up by name. Only "B5" is found, so "A4" and the other names in these
    // tests behave as papers the collection does not know.
    papers.idHandlers[2] = [this](const RecordedCall& call, SprValue* result) {
      if (coretest::TextOf(call.args.at(0)) == u"B5") paper.ToObjectValue(result);
    };
    // The extra 0.004 shows what happens to digits beyond hundredths: 182.004 becomes 18200 on the
    // sheet.
    paper.idHandlers[16] = [](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(182.004);
    };
    paper.idHandlers[17] = [](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(257.5);
    };
    // paperType is read when the call comes, not when the handler is set, so a test can change it
    // between two loads.
    paper.idHandlers[7] = [this](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetLong(paperType);
    };
    // The cast is to a reference, so opening any other kind of dialog throws instead of passing
    // unnoticed. A test that sets no reply gets a cancelled sheet.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      auto& sheet = dynamic_cast<core::CDrawingStyleDialog&>(dialog);
      EXPECT_EQ(sheet.TemplateId(), 106u);
      ++sheetsShown;
      return reply ? reply(sheet) : IDCANCEL;
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it is taken away before anything else is torn down.
    BwSetDialogResponder(nullptr);
    core::SetOldMacroKeptValue(core::kDrawingStyleInitialTabCode, 0);
    core::ReleaseProcessHandles();
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The record is copied into a local value first, so a temporary builder can be passed.
  void Style(const RecordBuilder& builder) {
    shared::ScriptValue value;
    value.Copy(builder.record);
    pageSetup->Property(u"TextDrawingStyle", value);
  }
  // The handler keeps its own copy of the bytes and answers from it on each read, so the caller's
  // vector may go out of scope.
  void Image(const std::vector<uint8_t>& bytes) {
    pageSetup->On(u"xbwBinaryData", [bytes](const auto&, SprValue* result) {
      SprValueFromBytes(result, bytes.data(), static_cast<uint32_t>(bytes.size()));
    });
  }
  // The command reads and writes this same property, so before a run it holds what Style() put
  // there and after an accepted sheet what the command wrote.
  const shared::ScriptValue& Stored() { return pageSetup->Get(u"TextDrawingStyle"); }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* pageSetup = nullptr;
  RecordingScriptObject papers, paper;
  // Type 2 is the one that makes the sheet report a tack paper; 1 leaves all the tabs open.
  int32_t paperType = 1;
  // Runs while the sheet is open. What it changes on the sheet is what the command sees, and its
  // return value is the button pressed.
  std::function<INT_PTR(core::CDrawingStyleDialog&)> reply;
  int sheetsShown = 0;
};

TEST_F(DrawingStyle, PageNumberPositionCodesMapToTheListAndBack) {
  // A code's place in this array is its index in the sheet's list. Code 11 stands at place 2, so
  // the sheet shows 2 and OK writes 11 again.
  const int16_t codes[] = {0, 7, 11, 8, 5, 10, 6};
  for (int16_t index = 0; index < 7; ++index) {
    SCOPED_TRACE(index);
    Style(RecordBuilder().Set(u"PageNumberPosition", ScriptArg::InitShort(codes[index])));
    int16_t shown = -1;
    reply = [&](core::CDrawingStyleDialog& sheet) -> INT_PTR {
      shown = sheet.pageNumberPosition;
      return IDOK;
    };
    EXPECT_EQ(core::RunCommand(12), shared::kCommandDone);
    EXPECT_EQ(shown, index);
    EXPECT_EQ(Member(Stored(), u"PageNumberPosition")->ToLong(), codes[index]);
  }
  // Codes outside the table leave the index the sheet holds.
  for (int16_t code : {1, 2, 3, 4, 9}) {
    SCOPED_TRACE(code);
    Style(RecordBuilder().Set(u"PageNumberPosition", ScriptArg::InitShort(code)));
    // The sheet is loaded directly because it has to hold index 4 beforehand. Through the command
    // it opens with index 0, and an untouched index could not be told from one reset to 0.
    core::CDrawingStyleDialog sheet;
    sheet.pageNumberPosition = 4;
    EXPECT_EQ(core::LoadDrawingStyle(sheet, core::CPageSetupProxy()), 1);
    EXPECT_EQ(sheet.pageNumberPosition, 4);
  }
}

// A record code outside the table leaves the index the sheet opened with
// (0), and OK writes back the code of the index the sheet then holds: the
// code of index 0, or of the index the user picked.
TEST_F(DrawingStyle, AnUnknownPositionCodeIsWrittenBackAsTheCodeOfTheSheetsIndex) {
  struct Case {
    int16_t stored;
    int16_t picked;  // -1: the user leaves the list alone
    int32_t written;
  };
  // In {3, 3, 8} the stored code 3 is unknown, so the sheet opens at index 0; the user picks index
  // 3, whose code is 8. In {9, -1, 0} nothing is picked, and the stored 9 is replaced by 0, the
  // code of index 0.
  const Case cases[] = {{1, -1, 0}, {9, -1, 0}, {3, 3, 8}, {4, 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Style(RecordBuilder().Set(u"PageNumberPosition", ScriptArg::InitShort(c.stored)));
    int16_t shown = -1;
    reply = [&](core::CDrawingStyleDialog& sheet) -> INT_PTR {
      shown = sheet.pageNumberPosition;
      if (c.picked >= 0) sheet.pageNumberPosition = c.picked;
      return IDOK;
    };
    EXPECT_EQ(core::RunCommand(12), shared::kCommandDone);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Member(Stored(), u"PageNumberPosition")->ToLong(), c.written);
  }
}

TEST_F(DrawingStyle, CharacterStylesConvertPointsAndSplitTheFontNames) {
  // Spacing unit 2 carries a fraction, held on the sheet in hundredths: 1.25 becomes 125. Unit 1,
  // used for the ornament below, is a whole number and stays 3.
  RecordBuilder pageNumberStyle;
  pageNumberStyle.Text(u"KanjiFont", u"明朝,B")
      .Text(u"AlphabetFont", u"Century")
      .Set(u"Size", ScriptArg::InitDouble(10.5))
      .Set(u"SpacingUnit", ScriptArg::InitShort(2))
      .Set(u"Spacing", ScriptArg::InitDouble(1.25));
  RecordBuilder ornamentStyle;
  // There is no AlphabetFont here, so loading also has to cope with a style that lacks a member.
  // The size 8 x 35.2777... = 282.2 is cut to 282.
  ornamentStyle.Text(u"KanjiFont", u"ゴシック")
      .Set(u"Size", ScriptArg::InitDouble(8))
      .Set(u"SpacingUnit", ScriptArg::InitShort(1))
      .Set(u"Spacing", ScriptArg::InitLong(3));
  Style(RecordBuilder()
            .Set(u"PageNumberCharStyle", ScriptArg::InitRecord(&pageNumberStyle.record))
            .Set(u"OrnamentCharStyle", ScriptArg::InitRecord(&ornamentStyle.record)));
  core::CharStyleRecord numbers, ornaments;
  // The styles are copied out while the sheet is open, since the test has no access to it once
  // RunCommand returns.
  reply = [&](core::CDrawingStyleDialog& sheet) -> INT_PTR {
    numbers = sheet.pageNumberCharStyle;
    ornaments = sheet.ornamentCharStyle;
    return IDOK;
  };
  ASSERT_EQ(core::RunCommand(12), shared::kCommandDone);
  // 10.5 x 35.2777... = 370.4, truncated.
  EXPECT_EQ(numbers.kanjiFace, u"明朝");
  EXPECT_EQ(numbers.kanjiExtra, u"B");
  EXPECT_EQ(numbers.alphaFace, u"Century");
  EXPECT_EQ(numbers.alphaExtra, u"");
  EXPECT_EQ(numbers.size, 370);
  EXPECT_EQ(numbers.spacing, 125);
  EXPECT_EQ(ornaments.kanjiFace, u"ゴシック");
  EXPECT_EQ(ornaments.size, 282);
  EXPECT_EQ(ornaments.spacing, 3);

  // Loading truncates, so writing has to make up for it, which is the work of the added 177.
  // Without it 370 x 72 = 26640 div 254 would give 104 tenths, and a size of 10.5 would shrink to
  // 10.4 by just opening the sheet and pressing OK.
  const shared::ScriptValue* written = Member(Stored(), u"PageNumberCharStyle");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(TextMember(*written, u"KanjiFont"), u"明朝,B");
  EXPECT_EQ(TextMember(*written, u"AlphabetFont"), u"Century");
  // (370 x 72 + 177) div 254 = 105 tenths.
  EXPECT_DOUBLE_EQ(Member(*written, u"Size")->ToReal(), 10.5);
  EXPECT_DOUBLE_EQ(Member(*written, u"Spacing")->ToReal(), 1.25);
  EXPECT_EQ(Member(*written, u"SpacingUnit")->ToLong(), 2);
  const shared::ScriptValue* ornament = Member(Stored(), u"OrnamentCharStyle");
  ASSERT_NE(ornament, nullptr);
  // The type is checked as well as the number: under unit 1 the spacing must go back as a Long,
  // not as a double.
  EXPECT_EQ(Member(*ornament, u"Spacing")->Type(), shared::ScriptType::Long);
  EXPECT_EQ(Member(*ornament, u"Spacing")->ToLong(), 3);
  // 282 x 72 + 177 = 20481, div 254 = 80 tenths.
  EXPECT_DOUBLE_EQ(Member(*ornament, u"Size")->ToReal(), 8.0);
}

TEST_F(DrawingStyle, FontNamesSplitAtTheFirstCommaAndJoinBack) {
  struct Case {
    const char16_t* text;
    std::u16string face, extra;
  };
  // Later commas belong to the extra part, so "a,b,c" gives "a" and "b,c". Joining leaves the
  // comma out when the extra part is empty, which brings back "明朝" without a trailing comma, while
  // ",x" keeps its comma although the face is empty.
  const Case cases[] = {{u"明朝,B", u"明朝", u"B"},
                        {u"明朝", u"明朝", u""},
                        {u"a,b,c", u"a", u"b,c"},
                        {u",x", u"", u"x"}};
  for (const Case& c : cases) {
    // The trace gives the length of the face, as a UTF-16 string cannot be streamed into the
    // message.
    SCOPED_TRACE(testing::Message() << c.face.size());
    std::u16string face, extra;
    shared::OwnedScriptValue text;
    text.InitFromScriptString(shared::CScriptString(c.text));
    core::SplitFontName(text, face, extra);
    EXPECT_EQ(face, c.face);
    EXPECT_EQ(extra, c.extra);
    EXPECT_EQ(core::JoinFontName(face, extra), c.text);
  }
}

TEST_F(DrawingStyle, TheUnitSettingsShiftByOneExceptSpacingUnitFour) {
  struct Case {
    int32_t stored, shown;
    int16_t chosen;
    int32_t written;
  };
  // In {3, 2, 0, 1} the stored 3 is shown as 2, and the chosen 0 is written as 1. The value 4 is
  // the same on both sides, so it must be shifted neither on loading nor on writing.
  const Case cases[] = {{4, 4, 4, 4}, {3, 2, 0, 1}, {1, 0, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    pageSetup->Property(u"xbwDialogSpacingUnit", LongValue(c.stored));
    // This sheet is never shown; it only holds copies of the units from the one the command
    // opened.
    core::CDrawingStyleDialog shown;
    reply = [&](core::CDrawingStyleDialog& sheet) -> INT_PTR {
      shown.spacingUnit = sheet.spacingUnit;
      shown.marginUnit = sheet.marginUnit;
      shown.charSizeUnit = sheet.charSizeUnit;
      sheet.spacingUnit = c.chosen;
      return IDOK;
    };
    ASSERT_EQ(core::RunCommand(12), shared::kCommandDone);
    EXPECT_EQ(shown.spacingUnit, c.shown);
    EXPECT_EQ(shown.marginUnit, 1);
    EXPECT_EQ(shown.charSizeUnit, 2);
    EXPECT_EQ(pageSetup->Get(u"xbwDialogSpacingUnit").ToLong(), c.written);
    // The other two units were not touched, so they make the full trip: 2 is shown as 1 and
    // written as 2, 3 is shown as 2 and written as 3.
    EXPECT_EQ(pageSetup->Get(u"xbwDialogMarginUnit").ToLong(), 2);
    EXPECT_EQ(pageSetup->Get(u"xbwDialogCharSizeUnit").ToLong(), 3);
  }
}

TEST_F(DrawingStyle, PaperInformationIsWrittenOnlyForAnEditedUndefinedPaper) {
  std::vector<uint8_t> image(2000);
  // Since 7 is odd, the bytes repeat only after 256, so a block copied from a wrong offset would
  // differ unless it were off by a multiple of 256. Offset 1660 is not such a multiple, so the two
  // paper blocks differ.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
  Image(image);
  struct Case {
    const char16_t* name;
    int32_t edited;
    bool written;
  };
  // An empty name and "未定義" count as undefined too. The cases share one stored style: the second
  // expects no PaperInfo right after the first wrote one, so the command has to replace the record
  // and not merge into it.
  const Case cases[] = {{u"未定義用紙", 1, true},
                        {u"未定義用紙", 0, false},
                        {u"A4", 1, false},
                        {u"", 1, true},
                        {u"未定義", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edited << " " << std::u16string(c.name).size());
    reply = [&](core::CDrawingStyleDialog& sheet) -> INT_PTR {
      sheet.paperName = c.name;
      // "A3" is a defined paper, so the divided-printing block must stay out even when the edited
      // flag is set.
      sheet.devidePaperName = u"A3";
      sheet.paperInfoEdited = c.edited;
      return IDOK;
    };
    ASSERT_EQ(core::RunCommand(12), shared::kCommandDone);
    const shared::ScriptValue* info = Member(Stored(), u"PaperInfo");
    EXPECT_EQ(info != nullptr, c.written);
    EXPECT_EQ(Member(Stored(), u"DevidePaperInfo"), nullptr);
    if (info) {
      shared::CScriptBuffer bytes;
      bytes.FromValue(*info);
      ASSERT_EQ(bytes.Length(), 256u);
      EXPECT_TRUE(std::equal(image.begin(), image.begin() + 256, bytes.Data()));
    }
  }
  // The divided-printing paper keeps the image's bytes from 1660 on.
  reply = [&](core::CDrawingStyleDialog& sheet) -> INT_PTR {
    // The roles are now swapped: the main paper is defined and the divided-printing one is not,
    // with the same edited flag serving both.
    sheet.paperName = u"A4";
    sheet.devidePaperName = u"未定義用紙";
    sheet.paperInfoEdited = 1;
    return IDOK;
  };
  ASSERT_EQ(core::RunCommand(12), shared::kCommandDone);
  const shared::ScriptValue* devide = Member(Stored(), u"DevidePaperInfo");
  ASSERT_NE(devide, nullptr);
  shared::CScriptBuffer bytes;
  bytes.FromValue(*devide);
  ASSERT_EQ(bytes.Length(), 256u);
  EXPECT_TRUE(std::equal(image.begin() + 1660, image.begin() + 1916, bytes.Data()));
}

TEST_F(DrawingStyle, AShortImageLeavesTheRestZeroAndLongTextsAreCutToTheirFields) {
  // The 300 bytes cover the whole first block (0 to 255) but end long before 1660, where the
  // second block starts, so that one stays all zero.
  Image(std::vector<uint8_t>(300, 0xAB));
  const std::u16string hundred(100, u'頁');
  // The margin -2.345 is -234.5 hundredths, cut to -234 and written as -2.34, so saving can change
  // a value the user never touched.
  Style(RecordBuilder()
            .Text(u"PageNumberDecoration", hundred.c_str())
            .Text(u"TopCenterOrnament", hundred.c_str())
            .Text(u"PaperName", u"B5")
            .Set(u"TopMargin", ScriptArg::InitDouble(10.0))
            .Set(u"BwRightMargin", ScriptArg::InitDouble(-2.345)));
  core::CDrawingStyleDialog shown;
  reply = [&](core::CDrawingStyleDialog& sheet) -> INT_PTR {
    shown.paperInfo = sheet.paperInfo;
    shown.devidePaperInfo = sheet.devidePaperInfo;
    shown.pageNumberDecoration = sheet.pageNumberDecoration;
    shown.ornaments = sheet.ornaments;
    shown.pageMargins = sheet.pageMargins;
    shown.devideMargins = sheet.devideMargins;
    shown.paperMeasure16 = sheet.paperMeasure16;
    shown.paperMeasure17 = sheet.paperMeasure17;
    shown.isTackPaper = sheet.isTackPaper;
    return IDOK;
  };
  ASSERT_EQ(core::RunCommand(12), shared::kCommandDone);
  EXPECT_EQ(shown.paperInfo, (std::array<uint8_t, 256>{[] {
              std::array<uint8_t, 256> all{};
              all.fill(0xAB);
              return all;
            }()}));
  EXPECT_EQ(shown.devidePaperInfo, (std::array<uint8_t, 256>{}));
  // A field of 36 bytes holds 17 UTF-16 units and the terminator, one of
  // 102 bytes 50.
  EXPECT_EQ(shown.pageNumberDecoration, hundred.substr(0, 17));
  EXPECT_EQ(shown.ornaments[1], hundred.substr(0, 50));
  EXPECT_EQ(TextMember(Stored(), u"PageNumberDecoration"), hundred.substr(0, 17));
  // Margins in hundredths, truncated toward zero, and back.
  EXPECT_EQ(shown.pageMargins[0], 1000);
  EXPECT_EQ(shown.devideMargins[3], -234);
  EXPECT_DOUBLE_EQ(Member(Stored(), u"TopMargin")->ToReal(), 10.0);
  EXPECT_DOUBLE_EQ(Member(Stored(), u"BwRightMargin")->ToReal(), -2.34);
  // The paper's measures from the paper collection.
  EXPECT_EQ(shown.paperMeasure16, 18200);
  // Both measures are in hundredths: 257.5 becomes 25750, and 182.004 is 18200.4 with the rest
  // dropped.
  EXPECT_EQ(shown.paperMeasure17, 25750);
  EXPECT_FALSE(shown.isTackPaper);
}

TEST_F(DrawingStyle, ATackPaperDisablesThePageNumberAndOrnamentTabs) {
  Style(RecordBuilder().Text(u"PaperName", u"B5"));
  // The stored style is the same in both rounds; only the type the paper collection reports
  // changes. The paper tab stays enabled for either type.
  for (int32_t type : {1, 2}) {
    SCOPED_TRACE(type);
    paperType = type;
    core::CDrawingStyleDialog sheet;
    core::LoadDrawingStyle(sheet, core::CPageSetupProxy());
    EXPECT_EQ(sheet.isTackPaper, type == 2);
    EXPECT_EQ(sheet.IsPageEnabled(core::kPageNumberTab), type != 2);
    EXPECT_EQ(sheet.IsPageEnabled(core::kOrnamentTab), type != 2);
    EXPECT_TRUE(sheet.IsPageEnabled(core::kPaperTab));
  }
}

TEST_F(DrawingStyle, ThePrintButtonStoresTheStyleFirstThenRunsThePrintCommand) {
  Style(RecordBuilder().Text(u"PaperName", u"A4"));
  std::vector<std::u16string> seenByPrint;
  static std::vector<std::u16string>* seen = nullptr;
  static FakeScriptObject* setup = nullptr;
  seen = &seenByPrint;
  setup = pageSetup;
  const shared::CommandTableEntry printStandIn[] = {
      {10, [](uint32_t command) {
         // The name is noted at the moment the print command runs. Finding "B4" and not the
         // original "A4" proves that the style was stored before.
         seen->push_back(TextMember(setup->Get(u"TextDrawingStyle"), u"PaperName"));
         return command == 10 ? 2 : 0;
       }}};
  core::AddStandInCommandHandlers(printStandIn);
  reply = [](core::CDrawingStyleDialog& sheet) -> INT_PTR {
    sheet.paperName = u"B4";
    // 101 is the result that means print: the command stores the sheet as for OK and then runs
    // command 10.
    return 101;
  };
  EXPECT_EQ(core::RunCommand(12), shared::kCommandDone);
  EXPECT_EQ(seenByPrint, std::vector<std::u16string>{u"B4"});
  // A cancelled sheet stores nothing and prints nothing.
  reply = [](core::CDrawingStyleDialog& sheet) -> INT_PTR {
    // The new name "B3" must be dropped, so "B4" from the first run is still expected in the
    // stored style.
    sheet.paperName = u"B3";
    return IDCANCEL;
  };
  EXPECT_EQ(core::RunCommand(12), shared::kCommandCancelled);
  EXPECT_EQ(TextMember(Stored(), u"PaperName"), u"B4");
  EXPECT_EQ(seenByPrint.size(), 1u);
  // Both statics point at things that end with this test, so they are cleared.
  seen = nullptr;
  setup = nullptr;
}

TEST_F(DrawingStyle, TheTabAMacroAskedForOpensTheSheetOnce) {
  shared::ScriptValue tab = LongValue(2);
  // Code 29 of DRAV_OLDMACIF keeps the tab a macro asks for.
  ASSERT_EQ(Run(u"DRAV_OLDMACIF", {ScriptArg::InitLong(29), ScriptArg::InitByRef(&tab)}), 0);
  std::vector<int16_t> tabs;
  // Both runs are cancelled, which shows that opening the sheet is enough to use up the kept tab:
  // the first run opens at 2, the second at 0.
  reply = [&](core::CDrawingStyleDialog& sheet) -> INT_PTR {
    tabs.push_back(sheet.initialTab);
    return IDCANCEL;
  };
  core::RunCommand(12);
  core::RunCommand(12);
  EXPECT_EQ(tabs, (std::vector<int16_t>{2, 0}));
  EXPECT_EQ(core::OldMacroKeptValue(core::kDrawingStyleInitialTabCode), 0);
}

}  // namespace
