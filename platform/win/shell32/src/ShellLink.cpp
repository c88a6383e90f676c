/*
 * Reads a shortcut's text and gives its target as a path or as an identifier list. Load fills
 * path_ and printer_, and GetPath and GetIDList answer from them alone, so before a successful
 * Load both return S_FALSE.
 */
#include "shell32/ShellLink.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "com/SimpleUnknown.h"
#include "shell32/SpecialFolders.h"
#include "win/Paths.h"
#include "win/Profile.h"
#include "win/Text.h"

namespace {

constexpr char kSection[] = "Shortcut";

bool SameAscii(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Setting bit 0x20 turns A-Z into a-z. The name compared with holds only letters, so nothing
    // but the two cases of each letter can match.
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  }
  return true;
}

std::optional<std::string> ReadText(LPCWSTR fileName) {
  const std::optional<std::string> linux = win::LinuxPathFromWindows(fileName);
  if (!linux) return std::nullopt;
  std::ifstream in(*linux, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// One object serves both interfaces, with one reference count.
class ShellLink final
    : public com::PairUnknown<IShellLinkA, IID_IShellLinkA, IPersistFile, IID_IPersistFile,
                              IID_IPersist> {
 public:
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_ShellLink;
    return S_OK;
  }

  HRESULT Load(LPCWSTR fileName, DWORD) override {
    if (!fileName) return E_POINTER;
    const std::optional<std::string> text = ReadText(fileName);
    if (!text) return E_FAIL;
    bool isShortcut = false;
    for (const std::string& section : BwProfileSectionNames(*text))
      isShortcut = isShortcut || SameAscii(section, kSection);
    if (!isShortcut) return E_FAIL;
    // The members change only after the last refusal, which is how a failed Load leaves the
    // earlier target in place.
    path_ = BwProfileValue(*text, kSection, "Path").value;
    printer_ = BwProfileValue(*text, kSection, "Printer").value;
    return S_OK;
  }

  HRESULT GetPath(LPSTR file, int size, void*, DWORD) override {
    if (!file || size <= 0) return E_POINTER;
    // A path that does not fit is refused whole: a cut one would name
    // another folder or program.
    if (path_.size() >= static_cast<size_t>(size)) {
      file[0] = '\0';
      return E_FAIL;
    }
    std::memcpy(file, path_.data(), path_.size());
    file[path_.size()] = '\0';
    return path_.empty() ? S_FALSE : S_OK;
  }

  HRESULT GetIDList(LPITEMIDLIST* list) override {
    if (!list) return E_POINTER;
    *list = nullptr;
    // The path wins when a shortcut names both; the printer is used only without one.
    if (!path_.empty()) {
      *list = ILCreateFromPathW(win::AnsiToWideLenient(path_).c_str());
    } else if (!printer_.empty()) {
      *list = BwCreatePrinterIdList(win::AnsiToWideLenient(printer_));
    }
    // A list that could not be made is also answered with S_FALSE, not with an error.
    return *list ? S_OK : S_FALSE;
  }

 private:
  std::string path_;
  std::string printer_;
};

}  // namespace

HRESULT BwCreateShellLink(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  auto* link = new ShellLink();
  const HRESULT result = link->QueryInterface(iid, object);
  // QueryInterface has taken the caller's reference, so this gives up the creating one; if the
  // interface was refused, it frees the object.
  link->Release();
  return result;
}
