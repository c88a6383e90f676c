// Message boxes, headless: no box is drawn. The process's responder sees
// every box (owner, text, caption, style) and gives the answer the user
// would; without a responder the box's default button answers.
#pragma once

#include <functional>
#include <string_view>

#include "win/Input.h"
#include "win/WinTypes.h"

inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFMASK = 0x00000F00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// The texts are in the system code page.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

using BwMessageBoxResponder = std::function<int(HWND owner, std::u16string_view text,
                                                std::u16string_view caption, UINT type)>;
// Installs the responder (an empty one restores the default buttons).
void BwSetMessageBoxResponder(BwMessageBoxResponder responder);
// The answer of the box's default button.
int BwDefaultMessageBoxAnswer(UINT type);
