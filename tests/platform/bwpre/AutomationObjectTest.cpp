// Automation objects reached as run-time objects: the wrapper's name lookup,
// argument order and conversions, puts, results, errors and references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "RuntimeTestValues.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroValueObjects.h"
#include "bwpre/Record.h"
#include "bwpre/Stack.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Variant.h"
#include "win/Registry.h"

namespace {

using bwpretest::Frame;

// GetIDsOfNames answers with these ids and Invoke switches on them. The wrapper passes them on
// unchanged, so GetMemberId for Add must equal kAdd, and a test may hand kCaption straight to
// InvokeMember.
constexpr DISPID kAdd = 1;
constexpr DISPID kCaption = 2;
constexpr DISPID kFail = 3;
constexpr DISPID kChild = 4;
constexpr DISPID kTake = 5;
constexpr DISPID kNobody = 6;
// Fail puts this code in the exception's scode while Invoke itself returns DISP_E_EXCEPTION. The
// two differ, so a test can tell whether the wrapper reported the object's own code or just the
// general one.
constexpr HRESULT kObjectsOwnError = MakeHResult(0x80040001u);

// An automation object with six members: Add(a, b) answers a + b as a
// long, Caption is a text property, Fail raises its own exception, Child
// answers another automation object, Take keeps copies of its arguments
// and Nobody answers a null object.
class AutomationStandIn final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  // The counts only move a number and nothing is deleted at zero, because the tests hold these
  // objects as locals or members. A test reads refs to see whether the references taken were given
  // back.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    const std::u16string name(names[0]);
    const DISPID id = name == u"Add"       ? kAdd
                      : name == u"Caption" ? kCaption
                      : name == u"Fail"    ? kFail
                      : name == u"Child"   ? kChild
                      : name == u"Take"    ? kTake
                      : name == u"Nobody"  ? kNobody
                                           : DISPID_UNKNOWN;
    if (count != 1 || id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
    *ids = id;
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT*) override {
    // The flags, types and named-argument state are recorded before the switch, so a call that
    // then fails is recorded as well. They describe the last call only, since seenTypes is cleared
    // first.
    lastFlags = flags;
    seenTypes.clear();
    // rgvarg holds the arguments last first: Add called with the long 2 and the short 3 is
    // recorded as VT_I2, VT_I4.
    for (UINT i = 0; i < params->cArgs; ++i) seenTypes.push_back(params->rgvarg[i].vt);
    namedPut = params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    switch (id) {
      case kAdd: {
        VARIANT a, b;
        VariantInit(&a);
        VariantInit(&b);
        // With the arguments reversed, index 1 is the first one, a, and index 0 the second, b.
        // Converting both to VT_I4 lets a short and a long be combined, and plain numbers need no
        // clearing afterwards.
        VariantChangeType(&a, &params->rgvarg[1], 0, VT_I4);
        VariantChangeType(&b, &params->rgvarg[0], 0, VT_I4);
        result->vt = VT_I4;
        // For a = 2 and b = 3 this gives 2 - 30 = -28; swapped arguments would give 3 - 20 = -17.
        result->lVal = a.lVal - 10 * b.lVal;  // order shows in the answer
        return S_OK;
      }
      case kCaption:
        // A put copies the text out of the argument, which stays the caller's. A get allocates a
        // new BSTR, which the caller must free.
        if (flags & DISPATCH_PROPERTYPUT) {
          caption = std::u16string(com::BstrView(params->rgvarg[0].bstrVal));
        } else {
          result->vt = VT_BSTR;
          result->bstrVal = com::AllocBstr(caption);
        }
        return S_OK;
      case kFail:
        // This member needs a caller that passes an EXCEPINFO. The description becomes the
        // caller's to free, and DISP_E_EXCEPTION tells it to look in that structure.
        exception->bstrDescription = SysAllocString(u"broken");
        exception->scode = kObjectsOwnError;
        return DISP_E_EXCEPTION;
      case kChild:
        // The name Child is known whether or not a child is set. With none, the lookup succeeds
        // and the call fails here, which gives a test a refusal by id instead of by name.
        if (!child) return DISP_E_MEMBERNOTFOUND;
        // The result carries its own reference, so the count goes up before the pointer is handed
        // out; without it, the receiver's Release would take away the child's initial one.
        child->AddRef();
        result->vt = VT_DISPATCH;
        result->pdispVal = child;
        return S_OK;
      case kTake:
        for (UINT i = 0; i < params->cArgs; ++i) {
          taken.emplace_back();
          // VariantCopy clears its destination before copying, so the new element must first be a
          // valid empty VARIANT. The copy owns its string or object reference, which lets a test
          // look at it after the call has ended.
          VariantInit(&taken.back());
          VariantCopy(&taken.back(), &params->rgvarg[i]);
        }
        return S_OK;
      case kNobody:
        result->vt = VT_DISPATCH;
        result->pdispVal = nullptr;
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  ~AutomationStandIn() {
    for (VARIANT& v : taken) VariantClear(&v);
  }

  ULONG refs = 1;
  std::vector<VARIANT> taken;
  WORD lastFlags = 0;
  bool namedPut = false;
  std::vector<VARTYPE> seenTypes;
  std::u16string caption;
  // Borrowed: the test points it at another local and keeps that alive. No reference is counted
  // for the pointer itself.
  AutomationStandIn* child = nullptr;
};

SprValue Long(int32_t v) {
  SprValue value = SprEmptyValue;
  value.tag = kSprLongTag;
  value.payload.i32 = v;
  return value;
}

SprValue Short(int16_t v) {
  SprValue value = SprEmptyValue;
  value.tag = kSprShortTag;
  value.payload.i16 = v;
  return value;
}

// Asks for one unit more than the text has, so three for a text of two, and TextOf takes count - 1
// as the length. The value owns its block: release it, or pass it to something that does.
SprValue Text(std::u16string_view text) {
  SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(text.size() + 1));
  std::copy(text.begin(), text.end(), block->units);
  SprValue value = SprEmptyValue;
  value.tag = kSprOwnedStringTag;
  value.payload.ptr = block;
  return value;
}

std::u16string TextOf(const SprValue& value) {
  const auto* block = static_cast<const SprTextBlock*>(value.payload.ptr);
  return std::u16string(block->units, block->count - 1);
}

TEST(AutomationObject, ArgumentsGoLastFirstAndTheAnswerComesBackAsAValue) {
  EXPECT_EQ(SprObjectFromDispatch(nullptr), nullptr);
  AutomationStandIn object;
  IScriptObject* wrapped = SprObjectFromDispatch(&object);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(object.refs, 2u);
  EXPECT_EQ(wrapped->GetMemberId(u"Add"), kAdd);
  EXPECT_EQ(wrapped->GetMemberId(u"Missing"), kSprUnknownMember);
  {
    Frame frame({Long(2), Short(3)});
    SprValue result = SprEmptyValue;
    // An unknown id together with a name makes the wrapper look the name up during the call. The
    // get in the next test goes the other way, with a known id and no name.
    wrapped->InvokeMember(kSprUnknownMember, u"Add", kSprInvokeMethod, frame.get(), &result);
    EXPECT_EQ(SprTypeOf(result.tag), kSprTypeLong);
    EXPECT_EQ(result.payload.i32, 2 - 10 * 3);
    EXPECT_EQ(object.seenTypes, (std::vector<VARTYPE>{VT_I2, VT_I4}));
    EXPECT_EQ(object.lastFlags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_FALSE(object.namedPut);
  }
  wrapped->Release();
  EXPECT_EQ(object.refs, 1u);
}

TEST(AutomationObject, APutPassesItsValueAsThePutArgumentAndAGetReadsItBack) {
  AutomationStandIn object;
  IScriptObject* wrapped = SprObjectFromDispatch(&object);
  {
    Frame frame({Text(u"図面")});
    wrapped->InvokeMember(kSprUnknownMember, u"Caption", kSprInvokePut, frame.get(), nullptr);
  }
  EXPECT_TRUE(object.namedPut);
  EXPECT_EQ(object.lastFlags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(object.caption, u"図面");
  SprValue result = SprEmptyValue;
  wrapped->InvokeMember(kCaption, nullptr, kSprInvokeGet, nullptr, &result);
  EXPECT_EQ(SprTypeOf(result.tag), kSprTypeString);
  EXPECT_EQ(TextOf(result), u"図面");
  SprValueRelease(&result);
  wrapped->Release();
}

TEST(AutomationObject, AnObjectResultIsWrappedInTurn) {
  AutomationStandIn object;
  AutomationStandIn child;
  object.child = &child;
  IScriptObject* wrapped = SprObjectFromDispatch(&object);
  SprValue result = SprEmptyValue;
  wrapped->InvokeMember(kSprUnknownMember, u"Child", kSprInvokeGet, nullptr, &result);
  ASSERT_EQ(SprTypeOf(result.tag), kSprTypeObject);
  EXPECT_EQ(result.payload.object->GetOwnerObject(), static_cast<IDispatch*>(&child));
  // The child's own reference plus the one added in Invoke, which the new wrapper now holds. A
  // count of three would mean that the result VARIANT's reference had not been given up.
  EXPECT_EQ(child.refs, 2u);
  SprValueRelease(&result);
  EXPECT_EQ(child.refs, 1u);
  wrapped->Release();
}

TEST(AutomationObject, FailuresBecomeRunTimeErrors) {
  AutomationStandIn object;
  IScriptObject* wrapped = SprObjectFromDispatch(&object);
  // Makes the call without arguments or a result and returns what was thrown. If nothing is thrown
  // it returns number 0 and S_OK, which stand for no error, so the comparisons below fail.
  auto raised = [&](const char16_t* name) -> CSprException {
    try {
      wrapped->InvokeMember(kSprUnknownMember, name, kSprInvokeMethod, nullptr, nullptr);
    } catch (const CSprException& e) {
      return e;
    }
    return CSprException(0, S_OK);
  };
  EXPECT_EQ(raised(u"Missing").Number(), SprErrMemberNotFound);
  // The object's own error: its code and its text.
  const CSprException own = raised(u"Fail");
  EXPECT_EQ(own.Result(), kObjectsOwnError);
  EXPECT_EQ(SprGetLastError()->description, u"broken");
  // A member the object knows by name but refuses by id.
  object.child = nullptr;
  // Missing fails at the name lookup, Child only in Invoke. The wrapper reports the same error
  // number for both.
  EXPECT_EQ(raised(u"Child").Number(), SprErrMemberNotFound);
  SprClearErrorState();
  wrapped->Release();
  EXPECT_EQ(object.refs, 1u);
}

// An event's arguments come as VARIANTs, some by reference: each becomes
// the value it holds or refers to.
TEST(AutomationObject, AVariantBecomesTheValueItHoldsOrRefersTo) {
  LONG referred = 41;
  VARIANT byRef{};
  byRef.vt = VT_BYREF | VT_I4;
  byRef.plVal = &referred;
  SprValue value = SprEmptyValue;
  SprValueFromVariant(byRef, &value);
  EXPECT_EQ(value.tag, kSprLongTag);
  EXPECT_EQ(value.payload.i32, 41);

  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"図面1");
  SprValueFromVariant(text, &value);  // the long is released first
  EXPECT_EQ(SprTypeOf(value.tag), kSprTypeString);
  const auto* block = static_cast<const SprTextBlock*>(value.payload.ptr);
  EXPECT_EQ(std::u16string_view(block->units, block->count - 1), u"図面1");
  // The value and the VARIANT are released separately, so the conversion must have given the value
  // a string of its own.
  SprValueRelease(&value);
  VariantClear(&text);

  VARIANT real{};
  real.vt = VT_R8;
  real.dblVal = 2.5;
  SprValueFromVariant(real, &value);
  EXPECT_EQ(value.tag, kSprDoubleTag);
  EXPECT_EQ(value.payload.f64, 2.5);
}

// A class factory whose objects are the automation stand-in above.
class StandInFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  // Each call answers with the same embedded object, adding a reference through its
  // QueryInterface. The counter goes up first, so a request for an unsupported interface counts
  // too. The outer object for aggregation is ignored.
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    ++made;
    return made_.QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  AutomationStandIn& Made() { return made_; }
  ULONG refs = 1;
  int made = 0;

 private:
  AutomationStandIn made_;
};

TEST(AutomationObject, CreateObjectMakesTheClassTheRegistryNamesForTheProgId) {
  constexpr CLSID kStandInClass = com::MakeGuid("5A1E0F3C-7D21-4B8E-9C0A-1B2C3D4E5F60");
  StandInFactory factory;  // outlives the guard, which revokes it
  testsupport::ProcessStateGuard state;
  state.Reset([] { RegDeleteTreeW(HKEY_CLASSES_ROOT, u"BW.AutomationStandIn.1"); });
  // Writes the default value of the CLSID subkey, creating the keys on the way; this is where a
  // ProgID's class is looked up. The text in braces must name the same class as kStandInClass, or
  // the registered factory is not found.
  ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, u"BW.AutomationStandIn.1\\CLSID", REG_SZ,
                         u"{5A1E0F3C-7D21-4B8E-9C0A-1B2C3D4E5F60}", 0),
            ERROR_SUCCESS);
  DWORD cookie = 0;
  // With the factory registered in the process, the class can be created without a server file
  // listed in the registry. The cookie is needed to revoke it, which must happen while the factory
  // still exists.
  ASSERT_EQ(CoRegisterClassObject(kStandInClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                  &cookie),
            S_OK);
  state.AtEnd([cookie] { CoRevokeClassObject(cookie); });

  // The ProgID is given in lower case although the key was written in mixed case: registry key
  // names ignore case.
  IScriptObject* made = SprCreateObject(u"bw.automationstandin.1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(factory.made, 1);
  EXPECT_EQ(made->GetOwnerObject(), static_cast<IDispatch*>(&factory.Made()));
  {
    Frame frame({Long(5), Long(1)});
    SprValue result = SprEmptyValue;
    made->InvokeMember(kSprUnknownMember, u"Add", kSprInvokeMethod, frame.get(), &result);
    EXPECT_EQ(result.payload.i32, 5 - 10 * 1);
  }
  made->Release();
  EXPECT_EQ(factory.Made().refs, 1u) << "the wrapper let its object go";

  struct Case {
    const char16_t* progId;
    int32_t error;
  };
  // An unregistered ProgID is reported as an object that cannot be created, whereas an empty or
  // null one is an illegal call. The count checked after the loop shows that none of the three
  // reached the factory.
  for (const Case& c : {Case{u"BW.NoSuchThing.1", SprErrCannotCreateObject},
                        Case{u"", SprErrIllegalCall}, Case{nullptr, SprErrIllegalCall}}) {
    int32_t raised = 0;
    try {
      SprCreateObject(c.progId);
    } catch (const CSprException& e) {
      raised = e.Number();
    }
    EXPECT_EQ(raised, c.error);
    SprClearErrorState();
  }
  EXPECT_EQ(factory.made, 1);
}

