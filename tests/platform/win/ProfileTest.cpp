// Initialisation files read as GetPrivateProfileStringA reads them: names
// compared without regard to case, blanks and quotes dropped, comments and
// later duplicates ignored, defaults, cut values and the name lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Paths.h"
#include "win/Profile.h"
#include "win/Text.h"
#include "win/WindowsDirectory.h"

namespace {

// Line ends are mixed: CR LF, LF and, behind "3=Second.htm", a lone CR. The last section is seen
// only if that CR ends a line as well.
constexpr char kTips[] =
    "; the tips of the product\r\n"
    "[TipsTop]\r\n"
    "File1 = Start.htm \r\n"
    "[tipsfile]\n"
    "3=\"Popup three.htm\"\n"
    "  4 =  'quoted' \n"
    "5=\n"
    ";6=Commented.htm\n"
    "7\n"
    "3=Second.htm\r"
    "[TipsFile]\n"
    "8=LaterSection.htm\n";

TEST(ProfileText, ValuesAreFoundByCaseFreeNamesWithBlanksAndQuotesDropped) {
  struct Case {
    const char* section;
    const char* key;
    bool found;
    const char* value;
  };
  // Blanks around the asked section name do not count either. For key 4 the blanks around the
  // value go first, then the single quotes.
  const Case cases[] = {
      {"TipsTop", "File1", true, "Start.htm"},
      {" TIPSTOP ", "file1", true, "Start.htm"},
      {"TipsFile", "3", true, "Popup three.htm"},  // the first line of a key counts
      {"TipsFile", "4", true, "quoted"},
      {"TipsFile", "5", true, ""},
      {"TipsFile", "6", false, ""},  // a comment
      {"TipsFile", "7", false, ""},  // a line without "="
      {"TipsFile", "8", false, ""},  // in a later section of the same name
      {"TipsTop", "3", false, ""},
      {"Missing", "File1", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    const BwProfileLookup lookup = BwProfileValue(kTips, c.section, c.key);
    // The value is empty both for "5=" and for a missing key; only this flag separates a key set
    // to nothing from one that needs the default.
    EXPECT_EQ(lookup.found, c.found);
    EXPECT_EQ(lookup.value, c.value);
  }
}

TEST(ProfileText, TheListsNameTheSectionsAndTheKeysOfTheFirstSection) {
  // Sections are listed as written, once per header, so the two spellings both appear. The key
  // list keeps duplicates and even "7", for which the value lookup finds nothing; the comment line
  // and the key of the later section are left out.
  EXPECT_EQ(BwProfileSectionNames(kTips),
            (std::vector<std::string>{"TipsTop", "tipsfile", "TipsFile"}));
  EXPECT_EQ(BwProfileKeyNames(kTips, "TIPSFILE"),
            (std::vector<std::string>{"3", "4", "5", "7", "3"}));
}

TEST(ProfileText, ANulEndsTheTextAndAnUnclosedSectionStillNamesIt) {
  // The length is given because a string made from the bare literal would stop at the inner NUL,
  // and section B would not be there to be ignored.
  const std::string text("[A\nk=v\0[B]\nk=w\n", 15);
  EXPECT_EQ(BwProfileValue(text, "A", "k").value, "v");
  EXPECT_FALSE(BwProfileValue(text, "B", "k").found);
}

class ProfileFile : public ::testing::Test {
 protected:
  // The file is written through its Linux path, while the calls under test get the Windows
  // spelling in path_.
  void SetUp() override {
    folder_ = testsupport::TempRoot() + "/profile";
    std::filesystem::create_directories(folder_);
    Write(folder_ + "/D11Tips.ini", kTips);
    path_ = win::WideToUtf8(win::WindowsPathFromLinux(folder_ + "/D11Tips.ini"));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  static void Write(const std::string& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it.
    std::ofstream(file, std::ios::binary) << text;
  }

  std::string folder_;
  std::string path_;
  char buffer_[64] = {};
};

TEST_F(ProfileFile, AFoundValueIsCopiedAndItsLengthAnswered) {
  EXPECT_EQ(GetPrivateProfileStringA("TipsTop", "File1", "Index.htm", buffer_, sizeof buffer_,
                                     path_.c_str()),
            9u);
  EXPECT_STREQ(buffer_, "Start.htm");
}

TEST_F(ProfileFile, TheDefaultLosesItsTrailingBlanksWhenTheKeySectionOrFileIsMissing) {
  // A missing key in a real file and a missing file must give the same answers, so both run
  // through the same checks.
  for (const char* file : {path_.c_str(), "Z:\\no\\such.ini"}) {
    SCOPED_TRACE(file);
    // Only trailing blanks go: the leading blank and the nine characters of "Index.htm" make 10.
    EXPECT_EQ(
        GetPrivateProfileStringA("TipsFile", "9", " Index.htm  ", buffer_, sizeof buffer_, file),
        10u);
    EXPECT_STREQ(buffer_, " Index.htm");
    // A null default counts as an empty one.
    EXPECT_EQ(GetPrivateProfileStringA("Nothing", "File1", nullptr, buffer_, sizeof buffer_, file),
              0u);
    EXPECT_STREQ(buffer_, "");
  }
}

TEST_F(ProfileFile, AValueLongerThanTheBufferIsCut) {
  char small[5];
  // Five bytes hold four characters and the NUL, and the answer counts the characters copied, not
  // the length of the full value.
  EXPECT_EQ(GetPrivateProfileStringA("TipsFile", "3", "", small, sizeof small, path_.c_str()), 4u);
  EXPECT_STREQ(small, "Popu");
  // With no size or no buffer there is no room even for the NUL, and the answer is 0.
  EXPECT_EQ(GetPrivateProfileStringA("TipsFile", "3", "", small, 0, path_.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileStringA("TipsFile", "3", "", nullptr, 5, path_.c_str()), 0u);
}

TEST_F(ProfileFile, NullNamesListTheSectionsOrKeysClosedByTwoNuls) {
  const DWORD n =
      GetPrivateProfileStringA(nullptr, nullptr, "x", buffer_, sizeof buffer_, path_.c_str());
  // The answer counts the NUL behind each name but not the closing one: 8 + 9 + 9 = 26, so n + 1
  // covers all 27 bytes.
  EXPECT_EQ(std::string(buffer_, n + 1), std::string("TipsTop\0tipsfile\0TipsFile\0\0", 27));
  EXPECT_EQ(buffer_[n], 0);
  char small[12];
  const DWORD cut =
      GetPrivateProfileStringA(nullptr, nullptr, "x", small, sizeof small, path_.c_str());
  // A cut list keeps two bytes for its NULs, where a cut value keeps one: 12 - 2 = 10, which is
  // "TipsTop", its NUL and "ti".
  EXPECT_EQ(cut, 10u);
  EXPECT_EQ(std::string(small, 12), std::string("TipsTop\0ti\0\0", 12));
  const DWORD keys =
      GetPrivateProfileStringA("TipsTop", nullptr, "x", buffer_, sizeof buffer_, path_.c_str());
  EXPECT_EQ(std::string(buffer_, keys + 1), std::string("File1\0\0", 7));
}

TEST_F(ProfileFile, ABareNameLiesInTheWindowsFolderAndBytesComeAsTheyAre) {
  const std::optional<std::string> windows = win::LinuxPathFromWindows(u"C:\\WINDOWS");
  ASSERT_TRUE(windows);
  const bool made = std::filesystem::create_directories(*windows);
  // "図" in code page 932, a trail byte that is an ASCII letter's.
  Write(*windows + "/bwprofile.ini", "[S]\nk=\x90\x7D\x8A\x47\n");
  // Four is the number of bytes; converting the text to UTF-8 would change both the count and the
  // content.
  EXPECT_EQ(GetPrivateProfileStringA("s", "K", "", buffer_, sizeof buffer_, "bwprofile.ini"), 4u);
  EXPECT_STREQ(buffer_, "\x90\x7D\x8A\x47");
  std::filesystem::remove(*windows + "/bwprofile.ini");
  // The folder goes again when this test made it: another test makes it in
  // another letter case.
  if (made) std::filesystem::remove_all(*windows);
}

}  // namespace

namespace {

// WIN.INI lies in the Windows folder of drive C.
TEST(SystemProfile, TheDefaultPrinterIsReadFromWinIni) {
  testsupport::ProcessStateGuard guard;
  const std::string drive = testsupport::TempRoot() + "/winini_drive";
  std::filesystem::remove_all(drive);
  std::filesystem::create_directories(drive + "/WINDOWS");
  // Points drive C at a folder of this test's own, so that the WIN.INI read below is the one
  // written here.
  guard.SetEnv("BW_DRIVE_C", drive.c_str());
  char device[64] = {};
  // Asked before WIN.INI exists, to get the default. The same call after the file is written must
  // see it, so the earlier absence may not be remembered.
  EXPECT_EQ(GetProfileStringA("windows", "device", ",,,", device, sizeof device), 3u);
  EXPECT_STREQ(device, ",,,");
  std::ofstream(drive + "/WINDOWS/WIN.INI") << "[windows]\r\ndevice=Office PDF,pdfdrv,PDF:\r\n";
  EXPECT_EQ(GetProfileStringA("windows", "device", ",,,", device, sizeof device), 22u);
  EXPECT_STREQ(device, "Office PDF,pdfdrv,PDF:");
  // The variable is put back before the folder goes, so drive C does not point at a removed
  // folder.
  guard.Release();
  std::filesystem::remove_all(drive);
}

}  // namespace
