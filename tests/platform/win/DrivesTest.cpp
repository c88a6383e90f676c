// Drive types of roots.
#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "win/Drives.h"

namespace {

TEST(Drives, TypesOfRootsAndDeclaredDrives) {
  // Declared drive types are process state, so both letters are cleared at the end.
  testsupport::ProcessStateGuard guard;
  guard.AtEnd([] {
    BwSetDriveType('D', std::nullopt);
    BwSetDriveType('c', std::nullopt);
  });
  // Declared in lower case but asked for below as D: and as d:, so the letter's case does not
  // matter.
  BwSetDriveType('d', DRIVE_CDROM);
  struct Case {
    const char* root;
    UINT type;
  };
  // E: was never declared and has no root; a folder below C: or a server without a share is no
  // root either.
  const Case cases[] = {
      {"C:\\", DRIVE_FIXED},
      {"c:", DRIVE_FIXED},
      {"Z:/", DRIVE_FIXED},
      {"D:\\", DRIVE_CDROM},
      {"E:\\", DRIVE_NO_ROOT_DIR},
      {"C:\\x", DRIVE_NO_ROOT_DIR},
      {"\\\\srv\\share\\", DRIVE_REMOTE},
      {"\\\\srv", DRIVE_NO_ROOT_DIR},
      {"", DRIVE_NO_ROOT_DIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    EXPECT_EQ(GetDriveTypeA(c.root), c.type);
  }
  EXPECT_EQ(GetDriveTypeW(u"d:\\"), DRIVE_CDROM);
  BwSetDriveType('C', DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_REMOVABLE);
  BwSetDriveType('C', std::nullopt);
  EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
}

}  // namespace
