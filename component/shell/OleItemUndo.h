// OLE items in undo: the undo manager never deletes an item when its paste
// frame goes; edits, deletions and undo records only request item flags,
// and three sweeps at the begin, commit and rollback of each transaction on
// the page data decide which items are present, removed or destroyed.
// Also here: withdrawing and removing items, duplicating an item with its
// frame location, and tying items to their frames again after figures
// moved.
#pragma once

#include <cstdint>

#include "bwoleutl/OleUtlItem.h"

class CDravDoc;
class CDravItemContainer;
class CUndoRecord;

// The head of the undo group (category 51) that collects the frame writes
// made while one item is edited: cleared before an item is activated and
// when the head record goes, set by the commit of an edit and by every
// frame write that continues it.
CUndoRecord* GetOleItemEditGroupHead();
void SetOleItemEditGroupHead(CUndoRecord* head);

// Run by the undo manager right after it begins a transaction on the page
// data, right after it commits one and right after it rolls one back
// (before the frames are re-tied).
void SweepOleItemsAtBegin(CDravDoc* document);
void SweepOleItemsAtCommit(CDravDoc* document);
void SweepOleItemsAtRollback(CDravDoc* document);
// After a finalised backup: items that have an edit copy are deleted, the
// edit links of every other item dissolved.
void DeleteSupersededOleItems(CDravDoc* document);

// Commits an edit of the item (normally an edit copy): without force, a
// copy its server never saved is withdrawn (the frame takes the rectangle,
// when one is given, without undo); otherwise the copy takes over the frame
// in one undo group of category 51 and its edit base becomes replaced.
// 1 when done, 0 when the document, its active pane, its selection or undo
// manager, or the frame record is missing, or the frame cannot be written.
int CommitOleItemEdit(COleUtlItem* item, const RECT* rect, int force);
// Withdraws the item from its frame: an edit copy loses its links and the
// item is marked removed (without closing its object).
void EndOleItemEditCopy(COleUtlItem* item);
// RemoveOleItem on the item of a paste-frame record.
void RemoveFrameOleItem(CDravDoc* document, const uint8_t* record, int destroy);
// With 1 the item is deleted; with 0 it is marked removed (its object
// closed) and the document's selection feedback hidden.
void RemoveOleItem(COleUtlItem* item, int destroy);
// Takes the item out of its container without destroying it; a null
// document means the component's active document.
void RemoveOleItemFromContainer(CDravDoc* document, COleUtlItem* item);
// A copy of the item in the target container (null: the item's own), with
// the item's position, extent and frame location (mode 1: the item's
// stored location, else the location and rectangle of its frame record);
// null when no copy was made or the item's extent cannot be read. A
// picture control is readied for the copy first (null, nothing made, when
// it does not answer its private interface); the copy of a chart or
// picture control has its presentation refreshed from its object.
COleUtlItem* DuplicateOleItem(COleUtlItem* item, CDravItemContainer* target, int mode);
// Used when every page of the document is cleared: the items of the
// document's active view are closed, then every item is marked removed.
void CloseAndRemoveAllOleItems(CDravDoc* document);

// Ties every item to the paste frame of its number on the page, walking
// from the last figure down so that the lower of two frames wins. A failed
// count or read raises the figure store's error.
void RetieFrameItemsOfPage(CDravDoc* document, int page);
// Every page slot from the last down to slot 1.
void RetieAllFrameItems(CDravDoc* document);
