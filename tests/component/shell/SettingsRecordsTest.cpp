// The settings records of the document access object: each record's layout
// reproduced from its byte offsets, set and get in both directions, and the
// records with texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/Border.h"
#include "shell/CoordinateWindow.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravCustomIF.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shell/SettingsRecords.h"
#include "SettingsTextHandles.h"
#include "bwpre/Value.h"
#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace {

using shared::PutF64LE;
using shared::PutI32LE;
using shared::PutU16LE;
using shared::PutU32LE;
using shared::ReadF64LE;
using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

// The access object is reference counted, so the unique_ptr in the fixture gives up its reference
// instead of deleting the object.
struct ReleaseRecordsAccess {
  void operator()(CCmdTarget* target) const { target->InternalRelease(); }
};

class SettingsRecordsTest : public AppTest {
 protected:
  // Declared before the reference that is bound to it, because members are initialised in order of
  // declaration.
  std::unique_ptr<CDravCustomIF, ReleaseRecordsAccess> access_{new CDravCustomIF};
  CDravCustomIF& access = *access_;
};

TEST_F(SettingsRecordsTest, ContinueKeyTravelsAsIsShift) {
  std::array<uint8_t, 48> record{};
  // The long at 32 is a truth value, but the settings keep two key values, 4 and 8. A 1 puts 4 in
  // the continue key and 8 in the other key, and a 0 swaps them, so the two never name the same
  // key. The get turns the pair back into 1 or 0.
  PutI32LE(&record[32], 1);
  ASSERT_EQ(access.SetByCode(25, record.data()), S_OK);
  EXPECT_EQ(app.Settings().continueSelectionKey, 4);
  EXPECT_EQ(app.Settings().otherModifierKey, 8);
  std::array<uint8_t, 48> got{};
  access.GetByCode(25, got.data());
  EXPECT_EQ(ReadI32LE(&got[32]), 1);

  PutI32LE(&record[32], 0);
  access.SetByCode(25, record.data());
  EXPECT_EQ(app.Settings().continueSelectionKey, 8);
  EXPECT_EQ(app.Settings().otherModifierKey, 4);
  access.GetByCode(25, got.data());
  EXPECT_EQ(ReadI32LE(&got[32]), 0);
}

TEST_F(SettingsRecordsTest, AutoScrollRatioIsCodedOneTwoThree) {
  struct Case {
    int32_t coded;
    int16_t stored;
    int32_t reported;
  };
  // Each case gives the code in the record, the ratio kept in the settings and the code read back.
  // The codes 1, 2 and 3 stand for 20, 10 and 5. The codes 0 and 7 are outside the three and are
  // kept as 10, so they come back as 2 and not as they were given.
  const Case cases[] = {{1, 20, 1}, {3, 5, 3}, {2, 10, 2}, {0, 10, 2}, {7, 10, 2}};
  for (const Case& c : cases) {
    std::array<uint8_t, 48> record{};
    PutI32LE(&record[8], c.coded);
    access.SetByCode(25, record.data());
    EXPECT_EQ(app.Settings().autoScrollRatio, c.stored) << c.coded;
    std::array<uint8_t, 48> got{};
    access.GetByCode(25, got.data());
    EXPECT_EQ(ReadI32LE(&got[8]), c.reported) << c.coded;
  }
}

TEST_F(SettingsRecordsTest, MiscellaneousEditRecordMovesItsWordsAndSetsThePopup) {
  std::array<uint8_t, 48> record{};
  // The nonzero words mark their places: word 4 at offset 16 is the input setup's word and word 6
  // at offset 24 the pending command's. Word 2 at offset 8 is the auto-scroll code, which is
  // translated and has a test of its own.
  const int32_t words[] = {0, 0, 1, 0, 5, 0, 7, 0};  // offsets 0 to 28
  for (size_t i = 0; i < std::size(words); ++i) PutI32LE(&record[4 * i], words[i]);
  PutI32LE(&record[36], 1);
  PutI32LE(&record[40], 1);
  PutI32LE(&record[44], 2);
  // Makes the input setup before the set. The word must then reach the existing object as well as
  // the program settings, since an object already made would not pick it up later.
  app.GetInputSetup();
  access.SetByCode(25, record.data());
  const ProgramSettings& s = app.Settings();
  EXPECT_EQ(s.editContinue, 0);
  EXPECT_EQ(s.autoScroll, 0);
  EXPECT_EQ(s.inputSetupWord, 5);
  EXPECT_EQ(app.GetInputSetup()->m_inputSetupWord, 5);
  EXPECT_EQ(s.pendingCommandWord, 7);
  EXPECT_EQ(s.popupCommand, 1);
  EXPECT_EQ(s.popupType, 0);
  EXPECT_EQ(s.repeatModeWord, 2);

  // The long at 40 is translated and not stored as given: 1 gave popup type 0 above, and 3 gives
  // 1.
  PutI32LE(&record[40], 3);
  access.SetByCode(25, record.data());
  EXPECT_EQ(app.Settings().popupType, 1);
  // Switching the popup command off leaves the type at 1, as the long at 40 is still 3.
  PutI32LE(&record[36], 0);
  access.SetByCode(25, record.data());
  EXPECT_EQ(app.Settings().popupCommand, 0);
  EXPECT_EQ(app.Settings().popupType, 1);

  std::array<uint8_t, 48> got{};
  // The filler shows which fields the get writes. The long at 36 keeps it, so a caller that reads
  // the record and sets it again has to fill in that field itself.
  got.fill(0xEE);
  access.GetByCode(25, got.data());
  for (size_t i = 0; i < std::size(words); ++i) {
    if (i != 2) {
      EXPECT_EQ(ReadI32LE(&got[4 * i]), words[i]) << i;
    }
  }
  EXPECT_EQ(ReadI32LE(&got[36]), static_cast<int32_t>(0xEEEEEEEE));  // set only
  EXPECT_EQ(ReadI32LE(&got[44]), 2);
}

TEST_F(SettingsRecordsTest, InputSetupWordIsNotGivenToAnInputSetupNotYetMade) {
  std::array<uint8_t, 48> record{};
  PutI32LE(&record[16], 9);
  access.SetByCode(25, record.data());
  // Must be checked before the next line, because GetInputSetup makes the object that
  // FindInputSetup only looks for. The 9 then comes from the program settings, where the set left
  // it.
  EXPECT_EQ(app.FindInputSetup(), nullptr);
  EXPECT_EQ(app.GetInputSetup()->m_inputSetupWord, 9);
}

