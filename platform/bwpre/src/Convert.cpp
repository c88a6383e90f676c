/*
 * Converts run-time values to integers, truth values, doubles and text. Each public function picks
 * a routine from a table by the value's type code, and types without a conversion lead to a
 * routine that raises a type mismatch. References are followed by calling the public function
 * again on the value referred to. Text is parsed as a double first, so all numeric conversions of
 * strings accept the same syntax.
 */
#include "bwpre/Convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bwpre/Errors.h"

namespace {

constexpr double kLowestLong = -2147483648.0;
constexpr double kHighestLong = 2147483647.0;

// The mismatch routines never return; their return types exist only to fit the signatures of the
// tables.
[[noreturn]] int32_t Mismatch(const SprValue*) { SprRaiseError(SprErrTypeMismatch); }
[[noreturn]] double MismatchReal(const SprValue*) { SprRaiseError(SprErrTypeMismatch); }
[[noreturn]] void MismatchString(const SprValue*, SprStringHolder*) {
  SprRaiseError(SprErrTypeMismatch);
}

int32_t RoundToLong(double d) {
  double r = std::round(d);
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The range is tested after
  // rounding: 2147483647.4 still fits, but 2147483647.5 overflows. Writing the test as a negation
  // makes NaN fail as well, before the cast.
  if (!(r >= kLowestLong && r <= kHighestLong)) SprRaiseError(SprErrOverflow);
  return static_cast<int32_t>(r);
}

const SprTextBlock* BlockOf(const SprValue* v) {
  return static_cast<const SprTextBlock*>(v->payload.ptr);
}

std::string AsciiText(const SprValue* v) {
  const SprTextBlock* block = BlockOf(v);
  std::string text;
  if (!block) return text;
  // Stops at the first NUL or before the last unit, which is the terminator. Adding 1 to i, and
  // not subtracting from count, keeps a count of 0 from wrapping.
  for (uint32_t i = 0; i + 1 < block->count && block->units[i] != 0; ++i) {
    char16_t c = block->units[i];
    if (c > 0x7F) SprRaiseError(SprErrTypeMismatch);
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// Removes spaces only. A tab stays in the text and makes ParseNumber refuse it.
std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// A decimal number: digits, sign, point and exponent only.
bool ParseNumber(const std::string& text, double* out) {
  std::string t = Trimmed(text);
  // This filter keeps out forms that strtod would accept, such as "inf", "nan" and hexadecimal
  // numbers.
  if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  *out = std::strtod(t.c_str(), &end);
  // The whole text must have been used. "1e" and "1-2" pass the filter, but strtod stops after the
  // 1, so both are refused.
  return end == t.c_str() + t.size();
}

double TextToReal(const SprValue* v) {
  double d = 0;
  if (!ParseNumber(AsciiText(v), &d)) SprRaiseError(SprErrTypeMismatch);
  // A number too large for a double, such as "1e999", is reported as an overflow and not as a
  // mismatch.
  if (std::isinf(d)) SprRaiseError(SprErrOverflow);
  return d;
}

bool EqualsNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    char d = b[i];
    if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 'a' + 'A');
    if (c != d) return false;
  }
  return true;
}

const SprValue* Referred(const SprValue* v) { return SprValueResolve(v); }

// To integer.
int32_t IntEmpty(const SprValue*) { return 0; }
int32_t IntBoolean(const SprValue* v) { return v->payload.u8 ? 1 : 0; }
int32_t IntByte(const SprValue* v) { return v->payload.u8; }
int32_t IntShort(const SprValue* v) { return v->payload.i16; }
int32_t IntLong(const SprValue* v) { return v->payload.i32; }
int32_t IntSingle(const SprValue* v) { return RoundToLong(v->payload.f32); }
int32_t IntDouble(const SprValue* v) { return RoundToLong(v->payload.f64); }
// Text is rounded like any other real, so "2.5" becomes 3.
int32_t IntString(const SprValue* v) { return RoundToLong(TextToReal(v)); }
int32_t IntByRef(const SprValue* v) { return SprToInteger(Referred(v)); }

// To truth value.
int32_t BoolNumber(const SprValue* v) { return SprToInteger(v) != 0 ? 1 : 0; }
// Tested as a real, because going through the integer would round 0.4 to 0 and make it false.
int32_t BoolReal(const SprValue* v) { return SprToReal(v) != 0.0 ? 1 : 0; }
// The two words are tried before the number, in any case and with spaces around them. Empty text
// is neither a word nor a number and raises a type mismatch.
int32_t BoolString(const SprValue* v) {
  std::string text = Trimmed(AsciiText(v));
  if (EqualsNoCase(text, "TRUE")) return 1;
  if (EqualsNoCase(text, "FALSE")) return 0;
  return TextToReal(v) != 0.0 ? 1 : 0;
}
int32_t BoolByRef(const SprValue* v) { return SprToBoolean(Referred(v)); }

// To double.
double RealNumber(const SprValue* v) { return SprToInteger(v); }
double RealSingle(const SprValue* v) { return v->payload.f32; }
double RealDouble(const SprValue* v) { return v->payload.f64; }
double RealString(const SprValue* v) { return TextToReal(v); }
double RealByRef(const SprValue* v) { return SprToReal(Referred(v)); }

// To text.
void StoreText(SprStringHolder* holder, const std::string& text) {
  SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(text.size() + 1));
  for (size_t i = 0; i < text.size(); ++i) block->units[i] = static_cast<unsigned char>(text[i]);
  // Only a block that the holder owns is freed; one it merely points to is left alone.
  if (holder->kind == kSprStringOwned) SprStringFree(holder->block);
  holder->kind = kSprStringOwned;
  holder->block = block;
}

