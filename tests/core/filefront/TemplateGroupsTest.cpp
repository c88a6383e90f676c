// Template groups: the built-in table, the list's editing, the template root
// and categories, and the stock template file's layout and its damaged forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../../core/filefront/BuiltInTemplateGroups.h"
#include "../../core/filefront/TemplateGroups.h"
#include "TemplateGroupsTestSupport.h"
#include "TemplateStockBytes.h"
#include "bwvda/VdaContainer.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

using namespace templatetest;
namespace ff = core::filefront;

// The twelve groups with their bitmaps, kinds and category counts, each a
// built-in record whose sub-folder is its name and whose folder lies below
// the template root.
TEST_F(TemplateGroups, TheBuiltInGroupsLieBelowTheTemplateRoot) {
  // The sub-folder and the last part of the folder are checked against the name as well, so the
  // row has no columns for them.
  struct Row {
    std::u16string name;
    int32_t bitmap;
    int32_t kind;
    size_t categories;
  };
  // Order matters here: row i is compared with record i of the list and with entry i of the
  // built-in table, so a new or moved group needs its row in the same place.
  const Row rows[] = {{u"ビジネス", 652, 3, 16},     {u"お店", 653, 3, 9},
                      {u"学校", 654, 3, 12},         {u"環境･リサイクル", 655, 2, 2},
                      {u"福祉･介護", 656, 2, 2},     {u"アニメーション", 657, 2, 1},
                      {u"地図", 658, 3, 5},          {u"ラベル･インデックス", 659, 3, 8},
                      {u"おもちゃ", 660, 3, 2},      {u"用紙･カバー", 661, 3, 14},
                      {u"ハガキ･カード", 662, 3, 2}, {u"イベント", 663, 3, 9}};
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  ASSERT_EQ(list.GetRecordCount(), 12);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    ff::TemplateGroupRecord record;
    ASSERT_TRUE(list.GetRecord(i, &record));
    EXPECT_EQ(ff::FieldText(record.name), rows[i].name);
    EXPECT_EQ(ff::FieldText(record.subFolder), rows[i].name);
    EXPECT_EQ(ff::FieldText(record.folder), Windows("templates") + u"\\" + rows[i].name + u"\\");
    EXPECT_EQ(record.recordSize, 1380u);
    EXPECT_EQ(record.bitmapId, rows[i].bitmap);
    EXPECT_EQ(record.kind, rows[i].kind);
    EXPECT_EQ(record.builtIn, 1);
    // A built-in record's index is its position in the table, and LoadCategories uses it to find
    // the group's categories.
    EXPECT_EQ(record.builtInIndex, i);
    EXPECT_EQ(ff::BuiltInTemplateGroups()[i].categories.size(), rows[i].categories);
    EXPECT_TRUE(list.IsBuiltInAt(i));
  }
  EXPECT_FALSE(list.IsCategoryList());
}

// "DocumentDraviktemp" when it holds a text, else "Document"; without the
// key built-in records keep the folder they hold.
TEST_F(TemplateGroups, TheRootFallsBackToTheDocumentFolder) {
  std::u16string root;
  ASSERT_TRUE(ff::GetTemplateRootFolder(&root));
  EXPECT_EQ(root, Windows("templates") + u"\\");

  SetFolderValue(u"Document", u"D:\\Docs");
  // An empty value counts as no value. The same fallback is checked again below with the value
  // deleted.
  SetFolderValue(u"DocumentDraviktemp", u"");
  ASSERT_TRUE(ff::GetTemplateRootFolder(&root));
  // The stored value has no closing backslash, but the root comes back with one, so a sub-folder
  // name can be put straight after it.
  EXPECT_EQ(root, u"D:\\Docs\\");
  DeleteFolderValue(u"DocumentDraviktemp");
  ASSERT_TRUE(ff::GetTemplateRootFolder(&root));
  EXPECT_EQ(root, u"D:\\Docs\\");
  ff::TemplateGroupRecord record = GroupNamed(u"地図");
  ff::SetFieldText(record.subFolder, u"地図");
  // The flag decides whether FillBuiltInFolder builds the folder from root and sub-folder; the
  // user record further down does not set it and keeps its own.
  record.builtIn = 1;
  ff::FillBuiltInFolder(&record);
  EXPECT_EQ(ff::FieldText(record.folder), u"D:\\Docs\\地図\\");
  // A user group's folder is its own.
  ff::TemplateGroupRecord user = GroupNamed(u"mine");
  ff::SetFieldText(user.folder, u"E:\\mine\\");
  ff::FillBuiltInFolder(&user);
  EXPECT_EQ(ff::FieldText(user.folder), u"E:\\mine\\");

  // With the whole key gone neither value can be read, so the root lookup itself fails instead of
  // falling back.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder");
  EXPECT_FALSE(ff::GetTemplateRootFolder(&root));
  ff::SetFieldText(record.folder, u"kept\\");
  ff::FillBuiltInFolder(&record);
  EXPECT_EQ(ff::FieldText(record.folder), u"kept\\");
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  ASSERT_TRUE(list.GetRecord(0, &record));
  // Freshly loaded groups have no earlier folder to keep, so without a root the field stays empty.
  EXPECT_EQ(ff::FieldText(record.folder), u"");
}

