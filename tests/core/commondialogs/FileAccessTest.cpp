// File access helpers: opening with the translation of codes, access
// checks, unique names, the folder listing, the password test and the
// temporary files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FileAccess.h"
#include "MessageDialogs.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaFileUse.h"
#include "win/Paths.h"
#include "zidu/Dialog.h"

namespace {

namespace fs = std::filesystem;
namespace files = core::files;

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
  EXPECT_EQ(files::TryOpenFile(Path("a.bdd")), 0);
  EXPECT_EQ(files::TryOpenFile(Path("none.bdd")), -13);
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

TEST_F(FileAccess, KindSixIsNotOpenedAndAFolderOpenedAsAFileIsRefused) {
  CBxFileInfo* info = files::GetFreeFileInfo();
  EXPECT_EQ(files::OpenFileItem(info, Path("NUL"), 0, 1, 1, nullptr, false, false), -102);
  EXPECT_EQ(files::OpenFileItem(info, Path("NUL"), 0, 1, 2, nullptr, false, false), -102);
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

}  // namespace