TEST_F(SettingsRecordsTest, InputLineRecordIsTheInputBorder) {
  std::array<uint8_t, 22> record{};
  PutI32LE(&record[0], 0x00112233);
  // The field is 32 bits wide in the record, but the border keeps the low 16 bits, so 0x10002
  // becomes 2.
  PutI32LE(&record[4], 0x10002);  // kept as 16 bits
  PutF64LE(&record[8], 0.35);
  PutU16LE(&record[16], 12);
  // Together with the byte at 21, the last of the record, this shows that the tail behind the word
  // at 16 is carried to its very end.
  record[18] = 0xF0;
  record[21] = 0x0F;
  access.SetByCode(12, record.data());
  CBorder* border = app.GetBorderSet(100);
  EXPECT_EQ(border->m_color, 0x00112233u);
  EXPECT_EQ(border->m_lineStyle, 2);
  EXPECT_DOUBLE_EQ(border->m_weight, 0.35);
  // The border of 227 takes the colour of the input line but not its weight, so the set must not
  // copy the whole border to it.
  EXPECT_EQ(app.GetBorderSet(227)->m_color, 0x00112233u);
  EXPECT_NE(app.GetBorderSet(227)->m_weight, 0.35);

  std::array<uint8_t, 22> got{};
  access.GetByCode(12, got.data());
  // The expected record gets the shortened line style before the comparison; the other bytes must
  // come back exactly as given.
  PutI32LE(&record[4], 2);
  EXPECT_EQ(got, record);
}

TEST_F(SettingsRecordsTest, DotAppearanceAndArrowStyleRecordsStartFromTheDefaults) {
  std::array<uint8_t, 8> dots{};
  access.GetByCode(14, dots.data());
  // Read as 16-bit words with the low byte first, these are 0, 0, 2 and 1.
  EXPECT_EQ(dots, (std::array<uint8_t, 8>{0, 0, 0, 0, 2, 0, 1, 0}));

  std::array<uint8_t, 34> arrow{};
  access.GetByCode(18, arrow.data());
  EXPECT_EQ(ReadU16LE(&arrow[0]), 1);
  EXPECT_EQ(ReadU16LE(&arrow[2]), 1);
  // 3.0 as IEEE 754, least significant byte first.
  EXPECT_EQ(ReadU32LE(&arrow[4]), 0u);
  // As a double 3.0 is 0x4008000000000000. Its low half lies at offset 4 and is zero, and its high
  // half follows at 8. The double starts right behind two words, at an offset that is no multiple
  // of 8, so the fields must be read by byte offset.
  EXPECT_EQ(ReadU32LE(&arrow[8]), 0x40080000u);
  EXPECT_DOUBLE_EQ(ReadF64LE(&arrow[12]), 45.0);
  EXPECT_DOUBLE_EQ(ReadF64LE(&arrow[20]), 90.0);
  EXPECT_EQ(ReadU16LE(&arrow[28]), 10);
  EXPECT_EQ(ReadU16LE(&arrow[30]), 1);
  EXPECT_EQ(ReadU16LE(&arrow[32]), 1);
}

TEST_F(SettingsRecordsTest, InputAndEditSetupRecordsStartFromTheDefaults) {
  std::array<uint8_t, 336> input{};
  access.GetByCode(19, input.data());
  EXPECT_EQ(ReadU16LE(&input[0]), 1);               // LineMode
  EXPECT_EQ(ReadU16LE(&input[18]), 2);              // TraceDrawingData
  EXPECT_EQ(ReadU16LE(&input[30]), 5);              // PolygonSide
  // Lengths are counted in 40 units to the millimetre, so 5 mm is 200 and the 3 mm below is 120.
  // PrivateRailWidth is not in these units and keeps its fraction.
  EXPECT_DOUBLE_EQ(ReadF64LE(&input[32]), 200.0);   // HatchWidth, 5 mm
  EXPECT_DOUBLE_EQ(ReadF64LE(&input[104]), 120.0);  // RailLineWidth, 3 mm
  EXPECT_DOUBLE_EQ(ReadF64LE(&input[116]), 0.2);    // PrivateRailWidth
  EXPECT_DOUBLE_EQ(ReadF64LE(&input[140]), 45.0);   // ParallelAngle2
  EXPECT_EQ(ReadI32LE(&input[152]), 6);             // PrismSide
  EXPECT_EQ(ReadI32LE(&input[244]), 30);            // RCallOutJetRatio
  EXPECT_EQ(ReadU16LE(&input[274]), 1);             // CircleRoadMode
  EXPECT_EQ(ReadU16LE(&input[276]), 2);             // HalfCircleRoadMode
  EXPECT_EQ(ReadU16LE(&input[280]), 3);             // FreeCircleRoadMode

  std::array<uint8_t, 112> edit{};
  access.GetByCode(20, edit.data());
  EXPECT_EQ(ReadU16LE(&edit[0]), 1);               // Transparent
  EXPECT_EQ(ReadU16LE(&edit[2]), 0);               // SpaceMode
  EXPECT_EQ(ReadU16LE(&edit[22]), 3);              // JoinArea
  EXPECT_EQ(ReadU16LE(&edit[30]), 2);              // PathCopyCount
  EXPECT_EQ(ReadI32LE(&edit[32]), 1);              // PathCopySide
  // The same scale as in the input setup, where 5 mm is 200. Lengths travel as doubles although
  // the setup keeps whole numbers.
  EXPECT_DOUBLE_EQ(ReadF64LE(&edit[60]), 200.0);   // ChamferSize
  EXPECT_DOUBLE_EQ(ReadF64LE(&edit[100]), 200.0);  // FilletLen3
  EXPECT_EQ(ReadI32LE(&edit[108]), 1);             // TearContinue
}

TEST_F(SettingsRecordsTest, ArrowAndChangeArrowRecordsAreTwoObjects) {
  std::array<uint8_t, 34> record{};
  PutU16LE(&record[0], 3);
  PutF64LE(&record[4], 4.5);
  PutU16LE(&record[32], 2);
  // Code 22 has the layout of code 18 but goes to the change style. The last check finds the side
  // of the plain arrow style still at its default 1, so the two share nothing.
  access.SetByCode(22, record.data());
  EXPECT_EQ(app.GetChangeArrowStyle()->m_arrowSide, 3);
  EXPECT_DOUBLE_EQ(app.GetChangeArrowStyle()->m_headLength, 4.5);
  EXPECT_EQ(app.GetChangeArrowStyle()->m_arrowInsWay, 2);
  EXPECT_EQ(app.GetArrowStyle()->m_arrowSide, 1);
}