// Categories are the group's folder + their names; one of kind 1 is listed
// only while its folder exists, kinds 2 and 3 always. A group with no
// built-in table gives none.
TEST_F(TemplateGroups, KindOneCategoriesNeedTheirFolder) {
  ff::TemplateGroupList groups;
  groups.LoadDefaultGroups();
  ff::TemplateGroupRecord shops;
  ASSERT_TRUE(groups.GetRecord(1, &shops));
  // The table gives this group nine categories, but only seven are expected below: with just this
  // one folder made, the two others of kind 1 drop out.
  fs::create_directories(dir_ / "templates" / "お店" / "サービス");
  ff::TemplateGroupList categories;
  categories.LoadCategories(shops);
  EXPECT_TRUE(categories.IsCategoryList());
  EXPECT_EQ(GroupNames(categories),
            (std::vector<std::u16string>{u"飲食店", u"建築･不動産", u"量販店", u"その他", u"事務",
                                         u"募集", u"サービス"}));
  ff::TemplateGroupRecord service;
  ASSERT_TRUE(categories.GetRecord(6, &service));
  EXPECT_EQ(ff::FieldText(service.folder), Windows("templates") + u"\\お店\\サービス\\");
  // A category carries no table index, and an index of -1 yields no categories, so a category
  // cannot be opened one level further.
  EXPECT_EQ(service.builtInIndex, -1);
  EXPECT_EQ(service.bitmapId, 751);
  EXPECT_EQ(service.kind, 1);
  // Valid indexes run from 0 to 11, so -1 and 12 are the nearest ones outside. The list still
  // holds seven categories on the first round, so a count of 0 also shows that loading replaces
  // the old content.
  for (int32_t index : {-1, 12, 1000}) {
    ff::TemplateGroupRecord other = shops;
    other.builtInIndex = index;
    categories.LoadCategories(other);
    EXPECT_EQ(categories.GetRecordCount(), 0) << index;
  }
  ff::TemplateGroupList copy;
  copy.CopyFrom(categories);
  // The source is empty by now, so the category mark is copied on its own and is not worked out
  // from the records.
  EXPECT_TRUE(copy.IsCategoryList());
}

