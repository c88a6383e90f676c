// The entries of the accessibility library and its type library.
#include <map>
#include <mutex>

#include "StdAccessible.h"
#include "com/TypeLib.h"
#include "win/WinEvents.h"

namespace {

constexpr const char16_t* kChild[] = {u"varChild"};
constexpr const char16_t* kSelectParams[] = {u"flagsSelect", u"varChild"};
// The four out values come first and the child last, in the order accLocation takes them.
constexpr const char16_t* kLocationParams[] = {u"pxLeft", u"pyTop", u"pcxWidth", u"pcyHeight",
                                               u"varChild"};
constexpr const char16_t* kNavigateParams[] = {u"navDir", u"varStart"};
constexpr const char16_t* kHitTestParams[] = {u"xLeft", u"yTop"};
constexpr const char16_t* kPutParams[] = {u"varChild", u"pszName"};
constexpr const char16_t* kHelpTopicParams[] = {u"pszHelpFile", u"varChild"};

// Name and value appear twice under one dispatch id, once to get and once to put, and only the
// invoke kind tells the two rows apart. A getter's returned value is not listed, so accHelpTopic
// shows the help file and the child but not the topic number.
const com::MemberDescription kAccessibleMembers[] = {
    {DISPID_ACC_PARENT, INVOKE_PROPERTYGET, u"accParent", {}},
    {DISPID_ACC_CHILDCOUNT, INVOKE_PROPERTYGET, u"accChildCount", {}},
    {DISPID_ACC_CHILD, INVOKE_PROPERTYGET, u"accChild", kChild},
    {DISPID_ACC_NAME, INVOKE_PROPERTYGET, u"accName", kChild},
    {DISPID_ACC_VALUE, INVOKE_PROPERTYGET, u"accValue", kChild},
    {DISPID_ACC_DESCRIPTION, INVOKE_PROPERTYGET, u"accDescription", kChild},
    {DISPID_ACC_ROLE, INVOKE_PROPERTYGET, u"accRole", kChild},
    {DISPID_ACC_STATE, INVOKE_PROPERTYGET, u"accState", kChild},
    {DISPID_ACC_HELP, INVOKE_PROPERTYGET, u"accHelp", kChild},
    {DISPID_ACC_HELPTOPIC, INVOKE_PROPERTYGET, u"accHelpTopic", kHelpTopicParams},
    {DISPID_ACC_KEYBOARDSHORTCUT, INVOKE_PROPERTYGET, u"accKeyboardShortcut", kChild},
    {DISPID_ACC_FOCUS, INVOKE_PROPERTYGET, u"accFocus", {}},
    {DISPID_ACC_SELECTION, INVOKE_PROPERTYGET, u"accSelection", {}},
    {DISPID_ACC_DEFAULTACTION, INVOKE_PROPERTYGET, u"accDefaultAction", kChild},
    {DISPID_ACC_SELECT, INVOKE_FUNC, u"accSelect", kSelectParams},
    {DISPID_ACC_LOCATION, INVOKE_FUNC, u"accLocation", kLocationParams},
    {DISPID_ACC_NAVIGATE, INVOKE_FUNC, u"accNavigate", kNavigateParams},
    {DISPID_ACC_HITTEST, INVOKE_FUNC, u"accHitTest", kHitTestParams},
    {DISPID_ACC_DODEFAULTACTION, INVOKE_FUNC, u"accDoDefaultAction", kChild},
    {DISPID_ACC_NAME, INVOKE_PROPERTYPUT, u"accName", kPutParams},
    {DISPID_ACC_VALUE, INVOKE_PROPERTYPUT, u"accValue", kPutParams},
};

const com::TypeDescription kTypes[] = {
    {IID_IAccessible,
     TKIND_DISPATCH,
     u"IAccessible",
     u"Accessibility interface",
     TYPEFLAG_FDISPATCHABLE,
     kAccessibleMembers,
     {}},
};

const com::TypeLibDescription kLibrary = {
    LIBID_Accessibility,           1,       0,     0, 0, u"Accessibility",
    u"Accessibility type library", nullptr, kTypes};

const com::ModuleTypeLib kAnnounced(kLibrary);

// The objects handed out through LresultFromObject until they are taken.
struct HandedOut {
  // Guards both the counter and the table.
  std::mutex mutex;
  // Starts at 1 because AccessibleObjectFromWindow takes only an answer above zero for a token;
  // zero and the negative failure codes must stay distinct from it.
  LRESULT next = 1;
  // Each entry owns one reference, which ObjectFromLresult drops when it takes the entry out.
  std::map<LRESULT, IUnknown*> objects;
};

// A plain static: the library may be unloaded, and its table with it.
HandedOut& Handed() {
  static HandedOut handed;
  return handed;
}

}  // namespace

