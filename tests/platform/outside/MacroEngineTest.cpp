// The macro engine stand-in as the system meets it: registered by its
// module, created by ProgID, its members through the automation slots, and
// its macros kept in the storage it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ModuleEntries.h"
#include "ProcessStateGuard.h"
#include "VariantArgs.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "bwpre/Value.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "com/Persist.h"
#include "outside/MacroEngine.h"
#include "win/Modules.h"

namespace {

using outsidetest::Bool;
using outsidetest::Long;
using outsidetest::Text;

// Invokes a member by name with the arguments (first argument first).
HRESULT Call(IUnknown* object, const char16_t* name, WORD flags, std::vector<VARIANT> args,
             VARIANT* result) {
  // The object's interface and the arguments are let go also when the
  // member raises.
  struct CallHold {
    // Refers to the caller's list, not to the reversed one. The reversed list holds plain copies
    // of the same VARIANTs, so clearing both would free each string twice.
    std::vector<VARIANT>& args;
    IUnknown* held = nullptr;
    ~CallHold() {
      if (held) held->Release();
      for (VARIANT& v : args) VariantClear(&v);
    }
  } hold{args};
  IScriptObject* script = nullptr;
  IDispatch* dispatch = nullptr;
  LONG id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = E_NOINTERFACE;
  // Automation passes the last argument first: Run with "quiet" and 3 goes out as 3, "quiet".
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // For a put the value must be named DISPID_PROPERTYPUT. It is the first element of the reversed
  // list, which is where the one named argument belongs.
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  // The result is overwritten without being cleared, so a caller that uses a VARIANT again must
  // clear it first. In return it is a valid empty VARIANT even when the call fails.
  if (result) VariantInit(result);
  // The engine's own interface is tried first and IDispatch second. An object with neither gives
  // E_NOINTERFACE, and a name that is not found gives the lookup's error without any Invoke.
  if (SUCCEEDED(object->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script)))) {
    // Handed to the holder before the calls, since Invoke may leave by an exception and the
    // release would then be skipped.
    hold.held = script;
    hr = script->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (SUCCEEDED(hr))
      hr = script->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
  } else if (SUCCEEDED(
                 object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    hold.held = dispatch;
    hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (SUCCEEDED(hr))
      hr = dispatch->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
  }
  return hr;
}

// Runs each test against the real module, loaded and registered for that test alone. The static
// helpers reach the engine by member name through Call, so a test deals with plain texts, numbers
// and flags, while storage handling goes through IPersistStorage.
class MacroEngineTest : public testing::Test {
 protected:
  // The module is let go of last, after COM; its classes are known only
  // while the test runs.
  void SetUp() override {
    module_ = outsidetest::LoadModule(state_, outside::kMacroEngineModule);
    ASSERT_NE(module_, nullptr);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
    // Noted before the registration is tried, so that a registration that fails halfway is undone
    // as well.
    state_.AtEnd([this] { outsidetest::CallEntry(module_, "DllUnregisterServer"); });
    ASSERT_EQ(outsidetest::CallEntry(module_, "DllRegisterServer"), S_OK);
  }
  void TearDown() override { state_.Release(); }

