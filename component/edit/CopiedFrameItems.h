// The OLE items of paste frames (kinds 13 and 14) that an edit command
// copies or reshapes: a copied frame gets an item of its own, so that the
// copy and its source never share one (deleting either would take the
// other's object), and a chart frame's item takes the frame's new size.
#pragma once

#include <cstdint>
#include <vector>

#include "bwoleutl/OleUtlItem.h"

class CDravDoc;

// Sets the bit of a copied paste frame's word at 50 that has the frame
// refreshed when it is next drawn; other records are left alone.
void MarkCopiedPasteFrame(uint8_t* record);

// For a paste frame whose item exists: a duplicate of the item in the
// document's container, requested ItemAdded, whose number and data block
// the record now carries (bytes 84 and 56). Null for other records and for
// a frame without an item. Raises 0x20209B9 when the item cannot be
// duplicated.
COleUtlItem* DuplicateFrameItem(CDravDoc* document, uint8_t* record);

// For an image frame with an image block: a copy of the block, which the
// record now names, so that the copy and its source never share one
// (deleting either frees the block at the end of its step). The new block
// is logged with the open step to go again if the step is rolled back.
// Other records are left alone. Raises the memory-block error when the
// block cannot be copied.
void DuplicateCopiedImageBlock(CDravDoc* document, std::vector<uint8_t>* record);

// A chart item (frame kind '6') of a paste frame takes the size of the
// record's stored frame rectangle (bytes 30-45) as its extent, converted
// to HIMETRIC; other records and items are left alone.
void FitChartItemToFrame(CDravDoc* document, const uint8_t* record);