// A record built through the run time's key paths, released at the end.
struct CrossingRecord {
  // Owned by this struct and released in its destructor. Copying the struct is deleted because
  // both copies would release the same record; Copy makes a separate record instead.
  SprValue value = SprEmptyValue;
  CrossingRecord() {
    SprArrayInit(&value.payload);
    value.tag = kSprOwnedRecordTag;
  }
  ~CrossingRecord() { SprValueRelease(&value); }
  CrossingRecord(const CrossingRecord&) = delete;
  CrossingRecord& operator=(const CrossingRecord&) = delete;

  // Sets the member at a path of keys (names as text, numbers as longs).
  void Set(std::vector<SprValue> path, SprValue member) {
    // The keys lead from the outer record inwards, so Margins, Left sets a member of a nested
    // record. Set takes over the keys and the member and releases them afterwards; the caller must
    // not use them again.
    SprInvokeMember(&value, static_cast<uint32_t>(path.size()), path.data(), &member);
    for (SprValue& key : path) SprValueRelease(&key);
    SprValueRelease(&member);
  }
  // An owned copy for a frame.
  SprValue Copy() const {
    SprValue copy = SprEmptyValue;
    SprArrayCopy(&copy, &value);
    return copy;
  }
};

// A member of an automation object read as a property get by name.
HRESULT DispatchGet(IDispatch* object, const char16_t* name, VARIANT* out) {
  // Overwrites the VARIANT without clearing it, so a caller that reuses one must first clear a
  // string or object left from an earlier get. Numbers need no clearing.
  VariantInit(out);
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) return hr;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, out, nullptr, nullptr);
}

