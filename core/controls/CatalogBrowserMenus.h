// The menu items that show what the catalog's source holds when a menu of
// a file dialog opens: its clip folders as commands to go there, its sort
// columns as commands to sort by them and the item that turns the order.
#pragma once

#include "CatalogBrowser.h"
#include "win/Menu.h"

// Before the item anchor (when the menu holds it): the clip folders as the
// commands firstCommand, firstCommand + 1, ... (at most
// kCatalogClipFolderLimit), each reading "&", its number from 1, a blank
// and the folder's name (or path, "&" doubled), then a separator. The
// items a former call inserted go first.
void CatalogInsertClipFolderItems(HMENU menu, UINT anchor, UINT firstCommand,
                                  CCatalogBrowser& browser);
// Before the item reverse (when the menu holds it): the sort columns as
// the commands firstCommand, ... (at most nine) by name, the current one
// radio-marked; reverse is grey, and with a current column enabled with
// the string resource reverseText, its "%s" filled with the string
// ascending when the column's order flag is set, else descending. The
// items a former call inserted go first.
void CatalogInsertSortItems(HMENU menu, UINT reverse, UINT firstCommand, UINT reverseText,
                            UINT ascending, UINT descending, CCatalogBrowser& browser);
