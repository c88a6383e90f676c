/*
 * Holds template groups in a doubly linked list, fills it from built-in tables and finds the
 * folders they point to. Nodes are cut from blocks owned by blocks_, linked by LinkBefore and
 * reached by walking from head_, so an index may name another record after an insert or removal.
 * Unlinking gives no memory back; Clear drops the blocks together. Loading from the tables starts
 * with Clear, then turns entries into records, completes their folders and appends them. Records
 * pass in and out as copies, so callers never hold a pointer into a block.
 */
#include "TemplateGroups.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "../app/RegistryKeys.h"
#include "../app/SystemHelpers.h"
#include "../framework/SettingsRoots.h"
#include "BuiltInTemplateGroups.h"
#include "FileHelpers.h"
#include "win/Paths.h"
#include "zidu/Exceptions.h"

namespace core::filefront {

namespace {

// Every record request takes room in a block of this many bytes (nine
// records after the block's header); a block starts with its size and the
// bytes used.
constexpr size_t kArenaBlockBytes = 13800;
// Nodes start behind the header. Eight bytes keep them aligned for their two pointers, so a
// changed header size must stay a multiple of that alignment.
constexpr size_t kArenaHeaderBytes = 8;

// The folder stays empty here; the callers add it, since a group lies below the template root and
// a category below its group.
TemplateGroupRecord RecordOf(const BuiltInTemplateEntry& entry, int32_t builtInIndex) {
  TemplateGroupRecord record;
  record.recordSize = kTemplateRecordBytes;
  SetFieldText(record.name, entry.name);
  SetFieldText(record.subFolder, entry.name);
  record.bitmapId = entry.bitmapId;
  record.builtIn = 1;
  record.builtInIndex = builtInIndex;
  record.kind = entry.kind;
  return record;
}

// recordSize, the links and the reserved bytes are left out, so records that differ only in
// recordSize still count as equal.
bool SameRecord(const TemplateGroupRecord& a, const TemplateGroupRecord& b) {
  return FieldText(a.name) == FieldText(b.name) &&
         FieldText(a.subFolder) == FieldText(b.subFolder) &&
         FieldText(a.folder) == FieldText(b.folder) && a.bitmapId == b.bitmapId &&
         a.builtIn == b.builtIn && a.builtInIndex == b.builtInIndex && a.kind == b.kind;
}

}  // namespace

TemplateGroupList::Node* TemplateGroupList::NodeAt(int i) const {
  if (i < 0) return nullptr;
  Node* node = head_;
  for (int k = 0; node && k < i; ++k) node = node->next;
  return node;
}

// Takes room from the first block with enough left, else from a new one. With 8-byte pointers a
// node is 1400 bytes: nine fill a block to 8 + 9 x 1400 = 12608, and the 1192 left over are too
// few for a tenth.
TemplateGroupList::Node* TemplateGroupList::NewNode(const TemplateGroupRecord& record) {
  constexpr size_t request = sizeof(Node);
  uint8_t* place = nullptr;
  for (const std::unique_ptr<uint8_t[]>& block : blocks_) {
    uint32_t size = 0;
    uint32_t used = 0;
    std::memcpy(&size, block.get(), sizeof size);
    std::memcpy(&used, block.get() + 4, sizeof used);
    if (size - used >= request) {
      place = block.get() + used;
      used += static_cast<uint32_t>(request);
      std::memcpy(block.get() + 4, &used, sizeof used);
      break;
    }
  }
  if (!place) {
    const size_t bytes = (request / kArenaBlockBytes + 1) * kArenaBlockBytes;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes]);
    if (!block) AfxThrowMemoryException();
    const uint32_t size = static_cast<uint32_t>(bytes);
    const uint32_t used = static_cast<uint32_t>(kArenaHeaderBytes + request);
    std::memcpy(block.get(), &size, sizeof size);
    std::memcpy(block.get() + 4, &used, sizeof used);
    place = block.get() + kArenaHeaderBytes;
    blocks_.push_back(std::move(block));
  }
  // Clear releases the block without running node destructors, so Node must hold nothing that
  // needs one.
  Node* node = new (place) Node;
  node->record = record;
  node->record.previousLink = 0;
  node->record.nextLink = 0;
  return node;
}

