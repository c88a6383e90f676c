/*
 * Makes the test document creatable at run time and reads or deletes the window state kept in the
 * registry, with -99 for a key that does not open or a missing value.
 */
#include "FrameTestApp.h"

#include "BxFrames.h"
#include "RegistryKeys.h"

namespace frametest {

IMPLEMENT_DYNCREATE(TestDoc, CDocument)

LONG StoredState(const char16_t* name) {
  core::CBxProfileKey key;
  if (!key.Open(kSettingsPath, core::kKeyRead)) return -99;
  return key.ReadLong(kBxWindowStatePath, name, -99);
}

void ClearStoredState() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsRegistryPath); }

}  // namespace frametest
