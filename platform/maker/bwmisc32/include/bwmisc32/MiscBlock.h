// Movable memory blocks: growable arrays of fixed-size elements named by
// 32-bit handles from the library's process-wide handle table, so that a
// handle can be kept in a 32-bit record field (a page set, an image frame).
//
// Offsets and counts are in elements; a byte block has element size 1.
// Every entry that fails returns 0 (or a null pointer) and records its
// reason (MiscError.h).
//
// Each block can remember one earlier state of its content, which is what
// transactions are built on:
//   MiscBlockOp490  begins remembering: the current content becomes the
//                   remembered state (replacing one remembered before);
//   MiscBlockOp488  answers 1 while a remembered state exists;
//   MiscBlockOp489  exchanges the content with the remembered state, so a
//                   roll back restores the block byte for byte and a second
//                   call brings the changed content back;
//   MiscBlockOp487  drops the remembered state (commit); without one it does
//                   nothing and succeeds.
#pragma once

#include <cstdint>

using MISCBLOCK = uint32_t;  // 0 names no block

// The largest content a block may hold; growing past it fails with
// MISC_ERROR_NO_MEMORY.
inline constexpr uint32_t kMiscMaxBlockBytes = 256u * 1024 * 1024;

// A block of count zeroed elements of elementSize bytes (1 or more).
MISCBLOCK MiscBlockCreate(uint32_t count, uint32_t elementSize);
int MiscBlockFree(MISCBLOCK block);

// Count of elements; 0 for an empty block or a bad handle (then the last
// error tells them apart).
uint32_t MiscBlockSize(MISCBLOCK block);
uint32_t MiscBlockElementSize(MISCBLOCK block);

// A pointer to the content that stays valid until the matching unlock; the
// block refuses to change its size while it is locked (MISC_ERROR_LOCKED).
// Locks nest. An empty block locks to a non-null pointer.
void* MiscBlockLock(MISCBLOCK block);
int MiscBlockUnlock(MISCBLOCK block);

// Copies up to count elements from offset into buffer; returns the count
// copied (fewer at the end of the block, 0 from the end on).
uint32_t MiscBlockRead(MISCBLOCK block, uint32_t offset, uint32_t count, void* buffer);
// Writes count elements at offset, growing the block when the write passes
// its end; offset beyond the end fails. Returns the count written.
uint32_t MiscBlockOverwrite(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data);
// Inserts count elements at offset (zeroed when data is null); the elements
// behind move up. Returns the count inserted.
uint32_t MiscBlockInsert(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data);
// Removes up to count elements at offset; returns the count removed.
uint32_t MiscBlockDelete(MISCBLOCK block, uint32_t offset, uint32_t count);
// Replaces count elements at offset by newCount elements of data (zeroed
// when data is null), moving the elements behind once; the range must lie
// in the block. A locked block takes only an equal count. Returns 1, or 0
// with nothing changed.
int MiscBlockSplice(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data,
                    uint32_t newCount);
// Empties the block (keeps its element size and remembered state).
int MiscBlockClear(MISCBLOCK block);
// Overwrites, respectively inserts, count elements of target at targetOffset
// with those of source at sourceOffset; both blocks must have the same
// element size. Returns the count copied.
uint32_t MiscBlockCopy(MISCBLOCK target, uint32_t targetOffset, MISCBLOCK source,
                       uint32_t sourceOffset, uint32_t count);
uint32_t MiscBlockInsertCopy(MISCBLOCK target, uint32_t targetOffset, MISCBLOCK source,
                             uint32_t sourceOffset, uint32_t count);

int MiscBlockOp490(MISCBLOCK block);
int MiscBlockOp488(MISCBLOCK block);
int MiscBlockOp489(MISCBLOCK block);
int MiscBlockOp487(MISCBLOCK block);

// Stamps of block contents, for a reader that keeps what it derived from a
// block's content and must know when that content changed under it. Every
// change made through this library (insert, overwrite, splice, delete,
// clear, copy, and the exchange of a roll back) adds one to the block's
// stamp, so a reader that made k changes itself knows the stamp that follows
// them; a block is made with a stamp that no other block reaches, so an
// equal stamp means the same content of the same block. Bytes written
// through a lock's pointer keep the stamp. Fills stamps[i] for blocks[i] and
// returns 1; with a bad handle among them every stamp is 0 and the call
// fails with MISC_ERROR_BAD_HANDLE.
int MiscBlockGetStamps(const MISCBLOCK* blocks, int count, uint64_t* stamps);
// MiscBlockLock of block and MiscBlockGetStamps of blocks in one acquisition
// of the library's lock, for a reader that checks what it keeps and reads in
// one call. Null, with nothing locked, when a handle is bad.
void* MiscBlockLockStamped(MISCBLOCK block, const MISCBLOCK* blocks, int count, uint64_t* stamps);

// Number of live blocks in the process (for leak checks).
uint32_t MiscBlockCount();