// Indexes outside the list are treated differently by each call: inserting clamps at both ends,
// GetRecord takes a negative index as 0 but refuses one past the end, and RemoveAt, SetRecordText
// and IsBuiltInAt refuse a negative one.
TEST_F(TemplateGroups, EditingTheList) {
  ff::TemplateGroupList list;
  for (const char16_t* name : {u"a", u"b", u"c"}) list.AppendRecord(GroupNamed(name));
  // Starting from a, b, c: -2 puts head first, 2 then puts mid before b, and 99 lands after c.
  list.InsertRecordBefore(-2, GroupNamed(u"head"));
  list.InsertRecordBefore(2, GroupNamed(u"mid"));
  list.InsertRecordBefore(99, GroupNamed(u"tail"));
  EXPECT_EQ(GroupNames(list),
            (std::vector<std::u16string>{u"head", u"a", u"mid", u"b", u"c", u"tail"}));
  ff::TemplateGroupRecord record;
  ASSERT_TRUE(list.GetRecord(-5, &record));
  EXPECT_EQ(ff::FieldText(record.name), u"head");
  // Five records follow this one in the list, yet the copy handed out has both links at zero, so
  // callers cannot walk the list through it.
  EXPECT_EQ(record.previousLink, 0u);
  EXPECT_EQ(record.nextLink, 0u);
  EXPECT_FALSE(list.GetRecord(6, &record));
  EXPECT_TRUE(list.RemoveAt(2));
  // Removing mid left five records, so 5 is now the first index past the end.
  EXPECT_FALSE(list.RemoveAt(5));
  EXPECT_FALSE(list.RemoveAt(-1));
  EXPECT_FALSE(list.SetRecordText(-1, ff::TemplateGroupList::kNameText, u"x"));
  EXPECT_FALSE(list.IsBuiltInAt(-1));
  EXPECT_EQ(GroupNames(list), (std::vector<std::u16string>{u"head", u"a", u"b", u"c", u"tail"}));
  EXPECT_TRUE(list.SetRecordText(1, ff::TemplateGroupList::kNameText, u"A"));
  EXPECT_TRUE(list.SetRecordText(1, ff::TemplateGroupList::kFolderText, u"C:\\A\\"));
  EXPECT_FALSE(list.SetRecordText(7, ff::TemplateGroupList::kNameText, u"x"));
  EXPECT_TRUE(list.ContainsName(u"A"));
  // Names are compared with their case: record 1 was just renamed from a to A, and the old
  // spelling no longer matches.
  EXPECT_FALSE(list.ContainsName(u"a"));
  // A name longer than its field keeps 127 characters and the NUL.
  list.SetRecordText(0, ff::TemplateGroupList::kNameText, std::u16string(300, u'x'));
  list.GetRecord(0, &record);
  EXPECT_EQ(ff::FieldText(record.name).size(), 127u);

  list.AddNewGroup(u"新規1", u"C:\\new\\");
  // Five records were left, so the new group went to the end, at index 5.
  list.GetRecord(5, &record);
  EXPECT_EQ(ff::FieldText(record.folder), u"C:\\new\\");
  // A new group gets one fixed bitmap and no table index, and its record size stays 0 where a
  // built-in record has 1380.
  EXPECT_EQ(record.bitmapId, 771);
  EXPECT_EQ(record.builtInIndex, -1);
  EXPECT_EQ(record.builtIn, 0);
  EXPECT_EQ(record.kind, 0);
  EXPECT_EQ(record.recordSize, 0u);
}

// A move swaps the record with its neighbour, the next one for direction 1 and the previous one
// for -1. Moving the first record up or the last one down, an index outside the list, and
// direction 0 all leave the order alone.
TEST_F(TemplateGroups, MovingKeepsTheLastRecordLast) {
  struct Case {
    int index;
    int direction;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {3, 1, {u"a", u"b", u"c", u"d"}},  {2, 1, {u"a", u"b", u"d", u"c"}},
      {0, 1, {u"b", u"a", u"c", u"d"}},  {0, -1, {u"a", u"b", u"c", u"d"}},
      {1, -1, {u"b", u"a", u"c", u"d"}}, {3, -1, {u"a", u"b", u"d", u"c"}},
      {4, 1, {u"a", u"b", u"c", u"d"}},  {-1, 1, {u"a", u"b", u"c", u"d"}},
      {2, 0, {u"a", u"b", u"c", u"d"}},
  };
  // Each case gets a fresh list, so the expected names do not depend on the moves before it.
  for (const Case& c : cases) {
    ff::TemplateGroupList list;
    for (const char16_t* name : {u"a", u"b", u"c", u"d"}) list.AppendRecord(GroupNamed(name));
    list.MoveRecord(c.index, c.direction);
    EXPECT_EQ(GroupNames(list), c.names) << c.index << " " << c.direction;
  }
  // Moves take new room each time and never lose a record.
  ff::TemplateGroupList list;
  for (int i = 0; i < 25; ++i) list.AppendRecord(GroupNamed(std::u16string(1, u'A' + i)));
  // Each move carries A one place on: it swaps with B at 0, then with C at 1, and after 24 moves
  // it stands at index 24, the last.
  for (int i = 0; i < 24; ++i) list.MoveRecord(i, 1);
  EXPECT_EQ(list.GetRecordCount(), 25);
  EXPECT_EQ(GroupNames(list).back(), u"A");
}

