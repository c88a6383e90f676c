/*
 * Presents a script collection of OLE objects as a list of items whose properties and verbs are
 * reached by member name. The base classes give fixed answers, and the derived ones translate a
 * request into a property read, a property write or a method call on the script object. Such calls
 * check that the member exists and turn script errors into an HRESULT or a default value, so
 * exceptions from value conversions stop here. The list fills itself on the first walk, owns its
 * items and deletes them. An item can also walk the registered classes that handle its document
 * format, after one of the Begin methods has set up that walk.
 */
#include "OleUIItems.h"

#include "../../proxies/ScriptCalls.h"
#include "OleRegistry.h"
#include "com/AutomationErrors.h"
#include "com/OleContainer.h"
#include "com/OleRegistry.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

namespace {

using shared::ScriptArg;
using shared::ScriptType;
using shared::ScriptValue;

constexpr HRESULT CO_E_ERRORINAPP = MakeHResult(0x800401F7u);

// The HRESULT of a guarded call's answer.
HRESULT ResultOf(int code) {
  // The two named answers are tested first, so that neither is taken for an HRESULT or a script
  // error number.
  if (code == kCallDone) return S_OK;
  if (code == kCallNoMember) return DISP_E_UNKNOWNNAME;
  if (code < 0) return static_cast<HRESULT>(code);
  // Script error numbers go into the low word of an 0x800A HRESULT: 438, or 0x1B6, becomes
  // 0x800A01B6.
  return MakeHResult(0x800A0000u | (static_cast<uint32_t>(code) & 0xFFFFu));
}

// A null object knows no member, so the helpers that start with this test need no null check of
// their own.
bool Knows(IScriptObject* object, const char16_t* name) {
  return object && object->GetMemberId(name) != kSprUnknownMember;
}

// The caller has to clear value afterwards, whether the read succeeded or not.
HRESULT Read(IScriptObject* object, const char16_t* name, ScriptValue& value) {
  if (!Knows(object, name)) return DISP_E_UNKNOWNNAME;
  return ResultOf(TryGetPropertyByName(object, name, &value));
}

HRESULT ReadText(IScriptObject* object, const char16_t* name, std::u16string* text) {
  ScriptValue value;
  HRESULT result = Read(object, name, value);
  if (SUCCEEDED(result)) {
    // Converting the value can throw. Catching it here turns the error into an HRESULT and lets
    // the Clear below run on both paths; *text is assigned after the conversion has succeeded.
    try {
      shared::CScriptString holder;
      value.ToScriptString(holder);
      *text = std::u16string(holder.View());
    } catch (...) {
      result = ResultOf(ScriptErrorCodeFromException(std::current_exception()));
    }
  }
  value.Clear();
  return result;
}

// A missing member, a failed read and a failed conversion all give false, so the caller cannot
// tell them from a property that is false.
bool ReadBoolean(IScriptObject* object, const char16_t* name) {
  ScriptValue value;
  bool answer = false;
  if (SUCCEEDED(Read(object, name, value))) {
    try {
      answer = value.ToBoolean();
    } catch (...) {
      ScriptErrorCodeFromException(std::current_exception());
    }
  }
  value.Clear();
  return answer;
}

// The 32-bit value of the property; failure as the HRESULT.
HRESULT ReadLong(IScriptObject* object, const char16_t* name, int32_t* number) {
  ScriptValue value;
  HRESULT result = Read(object, name, value);
  if (SUCCEEDED(result)) {
    try {
      *number = value.ToLong();
    } catch (...) {
      result = ResultOf(ScriptErrorCodeFromException(std::current_exception()));
    }
  }
  value.Clear();
  return result;
}

HRESULT Write(IScriptObject* object, const char16_t* name, const ScriptArg& arg) {
  if (!Knows(object, name)) return DISP_E_UNKNOWNNAME;
  const ScriptArg* args[] = {&arg};
  return ResultOf(TryPutPropertyByName(object, name, 1, args));
}

// A method whose result is not looked at; 0 when there is no object.
HRESULT CallIgnoringResult(IScriptObject* object, const char16_t* name, const ScriptArg* arg) {
  // Has to come before the Knows test, which would report a null object as an unknown name.
  if (!object) return S_OK;
  if (!Knows(object, name)) return DISP_E_UNKNOWNNAME;
  ScriptValue result;
  const ScriptArg* args[] = {arg};
  // Without an argument both the count and the array are empty, so the null pointer in args is not
  // passed on.
  const int code = TryCallMethodByName(object, name, &result, arg ? 1 : 0, arg ? args : nullptr);
  result.Clear();
  return ResultOf(code);
}

// The component's answer to a verb as an HRESULT: 4 is a class the
// registry does not know, 6 any other failure of the verb.
HRESULT VerbResult(int32_t code) {
  switch (code) {
    case 0:
      return S_OK;
    case 1:
      return CO_E_ERRORINAPP;
    case 2:
      return OLE_E_STATIC;
    case 3:
      return MK_E_CANTOPENFILE;
    case 4:
      return REGDB_E_CLASSNOTREG;
    case 5:
      return E_OUTOFMEMORY;
    // Negative and unlisted codes end here as well as 6.
    default:
      return E_FAIL;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CBxOleUIItemList, CObject)
IMPLEMENT_DYNAMIC(CBxOCXUIItemList, CBxOleUIItemList)
IMPLEMENT_DYNAMIC(CBxOleUIItem, CObject)
IMPLEMENT_DYNAMIC(CBxOCXUIItem, CBxOleUIItem)

CBxOleUIItemList::~CBxOleUIItemList() {
  // The list deletes its items, so they must come from new. An item's destructor does not take it
  // off the list, so one that is to be deleted elsewhere has to leave through RemoveItem first.
  while (!items_.IsEmpty()) {
    auto* item = static_cast<CBxOleUIItem*>(items_.RemoveHead());
    item->SetOwner(nullptr);
    delete item;
  }
}

// Ownership passes to the list. The item must not be in a list already, because the destructor
// deletes what it finds there.
void CBxOleUIItemList::AddItem(CBxOleUIItem* item) {
  items_.AddTail(item);
  item->SetOwner(this);
}

// Hands the item back to the caller undeleted; an item that is not in this list is left untouched.
void CBxOleUIItemList::RemoveItem(CBxOleUIItem* item) {
  POSITION position = items_.Find(item);
  if (!position) return;
  items_.RemoveAt(position);
  item->SetOwner(nullptr);
}

// Starts a walk and loads the items if that has not happened yet, so it has to be called before
// GetNext.
POSITION CBxOleUIItemList::GetHeadPosition() {
  if (!loaded_) Load();
  return items_.GetHeadPosition();
}

CBxOleUIItem* CBxOleUIItemList::GetNext(POSITION& position) {
  return static_cast<CBxOleUIItem*>(items_.GetNext(position));
}

void CBxOleUIItemList::Load() {
  if (loaded_) return;
  // The count is taken while loaded_ is still FALSE, because a GetCount that caches, as in
  // CBxOCXUIItemList, would otherwise return the old number.
  count_ = GetCount();
  loaded_ = TRUE;
}

int CBxOleUIItemList::GetCount() { return count_; }

CBxOCXUIItemList::~CBxOCXUIItemList() {
  if (collection_) collection_->Release();
}

// Until the list is loaded, the Count property is read on each call, and a failed read leaves the
// previous number standing. Afterwards the stored number is returned without asking the
// collection.
int CBxOCXUIItemList::GetCount() {
  if (loaded_) return count_;
  int32_t count = 0;
  if (SUCCEEDED(ReadLong(collection_, u"Count", &count))) count_ = count;
  return count_;
}

void CBxOCXUIItemList::Load() {
  if (loaded_) return;
  count_ = GetCount();
  // Without an Item method the list counts as loaded and gains no items, so later walks do not try
  // again.
  if (!Knows(collection_, u"Item")) {
    loaded_ = TRUE;
    return;
  }
  // The collection is indexed from 1. An index that yields no script object is skipped: with a
  // Count of 3 and a failing Item(2), two items are added while count_ stays 3.
  for (int32_t index = 1; index <= count_; ++index) {
    ScriptValue result;
    const ScriptArg arg = ScriptArg::InitLong(index);
    const ScriptArg* args[] = {&arg};
    if (TryCallMethodByName(collection_, u"Item", &result, 1, args) == kCallDone) {
      IScriptObject* object = nullptr;
      if (result.Type() == ScriptType::Object || result.Type() == ScriptType::Interface) {
        try {
          IUnknown* unknown = result.GetInterface();
          if (unknown) {
            // QueryInterface adds a reference for the item to keep; the one from GetInterface is
            // dropped right after.
            unknown->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&object));
            unknown->Release();
          }
        } catch (...) {
          ScriptErrorCodeFromException(std::current_exception());
        }
      }
      // The pointer is not stored here because the item's constructor adds it to this list, which
      // then owns it.
      if (object) new CBxOCXUIItem(object, this);
    }
    result.Clear();
  }
  loaded_ = TRUE;
}

