/*
 * Answers questions about an OLE class from its key under HKEY_CLASSES_ROOT: its display name and
 * its verbs, and it also gives the text form of a CLSID. The verb query reads the registry once
 * into a sorted list and hands that list to an enumerator, so later registry changes do not reach
 * an enumeration under way. Strings given to callers come from CoTaskMemAlloc, and the caller
 * frees them with CoTaskMemFree.
 */
#include "com/OleRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "win/Registry.h"

namespace {

std::u16string ClassKeyOf(REFCLSID clsid) { return u"CLSID\\" + com::GuidToString(clsid); }

// The extra OLECHAR holds the terminator, so an empty text still yields a valid string and null
// means only that the allocation failed.
LPOLESTR TaskCopy(const std::u16string& text) {
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!out) return nullptr;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = u'\0';
  return out;
}

struct VerbEntry {
  LONG number;
  std::u16string name;
  DWORD menuFlags;
  DWORD attributes;
};

// "name,menu flags,attributes": missing numbers count as 0.
VerbEntry ParseVerb(LONG number, const std::u16string& value) {
  // With "&Edit,0,2" the first comma ends the name, rest becomes "0,2", and the entry gets menu
  // flags 0 and attributes 2. A value without a comma is all name.
  VerbEntry entry{number, value, 0, 0};
  const size_t first = value.find(u',');
  if (first == std::u16string::npos) return entry;
  entry.name = value.substr(0, first);
  const std::string rest(value.begin() + static_cast<std::ptrdiff_t>(first) + 1, value.end());
  const size_t second = rest.find(',');
  // strtoul stops at the second comma, so the rest can be passed whole; text that is not a number
  // gives 0.
  entry.menuFlags = static_cast<DWORD>(std::strtoul(rest.c_str(), nullptr, 10));
  if (second != std::string::npos) {
    entry.attributes = static_cast<DWORD>(std::strtoul(rest.c_str() + second + 1, nullptr, 10));
  }
  return entry;
}

class VerbEnumerator : public com::SimpleUnknown<IEnumOLEVERB, IID_IEnumOLEVERB> {
 public:
  explicit VerbEnumerator(std::vector<VerbEntry> verbs) : verbs_(std::move(verbs)) {}
  HRESULT Next(ULONG count, OLEVERB* verbs, ULONG* fetched) override {
    if (!verbs) return E_POINTER;
    ULONG given = 0;
    // next_ moves along with given, so a later call goes on where this one stopped. Asking for 3
    // verbs with 2 left fills 2 and returns S_FALSE.
    for (; given < count && next_ < verbs_.size(); ++given, ++next_) {
      const VerbEntry& e = verbs_[next_];
      verbs[given] = OLEVERB{e.number, TaskCopy(e.name), e.menuFlags, e.attributes};
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    next_ = std::min(verbs_.size(), next_ + count);
    return next_ < verbs_.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumOLEVERB** copy) override {
    if (!copy) return E_POINTER;
    // The clone gets its own copy of the list and the present position; after that the two advance
    // independently.
    auto* clone = new VerbEnumerator(verbs_);
    clone->next_ = next_;
    *copy = clone;
    return S_OK;
  }

 private:
  std::vector<VerbEntry> verbs_;
  size_t next_ = 0;
};

}  // namespace

HRESULT OleRegGetUserType(REFCLSID clsid, DWORD form, LPOLESTR* userType) {
  if (!userType) return E_INVALIDARG;
  *userType = nullptr;
  const std::u16string key = ClassKeyOf(clsid);
  std::optional<std::u16string> text;
  if (form == USERCLASSTYPE_SHORT)
    text = win::RegReadString(HKEY_CLASSES_ROOT, key + u"\\AuxUserType\\2");
  if (form == USERCLASSTYPE_APPNAME) {
    text = win::RegReadString(HKEY_CLASSES_ROOT, key + u"\\AuxUserType\\3");
  }
  // Other forms, and short or application names that are not registered, fall back to the default
  // value of the class key.
  if (!text) text = win::RegReadString(HKEY_CLASSES_ROOT, key);
  if (!text) return REGDB_E_CLASSNOTREG;
  *userType = TaskCopy(*text);
  return *userType ? S_OK : E_OUTOFMEMORY;
}

HRESULT OleRegEnumVerbs(REFCLSID clsid, IEnumOLEVERB** verbs) {
  if (!verbs) return E_INVALIDARG;
  *verbs = nullptr;
  const std::u16string verbKey = ClassKeyOf(clsid) + u"\\Verb";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, verbKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return OLEOBJ_E_NOVERBS;
  }
  std::vector<VerbEntry> entries;
  WCHAR name[256];
  for (DWORD i = 0;; ++i) {
    // RegEnumKeyExW overwrites size with the length of the name, so the full capacity must be set
    // again on each turn.
    DWORD size = 256;
    if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    const std::u16string sub(name, size);
    const std::string digits(sub.begin(), sub.end());
    char* end = nullptr;
    const long number = std::strtol(digits.c_str(), &end, 10);
    // Only a subkey whose whole name is a number counts as a verb. A sign is accepted, so "-1" is
    // kept while "1a" is skipped.
    if (digits.empty() || *end != '\0') continue;
    auto value = win::RegReadString(HKEY_CLASSES_ROOT, verbKey + u"\\" + sub);
    entries.push_back(ParseVerb(static_cast<LONG>(number), value.value_or(u"")));
  }
  RegCloseKey(key);
  if (entries.empty()) return OLEOBJ_E_NOVERBS;
  std::sort(entries.begin(), entries.end(),
            [](const VerbEntry& a, const VerbEntry& b) { return a.number < b.number; });
  *verbs = new VerbEnumerator(std::move(entries));
  return S_OK;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
  if (!text) return E_INVALIDARG;
  *text = TaskCopy(com::GuidToString(clsid));
  return *text ? S_OK : E_OUTOFMEMORY;
}
