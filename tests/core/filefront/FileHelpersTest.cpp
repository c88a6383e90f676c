// The file front end's path texts, document extensions, folder scans,
// file information and storage error messages.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../../core/filefront/FileHelpers.h"
#include "../../core/maclib/DocumentHelper.h"
#include "FakeScriptObject.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaLibrary.h"
#include "com/Storage.h"
#include "win/Drives.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

namespace fs = std::filesystem;
namespace ff = core::filefront;

TEST(FileHelpers, PathTexts) {
  struct Case {
    std::string path;
    std::string root;
  };
  const Case cases[] = {
      {"C:\\", "C:\\"},
      {"C:\\docs\\a.bdd", "C:\\"},
      {"a\\b\\c", "a\\"},
      {"name", "name\\"},
  };
  for (const Case& c : cases) {
    std::string root;
    ff::DriveRootOf(c.path, &root);
    EXPECT_EQ(root, c.root) << c.path;
  }
  std::string text = "C:\\a";
  EXPECT_FALSE(ff::IsPathRooted(text));
  ff::AppendBackslash(text);
  ff::AppendBackslash(text);
  EXPECT_EQ(text, "C:\\a\\");
  EXPECT_TRUE(ff::IsPathRooted(text));
  ff::StripBackslash(text);
  EXPECT_EQ(text, "C:\\a");
  // "表" ends in the byte of "\": no backslash to strip or to count.
  std::string hyo = "\x95\x5c";
  EXPECT_FALSE(ff::IsPathRooted(hyo));
  ff::AppendBackslash(hyo);
  EXPECT_EQ(hyo, "\x95\x5c\\");
  std::u16string wide = u"c:\\x";
  ff::AppendBackslash(wide);
  ff::UpperCaseInPlace(wide);
  EXPECT_EQ(wide, u"C:\\X\\");
  std::string name = "a.b.bdd";
  ff::RemoveExtension(name);
  EXPECT_EQ(name, "a.b");
  ff::SetTemplateExtension(name);
  EXPECT_EQ(name, "a.bdt");
  std::string multibyte;
  ff::ToMultibyte(u"資料", &multibyte);
  std::u16string back;
  ff::ToUnicode(multibyte, &back);
  EXPECT_EQ(back, u"資料");
  EXPECT_EQ(multibyte.size(), 4u);
}

TEST(FileHelpers, DocumentExtensions) {
  struct Case {
    const char* path;
    bool document;
    bool templ;
  };
  const Case cases[] = {
      {"x.bddc", true, false}, {"X.BDT", true, true},  {"x.bdtc", true, false},
      {"x.BUD", true, false},  {"x.bbd", true, false}, {"x.bdd", true, false},
      {"x.bad", false, false}, {"x", false, false},    {"x.bdt.txt", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ff::IsDocumentExtension(c.path), c.document) << c.path;
    EXPECT_EQ(ff::IsTemplateExtension(c.path), c.templ) << c.path;
  }
}

TEST(FileHelpers, StorageErrorsByDriveType) {
  testsupport::ProcessStateGuard guard;
  guard.AtEnd([] {
    for (char d : {'E', 'F', 'G', 'R'}) BwSetDriveType(d, std::nullopt);
  });
  BwSetDriveType('E', DRIVE_REMOVABLE);
  BwSetDriveType('F', DRIVE_CDROM);
  BwSetDriveType('R', DRIVE_RAMDISK);
  struct Case {
    int error;
    const char* path;
    int message;
  };
  const Case cases[] = {
      {-23, "C:\\docs\\a.bdd", 27},
      {-23, "F:\\a.bdd", 29},
      {-3, "E:\\a.bdd", 12},
      {-3, "R:\\a.bdd", 16},
      {-23, "\\\\srv\\x\\a.bdd", 25},
      {-23, "G:\\a.bdd", 25},
      {-13, "F:\\a.bdd", 17},
      {-255, "", 41},
      {-25, "C:\\", 18},
      {-1, "", 7},
      {-7, "", 0},
      {5, "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ff::StorageErrorMessage(c.error, c.path), c.message) << c.error << " " << c.path;
}

class FileHelpersOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(win::DriveCFolder()) / ("filehelpers-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // The macro engine makes the document file helper, whose "ExistFile"
    // answers from the disk as the outside object does.
    guard_.AtEnd(core::ReleaseDocumentHelper);
    helper_.On(u"ExistFile", [](const std::vector<const SprValue*>& args, SprValue* result) {
      const std::optional<std::string> local =
          win::LinuxPathFromWindows(coretest::TextOf(*args.at(0)));
      std::error_code error;
      static_cast<shared::ScriptValue*>(result)->SetBoolean(local && fs::exists(*local, error));
    });
    engine_.On(u"CreateObject", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (!helperMade_ || coretest::TextOf(*args.at(0)) != u"BW.Document.1") return;
      shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), &helper_);
    });
  }
  void TearDown() override {
    guard_.Release();
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name = "") const {
    const std::string folder = "C:\\" + dir_.filename().string();
    return name.empty() ? folder : folder + "\\" + name;
  }
  // The paths the helper was asked about, in order.
  std::vector<std::u16string> Asked() const {
    std::vector<std::u16string> paths;
    for (const coretest::FakeCall* call : helper_.CallsOf(u"ExistFile"))
      paths.push_back(coretest::TextOf(call->args.at(0)));
    return paths;
  }
  fs::path dir_;
  testsupport::ProcessStateGuard guard_;
  coretest::FakeScriptObject helper_;
  coretest::FakeScriptObject engine_;
  coretest::RegisteredGlobal engineGlobal_{u"MacroEngine", &engine_};
  bool helperMade_ = true;
};

