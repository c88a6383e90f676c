// The catalog's records as typed objects, duplicated and grown with their
// texts, and the owner-window option read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FailingAllocations.h"
#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaData.h"
#include "win/Window.h"

namespace {

// Every test runs between two readings of the library's open handle count, and TearDown wants the
// second equal to the first. A test must therefore give back each reference it takes, from
// MakeItem, a list, a copy or VdaAddObjectReference, before its body ends.
class VdaCatalogObjectsTest : public testing::Test {
 protected:
  void SetUp() override { before_ = BwVdaOpenHandleCount(); }
  void TearDown() override { EXPECT_EQ(BwVdaOpenHandleCount(), before_); }

  // True when text lies inside object's bytes.
  static bool Inside(VdaObject object, const void* text) {
    // A query that fails and leaves size at 0 makes the range below empty, so the answer is false.
    uint32_t size = 0;
    VdaGetObjectSize(object, &size);
    const auto* begin = static_cast<const uint8_t*>(object);
    const auto* at = static_cast<const uint8_t*>(text);
    // The range is half open: with a size of 300, offsets 0 to 299 count as inside and 300 does
    // not. Only the start of the text is tested, not its end.
    return at >= begin && at < begin + size;
  }

  // The caller owns the item and must free it. Columns not named here stay null from the zeroed
  // record, and so does column 2 when type is null.
  VdaObject MakeItem(const char16_t* name, const char16_t* type) {
    VdaCatalogItem fields{};
    fields.flags = 0x10;
    fields.sizeLow = 300;
    fields.kind = 3;
    fields.columns[1] = name;
    fields.columns[2] = type;
    VdaObject item = nullptr;
    EXPECT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
    return item;
  }

