// Character classes of the support library, as the system's statement and
// name scanners test UTF-16 units.
#pragma once

#include "win/WinTypes.h"

// A blank: space, tab or the ideographic space U+3000.
BOOL MiscIsSpace137(WCHAR c);
// A Japanese letter: hiragana and katakana (U+3041-U+30FF, the prolonged
// sound mark included), CJK ideographs (U+4E00-U+9FFF) and the iteration
// mark U+3005.
BOOL MiscIsKanji45(WCHAR c);
// An ASCII letter or digit, or its full-width form.
BOOL MiscIsAlnum61(WCHAR c);
// The form two characters are compared in when case and width do not
// count: a full-width ASCII character (U+FF01-U+FF5E) becomes its ASCII
// form and the ideographic space a space, then a lower-case ASCII letter
// becomes its capital; every other character stays as it is.
WCHAR MiscCharToCode335(WCHAR c);
