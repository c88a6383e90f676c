// The recording objects of macro hosting as the system meets them: made by
// ProgID through the class registry, answering only their own members,
// recording every call in order and answering what was scripted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "VariantArgs.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "bwpre/Stack.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "outside/MacroHostObjects.h"
#include "ruzare/Printer.h"

namespace {

using outsidetest::Bool;
using outsidetest::Long;
using outsidetest::Text;

// Creation takes two steps: the ProgID is turned into a class id, then the class is asked for
// IDispatch. If either step fails the answer is null, so callers test the pointer and see no
// HRESULT. On success the caller owns the one reference returned and must release it.
IDispatch* MakeByProgId(const char16_t* progId) {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return nullptr;
  IDispatch* object = nullptr;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                   reinterpret_cast<void**>(&object));
  return object;
}

// Calls a member by name with the arguments (first argument first).
HRESULT CallMember(IDispatch* object, const char16_t* name, std::vector<VARIANT> args,
                   VARIANT* result) {
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  // DISPPARAMS holds its arguments last first, so {"a", True} is handed over as {True, "a"}. The
  // copy is shallow: both vectors share the same strings and object pointers, and only args is
  // cleared below, so nothing is freed twice.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // This runs even when the name lookup failed, so the caller can read vt afterwards. What the
  // VARIANT held before is overwritten without being cleared, so a caller that reuses one must
  // have nothing left in it to free.
  if (result) VariantInit(result);
  // An unknown name skips the call and leaves hr as the lookup gave it, which is how
  // DISP_E_UNKNOWNNAME reaches a test.
  if (SUCCEEDED(hr))
    hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
  // The arguments are used up on each path, also when the name was unknown, so callers pass
  // temporaries and don't clear them.
  for (VARIANT& v : args) VariantClear(&v);
  return hr;
}

// The argument holds a reference of its own, which the VariantClear in CallMember gives back, so
// the caller's reference is untouched. A null pointer still makes a VT_DISPATCH argument, which is
// logged as Nothing.
VARIANT ObjectArg(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  if (object) object->AddRef();
  return v;
}

// GoogleTest builds a new fixture for each test, so each starts with its own recorder. As a
// member, the recorder is constructed before SetUp starts COM and destroyed after TearDown has
// ended it.
class MacroHostObjectsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on COM
    // being up and the recorder being ready.
    ASSERT_TRUE(recorder.Ready());
    // The printer setup hands its print options to the virtual printer.
    state.Reset([] { BwRuzareSetPrintOptions(PrnPrintOptions{}); });
  }
  void TearDown() override {
    // The guard is released while COM is still initialised; with the two lines swapped, its
    // cleanup would run after CoUninitialize.
    state.Release();
    CoUninitialize();
  }
  outside::MacroHostRecorder recorder;
  testsupport::ProcessStateGuard state;
};

TEST_F(MacroHostObjectsTest, EveryClassIsMadeByItsProgId) {
  for (const char16_t* progId :
       {outside::kMacroExecLibraryProgId, outside::kMacroOpenDialogsProgId,
        outside::kMacrosManageProgId, outside::kStandardFunctionProgId,
        outside::kOldStyleFunctionProgId, outside::kAppStandardFunctionProgId,
        outside::kDravMacroProgId, outside::kDravMacroHookProgId, outside::kMacroDocumentProgId}) {
    IDispatch* object = MakeByProgId(progId);
    // The ProgID is narrowed unit by unit for the message, which stays readable as long as ProgIDs
    // are plain ASCII. The assertion is fatal because Release would otherwise be called on null.
    ASSERT_NE(object, nullptr) << std::string(progId,
                                              progId + std::char_traits<char16_t>::length(progId));
    object->Release();
  }
}

