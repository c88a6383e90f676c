// The saved layout of the file dialogs: the per-dialog state record
// (FileDialogStateRecord) and the layout every file dialog shares
// (FilerLayoutValue), with their byte form and where they are kept.
//
// Both values share one envelope, numbers little-endian: u16 total length
// of the block - 2, u16 version, 92 zero bytes, then items {u16 tag,
// u16 size, payload} in a fixed order:
//
//   tag  payload                                   size field
//   1    i16                                       2
//   2    i32                                       4
//   3    UTF-16 text with its NUL                  characters x 2 + 2; 0 for
//                                                  no text (no payload)
//   4    u16 count, per text u16 byte size         sum of (byte size + 2)
//        (characters x 2 + 2) and the text with
//        its NUL
//   5    32-bit flag (0 or 1)                      4
//   6    bytes                                     their number
//
// A reader takes the items by position with the kind it expects there and
// does not look at the tags; a text whose size is below 2 is no text. A
// block whose sizes, counts or lengths pass its end, whose first word is
// below 94 (shorter than its header) or whose version is unknown is taken
// as no block at all: the values keep their defaults and nothing past the
// block is read.
//
// The state record (version 3 when written) holds fifteen items; a record
// of version 1 holds items 1-10, of version 2 items 1-14. Each item has a
// bit for the item masks of the records (kStateItem...). It is kept in the
// data block of one or two settings records (ids recordId and recordId2
// under recordPath), or with StateInNamedValue in one binary value whose
// key and name are recordPath split at its last "\".
//
// The shared value is the binary value "Dialog" of "Common\Filer" in the
// product's settings, version 1: the outside file view's column text and
// number, the splitter position, the viewer window's placement and the
// widths of the file view's first eight columns.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace core {

// The envelope.
inline constexpr size_t kLayoutHeaderSize = 96;
// The least first word of a block that holds its header.
inline constexpr uint16_t kLayoutLeastLengthWord = 94;
inline constexpr uint16_t kStateRecordVersion = 3;
inline constexpr uint16_t kFilerLayoutVersion = 1;

enum class LayoutItemTag : uint16_t {
  kShort = 1,
  kLong = 2,
  kText = 3,
  kTextList = 4,
  kFlag = 5,
  kBytes = 6,
};

// The items of the state record by their mask bits; a record is read with
// a mask, and the items outside it are read and dropped.
inline constexpr uint32_t kStateItemFolder = 0x001;
inline constexpr uint32_t kStateItemFolderTree = 0x002;
inline constexpr uint32_t kStateItemViewStyle = 0x004;
inline constexpr uint32_t kStateItemFileName = 0x008;
inline constexpr uint32_t kStateItemNameHistory = 0x010;
inline constexpr uint32_t kStateItemFileKind = 0x020;
inline constexpr uint32_t kStateItemWindow = 0x040;  // items 7-10
inline constexpr uint32_t kStateItemMenuBar = 0x080;
inline constexpr uint32_t kStateItemStatusBar = 0x100;
inline constexpr uint32_t kStateItemSearchFields = 0x200;
inline constexpr uint32_t kStateItemSearchHistory = 0x400;
inline constexpr uint32_t kStateItemEngineState = 0x800;
inline constexpr uint32_t kAllStateItems = 0xFFF;

// The panes of defaultPanes that count as shown before a record is read.
inline constexpr uint32_t kDefaultPaneMenuBar = 0x1;
inline constexpr uint32_t kDefaultPaneFolderTree = 0x2;
inline constexpr uint32_t kDefaultPaneStatusBar = 0x4;

// What a file dialog keeps between uses.
struct FileDialogStateRecord {
  std::u16string currentFolder;               // 1: empty for none
  int16_t folderTreeShown = 0;                // 2: 0 or 1
  int16_t viewStyle = 1;                      // 3: 1-4
  std::u16string lastFileName;                // 4
  std::vector<std::u16string> nameHistory;    // 5: newest first
  std::u16string fileKindText;                // 6
  int32_t windowLeft = -1;                    // 7-10: -1 each for a dialog
  int32_t windowTop = -1;                     //   that cannot be resized; the
  int32_t windowWidth = -1;                   //   height leaves out a shown
  int32_t windowHeight = -1;                  //   menu bar's
  bool menuBarShown = false;                  // 11
  bool statusBarShown = false;                // 12
  bool searchFieldsShown = false;             // 13
  std::vector<std::u16string> searchHistory;  // 14
  std::vector<uint8_t> engineState;           // 15: the folder view engine's, opaque

  bool operator==(const FileDialogStateRecord&) const = default;
};