// Keeps the given number of significant digits and drops trailing zeros. With 15 digits the
// longest result, such as -1.23456789012345e-308, has 22 characters and fits the buffer.
std::string RealText(double d, int digits) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, d);
  return buffer;
}

void TextEmpty(const SprValue*, SprStringHolder* h) { StoreText(h, ""); }
void TextBoolean(const SprValue* v, SprStringHolder* h) {
  StoreText(h, v->payload.u8 ? "True" : "False");
}
void TextNumber(const SprValue* v, SprStringHolder* h) {
  StoreText(h, std::to_string(SprToInteger(v)));
}
void TextSingle(const SprValue* v, SprStringHolder* h) {
  // Seven digits suit a float's precision: 0.1 held as a float prints as 0.1, where 15 digits
  // would show 0.100000001490116.
  StoreText(h, RealText(v->payload.f32, 7));
}
void TextDouble(const SprValue* v, SprStringHolder* h) {
  StoreText(h, RealText(v->payload.f64, 15));
}
// Copies the units as they are, including the terminator and any NULs or non-ASCII characters,
// unlike the numeric conversions. The copy is complete before the holder's old block is freed.
void TextString(const SprValue* v, SprStringHolder* h) {
  const SprTextBlock* block = BlockOf(v);
  SprTextBlock* copy = SprStringAlloc(block ? block->count : 1);
  if (block) std::memcpy(copy->units, block->units, block->count * sizeof(char16_t));
  if (h->kind == kSprStringOwned) SprStringFree(h->block);
  h->kind = kSprStringOwned;
  h->block = copy;
}
void TextByRef(const SprValue* v, SprStringHolder* h) { SprToString(Referred(v), h); }

}  // namespace

// The position is the type code, so the order must follow the codes: 1 to 7 run from empty to
// double, 14 is string and 22 is a reference. The tables below use the same positions.
const SprToIntegerRoutine SprToIntegerTable[kSprTypeCount] = {
    Mismatch, IntEmpty, IntBoolean, IntByte,  IntShort, IntLong,  IntSingle, IntDouble,
    Mismatch, Mismatch, Mismatch,   Mismatch, Mismatch, Mismatch, IntString, Mismatch,
    Mismatch, Mismatch, Mismatch,   Mismatch, Mismatch, Mismatch, IntByRef,  Mismatch,
    Mismatch, Mismatch, Mismatch,   Mismatch, Mismatch, Mismatch, Mismatch,  Mismatch,
};

// Empty and Boolean reuse the integer routines, which already give 0 or 1 for them.
const SprToBooleanRoutine SprToBooleanTable[kSprTypeCount] = {
    Mismatch, IntEmpty, IntBoolean, BoolNumber, BoolNumber, BoolNumber, BoolReal,   BoolReal,
    Mismatch, Mismatch, Mismatch,   Mismatch,   Mismatch,   Mismatch,   BoolString, Mismatch,
    Mismatch, Mismatch, Mismatch,   Mismatch,   Mismatch,   Mismatch,   BoolByRef,  Mismatch,
    Mismatch, Mismatch, Mismatch,   Mismatch,   Mismatch,   Mismatch,   Mismatch,   Mismatch,
};

// Empty, Boolean and the integer types all go through SprToInteger, so True becomes 1.0; every
// 32-bit integer is exact in a double.
const SprToRealRoutine SprToRealTable[kSprTypeCount] = {
    MismatchReal, RealNumber,   RealNumber,   RealNumber,   RealNumber,   RealNumber,
    RealSingle,   RealDouble,   MismatchReal, MismatchReal, MismatchReal, MismatchReal,
    MismatchReal, MismatchReal, RealString,   MismatchReal, MismatchReal, MismatchReal,
    MismatchReal, MismatchReal, MismatchReal, MismatchReal, RealByRef,    MismatchReal,
    MismatchReal, MismatchReal, MismatchReal, MismatchReal, MismatchReal, MismatchReal,
    MismatchReal, MismatchReal,
};

const SprToStringRoutine SprToStringTable[kSprTypeCount] = {
    MismatchString, TextEmpty,      TextBoolean,    TextNumber,     TextNumber,     TextNumber,
    TextSingle,     TextDouble,     MismatchString, MismatchString, MismatchString, MismatchString,
    MismatchString, MismatchString, TextString,     MismatchString, MismatchString, MismatchString,
    MismatchString, MismatchString, MismatchString, MismatchString, TextByRef,      MismatchString,
    MismatchString, MismatchString, MismatchString, MismatchString, MismatchString, MismatchString,
    MismatchString, MismatchString,
};

// The type code is used as an index without a range check, so it must be below kSprTypeCount. The
// same holds for the other three functions.
int32_t SprToInteger(const SprValue* v) { return SprToIntegerTable[SprTypeOf(v->tag)](v); }
int32_t SprToBoolean(const SprValue* v) { return SprToBooleanTable[SprTypeOf(v->tag)](v); }
double SprToReal(const SprValue* v) { return SprToRealTable[SprTypeOf(v->tag)](v); }
// The holder must be initialised before the call, because the routines read its kind to decide
// whether to free its old block.
void SprToString(const SprValue* v, SprStringHolder* h) {
  SprToStringTable[SprTypeOf(v->tag)](v, h);
}
