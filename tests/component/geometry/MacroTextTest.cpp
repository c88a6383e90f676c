// Text between multibyte strings and the macro run time's string holders.
#include <gtest/gtest.h>

#include <string>

#include "geometry/MacroText.h"

namespace {

// "図形A" in code page 932.
const std::string kFigureText =
    "\x90\x7D\x8C\x60"
    "A";

TEST(MacroTextTest, MultibyteTextBecomesAHolderOfItsCharacters) {
  shared::CScriptString holder(u"old");
  EXPECT_EQ(CStringToMacroString(kFigureText, holder), 3);
  EXPECT_EQ(holder.View(), u"図形A");
  EXPECT_EQ(CStringToMacroString("", holder), 0);
  EXPECT_EQ(holder.View(), u"");
  // The text ends at its first NUL.
  EXPECT_EQ(CStringToMacroString(std::string("ab\0cd", 5), holder), 2);
  EXPECT_EQ(holder.View(), u"ab");
  // A lead byte without its trail byte is no text the library converts.
  EXPECT_EQ(CStringToMacroString("ab\x90", holder), 0);
  EXPECT_EQ(holder.View(), u"");
}

TEST(MacroTextTest, AHoldersTextComesBackInCodePage932) {
  shared::CScriptString holder(u"図形A");
  std::string text = "old";
  EXPECT_EQ(MacroStringToCString(holder, text), 5);
  EXPECT_EQ(text, kFigureText);
  EXPECT_EQ(MacroStringToCString(shared::CScriptString(), text), 0);
  EXPECT_EQ(text, "");
  // A character the code page cannot hold becomes "?".
  EXPECT_EQ(MacroStringToCString(shared::CScriptString(u"a€b"), text), 3);
  EXPECT_EQ(text, "a?b");
}

}  // namespace
