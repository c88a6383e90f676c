// The figure store: figure records of page sets by page slot and index.
//
// A page set lives in four movable memory blocks, and the store keeps
// nothing of a page set outside them, so a transaction on the four blocks
// (MiscBlockOp490/487/489) covers every change the store makes:
//   block 1  the slot table: u32 slot count n, then per slot 0 to n 12
//            bytes {u32 figure count, u32 bytes of the slot's entries, u16
//            page flags, u16 0};
//   block 2  the figure entries, slot after slot, figure after figure: u32
//            record length, u8 mark, 3 zero bytes, the record, zero bytes up
//            to a multiple of 4;
//   block 3  the text block of the page set's text frames; the store creates
//            it empty. A frame of kind 22 whose u32 at 26 is not 0xFFFFFFFF
//            keeps only its 72-byte head in its entry; its data area lies at
//            that offset of the text block, the area's length at 4 (the
//            text data 72 bytes into it). The store owns these areas:
//            storing a frame whose offset is -2 appends a new area of 72
//            zero bytes and sets the offset and 72 as its length; storing
//            one that names an area gives it a copy of that area
//            (a replacement keeping the replaced figure's offset keeps the
//            area, which its owner may have grown at the block's end);
//            deleting, clearing, copying over or removing figures takes
//            their areas out and moves the offsets of the areas behind; the
//            figures of copied slots get copies of their areas. The member
//            frames of a composite (nested ones too) keep areas the same
//            way, owned by the composite. Kind 20 frames name areas the
//            store leaves alone;
//   block 4  the page-set head: u32 0x314D4446 ("FDM1"), u32 reserved count.
// Page slots run from 0 to the slot count: slot 0 holds the reference
// figures' sources (the groups a reference figure names by number), the
// others the pages. Calls that name no page set work on the
// page chosen by FdmSelectPage (reads) or FdmSelectEditPage (writes); figure
// numbers count from 0. Results: non-zero is success; a failure records its
// reason (FdmError.h).
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/StandInProbe.h"

inline constexpr int32_t FDM_HEAD_BYTES = 92;  // FdmReadFigure with FDM_PART_HEAD
inline constexpr int32_t FDM_FIGURE_INFO_BYTES = 24;

// Part masks of FdmReadFigure: the whole record, or only its first 92
// bytes (all of a shorter record).
inline constexpr int FDM_PART_WHOLE = 15;
inline constexpr int FDM_PART_RECORD = 4;
inline constexpr int FDM_PART_HEAD = 0x8000;

// Byte 5 of a figure information block: set for every stored figure, and the
// mark bit while the figure carries the store's mark.
inline constexpr uint8_t FDM_INFO_PRESENT = 1;
inline constexpr uint8_t FDM_INFO_MARKED = 2;

HFDM FdmCreateStore();
void FdmDestroyStore(HFDM store);

// Makes a page set of slot 0 and slotCount page slots, all empty, in four new
// blocks.
int FdmCreatePageSet(HFDM store, FDMPAGESET* pageSet, int slotCount, int reserved);
// Forgets the page selections that name the page set (called before its
// blocks are freed).
int FdmRefreshPageInfo(HFDM store, const FDMPAGESET* pageSet);
int FdmGetPageCount(HFDM store, const FDMPAGESET* pageSet, int* slotCount, int* reserved);
// Callers that speak of selecting a slot's plane for reading or writing use
// these two.
int FdmSelectPage(HFDM store, const FDMPAGESET* pageSet, int page);
int FdmSelectEditPage(HFDM store, const FDMPAGESET* pageSet, int page);
// Figure count of a slot; -1 on failure.
int FdmGetFigureCount(HFDM store, const FDMPAGESET* pageSet, int page);
// Non-zero when no slot of the page set holds a figure.
int FdmIsPageEmpty(HFDM store, const FDMPAGESET* pageSet);

// Kind and byte size of figure n of a slot; without such a figure the call
// succeeds with size 0.
int FdmGetFigureInfo(HFDM store, const FDMPAGESET* pageSet, int page, int n, int* kind, int* size);

// Reads from the read page: the bytes copied, 0 on failure (a buffer too
// small for the part fails with FDM_ERROR_TOO_LARGE).
int FdmReadFigure(HFDM store, int n, void* buffer, int size, int partMask);
// FdmSelectPage and FdmReadFigure in one call, which also gives the mark
// of the figure (0 or 1) when mark is given: the page set's index is
// checked once instead of once per call.
int FdmReadPageFigure(HFDM store, const FDMPAGESET* pageSet, int page, int n, void* buffer,
                      int size, int partMask, int* mark);
// Part k (1-6) is the attached data block of key k of a composite; part 1
// is a master's 16-byte group name. *length receives the data's length.
int FdmReadFigurePart(HFDM store, int n, int part, void* buffer, int size, int* length);
// The 24-byte information block of figure n (also read as the figure's
// summary or its store information block): u32 record length at 0, kind at
// byte 4, FDM_INFO_* at byte 5, bounds i32 left, right, top, bottom at 6,
// 10, 14, 18, u16 plane at 22.
int FdmReadFigureHeader(HFDM store, int n, void* info);
// The information blocks of count figures of the read page, one after
// another in infos (24 bytes each), read under one look at the page set's
// index; 0 with the error of the first figure that has none, infos then
// left as they were.
int FdmReadFigureHeaders(HFDM store, int count, const int32_t* numbers, void* infos);
// The mark of figure n of the read page (0 or 1), -1 on failure; the edit
// page for setting it.
int FdmGetFigureMark(HFDM store, int n);
int FdmSetFigureMark(HFDM store, int n, int mark);

