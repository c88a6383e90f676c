/*
 * Creates a measure-line setup without a document, gives two fields their own values and resets it
 * to the unset state. Fields are then read directly, so the raw stored form of "not set" is
 * checked for choices, flags, lengths, sizes and angles, along with the fields that the reset
 * leaves alone.
 */
#include <gtest/gtest.h>

#include "objectmodel/attributes/MLineSetup.h"

namespace {

struct ReleaseMLineSetup {
  void operator()(CMLineSetup* setup) const { setup->ExternalRelease(); }
};

// A choice is shown to macros one higher than it is stored.
int ShownChoice(uint8_t choice) { return static_cast<int8_t>(choice) + 1; }

TEST(MLineSetupTest, TheUnsetStateReadsMinusOneAndKeepsTypeTextsAndGuidePost) {
  std::unique_ptr<CMLineSetup, ReleaseMLineSetup> setup(CreateMLineSetupObject(nullptr));
  setup->m_measureLineType = 6;
  setup->m_arrowTypeSP = 2;
  setup->ResetToUnset();

  for (uint8_t choice :
       {setup->m_style, setup->m_charPosition, setup->m_charDirection, setup->m_arrowMode,
        setup->m_arrowType, setup->m_lineKind, setup->m_lineSize, setup->m_permissible}) {
    // An unset choice is stored as -2, so that it shows as -1.
    EXPECT_EQ(ShownChoice(choice), -1);
  }
  for (uint8_t flag :
       {setup->m_autoValue, setup->m_dragLinePresence, setup->m_valid, setup->m_symbolChamfering,
        setup->m_angleUnit, setup->m_unit, setup->m_charBold, setup->m_charBorder}) {
    // Flags are not shifted, so they store -1 itself.
    EXPECT_EQ(static_cast<int8_t>(flag), -1);
  }
  EXPECT_EQ(setup->m_lineColor, -1);
  EXPECT_EQ(setup->m_charDecoColor, -1);
  EXPECT_EQ(setup->m_measureLineHeight, -40);  // -1 mm
  EXPECT_EQ(setup->m_charLinesSpace, -40);
  // -1 in tenths.
  EXPECT_EQ(setup->m_charSize, -10);
  EXPECT_EQ(setup->m_dotSize, -10);
  EXPECT_EQ(setup->m_arrowAngle1, -1);
  EXPECT_EQ(setup->m_arrowAngle2, -1);

  EXPECT_EQ(setup->m_measureLineType, 6);
  EXPECT_EQ(setup->m_arrowTypeSP, 2);
  EXPECT_EQ(setup->m_unitChar[0], 'm');
  EXPECT_EQ(setup->m_kanjiFont.View(), CMLineSetup::kDefaultFont);
}

}  // namespace
