// Files we write are read by independent readers (Debian's python3-olefile
// and libgsf's gsf), and files gsf writes are read by us, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "StorageTestSupport.h"
#include "TestSupport.h"
#include "com/Storage.h"
#include "win/Text.h"

using namespace storagetest;

namespace {

const std::string kPython = "/usr/bin/python3";
const std::string kGsf = "/usr/bin/gsf";

// The contents are not stored here. They are made from the size and the row's index,
// MakeContent(size, i), so writer and checker must walk this table in the same order. In path, '/'
// separates storages from the stream's own name.
struct InteropStream {
  const char16_t* path;
  size_t size;
};

// Streams of the sizes around the format's boundaries (mini stream cutoff
// 4096, sector size 512), nested storages and Japanese names.
constexpr InteropStream kInteropStreams[] = {
    {u"Empty", 0},
    {u"Hundred", 100},
    {u"文書/図形データ", 4095},
    {u"文書/下位/Exact", 4096},
    {u"文書/下位/最深/Large", 300000},
    {u"Large", 300000},
};

// All sixteen bytes differ, so a byte order mixed up on disk shows in the text form that the
// olefile test compares.
constexpr CLSID kRootClass = com::MakeGuid("12345678-9ABC-DEF0-1122-334455667788");
constexpr CLSID kSubClass = com::MakeGuid("0A0B0C0D-1A1B-2C2D-3E3F-404142434445");
constexpr DWORD kSubStateBits = 0x00C0FFEE;
// 2020-01-02 03:04:05 UTC.
constexpr FILETIME kSubModified{static_cast<DWORD>(132224078450000000ull),
                                static_cast<DWORD>(132224078450000000ull >> 32)};

std::string Utf8(std::u16string_view text) { return win::WideToUtf8(text); }

// Two lower-case digits a byte, as Python's data.hex() prints them: 0xAF gives 0xAF >> 4 = 10,
// "a", then 0xAF & 15 = 15, "f".
std::string Hex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// Writes every row of kInteropStreams, then class, state bits and modification time of the storage
// 文書, and returns the file's path. It uses EXPECT because ASSERT needs a function returning void,
// so the path comes back even after a failed step. The root reference ends with the function,
// which closes the exclusively opened file before a caller hands it to another program.
std::string WriteInteropFile(const std::string& name) {
  std::string path = testsupport::TempRoot() + "/" + name;
  Ref<IStorage> root;
  EXPECT_EQ(S_OK,
            StgCreateDocfile(WindowsPath(path).c_str(),
                             STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Out()));
  EXPECT_EQ(S_OK, root->SetClass(kRootClass));
  for (size_t i = 0; i < std::size(kInteropStreams); ++i) {
    WriteStream(root.get(), kInteropStreams[i].path, MakeContent(kInteropStreams[i].size, i));
  }
  Ref<IStorage> sub;
  // The streams written above have already brought 文書 into being, so it is opened here, not
  // created.
  EXPECT_EQ(S_OK, root->OpenStorage(u"文書", nullptr, kElementMode, nullptr, 0, sub.Out()));
  EXPECT_EQ(S_OK, sub->SetClass(kSubClass));
  // The mask names the bits to change; with all of them set, the whole state value is replaced.
  EXPECT_EQ(S_OK, sub->SetStateBits(kSubStateBits, ~DWORD{0}));
  // The storage is let go before its parent sets its time, so nothing done through sub comes after
  // the time that the test expects to read back.
  sub.Reset();
  EXPECT_EQ(S_OK, root->SetElementTimes(u"文書", nullptr, nullptr, &kSubModified));
  EXPECT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  return path;
}

// What olefile sees: one line per element, "stream <path> <size> <hex>" or
// "storage <path> <clsid> <state bits> <modified>", and the root's class.
constexpr char kOlefileLister[] = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
out = []
out.append("root %s" % ole.root.clsid)
for path in ole.listdir(streams=True, storages=True):
    entry = ole.direntries[ole._find(path)]
    name = "/".join(path)
    if entry.entry_type == olefile.STGTY_STREAM:
        data = ole.openstream(path).read()
        out.append("stream %s %d %s" % (name, len(data), data.hex()))
    else:
        out.append("storage %s %s %d %d" % (name, entry.clsid, entry.dwUserFlags, entry.modifyTime))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
)";