// One recorder gathers the calls of both objects, so the log also fixes their order across
// classes. Members are found whatever the case of the name and logged in their own spelling:
// maclib_sethelpfilename appears as MACLIB_SetHelpFileName.
TEST_F(MacroHostObjectsTest, CallsAreRecordedInOrderWithTheirArguments) {
  IDispatch* library = MakeByProgId(outside::kMacroExecLibraryProgId);
  IDispatch* manage = MakeByProgId(outside::kMacrosManageProgId);
  ASSERT_NE(library, nullptr);
  ASSERT_NE(manage, nullptr);
  EXPECT_EQ(CallMember(library, u"maclib_sethelpfilename",
                       {Text(u"Dravik11"), Text(u"Dravik11.hlp")}, nullptr),
            S_OK);
  EXPECT_EQ(
      CallMember(library, u"MACLIB_SetMacroFileName", {Text(u"C:\\a.mcr"), Bool(true)}, nullptr),
      S_OK);
  // An object argument made by the recorder is logged as its bare ProgID, while text is put in
  // quotes.
  EXPECT_EQ(CallMember(manage, u"XBWSETRUNMETHOD",
                       {ObjectArg(library), Text(u"MACLIB_RUNPROJECTOBJECT")}, nullptr),
            S_OK);
  EXPECT_EQ(CallMember(manage, u"XBWSETRUNMETHOD", {ObjectArg(nullptr), Long(-3)}, nullptr), S_OK);
  EXPECT_EQ(
      recorder.Log(),
      u"Bw.MacroExecLibrary.2.MACLIB_SetHelpFileName(\"Dravik11\", \"Dravik11.hlp\")\n"
      u"Bw.MacroExecLibrary.2.MACLIB_SetMacroFileName(\"C:\\a.mcr\", True)\n"
      u"BW.MacrosManage.1.XBWSETRUNMETHOD(Bw.MacroExecLibrary.2, \"MACLIB_RUNPROJECTOBJECT\")\n"
      u"BW.MacrosManage.1.XBWSETRUNMETHOD(Nothing, -3)\n");
  manage->Release();
  library->Release();
}

// The name already fails in GetIDsOfNames, so CallMember never reaches Invoke and the log stays
// empty.
TEST_F(MacroHostObjectsTest, AMemberOfAnotherClassIsUnknownAndNotRecorded) {
  IDispatch* hook = MakeByProgId(outside::kDravMacroHookProgId);
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(CallMember(hook, u"MACLIB_RunSystemMacro", {Text(u"x")}, nullptr), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(recorder.Log(), u"");
  hook->Release();
}

// One member is called in three states: unscripted, scripted, and with the script withdrawn. An
// unscripted call succeeds with an empty result, so S_OK alone doesn't show that an answer was
// scripted.
TEST_F(MacroHostObjectsTest, AScriptedAnswerComesBackUntilTakenBack) {
  IDispatch* document = MakeByProgId(outside::kMacroDocumentProgId);
  ASSERT_NE(document, nullptr);
  VARIANT result;
  ASSERT_EQ(CallMember(document, u"Open", {Text(u"m.mcr")}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_EMPTY);
  // The script is found whatever the case of the member name: set for "open", it changes what
  // "Open" answers.
  recorder.AnswerLong(outside::kMacroDocumentProgId, u"open", -16);
  ASSERT_EQ(CallMember(document, u"Open", {Text(u"m.mcr")}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, -16);
  // A null answer withdraws the script, and the next call is back to VT_EMPTY.
  recorder.Answer(outside::kMacroDocumentProgId, u"Open", nullptr);
  ASSERT_EQ(CallMember(document, u"Open", {Text(u"m.mcr")}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_EMPTY);
  document->Release();
}

}  // namespace

// The printer setup is reached by dispatch id: 9 and 10 are recorded under
// their member names, every other id is unknown.
TEST_F(MacroHostObjectsTest, ThePrinterSetupAnswersDispatchIdsThreeToEleven) {
  IDispatch* printer = MakeByProgId(outside::kPrinterSetupProgId);
  ASSERT_NE(printer, nullptr);
  // This goes straight to Invoke without a name lookup. The arguments are not reversed, which
  // works because the calls below pass one at most; two would arrive in the opposite order.
  auto invoke = [printer](DISPID id, std::vector<VARIANT> args) {
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    const HRESULT hr =
        printer->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    for (VARIANT& v : args) VariantClear(&v);
    return hr;
  };
  EXPECT_EQ(invoke(9, {}), S_OK);
  EXPECT_EQ(invoke(10, {Text(u"Printer A")}), S_OK);
  // Ids 1 and 2 lie just below the range in the test's name and 12 just above it. The log compared
  // next also shows that refused calls leave no entry.
  for (DISPID other : {1, 2, 12}) EXPECT_EQ(invoke(other, {}), DISP_E_MEMBERNOTFOUND) << other;
  EXPECT_EQ(recorder.Log(),
            u"BW.PrinterSetup.1.SystemSettingsChanged()\n"
            u"BW.PrinterSetup.1.DeviceModeChanged(\"Printer A\")\n");
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"devicemodechanged")};
  // Name and id must agree: the lower-case name gives 10, the id that was logged as
  // DeviceModeChanged above.
  ASSERT_EQ(printer->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 10);
  printer->Release();
}

TEST_F(MacroHostObjectsTest, ThePaperInformationsAnswerTheirDispatchIdsAndTwoNames) {
  IDispatch* papers = MakeByProgId(outside::kPaperInformationsProgId);
  ASSERT_NE(papers, nullptr);
  auto invoke = [papers](DISPID id, std::vector<VARIANT> args) {
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    const HRESULT hr =
        papers->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    for (VARIANT& v : args) VariantClear(&v);
    return hr;
  };
  EXPECT_EQ(invoke(2, {Text(u"A4")}), S_OK);
  EXPECT_EQ(invoke(7, {}), S_OK);
  // The refused ids include a gap inside the range: 4, 5 and 6 lie between 2 and 7, which are
  // answered.
  for (DISPID none : {0, 4, 5, 6, 11}) EXPECT_EQ(invoke(none, {}), DISP_E_MEMBERNOTFOUND) << none;
  EXPECT_EQ(recorder.Log(),
            u"BW.PaperInformations.1.Item(\"A4\")\n"
            u"BW.PaperInformations.1.LastErrorCode()\n");
  // Each name's id is invoked at once, so a name that led to an id Invoke refuses would fail here.
  // The log was compared before the loop, so these calls need not appear in it.
  for (const char16_t* name : {u"addfromfile", u"Save", u"PaperNameOfInfo"}) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    EXPECT_EQ(papers->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(invoke(id, {}), S_OK);
  }
  papers->Release();
}

namespace {

// A member of an automation object read by name.
VARIANT Member(IDispatch* object, const char16_t* name) {
  // The value returned belongs to the caller: a string must be cleared, while a number can be read
  // straight from the temporary.
  VARIANT value;
  VariantInit(&value);
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) {
    // ADD_FAILURE marks the test failed and carries on; a fatal assertion can't be used in a
    // function that returns a value. The caller then gets an empty VARIANT.
    ADD_FAILURE() << "no member of that name";
    return value;
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr),
            S_OK);
  return value;
}

