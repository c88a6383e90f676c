// Picks the figure class of a record's kind (and, for composites, its
// subtype and special-figure type) and builds the object bound to a
// document.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/FigureObject.h"

// The special-figure type of a composite: the u16 at the start of attached
// block 5 of a kind-11 record of subtype 20 whose attached keys have bit
// 0x10; 0 for any other record.
uint16_t GetCompositeFigureType(const uint8_t* record);

// A new object of the kind's class bound to document, or null for kinds
// without a class (2, 3, 7, 8, 14, 16-19, 23-31). A composite of subtype 10
// is a measure line whatever its special-figure type; a special figure (a
// non-zero type) is its kind's class (CSpecialFigureFactory), or a plain
// composite for a kind without one.
std::unique_ptr<CFigureObject> CreateFigureObject(IFigureDocument* document, int kind, int subtype,
                                                  int specialType);

// A new object holding a copy of the record (its size as the store measures
// it with flag 0, reserved exactly); null for a null record, a kind without
// a class or a record the object cannot take.
std::unique_ptr<CFigureObject> CreateFigureObjectFromRecord(IFigureDocument* document,
                                                            const uint8_t* record);
