// Damaged compound files give STG_E_ errors, never a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "CompoundFileExerciser.h"
#include "StorageTestSupport.h"
#include "com/Storage.h"

using namespace storagetest;

namespace {

// Little-endian. The top byte is widened to unsigned before the shift, because a byte of 0x80 or
// more shifted by 24 would not fit a signed int.
uint32_t GetU32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
void SetU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kSector = 512;
constexpr size_t kEntrySize = 128;

// The header fills the first 512 bytes, so sector 0 starts at 512 and sector 1 at 1024.
size_t SectorOffset(uint32_t sector) { return (sector + 1) * kSector; }

// Where things are in a small version 3 file (one allocation table sector).
struct Layout {
  // A reference, so a Layout sees the changes made to the image and must not outlive it.
  const Bytes& image;
  // The header's slot at 0x4C names the allocation table sector, which holds four bytes for each
  // sector. With the table in sector 0, the entry of sector 5 is at 512 + 20 = 532.
  size_t FatEntry(uint32_t sector) const { return SectorOffset(GetU32(image, 0x4C)) + 4 * sector; }
  uint32_t Next(uint32_t sector) const { return GetU32(image, FatEntry(sector)); }
  uint32_t DirectoryStart() const { return GetU32(image, 0x30); }
  // The file offset of the directory entry named name (the root is entry 0).
  size_t Entry(std::u16string_view name) const {
    size_t id = 0;
    // Follows the directory's chain through the allocation table until the end mark 0xFFFFFFFE.
    // Each sector holds 512 / 128 = 4 entries.
    for (uint32_t s = DirectoryStart(); s != 0xFFFFFFFE; s = Next(s)) {
      for (size_t i = 0; i < kSector / kEntrySize; ++i, ++id) {
        size_t at = SectorOffset(s) + i * kEntrySize;
        std::u16string entryName;
        // Takes the low byte of each UTF-16 unit and stops at the first zero, which is enough for
        // the plain ASCII names of the sample.
        for (size_t c = 0; c < 32 && image[at + 2 * c]; ++c) entryName.push_back(image[at + 2 * c]);
        if (entryName == name) return at;
      }
    }
    ADD_FAILURE() << "no entry";
    // Offset 0 is the header. The failure is already recorded, so the test fails even though the
    // damage then lands there.
    return 0;
  }
  // Turns the offset from Entry back into a directory index by finding the sector that contains
  // it, with four ids for each sector passed. The third entry of the second directory sector gives
  // 4 + 2 = 6.
  uint32_t EntryId(std::u16string_view name) const {
    size_t at = Entry(name);
    size_t id = 0;
    for (uint32_t s = DirectoryStart(); s != 0xFFFFFFFE; s = Next(s), id += 4) {
      if (at >= SectorOffset(s) && at < SectorOffset(s) + kSector) {
        return static_cast<uint32_t>(id + (at - SectorOffset(s)) / kEntrySize);
      }
    }
    return 0;
  }
};

// A small file with a mini stream, a stream in regular sectors and a
// sub-storage.
Bytes SampleImage() {
  Ref<ILockBytes> bytes;
  EXPECT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()));
  {
    // The storage is released at the end of this block, before the size is taken and the bytes are
    // read, so whatever it writes while closing is in the image.
    Ref<IStorage> root;
    EXPECT_EQ(S_OK,
              StgCreateDocfileOnILockBytes(
                  bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Out()));
    // 100 bytes are below the 4096-byte cutoff and go to the mini stream. The 5000 bytes of Big
    // take ten regular sectors, which gives the chain damages something to bend.
    WriteStream(root.get(), u"Small", MakeContent(100, 40));
    WriteStream(root.get(), u"Big", MakeContent(5000, 41));
    WriteStream(root.get(), u"Sub/In", MakeContent(10, 42));
  }
  STATSTG stat{};
  EXPECT_EQ(S_OK, bytes->Stat(&stat, STATFLAG_NONAME));
  Bytes image(stat.cbSize.QuadPart);
  ULONG read = 0;
  EXPECT_EQ(S_OK, bytes->ReadAt(ULARGE_INTEGER{}, image.data(), image.size(), &read));
  return image;
}