  // A new engine of BW.Macros.2 started on a new storage.
  IUnknown* NewEngine(IStorage* storage) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(outside::kMacroEngine2ProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, outside::kMacroEngine2Clsid);
    IUnknown* engine = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IScriptObject,
                               reinterpret_cast<void**>(&engine)),
              S_OK);
    IPersistStorage* persist = Persist(engine);
    // Without a storage InitNew is skipped, which leaves the engine free to be initialised by Load
    // later. The caller owns the reference returned.
    if (storage) EXPECT_EQ(persist->InitNew(storage), S_OK);
    persist->Release();
    return engine;
  }
  // The pointer comes with a reference of its own, which the caller must release besides the
  // engine's.
  static IPersistStorage* Persist(IUnknown* engine) {
    IPersistStorage* persist = nullptr;
    engine->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
    return persist;
  }
  static IStorage* NewStorage() {
    IStorage* storage = nullptr;
    // With no name given, the storage is a temporary file that is deleted at its last release.
    // Tests therefore hold on to it for as long as an engine saves to it or loads from it.
    EXPECT_EQ(
        StgCreateDocfile(nullptr,
                         STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                         0, &storage),
        S_OK);
    return storage;
  }
  static void AddMacro(IUnknown* engine, const char16_t* name, const char16_t* script) {
    VARIANT macro;
    // Add answers the new macro as an object, and the script is then put on that object, not on
    // the engine. A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_EQ(Call(engine, u"Add", DISPATCH_METHOD, {Text(name)}, &macro), S_OK);
    ASSERT_EQ(macro.vt, VT_DISPATCH);
    EXPECT_EQ(Call(macro.pdispVal, u"Script", DISPATCH_PROPERTYPUT, {Text(script)}, nullptr), S_OK);
    VariantClear(&macro);
  }
  static std::u16string ScriptOf(IUnknown* engine, VARIANT which) {
    VARIANT macro, script;
    // Call clears the argument, so each use needs a fresh VARIANT. The marker text tells a macro
    // that is not there from one with an empty script.
    if (FAILED(Call(engine, u"Item", DISPATCH_METHOD, {which}, &macro))) return u"<none>";
    // The member is written in lower case here and as Script in AddMacro; both spellings must
    // reach the same property.
    Call(macro.pdispVal, u"script", DISPATCH_PROPERTYGET, {}, &script);
    std::u16string text(com::BstrView(script.bstrVal));
    VariantClear(&script);
    VariantClear(&macro);
    return text;
  }
  static LONG Count(IUnknown* engine) {
    VARIANT count;
    EXPECT_EQ(Call(engine, u"Count", DISPATCH_PROPERTYGET, {}, &count), S_OK);
    return count.lVal;
  }
  static bool BoolOf(IUnknown* engine, const char16_t* name) {
    VARIANT value;
    EXPECT_EQ(Call(engine, name, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    // An answer of any type other than VT_BOOL counts as false.
    return value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
  }

 private:
  testsupport::ProcessStateGuard state_;
  HMODULE module_ = nullptr;
};

TEST_F(MacroEngineTest, MacrosAddedAreCountedFoundAndMakeTheEngineDirtyUntilSaved) {
  IStorage* storage = NewStorage();
  IUnknown* engine = NewEngine(storage);
  IPersistStorage* persist = Persist(engine);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  EXPECT_TRUE(BoolOf(engine, u"Saved"));
  AddMacro(engine, u"Hello", u"MsgBox 1");
  AddMacro(engine, u"Other", u"Beep");
  EXPECT_EQ(Count(engine), 2);
  EXPECT_EQ(persist->IsDirty(), S_OK);
  EXPECT_FALSE(BoolOf(engine, u"Saved"));
  EXPECT_EQ(ScriptOf(engine, Text(u"hello")), u"MsgBox 1") << "found by name in any case";
  // Numbers start at 1, so 2 is the second macro added and 3 is past the end.
  EXPECT_EQ(ScriptOf(engine, Long(2)), u"Beep");
  EXPECT_EQ(ScriptOf(engine, Long(3)), u"<none>");
  // Putting Saved to true makes the engine clean without anything being written.
  EXPECT_EQ(Call(engine, u"Saved", DISPATCH_PROPERTYPUT, {Bool(true)}, nullptr), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  // The name is known but can only be read, so the refusal comes from Invoke and not from the name
  // lookup.
  EXPECT_EQ(Call(engine, u"Count", DISPATCH_PROPERTYPUT, {Long(5)}, nullptr),
            DISP_E_MEMBERNOTFOUND);
  persist->Release();
  engine->Release();
  storage->Release();
}

// The run time calls the engine through its frames as it calls any
// object: the default member with a number or a name answers that macro, a
// member by name reads or puts, and an unknown name raises 438.
TEST_F(MacroEngineTest, RunTimeFrameCallsReachTheMembers) {
  IStorage* storage = NewStorage();
  IUnknown* engine = NewEngine(storage);
  AddMacro(engine, u"Hello", u"MsgBox 1");
  AddMacro(engine, u"Other", u"Beep");
  IScriptObject* script = nullptr;
  ASSERT_EQ(engine->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script)), S_OK);
  // Calls with at most one argument on the run time's stack, which takes
  // the argument over; the run-time error raised, or 0.
  const auto call = [&](LONG id, const char16_t* name, DWORD flags, const SprValue* argument,
                        SprValue* result) {
    // Makes room for the argument, if there is one, and gives the index of its slot. The value is
    // copied in bitwise, so a string's text belongs to the stack from then on and the caller must
    // neither release it nor pass it again.
    const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + (argument ? 1 : 0));
    if (argument) *SprStackAt(&SprValueStack, first) = *argument;
    SprArgFrame frame{first, static_cast<uint16_t>(argument ? 1 : 0), 0, 0};
    int32_t error = 0;
    try {
      // With a name the engine finds the member itself; without one the run time calls by number,
      // which is how the default member is reached.
      if (name) {
        script->InvokeMember(id, name, flags, &frame, result);
      } else {
        SprCallObject(script, &frame, id, flags, result);
      }
    } catch (const CSprException& e) {
      // The raise also leaves a pending error with the run time. It is cleared so that it cannot
      // show up in a later check.
      SprClearErrorState();
      error = e.Number();
    }
    // Reached after a raise too, because the exception is caught above; otherwise the argument
    // would stay on the stack.
    SprStackUnwind(&SprValueStack, first);
    return error;
  };
  SprValue number = SprEmptyValue;
  number.tag = kSprLongTag;
  number.payload.i32 = 2;
  SprTextBlock* block = SprStringAlloc(6);
  std::u16string_view hello = u"hello";
  std::copy(hello.begin(), hello.end(), block->units);
  SprValue name = SprEmptyValue;
  name.tag = kSprOwnedStringTag;
  name.payload.ptr = block;
  struct Case {
    const SprValue* which;
    const char16_t* script;
  };
  // Each value goes through the call just once, as the owned text of the name is gone afterwards.
  for (const Case& c : {Case{&number, u"Beep"}, Case{&name, u"MsgBox 1"}}) {
    SCOPED_TRACE(c.which == &number ? "by number" : "by name");
    SprValue macro = SprEmptyValue;
    ASSERT_EQ(call(kSprDefaultMember, nullptr, kSprInvokeMethod, c.which, &macro), 0);
    // Tested by mask, since the tag may carry other bits beside the object one.
    ASSERT_EQ(macro.tag & kSprObjectTag, kSprObjectTag);
    VARIANT text;
    ASSERT_EQ(Call(macro.payload.object, u"Script", DISPATCH_PROPERTYGET, {}, &text), S_OK);
    EXPECT_EQ(com::BstrView(text.bstrVal), std::u16string_view(c.script));
    VariantClear(&text);
    SprValueRelease(&macro);
  }
  // The run time's stack took the name's text and released it.
  SprValue count = SprEmptyValue;
  ASSERT_EQ(call(kSprUnknownMember, u"Count", kSprInvokeGet, nullptr, &count), 0);
  EXPECT_EQ(SprToInteger(&count), 2);
  SprValue truth = SprEmptyValue;
  truth.tag = kSprBooleanTag;
  // True is -1 in an automation Boolean, with all bits set.
  truth.payload.i16 = -1;
  ASSERT_EQ(call(kSprUnknownMember, u"Saved", kSprInvokePut, &truth, nullptr), 0);
  IPersistStorage* persist = Persist(engine);
  EXPECT_EQ(persist->IsDirty(), S_FALSE) << "Saved put through the frame";
  persist->Release();
  SprValue none = SprEmptyValue;
  EXPECT_EQ(call(kSprUnknownMember, u"NoSuchMember", kSprInvokeGet, nullptr, &none), 438);
  script->Release();
  engine->Release();
  storage->Release();
}