TEST_F(SettingsRecordsTest, InputSetupRecordTruncatesLengthsAndFeedsTheBorders) {
  std::array<uint8_t, 336> record{};
  PutU16LE(&record[0], 3);       // LineMode
  PutU16LE(&record[26], 44);     // SpecialFigureKind
  PutF64LE(&record[32], 199.9);  // HatchWidth, kept truncated
  // Chosen negative to fix the direction of the cut: lengths are truncated towards zero, so -7.8
  // becomes -7 and not -8, just as 199.9 becomes 199.
  PutF64LE(&record[48], -7.8);   // ChamferLength
  PutI32LE(&record[92], 6);      // ParaLineNum
  PutF64LE(&record[116], 2.25);  // PrivateRailWidth, kept as a double
  PutI32LE(&record[152], 5);     // PrismSide
  PutF64LE(&record[188], 33.5);  // CubeLeftAngle
  // This word and the long at 200 do not belong to the input setup. The set passes them on to the
  // program settings.
  PutU16LE(&record[196], 17);    // edit-command word
  PutI32LE(&record[200], -3);
  PutI32LE(&record[204], 1);  // smart mouse snap
  PutU16LE(&record[208], 0);
  PutU16LE(&record[212], 2);      // LineHVMode
  PutI32LE(&record[252], 70);     // RRCallOutJetRatio
  PutF64LE(&record[264], 12.99);  // SpFigTextMargin
  PutU16LE(&record[292], 4);      // TraceRoadLength
  // One weight serves four borders, those of 400, 410, 420 and 227. The colours are separate for
  // the first three: offset 302 to 307 holds that of 400, offset 316 that of 410 and offset 320
  // that of 420.
  PutF64LE(&record[296], 0.5);
  PutI32LE(&record[304], 0xFF);
  PutU16LE(&record[308], 0);
  PutU16LE(&record[310], 9);
  record[312] = 0xAA;
  PutI32LE(&record[316], 0x10);
  PutI32LE(&record[320], 0x20);
  PutU16LE(&record[324], 1);
  PutF64LE(&record[328], 1.75);
  access.SetByCode(19, record.data());

  const CInputSetup& s = *app.GetInputSetup();
  EXPECT_EQ(s.m_lineMode, 3);
  EXPECT_EQ(s.m_specialFigureKind, 44);
  EXPECT_EQ(s.m_hatchWidth, 199);
  EXPECT_EQ(s.m_chamferLength, -7);
  EXPECT_EQ(s.m_paraLineNum, 6);
  EXPECT_DOUBLE_EQ(s.m_privateRailWidth, 2.25);
  EXPECT_EQ(s.m_prismSide, 5);
  EXPECT_DOUBLE_EQ(s.m_cubeLeftAngle, 33.5);
  EXPECT_EQ(s.m_lineHVMode, 2);
  EXPECT_EQ(s.m_rRCallOutJetRatio, 70);
  EXPECT_EQ(s.m_spFigTextMargin, 12);
  EXPECT_EQ(s.m_traceRoadLength, 4);
  EXPECT_EQ(s.m_spFigIsText, 1);
  EXPECT_DOUBLE_EQ(s.m_bridgeLineWidth, 1.75);
  EXPECT_EQ(app.Settings().editCommandWord, 17);
  EXPECT_EQ(app.Settings().editCommandLongWord, -3);
  EXPECT_EQ(app.Settings().smartMouseSnapWord, 1u);
  EXPECT_EQ(app.Settings().snapRegionCorners, 0);
  for (int command : {400, 410, 420, 227}) {
    EXPECT_DOUBLE_EQ(app.GetBorderSet(command)->m_weight, 0.5) << command;
  }
  EXPECT_EQ(app.GetBorderSet(400)->m_color, 0xFFu);
  EXPECT_EQ(app.GetBorderSet(400)->m_lineStyle, 0);
  // The user line style starts at offset 310, right behind the line style word at 308, so the byte
  // at 312 is its element 2.
  EXPECT_EQ(app.GetBorderSet(400)->m_userLineStyle[0], 9);
  EXPECT_EQ(app.GetBorderSet(400)->m_userLineStyle[2], 0xAA);
  EXPECT_EQ(app.GetBorderSet(410)->m_color, 0x10u);
  EXPECT_EQ(app.GetBorderSet(420)->m_color, 0x20u);

  std::array<uint8_t, 336> got{};
  access.GetByCode(19, got.data());
  EXPECT_DOUBLE_EQ(ReadF64LE(&got[32]), 199.0);
  EXPECT_DOUBLE_EQ(ReadF64LE(&got[48]), -7.0);
  EXPECT_DOUBLE_EQ(ReadF64LE(&got[264]), 12.0);
  // Everything else comes back as it was given.
  PutF64LE(&record[32], 199.0);
  PutF64LE(&record[48], -7.0);
  PutF64LE(&record[264], 12.0);
  EXPECT_EQ(got, record);
}

TEST_F(SettingsRecordsTest, LengthsOutsideThe32BitRangeAreHeldToIt) {
  struct Case {
    double given;
    int32_t kept;
  };
  // Converting a double that does not fit a 32-bit integer is undefined in C++, so the range has
  // to be checked before the conversion. Values too large or too small go to the nearest limit and
  // NaN becomes 0. The last two cases are in range once the fraction is dropped: -0.9 gives 0 and
  // 2147483647.9 gives exactly INT32_MAX.
  const Case cases[] = {{1e12, INT32_MAX},
                        {-1e12, INT32_MIN},
                        {std::nan(""), 0},
                        {-0.9, 0},
                        {2147483647.9, INT32_MAX}};
  for (const Case& c : cases) {
    std::array<uint8_t, 112> record{};
    PutF64LE(&record[60], c.given);  // ChamferSize
    access.SetByCode(20, record.data());
    EXPECT_EQ(app.GetEditSetup()->m_chamferSize, c.kept) << c.given;
  }
}

TEST_F(SettingsRecordsTest, CoordinateWindowSizesWrapInsteadOfOverflowing) {
  std::array<uint8_t, 28> record{};
  // The settings keep a right edge and not a width. INT32_MAX plus 2 wraps to -2147483647, and the
  // get's subtraction of the left edge wraps back to 2. Plain signed arithmetic would be undefined
  // here, so both steps have to wrap in a defined way.
  PutI32LE(&record[0], INT32_MAX);
  PutI32LE(&record[8], 2);
  access.SetByCode(23, record.data());
  std::array<uint8_t, 28> got{};
  access.GetByCode(23, got.data());
  EXPECT_EQ(ReadI32LE(&got[0]), INT32_MAX);
  EXPECT_EQ(ReadI32LE(&got[8]), 2);
}

