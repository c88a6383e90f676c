#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "RegistryTestSupport.h"
#include "TestSupport.h"
#include "win/FileReplacement.h"
#include "win/Registry.h"
#include "win/Text.h"

// Another program cutting a file short between the moment this one takes
// its size and the moment it reads it. The test program's fstat stands in
// for the C library's (the platform library calls it by name); once armed
// for a file, it cuts that file to half its size right after taking the
// size, and disarms. Every other call is the C library's own.
namespace {

struct ArmedCut {
  bool armed;
  dev_t device;
  ino_t inode;
  const char* path;
};
constinit ArmedCut armedCut{};

void ArmCutAfterSizeIsTaken(const std::string& path) {
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  armedCut = {true, info.st_dev, info.st_ino, path.c_str()};
}

}  // namespace

extern "C" int fstat(int fd, struct stat* info) noexcept {
  using Fstat = int (*)(int, struct stat*);
  static const auto real = reinterpret_cast<Fstat>(dlsym(RTLD_NEXT, "fstat"));
  const int result = real(fd, info);
  if (result == 0 && armedCut.armed && info->st_dev == armedCut.device &&
      info->st_ino == armedCut.inode) {
    armedCut.armed = false;
    // A failed cut shows in the test: the file keeps its whole content.
    if (truncate(armedCut.path, info->st_size / 2) != 0) std::perror(armedCut.path);
  }
  return result;
}

namespace {

using registrytest::Query;
using registrytest::ReadFile;
using registrytest::RegistryTest;

const char16_t kJapaneseKey[] = u"Software\\Brindlewax\\Dravik\\11.0\\設定";
const char16_t kJapaneseValue[] = u"図形の色";

void WriteSample() {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kJapaneseKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  DWORD colour = 0x00FF8040;
  ASSERT_EQ(RegSetValueExW(key, kJapaneseValue, 0, REG_DWORD, reinterpret_cast<BYTE*>(&colour), 4),
            ERROR_SUCCESS);
  const BYTE blob[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x0A, 0x0D};
  ASSERT_EQ(RegSetValueExW(key, u"Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
  const char16_t multi[] = u"最初\0second \"q\" \\ end\0\0";
  ASSERT_EQ(RegSetValueExW(key, u"List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi),
                           sizeof multi - 2),
            ERROR_SUCCESS);
  const char16_t text[] = u"C:\\Program Files\\\"Dravik\" ドキュメント";
  ASSERT_EQ(
      RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
      ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, EnumKeyGivesSubkeyNamesByIndex) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\EnumTest\\Alpha", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\EnumTest\\Beta", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyW(HKEY_CURRENT_USER, u"Software\\EnumTest", &key), ERROR_SUCCESS);
  char name[16];
  std::vector<std::string> names;
  for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(RegEnumKeyA(key, 0, name, 3), ERROR_MORE_DATA);
  RegCloseKey(key);
}

// A protected machine key refuses every opening for writing, of itself and
// of the keys below it, and the making of new keys there; reading goes on,
// and lifting the mark allows writing again.
TEST_F(RegistryTest, AProtectedKeyRefusesWritingBelowItButNotReading) {
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Locked\\Inner", u"v", u"1"));
  ASSERT_TRUE(BwRegistryProtectKey(HKEY_LOCAL_MACHINE, u"software\\locked", true));
  HKEY key = nullptr;
  for (const char16_t* path : {u"SOFTWARE\\Locked", u"SOFTWARE\\Locked\\Inner"}) {
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, path, &key), ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Locked\\New", 0, nullptr, 0, KEY_READ,
                            nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_FALSE(win::RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Locked\\Inner", u"v", u"2"));
  EXPECT_EQ(win::RegReadString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Locked\\Inner", u"v"), u"1");
  // A neighbour is not touched by the mark.
  EXPECT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Open", u"v", u"3"));
  ASSERT_TRUE(BwRegistryProtectKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Locked", false));
  EXPECT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Locked\\Inner", u"v", u"2"));
  EXPECT_EQ(win::RegReadString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Locked\\Inner", u"v"), u"2");
}

// A write of the file that runs out of room leaves the file as it was and
// says so; the changes are written once there is room.
TEST_F(RegistryTest, AFlushThatRunsOutOfRoomKeepsTheFileAndTheChanges) {
  WriteSample();
  HKEY key = Create(HKEY_CURRENT_USER, kJapaneseKey);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  const std::string before = ReadFile(path_);
  ASSERT_FALSE(before.empty());
  const std::vector<BYTE> large(16384, 0x5A);
  ASSERT_EQ(
      RegSetValueExW(key, u"Large", 0, REG_BINARY, large.data(), static_cast<DWORD>(large.size())),
      ERROR_SUCCESS);
  {
    testsupport::FileSizeLimit limit(before.size() + 1024);
    EXPECT_EQ(RegFlushKey(key), ERROR_DISK_FULL);
  }
  EXPECT_EQ(ReadFile(path_), before);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
  BwRegistryReset();
  key = Create(HKEY_CURRENT_USER, kJapaneseKey);
  DWORD type = 0;
  EXPECT_EQ(Query(key, u"Large", &type), large);
  RegCloseKey(key);
}

// The changes of a process that ends are written when it ends.
TEST_F(RegistryTest, ValuesSurviveAProcessRestart) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    BwRegistryReset();
    WriteSample();
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(ReadFile(path_).rfind("REGEDIT4\n", 0), 0u);
  BwRegistryReset();
  HKEY key = nullptr;
  // Key names compare without regard to case.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\brindlewax\\Dravik\\11.0\\設定", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0;
  auto colour = Query(key, kJapaneseValue, &type);
  EXPECT_EQ(type, REG_DWORD);
  ASSERT_EQ(colour.size(), 4u);
  EXPECT_EQ(colour[0] | (colour[1] << 8) | (colour[2] << 16), 0xFF8040);
  EXPECT_EQ(Query(key, u"blob", &type),
            (std::vector<BYTE>{0x00, 0x01, 0x7F, 0x80, 0xFF, 0x0A, 0x0D}));
  EXPECT_EQ(type, REG_BINARY);
  auto multi = Query(key, u"List", &type);
  EXPECT_EQ(type, REG_MULTI_SZ);
  std::u16string units(reinterpret_cast<const char16_t*>(multi.data()), multi.size() / 2);
  EXPECT_EQ(units, std::u16string(u"最初\0second \"q\" \\ end\0\0", 21));
  auto text = Query(key, nullptr, &type);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text.data())),
            u"C:\\Program Files\\\"Dravik\" ドキュメント");
  RegCloseKey(key);
}

TEST_F(RegistryTest, MalformedFileIsReportedAndLeftUntouched) {
  const std::string broken = "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:zz\n";
  { std::ofstream(path_, std::ios::binary) << broken; }
  BwRegistryReset();
  HKEY key = Create(HKEY_CURRENT_USER, u"B");
  DWORD one = 1;
  EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
            ERROR_SUCCESS);
  RegCloseKey(key);
  auto error = BwRegistryLoadError();
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("line 4"), std::string::npos) << *error;
  EXPECT_EQ(ReadFile(path_), broken);
}