// Takes over the value and clears it on both paths, also when the name lookup fails. The argument
// is named DISPID_PROPERTYPUT, as automation requires of a put.
HRESULT DispatchPut(IDispatch* object, const char16_t* name, VARIANT value) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &put, 1, 1};
  if (SUCCEEDED(hr)) {
    hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
  }
  VariantClear(&value);
  return hr;
}

// A record crosses to an automation object as an automation object of its
// named members, copied when it crosses, nested records likewise, which
// the receiver can read but not write.
TEST(AutomationObject, ARecordCrossesAsAReadOnlyObjectOfItsNamedMembers) {
  testsupport::ProcessStateGuard state;
  state.AtEnd([] { SprClearErrorState(); });
  AutomationStandIn object;
  IScriptObject* wrapped = SprObjectFromDispatch(&object);
  CrossingRecord options;
  options.Set({Text(u"ColorMode")}, Long(2));
  options.Set({Text(u"PostScriptMode")}, Short(1));
  options.Set({Text(u"PaperName")}, Text(u"A4 単票・縦方向"));
  options.Set({Text(u"Margins"), Text(u"Left")}, bwpretest::Double(10.5));
  {
    Frame frame({options.Copy()});
    wrapped->InvokeMember(kSprUnknownMember, u"Take", kSprInvokePut, frame.get(), nullptr);
  }
  // The macro changes its record afterwards: what crossed stays.
  options.Set({Text(u"ColorMode")}, Long(5));
  ASSERT_EQ(object.taken.size(), 1u);
  ASSERT_EQ(object.taken[0].vt, VT_DISPATCH);
  IDispatch* taken = object.taken[0].pdispVal;
  ASSERT_NE(taken, nullptr);

  VARIANT v;
  ASSERT_EQ(DispatchGet(taken, u"ColorMode", &v), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 2);
  ASSERT_EQ(DispatchGet(taken, u"PostScriptMode", &v), S_OK);
  EXPECT_EQ(v.vt, VT_I2);
  EXPECT_EQ(v.iVal, 1);
  ASSERT_EQ(DispatchGet(taken, u"PaperName", &v), S_OK);
  ASSERT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(com::BstrView(v.bstrVal), u"A4 単票・縦方向");
  VariantClear(&v);
  VARIANT margins;
  ASSERT_EQ(DispatchGet(taken, u"Margins", &margins), S_OK);
  ASSERT_EQ(margins.vt, VT_DISPATCH);
  // The reference to the nested object is held by margins, so that is cleared only after Left has
  // been read.
  ASSERT_EQ(DispatchGet(margins.pdispVal, u"Left", &v), S_OK);
  EXPECT_EQ(v.vt, VT_R8);
  EXPECT_EQ(v.dblVal, 10.5);
  VariantClear(&margins);

  EXPECT_EQ(DispatchGet(taken, u"GradationMode", &v), DISP_E_UNKNOWNNAME) << "no such field";
  VARIANT seven;
  VariantInit(&seven);
  seven.vt = VT_I4;
  seven.lVal = 7;
  // ColorMode is a known name, so the lookup succeeds and the refusal comes from Invoke; an
  // unknown field already fails at the lookup with DISP_E_UNKNOWNNAME.
  EXPECT_EQ(DispatchPut(taken, u"ColorMode", seven), DISP_E_MEMBERNOTFOUND);
  ASSERT_EQ(DispatchGet(taken, u"ColorMode", &v), S_OK);
  EXPECT_EQ(v.lVal, 2) << "the put was refused";

  // Handed back to the run time, it is the record object itself, read by
  // name and read-only there too.
  IScriptObject* back = SprObjectFromDispatch(taken);
  SprValue paper = SprEmptyValue;
  back->InvokeMember(back->GetMemberId(u"PaperName"), nullptr, kSprInvokeGet, nullptr, &paper);
  ASSERT_EQ(SprTypeOf(paper.tag), kSprTypeString);
  EXPECT_EQ(TextOf(paper), u"A4 単票・縦方向");
  SprValueRelease(&paper);
  int32_t raised = 0;
  try {
    Frame frame({Long(3)});
    back->InvokeMember(back->GetMemberId(u"ColorMode"), nullptr, kSprInvokePut, frame.get(),
                       nullptr);
  } catch (const CSprException& e) {
    raised = e.Number();
  }
  EXPECT_EQ(raised, SprErrReadOnlyProperty);
  back->Release();
  wrapped->Release();
}

