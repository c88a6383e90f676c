// The shell library's SendTo folder, shortcut files read through the
// shell-link object and the parsing names of its identifier lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "shell32/ShellLink.h"
#include "shell32/SpecialFolders.h"
#include "win/Text.h"

namespace {

// Gives each test a drive C: of its own, a folder named after the test that BW_DRIVE_C points to.
// The folder is emptied before the test, so files left by an aborted run cannot change the result.
class ShellLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    drive_ = testsupport::TempRoot() + "/shelllink_" + info->name();
    std::filesystem::remove_all(drive_);
    std::filesystem::create_directories(drive_);
    guard_.SetEnv("BW_DRIVE_C", drive_.c_str());
  }
  void TearDown() override {
    guard_.Release();
    std::filesystem::remove_all(drive_);
  }
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(drive_ + "/" + relative).parent_path());
    // Binary mode keeps line ends and null bytes as given. The temporary stream closes at the end
    // of the statement, so the file is complete before it is loaded.
    std::ofstream(drive_ + "/" + relative, std::ios::binary) << text;
  }
  // Loads the file through IPersistFile; its result, the link's path and
  // the parsing name of its list after it.
  struct Loaded {
    HRESULT load;
    std::string path;
    std::u16string listName;
  };
  // Reads path and list even when the load fails, so the caller can check that a refused file
  // leaves both empty. The list belongs to the caller and is freed here, and both interface
  // references are released.
  static Loaded Load(const char16_t* file) {
    IShellLinkA* link = nullptr;
    EXPECT_EQ(BwCreateShellLink(IID_IShellLinkA, reinterpret_cast<void**>(&link)), S_OK);
    IPersistFile* persist = nullptr;
    EXPECT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)), S_OK);
    Loaded loaded{persist->Load(file, STGM_READ), {}, {}};
    // The x shows up in the result if GetPath does not write to the buffer.
    char path[MAX_PATH] = {'x'};
    link->GetPath(path, MAX_PATH, nullptr, 0);
    loaded.path = path;
    LPITEMIDLIST list = nullptr;
    link->GetIDList(&list);
    BwGetParsingName(list, &loaded.listName);
    ILFree(list);
    persist->Release();
    link->Release();
    return loaded;
  }

  testsupport::ProcessStateGuard guard_;
  std::string drive_;
};

TEST_F(ShellLinkTest, TheSendToAndDesktopFoldersAreFoundOnlyWhenTheyExist) {
  struct Case {
    int folder;
    const char* made;  // below drive C:
    const char16_t* path;
  };
  const Case cases[] = {
      {CSIDL_SENDTO, "WINDOWS/SendTo", u"C:\\WINDOWS\\SendTo"},
      {CSIDL_DESKTOPDIRECTORY, "WINDOWS/Desktop", u"C:\\WINDOWS\\Desktop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made);
    // A pointer that is not null proves that the failing call clears it.
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, c.folder, &list), E_FAIL);
    EXPECT_EQ(list, nullptr);
    // The same lookup succeeds once the folder is there, so an earlier failure must not be
    // remembered.
    std::filesystem::create_directories(drive_ + "/" + c.made);
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, c.folder, &list), S_OK);
    std::u16string name;
    EXPECT_TRUE(BwGetParsingName(list, &name));
    EXPECT_EQ(name, c.path);
    ILFree(list);
  }
  // Other special folders are not kept, even where a folder of the name
  // exists.
  std::filesystem::create_directories(drive_ + "/WINDOWS/Favorites");
  LPITEMIDLIST list = nullptr;
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 5, &list), E_FAIL);
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 6, &list), E_FAIL);
  EXPECT_EQ(list, nullptr);
}