// DiffersFrom answers 1 when a compared field or the record count differs and 0 otherwise, which
// lets a caller hold a snapshot and ask later whether anything was edited.
TEST_F(TemplateGroups, CopiesAndDifferences) {
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  ff::TemplateGroupList snapshot;
  EXPECT_EQ(snapshot.CopyFrom(list), 1);
  EXPECT_EQ(list.DiffersFrom(snapshot), 0);
  using Change = void (*)(ff::TemplateGroupRecord&);
  // Each change touches one field and uses a value record 4 does not hold; its index is 4 and its
  // kind 2, for example, so 7 and 1 are real differences. A new compared field needs an entry
  // here.
  const Change changes[] = {
      [](ff::TemplateGroupRecord& r) { ff::SetFieldText(r.name, u"x"); },
      [](ff::TemplateGroupRecord& r) { ff::SetFieldText(r.subFolder, u"x"); },
      [](ff::TemplateGroupRecord& r) { ff::SetFieldText(r.folder, u"x"); },
      [](ff::TemplateGroupRecord& r) { r.bitmapId = 1; },
      [](ff::TemplateGroupRecord& r) { r.builtIn = 0; },
      [](ff::TemplateGroupRecord& r) { r.builtInIndex = 7; },
      [](ff::TemplateGroupRecord& r) { r.kind = 1; },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    ff::TemplateGroupList changed;
    changed.CopyFrom(list);
    ff::TemplateGroupRecord record;
    changed.GetRecord(4, &record);
    changes[i](record);
    // The record is taken out and put back at the same index, so count and order stay equal and
    // only the changed field can cause the difference.
    changed.RemoveAt(4);
    changed.InsertRecordBefore(4, record);
    EXPECT_EQ(changed.DiffersFrom(snapshot), 1) << i;
  }
  // Size and reserved bytes are not compared; a count is.
  ff::TemplateGroupList same;
  same.CopyFrom(list);
  ff::TemplateGroupRecord record;
  same.GetRecord(0, &record);
  record.recordSize = 0;
  record.reserved[3] = 9;
  same.RemoveAt(0);
  same.InsertRecordBefore(0, record);
  EXPECT_EQ(same.DiffersFrom(snapshot), 0);
  // The eleven records left still match the snapshot one by one, so only the count can tell the
  // lists apart.
  same.RemoveAt(11);
  EXPECT_EQ(same.DiffersFrom(snapshot), 1);
}

// The file's bytes: header, then each record at its offsets with links 0.
TEST_F(TemplateGroups, TheStockFileHoldsTheHeaderAndTheRecords) {
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  // Dropping the last built-in group and adding a user group gives twelve records of both sorts,
  // with the user group at index 11.
  list.RemoveAt(11);
  list.AddNewGroup(u"自分の", u"E:\\mine\\");
  ASSERT_TRUE(list.SaveStockFile());
  EXPECT_TRUE(boxes.empty());
  std::u16string path;
  ff::GetStockTemplateFilePath(&path);
  EXPECT_EQ(path, StockPath());

  const std::vector<uint8_t> bytes = templatetest::ReadStockStream(StockPath());
  ASSERT_EQ(bytes.size(), 32u + 1380u * 12u);
  EXPECT_EQ(std::memcmp(bytes.data(), "DTGFILE\0", 8), 0);
  // The total counts the header too: 32 + 1380 * 12 = 16592, the size of the whole stream.
  EXPECT_EQ(StockWordAt(bytes, 8), 32u + 1380u * 12u);
  EXPECT_EQ(StockWordAt(bytes, 12), 100u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 32), std::vector<uint8_t>(16));
  const size_t first = 32;
  EXPECT_EQ(StockWordAt(bytes, first + 0), 1380u);
  EXPECT_EQ(StockWordAt(bytes, first + 4), 0u);
  EXPECT_EQ(StockWordAt(bytes, first + 8), 0u);
  EXPECT_EQ(StockTextAt(bytes, first + 12), u"ビジネス");
  // The text offsets follow from the field sizes in 16-bit units: 12 + 2 * 128 = 268, 268 + 2 *
  // 256 = 780, and 780 + 2 * 260 = 1300, where the numbers start. Changing a field's length moves
  // all that follows and breaks files already saved.
  EXPECT_EQ(StockTextAt(bytes, first + 268), u"ビジネス");
  EXPECT_EQ(StockTextAt(bytes, first + 780), Windows("templates") + u"\\ビジネス\\");
  EXPECT_EQ(StockWordAt(bytes, first + 1300), 652u);
  EXPECT_EQ(StockWordAt(bytes, first + 1304), 1u);
  EXPECT_EQ(StockWordAt(bytes, first + 1308), 0u);
  EXPECT_EQ(StockWordAt(bytes, first + 1312), 3u);
  const size_t last = 32 + 1380 * 11;
  EXPECT_EQ(StockTextAt(bytes, last + 12), u"自分の");
  EXPECT_EQ(StockTextAt(bytes, last + 780), u"E:\\mine\\");
  EXPECT_EQ(StockWordAt(bytes, last + 1300), 771u);
  EXPECT_EQ(StockWordAt(bytes, last + 1304), 0u);
  // The index -1 of a user group, read back as an unsigned word.
  EXPECT_EQ(StockWordAt(bytes, last + 1308), 0xFFFFFFFFu);
  EXPECT_EQ(StockWordAt(bytes, last + 1312), 0u);
  EXPECT_EQ(StockWordAt(bytes, last + 4), 0u);

  // Read back under another root: built-in folders follow the root, the
  // user's folder is kept.
  SetFolderValue(u"DocumentDraviktemp", u"T:\\other");
  ff::TemplateGroupList read;
  ASSERT_TRUE(read.LoadStockFile());
  EXPECT_EQ(GroupNames(read), GroupNames(list));
  ff::TemplateGroupRecord record;
  read.GetRecord(3, &record);
  EXPECT_EQ(ff::FieldText(record.folder), u"T:\\other\\環境･リサイクル\\");
  read.GetRecord(11, &record);
  EXPECT_EQ(ff::FieldText(record.folder), u"E:\\mine\\");
  EXPECT_EQ(record.builtInIndex, -1);
}

