// File access helpers: opening with the translation of codes, access
// checks, unique names, the folder listing, the password test and the
// temporary files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "FileAccess.h"
#include "MessageDialogs.h"
#include "PathUtilities.h"
#include "ProcessStateGuard.h"
#include "bwdoc/DocProp.h"
#include "bwvda/VdaFileUse.h"
#include "com/Storage.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "zidu/Dialog.h"
#include "zidu/ModuleState.h"

namespace {

namespace fs = std::filesystem;
namespace files = core::files;
namespace paths = core::paths;

class FileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(files::ReleaseFileAccess)
        .Reset(core::messages::FreeMessageModules)
        .Reset([] { BwSetDialogResponder({}); })
        .Reset([] { BwVdaSetWriteState(std::nullopt); })
        .Reset([] { BwVdaProbe().Reset(); });
    static int serial = 0;
    dir_ = fs::path(win::DriveCFolder()) /
           ("fileaccess-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(dir_);
    guard_.AtEnd([dir = dir_] { fs::remove_all(dir); });
  }

  // The Windows path of a name in the test folder.
  std::string Path(const std::string& name) const {
    std::string path = "C:\\" + dir_.filename().string();
    return name.empty() ? path : path + "\\" + name;
  }
  void Touch(const std::string& name) const { std::ofstream(dir_ / name) << "data"; }
  // A container file, as the component saves documents, holding the
  // document properties of the password (none when null).
  void Container(const std::string& name, const char16_t* password = nullptr) const {
    const std::u16string path = win::WindowsPathFromLinux((dir_ / name).string());
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(path.c_str()),
                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
              S_OK);
    HDOCPROP properties = DocPropCreate();
    if (password) {
      EXPECT_EQ(DocPropSetPassword(properties, password), 0);
    }
    EXPECT_EQ(DocPropWriteToStorage(properties, root), 0);
    DocPropFree(properties);
    root->Commit(0);
    root->Release();
  }

  testsupport::ProcessStateGuard guard_;
  fs::path dir_;
};

TEST_F(FileAccess, AMissingFileOpensTheFirstAlternativeThatExists) {
  Touch("x.bbd");
  Touch("x.zzz");
  const std::vector<std::string> alternatives = {"bdd", "bbd", "zzz"};
  CBxFileInfo* info = files::GetFreeFileInfo();
  EXPECT_EQ(files::OpenFileItem(info, Path("x"), 0, 1, 1, &alternatives, false, false), 0);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(info->Path()))
                .substr(std::u16string(static_cast<LPCWSTR>(info->Path())).size() - 5),
            u"x.bbd");
  // The pool hands out another object while this one is open.
  EXPECT_NE(files::GetFreeFileInfo(), info);
  info->Close();
  EXPECT_EQ(files::GetFreeFileInfo(), info);
  // None of them: -101.
  const std::vector<std::string> none = {"q1", "q2"};
  EXPECT_EQ(files::OpenFileItem(info, Path("x"), 0, 1, 1, &none, false, false), -101);
  EXPECT_EQ(files::OpenFileItem(info, Path("x"), 0, 1, 1, nullptr, false, false), -101);
  info->Close();
}

