// The registry read below the maker's shared root.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bwmisc32/MiscRegistry.h"
#include "win/Registry.h"

namespace {

// The full path, used to write the test values. MiscRegReadList gets only the part from Common on,
// as it adds the maker's root itself.
constexpr char16_t kFolderKey[] = u"SOFTWARE\\Brindlewax\\Common\\SETUP\\Folder";

TEST(MiscRegistry, ReadsAStringBelowTheMakersRoot) {
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32", u"C:\\lib32"));
  char buffer[256];
  // Goes in as the buffer's capacity and comes back as the text's length without the NUL, 8 for
  // "C:\lib32".
  DWORD size = sizeof buffer;
  EXPECT_EQ(MiscRegReadList(HKEY_LOCAL_MACHINE, "Common\\SETUP\\Folder", "Bwlib32", buffer, &size),
            0);
  EXPECT_STREQ(buffer, "C:\\lib32");
  EXPECT_EQ(size, std::strlen("C:\\lib32"));
}

TEST(MiscRegistry, MissingOrOversizedValuesFailWithAnEmptyText) {
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Long", u"C:\\a-long-folder"));
  struct Case {
    const char* key;
    const char* value;
    DWORD size;
  };
  // A missing value, a missing key, and a value that exists but has 16 characters for a buffer
  // size of 8.
  for (const Case& c : {Case{"Common\\SETUP\\Folder", "Missing", 64},
                        Case{"Common\\NoSuchKey", "Bwlib32", 64},
                        Case{"Common\\SETUP\\Folder", "Long", 8}}) {
    SCOPED_TRACE(c.value);
    char buffer[64];
    // With 'x' everywhere, the NUL expected at the front must come from the failing call.
    std::memset(buffer, 'x', sizeof buffer);
    DWORD size = c.size;
    EXPECT_NE(MiscRegReadList(HKEY_LOCAL_MACHINE, c.key, c.value, buffer, &size), 0);
    EXPECT_EQ(buffer[0], '\0');
  }
}

}  // namespace