HRESULT OpenImage(const Bytes& image, Ref<ILockBytes>& bytes, Ref<IStorage>& storage) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, image.size());
  std::memcpy(GlobalLock(block), image.data(), image.size());
  GlobalUnlock(block);
  // TRUE hands the block to the byte array, which frees it with its last reference.
  EXPECT_EQ(S_OK, CreateILockBytesOnHGlobal(block, TRUE, bytes.Out()));
  return StgOpenStorageOnILockBytes(bytes.get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                    0, storage.Out());
}

// One way to damage the sample and the errors it must give. Rows whose open fails leave the last
// two fields out, so stream is null and the test stops after the open.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  HRESULT openResult;
  // When the file opens: the stream that must fail, and how.
  const char16_t* stream;
  HRESULT streamResult;
};

// Header offsets used below: 0x1A version, 0x1C byte order, 0x2C number of allocation table
// sectors, 0x30 first directory sector. Within a directory entry: 0x40 name length, 0x42 type,
// 0x44 left sibling, 0x4C child, 0x74 first sector, 0x78 size.
const Damage kDamages[] = {
    {"shorter than a header", [](Bytes& b) { b.resize(300); }, STG_E_FILEALREADYEXISTS},
    {"truncated after the header",
     [](Bytes& b) { b.resize(SectorOffset(Layout{b}.DirectoryStart())); }, STG_E_DOCFILECORRUPT},
    {"wrong byte order mark", [](Bytes& b) { b[0x1C] = 0xFF; }, STG_E_INVALIDHEADER},
    {"version 4 with 512-byte sectors", [](Bytes& b) { b[0x1A] = 4; }, STG_E_INVALIDHEADER},
    {"allocation table loop in the directory",
     [](Bytes& b) {
       Layout l{b};
       // The first directory sector names itself as its successor, so its chain never ends.
       SetU32(b, l.FatEntry(l.DirectoryStart()), l.DirectoryStart());
     },
     STG_E_DOCFILECORRUPT},
    {"allocation table loop in a stream",
     [](Bytes& b) {
       Layout l{b};
       uint32_t start = GetU32(b, l.Entry(u"Big") + 0x74);
       // The second sector of Big leads back to the first. Opening does not follow stream chains,
       // so only reading the stream finds the loop.
       SetU32(b, l.FatEntry(l.Next(start)), start);
     },
     S_OK, u"Big", STG_E_DOCFILECORRUPT},
    {"directory cycle",
     [](Bytes& b) {
       Layout l{b};
       // The storage becomes its own child, which would send a walk of the tree round for ever.
       SetU32(b, l.Entry(u"Sub") + 0x4C, l.EntryId(u"Sub"));
     },
     STG_E_DOCFILECORRUPT},
    {"sibling pointing back at the root",
     [](Bytes& b) { SetU32(b, Layout{b}.Entry(u"Small") + 0x44, 0); }, STG_E_DOCFILECORRUPT},
    {"directory sector out of range", [](Bytes& b) { SetU32(b, 0x30, 0x00FFFFFF); },
     STG_E_DOCFILECORRUPT},
    {"allocation table sector out of range", [](Bytes& b) { SetU32(b, 0x4C, 0xFFFFFFF0); },
     STG_E_DOCFILECORRUPT},
    {"more allocation table sectors than the file has", [](Bytes& b) { SetU32(b, 0x2C, 5000); },
     STG_E_DOCFILECORRUPT},
    {"stream sector out of range",
     [](Bytes& b) { SetU32(b, Layout{b}.Entry(u"Big") + 0x74, 99999); }, S_OK, u"Big",
     STG_E_DOCFILECORRUPT},
    {"stream larger than the file",
     [](Bytes& b) { SetU32(b, Layout{b}.Entry(u"Big") + 0x78, 100000000); }, S_OK, u"Big",
     STG_E_DOCFILECORRUPT},
    {"mini sector out of range",
     [](Bytes& b) { SetU32(b, Layout{b}.Entry(u"Small") + 0x74, 0xFFFF); }, S_OK, u"Small",
     STG_E_DOCFILECORRUPT},
    {"name length past the name field", [](Bytes& b) { b[Layout{b}.Entry(u"Small") + 0x40] = 66; },
     STG_E_DOCFILECORRUPT},
    {"unknown element type", [](Bytes& b) { b[Layout{b}.Entry(u"Sub") + 0x42] = 7; },
     STG_E_DOCFILECORRUPT},
    {"root entry missing", [](Bytes& b) { b[Layout{b}.Entry(u"Root Entry") + 0x42] = 1; },
     STG_E_DOCFILECORRUPT},
};