TEST_F(ShellLinkTest, ShortcutsGiveTheirPathOrPrinterAndOtherFilesAreRefused) {
  Write("s/mail.lnk", "[Shortcut]\r\nPath=C:\\Programs\\BWSEND.exe\r\n");
  Write("s/printer.lnk", "[shortcut]\nPrinter=Office PDF\n");
  Write("s/empty.lnk", "[Shortcut]\n");
  Write("s/readme.txt", "Path=C:\\x\n");
  // The length has to be given, or the string would stop at the first null byte and hold only the
  // L.
  Write("s/binary.lnk", std::string("L\0\0\0\x01\x14\x02", 7));
  struct Case {
    const char16_t* file;
    HRESULT load;
    const char* path;
    const char16_t* listName;
  };
  // The section name is matched without regard to case, and both kinds of line end are read. A
  // shortcut with neither path nor printer still loads, with empty results. A printer shortcut has
  // no path, and its name is found only through the list. Text without the section line, binary
  // data, a missing file and a folder all give E_FAIL.
  const Case cases[] = {
      {u"C:\\s\\mail.lnk", S_OK, "C:\\Programs\\BWSEND.exe", u"C:\\Programs\\BWSEND.exe"},
      {u"C:\\s\\printer.lnk", S_OK, "", u"Office PDF"},
      {u"C:\\s\\empty.lnk", S_OK, "", u""},
      {u"C:\\s\\readme.txt", E_FAIL, "", u""},
      {u"C:\\s\\binary.lnk", E_FAIL, "", u""},
      {u"C:\\s\\missing.lnk", E_FAIL, "", u""},
      {u"C:\\s", E_FAIL, "", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToAnsi(c.file).value_or("?"));
    const Loaded loaded = Load(c.file);
    EXPECT_EQ(loaded.load, c.load);
    EXPECT_EQ(loaded.path, c.path);
    EXPECT_EQ(loaded.listName, c.listName);
  }
}

// A path that does not fit the caller's buffer is refused whole, never
// cut into another path.
TEST_F(ShellLinkTest, APathLongerThanTheBufferIsRefused) {
  // 303 characters, more than a MAX_PATH buffer can hold; the load still succeeds and only GetPath
  // refuses.
  const std::string longPath = "C:\\" + std::string(300, 'a');
  Write("s/long.lnk", "[Shortcut]\r\nPath=" + longPath + "\r\n");
  IShellLinkA* link = nullptr;
  ASSERT_EQ(BwCreateShellLink(IID_IShellLinkA, reinterpret_cast<void**>(&link)), S_OK);
  IPersistFile* persist = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)), S_OK);
  ASSERT_EQ(persist->Load(u"C:\\s\\long.lnk", STGM_READ), S_OK);
  char path[MAX_PATH] = {'x'};
  EXPECT_EQ(link->GetPath(path, MAX_PATH, nullptr, 0), E_FAIL);
  EXPECT_EQ(path[0], '\0');
  // One more for the terminator makes the smallest buffer that fits the path.
  std::vector<char> wide(longPath.size() + 1);
  EXPECT_EQ(link->GetPath(wide.data(), static_cast<int>(wide.size()), nullptr, 0), S_OK);
  EXPECT_EQ(std::string(wide.data()), longPath);
  persist->Release();
  link->Release();
}

TEST_F(ShellLinkTest, OneObjectServesBothInterfaces) {
  IPersistFile* persist = nullptr;
  ASSERT_EQ(BwCreateShellLink(IID_IPersistFile, reinterpret_cast<void**>(&persist)), S_OK);
  CLSID clsid{};
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_ShellLink);
  IShellLinkA* link = nullptr;
  ASSERT_EQ(persist->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&link)), S_OK);
  IPersistFile* again = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&again)), S_OK);
  // Asking for the same interface again, even by way of the other one, must give the same pointer.
  EXPECT_EQ(again, persist);
  // Starts as a value other than null, so the check below proves that a refused query clears the
  // pointer.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(link->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  again->Release();
  link->Release();
  // Creation and the two queries hold three references on one shared count; after the two releases
  // above this is the last, so the count reaches 0.
  EXPECT_EQ(persist->Release(), 0u);
}

TEST(ShellParsingNames, PrinterListsNameThePrinterAndNoPath) {
  LPITEMIDLIST printer = BwCreatePrinterIdList(u"Office PDF");
  ASSERT_NE(printer, nullptr);
  std::u16string name;
  EXPECT_TRUE(BwGetParsingName(printer, &name));
  EXPECT_EQ(name, u"Office PDF");
  WCHAR path[MAX_PATH] = {u'x'};
  EXPECT_FALSE(SHGetPathFromIDListW(printer, path));
  ILFree(printer);
  // An empty name gives no list at all, rather than one that names nothing.
  EXPECT_EQ(BwCreatePrinterIdList(u""), nullptr);
  // The desktop (the empty list) has no parsing name here.
  const USHORT desktop = 0;
  EXPECT_FALSE(BwGetParsingName(reinterpret_cast<LPCITEMIDLIST>(&desktop), &name));
  // The name still held "Office PDF" from above, so the failing call must have emptied it.
  EXPECT_EQ(name, u"");
}

}  // namespace