// A file without records is valid: its total is just the 32 header bytes, and loading it succeeds
// with an empty list.
TEST_F(TemplateGroups, AnEmptyListIsAHeaderAlone) {
  ff::TemplateGroupList list;
  ASSERT_TRUE(list.SaveStockFile());
  const std::vector<uint8_t> bytes = templatetest::ReadStockStream(StockPath());
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(StockWordAt(bytes, 8), 32u);
  ff::TemplateGroupList read;
  // A record is put in first to show that loading replaces the list and does not add to it.
  read.AppendRecord(GroupNamed(u"old"));
  EXPECT_TRUE(read.LoadStockFile());
  EXPECT_EQ(read.GetRecordCount(), 0);
}

// A file that cannot be written is reported and answers FALSE; the old file
// and the list stay.
TEST_F(TemplateGroups, AFailedSaveIsReportedAndKeepsTheOldFile) {
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  ASSERT_TRUE(list.SaveStockFile());
  const std::vector<uint8_t> before = DiskBytes();
  // The list now differs from the file on disk, so a save that got through in part would show up
  // in the byte comparison.
  list.AddNewGroup(u"x", u"C:\\x\\");
  // The save is made to fail at a different container call each time, the last being the commit,
  // so the old file must survive until the commit succeeds.
  for (const char* entry : {"VdaOpenFile", "VdaOrd80", "VdaCommitFile"}) {
    SCOPED_TRACE(entry);
    boxes.clear();
    BwVdaProbe().PlanFailure(entry, static_cast<int32_t>(0x80030005));
    EXPECT_FALSE(list.SaveStockFile());
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"stock file not saved"});
    EXPECT_EQ(DiskBytes(), before);
    EXPECT_EQ(list.GetRecordCount(), 13);
    // The planned failure is cleared so that the next round meets only its own.
    BwVdaProbe().Reset();
  }
}

