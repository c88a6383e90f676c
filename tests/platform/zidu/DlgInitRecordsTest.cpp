// The reader of dialog-initialisation records: each record's id, message
// and body as the bytes lay them out, and data that passes its end or
// lacks its closing 0 id refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zidu/DlgInitRecords.h"

namespace {

TEST(DlgInitRecords, EachRecordIsReadFromItsLittleEndianHead) {
  // Control 0x0102, message 0x0403 (a 16-bit list box string), 3 bytes;
  // control 7, message 0x0376, no bytes; then the closing 0 id.
  const std::vector<BYTE> data = {0x02, 0x01, 0x03, 0x04, 3,    0, 0, 0, 'a', 'b', 'c',
                                  0x07, 0x00, 0x76, 0x03, 0,    0, 0, 0, 0,   0};
  std::vector<DlgInitRecord> records;
  ASSERT_TRUE(ParseDlgInitRecords(data, &records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].id, 0x0102);
  EXPECT_EQ(records[0].message, 0x0403);
  EXPECT_EQ(std::string(records[0].body.begin(), records[0].body.end()), "abc");
  EXPECT_EQ(records[0].whole.data(), data.data());
  EXPECT_EQ(records[0].whole.size(), 11u);
  EXPECT_EQ(records[1].id, 7);
  EXPECT_EQ(records[1].message, 0x0376);
  EXPECT_TRUE(records[1].body.empty());
  EXPECT_EQ(records[1].whole.data(), data.data() + 11);
  EXPECT_EQ(records[1].whole.size(), 8u);
}

TEST(DlgInitRecords, DataThatPassesItsEndOrLacksItsClosingIdIsRefused) {
  struct Case {
    const char* what;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0}},
      {"no closing id", {1, 0, 0, 0, 0, 0, 0, 0}},
      {"a head cut short", {1, 0, 0, 0, 0, 0}},
      {"a length one past the end", {1, 0, 0, 0, 2, 0, 0, 0, 'x', 0}},
      {"a length near 2^32", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DlgInitRecord> records(1);
    EXPECT_FALSE(ParseDlgInitRecords(c.data, &records));
    EXPECT_TRUE(records.empty());
  }
  // The closing id alone is whole data without records.
  std::vector<DlgInitRecord> records(1);
  EXPECT_TRUE(ParseDlgInitRecords(std::vector<BYTE>{0, 0}, &records));
  EXPECT_TRUE(records.empty());
}

}  // namespace
