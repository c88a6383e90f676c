/*
 * Answers message boxes through an installed responder or, when none is set, with the button that
 * the type flags make the default. The ANSI call converts its strings and goes through the wide
 * one, so both share the responder.
 */
#include "win/MessageBox.h"

#include <string>
#include <utility>

#include "win/Text.h"

namespace {

BwMessageBoxResponder& Responder() {
  static BwMessageBoxResponder responder;
  return responder;
}

}  // namespace

int BwDefaultMessageBoxAnswer(UINT type) {
  struct Buttons {
    UINT kind;
    int answers[3];
  };
  static constexpr Buttons kButtons[] = {
      {MB_OK, {IDOK, IDOK, IDOK}},
      {MB_OKCANCEL, {IDOK, IDCANCEL, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
      {MB_YESNO, {IDYES, IDNO, IDNO}},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL, IDCANCEL}},
  };
  const UINT kind = type & MB_TYPEMASK;
  // MB_DEFBUTTON2 is 0x100 and gives index 1. A fourth button falls back to the first, and sets
  // with fewer than three buttons repeat their last answer.
  const UINT button = (type & MB_DEFMASK) >> 8;
  for (const Buttons& buttons : kButtons) {
    if (buttons.kind == kind) return buttons.answers[button < 3 ? button : 0];
  }
  return IDOK;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  const std::u16string_view body = text ? text : u"";
  const std::u16string_view title = caption ? caption : u"";
  if (const BwMessageBoxResponder& responder = Responder()) {
    return responder(owner, body, title, type);
  }
  return BwDefaultMessageBoxAnswer(type);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // Text that cannot be converted is shown as empty.
  const std::u16string body = text ? win::AnsiToWide(text).value_or(u"") : u"";
  const std::u16string title = caption ? win::AnsiToWide(caption).value_or(u"") : u"";
  return MessageBoxW(owner, body.c_str(), title.c_str(), type);
}

void BwSetMessageBoxResponder(BwMessageBoxResponder responder) {
  Responder() = std::move(responder);
}