TEST_F(FileAccess, LibraryCodesBecomeResultsAndMessages) {
  Touch("a.bdd");
  struct Case {
    int32_t status;  // what the library answers the open
    int use;
    int result;
  };
  const Case cases[] = {
      {static_cast<int32_t>(0x800706F9), 1, -108},  // code -25
      {static_cast<int32_t>(0x800F0006), 1, -107},  // -24
      {static_cast<int32_t>(0x800F001E), 1, -103},  // -2
      {static_cast<int32_t>(0x800F001F), 1, -104},  // -3
      {static_cast<int32_t>(0x800F0007), 1, -105},  // -4
      {static_cast<int32_t>(0x800F000D), 1, -2},    // -5
      {static_cast<int32_t>(0x800F000D), 2, 0},
      {static_cast<int32_t>(0x80030008), 1, -106},  // -6
      {static_cast<int32_t>(0x800F0016), 1, -112},  // -11
      {static_cast<int32_t>(0x800F002B), 1, -7},    // -23
      {static_cast<int32_t>(0x800F0034), 1, -109},  // -27
      {static_cast<int32_t>(0x800F0035), 1, -110},  // -28
      {static_cast<int32_t>(0x800F0036), 1, -100},  // -29
      {static_cast<int32_t>(0x800F0037), 1, -111},  // -33
      {static_cast<int32_t>(0x80030050), 1, -255},  // -34
      // Refused for writing: reopened for reading, which succeeds.
      {static_cast<int32_t>(0x80030106), 1, -3},    // -17
      {static_cast<int32_t>(0x800F001C), 1, -5},    // -16
      {static_cast<int32_t>(0x800F0025), 1, -4},    // -15
      {static_cast<int32_t>(0x80030106), 2, -105},  // a folder wanted: closed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.status << " use " << c.use);
    BwVdaProbe().PlanFailure("VdaOpenFileByFlags", c.status);
    CBxFileInfo* info = files::GetFreeFileInfo();
    EXPECT_EQ(files::OpenFileItem(info, Path("a.bdd"), 0, 1, c.use, nullptr, false, true),
              c.result);
    info->Close();
  }
}

TEST_F(FileAccess, AFileThatCannotEvenBeReadAgainIsMinusEight) {
  Touch("a.bdd");
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x80030106));  // -17
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x800F0007));  // then -4
  CBxFileInfo* info = files::GetFreeFileInfo();
  EXPECT_EQ(files::OpenFileItem(info, Path("a.bdd"), 0, 1, 1, nullptr, false, true), -8);
  info->Close();
  // A missing file on the reopen keeps the first answer.
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x80030106));
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x80030002));  // -13
  EXPECT_EQ(files::OpenFileItem(info, Path("a.bdd"), 0, 1, 1, nullptr, false, true), -3);
  info->Close();
  // TryOpenFile answers with the library's own status, not the object's
  // number for it.
  EXPECT_EQ(files::TryOpenFile(Path("a.bdd")), 0);
  EXPECT_EQ(static_cast<uint32_t>(files::TryOpenFile(Path("none.bdd"))), 0x80030002u);
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x800F001Eu));
  EXPECT_EQ(static_cast<uint32_t>(files::TryOpenFile(Path("a.bdd"))), 0x800F001Eu);
}

TEST(FileAccessMessages, EachOpenResultHasItsMessage) {
  const std::pair<int, uint32_t> table[] = {
      {-112, 0x0401036D},
      {-111, 0x0401036C},
      {-110, 0x0401036B},
      {-109, 0x0401036A},
      {-108, 0x040102C8},
      {-107, 0x040102C7},
      {-106, 0x040102EE},
      {-105, 0x040102C4},
      {-104, 0x040102C3},
      {-103, 0x040102C2},
      {-102, 0x040102C1},
      {-6, 0x040102C1},
      {-8, 0x04010624},
      {-4, 0x04010390},
      {-101, 0},
      {-1, 0},
      {0, 0},
      {-255, 0},
  };
  for (const auto& [result, message] : table)
    EXPECT_EQ(files::GetOpenErrorMessage(result), message) << result;
}

TEST_F(FileAccess, ADriveNotReadyNamesTheDriveWhenMessagesAreShown) {
  Touch("a.bdd");
  std::vector<std::u16string> lines;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    if (auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog))
      lines.push_back(box->ControlText(1000));
    return IDCANCEL;
  });
  CBxFileInfo* info = files::GetFreeFileInfo();
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x800706F9));
  EXPECT_EQ(files::OpenFileItem(info, Path("a.bdd"), 0, 1, 1, nullptr, false, true), -108);
  EXPECT_TRUE(lines.empty());
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x800706F9));
  EXPECT_EQ(files::OpenFileItem(info, Path("a.bdd"), 0, 1, 1, nullptr, true, true), -100);
  info->Close();
  EXPECT_EQ(lines, std::vector<std::u16string>{u"ドライブ C: の準備ができていません。"});
}