TEST_F(FileHelpersOnDisk, FolderScans) {
  EXPECT_FALSE(ff::FolderHasSubfolder(Path()));
  EXPECT_FALSE(ff::FolderHasDocuments(Path()));
  std::vector<std::string> list;
  EXPECT_TRUE(ff::ListSubfolders(Path(), &list));
  EXPECT_TRUE(list.empty());
  fs::create_directories(dir_ / "sub.bdd");  // a folder named like a document
  EXPECT_TRUE(ff::FolderHasSubfolder(Path() + "\\"));
  EXPECT_FALSE(ff::FolderHasDocuments(Path()));
  std::ofstream(dir_ / "x.BDTC") << "x";
  EXPECT_TRUE(ff::FolderHasDocuments(Path()));
  EXPECT_TRUE(ff::ListSubfolders(Path(), &list));
  EXPECT_EQ(list, std::vector<std::string>{"sub.bdd"});
  EXPECT_FALSE(ff::ListSubfolders(Path("none"), &list));
  EXPECT_TRUE(ff::PathExists(Path("sub.bdd\\\\")));
  EXPECT_TRUE(ff::PathExistsIn(Path(), "x.BDTC"));
  EXPECT_FALSE(ff::PathExistsIn(Path() + "\\", "y.bdd"));
}

// Existence is what the document file helper's "ExistFile" answers, asked
// with the path in UTF-16 and its trailing backslashes removed; without a
// helper nothing exists.
TEST_F(FileHelpersOnDisk, ExistenceIsAskedOfTheDocumentFileHelper) {
  std::ofstream(dir_ / "図面.bdd") << "x";
  const std::string drawing = Path("\x90\x7d\x96\xca.bdd");  // "図面.bdd" in code page 932
  const std::u16string folder = win::Utf8ToWide(Path());
  EXPECT_TRUE(ff::PathExists(drawing));
  EXPECT_TRUE(ff::PathExists(Path() + "\\\\"));
  EXPECT_TRUE(ff::PathExistsIn(Path() + "\\", "\x90\x7d\x96\xca.bdd"));
  EXPECT_FALSE(ff::PathExistsIn(Path(), "gone.bdd"));
  EXPECT_EQ(Asked(), (std::vector<std::u16string>{folder + u"\\図面.bdd", folder,
                                                  folder + u"\\図面.bdd", folder + u"\\gone.bdd"}));

  // A helper that says a path exists is believed, and one that cannot be
  // made leaves every path missing.
  helper_.On(u"ExistFile", [](const std::vector<const SprValue*>&, SprValue* result) {
    static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
  });
  EXPECT_TRUE(ff::PathExists(Path("gone.bdd")));
  core::ReleaseDocumentHelper();
  helperMade_ = false;
  EXPECT_FALSE(ff::PathExists(drawing));
  EXPECT_FALSE(ff::PathExists(Path()));
}

