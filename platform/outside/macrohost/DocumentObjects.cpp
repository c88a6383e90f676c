/*
 * Answers automation calls by member name for two helpers: one that knows styles, text codes and
 * paths and keeps no state, and one that holds a file open and tells about it. Each call compares
 * the name without regard to ASCII case, reads its arguments through TextArg and LongArg and
 * writes a VARIANT through the Set functions. Lists and named values go out as small read-only
 * dispatch objects. The file helper's state passes from call to call in HelperState, which
 * OpenFile fills and CloseHelper empties; most of its members need an open file.
 */
#include "DocumentObjects.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>
#include <vector>

#include "bwdoc/DocProp.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaPassword.h"
#include "bwvda/VdaPaths.h"
#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/Storage.h"

namespace outside::documents {

namespace {

// File styles: the style name, its extension and the load styles that
// take it (bits: 1 open, 2 reference figures, 4 text, 8 insert).
struct FileStyle {
  const char16_t* name;
  const char16_t* extension;
  unsigned loads;
};
constexpr unsigned kOpen = 1, kReference = 2, kText = 4, kInsert = 8;
// GetStyleList answers in the order of this table. DXF has 1 + 2 = 3, so the insert style (8)
// leaves it out, while Text is taken by the text style alone.
constexpr FileStyle kFileStyles[] = {
    {u"DravikV9.0", u"bdd", kOpen | kReference | kInsert},
    {u"DravikV9.0Template", u"bdt", kOpen | kReference | kInsert},
    {u"DravikV9.0Compress", u"bddc", kOpen | kReference | kInsert},
    {u"DravikV9.0CompressTemplate", u"bdtc", kOpen | kReference | kInsert},
    {u"DravikV3.1", u"bbd", kOpen | kReference | kInsert},
    {u"DravikV3.1Template", u"bud", kOpen | kReference | kInsert},
    {u"DravikV3.0", u"bad", kOpen | kReference | kInsert},
    {u"DravikV3.0Template", u"btd", kOpen | kReference | kInsert},
    {u"DravikV2.0", u"bsd", kOpen | kReference | kInsert},
    {u"DXF", u"dxf", kOpen | kReference},
    {u"DWF", u"dwf", kOpen | kReference},
    {u"Text", u"txt", kText},
};

// Each load style tests one bit of FileStyle::loads.
struct LoadStyle {
  const char16_t* name;
  unsigned bit;
};
constexpr LoadStyle kLoadStyles[] = {
    {u"DravikV11.0Load", kOpen},
    {u"DravikV11.0ReferenceLoad", kReference},
    {u"DravikV11.0TextLoad", kText},
    {u"DravikV11.0InsertLoad", kInsert},
};

// The save styles of the save dialog: style, display text, recommended
// suffix.
struct SaveStyle {
  const char16_t* name;
  const char16_t* display;
  const char16_t* suffix;
};
constexpr SaveStyle kSaveStyles[] = {
    {u"DravikV9.0", u"Dravik 文書 (*.bdd)", u"bdd"},
    {u"DravikV9.0Template", u"Dravik テンプレート (*.bdt)", u"bdt"},
    {u"DravikV9.0Compress", u"Dravik 圧縮文書 (*.bddc)", u"bddc"},
    {u"DravikV9.0CompressTemplate", u"Dravik 圧縮テンプレート (*.bdtc)", u"bdtc"},
};
constexpr char16_t kSaveList[] = u"DravikV11.0Save";
constexpr char16_t kLoadList[] = u"DravikV11.0Load";
constexpr char16_t kBackupSuffix[] = u"BAK";

// Text codes: display name and code name.
struct TextCode {
  const char16_t* display;
  const char16_t* code;
  bool reading;  // offered for reading only
};
constexpr TextCode kTextCodes[] = {
    {u"自動判別", u"Auto", true}, {u"シフトJIS", u"SJIS", false}, {u"Unicode", u"Unicode", false},
    {u"UTF-8", u"UTF8", false},   {u"JIS", u"JIS", false},        {u"EUC", u"EUC", false},
};

// Only ASCII letters fold, so Japanese text and full-width letters must match exactly.
char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

const VARIANT& Value(const VARIANT& given) {
  return (given.vt & VT_BYREF) && given.pvarVal ? *given.pvarVal : given;
}

// Argument i (first = 0) of the call, the arguments coming last first.
const VARIANT* Arg(const VARIANT* args, unsigned count, unsigned i) {
  // With three arguments, argument 0 is args[2] and argument 2 is args[0]. The pointer leads into
  // the caller's arguments and is good only during the call; null means the argument was not
  // given.
  return i < count ? &Value(args[count - 1 - i]) : nullptr;
}

// A missing argument and one that is not text both read as empty text; numbers are not converted.
std::u16string TextArg(const VARIANT* args, unsigned count, unsigned i) {
  const VARIANT* v = Arg(args, count, i);
  return v && v->vt == VT_BSTR ? std::u16string(com::BstrView(v->bstrVal)) : std::u16string();
}

// Here values are converted, so the text "2" reads as 2. What is missing or cannot be converted
// reads as 0.
LONG LongArg(const VARIANT* args, unsigned count, unsigned i) {
  const VARIANT* v = Arg(args, count, i);
  if (!v) return 0;
  VARIANT n;
  VariantInit(&n);
  if (FAILED(VariantChangeType(&n, v, 0, VT_I4))) return 0;
  return n.lVal;
}

// Writes over result without clearing it, so result must own nothing on entry; the new string then
// belongs to whoever holds result. SetList and SetNamed hand over their object in the same way.
void SetText(VARIANT* result, std::u16string_view text) {
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}
void SetLong(VARIANT* result, LONG value) {
  result->vt = VT_I4;
  result->lVal = value;
}
void SetBool(VARIANT* result, bool value) {
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// A record of the macro run time as it crosses to automation: members by
// name ("1" to "n" for a list, "Count", or named members), read only.
class RecordObject final : public IDispatch {
 public:
  // The members never change after this, so an id once given by GetIDsOfNames stays good for the
  // object's life. The object starts with one reference, which goes to the VARIANT it is put in.
  explicit RecordObject(std::vector<std::pair<std::u16string, std::u16string>> members)
      : members_(std::move(members)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    for (size_t i = 0; i < members_.size(); ++i) {
      if (SameNoCase(members_[i].first, names[0])) {
        // The id is the member's place counted from 1, which Invoke turns back into an index.
        ids[0] = static_cast<DISPID>(i + 1);
        // Further names would be argument names, and no member takes arguments.
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
      }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    // Refuses a put as if the member did not exist, which keeps the record read only.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return DISP_E_MEMBERNOTFOUND;
    if (!result) return S_OK;
    VariantInit(result);
    const std::u16string& value = members_[static_cast<size_t>(id - 1)].second;
    if (members_[static_cast<size_t>(id - 1)].first == u"Count") {
      // The text must be digits, as stol throws on anything else; SetList writes it from a size.
      SetLong(result, std::stol(std::string(value.begin(), value.end())));
    } else {
      SetText(result, value);
    }
    return S_OK;
  }

 private:
  std::atomic<ULONG> refs_{1};
  std::vector<std::pair<std::u16string, std::u16string>> members_;
};

// Two items "a" and "b" become the members "1" = "a", "2" = "b" and "Count" = "2", with the ids 1,
// 2 and 3. Count goes last so that an item's id equals its number.
void SetList(VARIANT* result, const std::vector<std::u16string>& items) {
  std::vector<std::pair<std::u16string, std::u16string>> members;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    members.emplace_back(std::u16string(number.begin(), number.end()), items[i]);
  }
  const std::string count = std::to_string(items.size());
  members.emplace_back(u"Count", std::u16string(count.begin(), count.end()));
  result->vt = VT_DISPATCH;
  result->pdispVal = new RecordObject(std::move(members));
}

void SetNamed(VARIANT* result, const char16_t* name, std::u16string_view value) {
  result->vt = VT_DISPATCH;
  result->pdispVal = new RecordObject({{name, std::u16string(value)}});
}

const LoadStyle* LoadStyleNamed(std::u16string_view name) {
  for (const LoadStyle& s : kLoadStyles)
    if (SameNoCase(s.name, name)) return &s;
  return nullptr;
}

// Null for a path that cannot be split and for an extension outside the table; callers must allow
// for both.
const FileStyle* StyleOfPath(std::u16string_view path) {
  std::u16string extension;
  if (VdaSplitPath(std::u16string(path).c_str(), nullptr, nullptr, nullptr, &extension) != 0)
    return nullptr;
  for (const FileStyle& s : kFileStyles)
    if (SameNoCase(s.extension, extension)) return &s;
  return nullptr;
}

// Empty text stands for a path that cannot be composed, so callers test for it before they use or
// compare the result.
std::u16string Normalised(const std::u16string& path) {
  std::u16string out;
  if (VdaComposePath(path.c_str(), nullptr, kVdaComposeFull, &out) != 0) return {};
  return out;
}

bool Exists(const std::u16string& path) {
  // Only the success of the call counts here; the state itself is not looked at.
  uint32_t state = 0;
  return !path.empty() && VdaFileState(path.c_str(), &state) == 0;
}

// Whether the container file at path keeps document properties with a
// password, as a drawing saved with one does. A file that is no container,
// or whose properties cannot be read, keeps none.
bool KeepsProtectedProperties(const std::u16string& path) {
  const auto* name = reinterpret_cast<LPCOLESTR>(path.c_str());
  // Tested first so that a plain file is never opened as a container.
  if (StgIsStorageFile(name) != S_OK) return false;
  IStorage* root = nullptr;
  if (FAILED(StgOpenStorage(name, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root)))
    return false;
  HDOCPROP properties = DocPropCreate();
  // Stops at the first step that fails, so a failed read counts as no password. The properties and
  // the storage are let go on every way out from here.
  const bool isProtected = properties && DocPropReadFromStorage(properties, root) >= 0 &&
                           DocPropIsProtected(properties) > 0;
  if (properties) DocPropFree(properties);
  root->Release();
  return isProtected;
}

}  // namespace

// True means the member is known, not that it wrote an answer: a lookup that finds nothing returns
// true and leaves result as it came. The caller must therefore pass in the value that stands for
// no answer.
bool UtilityAnswer(std::u16string_view member, const VARIANT* args, unsigned count,
                   VARIANT* result) {
  if (SameNoCase(member, u"CheckPathType")) {
    // The utility's path types are the data library's kinds, but for the
    // two whose numbers differ: 3 marks a remote path (an internet
    // address), and a device name takes 6, the library's number for an
    // address, so that it never counts as remote.
    constexpr int32_t kRemotePathType = 3;
    int32_t kind = 0;
    VdaPathKind(TextArg(args, count, 0).c_str(), 0, &kind);
    // The two cases must exclude each other: a device takes the number kVdaPathInternet, and a
    // later separate test for that number would turn it into 3.
    if (kind == kVdaPathInternet) {
      kind = kRemotePathType;
    } else if (kind == kVdaPathDevice) {
      kind = kVdaPathInternet;
    }
    SetLong(result, kind);
    return true;
  }
  if (SameNoCase(member, u"GetStyleList")) {
    const LONG kind = LongArg(args, count, 0);
    const std::u16string style = TextArg(args, count, 1);
    std::vector<std::u16string> items;
    // Kind 2 asks for loading and gets style names; kind 1 asks for saving and gets the dialog's
    // display texts, which LookUpNameConvert turns into style names.
    if (kind == 2) {
      if (const LoadStyle* load = LoadStyleNamed(style)) {
        for (const FileStyle& s : kFileStyles)
          if (s.loads & load->bit) items.emplace_back(s.name);
      }
    } else if (kind == 1 && SameNoCase(style, kSaveList)) {
      for (const SaveStyle& s : kSaveStyles) items.emplace_back(s.display);
    }
    // An unknown style or kind leaves result untouched; it does not get a list with a Count of 0.
    if (!items.empty()) SetList(result, items);
    return true;
  }
  if (SameNoCase(member, u"LookUpNameConvert")) {
    const std::u16string display = TextArg(args, count, 0);
    // Display texts are compared exactly. The loop runs on after a match, so the texts in the
    // table must stay unique, or a second string would replace the first without freeing it.
    for (const SaveStyle& s : kSaveStyles)
      if (display == s.display) SetText(result, s.name);
    return true;
  }
  if (SameNoCase(member, u"GetDefaultSuffix")) {
    const std::u16string text = TextArg(args, count, 0);
    const LONG kind = LongArg(args, count, 1);
    const std::u16string list = TextArg(args, count, 2);
    // For loading, the text is a style name and each known style gets the same backup suffix. For
    // saving, it is a display text and the suffix comes from its row.
    if (kind == 2 && SameNoCase(list, kLoadList)) {
      for (const FileStyle& s : kFileStyles)
        if (SameNoCase(s.name, text)) SetNamed(result, u"BACKUPSUFFIX", kBackupSuffix);
    } else if (kind == 1 && SameNoCase(list, kSaveList)) {
      for (const SaveStyle& s : kSaveStyles)
        if (text == s.display) SetNamed(result, u"RECOMMENDSUFFIX", s.suffix);
    }
    return true;
  }
  if (SameNoCase(member, u"GetCodeList")) {
    const std::u16string list = TextArg(args, count, 1);
    const bool reading = SameNoCase(list, u"GeneralLoad");
    // Only the second argument chooses the list; any other list name is still a known member, but
    // without an answer.
    if (!reading && !SameNoCase(list, u"GeneralSave")) return true;
    std::vector<std::u16string> items;
    // Reading offers all six codes, saving five, as automatic detection makes no sense for a file
    // being written.
    for (const TextCode& c : kTextCodes)
      if (reading || !c.reading) items.emplace_back(c.display);
    SetList(result, items);
    return true;
  }
  if (SameNoCase(member, u"LookUpCodeNameByName")) {
    const std::u16string display = TextArg(args, count, 0);
    for (const TextCode& c : kTextCodes)
      if (display == c.display) SetText(result, c.code);
    return true;
  }
  if (SameNoCase(member, u"JoinFilePath")) {
    std::u16string joined;
    const std::u16string folder = TextArg(args, count, 0);
    const std::u16string name = TextArg(args, count, 1);
    if (VdaComposePath(folder.c_str(), name.c_str(), kVdaComposeJoin, &joined) == 0)
      SetText(result, joined);
    return true;
  }
  if (SameNoCase(member, u"IsSamePath")) {
    // Both paths are brought to full form first, so two spellings of one file can match. The test
    // for empty keeps two paths that cannot be composed from counting as the same.
    const std::u16string a = Normalised(TextArg(args, count, 0));
    const std::u16string b = Normalised(TextArg(args, count, 1));
    SetBool(result, !a.empty() && SameNoCase(a, b));
    return true;
  }
  if (SameNoCase(member, u"ExistFile")) {
    SetBool(result, Exists(TextArg(args, count, 0)));
    return true;
  }
  if (SameNoCase(member, u"CheckPasswordBXW")) {
    // 1 when the file's control file holds a password, else 0.
    const std::u16string path = TextArg(args, count, 0);
    SetLong(result, VdaCheckFilePassword(path.c_str(), nullptr) == -1 ? 1 : 0);
    return true;
  }
  // "GetDialupConnectList": no connection, so not a record; "RecentFile" and
  // "DisconnectDialup" answer nothing.
  return SameNoCase(member, u"GetDialupConnectList") || SameNoCase(member, u"RecentFile") ||
         SameNoCase(member, u"DisconnectDialup");
}

// May be called with nothing open, since -1 marks that no use is held. Clearing the path is what
// makes the members about a file stop answering.
void CloseHelper(HelperState& state) {
  if (state.use != -1) VdaCloseFileUse(state.use);
  state.use = -1;
  state.path.clear();
}

// False means either an unknown member or one that needs an open file while none is open.
// OpenFile, Close, xbwDocClose and ExistFile work without one.
bool HelperAnswer(HelperState& state, std::u16string_view member, const VARIANT* args,
                  unsigned count, VARIANT* result) {
  if (SameNoCase(member, u"OpenFile")) {
    // The former file is let go before the new one is tried, so after a failed OpenFile nothing is
    // open.
    CloseHelper(state);
    const std::u16string path = TextArg(args, count, 0);
    int32_t kind = 0;
    VdaPathKind(path.c_str(), 0, &kind);
    const std::u16string full = Normalised(path);
    LONG answer = 0;
    // Such a path is refused before the file system is asked, with an answer of its own.
    if (kind == kVdaPathText || full.empty()) {
      answer = -107;
    } else {
      VdaHandle use = -1;
      const VdaResult status = VdaOpenFileUse(full.c_str(), kVdaAccessRead, kVdaShareReading, &use);
      if (status == 0) {
        // Use and path are set together and only on success, so a path that is not empty means the
        // file is held. The use stays open until CloseHelper gives it back.
        state.use = use;
        state.path = full;
      } else {
        // -103 tells that the file is there but could not be opened, -102 that it was not found.
        answer = Exists(full) ? -103 : -102;
      }
    }
    SetLong(result, answer);
    return true;
  }
  if (SameNoCase(member, u"Close") || SameNoCase(member, u"xbwDocClose")) {
    CloseHelper(state);
    return true;
  }
  if (SameNoCase(member, u"ExistFile")) {
    SetBool(result, Exists(TextArg(args, count, 0)));
    return true;
  }
  if (state.path.empty()) return false;  // nothing open: nothing to tell
  // Null when the extension is not in the table; Type then answers empty text and
  // CheckTargetFilekind -36.
  const FileStyle* style = StyleOfPath(state.path);
  if (SameNoCase(member, u"Type")) {
    SetText(result, style ? style->name : u"");
    return true;
  }
  if (SameNoCase(member, u"FullName")) {
    SetText(result, state.path);
    return true;
  }
  if (SameNoCase(member, u"ReadOnly")) {
    uint32_t word = 0;
    VdaFileState(state.path.c_str(), &word);
    // The state word is cut down to the masked part before it is compared, so other bits in it do
    // not disturb the test.
    const uint32_t part = word & kVdaStateMask;
    SetBool(result, part == kVdaStateReadOnlyFile || part == kVdaStateReadOnlyFolder ||
                        part == kVdaStateProtectedDisk);
    return true;
  }
  if (SameNoCase(member, u"HasPassword")) {
    // A password can be kept in two places: the file's control file or the document properties
    // inside the container. The container is opened only when the first check finds none.
    SetBool(result, VdaCheckFilePassword(state.path.c_str(), nullptr) == -1 ||
                        KeepsProtectedProperties(state.path));
    return true;
  }
  if (SameNoCase(member, u"CheckTargetFilekind")) {
    const LoadStyle* load = LoadStyleNamed(TextArg(args, count, 0));
    // 0 means the load style takes the file. For a dxf file (loads 3), "DravikV11.0Load" gives 3 &
    // 1 = 1 and so 0, while "DravikV11.0InsertLoad" gives 3 & 8 = 0 and so -36. An unknown load
    // style also answers -36.
    SetLong(result, load && style && (style->loads & load->bit) ? 0 : -36);
    return true;
  }
  return false;
}

}  // namespace outside::documents
