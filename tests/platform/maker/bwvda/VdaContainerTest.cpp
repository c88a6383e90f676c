// The typed-data library's containers: typed objects, containers made from
// a version tag, elements found by parent and name, their classes, and the
// failures and call log of the test facilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaLibrary.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

class VdaContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaProbe().Reset();
    VdaObject tag = nullptr;
    ASSERT_EQ(VdaObjectFromText(u"DravikV11.0", 8, 0, &tag), 0);
    ASSERT_EQ(VdaCreateContainer(2, tag, &root), 0);
    ASSERT_EQ(VdaFreeObject(tag), 0);
  }
  void TearDown() override {
    EXPECT_EQ(VdaFreeObject(root), 0);
    BwVdaProbe().Reset();
    EXPECT_EQ(BwVdaOpenHandleCount(), 0);
  }

  // Opens name below parent; the result, the handle in *element.
  VdaResult Open(VdaHandle parent, const char16_t* name, uint32_t mode, int create,
                 VdaHandle* element, VdaObject* classObject = nullptr) {
    VdaObject nameObject = nullptr;
    EXPECT_EQ(VdaObjectFromText(name, 8, 0, &nameObject), 0);
    const VdaResult result =
        VdaOpenElement(mode, parent, root, nameObject, create, element, classObject);
    VdaFreeObject(nameObject);
    return result;
  }

  // A file handle of the path opened by name.
  static VdaHandle OpenByName(const std::u16string& path) {
    VdaObject text = nullptr;
    EXPECT_EQ(VdaObjectFromText(path.c_str(), 1, 0, &text), 0);
    const auto length = static_cast<int32_t>(path.size());
    VdaHandle file = kVdaNoHandle;
    EXPECT_EQ(VdaOpenByName(0x10001, text, &file, &length), 0);
    VdaFreeObject(text);
    return file;
  }

  // Opens the element of the descriptor below parent in the file's own
  // container (no container given).
  static VdaResult OpenDescribed(VdaHandle parent, const uint32_t (&fields)[4], uint32_t mode,
                                 int create, VdaHandle* element) {
    VdaObject descriptor = nullptr;
    EXPECT_EQ(VdaCreateObject(1, kVdaTagChildDescriptor, kVdaChildDescriptorBytes, &descriptor), 0);
    std::memcpy(descriptor, fields, sizeof fields);
    const VdaResult result =
        VdaOpenElement(mode, parent, nullptr, descriptor, create, element, nullptr);
    VdaFreeObject(descriptor);
    return result;
  }

  // A path no other test (nor an earlier run of this one) opened.
  static std::u16string FreshPath() {
    static std::atomic<int> next{0};
    return u"C:\\stock\\kept" + win::Utf8ToWide(std::to_string(++next)) + u".dat";
  }

  VdaObject root = nullptr;
};

TEST_F(VdaContainerTest, TheVersionRecordStartsWithVersionOne) {
  VDAVERSION version{};
  ASSERT_EQ(VdaGetVersion(&version), 0);
  EXPECT_EQ(version.version, 1);
  BwVdaSetVersion(2);
  ASSERT_EQ(VdaGetVersion(&version), 0);
  EXPECT_EQ(version.version, 2);
  BwVdaSetVersion(kVdaVersion);
}

TEST_F(VdaContainerTest, ATextObjectHoldsItsUnitsAndTheContainerItsTag) {
  VdaObject text = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagText, 12, &text), 0);
  char16_t zeros[12] = {};
  EXPECT_EQ(std::memcmp(text, zeros, sizeof(zeros)), 0) << "12 units, zeroed";
  std::memcpy(text, u"DravikV11.0", sizeof(zeros));
  VdaObject other = nullptr;
  ASSERT_EQ(VdaCreateContainer(2, text, &other), 0);
  EXPECT_EQ(BwVdaContainerTag(other), u"DravikV11.0");
  EXPECT_EQ(BwVdaContainerTag(root), u"DravikV11.0");
  EXPECT_EQ(VdaFreeObject(text), 0);
  EXPECT_EQ(VdaFreeObject(other), 0);
  EXPECT_EQ(VdaFreeObject(text), kVdaErrBadObject) << "freed once only";
  EXPECT_EQ(VdaFreeObject(nullptr), 0);
}