// Sets the last write time of the file to a local date and time, as a save
// at that moment would.
void SetLocalWriteTime(const fs::path& file, int year, int month, int day, int hour, int minute,
                       int second) {
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A document file is a container file: the texts written while it was open
// are read again by path, and its date is the update time the data library
// keeps for the file (the time it was last saved), nothing a program wrote.
TEST_F(FileHelpersOnDisk, FileInformationByPathReadsWhatTheDocumentKeeps) {
  std::u16string path = win::WindowsPathFromLinux((dir_ / "kept.bdd").string());
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(path.c_str()),
                             STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
            S_OK);
  storage->Release();
  {
    CStorageFile file;
    ASSERT_GE(file.Open(CBxWString(path.c_str()), 2, 2), 0);
    ASSERT_EQ(file.SetAttributeText(CBxWString(u"会議.bdd"), 0x10000003, CStorageFile::kRouteFile),
              0);
    ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementWrite), 0);
    ASSERT_EQ(file.SetAttributeText(CBxWString(u"山田"), 0x31000004, CStorageFile::kRouteElement),
              0);
    ASSERT_EQ(file.SetAttributeText(CBxWString(u""), 0x31000008, CStorageFile::kRouteElement), 0);
    file.Close();
  }
  SetLocalWriteTime(dir_ / "kept.bdd", 2024, 3, 5, 9, 7, 0);
  std::string name, updater, when;
  ASSERT_EQ(ff::ReadFileInformation(Path("kept.bdd"), &name, nullptr, &updater, &when), 0);
  std::string expectedName, expectedAuthor;
  ff::ToMultibyte(u"会議", &expectedName);
  ff::ToMultibyte(u"山田", &expectedAuthor);
  EXPECT_EQ(name, expectedName);
  EXPECT_EQ(updater, expectedAuthor);
  EXPECT_EQ(when, "2024/3/5 9:7:0");
  EXPECT_EQ(VdaFileUseCount(), 0);
}

TEST_F(FileHelpersOnDisk, FileInformationFallsBackToTheAuthor) {
  std::ofstream(dir_ / "doc.bdd") << "x";
  SetLocalWriteTime(dir_ / "doc.bdd", 2024, 3, 5, 9, 7, 0);
  std::u16string path = win::WindowsPathFromLinux((dir_ / "doc.bdd").string());
  CStorageFile file;
  ASSERT_GE(file.Open(CBxWString(path.c_str()), 2, 2), 0);
  ASSERT_EQ(file.SetAttributeText(CBxWString(u"会議.bdd"), 0x10000003, CStorageFile::kRouteFile),
            0);
  ASSERT_EQ(file.SetAttributeText(CBxWString(u"資料"), 0x1000000C, CStorageFile::kRouteFile), 0);
  ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementWrite), 0);
  ASSERT_EQ(file.SetAttributeText(CBxWString(u"山田"), 0x31000004, CStorageFile::kRouteElement), 0);
  ASSERT_EQ(file.SetAttributeText(CBxWString(u""), 0x31000008, CStorageFile::kRouteElement), 0);
  std::string name, title, updater, when;
  EXPECT_EQ(ff::ReadFileInformationFrom(file, &name, &title, &updater, &when), 0);
  std::string expectedName, expectedTitle, expectedAuthor;
  ff::ToMultibyte(u"会議", &expectedName);
  ff::ToMultibyte(u"資料", &expectedTitle);
  ff::ToMultibyte(u"山田", &expectedAuthor);
  EXPECT_EQ(name, expectedName);
  EXPECT_EQ(title, expectedTitle);
  EXPECT_EQ(updater, expectedAuthor);
  EXPECT_EQ(when, "2024/3/5 9:7:0");
  // An updater given wins over the author.
  ASSERT_EQ(file.SetAttributeText(CBxWString(u"佐藤"), 0x31000008, CStorageFile::kRouteElement), 0);
  EXPECT_EQ(ff::ReadFileInformationFrom(file, nullptr, nullptr, &updater, nullptr), 0);
  std::string sato;
  ff::ToMultibyte(u"佐藤", &sato);
  EXPECT_EQ(updater, sato);
  file.Close();
  // By path: a missing file answers the open's error.
  EXPECT_EQ(ff::ReadFileInformation(Path("none.bdd"), &name, nullptr, nullptr, nullptr), -13);
  EXPECT_EQ(ff::ProbeFileAccess(Path("none.bdd"), 1, 2), -13);
  EXPECT_GE(ff::ProbeFileAccess(Path("doc.bdd"), 1, 2), 0);
  EXPECT_EQ(VdaFileUseCount(), 0);
}

