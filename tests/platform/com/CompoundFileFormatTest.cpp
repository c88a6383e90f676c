// The bytes the codec writes: header fields, the directory's red-black
// sibling trees, version 4 files.
#include <gtest/gtest.h>

#include <functional>

#include "StorageTestSupport.h"
#include "TestSupport.h"
#include "com/Storage.h"
#include "storage/CompoundFileReader.h"
#include "storage/CompoundFileWriter.h"

using namespace storagetest;
using namespace com::storage;

namespace {

uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Stream i holds i * 700 bytes, so the first is empty, those up to i = 5 (3500 bytes) stay below
// the 4096-byte cutoff, and from i = 6 (4200 bytes) they need regular sectors.
std::shared_ptr<Element> StorageWithStreams(const std::vector<std::u16string>& names) {
  auto root = std::make_shared<Element>();
  for (size_t i = 0; i < names.size(); ++i) {
    auto stream = std::make_shared<Element>();
    stream->type = ElementType::kStream;
    stream->name = names[i];
    stream->content = std::make_shared<MemoryContent>(MakeContent(i * 700, i));
    root->children.emplace(stream->name, stream);
  }
  return root;
}

TEST(CompoundFileFormatTest, HeaderOfAnEmptyFile) {
  MemoryImageSink sink;
  ASSERT_EQ(S_OK, WriteCompoundFile(Element{}, 3, sink));
  const Bytes& b = sink.bytes;
  // Header, one allocation table sector, one directory sector.
  ASSERT_EQ(3u * 512, b.size());
  EXPECT_EQ((Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}),
            Bytes(b.begin(), b.begin() + 8));
  EXPECT_EQ(0x003E, U16(b, 0x18));
  EXPECT_EQ(3, U16(b, 0x1A));
  EXPECT_EQ(0xFFFE, U16(b, 0x1C));
  // Sector sizes are stored as powers of two: 9 stands for 512 bytes, and the 6 below for mini
  // sectors of 64 bytes.
  EXPECT_EQ(9, U16(b, 0x1E));
  EXPECT_EQ(6, U16(b, 0x20));
  EXPECT_EQ(1u, U32(b, 0x2C));           // allocation table sectors
  EXPECT_EQ(1u, U32(b, 0x30));           // first directory sector
  EXPECT_EQ(4096u, U32(b, 0x38));        // mini stream cutoff
  EXPECT_EQ(0xFFFFFFFEu, U32(b, 0x3C));  // no mini allocation table
  EXPECT_EQ(0xFFFFFFFEu, U32(b, 0x44));  // no index sectors
  EXPECT_EQ(0u, U32(b, 0x4C));           // the table is sector 0
  EXPECT_EQ(0xFFFFFFFFu, U32(b, 0x50));
  // Allocation table: itself, then the directory's one-sector chain.
  EXPECT_EQ(0xFFFFFFFDu, U32(b, 512));
  EXPECT_EQ(0xFFFFFFFEu, U32(b, 516));
  EXPECT_EQ(0xFFFFFFFFu, U32(b, 520));
  // Root entry: "Root Entry", type 5, black, no children, no mini stream.
  const size_t root = 1024;
  EXPECT_EQ(u'R', U16(b, root));
  // The name's length in bytes with its terminator: (10 + 1) * 2.
  EXPECT_EQ(22, U16(b, root + 0x40));
  EXPECT_EQ(5, b[root + 0x42]);
  EXPECT_EQ(1, b[root + 0x43]);
  EXPECT_EQ(0xFFFFFFFFu, U32(b, root + 0x4C));
  EXPECT_EQ(0xFFFFFFFEu, U32(b, root + 0x74));
}

// What the tree check needs of a directory entry. left and right are entry ids, with 0xFFFFFFFF
// for no sibling.
struct DirectoryNode {
  std::u16string name;
  uint8_t color;
  uint32_t left, right;
};

// Checks one sibling tree: in order, no red node with a red child, every
// path with the same number of black nodes, black root. Answers the
// black height, or -1.
int CheckRedBlack(const std::vector<DirectoryNode>& nodes, uint32_t id,
                  std::vector<std::u16string>* order, bool parentRed) {
  // A missing child has black height 0, so a lone black node gives 1.
  if (id == 0xFFFFFFFF) return 0;
  const DirectoryNode& n = nodes[id];
  bool red = n.color == 0;
  if (red && parentRed) return -1;
  int left = CheckRedBlack(nodes, n.left, order, red);
  // Added between the two subtrees, which leaves the names in the tree's own order for the caller
  // to compare.
  order->push_back(n.name);
  int right = CheckRedBlack(nodes, n.right, order, red);
  // A failure below comes up as -1 and is passed on. A black node with two red leaves gets 0 from
  // each side and answers 1; with one black leaf only, it gets 1 and 0 and fails.
  if (left < 0 || right < 0 || left != right) return -1;
  return left + (red ? 0 : 1);
}