// Kind 6 is an internet address: refused before the object sees it. A
// device name is a file name like any other and reaches the object.
TEST_F(FileAccess, AnAddressIsNotOpenedAndAFolderOpenedAsAFileIsRefused) {
  CBxFileInfo* info = files::GetFreeFileInfo();
  const std::string address = "http://example.jp/plans/a.bdd";
  ASSERT_EQ(paths::GetPathKind(address), 6);
  EXPECT_EQ(files::OpenFileItem(info, address, 0, 1, 1, nullptr, false, false), -102);
  EXPECT_EQ(files::OpenFileItem(info, address, 0, 1, 2, nullptr, false, false), -102);
  EXPECT_NE(files::OpenFileItem(info, address, 0, 1, 1, nullptr, false, true), -102);
  info->Close();
  ASSERT_EQ(paths::GetPathKind(Path("NUL")), 3);
  EXPECT_EQ(files::OpenFileItem(info, Path("NUL"), 0, 1, 1, nullptr, false, false), -101);
  info->Close();
  Touch("f.bdd");
  // Opened with use 2 (a folder wanted), a file is refused.
  EXPECT_EQ(files::OpenFileItem(info, Path("f.bdd"), 0, 1, 2, nullptr, false, false), -105);
  EXPECT_TRUE(info->IsFree());
  // Through OpenFileItemOrParent a missing file with alternatives: -101.
  EXPECT_EQ(files::OpenFileItemOrParent(Path("none.bdd"), 0, 1, nullptr, false, false), -101);
}

TEST_F(FileAccess, ModeOneOfAReadOnlyFileAnswersMinusOne) {
  Touch("r.bdd");
  CBxFileInfo* info = files::GetFreeFileInfo();
  ASSERT_EQ(files::OpenFileItem(info, Path("r.bdd"), 0, 1, 1, nullptr, false, false), 0);
  EXPECT_EQ(files::CheckFileAccess(info, 1), 0);
  BwVdaSetWriteState(kVdaStateReadOnlyFile);
  EXPECT_EQ(files::CheckFileAccess(info, 1), -1);
  EXPECT_EQ(files::CheckFileAccess(info, 0), 0);
  EXPECT_EQ(files::CheckFileAccess(info, 2), 0);
  info->Close();
  // Opened with share mode 0, a read-only file answers -1 at once.
  EXPECT_EQ(files::OpenFileItem(info, Path("r.bdd"), 0, 0, 1, nullptr, false, false), -1);
  info->Close();
  EXPECT_EQ(files::CheckFileAccess(info, 1), -255);  // nothing open: -7 from the object
}

TEST_F(FileAccess, UniqueNamesCountUp) {
  std::string out;
  files::MakeUniqueFileName(&out, Path(""), "a.txt");
  EXPECT_EQ(out, Path("a.txt"));
  Touch("a.txt");
  files::MakeUniqueFileName(&out, Path(""), "a.txt");
  EXPECT_EQ(out, Path("a_1.txt"));
  Touch("a_1.txt");
  files::MakeUniqueFileName(&out, Path(""), "a.txt");
  EXPECT_EQ(out, Path("a_2.txt"));
  fs::create_directories(dir_ / "plain");
  files::MakeUniqueFileName(&out, Path(""), "plain");
  EXPECT_EQ(out, Path("plain_1"));
}