// Indexes the lister's output by the first two words of each line and keeps the whole line as the
// value: "stream Hundred 100 ..." is found under "stream Hundred". A name with a blank would be
// cut at the blank, so the streams tested have none. A later line with the same key replaces the
// earlier one.
std::map<std::string, std::string> LinesByKey(const std::string& text) {
  std::map<std::string, std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, name;
    fields >> kind >> name;
    lines[kind + " " + name] = line;
  }
  return lines;
}

TEST(CompoundFileInteropTest, OlefileListsAndReadsWhatWeWrite) {
  if (!ProgramExists(kPython)) GTEST_SKIP() << "python3-olefile is not installed";
  std::string path = WriteInteropFile("olefile.cfb");
  ToolResult result = RunTool({kPython, "-c", kOlefileLister, path});
  ASSERT_EQ(0, result.exitCode) << result.output;
  auto lines = LinesByKey(result.output);
  // The root line has just two words, so its key is the complete line and counting the key also
  // checks the class.
  EXPECT_EQ(1u, lines.count("root 12345678-9ABC-DEF0-1122-334455667788"));
  for (size_t i = 0; i < std::size(kInteropStreams); ++i) {
    const auto& s = kInteropStreams[i];
    std::string key = "stream " + Utf8(s.path);
    // For the stream Empty this ends in "0 " with a trailing blank, which matches the lister's
    // format string when the hex part is empty.
    std::string expected = key + " " + std::to_string(s.size) + " " + Hex(MakeContent(s.size, i));
    // EXPECT_TRUE on a comparison keeps the data out of the failure message; the 300000-byte
    // streams have 600000 hex digits each. A key that was not listed reads as an empty line and
    // fails here.
    EXPECT_TRUE(lines[key] == expected) << "stream " << key << " differs";
  }
  // The numbers are kSubStateBits in decimal (0x00C0FFEE is 12648430) and kSubModified as one
  // 64-bit count of 100 ns steps since 1601.
  EXPECT_EQ("storage 文書 0A0B0C0D-1A1B-2C2D-3E3F-404142434445 12648430 132224078450000000",
            lines["storage 文書"]);
  EXPECT_EQ(1u, lines.count("storage 文書/下位/最深"));
  // Six streams, the root line, and the storages 文書, 文書/下位 and 文書/下位/最深 make ten.
  EXPECT_EQ(std::size(kInteropStreams) + 4, lines.size());  // root line and three storages
}

TEST(CompoundFileInteropTest, OlefileReadsManyElementsAcrossSeveralTableSectors) {
  // 300 streams need 75 directory sectors and several mini table sectors.
  if (!ProgramExists(kPython)) GTEST_SKIP() << "python3-olefile is not installed";
  constexpr size_t kCount = 300;
  std::string path = testsupport::TempRoot() + "/many.cfb";
  {
    // The inner scope releases the root before Python opens the file, as it was created for
    // exclusive use.
    Ref<IStorage> root;
    ASSERT_EQ(S_OK,
              StgCreateDocfile(WindowsPath(path).c_str(),
                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Out()));
    for (size_t i = 0; i < kCount; ++i) {
      std::u16string name = u"s" + win::Utf8ToWide(std::to_string(i));
      // The sizes climb by 37 and wrap at 5000: stream 110 has 4070 bytes, 111 has 4107, and 136
      // starts again at 32. Both sides of the 4096-byte cutoff are therefore filled many times,
      // with neighbours in different places.
      WriteStream(root.get(), name, MakeContent(i * 37 % 5000, i));
    }
  }
  ToolResult result = RunTool({kPython, "-c", kOlefileLister, path});
  ASSERT_EQ(0, result.exitCode);
  auto lines = LinesByKey(result.output);
  ASSERT_EQ(kCount + 1, lines.size());
  for (size_t i = 0; i < kCount; ++i) {
    std::string key = "stream s" + std::to_string(i);
    size_t size = i * 37 % 5000;
    EXPECT_TRUE(lines[key] == key + " " + std::to_string(size) + " " + Hex(MakeContent(size, i)))
        << key;
  }
}