// The coordinate window takes the record's rectangle held to what a window
// can be (position -32768 to 32767, size 0 to the screen's), then sizes
// itself to its cells and moves inside the screen.
TEST_F(SettingsRecordsTest, TheCoordinateWindowHoldsTheRecordsRectangleToTheScreen) {
  // The limits are asked of the system at run time, so the test holds for whatever screen it runs
  // on.
  const int screenX = GetSystemMetrics(SM_CXSCREEN);
  const int screenY = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    int32_t left, top, width, height;
    POINT topLeft;
  };
  // The first rectangle fits and keeps its corner. In the second the left edge is held to 32767
  // and then moved inside the screen; where it ends depends on the window's own width, so -1 marks
  // it as not fixed, while the top goes from -32768 to 0. In the third -5 moves to 0 and the huge
  // size is held to the screen's.
  const Case cases[] = {
      {10, 20, 200, 100, {10, 20}},
      {INT32_MAX - 1, INT32_MIN + 1, 5, -3, {-1, 0}},
      {-5, 7, INT32_MAX, INT32_MAX, {0, 7}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 28> record{};
    PutI32LE(&record[0], c.left);
    PutI32LE(&record[4], c.top);
    PutI32LE(&record[8], c.width);
    PutI32LE(&record[12], c.height);
    access.SetByCode(23, record.data());
    // Shown only after the set, as the window takes its rectangle from the stored settings. It is
    // hidden again at the end of each case, before the next record is set.
    app.ShowCoordinateWindow(1);
    ASSERT_NE(app.GetCoordinateWindow(), nullptr);
    HWND hwnd = app.GetCoordinateWindow()->GetHwnd();
    ASSERT_TRUE(IsWindow(hwnd)) << c.left;
    RECT shown{};
    GetWindowRect(hwnd, &shown);
    EXPECT_GE(shown.left, 0) << c.left;
    EXPECT_GE(shown.top, 0) << c.left;
    // The right and bottom edges of a RECT lie one past the last pixel, so being equal to the
    // screen size still means fully visible.
    EXPECT_LE(shown.right, screenX) << c.left;
    EXPECT_LE(shown.bottom, screenY) << c.left;
    if (c.topLeft.x >= 0) EXPECT_EQ(shown.left, c.topLeft.x) << c.left;
    EXPECT_EQ(shown.top, c.topLeft.y) << c.left;
    app.ShowCoordinateWindow(0);
  }
}

TEST_F(SettingsRecordsTest, EditSetupRecordRoundTrips) {
  std::array<uint8_t, 112> record{};
  // The first 15 words are numbered 1 to 15, so each shows its place: the word at 0 is 1 and the
  // word at 28 is 15. A shift by one field would change every one of them.
  for (size_t i = 0; i < 15; ++i) PutU16LE(&record[2 * i], static_cast<uint16_t>(i + 1));
  PutI32LE(&record[36], -40);
  PutI32LE(&record[52], 0x00C0FFEE);
  // A whole number, as is the 8.0 further down. The setup keeps these lengths as integers, so a
  // fraction would be lost and the comparison of the complete record at the end would fail.
  PutF64LE(&record[60], 3.0);
  PutU16LE(&record[74], 4);
  PutF64LE(&record[100], 8.0);
  PutI32LE(&record[108], 1);
  access.SetByCode(20, record.data());
  const CEditSetup& s = *app.GetEditSetup();
  EXPECT_EQ(s.m_transparent, 1);
  EXPECT_EQ(s.m_joinLength, 15);
  EXPECT_EQ(s.m_pathCopyPickup, -40);
  EXPECT_EQ(s.m_divideMarkColor, 0x00C0FFEEu);
  EXPECT_EQ(s.m_chamferSize, 3);
  EXPECT_EQ(s.m_measureCalcMode, 4);
  EXPECT_EQ(s.m_filletLen3, 8);
  EXPECT_EQ(s.m_tearContinue, 1);
  std::array<uint8_t, 112> got{};
  access.GetByCode(20, got.data());
  EXPECT_EQ(got, record);
}

TEST_F(SettingsRecordsTest, SelectionRecordIsTheProgramSettings) {
  std::array<uint8_t, 20> record{};
  PutU16LE(&record[0], 3);
  PutU16LE(&record[2], 6);
  PutI32LE(&record[4], 0);
  PutI32LE(&record[8], 1);
  PutI32LE(&record[12], 5);
  PutU16LE(&record[16], 2);
  PutU16LE(&record[18], 0);
  access.SetByCode(21, record.data());
  EXPECT_EQ(app.Settings().selectMethod, 3);
  EXPECT_EQ(app.Settings().selectAperture, 6);
  EXPECT_EQ(app.Settings().restrictedFigureKind, 5);
  std::array<uint8_t, 20> got{};
  access.GetByCode(21, got.data());
  // Comparing all 20 bytes also covers the fields that are not checked by name above.
  EXPECT_EQ(got, record);
}

TEST_F(SettingsRecordsTest, CoordinateWindowTravelsAsLeftTopWidthHeight) {
  std::array<uint8_t, 28> got{};
  // Read before any set, so these are the initial values. The size is the difference of the edges:
  // 854 less 853 and 563 less 562 both give 1.
  access.GetByCode(23, got.data());
  // The initial rectangle 853, 562, 854, 563.
  EXPECT_EQ(ReadI32LE(&got[0]), 853);
  EXPECT_EQ(ReadI32LE(&got[4]), 562);
  EXPECT_EQ(ReadI32LE(&got[8]), 1);
  EXPECT_EQ(ReadI32LE(&got[12]), 1);
  EXPECT_EQ(ReadU16LE(&got[16]), 2);

  std::array<uint8_t, 28> record{};
  PutI32LE(&record[0], 10);
  PutI32LE(&record[4], 20);
  PutI32LE(&record[8], 300);
  PutI32LE(&record[12], 200);
  PutU16LE(&record[16], 3);
  PutI32LE(&record[24], 0);
  access.SetByCode(23, record.data());
  const RECT& rect = app.Settings().coordinateWindowRect;
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  // The record carries a size and the settings keep edges, so the set adds: 10 plus 300 is 310,
  // and 20 plus 200 gives the bottom of 220.
  EXPECT_EQ(rect.right, 310);
  EXPECT_EQ(rect.bottom, 220);
  EXPECT_EQ(app.Settings().coordinateWindowFontSize, 3);
  EXPECT_EQ(app.Settings().simpleCoordinateDisplay, 0);
}

TEST_F(SettingsRecordsTest, PlainWordRecords) {
  std::array<uint8_t, 12> registration{};
  PutI32LE(&registration[0], 1);
  PutI32LE(&registration[4], 2);
  PutI32LE(&registration[8], 3);
  access.SetByCode(24, registration.data());
  EXPECT_EQ(app.Settings().lastPaneDisplayAssistLine, 1);
  EXPECT_EQ(app.Settings().lastPaneDisplayView, 2);
  EXPECT_EQ(app.Settings().pageRegistration, 3);

  std::array<uint8_t, 16> lengths{};
  for (size_t i = 0; i < 4; ++i) PutI32LE(&lengths[4 * i], static_cast<int32_t>(100 * (i + 1)));
  access.SetByCode(28, lengths.data());
  EXPECT_EQ(app.Settings().newDocumentWorkSpaceLengths,
            (std::array<int32_t, 4>{100, 200, 300, 400}));

  std::array<uint8_t, 48> second{};
  // The first and the last byte are marked to show that this record is kept as a block of all 48
  // bytes, without being taken apart into fields.
  second[0] = 1;
  second[47] = 0x7F;
  access.SetByCode(29, second.data());
  std::array<uint8_t, 48> got{};
  access.GetByCode(29, got.data());
  EXPECT_EQ(got, second);
}