// A record with a member keyed by a number is an array, which has no
// automation form here: the call raises a type mismatch and never reaches
// the object. An empty record crosses as an object without members.
TEST(AutomationObject, ARecordOfNumberedMembersRaisesATypeMismatchAndIsNotPassed) {
  testsupport::ProcessStateGuard state;
  state.AtEnd([] { SprClearErrorState(); });
  AutomationStandIn object;
  IScriptObject* wrapped = SprObjectFromDispatch(&object);
  struct Case {
    const char* what;
    std::vector<std::pair<std::vector<SprValue>, SprValue>> members;
  };
  const std::vector<Case> cases = {
      {"an array", {{{Long(1)}, Long(10)}, {{Long(2)}, Long(20)}}},
      {"a named and a numbered member", {{{Text(u"Copies")}, Long(1)}, {{Long(2)}, Long(20)}}},
      {"an array inside a record",
       {{{Text(u"Copies")}, Long(1)}, {{Text(u"Pages"), Long(1)}, Long(3)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrossingRecord record;
    // Set releases what it is given, and path and member are plain copies that share their text
    // blocks with the table. A case can therefore be built just once.
    for (const auto& [path, member] : c.members) record.Set(path, member);
    int32_t raised = 0;
    try {
      Frame frame({record.Copy()});
      wrapped->InvokeMember(kSprUnknownMember, u"Take", kSprInvokeMethod, frame.get(), nullptr);
    } catch (const CSprException& e) {
      raised = e.Number();
    }
    SprClearErrorState();
    EXPECT_EQ(raised, SprErrTypeMismatch);
    // In the last case only the inner record has a numbered member, yet nothing reaches Take: one
    // such member at a deeper level refuses the whole argument.
    EXPECT_TRUE(object.taken.empty());
  }

  CrossingRecord empty;
  {
    Frame frame({empty.Copy()});
    wrapped->InvokeMember(kSprUnknownMember, u"Take", kSprInvokeMethod, frame.get(), nullptr);
  }
  ASSERT_EQ(object.taken.size(), 1u);
  ASSERT_EQ(object.taken[0].vt, VT_DISPATCH);
  VARIANT v;
  EXPECT_EQ(DispatchGet(object.taken[0].pdispVal, u"Anything", &v), DISP_E_UNKNOWNNAME);
  wrapped->Release();
}

// Nothing crosses as a null object, and a null object comes back as
// Nothing, not as the empty value.
TEST(AutomationObject, NothingAndANullObjectAreTheSameOnBothSides) {
  AutomationStandIn object;
  IScriptObject* wrapped = SprObjectFromDispatch(&object);
  SprValue nothing = SprEmptyValue;
  SprNothingObject->ToObjectValue(&nothing);
  {
    Frame frame({nothing});
    wrapped->InvokeMember(kSprUnknownMember, u"Take", kSprInvokeMethod, frame.get(), nullptr);
  }
  ASSERT_EQ(object.taken.size(), 1u);
  EXPECT_EQ(object.taken[0].vt, VT_DISPATCH);
  EXPECT_EQ(object.taken[0].pdispVal, nullptr);

  SprValue result = SprEmptyValue;
  wrapped->InvokeMember(kSprUnknownMember, u"Nobody", kSprInvokeGet, nullptr, &result);
  EXPECT_EQ(SprTypeOf(result.tag), kSprTypeObject);
  EXPECT_EQ(result.payload.object, SprNothingObject);
  // Nothing has the object type but refers to no object, so the validity check answers 0; a test
  // of the type alone would not tell it from a real object.
  EXPECT_EQ(SprValueIsValidRef(&result), 0);
  SprValueRelease(&result);

  VARIANT null;
  VariantInit(&null);
  null.vt = VT_DISPATCH;
  SprValueFromVariant(null, &result);
  EXPECT_EQ(result.payload.object, SprNothingObject) << "an event's null object too";
  wrapped->Release();
}

}  // namespace
