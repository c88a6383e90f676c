// The walk over a metafile's records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win/Metafile.h"

namespace {

void Put(std::vector<BYTE>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A metafile of the given records (function, parameter words), its header
// and end record included.
std::vector<BYTE> Metafile(const std::vector<std::pair<WORD, std::vector<WORD>>>& records) {
  std::vector<BYTE> body;
  for (const auto& [function, params] : records) {
    Put(body, static_cast<uint32_t>(3 + params.size()), 4);
    Put(body, function, 2);
    for (WORD w : params) Put(body, w, 2);
  }
  Put(body, 3, 4);
  Put(body, META_EOF, 2);
  std::vector<BYTE> out;
  Put(out, 1, 2);  // in memory
  Put(out, 9, 2);  // header words
  Put(out, 0x300, 2);
  Put(out, static_cast<uint32_t>((18 + body.size()) / 2), 4);
  Put(out, 2, 2);  // objects
  Put(out, 0, 4);
  Put(out, 0, 2);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

struct Seen {
  std::vector<WORD> functions;
  std::vector<std::vector<WORD>> params;
  int objects = -1;
  size_t stopAfter = 0;  // 0: never stop
};

int Record(HDC, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
  auto* seen = reinterpret_cast<Seen*>(data);
  EXPECT_NE(table, nullptr);
  seen->functions.push_back(record->rdFunction);
  seen->params.emplace_back(record->rdParm, record->rdParm + (record->rdSize - 3));
  seen->objects = objects;
  return seen->stopAfter == 0 || seen->functions.size() < seen->stopAfter;
}

TEST(Metafile, EnumMetaFileHandsEachRecordOverUpToTheEnd) {
  const std::vector<BYTE> bytes = Metafile({{META_ESCAPE, {MFCOMMENT, 2, 0x6261}}, {0x0103, {8}}});
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
  Seen seen;
  EXPECT_TRUE(EnumMetaFile(nullptr, metafile, Record, reinterpret_cast<LPARAM>(&seen)));
  EXPECT_EQ(seen.functions, (std::vector<WORD>{META_ESCAPE, 0x0103}));
  EXPECT_EQ(seen.params[0], (std::vector<WORD>{MFCOMMENT, 2, 0x6261}));
  EXPECT_EQ(seen.params[1], (std::vector<WORD>{8}));
  EXPECT_EQ(seen.objects, 2);

  Seen first;
  first.stopAfter = 1;
  EXPECT_FALSE(EnumMetaFile(nullptr, metafile, Record, reinterpret_cast<LPARAM>(&first)));
  EXPECT_EQ(first.functions.size(), 1u);
  DeleteMetaFile(metafile);
  EXPECT_FALSE(EnumMetaFile(nullptr, metafile, Record, 0));  // stale handle
}

TEST(Metafile, RecordsThatDoNotFitTheirBytesEndTheWalk) {
  struct Case {
    const char* what;
    size_t sizeWordAt;  // the record size field to damage
    uint32_t words;
    size_t cut;  // bytes removed from the end
  };
  const std::vector<BYTE> good = Metafile({{META_ESCAPE, {MFCOMMENT, 2, 0x6261}}, {0x0103, {8}}});
  const Case cases[] = {
      {"size past the end", 18, 0x7FFFFFFF, 0},
      {"size below the record header", 18, 2, 0},
      {"end record cut off", 0, 0, 4},
      {"header only, cut", 0, 0, good.size() - 10},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = good;
    if (c.sizeWordAt) {
      for (int i = 0; i < 4; ++i) bytes[c.sizeWordAt + i] = static_cast<BYTE>(c.words >> (8 * i));
    }
    bytes.resize(bytes.size() - c.cut);
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    Seen seen;
    EXPECT_FALSE(EnumMetaFile(nullptr, metafile, Record, reinterpret_cast<LPARAM>(&seen)))
        << c.what;
    EXPECT_LE(seen.functions.size(), 2u) << c.what;
    DeleteMetaFile(metafile);
  }
}

}  // namespace
