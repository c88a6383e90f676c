// Small record services of the text-frame refit: copying a composite's
// child out whole, the kind of a child, and the temporary page set a frame
// is laid out in for a moment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"

// Child index of a composite: the record plus the offset of entry index of
// its offset table. Null when the index is not below the child count, or
// when the table, the entry or the child's whole length lies outside the
// composite's length (a record read from a document may be damaged).
const uint8_t* ChildRecordPointer(const uint8_t* composite, int index);
// Copies child index of a composite whole into out (room bytes); 0 when
// there is no such child inside the composite, the store cannot size the
// child, or it does not fit.
int CopyChildRecord(HFDM store, const uint8_t* composite, int index, uint8_t* out, size_t room);
// The low 5 bits of child index's kind word; -1 when there is no such child
// inside the composite.
int ChildKind(const uint8_t* composite, int index);
// The whole length of child index; 0 when there is no such child inside the
// composite.
uint32_t ChildLength(const uint8_t* composite, int index);

// The handle every block of a page-set record holds while it names none.
inline constexpr uint32_t kNoPageSetBlock = 0xFFFFFFFF;
// Creates a page set in the store into pageSet: with 2 pages and no
// background pages when minimal is set, else with the given counts. 0, or
// -1 with every handle set to kNoPageSetBlock.
int CreateTemporaryPageSet(HFDM store, shared::PageSetRecord* pageSet, bool minimal, int pages,
                           int backPages);
// Releases the page set (in the store too when release is set) and sets
// every handle to kNoPageSetBlock.
void ReleaseTemporaryPageSet(HFDM store, shared::PageSetRecord* pageSet, bool release);
