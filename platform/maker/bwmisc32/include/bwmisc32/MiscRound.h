// Rounding a real number to a count of decimal places: half away from zero,
// toward zero (down) or away from zero (up). The value is scaled by 10 to the
// power of digits (a negative count rounds to tens, hundreds, ...), rounded
// as an integer and scaled back; no correction is made for binary fractions.
#pragma once

double MiscRoundHalf(double value, int digits);
double MiscRoundDown(double value, int digits);
double MiscRoundUp(double value, int digits);
