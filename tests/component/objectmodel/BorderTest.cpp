/*
 * Checks a border's values as read and put by name, the merging of two borders, and the
 * recognition of the solid user line style. Named calls go through InvokeBorder, which lays the
 * arguments on the shared value stack and turns a run-time error into a number. The merge and
 * pattern tests set the fields of plain CBorder objects directly. Borders made by
 * CreateBorderObject are given back with ExternalRelease.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Border.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"

namespace {

// Only its address is used, as a document pointer that is not null. The members called on such a
// border must therefore read nothing from the document.
struct FakeDocumentForBorder {};

// Invokes a border member by name; the run-time error number, 0 when none.
int32_t InvokeBorder(CBorder* border, const char16_t* name, uint32_t flags,
                     std::vector<shared::ScriptValue> args, SprValue* result) {
  const uint32_t first =
      SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) *SprStackAt(&SprValueStack, first + i) = args[i];
  shared::ArgFrame frame{};
  frame.first = first;
  frame.count = static_cast<uint16_t>(args.size());
  int32_t error = 0;
  try {
    border->m_xScript.InvokeMember(-1, name, flags, &frame, result);
  } catch (const CSprException& e) {
    // The error state is cleared so that it does not carry over into the next call.
    SprClearErrorState();
    error = e.Number();
  }
  // Reached after a normal return and after a caught error alike, so the arguments never stay on
  // the stack.
  SprStackUnwind(&SprValueStack, first);
  return error;
}

TEST(BorderTest, NewBorderDrawsASolidBlackHairlineAndTakesValuesByName) {
  FakeDocumentForBorder document;
  CBorder* border = CreateBorderObject(reinterpret_cast<CDravDoc*>(&document));
  shared::OwnedScriptValue result;
  ASSERT_EQ(InvokeBorder(border, u"LineStyle", kSprInvokeGet, {}, &result), 0);
  EXPECT_EQ(result.ToLong(), 1);
  ASSERT_EQ(InvokeBorder(border, u"Color", kSprInvokeGet, {}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
  ASSERT_EQ(InvokeBorder(border, u"Weight", kSprInvokeGet, {}, &result), 0);
  EXPECT_DOUBLE_EQ(result.ToReal(), 0.0);

  shared::ScriptValue weight;
  weight.SetDouble(0.25);
  // The names differ in case from those read above, since members are found whatever the case.
  ASSERT_EQ(InvokeBorder(border, u"weight", kSprInvokePut, {weight}, &result), 0);
  shared::ScriptValue colour;
  colour.SetLong(-1);
  ASSERT_EQ(InvokeBorder(border, u"COLOR", kSprInvokePut, {colour}, &result), 0);
  EXPECT_DOUBLE_EQ(border->m_weight, 0.25);
  EXPECT_EQ(border->m_color, 0xFFFFFFFFu);
  border->ExternalRelease();
}

TEST(BorderTest, AnUnboundBorderRaisesNotConnected) {
  CBorder* border = CreateBorderObject(nullptr);
  shared::OwnedScriptValue result;
  EXPECT_EQ(static_cast<uint32_t>(InvokeBorder(border, u"Color", kSprInvokeGet, {}, &result)),
            0x20209B9u);
  border->ExternalRelease();
}

TEST(BorderTest, MergeMarksDifferingValuesMixedUntilNothingIsCommon) {
  CBorder a, b;
  a.m_color = b.m_color = 0x0000FF;
  a.m_lineStyle = b.m_lineStyle = 2;
  a.m_weight = 0.5;
  b.m_weight = 0.25;
  // True means that something is still common: colour and style agree, and only the weight becomes
  // mixed.
  EXPECT_TRUE(a.Merge(b));
  EXPECT_EQ(a.m_color, 0x0000FFu);
  EXPECT_EQ(a.m_lineStyle, 2);
  EXPECT_EQ(a.m_weight, CBorder::kMixedWeight);

  // Two user line styles with different patterns are different styles.
  CBorder user, other;
  // Style 0 is the user style, for which the pattern bytes are compared as well.
  user.m_lineStyle = other.m_lineStyle = 0;
  other.m_userLineStyle[3] = 0x0F;
  other.m_color = 1;
  EXPECT_TRUE(user.Merge(other));  // the weight is still common
  EXPECT_EQ(user.m_lineStyle, CBorder::kMixedLineStyle);
  EXPECT_EQ(user.m_color, CBorder::kMixedColor);
  other.m_weight = 3;
  // Colour and style are mixed already, and now the weight differs too, so nothing common remains.
  EXPECT_FALSE(user.Merge(other));

  CBorder copy;
  copy.CopyFrom(other);
  EXPECT_EQ(copy.m_color, 1u);
  EXPECT_EQ(copy.m_lineStyle, 0);
  EXPECT_EQ(copy.m_weight, 3);
  EXPECT_EQ(copy.m_userLineStyle[3], 0x0F);
}

}  // namespace

TEST(BorderTest, OnlyValueOneWithFourZeroBytesIsTheSolidUserStyle) {
  struct Case {
    uint8_t pattern[6];
    bool solid;
  };
  // Each further row changes one byte of the solid pattern in the first row, and that alone must
  // make the answer false.
  const Case cases[] = {{{1, 0, 0, 0, 0, 0}, true},
                        {{0, 0, 0, 0, 0, 0}, false},
                        {{1, 0, 0, 0, 0, 1}, false},
                        {{1, 1, 0, 0, 0, 0}, false},
                        {{2, 0, 0, 0, 0, 0}, false}};
  for (const Case& c : cases) {
    CBorder border;
    std::copy(std::begin(c.pattern), std::end(c.pattern), border.m_userLineStyle);
    EXPECT_EQ(border.IsSolidUserStyle(), c.solid) << int(c.pattern[0]) << int(c.pattern[5]);
  }
}
