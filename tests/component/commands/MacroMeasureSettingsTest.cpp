// The measure-line setting commands: the stored forms of what they write,
// the keep markers of the ChangeMLineSetup twins, the arrow-angle rule, and
// refusals that write nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/DravControlApp.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "MacroPaneFixture.h"
#include "figures/MeasureLineFigure.h"
#include "RecordingScriptObject.h"

namespace {

// The setups are the application's: each test leaves them as a new
// application has them.
class MacroMeasureSettingsTest : public MacroDrawingTest {
 protected:
  // Copies a fresh setup's values into the two live setups by way of a figure, then assigns the
  // unset flags directly. The document is needed for this, so the base class is torn down
  // afterwards.
  void TearDown() override {
    CMLineSetup fresh;
    for (CMLineSetup* setup : {Doc()->GetMLineSetup(), Doc()->GetChangeMLineSetup()}) {
      CMeasureLineFigure figure;
      figure.ApplySetup(fresh, true);
      figure.CopySettingsTo(setup);
      setup->m_unsetFlags = fresh.m_unsetFlags;
    }
    MacroDrawingTest::TearDown();
  }
};

// The bound is strict: for 90 and 45, twice 45 is 90 and not more, so the call is refused, while
// 46 gives 92 and passes. The refused call also carried a new arrow type, and the old one must
// survive, because the angles are checked before anything is written.
TEST_F(MacroMeasureSettingsTest, ArrowAngle1MustStayBelowTwiceArrowAngle2) {
  CMLineSetup* setup = Doc()->GetMLineSetup();
  ASSERT_NE(setup, nullptr);
  const MacroArgValue none;
  ASSERT_EQ(Run(501, {none, int32_t{1}, none, none, int32_t{30}, int32_t{90}}), 0u);
  ASSERT_EQ(setup->m_arrowType, 0);
  EXPECT_EQ(Run(501, {none, int32_t{2}, none, none, int32_t{90}, int32_t{45}}), 0x2020BE9u);
  EXPECT_EQ(setup->m_arrowAngle1, 30) << "nothing written";
  EXPECT_EQ(setup->m_arrowAngle2, 90);
  EXPECT_EQ(setup->m_arrowType, 0);
  ASSERT_EQ(Run(501, {none, int32_t{2}, none, none, int32_t{90}, int32_t{46}}), 0u);
  EXPECT_EQ(setup->m_arrowType, 1);
  EXPECT_EQ(setup->m_arrowAngle1, 90);
  EXPECT_EQ(setup->m_arrowAngle2, 46);
  // ArrowType 1: ArrowAngle2 is read only when ArrowAngle1 is 180.
  ASSERT_EQ(Run(501, {none, int32_t{1}, none, none, int32_t{100}, int32_t{5}}), 0u);
  EXPECT_EQ(setup->m_arrowAngle1, 100);
  EXPECT_EQ(setup->m_arrowAngle2, 46) << "the old ArrowAngle2 stays";
  // The type is omitted, so the stored type 1 decides which rule applies. With ArrowAngle1 at 180
  // the second angle is read, and 5 lies in its wider range.
  ASSERT_EQ(Run(501, {none, none, none, none, int32_t{180}, int32_t{5}}), 0u);
  EXPECT_EQ(setup->m_arrowAngle2, 5) << "1..179 beside a straight ArrowAngle1";
  EXPECT_EQ(Run(501, {none, int32_t{2}, none, none, none, int32_t{5}}), 0x2020BE9u)
      << "10..150 for the other types";
}

// Lengths are multiplied by 10 and cut off: 2.55 becomes 25 and not 26. Modes are stored one
// lower, so 2 becomes 1, except that 0 becomes 3.
TEST_F(MacroMeasureSettingsTest, ArrowsStoreTheirConvertedValues) {
  CMLineSetup* setup = Doc()->GetMLineSetup();
  ASSERT_EQ(Run(501, {int32_t{0}, int32_t{3}, 2.55, 0.5, int32_t{40}, int32_t{30}}), 0u);
  EXPECT_EQ(setup->m_arrowMode, 3) << "ArrowMode 0 is stored as 3";
  EXPECT_EQ(setup->m_arrowType, 2);
  EXPECT_EQ(setup->m_arrowLength, 25) << "tenths, truncated";
  EXPECT_EQ(setup->m_dotSize, 5);
  ASSERT_EQ(Run(501, {int32_t{2}}), 0u);
  EXPECT_EQ(setup->m_arrowMode, 1);
  EXPECT_EQ(setup->m_arrowType, 2) << "omitted members stay";
  EXPECT_EQ(Run(501, {int32_t{4}}), 0x2020BE9u);
  EXPECT_EQ(Run(501, {MacroArgValue(), MacroArgValue(), 100.5}), 0x2020BE9u);
}

// The markers equal -1 carried through each member's conversion: -1 * 10 = -10 for tenths, -1 - 1
// = 254 in one byte for choices stored one lower, and plain -1 for angles and colours. Code that
// tests for a kept member has to know which form applies.
TEST_F(MacroMeasureSettingsTest, TheChangeTwinMarksEveryOmittedMemberToBeKept) {
  CMLineSetup* change = Doc()->GetChangeMLineSetup();
  ASSERT_NE(change, nullptr);
  ASSERT_EQ(Run(64, {MacroArgValue(), MacroArgValue(), 3.0}), 0u);
  EXPECT_EQ(change->m_arrowLength, 30);
  EXPECT_EQ(change->m_arrowMode, 254);
  EXPECT_EQ(change->m_arrowType, 254);
  EXPECT_EQ(change->m_dotSize, -10);
  EXPECT_EQ(change->m_arrowAngle1, -1);
  EXPECT_EQ(change->m_arrowAngle2, -1);
  ASSERT_EQ(Run(65, {int32_t{2}}), 0u);
  EXPECT_EQ(change->m_lineKind, 1);
  EXPECT_EQ(change->m_lineSize, 254);
  EXPECT_EQ(change->m_lineSizeValue, -10);
  EXPECT_EQ(change->m_lineColor, -1);
}

// For lengths in millimetres the marker is -1 * 40 = -40. The call also marks the arrow, line and
// character groups, which have commands of their own, unless its options say that they are
// applied.
TEST_F(MacroMeasureSettingsTest, GeometryTwinWithoutArgumentsKeepsEveryGroup) {
  CMLineSetup* change = Doc()->GetChangeMLineSetup();
  ASSERT_EQ(Run(66, {}), 0u);
  for (int32_t value :
       {change->m_additionalLineSpace, change->m_measureLineHeight, change->m_measureLineSpace,
        change->m_charSpace, change->m_extendAdditionalLine, change->m_outerLine,
        change->m_dragLine, change->m_charLinesSpace}) {
    EXPECT_EQ(value, -40);
  }
  EXPECT_EQ(change->m_permissibleCharSize, -10);
  EXPECT_EQ(change->m_valid, 255);
  EXPECT_EQ(change->m_charPosition, 254);
  EXPECT_EQ(change->m_charDirection, 254);
  EXPECT_EQ(change->m_arrowType, 254) << "arrows";
  EXPECT_EQ(change->m_arrowLength, -10);
  EXPECT_EQ(change->m_lineKind, 254) << "lines";
  EXPECT_EQ(change->m_lineColor, -1);
  EXPECT_EQ(change->m_charSize, -10) << "characters";
  EXPECT_EQ(change->m_charBold, 255);
  EXPECT_EQ(change->m_charDecoColor, -1);

  // With the arrows applied (argument 12 at 1), a given arrow stays.
  ASSERT_EQ(Run(64, {int32_t{1}}), 0u);
  // A default MacroArgValue stands for an omitted argument, so only the two entries set below are
  // given. The height of 5 mm becomes 5 * 40 = 200.
  std::vector<MacroArgValue> args(13);
  args[1] = int32_t{5};
  args[12] = int32_t{1};
  ASSERT_EQ(Run(66, args), 0u);
  EXPECT_EQ(change->m_measureLineHeight, 200);
  EXPECT_EQ(change->m_arrowMode, 0) << "the arrows are applied";
  args[12] = int32_t{2};
  EXPECT_EQ(Run(66, args), 0x2020BE9u);
}

// The unit text may take 14 bytes. A text that is too long stops the whole command, so a valid
// unit in the same call is not stored either.
TEST_F(MacroMeasureSettingsTest, ATextPastItsLimitWritesNothing) {
  CMLineSetup* setup = Doc()->GetMLineSetup();
  ASSERT_EQ(Run(513, {int32_t{0}}), 0u);
  const auto unitBefore = setup->m_unitChar;
  EXPECT_EQ(Run(513, {int32_t{1}, u"123456789012345"}), 0x2020D41u);
  EXPECT_EQ(setup->m_unit, 0) << "the unit given with it is not written either";
  EXPECT_EQ(setup->m_unitChar, unitBefore);
  ASSERT_EQ(Run(513, {int32_t{1}, u"12345678901234"}), 0u) << "14 bytes fit";
  EXPECT_EQ(setup->m_unit, 1);
  // Fifteen bytes are compared for 14 characters, so the terminating zero is checked as well.
  EXPECT_EQ(std::memcmp(setup->m_unitChar.data(), "12345678901234", 15), 0);
  // Two bytes per character in the system code page.
  EXPECT_EQ(
      Run(513, {MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(), u"度度度"}),
      0x2020D41u);
  // Two characters at two bytes each make 4 bytes, which fit; the three above make 6. The fifth
  // byte compared is the terminating zero.
  ASSERT_EQ(Run(513, {MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(), u"度度"}),
            0u);
  EXPECT_EQ(std::memcmp(setup->m_symbolLengthChar.data(), "\x93\x78\x93\x78", 5), 0);
  // A number where a text belongs is no text at all.
  EXPECT_EQ(Run(513, {int32_t{0}, int32_t{5}}), 0x2020BE9u);
  EXPECT_EQ(setup->m_unit, 1) << "nothing written";
}

// With the tolerance choice omitted, the three texts are flagged to be kept even though "+1" was
// written to its buffer. The flag, not the buffer, says whether a text is kept; giving the choice
// clears it for the third text.
TEST_F(MacroMeasureSettingsTest, OmittedTolerancesOfTheTwinKeepTheirTexts) {
  CMLineSetup* change = Doc()->GetChangeMLineSetup();
  ASSERT_EQ(Run(69, {MacroArgValue(), u"+1"}), 0u);
  EXPECT_EQ(change->m_permissible, 255);
  EXPECT_EQ(std::memcmp(change->m_permissibleChar.data(), "+1", 3), 0) << "given texts are written";
  for (auto text : {CMLineSetup::kUnsetPermissibleChar, CMLineSetup::kUnsetPermissibleChar1,
                    CMLineSetup::kUnsetPermissibleChar2}) {
    EXPECT_TRUE(change->IsTextUnset(text));
  }
  ASSERT_EQ(Run(69, {int32_t{2}}), 0u);
  EXPECT_EQ(change->m_permissible, 2);
  EXPECT_FALSE(change->IsTextUnset(CMLineSetup::kUnsetPermissibleChar2));
}

TEST_F(MacroMeasureSettingsTest, TheKindTellsTheHostItsInputCommand) {
  bindingtest::RecordingScriptObject host;
  // The command's value lives only during the call.
  int32_t handed = 0;
  // The number is copied out inside the handler, so the checks after Run do not touch the argument
  // again.
  host.handlers[u"Drav_OldMacIF"] = [&](const bindingtest::RecordedCall& call, SprValue*) {
    handed = SprValueResolve(&call.args[1])->payload.i32;
  };
  TheDravApp().SetHostScriptObject(&host);
  CMLineSetup* setup = Doc()->GetMLineSetup();
  // Kinds do not map to stored types by a fixed step: 4 gives 15 but 16 gives 8. The last row
  // matters beyond the loop, because the refusal at the end expects the type 3 it leaves behind.
  const struct {
    int32_t kind;
    uint8_t type;
    int32_t command;
  } cases[] = {{4, 15, 259}, {1, 0, 250}, {16, 8, 265}, {13, 3, 262}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    host.calls.clear();
    ASSERT_EQ(Run(496, {c.kind}), 0u);
    EXPECT_EQ(setup->m_measureLineType, c.type);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].name, u"Drav_OldMacIF");
    EXPECT_EQ(host.calls[0].args[0].ToLong(), 76);
    EXPECT_EQ(handed, c.command);
  }
  host.calls.clear();
  ASSERT_EQ(Run(496, {MacroArgValue(), int32_t{3}, int32_t{2}, int32_t{1}, int32_t{0}}), 0u);
  EXPECT_TRUE(host.calls.empty()) << "no kind, no request";
  EXPECT_EQ(setup->m_style, 2);
  EXPECT_EQ(setup->m_autoValue, 1);
  EXPECT_EQ(setup->m_additionalLinePresence, 0) << "stored inverted";
  EXPECT_EQ(setup->m_dragLinePresence, 0);
  EXPECT_EQ(Run(496, {int32_t{17}}), 0x2020BE9u);
  // Every argument is checked before the kind is written or the host told.
  host.calls.clear();
  // Kind 2 is valid, but the second argument, 4, is not. The type therefore stays at 3 and the
  // host receives no call.
  EXPECT_EQ(Run(496, {int32_t{2}, int32_t{4}}), 0x2020BE9u);
  EXPECT_EQ(setup->m_measureLineType, 3);
  EXPECT_TRUE(host.calls.empty());
  TheDravApp().SetHostScriptObject(nullptr);
}