TEST_F(MacroEngineTest, TheMacrosLiveInBaseStorageOfTheStorageSavedInto) {
  IStorage* storage = NewStorage();
  IUnknown* engine = NewEngine(storage);
  AddMacro(engine, u"Hello", u"MsgBox \"図面\"");
  IPersistStorage* persist = Persist(engine);
  // TRUE says that this is the storage the engine was started on. Save and SaveCompleted belong
  // together, and the engine is checked for being clean only after both.
  ASSERT_EQ(persist->Save(storage, TRUE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  persist->Release();
  engine->Release();
  IStorage* base = nullptr;
  ASSERT_EQ(storage->OpenStorage(outside::kMacroEngineStorage, nullptr,
                                 STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &base),
            S_OK);
  // The inner storage was opened for exclusive use, so it has to be closed before the second
  // engine can open it in Load.
  base->Release();

  CLSID clsid{};
  IUnknown* loaded = nullptr;
  ASSERT_EQ(CLSIDFromProgID(outside::kMacroEngine2ProgId, &clsid), S_OK);
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IScriptObject,
                             reinterpret_cast<void**>(&loaded)),
            S_OK);
  persist = Persist(loaded);
  // This engine never had InitNew: Load is its initialisation, and an engine takes only one, as
  // the second Load below shows.
  ASSERT_EQ(persist->Load(storage), S_OK);
  EXPECT_EQ(Count(loaded), 1);
  EXPECT_EQ(ScriptOf(loaded, Long(1)), u"MsgBox \"図面\"");
  EXPECT_EQ(persist->Load(storage), CO_E_ALREADYINITIALIZED);
  persist->Release();
  loaded->Release();
  storage->Release();
}