// A value name may hold line breaks (a macro names its values); the file
// keeps them escaped, so the next start reads every value back.
TEST_F(RegistryTest, ValueNamesWithLineBreaksSurviveARestart) {
  HKEY key = Create(HKEY_CURRENT_USER, u"A");
  DWORD one = 1, two = 2;
  ASSERT_EQ(RegSetValueExW(key, u"x\ny\r", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"back\\n", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4),
            ERROR_SUCCESS);
  RegCloseKey(key);
  BwRegistryReset();
  EXPECT_FALSE(BwRegistryLoadError().has_value());
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(Query(key, u"x\ny\r", &type), (std::vector<BYTE>{1, 0, 0, 0}));
  EXPECT_EQ(Query(key, u"back\\n", &type), (std::vector<BYTE>{2, 0, 0, 0}));
  RegCloseKey(key);
}

// A string value read from the file may hold an odd number of bytes and no
// NUL; reading it stays inside the buffer, the odd byte reading as a unit of
// its own.
TEST_F(RegistryTest, OddSizedStringFromFileReadsWholeUnits) {
  const std::string units = "41,00,42,00,43,00,44,00,45,00,46,00,47,00,48,00,49";
  {
    std::ofstream(path_, std::ios::binary)
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=hex(1):" << units << "\n\"s\"=hex(1):" << units
        << "\n";
  }
  BwRegistryReset();
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER, u"A", u"s"), u"ABCDEFGHI");
  char text[32] = {};
  LONG size = sizeof text;
  ASSERT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "A", text, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(text), "ABCDEFGHI");
}