TEST_F(FileAccess, ListsFoldersAndFilesSorted) {
  for (const char* folder : {"Beta", "alpha", "Zeta", "gamma"})
    fs::create_directories(dir_ / folder);
  for (const char* file : {"b.bdd", "A.bdd", "c.txt", ".hidden.bdd"}) Touch(file);
  std::vector<std::string> out;
  files::ListFolder(&out, Path("") + "\\", nullptr, files::kListFolders, files::kSortName,
                    files::kOrderDescending, false);
  // "." and ".." stay; names compare with their "\\" ("." sorts above "\\").
  EXPECT_EQ(out,
            (std::vector<std::string>{"Zeta\\", "gamma\\", "Beta\\", "alpha\\", ".\\", "..\\"}));
  files::ListFolder(&out, Path("") + "\\", "*.bdd", files::kListFiles, files::kSortName, 1, false);
  EXPECT_EQ(out, (std::vector<std::string>{"A.bdd", "b.bdd"}));
  files::ListFolder(&out, Path("") + "\\", "*.bdd", files::kListFiles, files::kSortName, 1, true);
  EXPECT_EQ(out, (std::vector<std::string>{".hidden.bdd", "A.bdd", "b.bdd"}));
  // By time: the newest last, or first when descending.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(dir_ / "b.bdd", now - std::chrono::hours(2));
  fs::last_write_time(dir_ / "A.bdd", now - std::chrono::hours(1));
  files::ListFolder(&out, Path("") + "\\", "*.bdd", files::kListFiles, files::kSortTime,
                    files::kOrderDescending, false);
  EXPECT_EQ(out, (std::vector<std::string>{"A.bdd", "b.bdd"}));
  files::ListFolder(&out, Path("none") + "\\", nullptr, files::kListAll, 1, 1, false);
  EXPECT_TRUE(out.empty());
}

// Names sort in the byte order of the system code page, the order of the
// names the listing gives: full-width "Ａ" (82 60), "ア" (83 41), "α"
// (83 BF), "亜" (88 9F), which UTF-16 would put as α, ア, 亜, Ａ.
TEST_F(FileAccess, NamesSortInTheCodePagesByteOrder) {
  const std::u16string names[] = {u"亜.bdd", u"α.bdd", u"Ａ.bdd", u"ア.bdd"};
  for (const std::u16string& name : names) Touch(win::WideToUtf8(name));
  auto ansi = [](const char16_t* name) { return *win::WideToAnsi(name); };
  std::vector<std::string> out;
  files::ListFolder(&out, Path("") + "\\", "*.bdd", files::kListFiles, files::kSortName, 1, false);
  EXPECT_EQ(out, (std::vector<std::string>{ansi(u"Ａ.bdd"), ansi(u"ア.bdd"), ansi(u"α.bdd"),
                                           ansi(u"亜.bdd")}));
  files::ListFolder(&out, Path("") + "\\", "*.bdd", files::kListFiles, files::kSortName,
                    files::kOrderDescending, false);
  EXPECT_EQ(out, (std::vector<std::string>{ansi(u"亜.bdd"), ansi(u"α.bdd"), ansi(u"ア.bdd"),
                                           ansi(u"Ａ.bdd")}));
}

TEST_F(FileAccess, PasswordsOfProtectedFiles) {
  auto scrambled = [](const std::string& plain) {
    std::string field(8, '\0');
    for (size_t i = 0; i < plain.size() && i < 8; ++i) {
      const auto b = static_cast<uint8_t>(plain[i]);
      field[i] = static_cast<char>(static_cast<uint8_t>((b << 3) | (b >> 5)));
    }
    return field;
  };
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  };
  write("p.bxw", scrambled("inner"));
  write("p.CTL", "V02xxx" + scrambled("secret"));
  write("q.bxw", std::string(8, '\0'));
  write("q.CTL", "v02xxx" + std::string(8, '\0'));
  write("s.bxw", "");
  write("s.CTL", "V02xx");  // shorter than its header and field
  write("t.bxw", scrambled("inner"));
  write("t.CTL", "V03xxx" + scrambled("secret"));
  write("u.bxw", "");
  write("u.CTL", "X02xxx" + scrambled("secret"));
  struct Case {
    const char* name;
    const char* password;
    int result;
  };
  const Case cases[] = {
      {"p.bxw", nullptr, -1},  {"p.bxw", "secret", 0},      {"p.bxw", "Secret", -1},
      {"q.bxw", nullptr, 0},   {"q.bxw", "x", -1},          {"s.bxw", "secret", 1},
      {"t.bxw", "secret", -1}, {"t.bxw", "inner", -1},      {"u.bxw", nullptr, 1},
      {"p.bdd", nullptr, 1},   {"missing.bxw", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << (c.password ? c.password : "(none)"));
    EXPECT_EQ(files::CheckFilePassword(Path(c.name), c.password), c.result);
  }
  // An open object: 2 when its control file holds a password.
  CBxFileInfo* info = files::GetFreeFileInfo();
  EXPECT_EQ(files::CheckItemPassword(info), 0);
  ASSERT_EQ(files::OpenFileItem(info, Path("p.bxw"), 0, 1, 1, nullptr, false, false), 0);
  EXPECT_EQ(files::CheckItemPassword(info), 2);
  info->Close();
  ASSERT_EQ(files::OpenFileItem(info, Path("q.bxw"), 0, 1, 1, nullptr, false, false), 0);
  EXPECT_EQ(files::CheckItemPassword(info), 0);
  info->Close();
}

