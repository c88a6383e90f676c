// The frame side of an OLE item: the paste frame (kind 13) made for a newly
// placed item, writing a changed frame back with undo, keeping the frame's
// size in step with the extent the item's server reports (resized to it,
// or, for the picture and movie controls, fitted to the picture's aspect),
// and redrawing the frame's area.
//
// Sizes of items are HIMETRIC, frames document units.
//
// Not built yet: waits for the movie control's picture size (read by
// property name through the macro run time), so its frames are not fitted;
// and for the items' automation object, so the picture control's interface
// is taken from the item's object directly.
#pragma once

#include <cstdint>

#include "bwmisc32/MiscBlock.h"
#include "bwoleutl/OleUtlItem.h"

class CDravDoc;
class CEditPane;

// The focused pane of the active view of the item's document; null when
// any link is missing.
CEditPane* GetItemActivePane(const COleUtlItem* item);

// The frame rectangle in client coordinates of the item's active pane; 0
// without a frame record, pane or pane window.
int GetOleItemFrameClientRect(COleUtlItem* item, RECT* rect);

// Resize modes of control items: the frame is left alone, follows the
// extent, or takes the picture's aspect.
inline constexpr int32_t kResizeNone = 0;
inline constexpr int32_t kResizeToExtent = 1;
inline constexpr int32_t kResizeToAspect = 2;

// An in-place embedded or control item hands its object its frame's
// client rectangle as the position and its pane's client area as the clip.
void HandOleItemRects(COleUtlItem* item);
// HandOleItemRects for an in-place item; a chart then takes its frame's
// size (HIMETRIC) as the server's extent, is updated by its server and
// takes the extent the server reports.
void SyncOleItemExtents(COleUtlItem* item);

// The item's class places it: the frame is appended as the page's last
// figure, centred on the point (client coordinates) or on the centre of
// the active pane's client area; the item is requested ItemAdded. 0, 0x2020BC2 for no item, or the
// frame's failure.
uint32_t PlaceOleItemOnPage(COleUtlItem* item, int page, const POINT* centre);
// Bits of a new frame's word at 50 that are set: a placed item's frame,
// and the frame of the static copy that replaces a broken link.
inline constexpr uint16_t kNewFrameSetBits = 1 | 2 | 8 | 16;
inline constexpr uint16_t kBrokenLinkFrameSetBits = 1 | 8 | 16;
// Fills a zeroed 92-byte record as a new paste frame on the plane: kind 13,
// its lengths, the zoom base in both words, the item number and data
// block, the word at 50 with bit 4 cleared and the bits set, presentation
// state 3 and shown 1. The rectangles are the caller's.
void InitNewFrameRecord(uint8_t* record, int plane, int16_t zoomBase, int32_t number,
                        MISCBLOCK block, uint16_t setBits);
// Builds the frame record for the item (its number and data block) and
// appends it in an undo group of category 3: 0, or 0x20209BD when the
// document, the pane or the append fails.
uint32_t CreateFrameFigureForItem(COleUtlItem* item, int page, int32_t number, MISCBLOCK block,
                                  const POINT* centre);
// Replaces the frame at (page, index) with the record, with undo: in the
// edit's group while the item is loaded for an edit (state 16), else as one
// operation. 1 written, 0 not.
int WriteOleItemFrameRecord(COleUtlItem* item, uint8_t* record, int page, int index);
// The server's extent (3000 x 3000 when it reported none) becomes the
// item's extent and the size of its position rectangle.
void ApplyServerExtentToItem(COleUtlItem* item);
// The frame follows a changed server extent; an unchanged one changes
// nothing.
void FitFrameToServerExtent(COleUtlItem* item, int unused);
int ResizeFrameToExtent(COleUtlItem* item, int32_t width, int32_t height);
// Picture controls: the frame keeps its centre and takes the picture's
// aspect ratio by narrowing its width or its height. 1 / 0.
int FitFrameToPictureAspect(COleUtlItem* item);
// The picture control's picture size (HIMETRIC); 1 / 0.
int GetPictureControlImageSize(COleUtlItem* item, int32_t* width, int32_t* height);
// Readies a picture control for a copy or a save (its private interface's
// place 25 with 1); 0 when the item's object does not answer that
// interface. The interface is asked of the item's object itself, the
// object its automation object hands out, so that no active view is needed.
int ReadyPictureControl(COleUtlItem* item);
// Invalidates the frame's area in every pane, grown on every side by 1 cm.
// Not built yet: waits for the handle size at the pane's zoom.
void InvalidateOleItemArea(COleUtlItem* item, int unused);
