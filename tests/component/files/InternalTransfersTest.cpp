// The file commands' transfers inside the component: a document written
// into a container's storage and read back, the clipboard's element form
// read into a page set of its own, and the copy of a finished file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PassThroughStorage.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaData.h"
#include "bwvda/VdaStorage.h"
#include "com/ComApi.h"
#include "com/Storage.h"
#include "files/DocumentFileCommands.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "win/Paths.h"
#include "zidu/Exceptions.h"

namespace internal_transfers_test {

namespace fs = std::filesystem;

// A line on the page from (-16000 + x, -16000), 100 units long.
std::vector<uint8_t> LineRecord(int32_t x) {
  // The two points begin at offsets 16 and 24 and share one y, so the line is horizontal.
  // Different values of x keep the lines of a test apart.
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, -16000 + x);
  shared::PutI32LE(r.data() + 20, -16000);
  shared::PutI32LE(r.data() + 24, -16000 + x + 100);
  shared::PutI32LE(r.data() + 28, -16000);
  return r;
}

// Releases the storage at the end of the scope, including when an assertion returns from the test
// early. It may stay null.
struct StorageRef {
  IStorage* p = nullptr;
  ~StorageRef() {
    if (p) p->Release();
  }
};

void NewStorage(StorageRef* storage) {
  ILockBytes* bytes = nullptr;
  // TRUE makes the memory block go away with the last reference to the byte array.
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                         0, &storage->p),
            S_OK);
  // The storage holds its own reference to the bytes, so the local one can be given up here.
  bytes->Release();
}

void PutStream(IStorage* storage, const char16_t* name, const std::string& bytes) {
  IStream* stream = nullptr;
  ASSERT_EQ(storage->CreateStream(name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0,
                                  &stream),
            S_OK);
  ULONG written = 0;
  stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  // The stream was opened for exclusive use and must be released before anyone can open it again
  // by name.
  stream->Release();
}

std::string StreamText(IStorage* storage, const char16_t* name) {
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    // The marker tells a stream that is missing from one that is present but empty.
    return "<none>";
  }
  std::string text(256, '\0');
  ULONG read = 0;
  stream->Read(text.data(), static_cast<ULONG>(text.size()), &read);
  stream->Release();
  // Cuts the 256-byte buffer to what was read. Longer streams come back shortened, which is enough
  // for the short texts used here.
  text.resize(read);
  return text;
}

std::vector<std::u16string> ElementNames(IStorage* storage) {
  std::vector<std::u16string> names;
  IEnumSTATSTG* elements = nullptr;
  if (FAILED(storage->EnumElements(0, nullptr, 0, &elements))) return names;
  STATSTG stat{};
  while (elements->Next(1, &stat, nullptr) == S_OK) {
    names.emplace_back(stat.pwcsName);
    // The enumerator allocates each name and leaves it to the caller to free, so it is copied
    // first.
    CoTaskMemFree(stat.pwcsName);
  }
  elements->Release();
  std::sort(names.begin(), names.end());
  return names;
}

bool Has(const std::vector<std::u16string>& names, const char16_t* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class InternalTransfersTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    // The probe's record of calls is shared by the process, so it is emptied before each test; the
    // copy tests count calls from zero.
    BwVdaProbe().Reset();
    folder_ = testsupport::TempRoot() + "/internal-transfers";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    BwVdaProbe().Reset();
    // A test may have lowered the write limit, which would otherwise carry over to the tests that
    // follow.
    BwVdaSetStreamWriteLimit(-1);
    fs::remove_all(folder_);
    SprClearErrorState();
    ActiveViewTest::TearDown();
  }
  CDravDoc* doc() const { return doc_->get(); }
  void DrawTwoLines() {
    // Slot 9 is the first normal page, and both lines go there, so a count of 2 means that the
    // whole document came through.
    ASSERT_EQ(doc()->AppendFigure(9, LineRecord(0).data()), 1);
    ASSERT_EQ(doc()->AppendFigure(9, LineRecord(500).data()), 1);
  }
  int Save(IStorage* storage) {
    // The commands take a pointer to a page set record, so a local copy of the document's own is
    // passed.
    shared::PageSetRecord set = doc()->GetPageSet();
    return CDocumentFileCommands(doc()).SaveToStorage(storage, &set, u"DravikV9.0", 0xFFFFFFFF);
  }

  std::string folder_;
};