TEST_F(VdaContainerTest, ElementsAreFoundByParentAndNameAsTheCreateFlagAndModeSay) {
  VdaHandle missing = kVdaNoHandle;
  EXPECT_EQ(Open(kVdaNoHandle, u"A", 0, 0, &missing), kVdaErrNotFound);
  VdaHandle first = kVdaNoHandle;
  ASSERT_EQ(Open(kVdaNoHandle, u"A", kVdaOpenAlways, 0, &first), 0) << "made when missing";
  ASSERT_EQ(BwVdaSetElementClass(first, u"Summary", kVdaClassFlagShared), 0);
  VdaHandle again = kVdaNoHandle;
  VdaObject classObject = nullptr;
  ASSERT_EQ(Open(kVdaNoHandle, u"A", 0, 0, &again, &classObject), 0) << "now it exists";
  EXPECT_NE(again, first) << "every open has its own handle";
  ASSERT_NE(classObject, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(classObject)[0], kVdaClassFlagShared);
  VdaObject name = nullptr;
  ASSERT_EQ(VdaObjectFromName(classObject, 6, 0, &name), 0);
  EXPECT_EQ(std::u16string(static_cast<char16_t*>(name)), u"Summary");
  VdaFreeObject(name);
  VdaFreeObject(classObject);

  VdaHandle below = kVdaNoHandle;
  EXPECT_EQ(Open(first, u"A", 0, 0, &below), kVdaErrNotFound) << "another parent, another A";
  VdaHandle replaced = kVdaNoHandle;
  ASSERT_EQ(Open(kVdaNoHandle, u"A", 0, 1, &replaced, &classObject), 0);
  EXPECT_EQ(classObject, nullptr) << "created anew, without the class";

  for (VdaHandle h : {first, again, replaced}) EXPECT_EQ(VdaCloseElement(h), 0);
  EXPECT_EQ(VdaCloseElement(first), kVdaErrBadHandle);
  EXPECT_EQ(VdaCloseElement(kVdaNoHandle), kVdaErrBadHandle);
}

// A name of 8-bit characters gives the text object of that name, each byte
// one unit; the call is logged and can be made to fail like the others.
TEST_F(VdaContainerTest, ANameOfBytesGivesItsTextObject) {
  VdaObject text = nullptr;
  ASSERT_EQ(VdaObjectFromName("Figure\xE9", 6, 0, &text), 0);
  EXPECT_EQ(std::u16string(static_cast<char16_t*>(text)), u"Figure\u00E9");
  EXPECT_EQ(VdaFreeObject(text), 0);
  ASSERT_EQ(VdaObjectFromName("", 6, 0, &text), 0);
  EXPECT_EQ(static_cast<char16_t*>(text)[0], u'\0');
  EXPECT_EQ(VdaFreeObject(text), 0);
  EXPECT_EQ(VdaObjectFromName(static_cast<const char*>(nullptr), 6, 0, &text), kVdaErrBadName);
  EXPECT_EQ(VdaObjectFromName("A", 6, 0, nullptr), kVdaErrBadObject);
  BwVdaProbe().PlanFailure("VdaObjectFromName", kVdaErrorBase + 0x1B);
  EXPECT_EQ(VdaObjectFromName("A", 6, 0, &text), kVdaErrorBase + 0x1B);
}

TEST_F(VdaContainerTest, APathOpenedByNameIsTheParentOfItsElements) {
  VdaObject path = nullptr;
  ASSERT_EQ(VdaCreateObject(0, kVdaTagText, 5, &path), 0);
  std::memcpy(path, u"図面??", 4 * sizeof(char16_t));
  const int32_t length = 4;
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenByName(0x10000, path, &file, &length), 0);
  VdaFreeObject(path);
  VdaHandle element = kVdaNoHandle;
  ASSERT_EQ(Open(file, u"DravikV9.0", kVdaOpenAlways, 0, &element), 0);
  VdaHandle top = kVdaNoHandle;
  EXPECT_EQ(Open(kVdaNoHandle, u"DravikV9.0", 0, 0, &top), kVdaErrNotFound);
  EXPECT_EQ(VdaCloseElement(file), kVdaErrBadHandle) << "a file is closed as a file";
  EXPECT_EQ(VdaCloseFile(file), 0);
  EXPECT_EQ(VdaEnumAll(element, 0, nullptr, nullptr), 0);
  EXPECT_EQ(VdaCloseElement(element), 0);
  EXPECT_EQ(VdaEnumAll(element, 0, nullptr, nullptr), kVdaErrBadHandle);
}

