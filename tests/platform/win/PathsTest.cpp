/*
 * Checks the translation of paths between Windows and Linux form in both directions, the naming of
 * module files and the matching of wildcard patterns. Drive Z maps to the Linux root and drive C
 * to a folder below the temporary root, while a path on D gets no answer. Letter case is settled
 * against the disk, so that test first builds a real folder and file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "win/Paths.h"

namespace {

TEST(Paths, DriveZIsTheLinuxRoot) {
  EXPECT_EQ(win::LinuxPathFromWindows(u"Z:\\no\\such\\plan.bdd"), "/no/such/plan.bdd");
  EXPECT_EQ(win::WindowsPathFromLinux("/home/ann/plan.bdd"), u"Z:\\home\\ann\\plan.bdd");
}

TEST(Paths, DriveCIsThePerUserFolder) {
  std::string c = win::DriveCFolder();
  EXPECT_EQ(c, testsupport::TempRoot() + "/drive_c");
  EXPECT_EQ(win::LinuxPathFromWindows(u"C:\\Brindlewax\\x.ini"), c + "/Brindlewax/x.ini");
  // This folder also lies below the Linux root, so a Z path could name it as well; the C form must
  // win.
  EXPECT_EQ(win::WindowsPathFromLinux(c + "/Brindlewax/x.ini"), u"C:\\Brindlewax\\x.ini");
}

TEST(Paths, OtherDrivesAreNotMapped) {
  EXPECT_FALSE(win::LinuxPathFromWindows(u"D:\\x").has_value());
}

TEST(Paths, ComponentsAreFoundWithoutRegardToCase) {
  std::string root = testsupport::TempRoot() + "/Case";
  std::filesystem::create_directories(root + "/SubFolder");
  std::ofstream(root + "/SubFolder/Plan.BDD") << "x";
  std::u16string windows = win::WindowsPathFromLinux(root) + u"\\subfolder\\PLAN.bdd";
  EXPECT_EQ(win::LinuxPathFromWindows(windows), root + "/SubFolder/Plan.BDD");
  // A name that does not exist in any case keeps the case it was given.
  std::u16string missing = win::WindowsPathFromLinux(root) + u"\\SUBFOLDER\\New.bdd";
  // Each component is resolved by itself: SUBFOLDER takes the spelling on disk, New.bdd finds no
  // match and stays.
  EXPECT_EQ(win::LinuxPathFromWindows(missing), root + "/SubFolder/New.bdd");
}

TEST(Paths, ModuleFileNames) {
  EXPECT_EQ(win::LibraryFileName(u"bwdrfl.dll"), "libbwdrfl.so");
  EXPECT_EQ(win::LibraryFileName(u"BWGIF.DLL"), "libBWGIF.so");
  EXPECT_EQ(win::LibraryFileName(u"bwdrfl"), "libbwdrfl.so");
  EXPECT_EQ(win::ModuleFileName("libBWDRAV11.so"), u"BWDRAV11.dll");
  EXPECT_EQ(win::ModuleFileName("dravik-host"), u"dravik-host.exe");
}

TEST(Paths, FileNamesMatchWildcardPatterns) {
  struct Case {
    const char16_t* name;
    const char16_t* pattern;
    bool matches;
  };
  const Case cases[] = {
      {u"plan.BDD", u"*.bdd", true},
      {u"plan.bdd.old", u"*.bdd", false},
      {u"memo", u"*.*", true},
      {u"memo", u"*", true},
      {u"memo.txt", u"m??o.*", true},
      {u"mo.txt", u"m??o.*", false},
      {u"会議.bdd", u"*.bdd", true},
      {u"a.b.c", u"*.c", true},
      {u"abc", u"a*b*c*", true},
      {u"abd", u"a*c", false},
      {u"", u"*", true},
      {u"x", u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::MatchesFilePattern(c.name, c.pattern), c.matches) << "case " << (&c - cases);
  }
}

}  // namespace
