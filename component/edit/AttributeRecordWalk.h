// The record changes behind the attribute commands and the attribute
// steps: a change of a figure's own line (or dots) applied by record kind,
// through the outlines of a fill and the children of a composite, and the
// write-back of a changed record into its page.
//
// Every operation works on a record buffer of 28000 bytes (a composite's
// largest size) and answers kChanged, kSkipped (the figure cannot take the
// change) or kFailed (it could not be rebuilt).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "shared/PageSetRecord.h"

class CBorder;
class CDotAppearance;
class CDravDoc;
class CInterior;
class CSelection;
class CSpecialFigure;

namespace attribute_walk {

enum Result : int { kChanged = 0, kSkipped = 1, kFailed = 2 };

// What a line change does to one figure.
struct LineChange {
  // The direct change of a record with a line of its own (kinds 1, 4, 6, 8,
  // 9); false when the record cannot take it (kFailed).
  std::function<bool(uint8_t* record)> line;
  // An extra change of a fill record after its outlines changed (the
  // lightness step's fill colours); may be empty.
  std::function<void(uint8_t* fill)> fill;
  // Offered first to a special figure; 1 when the figure took the change
  // itself. May be empty.
  std::function<int(CSpecialFigure& figure)> special;
  // The fill colour every fill child after the first of an arrow composite
  // (subtype 3) takes.
  std::optional<uint32_t> arrowHeadColour;
};

// Lines (kinds 1, 4, 6, 8, 9) directly, fills outline by outline,
// composites child by child (not measure lines; a lone frame is skipped);
// points, point sets and frames are skipped.
int ApplyLineChange(CDravDoc* document, uint8_t* record, const LineChange& change);

// A border as a line change: its line attributes onto line records, the
// border and value offered to special figures, and its colour (when not
// mixed) onto the heads of arrow composites. The border must outlive the
// change.
LineChange BorderChange(const CBorder& border, int32_t value);

// The line attributes of a border onto one line record: a built-in style
// drops a user pattern, style 0 brings the border's user pattern; weight
// and colour when set.
bool ApplyBorderToLine(uint8_t* record, const CBorder& border);

// Fill attributes: outlines become fills of themselves (keeping their
// plane byte and display-flags bit 6), fills take the interior or, for
// type 0, a fill of one outline becomes that outline; composites child by
// child (not measure lines and arrow composites).
int ApplyInteriorChange(CDravDoc* document, uint8_t* record, const CInterior& interior);

// Dot attributes onto points and point sets, also inside composites (not
// measure lines and arrow composites).
int ApplyDotChange(CDravDoc* document, uint8_t* record, const CDotAppearance& dot);

// The line change of the attribute steps over every target figure, in
// item order, each changed figure written back; raises 0x2020BC2 for a
// figure that cannot be read, rebuilt or written. True when a figure
// changed (the target's cached extents are then dropped).
bool ChangeTargetLines(CDravDoc* document, CSelection* target, const LineChange& change);

// A change of every child of a composite in turn (the record's own
// attached blocks stay where they are: a resized child moves them).
// Children the change skips keep their bytes; kSkipped when none changed,
// kFailed when a child cannot be read or no longer fits.
int ChangeChildren(CDravDoc* document, uint8_t* composite,
                   const std::function<int(uint8_t* child, int index)>& change);
// The same over the outlines of a fill record (its gradation data and
// pattern blocks stay as they are).
int ChangeEachOutline(CDravDoc* document, uint8_t* fill,
                      const std::function<int(uint8_t* outline, int index)>& change);
// A composite of exactly one child that is a frame.
bool HoldsLoneFrame(const uint8_t* composite);

// Reads figure number of the page whole into record (28000 bytes); false
// when the read fails.
bool ReadWhole(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, int number,
               std::vector<uint8_t>* record);
// Writes the changed record back: in place when its size is the stored
// one, else by delete and insert at the same number. False on failure.
bool WriteBack(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, int number,
               uint32_t storedSize, uint8_t* record);
// The record's whole byte size.
uint32_t RecordSize(CDravDoc* document, const uint8_t* record);

}  // namespace attribute_walk
