// Real numbers as display text.
#pragma once

// The largest count of decimals MiscFormatReal writes.
inline constexpr int kMiscMaxRealDigits = 17;

// Writes value in exponent form, the one digit form of the library: an
// optional "-", one digit, then (for digits above 0) "." and digits
// decimals, then "E", the exponent's sign and at least two exponent digits.
// The mantissa is the decimal nearest to the binary value, ties to even:
// 123456789 with 3 digits is "1.235E+08", -0.00042 with 1 digit
// "-4.2E-04", 7 with 0 digits "7E+00". The text and its NUL go into buffer
// and the answer is the text's length. Nothing is written and the answer is
// 0 for a value that is not finite, digits outside 0 to kMiscMaxRealDigits,
// or a buffer of fewer than length + 1 bytes.
int MiscFormatReal(double value, int digits, char* buffer, int size);