// A missing argument and one out of range give different codes. Unlike the choices stored one
// lower, 0 and 1 are stored as given.
TEST_F(MacroMeasureSettingsTest, ValueAutoChangeNeedsItsArgument) {
  CMLineSetup* setup = Doc()->GetMLineSetup();
  EXPECT_EQ(Run(25, {}), 0x2020BECu);
  EXPECT_EQ(Run(25, {int32_t{2}}), 0x2020BE9u);
  ASSERT_EQ(Run(25, {int32_t{0}}), 0u);
  EXPECT_EQ(setup->m_valueAutoChange, 0);
  ASSERT_EQ(Run(25, {int32_t{1}}), 0u);
  EXPECT_EQ(setup->m_valueAutoChange, 1);
}

// Three conversions occur: choices one lower (3 becomes 2), tenths cut off (0.55 becomes 5) and
// values stored as given, such as colours and flags.
TEST_F(MacroMeasureSettingsTest, EachGroupStoresItsConvertedValues) {
  CMLineSetup* setup = Doc()->GetMLineSetup();
  ASSERT_EQ(Run(507, {int32_t{3}, int32_t{2}, 0.55, int32_t{0x123456}}), 0u);
  EXPECT_EQ(setup->m_lineKind, 2);
  EXPECT_EQ(setup->m_lineSize, 1);
  EXPECT_EQ(setup->m_lineSizeValue, 5) << "tenths, truncated";
  EXPECT_EQ(setup->m_lineColor, 0x123456);

  ASSERT_EQ(Run(514, {10.5, int32_t{0xFF}, int32_t{0xFF00}, int32_t{0}, int32_t{1}, int32_t{1},
                      int32_t{1}, int32_t{1}, int32_t{1}, int32_t{1}, int32_t{1}}),
            0u);
  EXPECT_EQ(setup->m_charSize, 105);
  EXPECT_EQ(setup->m_charColor, 0xFF);
  EXPECT_EQ(setup->m_charDecoColor, 0xFF00);
  EXPECT_EQ(setup->m_charPermeate, 0);
  for (uint8_t flag :
       {setup->m_charHDouble, setup->m_charVDouble, setup->m_charItalic, setup->m_charBold,
        setup->m_charUnderLine, setup->m_charStrikeThrough, setup->m_charBorder}) {
    EXPECT_EQ(flag, 1);
  }

  // Millimetres times 40, tenths of a point times 10, choices one lower.
  ASSERT_EQ(Run(512, {2.5, int32_t{3}, int32_t{2}, 0.5, 1.0, 1.5, 0.25, 9.9, 12.5, int32_t{6},
                      int32_t{3}, int32_t{2}}),
            0u);
  EXPECT_EQ(setup->m_additionalLineSpace, 100);
  EXPECT_EQ(setup->m_measureLineHeight, 120);
  EXPECT_EQ(setup->m_measureLineSpace, 80);
  EXPECT_EQ(setup->m_charSpace, 20);
  EXPECT_EQ(setup->m_extendAdditionalLine, 40);
  EXPECT_EQ(setup->m_outerLine, 60);
  EXPECT_EQ(setup->m_dragLine, 10);
  EXPECT_EQ(setup->m_charLinesSpace, 396);
  EXPECT_EQ(setup->m_permissibleCharSize, 125);
  EXPECT_EQ(setup->m_valid, 6);
  EXPECT_EQ(setup->m_charPosition, 2);
  EXPECT_EQ(setup->m_charDirection, 1);

  // Symbols come as a choice followed by its text, with radius before diameter. These choices are
  // stored as given, not one lower.
  ASSERT_EQ(Run(513, {int32_t{1}, u"cm", int32_t{5}, int32_t{2}, u"L", int32_t{1}, u"R", int32_t{0},
                      u"D", int32_t{2}, u"C"}),
            0u);
  EXPECT_EQ(setup->m_unit, 1);
  EXPECT_EQ(std::memcmp(setup->m_unitChar.data(), "cm", 3), 0);
  EXPECT_EQ(setup->m_angleUnit, 5);
  EXPECT_EQ(setup->m_symbolLength, 2);
  EXPECT_EQ(setup->m_symbolRadius, 1);
  EXPECT_EQ(setup->m_symbolDiameter, 0);
  EXPECT_EQ(setup->m_symbolChamfering, 2);
  EXPECT_EQ(std::memcmp(setup->m_symbolRadiusChar.data(), "R", 2), 0);
  EXPECT_EQ(std::memcmp(setup->m_symbolChamferingChar.data(), "C", 2), 0);

  ASSERT_EQ(Run(515, {int32_t{3}, u"+0.1", u"-0.2", u"0.3"}), 0u);
  EXPECT_EQ(setup->m_permissible, 3);
  EXPECT_EQ(std::memcmp(setup->m_permissibleChar.data(), "+0.1", 5), 0);
  EXPECT_EQ(std::memcmp(setup->m_permissibleChar2.data(), "0.3", 4), 0);
}

