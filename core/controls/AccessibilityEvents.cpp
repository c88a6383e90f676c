/*
 * Raises accessibility events through a system call found at run time, either directly or only
 * when the user's settings have the event's bit set. The conditional form reads the registry first
 * and then takes the direct one.
 */
#include "AccessibilityEvents.h"

#include <string>

#include "../framework/SettingsRoots.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/WinEvents.h"

namespace {

constexpr char16_t kAccessibilityKey[] = u"\\Common\\Accessibility";
constexpr char16_t kEventFlagsValue[] = u"EventFlags";

}  // namespace

void RaiseWinEvent(DWORD event, HWND window, LONG objectId, LONG childId) {
  // GetModuleHandleA adds no reference to the module, so nothing has to be freed.
  HMODULE user = ::GetModuleHandleA("USER32.DLL");
  if (!user) return;
  auto notify = reinterpret_cast<NotifyWinEventProc>(::GetProcAddress(user, "NotifyWinEvent"));
  if (notify) notify(event, window, objectId, childId);
}

DWORD AccessibilityEventFlags() {
  const std::u16string path = std::u16string(core::kMakerSettingsRoot) + kAccessibilityKey;
  HKEY key = nullptr;
  if (RegOpenKeyExW(core::kCommonSettingsHive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return 0;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG read = RegQueryValueExW(key, kEventFlagsValue, nullptr, &type,
                                     reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  // A string value, or a value of another size, counts as 0 and so turns every conditional event
  // off.
  return read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : 0;
}

BOOL RaiseWinEventIfEnabled(DWORD event, HWND window, LONG objectId, LONG childId) {
  // Event 0x800E gives 14, so bit 0x4000 decides; events whose low five bits agree share one bit.
  if (!(AccessibilityEventFlags() & (DWORD{1} << (event & 31)))) return FALSE;
  RaiseWinEvent(event, window, objectId, childId);
  return TRUE;
}