  int before_ = 0;
};

TEST_F(VdaCatalogObjectsTest, RecordsHoldTheirFieldsAndTheirOwnTexts) {
  std::u16string name = u"図面.dxf";
  VdaObject item = MakeItem(name.c_str(), u"図面");
  name = u"changed";  // the object holds its own copy
  uint32_t tag = 0;
  ASSERT_EQ(VdaGetObjectTag(item, &tag), 0);
  EXPECT_EQ(tag, kVdaTagCatalogItem);
  const auto* fields = static_cast<const VdaCatalogItem*>(item);
  EXPECT_EQ(fields->flags, 0x10u);
  EXPECT_EQ(fields->sizeLow, 300u);
  EXPECT_EQ(fields->kind, 3u);
  EXPECT_EQ(std::u16string(fields->columns[1]), u"図面.dxf");
  EXPECT_TRUE(Inside(item, fields->columns[1]));
  EXPECT_TRUE(Inside(item, fields->columns[2]));
  // A column left null must stay null and not turn into a pointer to an empty text.
  EXPECT_EQ(fields->columns[0], nullptr);

  // Lambdas without captures convert to plain function pointers, so one loop can check all four
  // makers. Each record is a local of its lambda and is gone when the maker returns, so the object
  // cannot lean on it.
  const struct {
    VdaResult (*make)(VdaObject*);
    uint32_t tag;
  } makers[] = {
      {[](VdaObject* out) {
         VdaCatalogNode node{nullptr, 4, -1, 1, 2, 0x100, 0x10, u"Folder"};
         return VdaCreateCatalogNode(&node, out);
       },
       kVdaTagCatalogNode},
      {[](VdaObject* out) {
         VdaCatalogColumn column{60, 1, u"サイズ", 3, 1};
         return VdaCreateCatalogColumn(&column, out);
       },
       kVdaTagCatalogColumn},
      {[](VdaObject* out) {
         VdaCatalogLocation location{2, 5, 6, 0, u"C:\\"};
         return VdaCreateCatalogLocation(&location, out);
       },
       kVdaTagCatalogLocation},
      {[](VdaObject* out) {
         VdaCatalogStatus status{4, 0, 0, u"free", 0};
         return VdaCreateCatalogStatus(&status, out);
       },
       kVdaTagCatalogStatus},
  };
  for (const auto& maker : makers) {
    VdaObject object = nullptr;
    ASSERT_EQ(maker.make(&object), 0);
    ASSERT_EQ(VdaGetObjectTag(object, &tag), 0);
    EXPECT_EQ(tag, maker.tag);
    EXPECT_EQ(VdaFreeObject(object), 0);
  }
  EXPECT_EQ(VdaFreeObject(item), 0);
}

// The tag and the size in one look-up answer what the two single queries
// answer (a text's size in UTF-16 units); a freed object has neither.
TEST_F(VdaCatalogObjectsTest, TagAndSizeTogetherAnswerAsTheSingleQueries) {
  VdaObject item = MakeItem(u"a.txt", nullptr);
  VdaObject text = nullptr;
  ASSERT_EQ(VdaObjectFromText(u"abc", 0, 0, &text), 0);
  VdaObject bytes = nullptr;
  ASSERT_EQ(VdaCreateObject(0, kVdaTagBinary, 12, &bytes), 0);
  VdaObject list = nullptr;
  ASSERT_EQ(VdaCreateList(&item, 1, &list), 0);
  for (VdaObject object : {item, text, bytes, list}) {
    // The two pairs start from different values, 0 and 1, so queries that report success but write
    // nothing cannot pass as equal.
    uint32_t tag = 0, size = 0, oneTag = 1, oneSize = 1;
    ASSERT_EQ(VdaGetObjectTagAndSize(object, &tag, &size), 0);
    ASSERT_EQ(VdaGetObjectTag(object, &oneTag), 0);
    ASSERT_EQ(VdaGetObjectSize(object, &oneSize), 0);
    EXPECT_EQ(tag, oneTag);
    EXPECT_EQ(size, oneSize);
  }
  uint32_t size = 0;
  // Either result may be left out by passing null; 12 is the size asked for when the object was
  // made.
  ASSERT_EQ(VdaGetObjectTagAndSize(bytes, nullptr, &size), 0);
  EXPECT_EQ(size, 12u);
  for (VdaObject object : {list, item, text, bytes}) EXPECT_EQ(VdaFreeObject(object), 0);
  uint32_t tag = 0;
  // The value of bytes is stale here, and the query has to notice that and answer with a negative
  // result.
  EXPECT_LT(VdaGetObjectTagAndSize(bytes, &tag, &size), 0);
  EXPECT_LT(VdaGetObjectTagAndSize(nullptr, &tag, &size), 0);
}

TEST_F(VdaCatalogObjectsTest, ACopyPointsIntoItsOwnBytesAndAListCopyHoldsItsEntries) {
  VdaObject item = MakeItem(u"a.txt", nullptr);
  VdaObject copy = nullptr;
  ASSERT_EQ(VdaDuplicateObject(item, &copy), 0);
  ASSERT_NE(copy, item);
  const auto* fields = static_cast<const VdaCatalogItem*>(copy);
  // A plain copy of the bytes would leave this pointer aimed at the text inside item, so the
  // duplicate must have its text pointers moved to its own bytes.
  EXPECT_TRUE(Inside(copy, fields->columns[1]));
  EXPECT_EQ(std::u16string(fields->columns[1]), u"a.txt");
  EXPECT_EQ(fields->columns[2], nullptr);

  VdaObject list = nullptr;
  ASSERT_EQ(VdaCreateList(&copy, 1, &list), 0);
  VdaObject listCopy = nullptr;
  ASSERT_EQ(VdaDuplicateObject(list, &listCopy), 0);
  // Three holders keep copy alive here: the caller, list and listCopy. The next two frees drop the
  // first two, and freeing listCopy drops the last, after which the tag query fails.
  EXPECT_EQ(VdaFreeObject(list), 0);
  EXPECT_EQ(VdaFreeObject(copy), 0);
  // The list copy keeps the item alive on its own.
  uint32_t tag = 0;
  EXPECT_EQ(VdaGetObjectTag(copy, &tag), 0);
  EXPECT_EQ(VdaFreeObject(listCopy), 0);
  EXPECT_EQ(VdaGetObjectTag(copy, &tag), kVdaErrBadObject);
  EXPECT_EQ(VdaFreeObject(item), 0);
  EXPECT_EQ(VdaDuplicateObject(nullptr, &copy), kVdaErrBadObject);
}

TEST_F(VdaCatalogObjectsTest, GrowingMovesTheObjectWithItsTextsAndRefusesSharedObjects) {
  VdaObject item = MakeItem(u"grown", nullptr);
  const uint32_t marker = 0xABCD1234u;
  // The handle is passed in and out: after a successful append only grown may be used and freed,
  // as item may name bytes that have moved.
  VdaObject grown = item;
  ASSERT_EQ(VdaObjectAppend(&grown, &marker, sizeof marker), 0);
  uint32_t size = 0;
  ASSERT_EQ(VdaGetObjectSize(grown, &size), 0);
  uint32_t last = 0;
  // The appended bytes are the last ones of the new size. They are copied out because that offset
  // need not be aligned for a uint32_t.
  std::memcpy(&last, static_cast<const uint8_t*>(grown) + size - sizeof last, sizeof last);
  EXPECT_EQ(last, marker);
  const auto* fields = static_cast<const VdaCatalogItem*>(grown);
  EXPECT_TRUE(Inside(grown, fields->columns[1]));
  EXPECT_EQ(std::u16string(fields->columns[1]), u"grown");

  // With a second reference another holder could be left with the old address if the object moved,
  // so the append must refuse and leave the handle unchanged. The two frees below match the
  // creation and this added reference.
  VdaAddObjectReference(grown);
  VdaObject shared = grown;
  EXPECT_EQ(VdaObjectAppend(&shared, nullptr, 8), kVdaErrBadObject);
  EXPECT_EQ(shared, grown);
  VdaFreeObject(grown);
  EXPECT_EQ(VdaFreeObject(grown), 0);
}

// Memory running out while an object grows leaves the object as it was,
// still the caller's.
TEST_F(VdaCatalogObjectsTest, AGrowthThatFindsNoMemoryKeepsTheObject) {
  VdaObject item = MakeItem(u"kept", nullptr);
  uint32_t size = 0;
  ASSERT_EQ(VdaGetObjectSize(item, &size), 0);
  VdaObject grown = item;
  {
    // The inner scope ends the allocation failure before the checks that follow. The figure is the
    // object's present size plus the 4096 bytes asked for.
    FailingAllocations failing(size + 4096);
    EXPECT_THROW(VdaObjectAppend(&grown, nullptr, 4096), std::bad_alloc);
  }
  EXPECT_EQ(grown, item);
  uint32_t after = 0;
  ASSERT_EQ(VdaGetObjectSize(item, &after), 0);
  EXPECT_EQ(after, size);
  EXPECT_EQ(std::u16string(static_cast<const VdaCatalogItem*>(item)->columns[1]), u"kept");
  EXPECT_EQ(VdaFreeObject(item), 0);
}

TEST_F(VdaCatalogObjectsTest, TheOwnerWindowOptionReadsBackWhatWasSet) {
  HWND before = nullptr;
  // The option outlives the test, so the earlier value is kept and put back before the window is
  // destroyed; otherwise the option would go on naming a dead window.
  ASSERT_EQ(VdaGetOption218(0, &before), 0);
  HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_EQ(VdaSetOption218(0, window), 0);
  HWND read = nullptr;
  EXPECT_EQ(VdaGetOption218(0, &read), 0);
  EXPECT_EQ(read, window);
  EXPECT_EQ(VdaGetOption218(0, nullptr), kVdaErrBadObject);
  VdaSetOption218(0, before);
  DestroyWindow(window);
}

}  // namespace
