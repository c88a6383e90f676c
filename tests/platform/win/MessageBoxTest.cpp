/*
 * Checks which button a message box answers with, both when nothing is installed to respond and
 * when a callback stands in for the user.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/MessageBox.h"

namespace {

TEST(MessageBox, WithoutResponderTheDefaultButtonAnswers) {
  struct Case {
    UINT type;
    int answer;
  };
  // MB_DEFBUTTON2 and MB_DEFBUTTON3 count in the type's button order: for abort, retry, ignore the
  // second is IDRETRY.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", c.type), c.answer);
  }
}

TEST(MessageBox, TheResponderSeesTheBoxAndAnswers) {
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  BwSetMessageBoxResponder([&](HWND, std::u16string_view t, std::u16string_view c, UINT style) {
    text = t;
    caption = c;
    type = style;
    return IDNO;
  });
  // The multibyte form converts from the system code page.
  EXPECT_EQ(
      MessageBoxA(nullptr, "\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9", "Dravik", MB_YESNO),
      IDNO);
  // Uninstalls the callback, which refers to this test's locals; the last call then falls back to
  // the default button, IDYES.
  BwSetMessageBoxResponder(nullptr);
  EXPECT_EQ(text, u"保存しますか");
  EXPECT_EQ(caption, u"Dravik");
  EXPECT_EQ(type, MB_YESNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"x", nullptr, MB_YESNO), IDYES);
}

}  // namespace
