/*
 * Finds the file and index of an icon for an OLE class, as a task memory text plus a number.
 * GetIconSource asks the registry in a fixed order, first the class's own icon entry, then the
 * StdFileEditing server of its ProgID, and settles for a fixed library name. Texts from the
 * registry go through ParseIconSource, which splits file and index. The outputs are written only
 * on success, so a caller's values survive a FALSE.
 */
#include "IconSource.h"

#include <string>

#include "com/OleRegistry.h"
#include "win/Image.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace core {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

LPOLESTR TaskText(std::u16string_view text) {
  // One unit more than the text for the NUL, which the view itself need not have.
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!out) return nullptr;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = u'\0';
  return out;
}

std::u16string ClassText(REFCLSID clsid) {
  LPOLESTR text = nullptr;
  if (FAILED(StringFromCLSID(clsid, &text))) return {};
  std::u16string out(text);
  CoTaskMemFree(text);
  return out;
}

}  // namespace

BOOL ParseIconSource(LPCWSTR text, LPOLESTR* file, int* index) {
  if (!text || !file || !index) return FALSE;
  std::u16string_view rest(text);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (rest.empty()) return FALSE;
  const size_t comma = rest.find(u',');
  int number = 0;
  if (comma != std::u16string_view::npos) {
    std::u16string_view digits = rest.substr(comma + 1);
    while (!digits.empty() && IsBlank(digits.front())) digits.remove_prefix(1);
    // Reading stops at the first character that is no digit: "a.exe, 12b" gives 12. The largest
    // number that still grows is 214748363, so the result is at most 2147483639 and fits an int.
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') break;
      // An index past the int range is no icon a file holds: it stops growing.
      if (number > (0x7FFFFFFF - 9) / 10) break;
      number = number * 10 + (c - u'0');
    }
    rest = rest.substr(0, comma);
  }
  LPOLESTR out = TaskText(rest);
  if (!out) return FALSE;
  *file = out;
  *index = number;
  return TRUE;
}

BOOL GetIconSource(REFCLSID clsid, LPOLESTR* file, int* index) {
  if (!file || !index || clsid == CLSID{}) return FALSE;
  const std::u16string classKey = u"CLSID\\" + ClassText(clsid);
  const auto defaultIcon = win::RegReadString(HKEY_CLASSES_ROOT, classKey + u"\\DefaultIcon");
  if (defaultIcon && !defaultIcon->empty())
    return ParseIconSource(defaultIcon->c_str(), file, index);

  LPOLESTR progId = nullptr;
  if (SUCCEEDED(ProgIDFromCLSID(clsid, &progId))) {
    const auto server = win::RegReadString(
        HKEY_CLASSES_ROOT, std::u16string(progId) + u"\\protocol\\StdFileEditing\\server");
    CoTaskMemFree(progId);
    LPOLESTR serverFile = nullptr;
    int serverIndex = 0;
    if (server && !server->empty() && ParseIconSource(server->c_str(), &serverFile, &serverIndex)) {
      const auto ansi = win::WideToAnsi(serverFile);
      // Extracting an icon tests the server file; the icon is destroyed at once because only its
      // source is returned.
      HICON icon = ansi ? ExtractIconA(nullptr, ansi->c_str(), 0) : nullptr;
      if (icon) {
        DestroyIcon(icon);
        *file = serverFile;
        *index = serverIndex;
        return TRUE;
      }
      // The parsed name still belongs to this function when the test fails.
      CoTaskMemFree(serverFile);
    }
  }
  LPOLESTR fallback = TaskText(u"OLE2.DLL");
  if (!fallback) return FALSE;
  *file = fallback;
  *index = 0;
  return TRUE;
}

}  // namespace core
