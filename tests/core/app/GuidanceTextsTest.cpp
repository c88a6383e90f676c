// The guidance messages and key hints of the guidance line, looked up by
// the numbers the component passes.
#include <gtest/gtest.h>

#include <string>

#include "GuidanceTexts.h"

namespace guidancetest {

using core::GetGuidanceText;
using core::GetKeyHintText;

TEST(GuidanceTexts, KeyHintsWithSnappingOnAreTheFirstHintsWithTheSnapMarkChanged) {
  EXPECT_EQ(GetKeyHintText(1), u"DEL:解除 TAB:ｽﾅｯﾌﾟ無");
  EXPECT_EQ(GetKeyHintText(65), u"DEL:解除 TAB:ｽﾅｯﾌﾟ有");
  EXPECT_EQ(GetKeyHintText(10), u"TAB:中罫 DEL:消去 TAB:ｽﾅｯﾌﾟ無");
  // 10 is the fourth hint of the first part, so its twin is 65 + 3.
  EXPECT_EQ(GetKeyHintText(68), u"TAB:中罫 DEL:消去 TAB:ｽﾅｯﾌﾟ有");
  EXPECT_EQ(GetKeyHintText(64), u"CTRL:複写 TAB:ｽﾅｯﾌﾟ無");
  // Key 64 closes the first part and 113 is 65 + 48, so each part has 49 hints, together the 98
  // counted in the next test.
  EXPECT_EQ(GetKeyHintText(113), u"CTRL:複写 TAB:ｽﾅｯﾌﾟ有");
  EXPECT_EQ(GetKeyHintText(3), u"SHIFT:対称 CTRL:ズーム(縦横独立) TAB:ｽﾅｯﾌﾟ無");
}

TEST(GuidanceTexts, NinetyEightHintsAndSeventyNineMessages) {
  int hints = 0;
  // The range starts below zero and runs well past both tables, so a text given for a stray key
  // would upset the count.
  for (int32_t key = -2; key < 200; ++key) {
    if (!GetKeyHintText(key).empty()) ++hints;
  }
  EXPECT_EQ(hints, 98);
  int messages = 0;
  for (int32_t key = -2; key < 200; ++key) {
    if (!GetGuidanceText(key).empty()) ++messages;
  }
  EXPECT_EQ(messages, 79);
  // Together with the count of 79 this means that keys 1 to 79 are the only ones in the range with
  // a message.
  for (int32_t key = 1; key <= 79; ++key) EXPECT_FALSE(GetGuidanceText(key).empty()) << key;
}

TEST(GuidanceTexts, KeysOutsideTheTablesGiveTheEmptyText) {
  // Keys 4, 9 and 19 are gaps inside the hint table, whereas 114 lies just past its end.
  for (int32_t key : {0, 4, 9, 19, 114, -1, -5}) {
    EXPECT_TRUE(GetKeyHintText(key).empty()) << key;
  }
  for (int32_t key : {0, 80, -1, -5}) EXPECT_TRUE(GetGuidanceText(key).empty()) << key;
}

TEST(GuidanceTexts, MessagesAreStoredExactly) {
  EXPECT_EQ(GetGuidanceText(1), u"しばらくお待ちください");
  EXPECT_EQ(GetGuidanceText(79), u"寸法値を指定して下さい");
  EXPECT_EQ(GetGuidanceText(67), u"印刷中です　ESCキーで中止します");
  // The trailing space is part of these messages and must not be trimmed.
  for (int32_t key : {21, 22, 73}) {
    EXPECT_EQ(GetGuidanceText(key).back(), u' ') << key;
  }
  EXPECT_EQ(GetGuidanceText(21), u"変更先を指定してください ");
  const std::u16string copy(GetGuidanceText(75));
  const size_t lineBreak = copy.find(u'\n');
  ASSERT_NE(lineBreak, std::u16string::npos);
  // The message has exactly two lines, and its %s is still unfilled when it is looked up.
  EXPECT_EQ(copy.find(u'\n', lineBreak + 1), std::u16string::npos);
  EXPECT_EQ(copy.substr(0, lineBreak), u"コピー先に %s が存在します");
  EXPECT_EQ(copy.substr(lineBreak + 1), u"コピー条件を選んでください");
}

}  // namespace guidancetest