// The reference from GetInterface passes to the caller, who must release it. Null means that the
// member is missing or that the call or conversion failed.
IUnknown* CBxOCXUIItemList::GetNewEnum() {
  if (!Knows(collection_, u"_NewEnum")) return nullptr;
  ScriptValue result;
  IUnknown* enumerator = nullptr;
  if (TryCallMethodByName(collection_, u"_NewEnum", &result) == kCallDone) {
    try {
      enumerator = result.GetInterface();
    } catch (...) {
      ScriptErrorCodeFromException(std::current_exception());
    }
  }
  result.Clear();
  return enumerator;
}

CBxOleUIItem::CBxOleUIItem(CBxOleUIItemList* owner) {
  // The derived part of the item is not built yet at this point, so AddItem must not rely on
  // overridden methods. Without an owner, the creator has to delete the item.
  if (owner) owner->AddItem(this);
}

CBxOleUIItem::~CBxOleUIItem() {
  if (classes_) classes_->Release();
}

HRESULT CBxOleUIItem::GetClassId(CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  *clsid = CLSID{};
  // The output was cleared above, so a failed ProgID read leaves a null class ID. An item that
  // keeps the base GetProgId fails here with E_INVALIDARG.
  std::u16string progId;
  const HRESULT result = GetProgId(&progId);
  if (FAILED(result)) return result;
  return CLSIDFromProgID(progId.c_str(), clsid);
}