TEST_F(FileAccess, ListedTemporaryFilesGoAtUnload) {
  Touch("t1.tmp");
  Touch("t2.tmp");
  files::AddTempFile(Path("t1.tmp"));
  files::AddTempFile(Path("gone.tmp"));
  CBxFileInfo* info = files::GetFreeFileInfo();
  ASSERT_EQ(files::OpenFileItem(info, Path("t2.tmp"), 0, 1, 1, nullptr, false, false), 0);
  files::ReleaseFileAccess();  // the pool's object goes, closing its file
  EXPECT_FALSE(fs::exists(dir_ / "t1.tmp"));
  EXPECT_TRUE(fs::exists(dir_ / "t2.tmp"));
  EXPECT_EQ(VdaFileUseCount(), 0);
}

TEST_F(FileAccess, FoldersAreMadeWithTheirParents) {
  EXPECT_TRUE(files::CreateFolderPath(Path("one\\two\\..\\three")));
  EXPECT_TRUE(fs::is_directory(dir_ / "one" / "three"));
  EXPECT_FALSE(fs::exists(dir_ / "one" / "two"));
  Touch("src.txt");
  EXPECT_TRUE(files::CopyFileItem(Path("src.txt"), Path("one\\dst.txt")));
  EXPECT_TRUE(fs::exists(dir_ / "one" / "dst.txt"));
  EXPECT_TRUE(files::DeleteFileItem(Path("one\\dst.txt")));
  EXPECT_FALSE(files::ItemExists(Path("one\\dst.txt")));
  EXPECT_TRUE(files::CanOpenFile(Path("src.txt"), false));
  EXPECT_FALSE(files::CanOpenFile(Path("none.txt"), false));
}

// Deletions go through the data library with the base flags of the form
// and 0x20000000 for flag 1; a missing file is no success.
TEST_F(FileAccess, DeletionsGoThroughTheDataLibrary) {
  struct Case {
    int flag;
    uint32_t base;
    int64_t flags;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{1, 0, 0x20000000}, Case{0, 1, 1}, Case{1, 1, 0x20000001}}) {
    SCOPED_TRACE(testing::Message() << c.flag << " " << c.base);
    Touch("gone.txt");
    BwVdaProbe().Reset();
    EXPECT_TRUE(files::DeleteFileItem(Path("gone.txt"), c.flag, c.base));
    EXPECT_FALSE(fs::exists(dir_ / "gone.txt"));
    const auto calls = BwVdaProbe().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].entry, "VdaOrd35");
    EXPECT_EQ(calls[0].args, std::vector<int64_t>{c.flags});
    EXPECT_FALSE(files::DeleteFileItem(Path("gone.txt"), c.flag, c.base));
  }
}

