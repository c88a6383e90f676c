/*
 * Answers questions about the class of an OLE item: type names, verbs, conversion targets and
 * format name. The functions that need an object narrow the item to a client item and give their
 * failure value when it has none. Type names are sought first from the object, then from its class
 * in the registry, then from the fallback texts. The verb functions share one enumeration and
 * differ only in the visitor they pass to it. The conversion list builds on the type name and
 * format name functions, so a change to either return value changes which classes it offers.
 */
#include "shell/OleItemNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "shell/OleItems.h"
#include "bwmisc32/MiscString.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "com/ComApi.h"
#include "com/OleRegistry.h"
#include "com/Storage.h"
#include "win/Clipboard.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

using shared::CScriptString;
using shared::ScriptValue;

namespace {

constexpr char kUnknownUserTypeKey[] = "SoftWare\\Microsoft\\OLE2\\UnknownUserType";
constexpr LONG kUnknownUserTypeBytes = 50;
constexpr char kClassesKey[] = "CLSID";
constexpr char kDefaultFileValue[] = "DataFormats\\DefaultFile";
constexpr char kReadWritableList[] = "\\Conversion\\Readwritable\\Main";
constexpr char kReadableList[] = "\\Conversion\\Readable\\Main";
constexpr DWORD kClassKeyNameBytes = 128;
constexpr LONG kClassValueBytes = 128;
constexpr int kFormatNameBytes = 256;
constexpr CLIPFORMAT kFirstRegisteredFormat = 0xC000;
// Room a fallback type text takes beside its own characters.
constexpr size_t kUserTypeSlack = 20;
// A verb name's round trip through the ANSI code page.
constexpr int kVerbNameChars = 95;

// Owns one task memory string. The member's address can be passed as an out pointer, and since
// CoTaskMemFree accepts null, an unfilled holder needs no check.
struct TaskText {
  LPOLESTR text = nullptr;
  ~TaskText() { CoTaskMemFree(text); }
};

// Gives back one reference when the scope ends, so the early returns after it need no Release of
// their own.
struct ReleaseOnExit {
  IUnknown* object;
  ~ReleaseOnExit() {
    if (object) object->Release();
  }
};

const COleUtlClientItem* ClientOf(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlClientItem*>(item);
}

// The block is zeroed so that callers can copy characters without writing a terminator, provided
// they leave room for one.
LPOLESTR TaskBlock(size_t bytes) {
  auto* block = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  if (block) std::memset(block, 0, bytes);
  return block;
}

// The registry's text for objects of unknown type; empty when it has none.
std::string UnknownUserTypeText() {
  char text[kUnknownUserTypeBytes] = {};
  LONG size = kUnknownUserTypeBytes;
  // A key that is missing, or whose text does not fit in 50 bytes, fails here and counts as having
  // no text.
  if (RegQueryValueA(HKEY_CLASSES_ROOT, kUnknownUserTypeKey, text, &size) != ERROR_SUCCESS) {
    return {};
  }
  text[kUnknownUserTypeBytes - 1] = '\0';
  return text;
}

std::u16string AnsiText(const std::string& text) {
  // One UTF-16 unit for each byte, plus one, is room enough for the conversion. The source length
  // is passed without its terminator, so n counts text only, and empty or failed input resizes to
  // an empty string.
  std::u16string wide(text.size() + 1, u'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                    wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(std::max(n, 0)));
  return wide;
}

// The object's name of the form, or the registry's for its class when the
// object leaves it there.
HRESULT ObjectUserType(const COleUtlClientItem* client, IOleObject* object, DWORD form,
                       LPOLESTR* text) {
  *text = nullptr;
  const HRESULT hr = object->GetUserType(form, text);
  // OLE_S_USEREG is itself a success code, so it has to be compared by value. Success without a
  // text becomes E_FAIL, which lets callers use the text whenever the result succeeded.
  if (hr != OLE_S_USEREG) return SUCCEEDED(hr) && *text ? S_OK : E_FAIL;
  CoTaskMemFree(*text);
  *text = nullptr;
  const CLSID clsid = OleUtlGetItemClsid(client);
  // An all-zero class identifier names no class to look up, so the caller goes on to its fallback
  // text.
  if (clsid == CLSID{}) return E_FAIL;
  return OleRegGetUserType(clsid, form, text);
}

// The verbs of the item's object with a number of 0 or more, in order;
// visit answers false to stop. Each verb's name is freed after the visit.
template <class Visit>
HRESULT ForEachVerb(COleUtlItem* item, Visit visit) {
  const COleUtlClientItem* client = ClientOf(item);
  IOleObject* object = client ? GetOleItemObject(item) : nullptr;
  if (!object) return E_FAIL;
  ReleaseOnExit objectRef{object};
  IEnumOLEVERB* verbs = nullptr;
  HRESULT hr = object->EnumVerbs(&verbs);
  // This test must come before FAILED, which would let OLE_S_USEREG through as success. An
  // enumerator delivered along with that code is released before the pointer is reused for the
  // registry's.
  if (hr == OLE_S_USEREG) {
    if (verbs) verbs->Release();
    verbs = nullptr;
    hr = OleRegEnumVerbs(OleUtlGetItemClsid(client), &verbs);
  }
  if (FAILED(hr)) return hr;
  if (!verbs) return E_FAIL;
  ReleaseOnExit verbsRef{verbs};
  OLEVERB verb{};
  ULONG fetched = 0;
  while (verbs->Next(1, &verb, &fetched) == S_OK && fetched == 1) {
    // Takes the name over before the number is tested, so that names of skipped verbs are freed
    // too. A visitor that wants to keep a name must copy it.
    TaskText name{verb.lpszVerbName};
    if (verb.lVerb < 0) continue;
    if (!visit(verb)) break;
  }
  // S_OK says only that the enumeration ran: a visitor that stopped early and a class with no verb
  // of 0 or more look the same here. Visitors report what they found through captured variables.
  return S_OK;
}

// The name as the ANSI code page shows it, at most 95 characters. The
// whole name is converted first, so a long one is cut rather than lost.
std::u16string ConvertedVerbName(LPCOLESTR name) {
  if (!name) return {};
  const std::optional<std::string> ansi = win::WideToAnsi(name);
  if (!ansi) return {};
  char16_t wide[kVerbNameChars + 1];
  const int n = MultiByteToWideTerminated(ansi->c_str(), wide, kVerbNameChars + 1);
  return std::u16string(wide, static_cast<size_t>(n));
}

void StoreText(ScriptValue* array, int32_t index, const std::u16string& text) {
  ScriptValue element;
  element.InitFromScriptString(CScriptString(text.c_str()));
  *SprArraySlotAt(array, index) = element;
}

// The framework's exception ends the operation with 0 and a clean error
// state.
template <class Body>
int CatchingFrameworkErrors(Body body) {
  try {
    return body();
  } catch (CException* e) {
    e->Delete();
    SprClearErrorState();
    return 0;
  }
}

}  // namespace

// Tries four sources in turn and clears the out pointer between the first two, so that a text left
// by a failed call is neither leaked nor returned. On 1 the caller owns the text and frees it with
// CoTaskMemFree.
int GetOleItemUserType(COleUtlItem* item, LPOLESTR* userType, DWORD form, int suffix) {
  const COleUtlClientItem* client = ClientOf(item);
  IOleObject* object = client ? GetOleItemObject(item) : nullptr;
  if (!object || !userType) {
    // The guard below does not exist yet, so an object obtained for a call without an out pointer
    // is released by hand.
    if (object) object->Release();
    return 0;
  }
  ReleaseOnExit objectRef{object};
  *userType = nullptr;
  const HRESULT hr = object->GetUserType(form, userType);
  if (SUCCEEDED(hr) && hr != OLE_S_USEREG && *userType) return 1;
  CoTaskMemFree(*userType);
  *userType = nullptr;
  if (hr == OLE_S_USEREG) {
    const CLSID clsid = OleUtlGetItemClsid(client);
    if (clsid != CLSID{} && SUCCEEDED(OleRegGetUserType(clsid, form, userType)) && *userType) {
      return 1;
    }
  }
  if (IStorage* storage = client->GetStorage()) {
    if (SUCCEEDED(ReadFmtUserTypeStg(storage, nullptr, userType)) && *userType) return 1;
  }
  const std::string registryText = UnknownUserTypeText();
  std::u16string text;
  // Sizes are in bytes. The longer fixed text has 8 characters, 16 bytes plus 2 for the
  // terminator, which fits in 20. A registry text of 10 bytes gets 40: at most 10 characters, the
  // 6 of the suffix and a terminator take 34. A longer suffix or fixed text needs more slack.
  if (registryText.empty()) {
    text = suffix ? kUnknownObjectText : kUnknownText;
    *userType = TaskBlock(kUserTypeSlack);
  } else {
    text = AnsiText(registryText);
    if (suffix) text += kOleObjectSuffix;
    *userType = TaskBlock(2 * registryText.size() + kUserTypeSlack);
  }
  if (!*userType) return 0;
  std::copy(text.begin(), text.end(), *userType);
  return 1;
}

int GetOleItemFullTypeName(COleUtlItem* item, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  // Cleared before the item is examined, so a call that ends without an object or in an exception
  // leaves an empty string.
  std::fill_n(buffer, capacity, u'\0');
  const COleUtlClientItem* client = ClientOf(item);
  IOleObject* object = client ? GetOleItemObject(item) : nullptr;
  if (!object) return 0;
  ReleaseOnExit objectRef{object};
  TaskText name;
  return CatchingFrameworkErrors([&] {
    if (SUCCEEDED(ObjectUserType(client, object, USERCLASSTYPE_FULL, &name.text))) {
      const size_t length = win::WideLength(name.text);
      const size_t kept = std::min(length, static_cast<size_t>(capacity - 1));
      std::copy_n(name.text, kept, buffer);
      buffer[kept] = u'\0';
      // The terminator needs one place: with a capacity of 50, a name of 49 characters fits and
      // gives 1, while one of 50 is cut to 49 and gives 0.
      return length < static_cast<size_t>(capacity) ? 1 : 0;
    }
    const std::string registryText = UnknownUserTypeText();
    const std::u16string text = registryText.empty() ? std::u16string(kUnknownObjectText)
                                                     : AnsiText(registryText) + kOleObjectSuffix;
    const size_t kept = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::copy_n(text.begin(), kept, buffer);
    buffer[kept] = u'\0';
    return 0;
  });
}

// Turns the class identifier into its registry key name and reads the default file format below
// it. Both keys are closed before the result is judged, and an empty value counts as not found.
int GetClassDefaultFileFormat(COleUtlItem* item, char* buffer, int size) {
  const COleUtlClientItem* client = ClientOf(item);
  if (!client || !client->GetObject() || !buffer || size <= 0) return 0;
  return CatchingFrameworkErrors([&] {
    TaskText classText;
    if (FAILED(StringFromCLSID(OleUtlGetItemClsid(client), &classText.text))) return 0;
    const std::optional<std::string> classKey = win::WideToAnsi(classText.text);
    if (!classKey) return 0;
    HKEY classes = nullptr;
    if (RegOpenKeyA(HKEY_CLASSES_ROOT, kClassesKey, &classes) != ERROR_SUCCESS) return 0;
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyA(classes, classKey->c_str(), &key);
    RegCloseKey(classes);
    if (opened != ERROR_SUCCESS) return 0;
    LONG bytes = size;
    const LONG read = RegQueryValueA(key, kDefaultFileValue, buffer, &bytes);
    RegCloseKey(key);
    buffer[size - 1] = '\0';
    return read == ERROR_SUCCESS && buffer[0] != '\0' ? 1 : 0;
  });
}

int GetOleItemFormatName(COleUtlItem* item, char* buffer, int size) {
  const COleUtlClientItem* client = ClientOf(item);
  if (!client || !client->GetObject() || !buffer || size <= 0) return 0;
  buffer[0] = '\0';
  return CatchingFrameworkErrors([&] {
    CLIPFORMAT format = 0;
    if (IStorage* storage = client->GetStorage();
        storage && SUCCEEDED(ReadFmtUserTypeStg(storage, &format, nullptr)) && format != 0) {
      // Names exist only for registered formats, which start at 0xC000. A lower number is written
      // as decimal text, so format 1 becomes "1", the form in which it is later compared with the
      // conversion lists.
      if (format < kFirstRegisteredFormat) {
        std::snprintf(buffer, static_cast<size_t>(size), "%d", format);
      } else {
        GetClipboardFormatNameA(format, buffer, size);
      }
    }
    // The buffer's content decides, not the calls' results: it was emptied at the start, so any
    // text in it came from the stored format. Otherwise the class's default format is used.
    if (buffer[0] != '\0') return 1;
    return GetClassDefaultFileFormat(item, buffer, size);
  });
}

// Fills the two arrays in step: entry 0 is the item's own class, and each match goes to the same
// index in both. The number returned therefore holds for either array.
int GetOleItemConvertList(COleUtlItem* item, ScriptValue* names, ScriptValue* progIds,
                          int readable) {
  const COleUtlClientItem* client = ClientOf(item);
  if (!client || !client->GetObject() || !names || !progIds) return 0;
  return CatchingFrameworkErrors([&] {
    const int32_t base = SprArrayLowerBound();
    char16_t ownName[kConvertTypeNameCapacity];
    const int fitted = GetOleItemFullTypeName(item, ownName, kConvertTypeNameCapacity);
    StoreText(progIds, base, OleUtlGetItemProgID(client));
    StoreText(names, base, ownName);
    int count = 1;
    char format[kFormatNameBytes];
    // Without a format there is nothing to match, and a type name that was cut or missing also
    // ends the list here, leaving just the item's own entry.
    if (!fitted || !GetOleItemFormatName(item, format, kFormatNameBytes)) return count;
    const CLSID own = OleUtlGetItemClsid(client);
    HKEY classes = nullptr;
    if (RegOpenKeyA(HKEY_CLASSES_ROOT, kClassesKey, &classes) != ERROR_SUCCESS) return count;
    char keyName[kClassKeyNameBytes];
    for (DWORD i = 0; RegEnumKeyA(classes, i, keyName, kClassKeyNameBytes) == ERROR_SUCCESS; ++i) {
      CLSID clsid{};
      const std::u16string wideName = AnsiText(keyName);
      // Subkeys whose names are not class identifiers are passed over, and so is the item's own
      // class, which already stands in entry 0.
      if (FAILED(CLSIDFromString(wideName.c_str(), &clsid)) || clsid == own) continue;
      char value[kClassValueBytes];
      LONG bytes = kClassValueBytes;
      if (RegQueryValueA(classes, keyName, value, &bytes) != ERROR_SUCCESS) continue;
      const std::string listKey =
          std::string(keyName) + (readable ? kReadableList : kReadWritableList);
      char list[kClassValueBytes] = {};
      bytes = kClassValueBytes;
      if (RegQueryValueA(classes, listKey.c_str(), list, &bytes) != ERROR_SUCCESS) continue;
      list[kClassValueBytes - 1] = '\0';
      // The search writes terminators into the list, which does no harm because the buffer is
      // local and read afresh for each class.
      if (FindInCommaList(list, format) < 0) continue;
      TaskText typeName;
      // The result is not tested: without a name the pointer stays null and an empty text is
      // stored, which keeps names and ProgIDs aligned.
      OleRegGetUserType(clsid, USERCLASSTYPE_FULL, &typeName.text);
      StoreText(progIds, base + count, OleUtlGetClassProgID(clsid));
      StoreText(names, base + count, typeName.text ? typeName.text : u"");
      ++count;
    }
    RegCloseKey(classes);
    return count;
  });
}

int GetOleItemVerbNames(COleUtlItem* item, ScriptValue* array) {
  if (!array) return 0;
  const int32_t base = SprArrayLowerBound();
  int stored = 0;
  ForEachVerb(item, [&](const OLEVERB& verb) {
    const std::u16string name = ConvertedVerbName(verb.lpszVerbName);
    // The index advances only when a name is stored, so nameless verbs leave no gaps in the array.
    if (!name.empty()) StoreText(array, base + stored++, name);
    return true;
  });
  return stored;
}

int CountOleItemVerbs(COleUtlItem* item) {
  int count = 0;
  const HRESULT hr = ForEachVerb(item, [&](const OLEVERB&) {
    ++count;
    return true;
  });
  // Having no verbs is a proper answer of 0, so it is separated from the failures before they
  // become -1.
  if (hr == OLEOBJ_E_NOVERBS) return 0;
  return FAILED(hr) ? -1 : count;
}

int GetOleItemVerbName(int index, COleUtlItem* item, CScriptString& holder) {
  if (index < 0) return 0;
  int seen = 0;
  int found = 0;
  ForEachVerb(item, [&](const OLEVERB& verb) {
    const std::u16string name = ConvertedVerbName(verb.lpszVerbName);
    if (name.empty()) return true;
    // Only verbs with a name reach this count. With index 1, the first sees 0 < 1 and is passed,
    // and the second sees 1 < 1 and is taken.
    if (seen++ < index) return true;
    holder.SetText(name.c_str());
    found = 1;
    return false;
  });
  return found;
}

LONG FindOleItemVerb(COleUtlItem* item, LPCWSTR name) {
  if (!name) return kOleVerbFailed;
  LONG number = 0;
  const HRESULT hr = ForEachVerb(item, [&](const OLEVERB& verb) {
    // Compares the verb's full name, not the form cut to 95 characters that the listing functions
    // hand out.
    if (!verb.lpszVerbName || MiscStrCmpW2(verb.lpszVerbName, name) != 0) return true;
    number = verb.lVerb;
    return false;
  });
  return FAILED(hr) ? kOleVerbFailed : number;
}

LONG GetOleItemVerbId(COleUtlItem* item, int16_t index) {
  if (index < 1) return kOleVerbFailed;
  int seen = 0;
  LONG number = kOleVerbFailed;
  ForEachVerb(item, [&](const OLEVERB& verb) {
    // Counts from 1 and includes nameless verbs, unlike GetOleItemVerbName, so positions in the
    // two can differ when a class lists a verb without a name.
    if (++seen < index) return true;
    number = verb.lVerb;
    return false;
  });
  return number;
}

// Cuts the list into entries in place and compares each one as soon as its end is reached. For
// "Rtf,Doc" and "doc", the comma becomes a terminator, "Rtf" fails at index 0 and "Doc" matches at
// 1. Blanks around an entry are not trimmed, so they take part in the comparison.
int FindInCommaList(char* list, const char* name) {
  if (!list || !name || *list == '\0') return -1;
  int index = 0;
  char* entry = list;
  for (char* p = list;;) {
    if (*p != '\0' && *p != ',') {
      // Steps by whole characters of the ANSI code page, so the second byte of a double-byte
      // character is never tested as a comma.
      p = CharNextA(p);
      continue;
    }
    // Must be noted before the terminator is written, since afterwards a comma and the end of the
    // list look alike.
    const bool end = *p == '\0';
    *p = '\0';
    if (MiscStrICmpA(entry, name) == 0) return index;
    if (end) return -1;
    ++index;
    entry = p = p + 1;
  }
}

int MultiByteToWideTerminated(const char* text, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  buffer[0] = u'\0';
  if (!text) return 0;
  const std::u16string wide = AnsiText(text);
  // Leaves one place for the terminator: a capacity of 5 takes at most 4 characters. The return
  // value counts what was stored, not the length of the source.
  const int n = std::min(static_cast<int>(wide.size()), capacity - 1);
  std::copy_n(wide.begin(), n, buffer);
  buffer[n] = u'\0';
  return n;
}