// The collection answers the papers the core asks for by name, unscripted:
// each a normal single portrait sheet of one seal at its size in mm.
TEST_F(MacroHostObjectsTest, ThePaperCollectionKnowsTheNormalPapersByName) {
  IDispatch* papers = MakeByProgId(outside::kPaperInformationsProgId);
  ASSERT_NE(papers, nullptr);
  const struct {
    const char16_t* name;
    double width;
    double length;
  } cases[] = {{u"A4 単票・縦方向", 210, 297}, {u"A4", 210, 297}, {u"B5", 182, 257}};
  for (const auto& c : cases) {
    // The trace gives the row's index, 0 to 2, because the paper names are UTF-16 text.
    SCOPED_TRACE(testing::Message() << "paper " << (&c - cases));
    VARIANT item;
    ASSERT_EQ(CallMember(papers, u"Item", {Text(c.name)}, &item), S_OK);
    ASSERT_EQ(item.vt, VT_DISPATCH);
    ASSERT_NE(item.pdispVal, nullptr);
    VARIANT name = Member(item.pdispVal, u"Name");
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(com::BstrView(name.bstrVal), c.name);
    VariantClear(&name);
    // dblVal is read without looking at vt, so the member has to answer a double; an integer 210
    // in the same union would not compare equal.
    EXPECT_EQ(Member(item.pdispVal, u"Width").dblVal, c.width);
    EXPECT_EQ(Member(item.pdispVal, u"Length").dblVal, c.length);
    // Read by id as the core's proxies do: 3 sheet kind, 4 direction, 7
    // paper type, 8 and 9 the seals.
    for (const auto& [id, expected] :
         {std::pair<DISPID, LONG>{3, 1}, {4, 1}, {7, 1}, {8, 1}, {9, 1}}) {
      VARIANT value;
      VariantInit(&value);
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      ASSERT_EQ(item.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                      nullptr),
                S_OK);
      EXPECT_EQ(value.vt, VT_I4) << id;
      EXPECT_EQ(value.lVal, expected) << id;
    }
    VariantClear(&item);
  }

  // A put changes that item only.
  VARIANT first, second;
  ASSERT_EQ(CallMember(papers, u"Item", {Text(u"A4")}, &first), S_OK);
  // The same name is asked for twice so that the put below can go to one item and the other can
  // show whether its state is shared.
  ASSERT_EQ(CallMember(papers, u"Item", {Text(u"A4")}, &second), S_OK);
  VARIANT wider = outsidetest::Long(250);
  // In a property put the value has to be a named argument with the id DISPID_PROPERTYPUT, hence
  // one argument and one name. The long 250 put by id 5 is read back by the name Width as a
  // double, so the item converts it.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS one{&wider, &put, 1, 1};
  EXPECT_EQ(
      first.pdispVal->Invoke(5, IID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr, nullptr),
      S_OK);
  EXPECT_EQ(Member(first.pdispVal, u"Width").dblVal, 250);
  EXPECT_EQ(Member(second.pdispVal, u"Width").dblVal, 210);
  VariantClear(&first);
  VariantClear(&second);

  // A paper it does not hold, or an index, answers a null object, which the
  // run time reads as Nothing; a scripted answer comes first.
  VARIANT none;
  ASSERT_EQ(CallMember(papers, u"Item", {Text(u"A4 連続・横方向")}, &none), S_OK);
  EXPECT_EQ(none.vt, VT_DISPATCH);
  EXPECT_EQ(none.pdispVal, nullptr);
  ASSERT_EQ(CallMember(papers, u"Item", {Long(1)}, &none), S_OK);
  EXPECT_EQ(none.vt, VT_DISPATCH);
  EXPECT_EQ(none.pdispVal, nullptr);
  // The same question is now asked through the run time's interface, to show that the null
  // VT_DISPATCH arrives as a value of object type without a valid reference. This interface is
  // released separately from papers.
  IScriptObject* reached = SprObjectFromDispatch(papers);
  SprArgFrame frame{};
  // The frame keeps the index of its first argument on the value stack, not a pointer; SprStackAt
  // turns it into an address.
  frame.first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
  frame.count = 1;
  SprValue* name = SprStackAt(&SprValueStack, frame.first);
  const std::u16string_view unknown = u"A4 連続・横方向";
  // The length asked for is one unit more than the text: nine units here make a block of ten.
  SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(unknown.size() + 1));
  std::copy(unknown.begin(), unknown.end(), block->units);
  name->tag = kSprOwnedStringTag;
  name->payload.ptr = block;
  SprValue answer = SprEmptyValue;
  reached->InvokeMember(kSprUnknownMember, u"Item", kSprInvokeMethod, &frame, &answer);
  // This drops the argument slot again. The answer lives outside the value stack, so it can still
  // be examined and needs its own release.
  SprStackUnwind(&SprValueStack, frame.first);
  EXPECT_EQ(SprTypeOf(answer.tag), kSprTypeObject);
  EXPECT_EQ(SprValueIsValidRef(&answer), 0) << "Nothing";
  SprValueRelease(&answer);
  reached->Release();
  recorder.AnswerLong(outside::kPaperInformationsProgId, u"Item", 7);
  // A4 is a paper the collection holds, yet the scripted 7 comes back, so scripts win over the
  // built-in papers.
  ASSERT_EQ(CallMember(papers, u"Item", {Text(u"A4")}, &none), S_OK);
  EXPECT_EQ(none.vt, VT_I4);
  recorder.Answer(outside::kPaperInformationsProgId, u"Item", nullptr);
  papers->Release();
}