TEST_F(VdaContainerTest, FreeingTheContainerClosesItsElements) {
  VdaObject tag = nullptr;
  VdaObject other = nullptr;
  ASSERT_EQ(VdaObjectFromText(u"T", 8, 0, &tag), 0);
  ASSERT_EQ(VdaCreateContainer(2, tag, &other), 0);
  VdaFreeObject(tag);
  VdaObject name = nullptr;
  ASSERT_EQ(VdaObjectFromText(u"E", 8, 0, &name), 0);
  VdaHandle element = kVdaNoHandle;
  ASSERT_EQ(VdaOpenElement(kVdaOpenAlways, kVdaNoHandle, other, name, 0, &element, nullptr), 0);
  VdaFreeObject(name);
  ASSERT_EQ(VdaFreeObject(other), 0);
  EXPECT_EQ(VdaCloseElement(element), kVdaErrBadHandle);
}

TEST_F(VdaContainerTest, PlannedFailuresAreAnsweredAndEveryCallIsLogged) {
  BwVdaProbe().PlanFailure("VdaOpenElement", kVdaErrorBase + 0x23, 1);
  BwVdaProbe().PlanFailure("VdaInitialize", kVdaErrorBase + 0x1C);
  const int uses = VdaUseCount();
  EXPECT_EQ(VdaInitialize(), kVdaErrorBase + 0x1C);
  EXPECT_EQ(VdaUseCount(), uses) << "a failed start counts no use";
  VdaHandle a = kVdaNoHandle;
  VdaHandle b = kVdaNoHandle;
  ASSERT_EQ(Open(kVdaNoHandle, u"A", kVdaOpenAlways, 0, &a), 0) << "the first is skipped";
  EXPECT_EQ(Open(kVdaNoHandle, u"A", 0, 1, &b), kVdaErrorBase + 0x23);
  EXPECT_EQ(VdaSetOption218(0, nullptr), 0);
  EXPECT_EQ(BwVdaOption218(0), nullptr);
  VdaCloseElement(a);

  std::vector<std::vector<int64_t>> opens;
  for (const win::StandInCall& call : BwVdaProbe().Calls()) {
    if (call.entry == "VdaOpenElement") opens.push_back(call.args);
  }
  const std::vector<std::vector<int64_t>> expected = {{kVdaOpenAlways, kVdaNoHandle, 0},
                                                      {0, kVdaNoHandle, 1}};
  EXPECT_EQ(opens, expected) << "mode, parent and create flag of each open";
}

}  // namespace