TEST_F(MacroEngineTest, ParentReadOnlyAndHandsOffAreWhatWasSet) {
  IStorage* storage = NewStorage();
  IUnknown* engine = NewEngine(storage);
  // Serves only as some other object to point to, so it needs no storage.
  IUnknown* parent = NewEngine(nullptr);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_UNKNOWN;
  value.punkVal = parent;
  // Call releases the reference in the VARIANT when it clears its arguments. This extra one keeps
  // the test's own reference good until the release at the end.
  parent->AddRef();
  ASSERT_EQ(Call(engine, u"Parent", DISPATCH_PROPERTYPUT, {value}, nullptr), S_OK);
  VARIANT read;
  ASSERT_EQ(Call(engine, u"Parent", DISPATCH_PROPERTYGET, {}, &read), S_OK);
  ASSERT_EQ(read.vt, VT_UNKNOWN);
  EXPECT_EQ(read.punkVal, parent);
  VariantClear(&read);
  ASSERT_EQ(Call(engine, u"Parent", DISPATCH_PROPERTYPUT, {Long(0)}, nullptr), S_OK);
  ASSERT_EQ(Call(engine, u"Parent", DISPATCH_PROPERTYGET, {}, &read), S_OK);
  EXPECT_EQ(read.vt, VT_EMPTY) << "the long 0 is no parent";

  EXPECT_FALSE(BoolOf(engine, u"ReadOnly"));
  ASSERT_EQ(Call(engine, u"ReadOnly", DISPATCH_PROPERTYPUT, {Bool(true)}, nullptr), S_OK);
  EXPECT_TRUE(BoolOf(engine, u"ReadOnly"));

  IPersistStorage* persist = Persist(engine);
  EXPECT_FALSE(BoolOf(engine, u"HandsOff"));
  ASSERT_EQ(persist->HandsOffStorage(), S_OK);
  EXPECT_TRUE(BoolOf(engine, u"HandsOff"));
  // After HandsOffStorage the engine has no storage to go on with, so a null one, accepted after
  // an ordinary save, is refused here and the hands-off state lasts until a storage is given.
  EXPECT_EQ(persist->SaveCompleted(nullptr), E_INVALIDARG) << "a storage must come back";
  ASSERT_EQ(persist->SaveCompleted(storage), S_OK);
  EXPECT_FALSE(BoolOf(engine, u"HandsOff"));
  persist->Release();
  engine->Release();
  parent->Release();
  storage->Release();
}