// Puts "PrintOptions" on the printer setup reached through the run time:
// a record of the named short values, which the run time hands to the
// automation object as an object of named members.
void PutPrintOptions(IScriptObject* reached,
                     std::vector<std::pair<const char16_t*, int32_t>> members) {
  SprValue record = SprEmptyValue;
  SprArrayInit(&record.payload);
  record.tag = kSprOwnedRecordTag;
  for (const auto& [name, number] : members) {
    SprValue key = SprEmptyValue;
    key.tag = kSprOwnedStringTag;
    const size_t length = std::char_traits<char16_t>::length(name);
    SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(length + 1));
    std::copy(name, name + length, block->units);
    key.payload.ptr = block;
    SprValue value = SprEmptyValue;
    value.tag = kSprShortTag;
    value.payload.i16 = static_cast<int16_t>(number);
    // This stores the number under its name. The key is released right after and so must not be
    // used again; the value is a plain short with nothing to release.
    SprInvokeMember(&record, 1, &key, &value);
    SprValueRelease(&key);
  }
  SprArgFrame frame{};
  // The record is copied bit by bit into the stack slot, which takes it over. It must not be
  // released here as well, or its members would be freed twice; the unwind below ends its life.
  frame.first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
  frame.count = 1;
  *SprStackAt(&SprValueStack, frame.first) = record;
  reached->InvokeMember(kSprUnknownMember, u"PrintOptions", kSprInvokePut, &frame, nullptr);
  SprStackUnwind(&SprValueStack, frame.first);
}