TEST_F(SettingsRecordsTest, FirstPaneDefaultsAreSetOnlyAndGiveAnUnsetCursorShape) {
  std::array<uint8_t, 48> record{};
  // Every long holds its own index. The 9 found in the cursor shape therefore shows that it came
  // from the long at offset 36.
  for (size_t i = 0; i < 12; ++i) PutI32LE(&record[4 * i], static_cast<int32_t>(i));
  access.SetByCode(11, record.data());
  EXPECT_EQ(app.Settings().paneDefaults[11], 11);
  EXPECT_EQ(app.Settings().cursorShape, 9);
  EXPECT_EQ(access.GetByCode(11, record.data()), E_FAIL);
}

TEST_F(SettingsRecordsTest, CoordinateDefaultsShareTheHoldersTextAndReplaceABadScale) {
  shared::CScriptString name(u"尺");
  // The handle names the string holder itself, not a text block as in records 8 and 9, and the set
  // takes the text out of the holder.
  win::ScopedPointerHandle handle(&name);
  std::array<uint8_t, 28> record{};
  PutU16LE(&record[0], 2);
  PutU16LE(&record[4], 3);
  PutU32LE(&record[8], handle.Get());
  // A scale that is not accepted: 1200 is stored in its place, and the get below reports 1200 as
  // well. The origin beside it is taken as given.
  PutI32LE(&record[16], 5000);
  PutI32LE(&record[24], -40);
  access.SetByCode(30, record.data());
  const CoordinateDefaults& d = app.GetCoordinateDefaults();
  EXPECT_EQ(d.xDirection, 2);
  EXPECT_EQ(d.unit, 3);
  EXPECT_EQ(d.customUnitName.View(), u"尺");
  EXPECT_EQ(d.customScale, 1200);
  EXPECT_EQ(d.originY, -40);

  shared::CScriptString back;
  win::ScopedPointerHandle backHandle(&back);
  std::array<uint8_t, 28> got{};
  // For a get, the text field is an input: the caller puts in the handle of a holder of its own,
  // and the get writes the name into that holder instead of handing out a new handle.
  PutU32LE(&got[8], backHandle.Get());
  access.GetByCode(30, got.data());
  EXPECT_EQ(back.View(), u"尺");
  EXPECT_EQ(ReadI32LE(&got[16]), 1200);
  // Puts the plain defaults back into the application, which also lets go of the unit name taken
  // from the record.
  app.SetCoordinateDefaults(CoordinateDefaults{});
}

TEST_F(SettingsRecordsTest, MeasureLineRecordStartsFromTheStoredDefaults) {
  shared::CScriptString font;
  win::ScopedPointerHandle fontHandle(&font);
  std::array<uint8_t, 308> got{};
  // Only the holder at 300 is given. The other font's field at 208 stays zero, and the get still
  // fills in the rest of the record.
  PutU32LE(&got[300], fontHandle.Get());
  access.GetByCode(26, got.data());
  EXPECT_EQ(ReadI32LE(&got[0]), 40);    // AdditionalLineSpace 1 mm
  // Lengths use 40 units to the millimetre, so 15 mm is 600. The character size below is counted
  // in tenths, so 10.0 is 100.
  EXPECT_EQ(ReadI32LE(&got[4]), 600);   // MeasureLineHeight 15 mm
  EXPECT_EQ(ReadI32LE(&got[32]), 100);  // PermissibleCharSize 10.0
  EXPECT_EQ(ReadI32LE(&got[52]), 30);   // ArrowAngle1
  EXPECT_EQ(got[76], 1);                // CharPermeate
  // The stored type 1 is reported as 0, and the stored arrow type 3 further down as 2. The record
  // counts these kinds from 0, one less than the stored value.
  EXPECT_EQ(got[92], 0);                // MeasureLineType 1
  EXPECT_EQ(got[122], 1);               // DragLinePresence
  // The text is narrow and the first sign takes two bytes, so four characters fill the five bytes
  // from 124 to 128.
  EXPECT_EQ((std::array<uint8_t, 5>{got[124], got[125], got[126], got[127], got[128]}),
            (std::array<uint8_t, 5>{0x81, 0x7D, '0', '.', '5'}));  // "±0.5"
  EXPECT_EQ(got[161], 'm');
  EXPECT_EQ(got[199], 1);  // SymbolChamfering
  EXPECT_EQ(got[200], 'C');
  EXPECT_EQ(got[242], 2);  // ArrowTypeSP 3
  EXPECT_EQ(font.View(), u"ＭＳ ゴシック");
}

TEST_F(SettingsRecordsTest, MeasureLineRecordRoundTripsAndForcesAFreshMode) {
  CMLineSetup& setup = *app.GetMLineSetup();
  // A type is planted as already built, so that the reset to kNoBuiltType checked below can only
  // come from the set. Without that reset, a mode built from the old values could still pass for
  // current.
  setup.m_builtMeasureLineType = 3;
  shared::CScriptString font(u"IPAGothic");
  win::ScopedPointerHandle fontHandle(&font);
  std::array<uint8_t, 308> record{};
  PutI32LE(&record[0], 40);
  PutI32LE(&record[32], 100);
  record[36] = 1;
  record[92] = 4;
  // Short texts such as this one lie in the record itself as bytes, unlike the fonts, which are
  // named by handles. The bytes behind it are already zero.
  std::copy_n("mm", 2, &record[161]);
  std::copy_n("R", 1, &record[193]);
  PutU32LE(&record[208], fontHandle.Get());
  record[283] = 1;
  PutI32LE(&record[288], 0x123456);
  access.SetByCode(26, record.data());
  EXPECT_EQ(setup.m_additionalLineSpace, 40);
  EXPECT_EQ(setup.m_permissibleCharSize, 100);
  EXPECT_EQ(setup.m_charPosition, 1);
  EXPECT_EQ(setup.m_measureLineType, 4);
  EXPECT_EQ(setup.m_unitChar[0], 'm');
  EXPECT_EQ(setup.m_symbolRadiusChar[0], 'R');
  EXPECT_EQ(setup.m_kanjiFont.View(), u"IPAGothic");
  EXPECT_EQ(setup.m_charBorderSP, 1);
  EXPECT_EQ(setup.m_charDecoColorSP, 0x123456);
  EXPECT_EQ(setup.m_builtMeasureLineType, CMLineSetup::kNoBuiltType);

  shared::CScriptString back;
  win::ScopedPointerHandle backHandle(&back);
  std::array<uint8_t, 308> got{};
  PutU32LE(&got[208], backHandle.Get());
  access.GetByCode(26, got.data());
  EXPECT_EQ(back.View(), u"IPAGothic");
  // The get leaves the handle field as the caller filled it, so the expected record must name the
  // same holder before all 308 bytes can be compared.
  PutU32LE(&record[208], backHandle.Get());
  EXPECT_EQ(got, record);
}