// These defaults let a derived item override just what it supports. Setters and actions report
// success without effect, getters with text outputs leave them untouched, and GetIconInfo answers
// -1 for no icon.
HRESULT CBxOleUIItem::GetProgId(std::u16string*) { return E_INVALIDARG; }
int16_t CBxOleUIItem::GetOleType() { return 1; }
HRESULT CBxOleUIItem::GetUserTypeName(std::u16string*) { return S_OK; }
BOOL CBxOleUIItem::IsSelected() { return TRUE; }
BOOL CBxOleUIItem::GetDisplayAsIcon() { return TRUE; }
HRESULT CBxOleUIItem::SetDisplayAsIcon(BOOL) { return S_OK; }
int CBxOleUIItem::GetIconInfo(std::u16string*, std::u16string*) { return -1; }
HRESULT CBxOleUIItem::SetIconInfo(const char16_t*, const char16_t*, int) { return S_OK; }
HRESULT CBxOleUIItem::DoVerb(int32_t) { return S_OK; }
HRESULT CBxOleUIItem::SetAutoUpdate(BOOL) { return S_OK; }
BOOL CBxOleUIItem::GetAutoUpdate() { return TRUE; }
HRESULT CBxOleUIItem::SetLinkLock(BOOL) { return S_OK; }
BOOL CBxOleUIItem::GetLinkLock() { return TRUE; }
HRESULT CBxOleUIItem::SetLinkSource(const char16_t*, const char16_t*) { return S_OK; }
HRESULT CBxOleUIItem::GetLinkSource(std::u16string*, std::u16string*) { return S_OK; }
HRESULT CBxOleUIItem::UpdateFromServer() { return S_OK; }
HRESULT CBxOleUIItem::BreakLink() { return S_OK; }
HRESULT CBxOleUIItem::ActivateAs(const char16_t*) { return S_OK; }
HRESULT CBxOleUIItem::ConvertTo(const char16_t*) { return S_OK; }
// Zero means no document format and makes BeginClassList return at once.
CLIPFORMAT CBxOleUIItem::GetDocFormat() { return 0; }

void CBxOleUIItem::BeginClassList(bool readWrite) {
  const CLIPFORMAT format = GetDocFormat();
  if (format == 0) return;
  if (classes_) {
    classes_->Release();
    // The registry leaves the pointer unwritten when it fails, so without this reset classes_
    // would still point to the released enumerator.
    classes_ = nullptr;
  }
  // A temporary registry object is enough, since the enumerator holds its own array of class IDs.
  CBxOleRegistry registry;
  if (readWrite) {
    registry.ClassesReadingWritingFormat(format, &classes_);
  } else {
    registry.ClassesReadingFormat(format, &classes_);
  }
}

