// Test facilities of the catalog source's stand-in (VdaCreateCatalog): the
// script every source made from then on plays, the calls to fail, the
// record of the calls the sources took, and reports run on a source's own
// thread.
//
// A source plays its script from its own thread (one per source, ended by
// CloseSource or the last Release). When a sink is advised it reports, in
// this order:
//   OnStatus (busy: flags 1, value1 1); ClearItems (0);
//   SetViewMode (0, viewMode) when the script sets one (not 0);
//   SetColumns (0, column set, columns, null) when there are columns (the
//     set is a "BIN" object holding the column count);
//   TreeNode (0, parent, TVI_LAST, node) for each node in order;
//   SelectNode (0, selectedNode) when it is not -1;
//   SetLocation (0, the current location) when there are locations;
//   SetItems (1, 0, items, null) when there are items (a new list);
//   OnStatus (idle: flags 1, value1 0).
// Navigate records the text of a path (0xFE00), whose target is a plain
// UTF-16 text. ExpandNode (0, node) reports ExpandNode (0, the node's index); Navigate
// reports ClearItems and SetItems of the same items again (the stand-in
// has one folder). Advise (0, null) ends the reports: nothing reaches the
// old sink afterwards. SetFilter (0, a list of "STR" patterns) filters the
// listings that follow: folders (items without a size column) and the
// items whose name (column kind 1) matches a pattern ("*", "?", Latin
// letters in either case, "*.*" everything); SetFilter with anything else
// lists every item again; its call records the patterns joined by ";" (or
// the text of a single "STR" object) as its text. SetFilter with a search
// condition record ("VRS") keeps the items whose name matches its name
// pattern (flag 0x1) and one of its kind patterns (flag 0x10), folders
// always; its call records the record's flags as a third argument (with
// the date fields, flag 0x20, the range's start and end time after them)
// and the kind patterns joined by ";" as its text, after the name pattern
// and "|" when the record has one. OpenItems with a record records the
// record in the same way after its two arguments.
// Sort (flags, key, ...) makes the key's column (found by its kind) the
// current sort column; sorting by the current column again turns its order
// (kCatalogColumnOrderFlag). GetColumns answers new column records with
// that flag and the current column's index as its value (-1: none yet).
// GetViewFlags answers the script's view flags until SetViewFlags.
// Command kCatalogCommandNewFolder makes the folder "新しいフォルダ" (else
// "新しいフォルダ (2)", (3), ...) in the current folder on the disk, adds
// it to the items after the other folders and lists them again; when
// it cannot, it answers and reports HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)
// for operation 5 (see BwVdaCatalogFailWith). kCatalogCommandStop reports
// the work done (OnStatus idle). kCatalogCommandRegisterLocation puts the
// current folder, kCatalogCommandRegisterItems each item's path (the
// current folder joined with its name) at the top of the clip-folder
// store, which is the process's and keeps kCatalogClipFolderLimit places,
// newest first (a path already there moves up). GetClipFolders answers the
// store as "CCF" records; Navigate to a "CCF" record records its path as
// its text. ShowPaths reports ClearItems, then SetItems (1, 0, one item per
// "STR" path named by the path's last part) and the idle status.
// The other slots only record their call and answer what the script says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bwvda/VdaCatalog.h"

struct BwCatalogScriptNode {
  LONG parent;  // a node index, or -1 for the root
  VdaObject node;
};

// The objects are the script's: loading takes one reference of each.
struct BwCatalogScript {
  std::vector<VdaObject> items;
  std::vector<BwCatalogScriptNode> nodes;
  std::vector<VdaObject> columns;
  std::vector<VdaObject> locations;
  LONG currentLocation = 0;
  LONG selectedNode = -1;
  LONG viewMode = 0;
  // QueryItem's flags by item or node object (0 for others).
  std::vector<std::pair<VdaObject, DWORD>> itemFlags;
  std::u16string currentFolder;
  std::vector<std::u16string> rowTexts;  // GetRowText by row
  std::vector<uint8_t> selectionData;    // GetSelectionData's block
  DWORD viewFlags = kCatalogViewFoldersAsSorted;  // GetViewFlags until SetViewFlags
};

// A clip folder of the stand-in's store (an empty name: none).
struct BwCatalogClipFolder {
  std::u16string name;
  std::u16string path;
  bool operator==(const BwCatalogClipFolder&) const = default;
};

// One call a source took: its slot, its integer arguments in order, the
// text it was given (a UTF-16 text or a "STR" object), the objects a list
// argument held (or the object argument itself), and for SaveColumns each
// column's width and the order array.
struct BwCatalogCall {
  int slot;
  std::vector<int64_t> args;
  std::u16string text;
  std::vector<VdaObject> objects;
  std::vector<int32_t> widths;
  std::vector<int32_t> order;
};

// Sets the script of the sources made from now on (the former one's
// references are given back); an empty script lists nothing.
void BwVdaCatalogLoad(BwCatalogScript script);
// Loads the script of a real folder (a Windows path of a mapped drive):
// the columns name (kind 1) and size (kind 2), one item per entry with
// folders first and each group by name (a folder's icon 1, a file's 0,
// its size in bytes), the folder as the top node with one child node per
// sub-folder, the folder as the one location, and the entries' names as
// the row texts. False, with the script unchanged, when the path is no
// readable folder.
bool BwVdaCatalogLoadFolder(std::u16string_view folder);
// Makes every call of the slot fail with E_FAIL (0x80004005).
void BwVdaCatalogFail(int slot);
// Makes every call of the slot fail with code, and the source then reports
// the failure to its event sink from its own thread, as it reports a
// failed operation: OnEvent (kCatalogEventFailure, a failure record {code,
// operation, the current folder}, 0).
void BwVdaCatalogFailWith(int slot, HRESULT code, LONG operation);
// The calls the sources took, in order.
std::vector<BwCatalogCall> BwVdaCatalogCalls();
// The clip-folder store, newest first; setting it replaces it.
std::vector<BwCatalogClipFolder> BwVdaCatalogClipFolders();
void BwVdaCatalogSetClipFolders(std::vector<BwCatalogClipFolder> folders);
// Forgets the script (giving its references back), the clip folders, the failures and the
// record of calls.
void BwVdaCatalogReset();
// Runs report on the source's own thread with its sinks (null when none
// is advised) and returns once it ran; false when source is not a source
// of the stand-in or its thread has ended.
bool BwVdaCatalogReport(ICatalogSource* source,
                        const std::function<void(ICatalogSink*, ICatalogEventSink*)>& report);
// Waits until the source's thread has played everything asked of it.
void BwVdaCatalogWait(ICatalogSource* source);
// Sources alive now.
int BwVdaCatalogLiveCount();