// The layout all file dialogs share. -1 stands for a width or position not
// known yet; the viewer window's placement is 0 until it has been open.
struct FilerLayoutValue {
  static constexpr size_t kColumnCount = 8;
  std::u16string columnText;  // the outside file view's column text
  int16_t columnNumber = 0;   // the number it reports with that text
  int32_t splitterPosition = -1;
  int32_t viewerLeft = 0;
  int32_t viewerTop = 0;
  int32_t viewerWidth = 0;
  int32_t viewerHeight = 0;
  std::array<int32_t, kColumnCount> columnWidths{-1, -1, -1, -1, -1, -1, -1, -1};

  bool operator==(const FilerLayoutValue&) const = default;
};

// The state record as a block of version 3, of the exact length of its
// items.
std::vector<uint8_t> BuildStateRecordBlock(const FileDialogStateRecord& record);
// Reads a block into record: the items in itemMask replace record's, the
// others are read and dropped; the items of a version higher than the
// block's are not read. itemsTaken, when given, gains the bits of the
// items that replaced record's. False, with record and itemsTaken
// untouched, for a block that is not sound (see above).
bool ReadStateRecordBlock(std::span<const uint8_t> block, uint32_t itemMask,
                          FileDialogStateRecord& record, uint32_t* itemsTaken = nullptr);

std::vector<uint8_t> BuildFilerLayoutBlock(const FilerLayoutValue& value);
// Only a sound block of version 1 is taken; false, value untouched,
// otherwise.
bool ReadFilerLayoutBlock(std::span<const uint8_t> block, FilerLayoutValue& value);

// Where the value of the shared layout is kept.
inline constexpr char16_t kFilerLayoutKey[] = u"Common\\Filer";
inline constexpr char16_t kFilerLayoutValueName[] = u"Dialog";
// A record id that names no record.
inline constexpr uint16_t kNoStateRecord = 0xFFFF;

// What of the dialog's option block says where and how its layout is kept.
struct FileDialogLayoutOptions {
  uint32_t flags = 0;  // the dialog's flag word (FileDialogFlags)
  uint16_t recordId = kNoStateRecord;
  uint16_t recordId2 = kNoStateRecord;
  uint32_t record2Items = 0;
  std::u16string recordPath;
  uint32_t defaultPanes = 0;  // kDefaultPane... bits

  // The flags this service reads.
  static constexpr uint32_t kCenterOnMainWindow = 0x8;
  static constexpr uint32_t kNoSavedLayout = 0x40;
  static constexpr uint32_t kStateInNamedValue = 0x100;
  static constexpr uint32_t kKeepViewStyle = 0x1000;
};

// What the dialog holds when its window is destroyed.
struct FileDialogClosingState {
  // The dialog's state now: the view style in use, the window rectangle
  // (its height without a shown menu bar), panes, histories, the folder
  // and the engine's block.
  FileDialogStateRecord current;
  // The list style (1 or 2) the user chose last.
  int16_t lastListStyle = 1;
  // False when the dialog did not end with OK.
  bool endedWithOk = false;
};

// The saved layout of one dialog object: read once before its window
// opens, written when the window is destroyed. With NoSavedLayout neither
// reading nor writing touches the registry.
class FileDialogSavedLayout {
 public:
  // Reads the shared value, then the state record(s); a later call changes
  // nothing. Before the first reading the panes of defaultPanes count as
  // shown. Missing values, records or keys leave the defaults.
  void Load(const FileDialogLayoutOptions& options);
  bool IsLoaded() const { return loaded_; }

  // What was read (the defaults where nothing was): the window applies it.
  const FileDialogStateRecord& State() const { return state_; }
  // The kStateItem... bits of the items a stored record supplied; the
  // others hold their defaults, which the window may replace by its own
  // (a folder selection shows its tree unless a record says otherwise).
  uint32_t ItemsRead() const { return itemsRead_; }
  // The shared layout: read at Load; the dialog updates it while it runs
  // (splitter, viewer placement, the file view's columns) and it is
  // written whole by Save.
  FilerLayoutValue& Filer() { return filer_; }
  const FilerLayoutValue& Filer() const { return filer_; }

  // Writes the shared value, then the state record(s) built from closing:
  // after a dialog that did not end with OK the folder and the engine's
  // block read at the start are stored; without KeepViewStyle the style is
  // stored as the last list style (so 3 and 4 never are); without
  // CenterOnMainWindow the window rectangle is stored as -1.
  void Save(const FileDialogLayoutOptions& options, const FileDialogClosingState& closing);

  // The record Save would store for closing (the rules above applied).
  FileDialogStateRecord StateToStore(const FileDialogLayoutOptions& options,
                                     const FileDialogClosingState& closing) const;

 private:
  void LoadFiler();
  void LoadState(const FileDialogLayoutOptions& options);
  void SaveFiler() const;
  void SaveState(const FileDialogLayoutOptions& options, const std::vector<uint8_t>& block) const;

  bool loaded_ = false;
  uint32_t itemsRead_ = 0;
  FileDialogStateRecord state_;
  FilerLayoutValue filer_;
};

}  // namespace core