namespace oleacc {

// Builds the library description into a type library on each call and keeps only the type info.
// The caller owns the returned reference and must release it; null means the description could not
// be had.
ITypeInfo* AccessibleTypeInfo() {
  ITypeLib* lib = nullptr;
  if (FAILED(CreateTypeLib(kLibrary, &lib))) return nullptr;
  ITypeInfo* info = nullptr;
  lib->GetTypeInfoOfGuid(IID_IAccessible, &info);
  lib->Release();
  return info;
}

}  // namespace oleacc

extern "C" __attribute__((visibility("default"))) HRESULT CreateStdAccessibleObject(HWND window,
                                                                                    LONG objectId,
                                                                                    REFIID iid,
                                                                                    void** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  if ((objectId != OBJID_CLIENT && objectId != OBJID_WINDOW) || !IsWindow(window))
    return E_INVALIDARG;
  IAccessible* created = oleacc::NewStandardObject(window, objectId);
  // The new object starts with one reference. A successful QueryInterface raises it to two and the
  // Release leaves the caller's one; after a failed one the Release destroys the object.
  const HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

extern "C" __attribute__((visibility("default"))) LRESULT LresultFromObject(REFIID iid, WPARAM,
                                                                            IUnknown* object) {
  if (!object) return E_INVALIDARG;
  IUnknown* held = nullptr;
  // The reference gained here belongs to the table, so the caller may release its own as soon as
  // this returns. It is taken before the lock, so the object's code does not run while the mutex
  // is held.
  const HRESULT hr = object->QueryInterface(iid, reinterpret_cast<void**>(&held));
  if (FAILED(hr)) return hr;
  HandedOut& handed = Handed();
  std::lock_guard lock(handed.mutex);
  const LRESULT token = handed.next++;
  handed.objects[token] = held;
  return token;
}

extern "C" __attribute__((visibility("default"))) HRESULT ObjectFromLresult(LRESULT result,
                                                                            REFIID iid, WPARAM,
                                                                            void** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  IUnknown* held = nullptr;
  {
    HandedOut& handed = Handed();
    std::lock_guard lock(handed.mutex);
    // A token works once: the entry is erased as it is found, so a second call with the same token
    // gets E_INVALIDARG. The lock ends with this block because the calls below run the object's
    // own code, which could come back into these functions and block on the mutex.
    auto found = handed.objects.find(result);
    if (found == handed.objects.end()) return E_INVALIDARG;
    held = found->second;
    handed.objects.erase(found);
  }
  // The token is spent even when the object lacks the wanted interface.
  const HRESULT hr = held->QueryInterface(iid, object);
  held->Release();
  return hr;
}

extern "C" __attribute__((visibility("default"))) HRESULT AccessibleObjectFromWindow(
    HWND window, DWORD objectId, REFIID iid, void** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  if (!IsWindow(window)) return E_INVALIDARG;
  // Going through LONG keeps the sign of the id: OBJID_CLIENT, 0xFFFFFFFC, arrives as -4 and not
  // as 4294967292 where LPARAM has 64 bits.
  const LRESULT answer =
      SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<LONG>(objectId)));
  // A window that answers zero or a failure code gets the standard object instead, which exists
  // only for the client area and the window itself.
  if (answer > 0) return ObjectFromLresult(answer, iid, 0, object);
  return CreateStdAccessibleObject(window, static_cast<LONG>(objectId), iid, object);
}