namespace {

// Objects are counted: each reference is dropped by one free, and a list
// holds a reference of each object it lists until it goes itself.
TEST_F(VdaContainerTest, ListsHoldAReferenceOfEachListedObject) {
  const int before = BwVdaOpenHandleCount();
  VdaObject a = nullptr;
  VdaObject b = nullptr;
  ASSERT_EQ(VdaCreateObject(1, VdaTag("ITM"), 12, &a), 0);
  ASSERT_EQ(VdaObjectFromText(u"name", 1, 0, &b), 0);
  uint32_t size = 0;
  ASSERT_EQ(VdaGetObjectSize(b, &size), 0);
  EXPECT_EQ(size, 4u);
  const VdaObject items[] = {a, b};
  VdaObject list = nullptr;
  ASSERT_EQ(VdaCreateList(items, 2, &list), 0);
  uint32_t tag = 0;
  ASSERT_EQ(VdaGetObjectTag(list, &tag), 0);
  EXPECT_EQ(tag, kVdaTagList);
  ASSERT_EQ(VdaGetObjectSize(list, &size), 0);
  EXPECT_EQ(size, kVdaListHeaderBytes + 2 * sizeof(VdaObject));
  uint32_t count = 0;
  std::memcpy(&count, list, sizeof count);
  EXPECT_EQ(count, 2u);

  ASSERT_EQ(VdaAddObjectReference(a), 0);
  EXPECT_EQ(VdaFreeObject(a), 0);
  EXPECT_EQ(VdaFreeObject(b), 0);
  EXPECT_EQ(VdaGetObjectSize(b, &size), 0);  // the list keeps it
  EXPECT_EQ(VdaFreeObject(list), 0);
  EXPECT_EQ(VdaGetObjectSize(b, &size), kVdaErrBadObject);
  EXPECT_EQ(VdaGetObjectSize(a, &size), 0);  // one reference left
  EXPECT_EQ(VdaFreeObject(a), 0);
  EXPECT_EQ(VdaFreeObject(a), kVdaErrBadObject);
  EXPECT_EQ(BwVdaOpenHandleCount(), before);
}

// A list whose count passes its bytes releases only what its bytes hold;
// a list of an unknown object is not made.
TEST_F(VdaContainerTest, AListWhoseCountPassesItsBytesReleasesOnlyItsEntries) {
  const int before = BwVdaOpenHandleCount();
  VdaObject item = nullptr;
  ASSERT_EQ(VdaCreateObject(1, VdaTag("ITM"), 4, &item), 0);
  VdaObject list = nullptr;
  ASSERT_EQ(VdaCreateList(&item, 1, &list), 0);
  const uint32_t wrong = 1000;
  std::memcpy(list, &wrong, sizeof wrong);
  EXPECT_EQ(VdaFreeObject(list), 0);
  EXPECT_EQ(VdaFreeObject(item), 0);
  EXPECT_EQ(BwVdaOpenHandleCount(), before);

  int local = 0;
  VdaObject unknown = &local;
  VdaObject none = nullptr;
  EXPECT_EQ(VdaCreateList(&unknown, 1, &none), kVdaErrBadObject);
  EXPECT_EQ(none, nullptr);
}

// An element opened in a file without a container stays with the file's
// path: opened again through another handle of the same path it is found;
// a descriptor names its element by its four fields, apart from any text
// name and from the elements of another path.
TEST_F(VdaContainerTest, ElementsOpenedInAFileItselfStayWithItsPath) {
  const std::u16string path = FreshPath();
  constexpr uint32_t kStock[] = {32, 0, 1, 0};
  constexpr uint32_t kOther[] = {32, 0, 2, 0};
  VdaHandle file = OpenByName(path);
  VdaHandle element = kVdaNoHandle;
  EXPECT_EQ(OpenDescribed(file, kStock, 0x10001, 0, &element), kVdaErrNotFound);
  EXPECT_EQ(element, kVdaNoHandle);
  ASSERT_EQ(OpenDescribed(file, kStock, 0x10000, 1, &element), 0);
  VdaHandle inner = kVdaNoHandle;
  ASSERT_EQ(OpenDescribed(element, kOther, 0x10008, 1, &inner), 0) << "below an element of it";
  EXPECT_EQ(VdaCloseElement(inner), 0);
  EXPECT_EQ(VdaCloseElement(element), 0);
  EXPECT_EQ(VdaCloseFile(file), 0);

  file = OpenByName(path);
  ASSERT_EQ(OpenDescribed(file, kStock, 0x10001, 0, &element), 0);
  ASSERT_EQ(OpenDescribed(element, kOther, 0x10001, 0, &inner), 0);
  EXPECT_EQ(VdaCloseElement(inner), 0);
  EXPECT_EQ(VdaCloseElement(element), 0);
  EXPECT_EQ(OpenDescribed(file, kOther, 0x10001, 0, &element), kVdaErrNotFound);
  VdaObject name = nullptr;
  ASSERT_EQ(VdaObjectFromText(u"32,0,1,0,", 1, 0, &name), 0);
  EXPECT_EQ(VdaOpenElement(0x10001, file, nullptr, name, 0, &element, nullptr), kVdaErrNotFound)
      << "a text name is never a descriptor's";
  VdaFreeObject(name);
  EXPECT_EQ(VdaCloseFile(file), 0);

  VdaHandle other = OpenByName(FreshPath());
  EXPECT_EQ(OpenDescribed(other, kStock, 0x10001, 0, &element), kVdaErrNotFound);
  EXPECT_EQ(VdaCloseFile(other), 0);
  EXPECT_EQ(OpenDescribed(kVdaNoHandle, kStock, kVdaOpenAlways, 0, &element), kVdaErrBadObject)
      << "neither a container nor a file";
}

// The elements of a file itself are the file's, however its path is
// spelt: the drive letter's case, either separator, doubled separators,
// "." steps and the same place through drive Z all reach them; another
// file's path does not.
TEST_F(VdaContainerTest, ElementsOfAFileAreFoundThroughEverySpellingOfItsPath) {
  constexpr uint32_t kStock[] = {32, 0, 1, 0};
  const std::u16string made = FreshPath();  // C:\stock\keptN.dat
  const std::u16string name = made.substr(std::u16string(u"C:\\stock\\").size());
  // Drive C's folder as drive Z (the whole Linux tree) names it.
  std::u16string drivePathZ = u"Z:" + win::Utf8ToWide(win::DriveCFolder());
  std::replace(drivePathZ.begin(), drivePathZ.end(), u'/', u'\\');
  struct Case {
    std::u16string spelling;
    VdaResult opened;
  };
  const Case cases[] = {
      {u"c:\\stock\\" + name, 0},
      {u"C:/stock/" + name, 0},
      {u"c:/stock\\" + name, 0},
      {u"C:\\stock\\\\" + name, 0},
      {u"C:\\stock\\.\\" + name, 0},
      {u"C:\\other\\..\\stock\\" + name, 0},
      {drivePathZ + u"\\stock\\" + name, 0},
      {u"C:\\stock\\x" + name, kVdaErrNotFound},
      {u"C:\\stock2\\" + name, kVdaErrNotFound},
  };
  VdaHandle file = OpenByName(made);
  VdaHandle element = kVdaNoHandle;
  ASSERT_EQ(OpenDescribed(file, kStock, 0x10008, 1, &element), 0);
  EXPECT_EQ(VdaCloseElement(element), 0);
  EXPECT_EQ(VdaCloseFile(file), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToUtf8(c.spelling));
    file = OpenByName(c.spelling);
    element = kVdaNoHandle;
    EXPECT_EQ(OpenDescribed(file, kStock, 0x10001, 0, &element), c.opened);
    if (element != kVdaNoHandle) EXPECT_EQ(VdaCloseElement(element), 0);
    EXPECT_EQ(VdaCloseFile(file), 0);
  }
}