TEST(CompoundFileInteropTest, GsfListsAndReadsWhatWeWrite) {
  if (!ProgramExists(kGsf)) GTEST_SKIP() << "libgsf-bin is not installed";
  std::string path = WriteInteropFile("gsf.cfb");
  ToolResult list = RunTool({kGsf, "list", path});
  ASSERT_EQ(0, list.exitCode);
  std::map<std::string, std::string> sizes;
  std::istringstream in(list.output);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> tokens;
    for (std::string t; fields >> t;) tokens.push_back(t);
    // Rows that start with "f" are streams; the path is the last word and the size the one before
    // it. Headings and folder rows are passed over, and the length test comes first so that the
    // indexing stays in range.
    if (tokens.size() >= 3 && tokens[0] == "f") sizes[tokens.back()] = tokens[tokens.size() - 2];
  }
  ASSERT_EQ(std::size(kInteropStreams), sizes.size()) << list.output;
  for (size_t i = 0; i < std::size(kInteropStreams); ++i) {
    const auto& s = kInteropStreams[i];
    EXPECT_EQ(std::to_string(s.size), sizes[Utf8(s.path)]) << Utf8(s.path);
    ToolResult cat = RunTool({kGsf, "cat", path, Utf8(s.path)});
    ASSERT_EQ(0, cat.exitCode);
    Bytes expected = MakeContent(s.size, i);
    // The string is built from the byte range, so zero bytes in the content are compared as well.
    EXPECT_TRUE(cat.output == std::string(expected.begin(), expected.end())) << Utf8(s.path);
  }
}

TEST(CompoundFileInteropTest, WeReadWhatGsfWrites) {
  if (!ProgramExists(kGsf)) GTEST_SKIP() << "libgsf-bin is not installed";
  namespace fs = std::filesystem;
  std::string folder = testsupport::TempRoot() + "/gsfsource";
  for (size_t i = 0; i < std::size(kInteropStreams); ++i) {
    fs::path file = fs::path(folder) / fs::u8path(Utf8(kInteropStreams[i].path));
    // Makes the source folder itself for the first row, and the nested ones that stand for
    // storages later.
    fs::create_directories(file.parent_path());
    Bytes bytes = MakeContent(kInteropStreams[i].size, i);
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before gsf reads it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::string made = testsupport::TempRoot() + "/bygsf.ole";
  ASSERT_EQ(0, RunTool({kGsf, "createole", made, folder}).exitCode);
  // S_FALSE would mean a file that is not a compound file, so only S_OK will do.
  ASSERT_EQ(S_OK, StgIsStorageFile(WindowsPath(made).c_str()));

  Ref<IStorage> root;
  ASSERT_EQ(S_OK, StgOpenStorage(WindowsPath(made).c_str(), nullptr,
                                 STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.Out()));
  for (size_t i = 0; i < std::size(kInteropStreams); ++i) {
    // The packed folder appears as a storage of its own below the root, so each path gets its name
    // in front.
    std::u16string path = std::u16string(u"gsfsource/") + kInteropStreams[i].path;
    Bytes bytes;
    ASSERT_EQ(S_OK, ReadStream(root.get(), path, &bytes)) << Utf8(path);
    EXPECT_TRUE(bytes == MakeContent(kInteropStreams[i].size, i)) << Utf8(path);
  }
}

}  // namespace
