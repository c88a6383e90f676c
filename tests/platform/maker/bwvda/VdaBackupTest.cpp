// The backup folder of a product on drive C: and the backup file name of a
// document there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bwvda/VdaBackup.h"
#include "win/Paths.h"

namespace {

namespace fs = std::filesystem;

TEST(VdaBackup, TheProductsFolderLiesOnDriveCAndIsMadeWhenMissing) {
  const std::u16string folder = VdaBackupFolder(u"BW Backup Test");
  EXPECT_EQ(folder, u"C:\\Brindlewax\\Backup\\BW Backup Test");
  const std::optional<std::string> local = win::LinuxPathFromWindows(folder);
  ASSERT_TRUE(local);
  EXPECT_TRUE(fs::is_directory(*local));
  EXPECT_TRUE(fs::equivalent(fs::path(*local).parent_path().parent_path().parent_path(),
                             win::DriveCFolder()));
  fs::remove_all(*local);
  EXPECT_EQ(VdaBackupFolder(u""), u"");
}

// Each document keeps a backup of its own: its name and extension with
// "~" and eight hexadecimal digits of its full path, the same for the same
// path in any case or separator.
TEST(VdaBackup, ADocumentsBackupNameKeepsItsNameAndTellsItsFolderApart) {
  const std::u16string plan = VdaBackupFileName(kVdaBackupProduct, u"Z:\\home\\ann\\plan.bdd");
  const std::u16string prefix = u"C:\\Brindlewax\\Backup\\BW Dravik\\plan~";
  ASSERT_EQ(plan.rfind(prefix, 0), 0u);
  ASSERT_EQ(plan.size(), prefix.size() + 8 + 4);
  EXPECT_EQ(plan.substr(plan.size() - 4), u".bdd");
  for (char16_t c : plan.substr(prefix.size(), 8)) {
    EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << static_cast<int>(c);
  }
  EXPECT_EQ(VdaBackupFileName(kVdaBackupProduct, u"z:/HOME/ann/PLAN.bdd").substr(prefix.size()),
            plan.substr(prefix.size()));
  EXPECT_NE(VdaBackupFileName(kVdaBackupProduct, u"Z:\\home\\bob\\plan.bdd"), plan);
  const std::u16string bare = VdaBackupFileName(kVdaBackupProduct, u"Z:\\notes");
  EXPECT_EQ(bare.rfind(u"C:\\Brindlewax\\Backup\\BW Dravik\\notes~", 0), 0u);
  EXPECT_EQ(bare.find(u'.'), std::u16string::npos);
  EXPECT_EQ(VdaBackupFileName(kVdaBackupProduct, u"Z:\\home\\ann\\"), u"");
  EXPECT_EQ(VdaBackupFileName(u"", u"Z:\\home\\ann\\plan.bdd"), u"");
}

// Names the backup listing would take for records or temporary files
// beside a file in use (a leading "." or ".~") never come out: the
// document's backup would be written and never offered.
TEST(VdaBackup, ABackupNameNeverLooksLikeAWorkFile) {
  const std::u16string folder = u"C:\\Brindlewax\\Backup\\BW Dravik\\";
  for (const char16_t* document : {u"Z:\\w\\.plan.bwd", u"Z:\\w\\a..bwd", u"Z:\\w\\..bwd"}) {
    const std::u16string backup = VdaBackupFileName(kVdaBackupProduct, document);
    ASSERT_EQ(backup.rfind(folder, 0), 0u);
    const std::u16string name = backup.substr(folder.size());
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_NE(name.front(), u'.');
    EXPECT_EQ(name.find(u".~"), std::u16string::npos);
    EXPECT_EQ(name.substr(name.size() - 4), u".bwd");
  }
}

}  // namespace