// A descriptor shorter than its four fields names nothing.
TEST_F(VdaContainerTest, AShortDescriptorIsNoName) {
  VdaHandle file = OpenByName(FreshPath());
  VdaObject descriptor = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagChildDescriptor, kVdaChildDescriptorBytes - 1, &descriptor),
            0);
  VdaHandle element = kVdaNoHandle;
  EXPECT_EQ(VdaOpenElement(kVdaOpenAlways, file, nullptr, descriptor, 0, &element, nullptr),
            kVdaErrBadName);
  VdaFreeObject(descriptor);
  EXPECT_EQ(VdaCloseFile(file), 0);
}

// Information of a file handle: the path the system knows it by, and its
// flag word (bit 0 an existing file, bit 1 an existing folder), asked
// again each time; an element has no system path and the flag word 0.
TEST_F(VdaContainerTest, AFileHandleAnswersItsSystemPathAndFlagWord) {
  const std::string folder = testsupport::TempRoot() + "/information-folder";
  const std::string file = testsupport::TempRoot() + "/information 図.txt";
  std::filesystem::create_directories(folder);
  std::filesystem::remove(file);
  struct Case {
    std::string where;
    uint32_t flags;
  };
  const Case cases[] = {{file, 0}, {folder, kVdaFlagFolder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const VdaHandle handle = OpenByName(win::WindowsPathFromLinux(c.where));
    VdaObject answer = nullptr;
    ASSERT_EQ(VdaQueryInformation(handle, kVdaInfoSystemPath, &answer), 0);
    uint32_t tag = 0;
    ASSERT_EQ(VdaGetObjectTag(answer, &tag), 0);
    EXPECT_EQ(tag, kVdaTagText);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(answer)), win::Utf8ToWide(c.where));
    VdaFreeObject(answer);
    ASSERT_EQ(VdaQueryInformation(handle, kVdaInfoFlagWord, &answer), 0);
    uint32_t words[2] = {};
    std::memcpy(words, answer, sizeof words);
    EXPECT_EQ(words[0], kVdaInfoFlagWord);
    EXPECT_EQ(words[1], c.flags);
    VdaFreeObject(answer);
    if (c.where == file) {
      std::ofstream(file) << "now there";
      ASSERT_EQ(VdaQueryInformation(handle, kVdaInfoFlagWord, &answer), 0);
      std::memcpy(words, answer, sizeof words);
      EXPECT_EQ(words[1], kVdaFlagFile);
      VdaFreeObject(answer);
    }
    EXPECT_EQ(VdaQueryInformation(handle, 0x10000001, &answer), kVdaErrNotFound);
    EXPECT_EQ(answer, nullptr);
    VdaHandle element = kVdaNoHandle;
    ASSERT_EQ(Open(handle, u"E", kVdaOpenAlways, 0, &element), 0);
    EXPECT_EQ(VdaQueryInformation(element, kVdaInfoSystemPath, &answer), kVdaErrNotFound);
    ASSERT_EQ(VdaQueryInformation(element, kVdaInfoFlagWord, &answer), 0);
    std::memcpy(words, answer, sizeof words);
    EXPECT_EQ(words[1], 0u);
    VdaFreeObject(answer);
    EXPECT_EQ(VdaCloseElement(element), 0);
    EXPECT_EQ(VdaCloseFile(handle), 0);
    EXPECT_EQ(VdaQueryInformation(handle, kVdaInfoFlagWord, &answer), kVdaErrBadHandle);
  }
  std::filesystem::remove(file);
  std::filesystem::remove(folder);
}

}  // namespace
