/*
 * Looks a common setup folder up in the registry, falls back to the application's Path property,
 * and otherwise leaves the caller's string alone.
 */
#include <gtest/gtest.h>

#include "FakeScriptObject.h"
#include "SetupFolders.h"
#include "win/Registry.h"

namespace {

constexpr char16_t kFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";

TEST(SetupFolders, TheCommonKeyElseTheApplicationsPath) {
  coretest::FakeScriptObject root;
  root.Property(u"Path", coretest::TextValue(u"C:\\Dravik"));
  SprSetGlobalObject(&root);
  shared::CScriptString folder;
  core::GetCommonSetupFolder(u"Bwlib32", folder);
  EXPECT_EQ(folder.View(), u"C:\\Dravik");

  ASSERT_TRUE(
      win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32", u"C:\\Brindlewax\\lib"));
  // Registry value names ignore case, so bwlib32 finds Bwlib32, and the key now wins over Path.
  core::GetCommonSetupFolder(u"bwlib32", folder);
  EXPECT_EQ(folder.View(), u"C:\\Brindlewax\\lib");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");

  // Neither: the folder keeps what it held.
  SprSetGlobalObject(nullptr);
  core::GetCommonSetupFolder(u"Bwlib32", folder);
  EXPECT_EQ(folder.View(), u"C:\\Brindlewax\\lib");
  // The count is back at 1, so the look-ups left no reference behind.
  EXPECT_EQ(root.refs, 1);
}

}  // namespace
