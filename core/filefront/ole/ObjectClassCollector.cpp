/*
 * Fills a list box with insertable OLE classes and later empties it again. For a class that the
 * scan reports, OnInsertableClass checks the ProgID, cuts the name and attaches a task memory copy
 * of the class id to the new item. The item data owns that copy, so EmptyObjectClassList has to
 * run before the list loses its contents, or the copies leak.
 */
#include "ObjectClassCollector.h"

#include <cstring>

#include "com/ComApi.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "win/Window.h"

namespace core {

namespace {

// The ProgIDs of the application's own documents ("DRAVIK.Document.9" and
// its earlier versions): compared over this prefix's 15 characters.
constexpr char16_t kOwnDocumentPrefix[] = u"DRAVIK.Document";
constexpr size_t kOwnDocumentPrefixLength = sizeof kOwnDocumentPrefix / sizeof(char16_t) - 1;
// The list's display names, terminator included.
constexpr size_t kDisplayNameBytes = 256;

bool IsOwnDocument(const char16_t* progId) {
  return std::u16string_view(progId).substr(0, kOwnDocumentPrefixLength) == kOwnDocumentPrefix;
}

}  // namespace

std::u16string CutDisplayName(const std::u16string& name, size_t maxBytes) {
  std::string bytes;
  size_t at = 0;
  while (at < name.size()) {
    // One character: a surrogate pair stays whole.
    const bool pair = at + 1 < name.size() && name[at] >= 0xD800 && name[at] < 0xDC00 &&
                      name[at + 1] >= 0xDC00 && name[at + 1] < 0xE000;
    const size_t units = pair ? 2 : 1;
    const std::string character =
        win::WideToAnsiLenient(std::u16string_view(name).substr(at, units));
    // The 1 stands for the terminator: with maxBytes 256 and 254 bytes taken, a two-byte character
    // would need 257, so the name ends before it.
    if (bytes.size() + character.size() + 1 > maxBytes) break;
    bytes += character;
    at += units;
  }
  return win::AnsiToWideLenient(bytes);
}

void CObjectClassCollector::OnInsertableClass(REFCLSID clsid, LPCWSTR name) {
  if (!ownerPage_) return;
  LPOLESTR progId = nullptr;
  if (FAILED(ProgIDFromCLSID(clsid, &progId)) || !progId) return;
  const bool own = IsOwnDocument(progId);
  CoTaskMemFree(progId);
  if (own || ownerPage_->lists.empty()) return;
  HWND list = ownerPage_->lists.front();
  const std::u16string shown = CutDisplayName(name ? name : u"", kDisplayNameBytes);
  auto* copy = static_cast<CLSID*>(CoTaskMemAlloc(sizeof(CLSID)));
  if (!copy) return;
  std::memcpy(copy, &clsid, sizeof(CLSID));
  const LRESULT index =
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  // LB_ERR and LB_ERRSPACE are both negative; without an item nothing would own the copy.
  if (index < 0) {
    CoTaskMemFree(copy);
    return;
  }
  SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(copy));
}

void EmptyObjectClassList(HWND list) {
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT data = SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    if (data != LB_ERR) CoTaskMemFree(reinterpret_cast<void*>(data));
  }
  // The reset comes last because it drops the item data that the loop reads.
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
}

}  // namespace core