void TemplateGroupList::LinkBefore(Node* node, Node* before) {
  if (!before) {  // append
    // There is no tail pointer, so an append walks the whole list; an empty list leaves last null
    // and the node becomes the head.
    Node* last = head_;
    while (last && last->next) last = last->next;
    node->previous = last;
    node->next = nullptr;
    (last ? last->next : head_) = node;
    return;
  }
  node->next = before;
  node->previous = before->previous;
  (before->previous ? before->previous->next : head_) = node;
  before->previous = node;
}

int TemplateGroupList::GetRecordCount() const {
  int count = 0;
  for (Node* node = head_; node; node = node->next) ++count;
  return count;
}

int TemplateGroupList::GetRecord(int i, TemplateGroupRecord* record) const {
  Node* node = NodeAt(std::max(i, 0));
  if (!node) return 0;
  *record = node->record;
  record->previousLink = 0;
  record->nextLink = 0;
  return 1;
}

int TemplateGroupList::ContainsName(std::u16string_view name) const {
  for (Node* node = head_; node; node = node->next) {
    if (FieldText(node->record.name) == name) return TRUE;
  }
  return FALSE;
}

int TemplateGroupList::IsBuiltInAt(int i) const {
  Node* node = NodeAt(i);
  // 0 also stands for a missing record, so a caller that needs the difference must check the index
  // first, as UpdateButtons does.
  return node ? node->record.builtIn : 0;
}

void TemplateGroupList::AppendRecord(const TemplateGroupRecord& record) {
  LinkBefore(NewNode(record), nullptr);
}

void TemplateGroupList::AddNewGroup(std::u16string_view name, std::u16string_view folder) {
  TemplateGroupRecord record;
  SetFieldText(record.name, name);
  SetFieldText(record.folder, folder);
  record.builtInIndex = -1;
  record.bitmapId = kUserGroupBitmap;
  AppendRecord(record);
}

void TemplateGroupList::InsertRecordBefore(int i, const TemplateGroupRecord& record) {
  // NodeAt answers null past the end, which LinkBefore takes as an append.
  LinkBefore(NewNode(record), NodeAt(std::max(i, 0)));
}

int TemplateGroupList::RemoveAt(int i) {
  Node* node = NodeAt(i);
  if (!node) return 0;
  (node->previous ? node->previous->next : head_) = node->next;
  if (node->next) node->next->previous = node->previous;
  // The node's bytes stay used in its block, so repeated moves and removals take more memory until
  // Clear.
  node->previous = node->next = nullptr;
  return 1;
}

int TemplateGroupList::SetRecordText(int i, int which, std::u16string_view text) {
  Node* node = NodeAt(i);
  if (!node) return 0;
  if (which == kNameText) {
    SetFieldText(node->record.name, text);
  } else if (which == kFolderText) {
    SetFieldText(node->record.folder, text);
  } else {
    return 0;
  }
  return 1;
}

void TemplateGroupList::MoveRecord(int i, int direction) {
  const int count = GetRecordCount();
  if (i < 0 || i >= count) return;
  TemplateGroupRecord record;
  if (direction == -1 && i > 0) {
    // The copy must be taken before the unlink. In A B C with i = 2, removing C leaves A B, and
    // inserting before index 1 gives A C B.
    GetRecord(i, &record);
    RemoveAt(i);
    InsertRecordBefore(i - 1, record);
  } else if (direction == 1) {
    // After the unlink the record that followed the next one is at i + 1;
    // when there is none the record is appended, so the last stays last.
    GetRecord(i, &record);
    RemoveAt(i);
    InsertRecordBefore(i + 1, record);
  }
}

int TemplateGroupList::CopyFrom(const TemplateGroupList& other) {
  // other must be a different list: this step would empty it before its records are read.
  Clear();
  try {
    for (Node* node = other.head_; node; node = node->next) AppendRecord(node->record);
  } catch (...) {
    Clear();
    throw;
  }
  categoryFlag_ = other.categoryFlag_;
  return 1;
}

int TemplateGroupList::DiffersFrom(const TemplateGroupList& other) const {
  Node* a = head_;
  Node* b = other.head_;
  for (; a && b; a = a->next, b = b->next) {
    if (!SameRecord(a->record, b->record)) return 1;
  }
  // Both are null only when the lists ended together; with 3 records against 4, b still points at
  // the fourth.
  return a || b ? 1 : 0;
}