void CBxOleUIItem::BeginReadWriteClassList() { BeginClassList(true); }
void CBxOleUIItem::BeginReadClassList() { BeginClassList(false); }

// Moves the same walk as NextListedProgId, so calls to the two take turns through one list. A
// class without a readable user type name still gives TRUE and leaves *userType as it was.
BOOL CBxOleUIItem::NextListedClass(CLSID* clsid, std::u16string* userType) {
  GUID next{};
  if (!classes_ || classes_->Next(1, &next, nullptr) != S_OK) return FALSE;
  if (clsid) *clsid = next;
  LPOLESTR name = nullptr;
  if (userType && SUCCEEDED(OleRegGetUserType(next, USERCLASSTYPE_FULL, &name))) {
    *userType = name;
    CoTaskMemFree(name);
  }
  return TRUE;
}

BOOL CBxOleUIItem::NextListedProgId(LPOLESTR* progId) {
  GUID next{};
  if (!progId || !classes_ || classes_->Next(1, &next, nullptr) != S_OK) return FALSE;
  // The ProgID string is task memory that the caller frees.
  return SUCCEEDED(ProgIDFromCLSID(next, progId)) ? TRUE : FALSE;
}

// Takes over the caller's reference without adding one; the destructor releases it.
CBxOCXUIItem::CBxOCXUIItem(IScriptObject* object, CBxOleUIItemList* owner)
    : CBxOleUIItem(owner), object_(object) {}

CBxOCXUIItem::~CBxOCXUIItem() {
  if (object_) object_->Release();
}

HRESULT CBxOCXUIItem::GetProgId(std::u16string* progId) {
  if (!progId) return E_INVALIDARG;
  return ReadText(object_, u"ProgID", progId);
}

// A failed read gives 0, unlike the base class's 1.
int16_t CBxOCXUIItem::GetOleType() {
  int32_t type = 0;
  if (FAILED(ReadLong(object_, u"OLEType", &type))) return 0;
  return static_cast<int16_t>(type);
}

HRESULT CBxOCXUIItem::GetUserTypeName(std::u16string* name) {
  if (!name) return E_INVALIDARG;
  // Cleared first, so a failed read does not leave an old name behind.
  name->clear();
  return ReadText(object_, u"MainUserTypeName", name);
}

BOOL CBxOCXUIItem::IsSelected() { return ReadBoolean(object_, u"Selected") ? TRUE : FALSE; }
BOOL CBxOCXUIItem::GetDisplayAsIcon() {
  return ReadBoolean(object_, u"DisplayAsIcon") ? TRUE : FALSE;
}
HRESULT CBxOCXUIItem::SetDisplayAsIcon(BOOL asIcon) {
  // The comparison turns a nonzero BOOL such as 5 into a plain true.
  return Write(object_, u"DisplayAsIcon", ScriptArg::InitBool(asIcon != FALSE));
}

int CBxOCXUIItem::GetIconInfo(std::u16string* file, std::u16string* label) {
  // IconLabel has to exist even when the caller passes no label. This exit leaves the strings as
  // they were, whereas a failed read further down clears them.
  if (!file || !Knows(object_, u"IconFileName") || !Knows(object_, u"IconLabel") ||
      !Knows(object_, u"IconIndex")) {
    return -1;
  }
  int32_t index = 0;
  HRESULT result = ReadLong(object_, u"IconIndex", &index);
  if (SUCCEEDED(result)) result = ReadText(object_, u"IconFileName", file);
  if (SUCCEEDED(result) && label) result = ReadText(object_, u"IconLabel", label);
  if (FAILED(result)) {
    file->clear();
    if (label) label->clear();
    return -1;
  }
  return index;
}

HRESULT CBxOCXUIItem::SetIconInfo(const char16_t* file, const char16_t* label, int index) {
  if (!file) return E_INVALIDARG;
  // The members are checked before the first write, so an object lacking one of them is not
  // changed halfway. A write that fails later stops the sequence, but the earlier ones stand.
  for (const char16_t* name : {u"IconFileName", u"IconLabel", u"IconIndex", u"DisplayAsIcon"}) {
    if (!Knows(object_, name)) return DISP_E_UNKNOWNNAME;
  }
  HRESULT result = Write(object_, u"IconFileName", ScriptArg::InitWideString(file));
  if (SUCCEEDED(result)) {
    result = Write(object_, u"IconLabel", ScriptArg::InitWideString(label ? label : u""));
  }
  if (SUCCEEDED(result)) result = Write(object_, u"IconIndex", ScriptArg::InitLong(index));
  // Comes last, so the icon is switched on after its file, label and index are in place.
  if (SUCCEEDED(result)) result = Write(object_, u"DisplayAsIcon", ScriptArg::InitBool(true));
  return result;
}