// Another program (an editor saving in place) may cut the file short while
// this one reads it; here it does so at the worst moment, after the store
// has taken the file's size and before it reads the content. The store
// reports the file instead of taking half of it, and keeps it as it is.
TEST_F(RegistryTest, FileCutShortWhileBeingReadIsReportedAndKept) {
  std::string content = "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"big\"=hex:";
  for (int i = 0; i < 4096; ++i) content += "5a,";
  content += "5a\n";
  { std::ofstream(path_, std::ios::binary) << content; }
  const std::string cut = content.substr(0, content.size() / 2);
  BwRegistryReset();
  ArmCutAfterSizeIsTaken(path_);
  const auto error = BwRegistryLoadError();
  EXPECT_FALSE(armedCut.armed) << "the store read the file without taking its size";
  armedCut.armed = false;
  ASSERT_TRUE(error.has_value()) << "half a file was taken as the registry";
  EXPECT_NE(error->find(path_), std::string::npos) << *error;
  EXPECT_NE(error->find("was cut short while being read"), std::string::npos) << *error;
  // A change is kept in memory only: nothing is written over the file.
  RegCloseKey(Create(HKEY_CURRENT_USER, u"B"));
  BwRegistryReset();
  EXPECT_EQ(ReadFile(path_), cut);
}

TEST_F(RegistryTest, FileWithoutHeaderIsRejected) {
  { std::ofstream(path_, std::ios::binary) << "[HKEY_CURRENT_USER\\A]\n"; }
  BwRegistryReset();
  auto error = BwRegistryLoadError();
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("REGEDIT4"), std::string::npos);
}

TEST_F(RegistryTest, CaseInsensitiveValueNamesKeepTheirCase) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Test");
  DWORD v = 5;
  ASSERT_EQ(RegSetValueExW(key, u"MixedCase", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_SUCCESS);
  v = 6;
  ASSERT_EQ(RegSetValueExW(key, u"MIXEDCASE", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_SUCCESS);
  WCHAR name[32];
  DWORD nameSize = 32;
  DWORD data = 0;
  DWORD dataSize = 4;
  ASSERT_EQ(RegEnumValueW(key, 0, name, &nameSize, nullptr, nullptr, reinterpret_cast<BYTE*>(&data),
                          &dataSize),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"MixedCase");
  EXPECT_EQ(data, 6u);
  nameSize = 32;
  EXPECT_EQ(RegEnumValueW(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, QueryReportsSizeAndMoreData) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Sizes");
  const char16_t text[] = u"abcdef";
  ASSERT_EQ(RegSetValueExW(key, u"t", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
            ERROR_SUCCESS);
  BYTE small[4];
  DWORD size = sizeof small;
  EXPECT_EQ(RegQueryValueExW(key, u"t", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingKeys) {
  HKEY parent = Create(HKEY_CURRENT_USER, u"Del\\Child\\Grandchild");
  RegCloseKey(parent);
  HKEY child = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Del\\Child", 0, KEY_READ, &child), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Del"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Del"), ERROR_SUCCESS);
  DWORD v = 1;
  EXPECT_EQ(RegSetValueExW(child, u"x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_KEY_DELETED);
  RegCloseKey(child);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Del", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x12345)), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, EnumeratesSubkeys) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Enum\\b"));
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Enum\\A"));
  HKEY key = Create(HKEY_CURRENT_USER, u"Enum");
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[16];
    DWORD size = 16;
    LONG r = RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(r, ERROR_SUCCESS);
    names.emplace_back(name, size);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"b"}));
  RegCloseKey(key);
}

TEST_F(RegistryTest, AnsiCallsConvertCodePage932) {
  auto keyName = *win::WideToAnsi(u"ソフト");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  std::string value = *win::WideToAnsi(u"値");
  ASSERT_EQ(RegSetValueExA(key, "s", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"ソフト", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  auto wide = Query(key, u"s", &type);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.data())), u"値");
  char back[16];
  DWORD size = sizeof back;
  ASSERT_EQ(RegQueryValueExA(key, "s", nullptr, &type, reinterpret_cast<BYTE*>(back), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(back), value);
  EXPECT_EQ(size, value.size() + 1);
  RegCloseKey(key);
}

}  // namespace
