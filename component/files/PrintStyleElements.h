// The page setup's elements in a native document's "DocumentInfo": the
// 1954-byte print style record "PrintStyle10" (written only when a reader
// of the shorter record would lose something) and its first 1654 bytes,
// "PrintStyle", always.
//
// The long element is written when the document's xbwSaveTemplate flag is
// set, divided printing is on, a work-area margin exceeds 48000 or the
// paper is wider or taller than 120000 (1/100 mm). Such a paper cannot be
// described to an older reader: its short element carries a substitute
// custom paper (code 0, family 0) whose sides are the paper's in document
// units, saturated at the 16 bits a paper record holds.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

class CDravDoc;
class CPageSetup;

inline constexpr uint32_t kPrintStyleLongBytes = 1954;
inline constexpr uint32_t kPrintStyleShortBytes = 1654;
inline constexpr int32_t kLargestPaperSide = 120000;

// 1 when the elements were written.
int WriteDocumentElements(const CPageSetup& setup, CDravDoc& document, VdaHandle container);
// The whole record; with a document the last 20 bytes carry its work-area
// margins (kept only when each lies in 0 to 48000) and its
// xbwSaveTemplate flag. 1954, or 0 for an element of another length or a
// paper of no size or of sides past 25 m (the readers below alike).
uint32_t ReadFull(CPageSetup& setup, CDravDoc* document, VdaHandle element);
// The short record; the divided-printing fields keep their values. 1654,
// or 0 for an element of another length.
uint32_t ReadShort(CPageSetup& setup, VdaHandle element);

// The 302-byte little-endian print style block of older product versions
// (the element's 6-byte head already read): paper by the older paper table
// A, margins and band margins from document units, the page number's place,
// decoration and ornament texts from multibyte text. 302, or 0 for a short
// block.
inline constexpr uint32_t kOlderPrintStyleBytes = 302;
uint32_t ReadOlder302(CPageSetup& setup, VdaHandle element);
// The page number position of the older block's three fields: 0 without a
// page number, else 5, 10, 6 at the top left, centre, right and 7, 11, 8 at
// the bottom.
int16_t OlderPageNumberPosition(int16_t none, uint8_t top, uint8_t place);
