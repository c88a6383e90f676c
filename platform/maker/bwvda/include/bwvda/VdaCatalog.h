// The typed-data library's catalog: a source object that lists a folder of
// files (or data elements) the way a file manager shows them, and reports
// every change to a sink the caller gives it. The file dialogs' catalog
// browser (core/controls/CatalogBrowser.h) is its one client.
//
// The source works on a thread of its own: it calls the sink from there, so
// a sink must do no window work in its notifications (the browser's posts
// each one to its window).
//
// Typed objects the catalog hands out and takes (each counted, see
// VdaContainer.h; a sink call that passes an object lends it: the sink takes
// its own reference when it keeps it):
// - an item (tag "CIT"), the row of a folder's contents: a VdaCatalogItem;
// - a node (tag "CND"), a folder of the tree: a VdaCatalogNode;
// - a column descriptor (tag "CCD"): a VdaCatalogColumn;
// - a location entry (tag "CLE"): a VdaCatalogLocation;
// - a status report (tag "CST"): a VdaCatalogStatus;
// - a failure report (tag "CFL"): a VdaCatalogFailure;
// - a clip folder (tag "CCF"): a VdaCatalogClipFolder;
// - lists of them ("LST"), a 4-byte object of tag "BIN" holding 0 for
//   "up one level", "BIN" arrays of 32-bit values, "VST" sort keys and
//   "STR" texts.
// Texts inside these records point into the object's own bytes.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"
#include "com/Guid.h"
#include "com/Unknown.h"

inline constexpr uint32_t kVdaTagCatalogItem = VdaTag("CIT");
inline constexpr uint32_t kVdaTagCatalogNode = VdaTag("CND");
inline constexpr uint32_t kVdaTagCatalogColumn = VdaTag("CCD");
inline constexpr uint32_t kVdaTagCatalogLocation = VdaTag("CLE");
inline constexpr uint32_t kVdaTagCatalogStatus = VdaTag("CST");
inline constexpr uint32_t kVdaTagCatalogFailure = VdaTag("CFL");
inline constexpr uint32_t kVdaTagCatalogClipFolder = VdaTag("CCF");
inline constexpr uint32_t kVdaTagBinary = VdaTag("BIN");
inline constexpr uint32_t kVdaTagSortKey = VdaTag("VST");

// Kinds in the low four bits of an item's kind word.
inline constexpr uint32_t kCatalogKindParent = 15;   // the entry leading up
inline constexpr uint32_t kCatalogKindSpecial = 14;  // selections may leave it out
inline constexpr int kCatalogColumnKinds = 16;

// One row of a folder. The words keep the order the browser reads them by
// number: word 0 presence, 1 change mask, 2 capability flags, 3 icon,
// 4 overlay state, 6-7 size, 15 kind; column texts by kind follow (kind 1
// is the name).
struct VdaCatalogItem {
  uint32_t presence;    // bits 25-27: parts the source has delivered
  uint32_t changeMask;  // bit 30 icon changed; bit k the column of kind k
  uint32_t flags;       // capabilities (bit 4 rename, ...)
  int32_t icon;
  uint32_t overlay;  // state bits 0xF00
  uint32_t reserved5;
  uint32_t sizeLow;
  uint32_t sizeHigh;
  uint32_t reserved8[7];
  uint32_t kind;  // low four bits
  const char16_t* columns[kCatalogColumnKinds];  // by kind; null: none
};

// One folder of the tree; handle is written by the tree's owner.
struct VdaCatalogNode {
  void* handle;
  int32_t index;
  int32_t childCount;  // 0 none, -1 not yet known
  int32_t image;
  int32_t selectedImage;
  uint32_t overlay;
  uint32_t flags;  // capabilities, as an item's
  const char16_t* text;
};

struct VdaCatalogColumn {
  int32_t width;  // dialog units
  int32_t format;  // low four bits: 0 left, 1 right, 2 centre
  const char16_t* heading;
  int32_t kind;
  int32_t order;
  uint32_t flags;  // kCatalogColumnOrderFlag: the sort by it runs the other way
};
inline constexpr uint32_t kCatalogColumnOrderFlag = 0x10000;

struct VdaCatalogLocation {
  int32_t level;
  int32_t image;
  int32_t selectedImage;
  uint32_t overlay;
  const char16_t* text;
};

struct VdaCatalogStatus {
  uint32_t flags;  // which of the reports below this status carries
  int32_t value1;
  int32_t value2;
  const char16_t* text;
  uint32_t flagsValue;
};

// An operation of the source that failed: its result code, the number of
// the operation (0-5 for the source's own item operations) and the path it
// worked on (null: none). The source hands it to the event sink's OnEvent
// with the code kCatalogEventFailure.
struct VdaCatalogFailure {
  int32_t result;  // an HRESULT
  int32_t operation;
  const char16_t* path;
};
inline constexpr WPARAM kCatalogEventFailure = 15;

