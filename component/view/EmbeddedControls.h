// The OLE control items of paste frames (picture, video and marquee
// controls) are live windows: they show only in the focus view's focus
// pane that shows their page and plane, and only while nothing is edited
// in place. This file holds that rule and the lookup of the item of a
// selected paste frame.
#pragma once

class CDravDoc;
class CDravView;
class CEditPane;
class IDravItem;

// Shows or hides the control items of view's document after a change of
// page, planes, size, selection or undo state; flag is the view's
// activation state. Nothing happens unless view has its window and is the
// component's focus view, while the undo manager replays, without an item
// container or while an item is edited in place.
void UpdateEmbeddedControls(CDravView* view, int flag);

// The item of the single selected paste frame (selection kind 44, record
// kind 13, read from the page of the view's focus pane); null when any
// step fails. The second form answers only a client item.
IDravItem* GetSelectedFrameItem(CDravDoc* document, CDravView* view, CEditPane* pane);
// The item number the single selected paste frame's record names, by the
// same steps; kNoFrameItem when any step fails.
inline constexpr int kNoFrameItem = -1;
int SelectedFrameItemNumber(CDravDoc* document, CDravView* view);
IDravItem* GetSelectedClientItem(CDravDoc* document, CDravView* view, CEditPane* pane);