// Damaged stock files: cut anywhere, a total that is not a whole number of
// records, another tag, a text field without its NUL, or no file at all.
// Each fails with an empty list, the built-in groups serve, and the file is
// left as it was.
TEST_F(TemplateGroups, ADamagedStockFileFailsAndTheBuiltInGroupsServe) {
  ff::TemplateGroupRecord user = GroupNamed(u"mine");
  ff::SetFieldText(user.folder, u"E:\\mine\\");
  const std::vector<uint8_t> whole = StockBytes({user, user});
  std::vector<std::vector<uint8_t>> damaged;
  // The cuts fall inside the tag, just after it, around the end of the header, and around the end
  // of the first record. At 32 and 1412 bytes what is left ends on a clean boundary, but the total
  // still promises two records, so these must fail too.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{8}, size_t{31}, size_t{32}, size_t{33},
                     size_t{32 + 1379}, size_t{32 + 1380}, whole.size() - 1})
    damaged.emplace_back(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
  // The totals 0 and 31 are smaller than the header, and 33, 1413 and 2788 leave part of a record.
  // The last, 4172, is a whole number of records but one more than the stream holds, so the total
  // must be checked against the real size as well.
  for (uint32_t total :
       {0u, 31u, 33u, 32u + 1380u + 1u, 32u + 1380u * 2u - 4u, 0xFFFFFFFFu, 32u + 1380u * 3u}) {
    std::vector<uint8_t> bytes = whole;
    std::memcpy(bytes.data() + 8, &total, 4);
    damaged.push_back(bytes);
  }
  // These differ in the last letter, in case, and in the eighth byte, which must be the NUL; all
  // eight bytes count.
  for (const char* tag : {"DTGFILF", "dtgfile", "DTGFILE!"}) {
    std::vector<uint8_t> bytes = whole;
    std::memcpy(bytes.data(), tag, 8);
    damaged.push_back(bytes);
  }
  for (size_t field : {size_t{12}, size_t{268}, size_t{780}}) {
    const size_t units = field == 12 ? 128 : field == 268 ? 256 : 260;
    std::vector<uint8_t> bytes = whole;
    for (size_t i = 0; i < units; ++i) {
      const char16_t unit = u'z';
      // The offset skips the header and the first record, so only the second is bad. The load must
      // still give an empty list, not the one good record.
      std::memcpy(bytes.data() + 32 + 1380 + field + 2 * i, &unit, 2);
    }
    damaged.push_back(bytes);
  }
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    fs::remove(StockDiskPath());
    ASSERT_TRUE(templatetest::WriteStockStream(StockPath(), damaged[i].data(), damaged[i].size()));
    const std::vector<uint8_t> disk = DiskBytes();
    ff::TemplateGroupList list;
    list.AppendRecord(GroupNamed(u"old"));
    EXPECT_FALSE(list.LoadStockFile());
    EXPECT_EQ(list.GetRecordCount(), 0);
    // The answer tells whether the file was used, not whether the list has content: it is false
    // here although the twelve built-in groups are loaded.
    EXPECT_FALSE(list.LoadStockFileOrDefaults());
    EXPECT_EQ(list.GetRecordCount(), 12);
    EXPECT_TRUE(list.IsBuiltInAt(11));
    EXPECT_EQ(DiskBytes(), disk);
  }

  // The file on disk cut anywhere, and no file.
  ASSERT_TRUE(templatetest::WriteStockStream(StockPath(), whole.data(), whole.size()));
  const std::vector<uint8_t> disk = DiskBytes();
  {
    ff::TemplateGroupList list;
    ASSERT_TRUE(list.LoadStockFileOrDefaults());
    EXPECT_EQ(GroupNames(list), (std::vector<std::u16string>{u"mine", u"mine"}));
  }
  // The step gives at most 16 cuts spread over the file, and the added 1 keeps it from being zero.
  // A file of 4096 bytes would be cut at 0, 257, 514 and so on up to 3855.
  for (size_t cut = 0; cut < disk.size(); cut += disk.size() / 16 + 1) {
    SCOPED_TRACE(cut);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load opens the file.
    std::ofstream(StockDiskPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(disk.data()), static_cast<std::streamsize>(cut));
    // The compound file may lose only slack it does not need; then the
    // records come whole, never a part of them.
    ff::TemplateGroupList list;
    if (list.LoadStockFile()) {
      EXPECT_EQ(GroupNames(list), (std::vector<std::u16string>{u"mine", u"mine"}));
    } else {
      EXPECT_EQ(list.GetRecordCount(), 0);
    }
  }
  fs::remove(StockDiskPath());
  ff::TemplateGroupList list;
  EXPECT_FALSE(list.LoadStockFileOrDefaults());
  EXPECT_EQ(list.GetRecordCount(), 12);
  // Falling back to the built-in groups does not create a file; only a save does.
  EXPECT_FALSE(fs::exists(StockDiskPath()));
}

// Writable: a file that opens for writing, or no file yet in a folder that
// takes new files (the first save makes it).
TEST_F(TemplateGroups, TheStockFileIsWritableWhenItOrItsFolderIs) {
  EXPECT_TRUE(ff::CanWriteStockFile()) << "no file yet";
  ff::TemplateGroupList list;
  ASSERT_TRUE(list.SaveStockFile());
  EXPECT_TRUE(ff::CanWriteStockFile()) << "a file";
  fs::remove(StockDiskPath());
  EXPECT_TRUE(ff::CanWriteStockFile()) << "no file again";
  // This value decides where the stock file lies, so changing it points the check at a folder that
  // does not exist, where no first save could make the file.
  SetFolderValue(u"CommonProfileDravik11", Windows("none") + u"\\deeper\\");
  EXPECT_FALSE(ff::CanWriteStockFile()) << "no folder";
}

}  // namespace
