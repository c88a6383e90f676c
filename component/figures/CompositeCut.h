// Cutting by an axis-parallel rectangle what the figure splitter does not
// cut point by point: a composite, child by child, and figures that are
// never divided (frames, and every figure whose class has no cut of its
// own), which go whole to one side by their bounding box.
//
// The cut collects the inside part and the outside part as children of two
// composite objects. The cut modes are the splitter's: 1 the inside part
// only, 2 the outside part only, 3 both. A composite object the mode does
// not ask for may be null.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

class CCompositeFigure;
class IFigureDocument;

// Results of CutComposite and TestWholeInside.
inline constexpr int16_t kCompositeCutFailed = 0;
inline constexpr int16_t kCompositeDivided = 1;
inline constexpr int16_t kCompositeWhollyInside = 2;
inline constexpr int16_t kCompositeWhollyOutside = -1;

// Whether the record's geometry bounds lie within the rectangle, edges
// included; false when the store cannot bound the record.
bool IsEnclosed(IFigureDocument* document, const uint8_t* record, const FDMRECT& area);

// Puts a copy of the record (forced past 200 children) into the inside
// composite when IsEnclosed, else into the outside one; a side the mode
// does not ask for takes nothing and the answer is true. False when the
// record cannot be bounded, its composite is missing or refuses it.
bool SortWholeByBounds(IFigureDocument* document, const uint8_t* record, CCompositeFigure* inside,
                       CCompositeFigure* outside, const FDMRECT& area, int16_t mode);

// The first step of CutComposite. A source whose bounds lie within the
// rectangle goes whole (with its attached blocks) into the inside part
// (unless the mode is 2) and leaves the outside part empty: 2. A measure
// line is never divided: the inside part is left empty and the source goes
// whole into the outside part (unless the mode is 1): -1. Any other source
// loses what ties it to a special figure or another composite kind: its
// attached chain is cut off its record and its subtype and the words at 14,
// 16 and 18 become 0: 1. 0 when a copy is refused.
int16_t TestWholeInside(IFigureDocument* document, CCompositeFigure* source,
                        CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT& area,
                        int16_t mode);

// Cuts a composite child by child: the inside and outside composites start
// empty with the source's head (a special figure divided becomes two plain
// composites); each child of kind 0-12 cuts itself through its figure
// object's SplitInto, each frame is sorted whole by its bounds. Unless the
// mode is 1 the source's attached blocks are saved first and written back
// into its record after a cut that divided it, so the source keeps them.
// Answers 1 divided, 2 wholly inside (the outside part empty), -1 wholly
// outside or never divided (the inside part empty), 0 when a child cannot
// be cut or a part refuses a piece: the parts then hold what was appended
// before.
int16_t CutComposite(IFigureDocument* document, CCompositeFigure* source, CCompositeFigure* inside,
                     CCompositeFigure* outside, const FDMRECT& area, int16_t mode);
