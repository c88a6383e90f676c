// The typed-data library's figure forms: a page set's figures of the figure
// store written into an element or a storage, and read back into another
// page set.
//
// "DravikV3.1" is the element form. The element's bytes, little-endian:
//   u32 slot count S of the written page set;
//   for each slot 0 to S (slot 0 holds the reference figures' sources):
//   u32 figure count F, then F entries, each as the
//   figure store keeps it: u32 record length L, u8 mark (0 or 1), three
//   zero bytes, the L bytes of the record, zero bytes up to a multiple of 4.
// Writing replaces the element's bytes. Reading appends the figures of each
// slot, in order and with their marks, to the same slot of the target page
// set. The whole content is checked first: it must match the layout
// exactly (no bytes left over, every record of at least 6 bytes and of the
// length its own size field gives, marks 0 or 1), and the target must have at least S slots;
// otherwise the read fails with the target untouched. Each slot goes to the
// store in one call (a frame holding a text too long for a record by
// itself); a record the store refuses ends the read with a failure, the
// figures appended before it taken back.
//
// "DravikV9.0" is the storage form: the same bytes as the stream "VFK" of
// a storage (created or replaced on writing).
//
// The parts mask must be 15 (whole records); any other mask fails. Every
// call answers 1 on success and 0 on failure, also for a form name other
// than the call's own, a dead element, or a null argument.
#pragma once

#include "bwfdm/FdmTypes.h"
#include "bwvda/VdaData.h"

struct IStorage;

inline constexpr const char* kVdaElementFigureForm = "DravikV3.1";
inline constexpr const char* kVdaStorageFigureForm = "DravikV9.0";
inline constexpr char16_t kVdaStorageFigureStream[] = u"VFK";
inline constexpr int kVdaWholeFigureParts = 15;

int VdaWriteFigures(HVDAELEM element, const char* form, HFDM store, const FDMPAGESET* pageSet,
                    int parts);
int VdaReadFigures(HVDAELEM element, const char* form, HFDM store, const FDMPAGESET* pageSet,
                   int parts);
int VdaWriteFiguresToStorage(IStorage* storage, const char* form, HFDM store,
                             const FDMPAGESET* pageSet, int parts);
int VdaReadFiguresFromStorage(IStorage* storage, const char* form, HFDM store,
                              const FDMPAGESET* pageSet, int parts);