// The print options reach the printer setup as the run time hands a record
// to an automation object; the stand-in reads them by name.
TEST_F(MacroHostObjectsTest, ThePrinterSetupReadsThePrintOptionsItIsGivenByName) {
  IDispatch* printer = MakeByProgId(outside::kPrinterSetupProgId);
  ASSERT_NE(printer, nullptr);
  IScriptObject* reached = SprObjectFromDispatch(printer);
  const auto putOptions = [reached](std::vector<std::pair<const char16_t*, int32_t>> members) {
    PutPrintOptions(reached, std::move(members));
  };
  putOptions({{u"PostScriptMode", 0}, {u"GradationMode", 1}, {u"ColorMode", 2}});
  putOptions({{u"ColorMode", 1}, {u"Unread", 9}});
  EXPECT_EQ(
      recorder.Log(),
      u"BW.PrinterSetup.1.PrintOptions = {ColorMode: 2, PostScriptMode: 0, GradationMode: 1}\n"
      u"BW.PrinterSetup.1.PrintOptions = {ColorMode: 1}\n");
  reached->Release();
  printer->Release();
}

// The printer setup hands the options to the virtual printer's device
// mode, where the next job takes them: each option given within its values;
// one left out, or given another value, stays as it was.
TEST_F(MacroHostObjectsTest, ThePrinterSetupHandsItsOptionsToThePrinter) {
  IDispatch* printer = MakeByProgId(outside::kPrinterSetupProgId);
  ASSERT_NE(printer, nullptr);
  IScriptObject* reached = SprObjectFromDispatch(printer);
  struct Case {
    std::vector<std::pair<const char16_t*, int32_t>> given;
    PrnPrintOptions printer;
  };
  // The rows build on each other and must stay in order. Row one sets 2, 3, 2 (colour, PostScript,
  // gradation). Row two changes the colour only: 1, 3, 2. In row three 0, 3 and -1 are all outside
  // their options' values, so nothing changes. Row four sets all three again.
  const Case cases[] = {
      {{{u"ColorMode", 2}, {u"PostScriptMode", 3}, {u"GradationMode", 2}}, {2, 3, 2}},
      {{{u"ColorMode", 1}}, {1, 3, 2}},
      {{{u"PostScriptMode", 0}, {u"GradationMode", 3}, {u"ColorMode", -1}}, {1, 3, 2}},
      {{{u"PostScriptMode", 1}, {u"GradationMode", 1}, {u"ColorMode", 2}}, {2, 1, 1}},
  };
  for (const Case& c : cases) {
    PutPrintOptions(reached, c.given);
    const PrnPrintOptions taken = BwRuzarePrinter().options;
    EXPECT_EQ(taken.colorMode, c.printer.colorMode);
    EXPECT_EQ(taken.postScriptMode, c.printer.postScriptMode);
    EXPECT_EQ(taken.gradationMode, c.printer.gradationMode);
  }
  reached->Release();
  printer->Release();
}

}  // namespace