HRESULT CBxOCXUIItem::DoVerb(int32_t verb) {
  if (!object_) return S_OK;
  if (!Knows(object_, u"xbwDoVerb")) return DISP_E_UNKNOWNNAME;
  ScriptValue result;
  const ScriptArg arg = ScriptArg::InitLong(verb);
  const ScriptArg* args[] = {&arg};
  // Success here means that the call went through; the verb's own outcome is the number it
  // returned. A returned 3, for example, becomes MK_E_CANTOPENFILE.
  HRESULT answer = ResultOf(TryCallMethodByName(object_, u"xbwDoVerb", &result, 1, args));
  if (SUCCEEDED(answer)) {
    try {
      answer = VerbResult(result.ToLong());
    } catch (...) {
      answer = ResultOf(ScriptErrorCodeFromException(std::current_exception()));
    }
  }
  result.Clear();
  return answer;
}

HRESULT CBxOCXUIItem::SetAutoUpdate(BOOL autoUpdate) {
  return Write(object_, u"AutoUpdate", ScriptArg::InitBool(autoUpdate != FALSE));
}
BOOL CBxOCXUIItem::GetAutoUpdate() { return ReadBoolean(object_, u"AutoUpdate") ? TRUE : FALSE; }
HRESULT CBxOCXUIItem::SetLinkLock(BOOL lock) {
  return Write(object_, u"LinkLock", ScriptArg::InitBool(lock != FALSE));
}
BOOL CBxOCXUIItem::GetLinkLock() { return ReadBoolean(object_, u"LinkLock") ? TRUE : FALSE; }

// The item is written with the file, so that the link and what the links
// dialog shows of it agree (an empty item when none is given).
HRESULT CBxOCXUIItem::SetLinkSource(const char16_t* file, const char16_t* item) {
  if (!file) return E_INVALIDARG;
  if (!Knows(object_, u"LinkFileName") || !Knows(object_, u"LinkItemName")) {
    return DISP_E_UNKNOWNNAME;
  }
  const HRESULT result = Write(object_, u"LinkFileName", ScriptArg::InitWideString(file));
  if (FAILED(result)) return result;
  return Write(object_, u"LinkItemName", ScriptArg::InitWideString(item ? item : u""));
}

HRESULT CBxOCXUIItem::GetLinkSource(std::u16string* file, std::u16string* item) {
  if (!file) return E_INVALIDARG;
  if (!Knows(object_, u"LinkFileName") || !Knows(object_, u"LinkItemName")) {
    return DISP_E_UNKNOWNNAME;
  }
  const HRESULT result = ReadText(object_, u"LinkFileName", file);
  // The item name is optional for the caller, though the object must have both members. If the
  // second read fails, *file already holds the new name.
  if (FAILED(result) || !item) return result;
  return ReadText(object_, u"LinkItemName", item);
}

HRESULT CBxOCXUIItem::UpdateFromServer() {
  return CallIgnoringResult(object_, u"UpdateFromServer", nullptr);
}
HRESULT CBxOCXUIItem::BreakLink() { return CallIgnoringResult(object_, u"BreakLink", nullptr); }
HRESULT CBxOCXUIItem::ActivateAs(const char16_t* progId) {
  // A null ProgID is passed as an empty string, so the method still receives its one argument.
  const ScriptArg arg = ScriptArg::InitWideString(progId ? progId : u"");
  return CallIgnoringResult(object_, u"ActivateAs", &arg);
}
HRESULT CBxOCXUIItem::ConvertTo(const char16_t* progId) {
  const ScriptArg arg = ScriptArg::InitWideString(progId ? progId : u"");
  return CallIgnoringResult(object_, u"Convert", &arg);
}

CLIPFORMAT CBxOCXUIItem::GetDocFormat() {
  int32_t format = 0;
  if (FAILED(ReadLong(object_, u"DocFormat", &format))) return 0;
  // Keeps the low 16 bits, since a registered format number may arrive as a negative integer:
  // -16000 becomes 0xC180.
  return static_cast<CLIPFORMAT>(format & 0xFFFF);
}

}  // namespace core