// A slot's figures in one call each, as entries of the entry block's
// layout (u32 record length, u8 mark, three zero bytes, the record, zero
// bytes up to a multiple of 4); neither call moves a page selection.
// FdmReadPageEntries copies each record and mark as FdmReadPageFigure gives
// them into buffer and gives the bytes written and the figure count; with
// buffer null it gives only the bytes the entries take at most and the
// count. A buffer too small fails with FDM_ERROR_TOO_LARGE.
int FdmReadPageEntries(HFDM store, const FDMPAGESET* pageSet, int page, void* buffer, uint32_t size,
                       uint32_t* bytes, int* count);
// Appends count figures given as such entries (marks 0 or 1) to a slot,
// each stored as FdmAppendFigure stores it (text areas placed) with its
// mark: all of them, or none when any fails (FDM_ERROR_BAD_RECORD for
// entries that do not tile bytes with count records of their own lengths),
// the page set then left as it was.
int FdmAppendPageEntries(HFDM store, const FDMPAGESET* pageSet, int page, const void* entries,
                         uint32_t bytes, int count);

// Writes to the edit page. A record's whole size must fit its kind's limit
// (6500 bytes for kinds 0-10, 28000 for a composite). Insert at the count
// appends; new figures carry no mark, a replaced one keeps its mark.
int FdmReplaceFigure(HFDM store, int n, const void* record);
int FdmInsertFigure(HFDM store, int n, const void* record);
int FdmAppendFigure(HFDM store, const void* record);
int FdmDeleteFigure(HFDM store, int n);
// Deletes the listed figures; the numbers must be ascending and distinct.
int FdmDeleteFigureList(HFDM store, int count, const int32_t* numbers);

int FdmClearPage(HFDM store, const FDMPAGESET* pageSet, int page);
// Replaces the figures of the target slot by copies of the source slot's
// (marks included); the two may lie in different page sets.
int FdmCopyPage(HFDM store, const FDMPAGESET* source, int sourcePage, const FDMPAGESET* target,
                int targetPage);
// Appends copies of the source slot's figures (marks included) to the
// target slot's; the two may lie in different page sets, or be one slot.
int FdmCopyPlane(HFDM store, const FDMPAGESET* source, int sourcePage, const FDMPAGESET* target,
                 int targetPage);
// Inserts an empty slot before slot page (1 to the slot count + 1),
// respectively removes slot page (1 to the slot count) with its figures: the
// slots behind move by one and the page set's slot count grows or shrinks
// by one.
int FdmInsertPlane(HFDM store, const FDMPAGESET* pageSet, int page);
int FdmRemovePlane(HFDM store, const FDMPAGESET* pageSet, int page);
// Sets (value non-zero) or clears (value 0) the mask bits of a slot's page
// flags (also called its plane flags or state bits), or of every slot for
// page -1.
int FdmSetPageFlags(HFDM store, const FDMPAGESET* pageSet, int page, int value, int mask);
// The same call under the name the page operations use.
inline int FdmSetPlaneFlags(HFDM store, const FDMPAGESET* pageSet, int page, int value, int mask) {
  return FdmSetPageFlags(store, pageSet, page, value, mask);
}
// The page flags of a slot, -1 on failure.
int FdmGetPageFlags(HFDM store, const FDMPAGESET* pageSet, int page);

// Hit tests over the figures of the read page: the figures for which
// FdmHitPoint answers a hit (vertex, segment or body), respectively
// FdmHitRect answers 1 for the form, each tested as that entry tests it
// alone. They are answered from the bounds the store keeps of each figure
// (widened by the tolerance for a point), and only the figures whose bounds
// meet the point or rectangle have their outlines tested; a figure whose
// record is damaged, or whose own fields disagree with its entry, is hit by
// nothing. The first capacity figure numbers go to numbers, ascending; the
// answer is the count of figures hit (which may pass capacity), -1 on
// failure (no read page, a negative capacity, numbers null with a capacity,
// an unknown form).
int FdmHitPagePoint(HFDM store, int x, int y, int tolerance, int32_t* numbers, int capacity);
int FdmHitPageRect(HFDM store, const FDMRECT* rect, int form, int32_t* numbers, int capacity);

// The place (u32 at 26) of a kind-22 frame among a composite's members
// whose area travels behind the composite's record: a copy of a composite
// taken out of its page set (a file's content, an undo copy) carries the
// areas its members name that way, in member order (as FdmTextAreaFields
// gives them), each as long as the u32 at 4 of its member says. Storing
// such a copy (FdmInsertFigure, FdmAppendFigure, FdmReplaceFigure) gives
// each held member a new area with those bytes; the caller's buffer must
// hold them behind the record.
inline constexpr uint32_t FDM_TEXT_HELD = 0xFFFFFFFD;
// The byte offsets, in the record of length bytes, of the place fields of
// the kind-22 frames whose areas it names or holds (the record's own when
// it is such a frame, its members' when it is a composite, nested ones
// too, in member order): the first capacity of them go to fields. The
// count (which may pass capacity); fields that leave the length are not
// followed. Needs no store.
int FdmTextAreaFields(const void* record, uint32_t length, uint32_t* fields, int capacity);

// Test facility: failures planned for the store's entries. A planned
// failure of "FdmAppendFigure", "FdmAppendPageEntries", "FdmInsertFigure",
// "FdmReplaceFigure", "FdmDeleteFigure" or "FdmDeleteFigureList" makes that
// call change nothing and fail with the planned result as its reason (a full
// store answers FDM_ERROR_BLOCK_MEMORY); one of "FdmReadPageFigure" reads
// nothing and fails the same way.
win::StandInProbe& BwFdmProbe();