// The setup's not-set marks travel in the word at 62: bit 3 the unit text,
// bit 8 the kanji font, bit 13 the guide post's alphabet font.
TEST_F(SettingsRecordsTest, MeasureLineRecordCarriesTheNotSetMarks) {
  CMLineSetup& setup = *app.GetMLineSetup();
  std::array<uint8_t, 308> record{};
  // Starts from the setup's own values, so the sets below change only the marks.
  access.GetByCode(26, record.data());
  EXPECT_EQ(ReadU16LE(&record[62]), 0);
  // The three bits add up to 8 + 256 + 8192, that is 0x2108. They are spread out so that a shifted
  // or reversed order of the marks would show.
  constexpr uint16_t kMarks = 1u << 3 | 1u << 8 | 1u << 13;
  PutU16LE(&record[62], kMarks);
  ASSERT_EQ(access.SetByCode(26, record.data()), S_OK);
  // Goes through every mark, so one set by mistake is found as well. For text 8 the word shifted
  // right by 8 is 0x21, whose lowest bit is 1; for text 9 it is 0x10, whose lowest bit is 0.
  for (int text = 0; text < CMLineSetup::kUnsetTextCount; ++text) {
    EXPECT_EQ(setup.IsTextUnset(static_cast<CMLineSetup::UnsetText>(text)),
              (kMarks >> text & 1) != 0)
        << text;
  }
  std::array<uint8_t, 308> got{};
  access.GetByCode(26, got.data());
  EXPECT_EQ(ReadU16LE(&got[62]), kMarks);
  // A record without marks clears them.
  PutU16LE(&record[62], 0);
  ASSERT_EQ(access.SetByCode(26, record.data()), S_OK);
  EXPECT_FALSE(setup.IsTextUnset(CMLineSetup::kUnsetUnitChar));
  EXPECT_FALSE(setup.IsTextUnset(CMLineSetup::kUnsetKanjiFont));
}

// The interior records move the application's shared interior, its
// pattern and the pattern's user pattern; get gives back what set stored.
TEST_F(SettingsRecordsTest, InteriorRecordsMoveTheSharedInterior) {
  std::array<uint8_t, 8> words{};
  PutU16LE(&words[0], 2);       // InteriorType
  PutU16LE(&words[2], 2);       // FillStyle
  PutU16LE(&words[4], 0xFFFF);  // DisplayFrame not set
  PutU16LE(&words[6], 2);       // ArcFillMode
  ASSERT_EQ(access.SetByCode(13, words.data()), S_OK);
  // The reference is to the application's shared interior, so it also shows what the later sets of
  // codes 15 and 17 change through the pattern and the user pattern.
  CInterior& interior = *app.GetInterior();
  EXPECT_EQ(interior.m_interiorType, CInterior::kGradationInterior);
  EXPECT_EQ(interior.m_fillStyle, 2);
  EXPECT_EQ(interior.m_displayFrame, CInterior::kNotSet);
  EXPECT_EQ(interior.m_arcFillMode, 2);

  std::array<uint8_t, 12> pattern{};
  PutI32LE(&pattern[0], 0x123456);
  PutI32LE(&pattern[4], 0xABCDEF);
  PutU16LE(&pattern[8], 17);
  PutU16LE(&pattern[10], 1);
  ASSERT_EQ(access.SetByCode(15, pattern.data()), S_OK);
  EXPECT_EQ(interior.Pattern().m_color, 0x123456u);
  EXPECT_EQ(interior.Pattern().m_backgroundColor, 0xABCDEFu);
  EXPECT_EQ(interior.Pattern().m_patternStyle, 17);
  EXPECT_EQ(interior.Pattern().m_transparent, 1);

  std::array<uint8_t, 242> user{};
  // The step of 7 has no factor in common with 256, so no two of the 240 bytes are equal and a
  // bitmap copied from a wrong offset is noticed.
  for (size_t i = 0; i < 240; ++i) user[i] = static_cast<uint8_t>(i * 7 + 1);
  PutU16LE(&user[240], 0x000F);
  ASSERT_EQ(access.SetByCode(17, user.data()), S_OK);
  const CUserPattern& bitmaps = interior.Pattern().UserPattern();
  // The bitmaps follow each other without gaps. At one bit a pixel they take 8, 32, 72 and 128
  // bytes, which puts their starts at 0, 8, 40 and 112 and the flags word at 240.
  EXPECT_EQ(bitmaps.m_pattern8[0], user[0]);
  EXPECT_EQ(bitmaps.m_pattern16[0], user[8]);
  EXPECT_EQ(bitmaps.m_pattern24[0], user[40]);
  EXPECT_EQ(bitmaps.m_pattern32[0], user[112]);
  EXPECT_EQ(bitmaps.m_pattern32[127], user[239]);
  EXPECT_EQ(bitmaps.m_flags, 0x000F);

  // Get writes each record back, and nothing past its end.
  struct Case {
    LONG code;
    const uint8_t* record;
    size_t size;
  };
  for (const Case& c :
       {Case{13, words.data(), words.size()}, Case{15, pattern.data(), pattern.size()},
        Case{17, user.data(), user.size()}}) {
    // Eight extra bytes of 0x5A stand behind the record. They must still be there after the get,
    // which proves that it writes no more than the record's size.
    std::vector<uint8_t> got(c.size + 8, 0x5A);
    ASSERT_EQ(access.GetByCode(c.code, got.data()), S_OK) << c.code;
    EXPECT_TRUE(std::equal(c.record, c.record + c.size, got.begin())) << c.code;
    EXPECT_TRUE(std::all_of(got.begin() + static_cast<ptrdiff_t>(c.size), got.end(), [](uint8_t b) {
      return b == 0x5A;
    })) << c.code;
  }
}

TEST_F(SettingsRecordsTest, SlideTemplateRecordMovesNothingWithoutItsObject) {
  // With every byte zero the record has a colour count of 0 and no handles, so there is no path or
  // gradation to read. The set still reports success, while the get fails as it does for a filled
  // record.
  std::array<uint8_t, 128> slide{};
  EXPECT_EQ(access.SetByCode(27, slide.data()), S_OK);
  EXPECT_EQ(access.GetByCode(27, slide.data()), E_FAIL);
}

// Record 16: the shared gradation with its transition colours.
std::vector<uint8_t> GradationRecord(uint16_t count) {
  // Room for the head, the pairs and 8 spare bytes, all filled with 0xCC so that a write in a
  // wrong place can be seen. The word at 16 has two uses: for a set it is the number of pairs
  // given, and for a get it is the number the caller has room for.
  std::vector<uint8_t> record(kGradationRecordHeadBytes + kGradationPairBytes * count + 8, 0xCC);
  PutU16LE(&record[16], count);
  return record;
}

void PutPair(std::vector<uint8_t>& record, size_t index, int32_t position, int32_t colour) {
  // A pair is the position and then the colour, each 32 bits wide, and the first pair follows the
  // head directly.
  PutI32LE(&record[kGradationRecordHeadBytes + 8 * index], position);
  PutI32LE(&record[kGradationRecordHeadBytes + 8 * index + 4], colour);
}

