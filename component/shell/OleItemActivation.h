// The component's side of the conversation between an OLE item and its
// server: activating an item with a verb (on an edit copy, so that undo
// can take the edit back), and the reactions to what the server reports
// (changed, saved, closed, state changed, aspect changed).
#pragma once

#include <cstdint>

#include "bwoleutl/OleUtlItem.h"
#include "com/Dispatch.h"
#include "com/HResult.h"

class COLEObject;

// Notification codes of the library.
inline constexpr int kOleItemChanged = kOleUtlChanged;
inline constexpr int kOleItemSaved = kOleUtlSaved;
inline constexpr int kOleItemClosed = kOleUtlClosed;
inline constexpr int kOleItemRenamed = kOleUtlRenamed;
inline constexpr int kOleItemStateChanged = kOleUtlChangedState;
inline constexpr int kOleItemAspectChanged = kOleUtlChangedAspect;

// The input mode in which activation and deactivation leave the selection
// and the view's commands alone.
inline constexpr int kInputModeKeepsSelection = 99;
// Posted to the view after an item's activation or in-place deactivation:
// the view renews its edit mode (1, or 99 in that input mode).
inline constexpr WPARAM kCommandAfterActivation = 32781;
inline constexpr WPARAM kCommandAfterActivationKeepingSelection = 32790;

// Mode 1 edits the item itself; otherwise its edit copy (made when it has
// none; pictures, static and compound-document items are their own copy).
// 0, the server's error, or E_FAIL when the item, its document, view, pane
// or container is missing.
HRESULT ActivateOleItem(COleUtlItem* item, LONG verb, int mode);
// The reaction to a notification of the item's server; nothing for items
// the item's class does not keep (but an item leaving UI activity still
// ends the busy section) or a document without an active view.
void OnOleItemChange(COleUtlItem* item, int code, int32_t parameter);
// 1 while an item is UI active (the automatic backup is held off).
bool HasOleItemBusyHolder();

// Embedded and control items: ends the object's UI activation, and closes
// the object (its server).
void DeactivateOleItemUI(COleUtlItem* item);
void CloseOleItemServer(COleUtlItem* item);
// Client items whose type is not static: the object takes the extent
// (HIMETRIC); the object's answer, 0 for other items.
HRESULT SetOleItemServerExtent(COleUtlItem* item, int32_t width, int32_t height);
// Client items: the library brings the item's presentation up to date.
void OleItemLibraryRefresh(COleUtlItem* item);
// The item's object is run, brought up to date and closed, unless it shows
// an icon: a link takes its source's object and redraws; a control is
// resized by the mode for the call. The result; 0 for other items.
HRESULT UpdateOleItemFromServer(COleUtlItem* item, int32_t resizeMode);
// Tells the item's object the container's name "Dravik１１" and the
// document's title ("図面" without a document).
void SetOleItemHostNames(COleUtlItem* item);
// Ends the UI activation of an embedded or control item: the view's
// embedded-controls word is kept aside and cleared, the item's in-place
// window hidden, the container's other in-place items brought up to date,
// and (unless the document is in input mode 99) the item's frame becomes
// the selection.
void UIDeactivateOleItem(COleUtlItem* item);
// The view's embedded-controls word saved by UIDeactivateOleItem.
int32_t GetSavedEmbeddedControlsWord();
// The item's container ends the UI activation of its active item.
void CloseContainerActiveItem(COleUtlItem* item);

// A new automation object of the item (the caller's reference), bound to
// the document, its active view and its collection of OLE objects; null
// for an item of no known kind or a document without an active view.
COLEObject* NewOleObjectForItem(COleUtlItem* item);
// The automation object as macros and events take it.
IDispatch* OleObjectDispatch(COLEObject* object);
// Tells the document's container that the item's frame is no longer UI
// active (FrameUIActiveChanged with false and the item's object).
void FireOleItemUIDeactivated(COleUtlItem* item);
