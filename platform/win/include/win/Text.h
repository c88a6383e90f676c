// Text conversion between UTF-16 and the "ANSI" code page.
//
// The system's ANSI code page is 932 (Shift-JIS, Microsoft's variant). Every
// conversion of the system goes through this one place, which uses iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/WinTypes.h"

inline constexpr UINT CP_ACP = 0;
// The OEM code page, which on this system is the ANSI one (932).
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr UINT CP_SHIFT_JIS = 932;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// As Win32 defines them: a count of -1 means "up to and including the NUL";
// an output size of 0 asks for the size needed. With MB_ERR_INVALID_CHARS an
// invalid sequence fails with ERROR_NO_UNICODE_TRANSLATION; without it, it is
// replaced by U+30FB (the code page's default character for a lost byte).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out,
                        int outSize);
// A character the code page cannot hold becomes defaultChar (or '?') and sets
// *usedDefault when that is given.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out, int outSize,
                        LPCSTR defaultChar, BOOL* usedDefault);

// Whether the byte opens a double-byte character of the ANSI code page.
BOOL IsDBCSLeadByte(BYTE byte);
// The same for a code page: CP_ACP and 932 have lead bytes 0x81-0x9F and
// 0xE0-0xFC; a single-byte code page (1252, 65001 and the others) has none.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);
// The multibyte code page of the C run time: 932.
int _getmbcp();
// The next character of ANSI text: past both bytes of a double-byte
// character (but never past the terminator); text itself at the terminator.
LPSTR CharNextA(LPCSTR text);

namespace win {

// Strict conversions: nullopt when the input holds a sequence that does not
// convert exactly.
std::optional<std::u16string> AnsiToWide(std::string_view ansi);
std::optional<std::string> WideToAnsi(std::u16string_view wide);
// Lenient conversions for texts that may hold what the code page cannot:
// nothing is lost but the characters that do not convert. A byte that
// begins no character of the code page becomes U+30FB (the code page's
// lost-byte character); a character the code page lacks becomes one '?' (a
// surrogate pair is one character, so one '?').
std::u16string AnsiToWideLenient(std::string_view ansi);
std::string WideToAnsiLenient(std::u16string_view wide);

std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view wide);

// Bytes of the well-formed UTF-8 character that text begins with (shortest
// form, no surrogate, at most U+10FFFF); 0 when it begins with anything else
// or is empty.
size_t Utf8CharLength(std::string_view text);
bool IsValidUtf8(std::string_view text);
// Whether UTF-16 text holds no unpaired surrogate, so that it converts to
// UTF-8 and back unchanged.
bool IsWellFormedWide(std::u16string_view text);

// Length of a NUL-terminated UTF-16 string.
size_t WideLength(LPCWSTR text);

}  // namespace win