// A place the user registered in the clip folder: its path, and a display
// name when named is 1 (else name is null and the path is shown).
struct VdaCatalogClipFolder {
  uint32_t named;
  const char16_t* name;
  const char16_t* path;
};
// The source keeps at most this many clip folders.
inline constexpr int kCatalogClipFolderLimit = 9;

// The view flags (GetViewFlags): kCatalogViewFoldersByName lists the
// folders by name, kCatalogViewFoldersAsSorted with the sort of the files.
inline constexpr DWORD kCatalogViewFoldersAsSorted = 0x4;
inline constexpr DWORD kCatalogViewFoldersByName = 0x8;

// Codes of Command besides the item commands: a new folder in the current
// folder, stopping the listing or search under way, registering the
// current folder or the items given in the clip folder, and resuming the
// item operation that waited for a download (items null).
inline constexpr LONG kCatalogCommandNewFolder = 14;
inline constexpr LONG kCatalogCommandStop = 15;
inline constexpr LONG kCatalogCommandRegisterLocation = 16;
inline constexpr LONG kCatalogCommandRegisterItems = 17;
inline constexpr LONG kCatalogCommandResume = 18;

// A sort key (tag "VST"): the column descriptor to sort by (the key holds
// no reference of it) and the order word.
struct VdaCatalogSortKey {
  VdaObject column;
  uint32_t reserved;
  uint32_t order;
};
inline constexpr uint32_t kCatalogSortKeyOrder = 0x30000;

// Navigation codes.
inline constexpr int32_t kCatalogGoToEntry = 0xFD00;   // location entry or node
inline constexpr int32_t kCatalogGoToPath = 0xFE00;    // UTF-16 text
inline constexpr int32_t kCatalogGoUp = 0xFF00;        // BIN holding 0
inline constexpr int32_t kCatalogGoToObject = 0xFB00;  // caller-given object

// The sink's two interfaces; the source asks the sink it is given for both.
inline constexpr IID IID_ICatalogSink = com::MakeGuid("5E0C2A41-7B39-4F0E-A1D2-3C6B9E84F201");
inline constexpr IID IID_ICatalogEventSink = com::MakeGuid("5E0C2A42-7B39-4F0E-A1D2-3C6B9E84F201");
inline constexpr IID IID_ICatalogSource = com::MakeGuid("5E0C2A40-7B39-4F0E-A1D2-3C6B9E84F201");

// The notifications, in slot order from slot 3. Each answers 0.
struct ICatalogSink : IUnknown {
  virtual HRESULT QueryWindowObject(LONG first, LONG a, LONG b, LONG c, LONG d, LONG e,
                                    LONG_PTR* out) = 0;                                   // 3
  virtual HRESULT ClearItems(WPARAM wParam) = 0;                                          // 4
  virtual HRESULT SetColumns(WPARAM wParam, VdaObject set, VdaObject list,
                             const int32_t* order) = 0;                                   // 5
  virtual HRESULT SetViewMode(WPARAM wParam, LPARAM lParam) = 0;                          // 6
  virtual HRESULT SetImageList(WPARAM wParam, HANDLE imageList, LPARAM ignored) = 0;      // 7
  virtual HRESULT SetExpectedCount(WPARAM wParam, LONG count) = 0;                        // 8
  virtual HRESULT UpdateItem(WPARAM wParam, LONG row, VdaObject item) = 0;                // 9
  virtual HRESULT SelectItem(WPARAM ignored, LONG row) = 0;                               // 10
  virtual HRESULT SetItems(WPARAM wParam, LONG startRow, VdaObject items,
                           VdaObject states) = 0;                                         // 11
  virtual HRESULT SetLocation(WPARAM wParam, VdaObject entry) = 0;                        // 12
  virtual HRESULT TreeNode(WPARAM wParam, LONG parent, LONG_PTR insertAfter,
                           VdaObject node) = 0;                                           // 13
  virtual HRESULT InsertNodes(WPARAM wParam, LONG parent, VdaObject nodes) = 0;           // 14
  virtual HRESULT ExpandNode(WPARAM wParam, LONG node) = 0;                               // 15
  virtual HRESULT DeleteNode(WPARAM wParam, LONG node) = 0;                               // 16
  virtual HRESULT SelectNode(WPARAM wParam, LONG node) = 0;                               // 17
  virtual HRESULT OnStatus(WPARAM wParam, VdaObject status) = 0;                          // 18
  virtual HRESULT EndCapture(WPARAM ignored, WPARAM wParam, LPARAM lParam) = 0;           // 19
  virtual HRESULT ResultHandles(WPARAM wParam, VdaHandle* handles, LONG count) = 0;       // 20
  virtual HRESULT DeselectAll(WPARAM wParam) = 0;                                         // 21
  virtual HRESULT EditLabel(WPARAM wParam, LONG row) = 0;                                 // 22
  virtual HRESULT Navigate(LONG code, VdaObject object) = 0;                              // 23
  virtual HRESULT DeleteItem(WPARAM wParam, LONG row) = 0;                                // 24
  virtual HRESULT Message(WPARAM wParam, VdaObject text) = 0;                             // 25
};

