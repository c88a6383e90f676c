/*
 * Walks the ProgID keys of HKEY_CLASSES_ROOT and offers those naming a registered class to a sink,
 * which first accepts or refuses and then receives the display name. IsInsertableClassKey is a
 * ready rule for that decision.
 */
#include "InsertableClasses.h"

#include <cstring>
#include <string>

#include "com/ComApi.h"
#include "win/Text.h"

namespace core {

namespace {

// A key name's buffer in bytes, its NUL included.
constexpr DWORD kInsertableKeyNameBytes = 64;
constexpr size_t kShortestDottedName = 5;
constexpr LONG kDisplayNameBytes = 256;

std::u16string WideFromMultiByte(const char* text) {
  const int length = static_cast<int>(std::strlen(text));
  // One UTF-16 unit per byte is enough room; the text is then cut to the units really written,
  // none on failure.
  std::u16string out(static_cast<size_t>(length), u'\0');
  const int units = MultiByteToWideChar(CP_ACP, 0, text, length, out.data(), length);
  out.resize(units > 0 ? static_cast<size_t>(units) : 0);
  return out;
}

void OfferKey(InsertableClassSink& sink, const char* name) {
  // ".doc" has 4 characters and stops here, while ".docx" goes on to the ProgID lookup.
  if (name[0] == '.' && std::strlen(name) < kShortestDottedName) return;
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(WideFromMultiByte(name).c_str(), &clsid))) return;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, name, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  if (sink.Accepts(HKEY_CLASSES_ROOT, key, clsid)) {
    char display[kDisplayNameBytes] = {};
    LONG size = kDisplayNameBytes;
    // A missing or overlong display name becomes empty; the class is still added.
    if (RegQueryValueA(key, nullptr, display, &size) != ERROR_SUCCESS) display[0] = 0;
    sink.Add(clsid, WideFromMultiByte(display));
  }
  RegCloseKey(key);
}

bool HasSubkey(HKEY key, const char* path) {
  HKEY sub = nullptr;
  if (RegOpenKeyExA(key, path, 0, KEY_READ, &sub) != ERROR_SUCCESS) return false;
  RegCloseKey(sub);
  return true;
}

}  // namespace

bool IsInsertableClassKey(HKEY key, REFCLSID clsid) {
  // Tested first, so it wins when both subkeys exist.
  if (HasSubkey(key, "NotInsertable")) return false;
  if (HasSubkey(key, "Insertable")) return true;
  return CoIsOle1Class(clsid) && HasSubkey(key, "protocol\\StdFileEditing\\server");
}

void EnumInsertableClasses(InsertableClassSink& sink) {
  for (DWORD index = 0;; ++index) {
    char name[kInsertableKeyNameBytes] = {};
    const LONG result = RegEnumKeyA(HKEY_CLASSES_ROOT, index, name, kInsertableKeyNameBytes);
    // The loop's increment moves past the overlong name, so the walk goes on.
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return;
    OfferKey(sink, name);
  }
}

}  // namespace core