// A run is noted with its arguments; Raise leaves its error with the macro
// run time and its exception leaves the run; an unknown macro raises 35.
TEST_F(MacroEngineTest, ARunIsNotedAndARaiseLeavesItsErrorWithTheRunTime) {
  IStorage* storage = NewStorage();
  IUnknown* engine = NewEngine(storage);
  // The second line begins with the letters of Raise but is another word, so this run must end
  // without an error.
  AddMacro(engine, u"Quiet", u"Beep\nRaised = 1");
  // The script tries the reading of Raise: a comment line before it, leading blanks, a comma
  // inside a quoted text, and a second Raise that must not be reached.
  AddMacro(engine, u"Delegate",
           u"' the handler fails\n  Raise 1004, \"Chart failed, try again\", \"chart.hlp\", 77, 3\n"
           u"Raise 5");
  SprClearErrorState();
  EXPECT_EQ(Call(engine, u"Run", DISPATCH_METHOD, {Text(u"quiet"), Long(3), Bool(true), Text(u"x")},
                 nullptr),
            S_OK);
  EXPECT_FALSE(SprGetLastError()->pending);

  struct Case {
    const char16_t* macro;
    int32_t number;
  };
  // The error state is not cleared between the two rounds, so the second also shows that a new
  // error replaces the one still pending.
  for (const Case& c : {Case{u"Delegate", 1004}, Case{u"Missing", SprErrFunctionNotDefined}}) {
    SCOPED_TRACE(testing::Message() << c.number);
    int32_t raised = 0;
    try {
      Call(engine, u"Run", DISPATCH_METHOD, {Text(c.macro)}, nullptr);
    } catch (const CSprException& e) {
      raised = e.Number();
    }
    EXPECT_EQ(raised, c.number);
    EXPECT_TRUE(SprGetLastError()->pending);
    EXPECT_EQ(SprGetLastError()->number, c.number);
  }
  // The first Raise of the failing macro was the one recorded.
  SprClearErrorState();
  // Run once more because the missing macro's error has replaced the record. The exception was
  // checked above, and only the record it leaves matters here.
  try {
    Call(engine, u"Run", DISPATCH_METHOD, {Text(u"Delegate")}, nullptr);
  } catch (const CSprException&) {
  }
  const SprErrorRecord* error = SprGetLastError();
  // The result is 0x800A0000 plus the error number: 1004 is 0x3EC, which gives 0x800A03EC.
  EXPECT_EQ(error->result, static_cast<HRESULT>(0x800A03EC));
  EXPECT_EQ(error->description, u"Chart failed, try again");
  EXPECT_EQ(error->helpFile, u"chart.hlp");
  EXPECT_EQ(error->helpContext, 77u);
  EXPECT_EQ(error->source, 3u);
  SprClearErrorState();

  VARIANT runs;
  ASSERT_EQ(Call(engine, u"Runs", DISPATCH_PROPERTYGET, {}, &runs), S_OK);
  // The macro is noted under the name it was added with, although it was run as quiet. Delegate
  // stands there twice, for the loop and the run after it, and the unknown macro left no line.
  EXPECT_EQ(com::BstrView(runs.bstrVal), u"Quiet(3, True, \"x\")\nDelegate()\nDelegate()\n");
  VariantClear(&runs);
  engine->Release();
  storage->Release();
}

// CountFails makes reading Count raise that run-time error through the run
// time, as a failing engine does, until it is put back to 0.
TEST_F(MacroEngineTest, CountFailsMakesReadingCountRaiseItsError) {
  IStorage* storage = NewStorage();
  IUnknown* engine = NewEngine(storage);
  AddMacro(engine, u"Hello", u"Beep");
  SprClearErrorState();
  ASSERT_EQ(Call(engine, u"CountFails", DISPATCH_PROPERTYPUT, {Long(1004)}, nullptr), S_OK);
  int32_t raised = 0;
  try {
    VARIANT count;
    Call(engine, u"Count", DISPATCH_PROPERTYGET, {}, &count);
  } catch (const CSprException& e) {
    raised = e.Number();
  }
  EXPECT_EQ(raised, 1004);
  EXPECT_TRUE(SprGetLastError()->pending);
  EXPECT_EQ(SprGetLastError()->result, static_cast<HRESULT>(0x800A03EC));
  SprClearErrorState();
  ASSERT_EQ(Call(engine, u"CountFails", DISPATCH_PROPERTYPUT, {Long(0)}, nullptr), S_OK);
  // The count is right again once the error is put back to 0, so the failed reading did no harm to
  // the macros.
  EXPECT_EQ(Count(engine), 1);
  engine->Release();
  storage->Release();
}

TEST_F(MacroEngineTest, ADamagedMacroStreamIsRefused) {
  IStorage* storage = NewStorage();
  IStorage* base = nullptr;
  IStream* stream = nullptr;
  ASSERT_EQ(
      storage->CreateStorage(outside::kMacroEngineStorage,
                             STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &base),
      S_OK);
  ASSERT_EQ(base->CreateStream(outside::kMacroEngineStream,
                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
            S_OK);
  const uint8_t bytes[] = {1, 0, 0, 0, 0xFF, 0xFF, 0, 0};  // one macro whose name runs far on
  stream->Write(bytes, sizeof bytes, nullptr);
  // Stream and storage were opened for exclusive use and must be let go before Load can open them.
  stream->Release();
  base->Release();
  // Made without a storage, so that Load is refused for the damaged stream and not because the
  // engine was already initialised.
  IUnknown* engine = NewEngine(nullptr);
  IPersistStorage* persist = Persist(engine);
  EXPECT_EQ(persist->Load(storage), STG_E_DOCFILECORRUPT);
  // A refused Load leaves no half-read macro behind, and the engine still answers calls.
  EXPECT_EQ(Count(engine), 0);
  persist->Release();
  engine->Release();
  storage->Release();
}

}  // namespace
