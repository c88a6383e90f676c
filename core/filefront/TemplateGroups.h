// Template groups: the named folders of templates the template commands
// offer, the ordered list that holds them (the user's group list, or the
// categories of one built-in group), and the stock template file
// "Dr11_stk.tgf" in which the group list is kept between runs.
//
// A record has one byte layout in memory and in the file (1380 bytes,
// UTF-16 texts with their NUL in fixed fields). The list keeps its own
// links beside each record, so the record's two link fields stay 0 in
// memory as in the file and in every copy handed out.
//
// The stock file is a data file of the typed-data library (bwvda): one
// stream holding a 32-byte header ("DTGFILE" and its NUL, u32 total =
// 32 + 1380 x record count, u32 version 100, 16 zero bytes) and then the
// records in list order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/WinTypes.h"

namespace core::filefront {

struct TemplateGroupRecord {
  uint32_t recordSize = 0;  // 1380 in the built-in table, 0 in user groups; never checked
  uint32_t previousLink = 0;
  uint32_t nextLink = 0;
  char16_t name[128] = {};       // at most 127 characters
  char16_t subFolder[256] = {};  // built-in records: the folder below the template root
  char16_t folder[260] = {};     // full path with a trailing backslash
  int32_t bitmapId = 0;
  int32_t builtIn = 0;        // 1: cannot be renamed or deleted
  int32_t builtInIndex = 0;   // 0-11 for a built-in group, -1 otherwise
  int32_t kind = 0;           // 1, 2 or 3 in the built-in table; kind 1 listed only when present
  uint8_t reserved[64] = {};
};
static_assert(sizeof(TemplateGroupRecord) == 1380);
static_assert(offsetof(TemplateGroupRecord, name) == 12);
static_assert(offsetof(TemplateGroupRecord, subFolder) == 268);
static_assert(offsetof(TemplateGroupRecord, folder) == 780);
static_assert(offsetof(TemplateGroupRecord, bitmapId) == 1300);
static_assert(offsetof(TemplateGroupRecord, builtIn) == 1304);
static_assert(offsetof(TemplateGroupRecord, builtInIndex) == 1308);
static_assert(offsetof(TemplateGroupRecord, kind) == 1312);

inline constexpr uint32_t kTemplateRecordBytes = 1380;
inline constexpr uint32_t kTemplateStockHeaderBytes = 32;
inline constexpr uint32_t kTemplateStockVersion = 100;
inline constexpr char kTemplateStockTag[] = "DTGFILE";
inline constexpr char16_t kTemplateStockFileName[] = u"Dr11_stk.tgf";
inline constexpr int32_t kUserGroupBitmap = 771;
inline constexpr uint32_t kStockFileSaveFailed = 0x0203127E;

// Copies text into a fixed field, cut to leave room for the NUL.
template <size_t N>
void SetFieldText(char16_t (&field)[N], std::u16string_view text) {
  const size_t units = std::min(text.size(), N - 1);
  std::fill(std::begin(field), std::end(field), u'\0');
  text.copy(field, units);
}
// The field's text up to its NUL (the whole field when it has none).
template <size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  const char16_t* end = std::find(field, field + N, u'\0');
  return std::u16string_view(field, static_cast<size_t>(end - field));
}

class TemplateGroupList {
 public:
  TemplateGroupList() = default;
  ~TemplateGroupList() { Clear(); }
  TemplateGroupList(const TemplateGroupList&) = delete;
  TemplateGroupList& operator=(const TemplateGroupList&) = delete;

  int GetRecordCount() const;
  // Copies record i (i <= 0: the head) with its links 0; 0 when none.
  int GetRecord(int i, TemplateGroupRecord* record) const;
  // TRUE when a record's name equals name exactly.
  int ContainsName(std::u16string_view name) const;
  int IsBuiltInAt(int i) const;
  void AppendRecord(const TemplateGroupRecord& record);
  // A user group: the name and folder, built-in index -1, bitmap 771.
  void AddNewGroup(std::u16string_view name, std::u16string_view folder);
  // Before record i (before the head for i <= 0); appended when record i
  // does not exist.
  void InsertRecordBefore(int i, const TemplateGroupRecord& record);
  // Unlinks record i (its memory stays until the list is cleared); 0 when
  // there is none (a negative index names none here and below).
  int RemoveAt(int i);
  static constexpr int kNameText = 1;
  static constexpr int kFolderText = 2;
  // which 1 the name, 2 the folder; 0 when record i does not exist.
  int SetRecordText(int i, int which, std::u16string_view text);
  // direction -1 moves record i (i > 0) before record i - 1; 1 moves it
  // behind record i + 1 (the last record stays last). An index with no
  // record changes nothing.
  void MoveRecord(int i, int direction);
  // The other list's records and category flag; an exception while copying
  // leaves this list empty and passes on. Answers 1.
  int CopyFrom(const TemplateGroupList& other);
  // 1 when the counts differ or a record at the same place differs in a
  // text, bitmap, built-in flag, built-in index or kind.
  int DiffersFrom(const TemplateGroupList& other) const;
  void Clear();
  // The twelve built-in groups, each with its folder below the template
  // root.
  void LoadDefaultGroups();
  // The categories of a built-in group: its folder + each category's
  // sub-folder; a kind-1 category whose folder does not exist is left out.
  // A group with no built-in table (a user group) gives an empty list.
  TemplateGroupList& LoadCategories(const TemplateGroupRecord& group);
  // The stock file's records. FALSE, the list empty, for a file that cannot
  // be opened or read, another tag, a total that is not 32 + 1380 x n, data
  // shorter than the total, or a text field without its NUL.
  BOOL LoadStockFile();
  // LoadStockFile, else the built-in groups: TRUE when the file served.
  BOOL LoadStockFileOrDefaults();
  // Writes the file whole (the old file stays until the new one is
  // complete); a failure is reported (0x0203127E) and answers FALSE.
  BOOL SaveStockFile() const;

  bool IsCategoryList() const { return categoryFlag_ != 0; }

 private:
  struct Node {
    Node* previous = nullptr;
    Node* next = nullptr;
    TemplateGroupRecord record;
  };
  Node* NodeAt(int i) const;
  Node* NewNode(const TemplateGroupRecord& record);
  void LinkBefore(Node* node, Node* before);
  bool ReadStockRecords(const std::u16string& path);

  Node* head_ = nullptr;
  // Records are taken from blocks of 13800 bytes and never freed alone;
  // Clear frees the blocks.
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  int categoryFlag_ = 0;
};

// The template root: the common setup folder's "DocumentDraviktemp", else
// its "Document", with a trailing backslash. FALSE when the key cannot be
// opened or neither value gives a text.
BOOL GetTemplateRootFolder(std::u16string* root);
// A built-in record's folder: root + sub-folder + "\"; others untouched, and
// built-in records too when there is no root.
void FillBuiltInFolder(TemplateGroupRecord* record);
// The profile folder ("CommonProfileDravik11") + "Dr11_stk.tgf".
void GetStockTemplateFilePath(std::u16string* path);
BOOL CanWriteStockFile();

}  // namespace core::filefront