// A file's kind and version: without bounds its kind text holds the
// product; with a bound its version (the number after product + "V") lies
// within them. A file that cannot be opened, or of no kind, is neither.
TEST_F(FileAccess, FilesAreTestedForTheirKindAndVersion) {
  Container("a.bdd");
  Touch("b.bbd");
  Touch("c.dxf");
  Touch("plain.bdd");  // a document extension on a file that is no container
  struct Case {
    const char* product;
    const char* name;
    float lowest;
    float highest;
    bool is;
  };
  const Case cases[] = {
      {"Dravik", "a.bdd", -1, -1, true},      {"Dravik", "c.dxf", -1, -1, false},
      {"DXF", "c.dxf", -1, -1, true},         {"ravik", "a.bdd", -1, -1, true},
      {"Dravik", "a.bdd", 9, -1, true},       {"Dravik", "a.bdd", 9.5f, -1, false},
      {"Dravik", "a.bdd", -1, 9, true},       {"Dravik", "a.bdd", -1, 8.5f, false},
      {"Dravik", "b.bbd", 3, 3.5f, true},     {"Dravik", "b.bbd", 3.2f, 11, false},
      {"DXF", "c.dxf", 1, -1, false},         {"ravik", "a.bdd", 1, -1, false},
      {"Dravik", "plain.bdd", -1, -1, false}, {"Dravik", "missing.bdd", -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.product << " " << c.name << " " << c.lowest << " " << c.highest);
    EXPECT_EQ(files::IsFileKindVersion(c.product, Path(c.name), c.lowest, c.highest), c.is);
  }
}