TEST_F(SettingsRecordsTest, GradationSetReplacesTheTransitionColours) {
  std::vector<uint8_t> first = GradationRecord(3);
  PutI32LE(&first[0], 0xFF);
  PutI32LE(&first[4], 0xFF00);
  PutU16LE(&first[8], 40);
  PutU16LE(&first[10], 60);
  PutU16LE(&first[12], 2);
  PutU16LE(&first[14], 45);
  PutPair(first, 0, 10, 0x0000FF);
  PutPair(first, 1, 20, 0x00FF00);
  PutPair(first, 2, 30, 0xFF0000);
  ASSERT_EQ(access.SetByCode(16, first.data()), S_OK);
  // The set changes this shared object in place, so the reference stays good for the two later
  // sets.
  const CGradation& gradation = app.GetInterior()->Gradation();
  EXPECT_EQ(gradation.m_borderColor, 0xFFu);
  EXPECT_EQ(gradation.m_centerColor, 0xFF00u);
  EXPECT_EQ(gradation.m_centerX, 40);
  EXPECT_EQ(gradation.m_centerY, 60);
  EXPECT_EQ(gradation.m_gradationType, 2);
  EXPECT_EQ(gradation.m_slantAngle, 45);
  EXPECT_EQ(gradation.m_colorList,
            (TransitionColorList{{10, 0x0000FF}, {20, 0x00FF00}, {30, 0xFF0000}}));

  // A second set replaces the list; a repeated position keeps its first
  // colour.
  std::vector<uint8_t> second = GradationRecord(3);
  PutPair(second, 0, 70, 0x111111);
  PutPair(second, 1, 80, 0x222222);
  // Position 70 again, now with another colour. The entry is dropped, so three pairs leave two
  // colours.
  PutPair(second, 2, 70, 0x333333);
  ASSERT_EQ(access.SetByCode(16, second.data()), S_OK);
  EXPECT_EQ(gradation.m_colorList, (TransitionColorList{{70, 0x111111}, {80, 0x222222}}));

  // The list holds at most 99 colours.
  std::vector<uint8_t> many = GradationRecord(120);
  // All 120 positions differ, so none is dropped as a repeat and only the limit of 99 can shorten
  // the list. The first pairs are the ones kept, which makes the last entry number 98.
  for (int i = 0; i < 120; ++i) PutPair(many, static_cast<size_t>(i), i, i);
  ASSERT_EQ(access.SetByCode(16, many.data()), S_OK);
  ASSERT_EQ(gradation.m_colorList.size(), CTransitionColors::kMaxEntries);
  EXPECT_EQ(gradation.m_colorList.back(), (TransitionColorEntry{98, 98}));
}

// A count word above the block's room reads no further than the block: a
// block of repeated positions would otherwise be read past its end.
TEST_F(SettingsRecordsTest, GradationSetReadsNoFurtherThanTheBlock) {
  std::vector<uint8_t> block(shared::settings::GradationBlock::kSize, 0);
  // Taken at its word, this count would mean 65535 pairs of 8 bytes, more than 500000 bytes. The
  // reading must be limited by kMaxItems and not by the count alone.
  PutU16LE(&block[16], 0xFFFF);
  // Every pair has the same position, so the list stays at one entry and its own limit of 99 never
  // stops the reading. Only the bound on the block does.
  for (size_t i = 0; i < shared::settings::GradationBlock::kMaxItems; ++i) PutPair(block, i, 5, 7);
  ASSERT_EQ(access.SetByCode(16, block.data()), S_OK);
  EXPECT_EQ(app.GetInterior()->Gradation().m_colorList, (TransitionColorList{{5, 7}}));
}

TEST_F(SettingsRecordsTest, GradationGetWritesAtMostTheCallersCapacity) {
  CGradation& gradation = app.GetInterior()->Gradation();
  gradation.m_centerColor = 0x00FF00;
  for (int16_t i = 1; i <= 3; ++i) gradation.TransitionColors().Add(i, 10u * i);
  struct Case {
    uint16_t capacity;
    uint16_t written;
  };
  // What is written is the smaller of the capacity and the 3 colours present, and the count word
  // is changed to that number. A capacity of 5 therefore comes back as 3, and a capacity of 0
  // still gets the head of the record.
  for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{5, 3}, Case{0, 0}}) {
    std::vector<uint8_t> record = GradationRecord(c.capacity);
    ASSERT_EQ(access.GetByCode(16, record.data()), S_OK);
    EXPECT_EQ(ReadI32LE(&record[4]), 0x00FF00);
    EXPECT_EQ(ReadU16LE(&record[16]), c.written) << c.capacity;
    for (size_t i = 0; i < c.written; ++i) {
      EXPECT_EQ(ReadI32LE(&record[20 + 8 * i]), static_cast<int32_t>(i + 1));
      EXPECT_EQ(ReadI32LE(&record[24 + 8 * i]), static_cast<int32_t>(10 * (i + 1)));
    }
    // Nothing past the written pairs is touched.
    for (size_t i = kGradationRecordHeadBytes + 8 * c.written; i < record.size(); ++i) {
      ASSERT_EQ(record[i], 0xCC) << c.capacity << " byte " << i;
    }
  }
  EXPECT_EQ(gradation.m_colorList.size(), 3u);  // get leaves the list alone
}

// The records with texts.
using settingstest::BlockOfHandle;
using settingstest::HandledText;
using settingstest::TextOfHandle;

std::u16string TextAt(const uint8_t* record, size_t offset) {
  // The field is a handle, so the text is fetched through it and not read from the record.
  return TextOfHandle(ReadU32LE(record + offset));
}

// The units of the text block a record's field names.
const BYTE* UnitsAt(const uint8_t* record, size_t offset) {
  // Returns an address for comparing with the component's buffers, or null when the handle names
  // no text block.
  const shared::ScriptTextBlock* block = BlockOfHandle(ReadU32LE(record + offset));
  return block ? reinterpret_cast<const BYTE*>(block->units) : nullptr;
}

TEST_F(SettingsRecordsTest, TextFrameStyleStringsAreCutAt31Units) {
  // The three texts lie above, exactly at and below the limit: 40 units are cut to 31, 31 pass
  // whole and 9 are left alone.
  const std::u16string longFace(40, u'字');
  const std::u16string face31(31, u'x');
  const std::u16string shortFace = u"IPAMincho";
  HandledText h1(longFace.c_str());
  HandledText h2(face31.c_str());
  HandledText h3(shortFace.c_str());
  std::array<uint8_t, 72> record{};
  PutI32LE(&record[0], 1234);
  // These last two bytes belong to no field that the style uses, yet they come back, since without
  // a live style the record is kept whole.
  PutU16LE(&record[70], 0xBEEF);
  PutU32LE(&record[48], h1.Get());
  PutU32LE(&record[52], h2.Get());
  PutU32LE(&record[64], h3.Get());
  ASSERT_EQ(access.SetByCode(8, record.data()), S_OK);

  uint8_t* copy = nullptr;
  ASSERT_EQ(access.GetByCode(8, &copy), S_OK);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ReadI32LE(copy), 1234);
  EXPECT_EQ(ReadU16LE(copy + 70), 0xBEEF);
  EXPECT_EQ(TextAt(copy, 48), longFace.substr(0, 31));
  EXPECT_EQ(TextAt(copy, 52), face31);
  EXPECT_EQ(TextAt(copy, 64), shortFace);
  // The copy's texts are the component's buffers, not the caller's.
  EXPECT_EQ(UnitsAt(copy, 48), app.GetSettingsTextBuffer(0));
  EXPECT_EQ(UnitsAt(copy, 64), app.GetSettingsTextBuffer(2));
  const BYTE* buffer = app.GetSettingsTextBuffer(0);
  // After 31 units of 2 bytes each, bytes 62 and 63 hold the closing NUL, so a cut text is still
  // terminated.
  EXPECT_EQ(buffer[62], 0);
  EXPECT_EQ(buffer[63], 0);
}

