// A text frame whose text lies in its page set's text block: how it is
// stored (a frame too long for a record) and the form its copies keep. A
// composite may hold such frames among its members; its copies keep their
// texts too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"

namespace textarea {

// Whether the record is a kind-22 frame whose text lies in the text block,
// or a composite holding such a frame among its members (nested ones too).
bool LiesInTextBlock(const uint8_t* record, size_t size);

// Takes the text of such a frame out of the page set's text block into the
// record (place 0xFFFFFFFF, the length at 4 the whole record's): the form a
// copy keeps, which owes nothing to the area its frame gives back when it
// goes. A composite's members that name areas are marked as held (place
// FDM_TEXT_HELD, bwfdm/FdmStore.h) and their areas follow the composite's
// record in member order, which the store takes as the members' new
// areas: the record's own length stays the composite's. Other records stay
// as they are. False when an area cannot be read whole.
bool KeepTextInRecord(const FDMPAGESET* pageSet, std::vector<uint8_t>* record);

// KeepTextInRecord for a copy that cannot do without its texts: a text
// that cannot be read whole raises the movable-memory library's error.
void HoldTextInRecord(const FDMPAGESET* pageSet, std::vector<uint8_t>* record);

// The record as a copy leaving the page set `from` keeps it: a frame whose
// text lies in from's text block takes its text into room and that is
// answered; other records are answered as they are. Null when the area
// cannot be read whole.
uint8_t* HoldingText(const FDMPAGESET* from, uint8_t* record, std::vector<uint8_t>* room);

// Inserts a frame as figure index of a page (which becomes the store's
// edit page): its 72-byte head asks the store for a new area, the text data
// goes behind the area's 72 bytes and the head is replaced with the area's
// length; head gets the place. 1, or 0 with nothing left in the store or
// the text block (the store's error kept for the caller).
int InsertWithTextArea(HFDM store, const FDMPAGESET* pageSet, int page, int index, uint8_t* head,
                       const uint8_t* data, size_t size);

// Whether a frame's record holds a text too long for a record: such a frame
// is stored with InsertWithTextArea.
bool NeedsTextArea(const uint8_t* record);

// FdmInsertFigure on the store's edit page (selected by the caller as
// page), except that a frame holding a text too long for a record is
// inserted with its text in the text block.
int InsertFigureKeepingText(HFDM store, const FDMPAGESET* pageSet, int page, int index,
                            const uint8_t* record);

}  // namespace textarea