TEST_F(InternalTransfersTest, AStorageSaveLeavesOnlyTheDocumentsElementsAndLoadsBack) {
  DrawTwoLines();
  StorageRef storage;
  NewStorage(&storage);
  // Put in before the save, so its absence afterwards shows that the save removes elements that
  // are not the document's.
  PutStream(storage.p, u"Foreign", "not the document's");
  ASSERT_EQ(Save(storage.p), 1);
  const std::vector<std::u16string> names = ElementNames(storage.p);
  EXPECT_FALSE(Has(names, u"Foreign"));
  EXPECT_TRUE(Has(names, u"PageCount"));
  EXPECT_TRUE(Has(names, u"DocumentInfo"));

  ViewTestDocument second(*container);
  ASSERT_NE(second.Activate(), nullptr);
  // Gives the second document a figure on slot 10, which the saved one left empty. If the load
  // only added figures, this one would survive.
  ASSERT_EQ(second->AppendFigure(10, LineRecord(900).data()), 1);
  shared::PageSetRecord set = second->GetPageSet();
  ASSERT_EQ(CDocumentFileCommands(second.get())
                .LoadFromStorage(storage.p, &set, u"DravikV9.0", 0xFFFFFFFF),
            1);
  EXPECT_EQ(second->GetFigureCount(9), 2);
  EXPECT_EQ(second->GetFigureCount(10), 0) << "the document was cleared before the read";
}

TEST_F(InternalTransfersTest, AStorageThatIsNoDocumentLoadsNothingAndLeavesAnEmptyDocument) {
  DrawTwoLines();
  StorageRef storage;
  NewStorage(&storage);
  PutStream(storage.p, u"Foreign", "no document here");
  shared::PageSetRecord set = doc()->GetPageSet();
  // The load fails, yet the two lines drawn above are gone as well: the document is emptied before
  // the storage is found to be unusable.
  EXPECT_EQ(
      CDocumentFileCommands(doc()).LoadFromStorage(storage.p, &set, u"DravikV9.0", 0xFFFFFFFF), 0);
  EXPECT_EQ(doc()->GetFigureCount(9), 0);
}

// The caller's storage refuses the document's settings storage: the save
// fails, and what the storage held before is still there.
TEST_F(InternalTransfersTest, AStorageThatRefusesTheNewElementsKeepsItsOwn) {
  DrawTwoLines();
  StorageRef inner;
  NewStorage(&inner);
  PutStream(inner.p, u"Embedded", "the container's data");
  PassThroughStorage storage(inner.p);
  storage.createStorage = [](const char16_t* name) {
    // The name is compared by its characters, not by its address. S_OK lets every other storage be
    // created, so the save gets under way before it is refused.
    return std::u16string_view(name) == u"DocumentInfo" ? STG_E_MEDIUMFULL : S_OK;
  };
  EXPECT_EQ(Save(&storage), 0);
  // Checked on the inner storage, since that is what the caller keeps after the failed save.
  EXPECT_EQ(StreamText(inner.p, u"Embedded"), "the container's data");
  EXPECT_FALSE(Has(ElementNames(inner.p), u"PageCount")) << "nothing of the failed save stays";
}

TEST_F(InternalTransfersTest, AnElementReadIntoAScratchPageSetLeavesTheDocumentsPages) {
  DrawTwoLines();
  HVDADATA data = VdaCreateData();
  ASSERT_NE(data, nullptr);
  HVDAELEM element = VdaCreateElement(data, "BWN");
  CDocumentFileCommands commands(doc());
  shared::PageSetRecord set = doc()->GetPageSet();
  // The element form uses another format name than the storage form and a mask of 15 instead of
  // all bits; the reads below must give the same pair.
  ASSERT_EQ(commands.SaveToDataElement(element, &set, u"DravikV3.1", 15), 1);

  shared::PageSetRecord scratch{};
  // Created with the document's own page counts, so that slot 9 exists in the scratch set too.
  ASSERT_TRUE(
      doc()->CreatePageSet(&scratch, doc()->GetNormalPageCount(), doc()->GetBackPageCount()));
  EXPECT_EQ(commands.LoadFromDataElement(element, &scratch, u"DravikV3.1", 15, true), 1);
  // The figure store takes its own page set type, so the record is converted before figures are
  // counted in it.
  const FDMPAGESET scratchSet = ToStorePageSet(scratch);
  EXPECT_EQ(FdmGetFigureCount(doc()->FigureStore(), &scratchSet, 9), 2);
  // The count would be 4 if the element had been read into the document's own pages instead.
  EXPECT_EQ(doc()->GetFigureCount(9), 2) << "the document's own page is untouched";
  // The storage form and a mask without figures are not element reads.
  EXPECT_EQ(commands.LoadFromDataElement(element, &scratch, u"DravikV9.0", 15, false), 0);
  // 0x10 shares no bit with the mask 15 that was used for the save.
  EXPECT_EQ(commands.LoadFromDataElement(element, &scratch, u"DravikV3.1", 0x10, false), 0);
  // Nothing owns the scratch set, so it has to be given back by hand while the document still
  // exists.
  doc()->FreePageSet(&scratch);
  VdaDestroyData(data);
}