TEST(CompoundFileFormatTest, SiblingsFormAValidRedBlackTreeInNameOrder) {
  // Runs through every size up to 40, so that full and partly filled bottom levels of the tree
  // both occur.
  for (size_t count = 1; count <= 40; ++count) {
    SCOPED_TRACE(count);
    std::vector<std::u16string> names;
    // The names differ in length, from 3 to 7 units, because the format orders shorter names
    // first. i = 7 gives "nhhhA". The last letter changes after 26 names: i = 26 gives "naaB".
    for (size_t i = 0; i < count; ++i)
      names.push_back(u"n" + std::u16string(i % 5 + 1, u'a' + i % 26) + char16_t(u'A' + i / 26));
    auto root = StorageWithStreams(names);
    MemoryImageSink sink;
    ASSERT_EQ(S_OK, WriteCompoundFile(*root, 3, sink));
    const Bytes& b = sink.bytes;
    // Our layout keeps the directory in consecutive sectors.
    size_t directory = (U32(b, 0x30) + 1) * 512;
    std::vector<DirectoryNode> nodes;
    // Entry 0 is the root and the streams follow, so there are count + 1 entries.
    for (size_t id = 0; id <= count; ++id) {
      size_t at = directory + id * 128;
      DirectoryNode n;
      // The stored length includes the terminator, which is left out here: "naA" is stored as 8
      // bytes, or 4 units, and 3 are read.
      for (size_t c = 0; c + 1 < U16(b, at + 0x40) / 2u; ++c) n.name.push_back(U16(b, at + 2 * c));
      n.color = b[at + 0x43];
      n.left = U32(b, at + 0x44);
      n.right = U32(b, at + 0x48);
      nodes.push_back(n);
    }
    // The root entry's child field holds the id of the sibling tree's top node.
    uint32_t top = U32(b, directory + 0x4C);
    ASSERT_LT(top, nodes.size());
    EXPECT_EQ(1, nodes[top].color) << "the root of a sibling tree is black";
    std::vector<std::u16string> order;
    // The top node is black, so a valid tree has a height of at least 1; -1 means that a rule is
    // broken.
    EXPECT_GT(CheckRedBlack(nodes, top, &order, false), 0);
    std::vector<std::u16string> sorted;
    for (const auto& [name, child] : root->children) sorted.push_back(name);
    EXPECT_EQ(sorted, order);
  }
}

TEST(CompoundFileFormatTest, Version4FilesAreReadAndWrittenBackAsVersion4) {
  // Seven streams, so that the last one, with 4200 bytes, passes the mini stream cutoff.
  auto tree = StorageWithStreams({u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven"});
  MemoryImageSink sink;
  ASSERT_EQ(S_OK, WriteCompoundFile(*tree, 4, sink));
  EXPECT_EQ(4, U16(sink.bytes, 0x1A));
  // 2 to the power of 12 gives 4096-byte sectors. The header is padded to a whole sector too,
  // hence the check on the size below.
  EXPECT_EQ(12, U16(sink.bytes, 0x1E));
  EXPECT_EQ(0u, sink.bytes.size() % 4096);

  std::string path = testsupport::TempRoot() + "/version4.cfb";
  {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(sink.bytes.data(), 1, sink.bytes.size(), f);
    fclose(f);
  }
  {
    // Opened for exclusive use, so this block has to release the storage before the file is opened
    // again below.
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(WindowsPath(path).c_str(), nullptr,
                                   STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.Out()));
    size_t i = 0;
    for (const auto& [name, child] : tree->children) {
      Bytes bytes;
      ASSERT_EQ(S_OK, ReadStream(root.get(), name, &bytes));
      Bytes expected(child->Size());
      child->content->Read(0, expected.data(), expected.size());
      EXPECT_EQ(expected, bytes);
      ++i;
    }
    // The change makes the storage write the file anew, and the version read at the end must still
    // be 4.
    WriteStream(root.get(), u"Added", MakeContent(9000, 50));
  }
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, StgOpenStorage(WindowsPath(path).c_str(), nullptr,
                                 STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.Out()));
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"Added", &bytes));
  EXPECT_EQ(MakeContent(9000, 50), bytes);
  FILE* f = fopen(path.c_str(), "rb");
  uint8_t header[0x20] = {};
  ASSERT_EQ(sizeof header, fread(header, 1, sizeof header, f));
  // Closed before the other program opens the file.
  fclose(f);
  EXPECT_EQ(4, header[0x1A]);

  // An independent reader agrees.
  if (!ProgramExists("/usr/bin/python3")) return;
  // The raise_defects setting makes olefile raise an error on incorrect structures instead of
  // reading past them, so the expected line appears only for a file it accepts. The 9000 is the
  // length of the added stream.
  ToolResult result =
      RunTool({"/usr/bin/python3", "-c",
               "import sys, olefile\n"
               "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
               "print(ole.header_signature == olefile.MAGIC, ole.dll_version, "
               "len(ole.openstream('Added').read()))\n",
               path});
  EXPECT_EQ("True 4 9000\n", result.output);
}

}  // namespace
