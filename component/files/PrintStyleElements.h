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

#include "bwfdm/FdmTypes.h"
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
// The 226-byte block of still older versions: always read (0 for a short
// element), applied only with the caller's print-settings flag 0x20 (paper
// by table B, 41-byte texts, the page number's place as one code: 0 to 2
// bottom centre, left, right, 3 to 5 top; another code gives no page
// number). 226 or 0.
inline constexpr uint32_t kOlderShortPrintStyleBytes = 226;
inline constexpr uint32_t kOlderPrintSettingsFlag = 0x20;
uint32_t ReadOlder226(CPageSetup& setup, VdaHandle element, uint32_t flags);
// Writes the 302-byte block behind its 6-byte head (u16 0, u32 308): the
// paper as its table A type (a paper the table lacks, or a landscape inch
// paper, as custom with sides of at most 33640), margins in document units,
// the page number's fields, the decoration and the first two ornament texts
// of each band in multibyte text. 308, or 0 when a text cannot be
// converted or the element takes fewer bytes.
inline constexpr uint32_t kOlderPrintStyleHeadBytes = 6;
uint32_t WriteOlder308(const CPageSetup& setup, VdaHandle element);
// The paper area of a source document's older page-area element (a
// 256-byte printer information block, then top, bottom, left and right
// margins in 1/100 mm, big-endian) in document units from the page origin;
// the page setup is not changed. False for an element shorter than 272
// bytes.
inline constexpr uint32_t kOlderPageAreaBytes = 272;
bool ReadOlderPageArea(VdaHandle element, FDMRECT* area);

// The page number position of the older block's three fields: 0 without a
// page number, else 5, 10, 6 at the top left, centre, right and 7, 11, 8 at
// the bottom.
int16_t OlderPageNumberPosition(int16_t none, uint8_t top, uint8_t place);
