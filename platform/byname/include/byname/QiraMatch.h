// How the component and the fuzzy-search library "bwqira.dll" exchange a
// search through its word-shaped entries:
// - QiraOpen(pattern, pattern units, rule byte) opens a session on a
//   UTF-16 pattern and answers its handle (above 0) or a negative error;
// - QiraPaternMatching(session, address of a QiraMatch) looks for the first
//   match in the QiraMatch's text and answers 1 (at and length filled), 0
//   for none or a negative error;
// - QiraClose(session) ends the session.
// The rule byte is the search request's flag byte; bit kQiraCaseDiffers
// set keeps upper and lower case apart, bit kQiraPlain turns the
// wildcard off.
#pragma once

#include "byname/HelperEntries.h"

namespace byname {

struct QiraMatch {
  const char16_t* text = nullptr;
  Word units = 0;
  Word at = 0;
  Word length = 0;
};

inline constexpr Word kQiraCaseDiffers = 0x02;
// Set: the pattern is matched plainly; clear: kQiraWildcard in the pattern
// stands for any one unit of the text.
inline constexpr Word kQiraPlain = 0x10;
inline constexpr char16_t kQiraWildcard = u'?';

}  // namespace byname
