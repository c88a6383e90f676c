// What the copy and drag-out commands put into a figure data source: the
// target's figures copied onto the document's scratch page set, moved so
// that their extent starts at the page origin, written as a native document
// into a temporary storage the data source owns, with their size in pixels
// at 100 percent, both extents and the source page.
#pragma once

#include "bwfdm/FdmTypes.h"

class CDravDoc;
class CFigureDataSource;
class CSelection;

namespace figuretransfer {

// The page origin the copied extent's top-left corner lands on.
inline constexpr int32_t kPageOrigin = -16384;

// Fills source with the figures of target (region: their extent). A
// storage that cannot be made or written raises 0x20209BD; false when a
// figure cannot be copied.
bool FillWithFigures(CDravDoc* document, CSelection* target, const FDMRECT& region,
                     CFigureDataSource* source);

}  // namespace figuretransfer
