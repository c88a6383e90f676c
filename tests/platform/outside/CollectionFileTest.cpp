// The file viewer stand-in's collection file: what is written is read back
// whole, and a file cut anywhere, or with bytes after its last entry, is
// refused.
#include <gtest/gtest.h>

#include <vector>

#include "outside/CollectionFile.h"

namespace {

// The first entry fills its fields with values that are easy to lose, such as a negative time; the
// second has just a name, so empty fields are written and read too.
std::vector<outside::CollectionEntry> Sample() {
  outside::CollectionEntry first;
  first.fileName = u"見積.bdt";
  first.title = u"見積書";
  first.updater = u"山田";
  first.date = u"2024/3/5 9:7:0";
  first.writeTime = -12345678901234;
  // This needs more than 32 bits: cut to 32, it would come back as 2.
  first.size = 0x100000002;
  first.width = 59500;
  first.height = 84200;
  first.bitmap = {1, 2, 3};
  first.picture = {4, 0, 0, 0, 'G', 'I', 'F', '8'};
  outside::CollectionEntry second;
  second.fileName = u"empty.BDD";
  return {first, second};
}

TEST(CollectionFile, WhatIsWrittenIsReadBack) {
  const std::vector<outside::CollectionEntry> entries = Sample();
  const std::optional<std::vector<outside::CollectionEntry>> read =
      outside::ReadCollection(outside::WriteCollection(entries));
  ASSERT_TRUE(read.has_value());
  // Asserted before the loop, which indexes the read entries by the count of the written ones.
  ASSERT_EQ(read->size(), 2u);
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    const outside::CollectionEntry& a = entries[i];
    const outside::CollectionEntry& b = (*read)[i];
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.updater, b.updater);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.writeTime, b.writeTime);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.bitmap, b.bitmap);
    EXPECT_EQ(a.picture, b.picture);
  }
  EXPECT_TRUE((*read)[0].HasPreview());
  EXPECT_FALSE((*read)[1].HasPreview());
}

TEST(CollectionFile, ACutOrLongerFileIsRefused) {
  const std::vector<uint8_t> bytes = outside::WriteCollection(Sample());
  // The cuts run from an empty file to one byte short; the full length is left out because it must
  // be accepted.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(outside::ReadCollection({bytes.data(), cut}).has_value());
  }
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(outside::ReadCollection(longer).has_value());
  // The length stays right here, so the refusal can come from nothing but the changed first byte.
  std::vector<uint8_t> otherMagic = bytes;
  otherMagic[0] = 'X';
  EXPECT_FALSE(outside::ReadCollection(otherMagic).has_value());
}

}  // namespace