void TemplateGroupList::Clear() {
  head_ = nullptr;
  blocks_.clear();
  categoryFlag_ = 0;
}

void TemplateGroupList::LoadDefaultGroups() {
  Clear();
  int32_t index = 0;
  for (const BuiltInTemplateGroup& group : BuiltInTemplateGroups()) {
    // index is the row in the built-in table; LoadCategories uses it later to find the group's
    // categories, so the numbering must follow the table's order.
    TemplateGroupRecord record = RecordOf(group.group, index++);
    FillBuiltInFolder(&record);
    AppendRecord(record);
  }
}

TemplateGroupList& TemplateGroupList::LoadCategories(const TemplateGroupRecord& group) {
  Clear();
  // The built-in index comes from a file the user can change: only the
  // table's own rows are looked at.
  const std::span<const BuiltInTemplateGroup> groups = BuiltInTemplateGroups();
  if (group.builtInIndex >= 0 && group.builtInIndex < static_cast<int32_t>(groups.size())) {
    for (const BuiltInTemplateEntry& category : groups[group.builtInIndex].categories) {
      // -1 keeps a category from being taken for a group: LoadCategories on such a record finds no
      // table row and gives an empty list.
      TemplateGroupRecord record = RecordOf(category, -1);
      std::u16string folder(FieldText(group.folder));
      folder += FieldText(record.subFolder);
      AppendBackslash(folder);
      std::string multibyte;
      ToMultibyte(folder, &multibyte);
      if (record.kind != 1 || PathExists(multibyte)) {
        SetFieldText(record.folder, folder);
        AppendRecord(record);
      }
    }
  }
  // Set after Clear, which resets it, and also when no category was added.
  categoryFlag_ = 1;
  return *this;
}

BOOL TemplateGroupList::LoadStockFileOrDefaults() {
  if (LoadStockFile()) return TRUE;
  LoadDefaultGroups();
  return FALSE;
}

BOOL GetTemplateRootFolder(std::u16string* root) {
  CBxCommonKey key;
  if (!key.Open(kCommonSetupFolderKey)) return FALSE;
  std::u16string text;
  if (key.ReadText(nullptr, u"DocumentDraviktemp", text) != ERROR_SUCCESS || text.empty()) {
    text.clear();
    if (key.ReadText(nullptr, u"Document", text) != ERROR_SUCCESS) text.clear();
  }
  // Neither value gives a folder: no root, so built-in records keep the
  // folder they hold rather than point below the current folder.
  if (text.empty()) return FALSE;
  AppendBackslash(text);
  *root = std::move(text);
  return TRUE;
}

void FillBuiltInFolder(TemplateGroupRecord* record) {
  if (!record->builtIn) return;
  std::u16string root;
  if (!GetTemplateRootFolder(&root)) return;
  root += FieldText(record->subFolder);
  AppendBackslash(root);
  // SetFieldText cuts the path at 259 characters, one less than the field.
  SetFieldText(record->folder, root);
}

void GetStockTemplateFilePath(std::u16string* path) {
  shared::CScriptString folder;
  GetInstallFolderPath(shared::CScriptString(u"CommonProfileDravik11"), folder);
  *path = std::u16string(folder.View()) + kTemplateStockFileName;
}

BOOL CanWriteStockFile() {
  std::u16string path;
  GetStockTemplateFilePath(&path);
  std::string multibyte;
  ToMultibyte(path, &multibyte);
  const int access = ProbeFileAccess(multibyte, 1, 0);
  if (access == 0 || access == 1) return TRUE;
  // No file yet (a first run): the first save makes it, so a folder that
  // takes new files is as good as a writable file.
  const std::optional<std::string> local = win::LinuxPathFromWindows(path);
  if (!local) return FALSE;
  std::error_code error;
  const std::filesystem::path file(*local);
  // A file that exists has already failed the probe above, so the folder test is only for a
  // missing one.
  if (std::filesystem::exists(file, error)) return FALSE;
  return ::access(file.parent_path().c_str(), W_OK) == 0 ? TRUE : FALSE;
}

}  // namespace core::filefront