// The probe opens a file information object with its mode as the open mode
// (0 reading, 1 reading and writing) and its flags as the share mode: a
// file opened for writing that can be edited answers 1, one opened for
// reading 0. Callers ask with mode 1 whether they may write the file.
TEST_F(FileHelpersOnDisk, TheProbesModeIsTheOpenModeAndItsFlagsTheShareMode) {
  std::ofstream(dir_ / "w.bdd") << "x";
  EXPECT_EQ(ff::ProbeFileAccess(Path("w.bdd"), 1, 0), 1);
  EXPECT_EQ(ff::ProbeFileAccess(Path("w.bdd"), 0, 0), 0);
  EXPECT_EQ(ff::ProbeFileAccess(Path("w.bdd"), 1, 1), 1);
  // A share code beyond the library's is refused before anything opens.
  EXPECT_LT(ff::ProbeFileAccess(Path("w.bdd"), 1, 12), 0);
  EXPECT_EQ(ff::ProbeFileAccess(Path("none.bdd"), 1, 0), -13);
  EXPECT_EQ(VdaFileUseCount(), 0);
}

TEST(FileHelpersStorage, TheLibraryStartsAndAContainerOpensByPath) {
  const int uses = VdaUseCount();
  ASSERT_TRUE(ff::StorageBegin());
  EXPECT_EQ(VdaUseCount(), uses + 1);
  VdaHandle file = kVdaNoHandle;
  EXPECT_EQ(ff::OpenFileContainer("C:\\docs\\a.bdd", 0, &file), 0);
  EXPECT_GT(file, 0);
  EXPECT_EQ(VdaCloseFile(file), 0);
  // A refused open leaves no handle and reports its storage error.
  BwVdaProbe().PlanFailure("VdaOpenByName", static_cast<int32_t>(0x80030002));
  EXPECT_EQ(ff::OpenFileContainer("C:\\docs\\b.bdd", 0, &file), -13);
  EXPECT_EQ(file, kVdaNoHandle);
  ff::StorageEnd();
  EXPECT_EQ(VdaUseCount(), uses);
  // The object goes with its file.
  auto* storage = new CStorageFile;
  ff::CloseStorageFile(storage);
  ff::CloseStorageFile(nullptr);
}

TEST(FileHelpersStorage, ReferenceOnlySavesAreToldByEitherProperty) {
  struct Case {
    int32_t referenceSave;
    int32_t forceEditing;
    bool only;
  };
  for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 2, true}}) {
    coretest::FakeScriptObject document;
    document.Property(u"ReferenceSave", coretest::LongValue(c.referenceSave));
    document.Property(u"ForceEditing", coretest::LongValue(c.forceEditing));
    EXPECT_EQ(ff::IsReferenceOnlySave(&document), c.only) << c.referenceSave << c.forceEditing;
  }
  // A document that cannot answer: false.
  coretest::FakeScriptObject bare;
  EXPECT_FALSE(ff::IsReferenceOnlySave(&bare));
  EXPECT_FALSE(ff::IsReferenceOnlySave(nullptr));
}

// The child element of a file is the one the element descriptor of the
// fields 32, 0, 1, 0 names, as the file's writer made it; a file without
// one, or a descriptor the library cannot make, gives 0 and the error.
TEST(FileHelpersStorage, AChildIsOpenedByItsElementDescriptor) {
  testsupport::ProcessStateGuard guard;
  guard.Reset([] { BwVdaProbe().Reset(); });
  static int serial = 0;
  const std::string path =
      "C:\\stock\\child-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".dat";
  auto made = [](VdaHandle parent, uint32_t third) {
    const uint32_t fields[] = {32, 0, third, 0};
    VdaObject descriptor = nullptr;
    EXPECT_EQ(VdaCreateObject(1, kVdaTagChildDescriptor, kVdaChildDescriptorBytes, &descriptor), 0);
    std::memcpy(descriptor, fields, sizeof fields);
    VdaHandle element = kVdaNoHandle;
    EXPECT_EQ(VdaOpenElement(0x10008, parent, nullptr, descriptor, 1, &element, nullptr), 0);
    VdaFreeObject(descriptor);
    return element;
  };
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(ff::OpenFileContainer(path, 0x10015, &file), 0);
  VdaHandle child = kVdaNoHandle;
  EXPECT_EQ(ff::OpenChildWithDescriptor(file, 0x10000, &child), -11) << "none made yet";
  EXPECT_EQ(child, 0);
  EXPECT_EQ(VdaCloseElement(made(file, 2)), 0);
  EXPECT_EQ(ff::OpenChildWithDescriptor(file, 0x10000, &child), -11) << "another descriptor's";
  EXPECT_EQ(VdaCloseElement(made(file, 1)), 0);
  EXPECT_EQ(VdaCloseFile(file), 0);

  ASSERT_EQ(ff::OpenFileContainer(path, 0x10004, &file), 0);
  ASSERT_EQ(ff::OpenChildWithDescriptor(file, 0x10001, &child), 0);
  EXPECT_GT(child, 0);
  const std::vector<win::StandInCall> calls = BwVdaProbe().Calls();
  const auto opened = std::find_if(calls.rbegin(), calls.rend(), [](const win::StandInCall& c) {
    return c.entry == "VdaOpenElement";
  });
  ASSERT_NE(opened, calls.rend());
  EXPECT_EQ(opened->args, (std::vector<int64_t>{0x10001, file, 0})) << "mode, parent, opened";
  EXPECT_EQ(VdaCloseElement(child), 0);
  BwVdaProbe().PlanFailure("VdaCreateObject", static_cast<int32_t>(0x8007000E));
  child = kVdaNoHandle;
  EXPECT_EQ(ff::OpenChildWithDescriptor(file, 0x10001, &child), -6);
  EXPECT_EQ(child, 0);
  EXPECT_EQ(VdaCloseFile(file), 0);
}

