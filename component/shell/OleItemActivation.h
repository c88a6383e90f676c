// The component's side of the conversation between an OLE item and its
// server: activating an item with a verb (on an edit copy, so that undo
// can take the edit back), and the reactions to what the server reports
// (changed, saved, closed, state changed, aspect changed).
//
// Least form: after a successful verb the frame is not yet selected, the
// object refreshed or the container's in-place items given their
// rectangles; the verb goes straight to the item's object.
#pragma once

#include <cstdint>

#include "bwoleutl/OleUtlItem.h"
#include "com/HResult.h"

// Notification codes of the library.
inline constexpr int kOleItemChanged = kOleUtlChanged;
inline constexpr int kOleItemSaved = kOleUtlSaved;
inline constexpr int kOleItemClosed = kOleUtlClosed;
inline constexpr int kOleItemRenamed = kOleUtlRenamed;
inline constexpr int kOleItemStateChanged = kOleUtlChangedState;
inline constexpr int kOleItemAspectChanged = kOleUtlChangedAspect;

// Mode 1 edits the item itself; otherwise its edit copy (made when it has
// none; pictures, static and compound-document items are their own copy).
// 0, the server's error, or E_FAIL when the item, its document, view, pane
// or container is missing.
HRESULT ActivateOleItem(COleUtlItem* item, LONG verb, int mode);
// The reaction to a notification of the item's server; nothing for items
// the item's class does not keep or a document without an active view.
void OnOleItemChange(COleUtlItem* item, int code, int32_t parameter);
// 1 while an item is UI active (the automatic backup is held off).
bool HasOleItemBusyHolder();