class FileCopyTest : public InternalTransfersTest {
 protected:
  std::u16string Write(const std::string& name, size_t bytes) {
    std::ofstream out(folder_ + "/" + name, std::ios::binary);
    // Multiplying by 7 steps through all 256 byte values in every 256 bytes, zeros and line ends
    // included, so a copy that altered any of them would differ.
    for (size_t i = 0; i < bytes; ++i) out.put(static_cast<char>(i * 7 + 3));
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  std::vector<uint8_t> Bytes(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static int Calls(const char* entry) {
    int n = 0;
    // The comparison adds 1 for each recorded call of that name.
    for (const auto& call : BwVdaProbe().Calls()) n += call.entry == entry;
    return n;
  }
};

TEST_F(FileCopyTest, ACopyOfTwoFullBlocksReadsAnEmptyThirdAndDeletesItsSource) {
  const std::u16string source = Write("picture.tmp", 8192);
  // Read before the copy, because the source is deleted by it and could not be compared
  // afterwards.
  const std::vector<uint8_t> original = Bytes("picture.tmp");
  const std::u16string target = win::WindowsPathFromLinux(folder_ + "/picture.gif");
  EXPECT_EQ(CDocumentFileCommands(doc()).CopyFileToName(source.c_str(), target.c_str(), 1), 1);
  EXPECT_EQ(Bytes("picture.gif"), original);
  // 8192 bytes are two blocks of 4096. A full block does not show that the file has ended, so a
  // third read returns nothing and only two writes follow.
  EXPECT_EQ(Calls("VdaOrd78"), 3);
  EXPECT_EQ(Calls("VdaOrd80"), 2);
  EXPECT_FALSE(fs::exists(folder_ + "/picture.tmp"));
}

TEST_F(FileCopyTest, ACopyKeepsItsSourceWithoutDeleteAndCopiesAShortLastBlock) {
  const std::u16string source = Write("picture.tmp", 5000);
  const std::u16string target = win::WindowsPathFromLinux(folder_ + "/picture.gif");
  EXPECT_EQ(CDocumentFileCommands(doc()).CopyFileToName(source.c_str(), target.c_str(), 0), 1);
  EXPECT_EQ(Bytes("picture.gif"), Bytes("picture.tmp"));
  // 5000 bytes are one block of 4096 and a rest of 904. The short second read already marks the
  // end, so there is no third.
  EXPECT_EQ(Calls("VdaOrd78"), 2);
}

TEST_F(FileCopyTest, AShortWriteRaisesAndLeavesNoDestination) {
  const std::u16string source = Write("picture.tmp", 6000);
  const std::u16string target = win::WindowsPathFromLinux(folder_ + "/picture.gif");
  // Smaller than the first block of the 6000 bytes, so the very first write falls short.
  BwVdaSetStreamWriteLimit(1000);
  // Stays 0 if nothing is raised, which then fails the comparison with the expected number.
  int32_t error = 0;
  try {
    CDocumentFileCommands(doc()).CopyFileToName(source.c_str(), target.c_str(), 1);
  } catch (const CSprException& e) {
    error = e.Number();
  }
  EXPECT_EQ(error, 0x2020CCD);
  EXPECT_FALSE(fs::exists(folder_ + "/picture.gif"));
  EXPECT_FALSE(fs::exists(folder_ + "/picture.tmp")) << "deleted on every path";
}

}  // namespace internal_transfers_test