// A file's kind is listed when the library names it among the kinds of the
// kind set.
TEST_F(FileAccess, FilesAreTestedForTheKindsAKindSetLists) {
  Container("a.bdd");
  Touch("c.dxf");
  Touch("g.txt");
  struct Case {
    const char* kindSet;
    const char* name;
    bool listed;
  };
  const Case cases[] = {
      {"DravikV11.0Load", "a.bdd", true},        {"DravikV11.0Load", "c.dxf", true},
      {"DravikV11.0InsertLoad", "c.dxf", false}, {"DravikV11.0Load", "g.txt", false},
      {"DravikV11.0TextLoad", "g.txt", true},    {"DravikV11.0Nothing", "a.bdd", false},
      {"DravikV11.0Load", "missing.bdd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kindSet << " " << c.name);
    EXPECT_EQ(files::IsFileKindListed(c.kindSet, Path(c.name)), c.listed);
  }
}

// The style records of a kind set: the library's formats with their
// two extension texts and key, in the system code page; a missing forced
// extension stays missing. An unknown kind set adds nothing.
TEST_F(FileAccess, StyleRecordsComeFromTheKindSetsFormats) {
  auto unicode = [](const std::optional<std::string>& text) {
    std::u16string wide(64, u'\0');
    if (!text) return std::u16string(u"(none)");
    const int units = MultiByteToWideChar(CP_ACP, 0, text->data(), static_cast<int>(text->size()),
                                          reinterpret_cast<LPWSTR>(wide.data()), 64);
    wide.resize(static_cast<size_t>(std::max(units, 0)));
    return wide;
  };
  std::vector<files::KindStyleRecord> records;
  files::GetKindStyleRecords(&records, "DravikV11.0Save");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(unicode(records[2].name), u"Dravik 圧縮文書 (*.bddc)");
  EXPECT_NE(*records[2].name, "Dravik 圧縮文書 (*.bddc)") << "code page 932, not UTF-8";
  EXPECT_EQ(records[2].forcedExtension, "bddc");
  EXPECT_EQ(records[2].extension, "bddc");
  EXPECT_EQ(records[2].key, "DravikV9.0Compress");
  EXPECT_EQ(records[1].key, "DravikV9.0Template");

  files::GetKindStyleRecords(&records, "DravikV11.0TextLoad");
  ASSERT_EQ(records.size(), 5u) << "appended";
  EXPECT_EQ(records[4].name, "Text");
  EXPECT_EQ(records[4].forcedExtension, std::nullopt);
  EXPECT_EQ(records[4].extension, "txt");
  EXPECT_EQ(records[4].key, "Text");
  files::GetKindStyleRecords(&records, "DravikV11.0Nothing");
  EXPECT_EQ(records.size(), 5u);
}

// A handle is flagged while the path it was opened by names an existing
// file or folder.
TEST_F(FileAccess, AContainerHandleIsFlaggedWhenItsPathExists) {
  Touch("here.bdd");
  fs::create_directories(dir_ / "sub");
  struct Case {
    const char* name;
    bool flagged;
  };
  const Case cases[] = {{"here.bdd", true}, {"sub", true}, {"gone.bdd", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = win::Utf8ToWide(Path(c.name));
    VdaObject text = nullptr;
    ASSERT_EQ(VdaObjectFromText(path.c_str(), 1, 0, &text), 0);
    const auto length = static_cast<int32_t>(path.size());
    VdaHandle handle = kVdaNoHandle;
    ASSERT_EQ(VdaOpenByName(0x10004, text, &handle, &length), 0);
    VdaFreeObject(text);
    EXPECT_EQ(files::IsContainerFlagged(handle), c.flagged);
    VdaCloseFile(handle);
    EXPECT_FALSE(files::IsContainerFlagged(handle)) << "closed";
  }
}

// An open object whose file has a password of its own answers 1, before
// its control file is looked at.
TEST_F(FileAccess, AFileWithItsOwnPasswordIsProtectedItself) {
  Container("locked.bdd", u"pw");
  Container("open.bdd");
  CBxFileInfo* info = files::GetFreeFileInfo();
  ASSERT_EQ(files::OpenFileItem(info, Path("locked.bdd"), 0, 1, 1, nullptr, false, false), 0);
  EXPECT_EQ(files::CheckItemPassword(info), 1);
  info->Close();
  ASSERT_EQ(files::OpenFileItem(info, Path("open.bdd"), 0, 1, 1, nullptr, false, false), 0);
  EXPECT_EQ(files::CheckItemPassword(info), 0);
  info->Close();
}

// A protected file that goes from its place while it is open is not taken
// for one without a password: the item password answers the error of the
// missing file (-13), and the object's own test lets no password through.
TEST_F(FileAccess, AProtectedFileGoneWhileOpenIsNotReportedUnprotected) {
  struct Case {
    const char* how;
    bool renamed;
  };
  const Case cases[] = {{"removed", false}, {"renamed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Container("gone.bdd", u"pw");
    CBxFileInfo* info = files::GetFreeFileInfo();
    ASSERT_EQ(files::OpenFileItem(info, Path("gone.bdd"), 0, 1, 1, nullptr, false, false), 0);
    ASSERT_EQ(files::CheckItemPassword(info), 1) << "in place";
    if (c.renamed) {
      fs::rename(dir_ / "gone.bdd", dir_ / "moved.bdd");
    } else {
      fs::remove(dir_ / "gone.bdd");
    }
    EXPECT_EQ(info->CheckPassword(CBxWString(u"wrong")), -13);
    EXPECT_EQ(info->IsProtected(), -13);
    EXPECT_EQ(files::CheckItemPassword(info), -13);
    EXPECT_EQ(info->Close(), 0);
    fs::remove(dir_ / "moved.bdd");
  }
}

}  // namespace

namespace {

// The module's exit releases the file information it handed out; that runs
// after the process has begun destroying its static objects, so the pool must
// still be there then.
TEST(FileAccessAtExit, FileInformationHandedOutIsReleasedSafelyAtTheModulesExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string path =
            (std::filesystem::path(win::DriveCFolder()) / ("atexit-" + std::to_string(getpid())))
                .string();
        std::ofstream(path) << "x";
        {
          // Entering the module starts the application, which registers its
          // exit; the pool comes into being after that.
          AFX_MANAGE_STATE(AfxGetStaticModuleState());
        }
        core::files::TryOpenFile(path);
        std::filesystem::remove(path);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