TEST_F(SettingsRecordsTest, CoreRecordKeepsItsWordsAndFourCutStrings) {
  const std::u16string longText(64, u'a');
  HandledText h(longText.c_str());
  std::array<uint8_t, 96> record{};
  // The same handle is used for the first and the last text. Each is still copied to a buffer of
  // its own, 3 and 6, which follow the buffers 0 to 2 of record 8.
  PutU32LE(&record[0], h.Get());
  PutU32LE(&record[12], h.Get());  // 4 and 8 name nothing: empty texts
  PutI32LE(&record[16], -1);
  PutU16LE(&record[28], 28);
  PutI32LE(&record[76], 76);
  PutU16LE(&record[90], 90);
  PutI32LE(&record[92], 92);
  access.SetByCode(9, record.data());

  uint8_t* copy = nullptr;
  access.GetByCode(9, &copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TextAt(copy, 0), longText.substr(0, 31));
  EXPECT_EQ(TextAt(copy, 4), u"");
  EXPECT_EQ(TextAt(copy, 8), u"");
  EXPECT_EQ(TextAt(copy, 12), longText.substr(0, 31));
  EXPECT_EQ(UnitsAt(copy, 0), app.GetSettingsTextBuffer(3));
  EXPECT_EQ(UnitsAt(copy, 12), app.GetSettingsTextBuffer(6));
  // The values from here on mostly equal their offsets, so a misplaced field would show which
  // place it was read from.
  EXPECT_EQ(ReadI32LE(copy + 16), -1);
  EXPECT_EQ(ReadU16LE(copy + 28), 28);
  EXPECT_EQ(ReadI32LE(copy + 76), 76);
  EXPECT_EQ(ReadU16LE(copy + 90), 90);
  EXPECT_EQ(ReadI32LE(copy + 92), 92);
}

// A text block counting fewer units than it holds before its NUL, as a
// caller may hand over.
struct MiscountedBlock {
  // The count comes first and the units follow it directly, so a handle to this struct can be read
  // as one to a text block. The count includes the closing NUL.
  uint32_t count;
  std::array<char16_t, 40> units;
};

// A string field takes only the handle of a text block and reads no further
// than the block's count: the handle of other memory (here two units with
// no NUL behind them) reads as an empty text, a block counting "zz" and its
// NUL gives "zz" whatever follows, and a block without a count gives an
// empty text.
TEST_F(SettingsRecordsTest, TextFieldsTakeOnlyTextBlocksAndReadNoFurtherThanTheirCount) {
  std::array<char16_t, 2> bare{u'x', u'y'};
  // Made from a plain address, without the TextBlockAddress used below, so this handle is not
  // known as that of a text block and the field reads as empty.
  win::ScopedPointerHandle bareHandle(bare.data());
  // The count of 3 stands for two units and a NUL, although the memory holds z in all 40 places.
  // The count alone has to end the text, because a search for a NUL would run past the array.
  MiscountedBlock counted{3, {}};
  counted.units.fill(u'z');
  win::ScopedPointerHandle countedHandle(win::TextBlockAddress{&counted});
  MiscountedBlock uncounted{0, {}};
  uncounted.units.fill(u'z');
  win::ScopedPointerHandle uncountedHandle(win::TextBlockAddress{&uncounted});
  struct Field {
    DWORD handle;
    std::u16string text;
  };
  const Field fields[] = {
      {bareHandle.Get(), u""}, {countedHandle.Get(), u"zz"}, {uncountedHandle.Get(), u""}};
  struct Record {
    LONG code;
    size_t bytes;
    std::array<size_t, 3> textOffsets;
  };
  // The same three handles go through both records that keep texts, each at its own offsets. The
  // fourth text of record 9, at offset 12, stays without a handle.
  for (const Record& r : {Record{8, 72, {48, 52, 64}}, Record{9, 96, {0, 4, 8}}}) {
    SCOPED_TRACE(r.code);
    std::vector<uint8_t> record(r.bytes);
    for (size_t i = 0; i < 3; ++i) PutU32LE(&record[r.textOffsets[i]], fields[i].handle);
    ASSERT_EQ(access.SetByCode(r.code, record.data()), S_OK);
    uint8_t* copy = nullptr;
    ASSERT_EQ(access.GetByCode(r.code, &copy), S_OK);
    ASSERT_NE(copy, nullptr);
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(TextAt(copy, r.textOffsets[i]), fields[i].text);
    }
  }
}

TEST_F(SettingsRecordsTest, PageSetupBlockIsKeptAndHandedBackAsABinaryValue) {
  SprValue value{};
  EXPECT_EQ(access.GetByCode(10, &value), S_OK);
  // With neither an active document nor a kept block, the get succeeds but leaves the value empty,
  // and it does not create a block either.
  EXPECT_EQ(value.tag, 0u);
  EXPECT_EQ(app.GetPageSetupBlock(), nullptr);

  std::vector<uint8_t> block(1936);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
  SprValue given{};
  SprValueFromBytes(&given, block.data(), static_cast<uint32_t>(block.size()));
  access.SetByCode(10, &given);
  // Released straight after the set. The comparison below still finds all the bytes, so the
  // component must have made its own copy.
  SprValueRelease(&given);
  ASSERT_NE(app.GetPageSetupBlock(), nullptr);

  access.GetByCode(10, &value);
  SprBytesHolder bytes{};
  SprValueToBytes(&value, &bytes);
  ASSERT_EQ(bytes.length, 1936u);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), static_cast<const uint8_t*>(bytes.bytes)));
  SprBytesFree(bytes.length, bytes.bytes);

  // A shorter value leaves the rest of the block zero.
  SprValueFromBytes(&given, block.data() + 1, 4);
  access.SetByCode(10, &given);
  SprValueRelease(&given);
  const CDravControlApp::PageSetupBlock& kept = *app.GetPageSetupBlock();
  EXPECT_EQ(kept[0], 1);
  EXPECT_EQ(kept[3], 4);
  EXPECT_TRUE(std::all_of(kept.begin() + 4, kept.end(), [](uint8_t b) { return b == 0; }));
  SprValueRelease(&value);
}

}  // namespace
