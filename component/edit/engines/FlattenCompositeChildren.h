// Taking the composites among a composite's children apart, one level
// deep, as the edit commands do before they store a rebuilt composite.
#pragma once

#include "shared/DocumentErrorCode.h"

class CFigureObject;

// More children than a composite may hold would result.
inline constexpr shared::DocumentErrorCode kTooManyFlattenedChildrenError = 0x2020B3C;

// Writes source's composite into target with each composite child replaced
// by its own children, less the generated parts (display flag 0x1000), in
// order; answers the number of children target then holds. Where no child
// is a composite (or source is no composite) target takes source's record
// as it is. Otherwise target is built from source's head with its attached
// blocks, and unless keepPlanes is set every child copied gets plane byte
// 255 and loses the display flags 0x1000, 0x0200 and 0x0100. Raises
// 0x2020B3C for more than 200 children, 0x2020B3D past 28000 bytes and
// 0x20209B9 for a missing source or target, a child whose size the store
// cannot tell, or a target that refuses the record.
int FlattenCompositeChildren(CFigureObject* source, CFigureObject* target, int keepPlanes);