// A child made in a file through one spelling of its path is the child of
// every spelling of that path.
TEST(FileHelpersStorage, AChildIsFoundThroughAnotherSpellingOfItsFilesPath) {
  testsupport::ProcessStateGuard guard;
  guard.Reset([] { BwVdaProbe().Reset(); });
  static int serial = 0;
  const std::string name =
      "spelt-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".dat";
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(ff::OpenFileContainer("C:\\stock\\" + name, 0x10015, &file), 0);
  const uint32_t fields[] = {32, 0, 1, 0};
  VdaObject descriptor = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagChildDescriptor, kVdaChildDescriptorBytes, &descriptor), 0);
  std::memcpy(descriptor, fields, sizeof fields);
  VdaHandle made = kVdaNoHandle;
  EXPECT_EQ(VdaOpenElement(0x10008, file, nullptr, descriptor, 1, &made, nullptr), 0);
  VdaFreeObject(descriptor);
  EXPECT_EQ(VdaCloseElement(made), 0);
  EXPECT_EQ(VdaCloseFile(file), 0);
  for (const std::string& spelling : {"c:\\stock\\" + name, "C:/stock/" + name}) {
    SCOPED_TRACE(spelling);
    ASSERT_EQ(ff::OpenFileContainer(spelling, 0x10004, &file), 0);
    VdaHandle child = 0;
    EXPECT_EQ(ff::OpenChildWithDescriptor(file, 0x10001, &child), 0);
    EXPECT_GT(child, 0);
    if (child > 0) EXPECT_EQ(VdaCloseElement(child), 0);
    EXPECT_EQ(VdaCloseFile(file), 0);
  }
}

// An open request starts with every field zero and no plane selection; an
// insert request has a plane selection of its own, empty (all planes),
// which goes with the request.
TEST(FileHelpersStorage, RequestsStartEmptyAndAnInsertOwnsItsPlaneSelection) {
  ff::DocumentRequest open(ff::DocumentRequest::kOpen);
  EXPECT_EQ(open.Kind(), 1);
  EXPECT_EQ(open.PlaneSelection(), nullptr);
  EXPECT_TRUE(open.path.empty());
  EXPECT_EQ(open.source, nullptr);
  EXPECT_EQ(open.mode, 0);
  EXPECT_EQ(open.recordHistory, 0);

  ff::DocumentRequest first(ff::DocumentRequest::kInsert);
  ff::DocumentRequest second(ff::DocumentRequest::kInsert);
  EXPECT_EQ(first.Kind(), 2);
  ASSERT_NE(first.PlaneSelection(), nullptr);
  ASSERT_NE(second.PlaneSelection(), nullptr);
  EXPECT_NE(first.PlaneSelection(), second.PlaneSelection());
  EXPECT_TRUE(first.PlaneSelection()->IsMissing());
  EXPECT_EQ(first.insertKind, 0);
  EXPECT_EQ(first.x, 0.0);
  // A record put there (the planes to read) is the request's to release:
  // LeakSanitizer holds the request to it.
  first.PlaneSelection()->InitRecord();
  EXPECT_FALSE(first.PlaneSelection()->IsMissing());
  EXPECT_TRUE(second.PlaneSelection()->IsMissing());
}

}  // namespace