struct ICatalogEventSink : IUnknown {
  virtual HRESULT OnEvent(WPARAM wParam, VdaObject object, LONG value) = 0;  // 3
};

// The source. Each answers a result, negative on failure. The slots the
// browser does not use are reserved and answer E_NOTIMPL.
struct ICatalogSource : IUnknown {
  virtual HRESULT Advise(LONG reserved, IUnknown* sink) = 0;                              // 3
  virtual HRESULT Reserved4() = 0;                                                        // 4
  virtual HRESULT Reserved5() = 0;                                                        // 5
  virtual HRESULT Navigate(LONG code, VdaObject target) = 0;                              // 6
  virtual HRESULT SetViewType(LONG reserved, LONG type) = 0;                              // 7
  virtual HRESULT SetFilter(LONG reserved, VdaObject object) = 0;                         // 8
  virtual HRESULT Sort(LONG flags, VdaObject column, VdaObject states, LONG count) = 0;   // 9
  virtual HRESULT SaveColumns(LONG reserved, VdaObject set, VdaObject list,
                              const int32_t* order) = 0;                                  // 10
  virtual HRESULT RequestItemData(LONG parts, LONG row) = 0;                              // 11
  virtual HRESULT GetLocations(LONG reserved, VdaObject* list, LONG* current) = 0;        // 12
  // The sort columns (a list of "CCD" records, the caller frees it) and
  // the index of the current one (-1: none).
  virtual HRESULT GetColumns(LONG reserved, VdaObject* list, LONG* value) = 0;            // 13
  virtual HRESULT ExpandNode(LONG reserved, VdaObject node) = 0;                          // 14
  virtual HRESULT Reserved15() = 0;                                                       // 15
  virtual HRESULT CloseSource(LONG reserved) = 0;                                         // 16
  virtual HRESULT OpenItem(LONG reserved, VdaObject item, VdaObject object) = 0;          // 17
  virtual HRESULT OpenItems(LONG reserved, VdaObject items, VdaObject object) = 0;        // 18
  virtual HRESULT Command(LONG code, VdaObject items) = 0;                                // 19
  virtual HRESULT Rename(LONG kind, VdaObject object, const char16_t* text) = 0;          // 20
  virtual HRESULT GetViewFlags(LONG reserved, DWORD* flags) = 0;                          // 21
  virtual HRESULT SetViewFlags(LONG reserved, DWORD flags) = 0;                           // 22
  virtual HRESULT GetSelectionData(LONG reserved, VdaObject* data, LONG* length) = 0;     // 23
  // The clip folders: a list of "CCF" records (the caller frees it).
  virtual HRESULT GetClipFolders(LONG reserved, VdaObject* list) = 0;                     // 24
  // Lists the paths of a list of "STR" objects as the view's content.
  virtual HRESULT ShowPaths(LONG reserved, VdaObject paths) = 0;                          // 25
  virtual HRESULT GetCurrentFolder(LONG reserved, VdaObject* text) = 0;                   // 26
  virtual HRESULT QueryItem(LONG mode, VdaObject item, DWORD* flags) = 0;                 // 27
  virtual HRESULT RunText1(LONG reserved, VdaObject text) = 0;                            // 28
  virtual HRESULT RunText2(LONG reserved, VdaObject text) = 0;                            // 29
  virtual HRESULT Reserved30() = 0;                                                       // 30
  virtual HRESULT GetRowText(LONG reserved, LONG row, VdaObject* text) = 0;               // 31
  virtual HRESULT SetMode(LONG reserved, LONG value) = 0;                                 // 32
  virtual HRESULT SetText(LONG reserved, VdaObject text, LONG value) = 0;                 // 33
};

// Makes a catalog source over folder (a UTF-16 path, or null for the
// top); the caller holds its one reference.
VdaResult VdaCreateCatalog(uint32_t flags, LONG reserved, const char16_t* folder,
                           ICatalogSource** source);

// Makers of the catalog's records: a new object of the record's tag (one
// reference) holding the fields given, each text the fields point to
// (null: none) copied behind the record into the object's own bytes, and
// the record's text pointers pointing there.
VdaResult VdaCreateCatalogItem(const VdaCatalogItem* fields, VdaObject* item);
VdaResult VdaCreateCatalogNode(const VdaCatalogNode* fields, VdaObject* node);
VdaResult VdaCreateCatalogColumn(const VdaCatalogColumn* fields, VdaObject* column);
VdaResult VdaCreateCatalogLocation(const VdaCatalogLocation* fields, VdaObject* location);
VdaResult VdaCreateCatalogStatus(const VdaCatalogStatus* fields, VdaObject* status);
VdaResult VdaCreateCatalogFailure(const VdaCatalogFailure* fields, VdaObject* failure);
VdaResult VdaCreateCatalogClipFolder(const VdaCatalogClipFolder* fields, VdaObject* clipFolder);