TEST(CompoundFileCorruptionTest, DamageGivesTheFormatsErrors) {
  const Bytes sample = SampleImage();
  {
    Ref<ILockBytes> bytes;
    Ref<IStorage> storage;
    // The undamaged sample must open, or the errors below would prove nothing about the damage.
    ASSERT_EQ(S_OK, OpenImage(sample, bytes, storage));
  }
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    Bytes image = sample;
    damage.apply(image);
    Ref<ILockBytes> bytes;
    Ref<IStorage> storage;
    // An ASSERT, since the reads below need an open storage. A mismatch therefore also skips the
    // remaining damages.
    ASSERT_EQ(damage.openResult, OpenImage(image, bytes, storage));
    if (!damage.stream) continue;
    Bytes content;
    EXPECT_EQ(damage.streamResult, ReadStream(storage.get(), damage.stream, &content));
    // The rest of the file stays readable.
    EXPECT_EQ(S_OK, ReadStream(storage.get(), u"Sub/In", &content));
    EXPECT_EQ(MakeContent(10, 42), content);
  }
}

TEST(CompoundFileCorruptionTest, EveryTruncationAndEveryHeaderByteIsHandled) {
  const Bytes sample = SampleImage();
  // A step of 97 does not divide the sector size, so the cuts fall at changing places within
  // sectors. The first size is 0, an empty file.
  for (size_t size = 0; size < sample.size(); size += 97) {
    HRESULT hr = ExerciseCompoundFile(sample.data(), size);
    // Storage errors have the form 0x8003xxxx, as STG_E_DOCFILECORRUPT does with 0x80030109. Any
    // other failure, such as E_OUTOFMEMORY (0x8007000E), fails the test.
    EXPECT_TRUE(SUCCEEDED(hr) || (static_cast<uint32_t>(hr) & 0xFFFF0000u) == 0x80030000u)
        << size << " " << std::hex << hr;
  }
  for (size_t at = 0; at < 512; ++at) {
    Bytes image = sample;
    // XOR with a non-zero value always changes the byte. Each round starts from a fresh copy, so
    // only one header byte is wrong at a time.
    image[at] ^= 0xA5;
    HRESULT hr = ExerciseCompoundFile(image.data(), image.size());
    EXPECT_TRUE(SUCCEEDED(hr) || (static_cast<uint32_t>(hr) & 0xFFFF0000u) == 0x80030000u)
        << at << " " << std::hex << hr;
  }
}

TEST(CompoundFileCorruptionTest, CorpusReplaysCleanly) {
  // The fuzz target's seed corpus: valid files and damaged ones.
  const std::filesystem::path corpus = std::filesystem::path(BW_STORAGE_CORPUS_DIR);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    Bytes image{std::istreambuf_iterator<char>(in), {}};
    HRESULT hr = ExerciseCompoundFile(image.data(), image.size());
    EXPECT_TRUE(SUCCEEDED(hr) || (static_cast<uint32_t>(hr) & 0xFFFF0000u) == 0x80030000u)
        << entry.path() << " " << std::hex << hr;
    ++files;
  }
  // Keeps an empty corpus directory from passing unnoticed.
  EXPECT_GE(files, 4u);
}

}  // namespace