TEST_F(MacroMeasureSettingsTest, ValuesPastTheirRangesAreRefused) {
  const MacroArgValue none;
  // The rows mix setup commands with their twins, as the same kinds of limits hold for both.
  // Numbers out of range and texts that are too long give different codes. OuterLine 0.5 is too
  // small, while the test above stores 1.5.
  const struct {
    const char* what;
    int32_t number;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } cases[] = {
      {"LineKind 6", 507, {int32_t{6}}, 0x2020BE9u},
      {"LineSizeValue 10.5", 507, {none, none, 10.5}, 0x2020BE9u},
      {"CharSize 100", 514, {100.0}, 0x2020BE9u},
      {"CharBorder 2",
       68,
       {none, none, none, none, none, none, none, none, none, none, int32_t{2}},
       0x2020BE9u},
      {"OuterLine 0.5", 512, {none, none, none, none, none, 0.5}, 0x2020BE9u},
      {"MeasureLineSpace 201", 66, {none, none, int32_t{201}}, 0x2020BE9u},
      {"AngleUnit 6", 513, {none, none, int32_t{6}}, 0x2020BE9u},
      {"a symbol of 5 bytes", 67, {none, none, none, none, u"ABCDE"}, 0x2020D41u},
      {"Permissible 4", 515, {int32_t{4}}, 0x2020BE9u},
      {"a tolerance of 11 bytes", 69, {none, none, u"12345678901"}, 0x2020D41u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.number, c.args), c.code);
  }
  // The twins write their keep markers only after every check passed.
  CMLineSetup* change = Doc()->GetChangeMLineSetup();
  // 10.0 is stored as 10 * 10 = 100. In the refused call the size is omitted, so markers written
  // too early would show as -10.
  ASSERT_EQ(Run(68, {10.0}), 0u);
  ASSERT_EQ(change->m_charSize, 100);
  EXPECT_EQ(Run(68, {none, none, none, none, none, none, none, none, none, none, int32_t{2}}),
            0x2020BE9u);
  EXPECT_EQ(change->m_charSize, 100) << "not the keep marker";
}

}  // namespace
