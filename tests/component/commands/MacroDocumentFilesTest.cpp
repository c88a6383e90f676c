// The document file commands of the macros: what they hand to the core's
// file functions on the host's script object, the names and formats they
// complete, the confirmations of a save and the backup options.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../figures/RecordBuilders.h"
#include "HostObjectSite.h"
#include "MacroCommandTestSupport.h"
#include "RecordingScriptObject.h"
#include "RouteEventSink.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwdoc/DocProp.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/MacroValueObjects.h"
#include "bwvda/VdaStorage.h"
#include "com/SimpleUnknown.h"
#include "com/Storage.h"
#include "commands/MacroObjectRefs.h"
#include "files/DocFileLayer.h"
#include "files/DravDocFile.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptString.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "text/TextFrameEditor.h"
#include "win/Paths.h"

namespace {

using bindingtest::RecordedCall;

// The container's answer to the document's questions: it writes answer
// into the result argument of each inquiry.
class AnsweringSink final
    : public com::SimpleUnknown<IDispatch, IID_IDispatch, IID_DDravDocEvents> {
 public:
  // Reporting zero type infos agrees with GetTypeInfo and GetIDsOfNames below, which answer
  // E_NOTIMPL: events reach this sink by number through Invoke.
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Automation passes arguments in reverse order, so rgvarg[0] is the event's last argument, the
  // place where an inquiry expects its answer.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // The argument count and the by-reference type are checked before the write, so another event,
    // or an inquiry without a result argument, passes through untouched and still gets S_OK.
    if (id == kEventXbwInquire && params->cArgs > 0 && params->rgvarg[0].vt == (VT_I4 | VT_BYREF)) {
      *params->rgvarg[0].plVal = answer;
    }
    return S_OK;
  }
  // Read anew at each inquiry, so a test can change it between two commands without connecting
  // another sink.
  LONG answer = 0;
};

// Sites a fresh document in a container object for each test, puts a recording object in place of
// the host's script object and connects an event sink. A test runs a command by number through
// Run, then looks at host_.calls for what reached the core, at sink_ for the events and at log_
// for the order of both.
class DocumentFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kMacroValueClassesRegistered);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // The reference that new gives is kept until TearDown's InternalRelease; object_ is a second
    // reference on the same document and is released separately.
    doc_ = new CDravDoc;
    doc_->InitializeData();
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    // The site has to be set before a command runs, because the forwarded calls end with an object
    // taken from the container.
    object_->SetClientSite(&site_);
    sink_ = new RouteEventSink;
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_), S_OK);
    // The wait guidance is logged as "1" or "0" by its first argument. It shares log_ with the
    // core calls, so a test can prove that a call lies between the two. The handler reads
    // events.back(), so the sink must have stored the event before it calls onEvent.
    sink_->onEvent = [this](DISPID id) {
      if (id == kEventWaitGuidance) log_.push_back(sink_->events.back().args[0].lVal ? u"1" : u"0");
    };
    commands_ = MacroCommandsOf(doc_);
    ASSERT_NE(commands_, nullptr);
    // The script object is set on the application and not on the document, so it stays in force
    // until TearDown takes it away.
    TheDravApp().SetHostScriptObject(&host_);
    for (const char16_t* name :
         {u"xbwLoad", u"xbwLoadFormat", u"AMAC_ExecuteAutoMacro", u"xbwSaveAs", u"xbwSaveText",
          u"xbwSaveArea", u"xbwInsertDocumentText"}) {
      // The name is logged before the error is raised, so a failing call still leaves its entry in
      // log_. Functions outside this list, xbwSavePage for example, are found in host_.calls but
      // add nothing to log_.
      host_.handlers[name] = [this, name](const RecordedCall&, SprValue*) {
        log_.push_back(name);
        if (failing_ == name) SprRaiseError(SprErrIllegalCall);
      };
    }
  }
  // The application outlives the fixture, so its pointer to host_ is cleared first. The sink is
  // disconnected while object_ is still held, and the document is closed without saving before the
  // last references go.
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    sink_->Release();
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    doc_->InternalRelease();
    CoUninitialize();
  }

  // Executes a command by its number and returns the document error it raised, or 0. With kept,
  // the result's reference passes to the caller whatever the code is; without it the result is
  // released here.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               MacroCommandResult** kept = nullptr) {
    auto* args = new MacroCommandArgs(std::move(values));
    auto* result = new MacroCommandResult;
    // MacroRaised catches the exception and clears the error state, so the releases below also run
    // after a refused command and the next Run starts without an old error.
    const uint32_t code = MacroRaised([&] { commands_->Execute(number, args, result); });
    args->Release();
    if (kept) {
      *kept = result;
    } else {
      result->Release();
    }
    return code;
  }
  // Finds the first call of that name, so a test that runs a command twice needs ForgetCalls in
  // between to see the second. The pointer leads into host_.calls and must be used before another
  // command or ForgetCalls changes that list.
  const RecordedCall* Call(const std::u16string& name) const {
    for (const RecordedCall& call : host_.calls) {
      if (call.name == name) return &call;
    }
    return nullptr;
  }
  // A null text and an empty one both come back as an empty string; use IsMissing or Describe
  // where a missing argument has to be told from an empty one.
  static std::u16string Text(const shared::ScriptValue& value) {
    shared::CScriptString holder;
    value.ToScriptString(holder);
    return holder.Text() ? std::u16string(holder.Text()) : std::u16string();
  }
  // The messages of the inquiries asked so far.
  std::vector<LONG> Inquiries() const {
    // The list covers everything since the sink was last cleared. A test that runs several
    // commands without Clear gets the questions of all of them, in order.
    std::vector<LONG> messages;
    for (const RouteEvent& event : sink_->events) {
      if (event.id == kEventXbwInquire) messages.push_back(event.args[0].lVal);
    }
    return messages;
  }
  // An argument the macro left out travels to the core as an Empty value in its place, so the
  // positions of the later arguments do not shift.
  static bool IsMissing(const shared::ScriptValue& value) {
    return shared::TypeOfTag(value.tag) == shared::ScriptType::Empty;
  }
  // An argument of a call as the core receives it: a text as itself, "-"
  // for a missing one, and the other kinds by kind and value.
  static std::u16string Describe(const shared::ScriptValue& value) {
    std::string text;
    switch (shared::TypeOfTag(value.tag)) {
      case shared::ScriptType::String:
        return Text(value);
      case shared::ScriptType::Empty:
        return u"-";
      case shared::ScriptType::Boolean:
        text = value.ToBoolean() ? "true" : "false";
        break;
      case shared::ScriptType::Long:
        text = "long " + std::to_string(value.ToLong());
        break;
      case shared::ScriptType::Double: {
        // A stream drops trailing zeros, so 12.5 becomes "double 12.5" and -3.0 becomes "double
        // -3"; std::to_string would give "12.500000".
        std::ostringstream out;
        out << "double " << value.ToReal();
        text = out.str();
        break;
      }
      case shared::ScriptType::Object:
        text = "<object>";
        break;
      default:
        text = "<kind " + std::to_string(value.tag & shared::kScriptTypeMask) + ">";
        break;
    }
    // Widening one char at a time is enough because the texts built here are plain ASCII; a string
    // argument has already returned above in its own encoding.
    return std::u16string(text.begin(), text.end());
  }
  // Gives an empty list when the function was not called, which then differs from any expected
  // list, since those end with the container's object.
  std::vector<std::u16string> ArgumentsOf(const std::u16string& function) const {
    std::vector<std::u16string> described;
    if (const RecordedCall* call = Call(function)) {
      for (const shared::ScriptValue& arg : call->args) described.push_back(Describe(arg));
    }
    return described;
  }
  // A macro's coordinate object at (x, y).
  static IScriptObject* NewCoordinate(double x, double y) {
    // The members must exist before they can be put by name. The three flags stay 0, which leaves
    // plain X and Y for the command to read. The caller releases the object.
    IScriptObject* object = NewScriptRecordObject({u"IsRelative", u"IsPolar", u"Is3D", u"X", u"Y"});
    const std::pair<const char16_t*, double> members[] = {
        {u"IsRelative", 0}, {u"IsPolar", 0}, {u"Is3D", 0}, {u"X", x}, {u"Y", y}};
    for (const auto& [name, value] : members) {
      const shared::ScriptArg arg = shared::ScriptArg::InitDouble(value);
      const shared::ScriptArg* args[] = {&arg};
      EXPECT_TRUE(shared::PutPropertyByName(object, name, 1, args));
    }
    return object;
  }

  // The container and its site are members, so they are destroyed after TearDown has closed and
  // released the document that refers to them.
  HostObjectStandIn container_{nullptr};
  ExtendedControlSite site_{&container_};
  CDravDoc* doc_ = nullptr;
  IOleObject* object_ = nullptr;
  RouteEventSink* sink_ = nullptr;
  DWORD cookie_ = 0;
  CMacroCommandSet* commands_ = nullptr;
  bindingtest::RecordingScriptObject host_;
  // Guidance events and core calls in the order they happened, for example "1", "xbwLoad", "0".
  std::vector<std::u16string> log_;
  // The core function whose handler raises an error; while it is empty, no handler does.
  std::u16string failing_;
};

// The fifth argument of 631 is a format code. Given, it decides the extension: "b.TXT" with 311
// becomes "b.BUD". Omitted, the name's extension decides: "a.bdtc" stays and selects the
// compressed template, while a bare "a" gets ".BDD". An extension without a format, a name ending
// in a dot and the code 2 are refused.
TEST_F(DocumentFilesTest, SaveAsCompletesTheNameAndTheFormat) {
  const MacroArgValue missing;
  const struct {
    const char16_t* name;
    MacroArgValue code;
    const char16_t* file;  // null: refused with 0x2020BE9
    const char16_t* format;
  } cases[] = {
      {u"a.txt", int32_t{0}, u"a.BDD", u"DravikV9.0"},
      {u"a.bdtc", missing, u"a.bdtc", u"DravikV9.0CompressTemplate"},
      {u"a", missing, u"a.BDD", u"DravikV9.0"},
      {u"b.TXT", int32_t{311}, u"b.BUD", u"DravikV3.1Template"},
      {u"c.dxf", missing, u"c.dxf", u"DXF"},
      {u"a.doc", missing, nullptr, nullptr},
      {u"a.", missing, nullptr, nullptr},
      {u"a.BDD", int32_t{2}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    // Without this the calls of an earlier row would satisfy Call, or break the check that a
    // refused name reaches nothing.
    host_.ForgetCalls();
    const uint32_t code = Run(631, {c.name, missing, missing, missing, c.code});
    if (!c.file) {
      EXPECT_EQ(code, 0x2020BE9u);
      // The refusal comes before any call, so the core does not see a name that has no format.
      EXPECT_TRUE(host_.calls.empty());
      continue;
    }
    ASSERT_EQ(code, 0u);
    const RecordedCall* call = Call(u"xbwSaveAs");
    ASSERT_NE(call, nullptr);
    // The call has all eight places even though the macro gave at most two arguments: the file is
    // in place 0, the format in 5 and the container's object in 7.
    ASSERT_EQ(call->args.size(), 8u);
    EXPECT_EQ(Text(call->args[0]), c.file);
    EXPECT_EQ(Text(call->args[5]), c.format);
    EXPECT_TRUE(IsMissing(call->args[3]));
    EXPECT_EQ(shared::TypeOfTag(call->args[7].tag), shared::ScriptType::Object);
  }
}

// Each forwarded command's call by name: the function and its arguments in
// order, with the defaults of the omitted ones and the container's object
// last.
TEST_F(DocumentFilesTest, ForwardedCommandsPassTheirArgumentsInOrder) {
  const MacroArgValue missing;
  // Used by the first 422 row, where the single coordinate argument turns into two arguments of
  // the call, 12.5 and -3.
  IScriptObject* point = NewCoordinate(12.5, -3);
  // In the expected lists "-" is a missing argument and an empty literal is an empty text; the
  // core receives the two as different kinds. Rows with few arguments show the defaults, such as
  // pages P1 to P99 for 422. In the last 633 row the code 5 outweighs the given extension, so
  // "j.BBD" becomes "j.BDDC".
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
    const char16_t* function;
    std::vector<std::u16string> expected;
  } cases[] = {
      {472,
       {u"plan", u"s1", missing, u"s3", int32_t{1}, int32_t{0}},
       u"xbwLoad",
       {u"plan.BDD", u"s1", u"-", u"s3", u"false", u"true", u"long 4", u"<object>"}},
      {474,
       {u"x.bdd", u"s1", int32_t{0}, u"not read", int32_t{1}},
       u"xbwLoadFormat",
       {u"x.bdd", u"s1", u"false", u"true", u"false", u"<object>"}},
      {474, {u"x"}, u"xbwLoadFormat", {u"x.BDD", u"-", u"true", u"false", u"false", u"<object>"}},
      {422,
       {u"d", u"s1", point, missing, u"P3", missing, u"s6"},
       u"xbwInsertDocumentOverlap",
       {u"d.BDD", u"s1", u"double 12.5", u"double -3", u"P1", u"P3", u"P1", u"s6", u"-",
        u"<object>"}},
      {422,
       {u"d"},
       u"xbwInsertDocumentOverlap",
       {u"d.BDD", u"-", u"-", u"-", u"P1", u"P99", u"P1", u"-", u"-", u"<object>"}},
      {420,
       {u"e.txt"},
       u"xbwInsertDocumentOverlap",
       {u"e.txt", u"-", u"-", u"-", u"-", u"-", u"1", u"-", u"A", u"<object>"}},
      {420,
       {u"e", u"P2", missing, missing, missing, int32_t{1}},
       u"xbwInsertDocumentOverlap",
       {u"e", u"-", u"-", u"-", u"-", u"-", u"P2", u"-", u"", u"<object>"}},
      {424,
       {u"f", u"s1", missing, u"P5"},
       u"xbwInsertDocumentPage",
       {u"f.BDD", u"s1", u"P1", u"P5", u"P1", u"-", u"-", u"<object>"}},
      {426, {u"g"}, u"xbwInsertDocumentText", {u"g.TXT", u"-", u"<object>"}},
      {430, {u"h"}, u"xbwInsertReferFig", {u"h.BDD", u"", u"<object>"}},
      {430, {u"h.BDD", u"s1"}, u"xbwInsertReferFig", {u"h.BDD", u"s1", u"<object>"}},
      {631,
       {u"n", u"s1", u"s2", int32_t{3}, missing, int32_t{0}},
       u"xbwSaveAs",
       {u"n.BDD", u"s1", u"s2", u"-", u"long 3", u"DravikV9.0", u"false", u"<object>"}},
      {627,
       {u"i", u"s1", u"s2", int32_t{7}, int32_t{1}},
       u"xbwSaveArea",
       {u"i.BDT", u"s1", u"s2", u"", u"long 7", u"DravikV9.0Template", u"-", u"<object>"}},
      {633,
       {u"j.BBD", missing, missing, missing, u"P4", int32_t{2}},
       u"xbwSavePage",
       {u"j.BBD", u"-", u"-", u"", u"P1", u"P4", u"long 2", u"DravikV3.1", u"-", u"<object>"}},
      {633,
       {u"j.BBD", missing, missing, missing, missing, missing, int32_t{5}},
       u"xbwSavePage",
       {u"j.BDDC", u"-", u"-", u"", u"P1", u"P99", u"-", u"DravikV9.0Compress", u"-", u"<object>"}},
      {637,
       {u"m", int32_t{0}},
       u"xbwSaveText",
       {u"m.TXT", u"-", u"-", u"Text", u"false", u"<object>"}},
      {629, {u"k"}, u"xbwSaveArea", {u"k.DXF", u"", u"", u"", u"-", u"DXF", u"-", u"<object>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    host_.ForgetCalls();
    // Both records are emptied for each row, so front and back below belong to this command's
    // guidance and not to that of the row before.
    log_.clear();
    ASSERT_EQ(Run(c.number, c.args), 0u);
    // The whole list is compared at once, so a missing, extra or swapped argument fails the row.
    EXPECT_EQ(ArgumentsOf(c.function), c.expected);
    EXPECT_EQ(log_.front(), u"1") << "inside the wait guidance";
    EXPECT_EQ(log_.back(), u"0");
  }
  // Gives back the reference NewCoordinate handed out, after the last row that uses the point has
  // run.
  point->Release();
  // The file name is required by all but 631 and 1426.
  for (int32_t number : {472, 474, 422, 420, 424, 426, 430, 627, 633, 637, 635, 629}) {
    SCOPED_TRACE(number);
    // 635 looks for a reference figure before it looks at its name. This document has none, so the
    // command reports that and not the missing name.
    EXPECT_EQ(Run(number, {}), number == 635 ? 0x2020C12u : 0x2020BECu);
  }
}

// 420 with per-page planes: the input planes of the page named by
// argument 1 as letters; a page argument that names no page (a number
// among them, which is no page text) is refused before anything is
// called.
TEST_F(DocumentFilesTest, InsertHereTakesThePlanesOfTheNamedPage) {
  // Switches on planes per page. With 0 the planes come from the pane, as the view test of 420
  // shows.
  doc_->MemberState().pageRegist = 1;
  // Page texts count from the first page after the back pages: P1 has the index of the last back
  // page plus 1, and P2 that index plus 2.
  const int secondPage = doc_->GetLastBackPageIndex() + 2;
  ASSERT_NE(doc_->GetPageObject(secondPage), nullptr);
  // Bit 0 stands for plane A, so 0x6, binary 110, has B and C set and must arrive as "BC".
  doc_->GetPageObject(secondPage)->inputPlanes = 0x6;
  ASSERT_EQ(Run(420, {u"e", u"P2"}), 0u);
  EXPECT_EQ(ArgumentsOf(u"xbwInsertDocumentOverlap"),
            (std::vector<std::u16string>{u"e", u"-", u"-", u"-", u"-", u"-", u"P2", u"-", u"BC",
                                         u"<object>"}));
  // The successful call above has to go, or the check for no calls after the two refusals would
  // fail.
  host_.ForgetCalls();
  // The number 2 is refused although "P2" was accepted just before; "Z9" is a text but names no
  // page.
  for (const MacroArgValue& page : {MacroArgValue(int32_t{2}), MacroArgValue(u"Z9")}) {
    EXPECT_EQ(Run(420, {u"e", page}), 0x2020BE9u);
  }
  EXPECT_TRUE(host_.calls.empty());
}

// 635 saves the reference figures: without one in page slot 0 nothing is
// saved; with one the name takes the document format by its extension.
TEST_F(DocumentFilesTest, SavingReferenceFiguresNeedsOneInTheFirstPageSlot) {
  EXPECT_EQ(Run(635, {u"r"}), 0x2020C12u);
  EXPECT_TRUE(host_.calls.empty());
  CTextFrameEditor maker(doc_);
  // The frame record is just a ready figure to put into slot 0; the test looks at whether the slot
  // holds one and not at what it draws.
  std::vector<uint8_t> record = maker.CreateFrameRecord({1000, 1000, 5000, 3000}, 0);
  // A result of 0 would mean that nothing was appended, and the save below would then be refused
  // for the same reason as the first one.
  ASSERT_NE(doc_->AppendFigure(0, record.data()), 0);
  ASSERT_EQ(Run(635, {u"r", u"s1"}), 0u);
  EXPECT_EQ(
      ArgumentsOf(u"xbwSaveReferFig"),
      (std::vector<std::u16string>{u"r.BDD", u"s1", u"-", u"", u"DravikV9.0", u"-", u"<object>"}));
}

// 637 replaces the extension, where 631 would keep ".BDD". With no arguments it raises the
// missing-name error and does not fall back to the document's own file as 631 can.
TEST_F(DocumentFilesTest, SaveTextWritesTheTextExtension) {
  ASSERT_EQ(Run(637, {u"memo.BDD"}), 0u);
  const RecordedCall* call = Call(u"xbwSaveText");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->args.size(), 6u);
  EXPECT_EQ(Text(call->args[0]), u"memo.TXT");
  EXPECT_EQ(Text(call->args[3]), u"Text");
  EXPECT_EQ(Run(637, {}), 0x2020BECu);
}

TEST_F(DocumentFilesTest, LoadRunsTheAutoMacroOnlyAfterALoadThatReturned) {
  // The load and the auto macro each get a wait guidance of their own, and the first has ended
  // before the second begins. The given name "plan" is completed to "plan.BDD".
  ASSERT_EQ(Run(472, {u"plan"}), 0u);
  EXPECT_EQ(log_, (std::vector<std::u16string>{u"1", u"xbwLoad", u"0", u"1",
                                               u"AMAC_ExecuteAutoMacro", u"0"}));
  const RecordedCall* load = Call(u"xbwLoad");
  ASSERT_NE(load, nullptr);
  ASSERT_EQ(load->args.size(), 8u);
  EXPECT_EQ(Text(load->args[0]), u"plan.BDD");
  // The omitted second argument is passed as missing and not as an empty text.
  EXPECT_TRUE(IsMissing(load->args[1]));
  EXPECT_EQ(shared::TypeOfTag(load->args[6].tag), shared::ScriptType::Long);
  EXPECT_EQ(load->args[6].ToLong(), 4);
  EXPECT_EQ(shared::TypeOfTag(load->args[7].tag), shared::ScriptType::Object);
  const RecordedCall* macro = Call(u"AMAC_ExecuteAutoMacro");
  ASSERT_NE(macro, nullptr);
  ASSERT_EQ(macro->args.size(), 2u);
  EXPECT_EQ(macro->args[0].ToLong(), 5);
  EXPECT_EQ(shared::TypeOfTag(macro->args[1].tag), shared::ScriptType::Boolean);
  // The type is checked on the line above because a Long 0 would pass this comparison as well as
  // the Boolean false.
  EXPECT_EQ(macro->args[1].ToLong(), 0);

  // A load the core refuses: its error reaches the macro, the guidance is
  // taken away and no auto macro runs.
  log_.clear();
  host_.ForgetCalls();
  // The handler logs the call and then raises, so log_ shows that the core was reached and that
  // the closing "0" still followed.
  failing_ = u"xbwLoad";
  EXPECT_NE(Run(472, {u"plan"}), 0u);
  EXPECT_EQ(log_, (std::vector<std::u16string>{u"1", u"xbwLoad", u"0"}));
  EXPECT_EQ(Call(u"AMAC_ExecuteAutoMacro"), nullptr);
  // Cleared so that the next load goes through; the forgotten calls make sure that the name read
  // below comes from that load.
  failing_.clear();
  host_.ForgetCalls();
  // The same name with a trailing dot is refused by 631; loading completes it instead.
  EXPECT_EQ(Run(472, {u"a."}), 0u);
  ASSERT_NE(Call(u"xbwLoad"), nullptr);
  EXPECT_EQ(Text(Call(u"xbwLoad")->args[0]), u"a.BDD") << "no second dot";
}

TEST_F(DocumentFilesTest, LoadFormatWithNothingToLoadCallsNothing) {
  const MacroArgValue missing;
  // With the third, fifth and sixth arguments all 0 there is nothing to load. The command succeeds
  // without a call and without showing the wait guidance, which is why log_ stays empty too.
  EXPECT_EQ(Run(474, {u"x", missing, int32_t{0}, missing, int32_t{0}, int32_t{0}}), 0u);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_TRUE(log_.empty());
  // Turning on the fifth argument alone is enough for a call. The third stays 0 in place 2 of the
  // call, and the fifth arrives as nonzero in place 3.
  EXPECT_EQ(Run(474, {u"x", missing, int32_t{0}, missing, int32_t{1}}), 0u);
  const RecordedCall* call = Call(u"xbwLoadFormat");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->args.size(), 6u);
  EXPECT_EQ(Text(call->args[0]), u"x.BDD");
  EXPECT_EQ(call->args[2].ToLong(), 0);
  EXPECT_NE(call->args[3].ToLong(), 0);
}

TEST_F(DocumentFilesTest, APresentTargetIsOverwrittenOnlyWhenTheUserSaysSo) {
  // The file is made with the extension in capitals because 629 turns "p79_present.dxf" into
  // "p79_present.DXF" before it looks for the target; on a file system that minds case the
  // lower-case spelling would not be found.
  const std::string path = "p79_present.DXF";
  { std::ofstream(path) << "x"; }
  // The overwrite question's default answer (6) ends the save quietly.
  EXPECT_EQ(Run(629, {u"p79_present.dxf"}), 0u);
  // The user's no is not an error: the command returns 0, and only the absent call shows that
  // nothing was saved.
  EXPECT_EQ(Call(u"xbwSaveArea"), nullptr);
  ASSERT_EQ(Inquiries(), (std::vector<LONG>{0x2020E69}));
  // Removed so that the second run does not ask about overwriting and the read-only question
  // stands alone.
  std::remove(path.c_str());
  // Without the file the save goes on; the read-only question's default
  // (5) lets it.
  EXPECT_EQ(Run(629, {u"p79_present.dxf", int32_t{1}}), 0u);
  // The list still holds the question of the first run, since the sink was not cleared; the second
  // run added only 0x2021127.
  EXPECT_EQ(Inquiries(), (std::vector<LONG>{0x2020E69, 0x2021127}));
  const RecordedCall* call = Call(u"xbwSaveArea");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(Text(call->args[0]), u"p79_present.DXF");
  EXPECT_EQ(Text(call->args[5]), u"DXF");
}

// A present target: 631 asks 0x2020ECC (default yes) for the document's own
// file and 0x2020E69 (default no) for another; 627 and 633 ask only for
// another file; 637 always asks. The default no ends the save quietly.
TEST_F(DocumentFilesTest, OverwriteQuestionsDependOnTheCommandAndTheName) {
  const std::string own = "p79_own.TXT";
  const std::string other = "p79_other.TXT";
  // Each stream is a temporary that closes at the end of its statement, so both files are on disk
  // before the first command looks for them.
  for (const std::string& path : {own, other}) std::ofstream(path) << "x";
  doc_->GetFile()->SetFullName(u"p79_own.TXT");
  // The name alone does not make this the document's file; a document still marked as new counts
  // as having none.
  doc_->GetFile()->State().Set(CDocumentFileState::kIsNew, false);
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
    const char16_t* function;
    std::vector<LONG> asked;
    bool saved;
  } cases[] = {
      {631, {}, u"xbwSaveAs", {0x2020ECC}, true},
      {631, {u"p79_other.TXT"}, u"xbwSaveAs", {0x2020E69}, false},
      {627, {u"p79_own.TXT"}, u"xbwSaveArea", {}, true},
      {627, {u"p79_other.TXT"}, u"xbwSaveArea", {0x2020E69}, false},
      {633, {u"p79_own.TXT"}, u"xbwSavePage", {}, true},
      {633, {u"p79_other.TXT"}, u"xbwSavePage", {0x2020E69}, false},
      {637, {u"p79_own.TXT"}, u"xbwSaveText", {0x2020E69}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " " << c.args.size());
    host_.ForgetCalls();
    // Without clearing the sink, the questions of the earlier rows would be counted for this one.
    sink_->Clear();
    // The code is 0 in every row, saved or not, so the call itself has to be looked for below.
    EXPECT_EQ(Run(c.number, c.args), 0u);
    EXPECT_EQ(Inquiries(), c.asked);
    EXPECT_EQ(Call(c.function) != nullptr, c.saved);
  }
  for (const std::string& path : {own, other}) std::remove(path.c_str());
}

// The user's answers: the read-only question goes on only on 5 (else
// 0x2020CE9), the overwrite question stops quietly on 6 and -1.
TEST_F(DocumentFilesTest, AnswersToTheSaveQuestions) {
  const std::string present = "p79_answer.BDD";
  std::ofstream(present) << "x";
  // Connected in addition to sink_, which stays connected from SetUp; this one only supplies the
  // answers.
  auto* answering = new AnsweringSink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, answering, &cookie), S_OK);
  const MacroArgValue missing;
  // File and flag are paired so that one question is asked in each row: the absent file with the
  // flag 1 brings the read-only question, and the present file with the flag 0 brings the
  // overwrite question. For the latter both 5 and 7 let the save go on.
  const struct {
    const char16_t* file;
    int32_t readOnly;
    LONG answer;
    uint32_t code;
    bool saved;
  } cases[] = {
      {u"p79_absent.BDD", 1, 6, 0x2020CE9u, false}, {u"p79_absent.BDD", 1, -1, 0x2020CE9u, false},
      {u"p79_absent.BDD", 1, 5, 0u, true},          {u"p79_answer.BDD", 0, 6, 0u, false},
      {u"p79_answer.BDD", 0, -1, 0u, false},        {u"p79_answer.BDD", 0, 5, 0u, true},
      {u"p79_answer.BDD", 0, 7, 0u, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.readOnly << " " << c.answer);
    host_.ForgetCalls();
    // The sink writes this value during the command, so it must be set before Run.
    answering->answer = c.answer;
    EXPECT_EQ(Run(631, {c.file, missing, missing, missing, missing, c.readOnly}), c.code);
    EXPECT_EQ(Call(u"xbwSaveAs") != nullptr, c.saved);
  }
  // Disconnected first, so that releasing this test's own reference comes after the document has
  // let go of the sink.
  OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie);
  answering->Release();
  std::remove(present.c_str());
}

TEST_F(DocumentFilesTest, BackupOptionsAreCheckedBeforeAnythingIsSent) {
  // 200 is refused in the place of the interval, where the next test shows 120 accepted.
  EXPECT_EQ(Run(32, {int32_t{1}, int32_t{0}, int32_t{1}, int32_t{200}}), 0x2020BE9u);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(Run(32, {int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(Run(32, {int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{2}}), 0x2020BE9u);
  // Not even the stored settings were asked for, so a refused option cannot leave them half
  // changed.
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(DocumentFilesTest, BackupOptionsKeepWhatIsOmittedAndReadByName) {
  // The values for keys 1 to 5, with key 1 at index 0.
  const int32_t stored[] = {1, 2, 1, 30, 5};
  std::vector<int32_t> written;
  // One handler serves both directions: with 50 as first argument the command wants the stored
  // settings filled in, and otherwise it hands over a record to be stored. The record comes by
  // reference, so it is resolved first; members set on it are then seen by the command when the
  // call returns.
  host_.handlers[u"Drav_OldMacIF"] = [&](const RecordedCall& call, SprValue*) {
    // The core fills the caller's record through the reference.
    auto* record =
        static_cast<shared::ScriptValue*>(const_cast<SprValue*>(SprValueResolve(&call.args[1])));
    for (int32_t key = 1; key <= 5; ++key) {
      const shared::ScriptArg keyArg = shared::ScriptArg::InitLong(key);
      const shared::ScriptArg* keys[] = {&keyArg};
      if (call.args[0].ToLong() == 50) {
        shared::SetRecordMember(record, shared::ScriptArg::InitLong(stored[key - 1]), 1, keys);
      } else {
        shared::OwnedScriptValue value;
        // A member that is absent is noted as -1, which keeps it apart from a stored 0.
        written.push_back(shared::GetRecordMember(*record, &value, 1, keys) ? value.ToLong() : -1);
      }
    }
  };
  const MacroArgValue missing;
  // 32 reads the settings, replaces what was given and writes all five back: 0 and 120 are new,
  // while 2, 1 and 5 come from stored.
  ASSERT_EQ(Run(32, {int32_t{0}, missing, missing, int32_t{120}}), 0u);
  EXPECT_EQ(written, (std::vector<int32_t>{0, 2, 1, 120, 5}));
  MacroCommandResult* result = nullptr;
  // The handler does not change stored, so 320 reports the interval 30 and not the 120 written
  // just before.
  ASSERT_EQ(Run(320, {}, &result), 0u);
  const char16_t* names[] = {u"保存時バックアップ", u"自動バックアップ", u"確認",
                             u"バックアップ間隔", u"操作を止めてから"};
  // Key 2 holds 2 but is reported as 0, while 32 above wrote the same 2 back unchanged. The other
  // four values are reported as stored.
  const int32_t reported[] = {1, 0, 1, 30, 5};
  ASSERT_EQ(result->ArrayElements().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // The result array is subscripted by the item's name and not by a number, so a changed name
    // shows as a missing element.
    const std::vector<MacroSubscript> at{std::u16string(names[i])};
    ASSERT_EQ(result->ArrayElements().count(at), 1u) << i;
    EXPECT_EQ(std::get<int32_t>(result->ArrayElements().at(at).value), reported[i]) << i;
  }
  result->Release();
}

// A core whose settings hold no delay (key 5): an omitted delay takes the
// interval, the given one or the one read.
TEST_F(DocumentFilesTest, AnUnreadableDelayTakesTheInterval) {
  std::vector<int32_t> written;
  host_.handlers[u"Drav_OldMacIF"] = [&](const RecordedCall& call, SprValue*) {
    auto* record =
        static_cast<shared::ScriptValue*>(const_cast<SprValue*>(SprValueResolve(&call.args[1])));
    for (int32_t key = 1; key <= 5; ++key) {
      const shared::ScriptArg keyArg = shared::ScriptArg::InitLong(key);
      const shared::ScriptArg* keys[] = {&keyArg};
      if (call.args[0].ToLong() == 50) {
        // Key 5 is left out of the record; the other keys get ten times their number, so the
        // interval read is 40.
        if (key < 5)
          shared::SetRecordMember(record, shared::ScriptArg::InitLong(10 * key), 1, keys);
      } else {
        shared::OwnedScriptValue value;
        written.push_back(shared::GetRecordMember(*record, &value, 1, keys) ? value.ToLong() : -1);
      }
    }
  };
  const MacroArgValue missing;
  ASSERT_EQ(Run(32, {missing, missing, missing, int32_t{45}}), 0u);
  // The omitted delay follows the given interval 45 and not the stored 40. The 10, 20 and 30 read
  // from the settings go back as they are, although a given 2 is refused as a switch.
  EXPECT_EQ(written, (std::vector<int32_t>{10, 20, 30, 45, 45}));
  // The handler appends, so the five values of the first run must go before the second is
  // compared.
  written.clear();
  ASSERT_EQ(Run(32, {}), 0u);
  EXPECT_EQ(written, (std::vector<int32_t>{10, 20, 30, 40, 40}));
}

TEST_F(DocumentFilesTest, DocumentFileNameSelectors) {
  for (const MacroArgValue& selector :
       {MacroArgValue(int32_t{3}), MacroArgValue(int32_t{0}), MacroArgValue()}) {
    EXPECT_EQ(Run(1426, {selector}), 0x2020BE9u) << "no selector 1 or 2";
  }
  // Only the name is set and the document stays marked as new. That is enough for 1426, which just
  // reads the name.
  doc_->GetFile()->SetFullName(u"C:\\work\\plan.BDD");
  for (int32_t selector : {1, 2}) {
    MacroCommandResult* result = nullptr;
    ASSERT_EQ(Run(1426, {selector}, &result), 0u);
    // Selector 1 gives the full path and 2 the name without its directory.
    EXPECT_EQ(std::get<std::u16string>(result->ReturnValue().value),
              selector == 1 ? u"C:\\work\\plan.BDD" : u"plan.BDD");
    result->Release();
  }
  // Still refused although a full name was set above, because the document is still marked as new.
  EXPECT_EQ(Run(631, {}), 0x2020CC5u) << "a new document has no file to save to";
}

TEST_F(DocumentFilesTest, InformationNamesItsSeventeenItemsInOrder) {
  // The properties are filled directly through the library, so that 342 is checked against known
  // values and not against what another command wrote. The items left out show how absent ones are
  // reported.
  HDOCPROP own = doc_->GetFile()->GetDocumentProperties();
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(DocPropSetText(own, 29, u"plan.BDD"), 0);
  ASSERT_EQ(DocPropSetDuration(own, 12, {1, 2, 3, 4}), 0);
  ASSERT_EQ(DocPropSetDate(own, 10, {2026, 12, 4, 9, 5, 7}), 0);
  ASSERT_EQ(DocPropSetNumber(own, 33, 12), 0);
  const MacroArgValue missing;
  // The missing first argument selects the document's own information; the second is a list of
  // name and value pairs, here with one pair.
  ASSERT_EQ(Run(182, {missing, MacroArgValue(MacroArgValue::Array{
                                   MacroArgValue(MacroArgValue::Array{u"見出し", u"計画"})})}),
            0u);
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(342, {}, &result), 0u);
  const char16_t* names[] = {u"ファイル名",   u"ディレクトリ名", u"作成者",     u"作成日付",
                             u"作成時刻",     u"見出し",         u"キーワード", u"前回更新者",
                             u"前回更新日付", u"前回更新時刻",   u"更新回数",   u"総編集時間",
                             u"前回印刷日付", u"前回印刷時刻",   u"用紙サイズ", u"総ページ数",
                             u"現在編集者"};
  auto at = [&](int32_t k, int32_t j) {
    // The first subscript is the item from 1 to 17; the second is 1 for its name and 2 for its
    // value.
    const std::vector<MacroSubscript> key{k, j};
    const auto found = result->ArrayElements().find(key);
    return found == result->ArrayElements().end() ? std::u16string(u"<none>")
                                                  : std::get<std::u16string>(found->second.value);
  };
  // Seventeen items with a name and a value each give 34 elements, absent items included.
  ASSERT_EQ(result->ArrayElements().size(), 34u);
  for (int32_t k = 1; k <= 17; ++k) EXPECT_EQ(at(k, 1), names[k - 1]) << k;
  EXPECT_EQ(at(1, 2), u"plan.BDD");
  EXPECT_EQ(at(2, 2), u"") << "an item not present";
  EXPECT_EQ(at(13, 2), u"") << "a date not present: its date";
  EXPECT_EQ(at(14, 2), u"") << "and its time";
  // One stored date fills two items. The month and day are padded to two digits, as in "12/04";
  // the hour is not, as in "9:05:07".
  EXPECT_EQ(at(4, 2), u"2026/12/04");
  EXPECT_EQ(at(5, 2), u"9:05:07");
  EXPECT_EQ(at(6, 2), u"計画") << "the title 182 wrote";
  EXPECT_EQ(at(11, 2), u"12");
  // 86400 + 7200 + 180 + 4 = 93784.
  EXPECT_EQ(at(12, 2), u"93784") << "1 day 2 h 3 min 4 s in seconds";
  result->Release();
  EXPECT_EQ(Run(182, {}), 0x2020BECu);
}

// 182 and 342 on a file read the properties the file keeps in its own
// storage and 182 writes its change back into the file; the fixture makes
// files holding only those properties, as a save writes them.
class DocumentFileInformationTest : public DocumentFilesTest {
 protected:
  void SetUp() override {
    DocumentFilesTest::SetUp();
    // The probe is shared by the whole program, so a failure planned by an earlier test must not
    // reach this one.
    BwDocProbe().Reset();
    folder_ = testsupport::TempRoot() + "/document-information";
    // Files left by a run that was broken off would otherwise still be there, and one test depends
    // on a file being absent.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Planned failures are dropped before the document is closed, so that closing meets the
    // library in its normal state.
    BwDocProbe().Reset();
    doc_->GetFile()->State().xbwCheckPasswordResult = 0;
    std::filesystem::remove_all(folder_);
    DocumentFilesTest::TearDown();
  }
  std::u16string FileNamed(const std::string& name) const {
    // The commands take a Windows path, while std::filesystem works on the Linux path of the same
    // folder.
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  // A file whose properties hold the title and the password.
  std::u16string MakeFile(const std::string& name, const char16_t* title,
                          const char16_t* password) {
    const std::u16string file = FileNamed(name);
    VdaHandle root = kVdaNoHandle;
    EXPECT_EQ(VdaOpenFile(file.c_str(), kVdaFileCreate, &root), 0);
    IStorage* storage = nullptr;
    EXPECT_EQ(VdaOrd71(root, kVdaInterfaceWrite, &storage), 0);
    HDOCPROP properties = DocPropCreate();
    EXPECT_EQ(DocPropSetText(properties, 9, title), 0);
    EXPECT_EQ(DocPropSetPassword(properties, password), 0);
    // The order matters: the properties go into the storage, the storage is released, and the
    // commit then puts the change into the file. An empty password gives a file that 182 changes
    // without asking for one.
    EXPECT_EQ(DocPropWriteToStorage(properties, storage), 0);
    DocPropFree(properties);
    if (storage) storage->Release();
    EXPECT_EQ(VdaCommitFile(root), 0);
    VdaOrd61(root);
    return file;
  }
  // The text item of the properties the file holds ("<none>" when absent,
  // "<unreadable>" when the file cannot be read).
  static std::u16string ItemInFile(const std::u16string& file, int item) {
    VdaHandle root = kVdaNoHandle;
    if (VdaOpenFile(file.c_str(), kVdaFileRead, &root) != 0) return u"<unreadable>";
    IStorage* storage = nullptr;
    std::u16string text = u"<unreadable>";
    HDOCPROP properties = DocPropCreate();
    if (VdaOrd71(root, kVdaInterfaceRead, &storage) == 0 &&
        DocPropReadFromStorage(properties, storage) == 0) {
      if (DocPropGetText(properties, item, &text) != 0) text = u"<none>";
    }
    DocPropFree(properties);
    if (storage) storage->Release();
    VdaOrd61(root);
    return text;
  }
  static bool ProtectedWith(const std::u16string& file, const char16_t* password) {
    VdaHandle root = kVdaNoHandle;
    if (VdaOpenFile(file.c_str(), kVdaFileRead, &root) != 0) return false;
    IStorage* storage = nullptr;
    HDOCPROP properties = DocPropCreate();
    // The comparisons with 1 matter: an error code of the library is also nonzero and would
    // otherwise count as protected. The chain stops at the first failure, so storage can still be
    // null below.
    const bool is = VdaOrd71(root, kVdaInterfaceRead, &storage) == 0 &&
                    DocPropReadFromStorage(properties, storage) == 0 &&
                    DocPropIsProtected(properties) == 1 &&
                    DocPropCheckPassword(properties, password) == 1;
    DocPropFree(properties);
    if (storage) storage->Release();
    VdaOrd61(root);
    return is;
  }
  // Reads the value of item 6, the title. 342 asks for no password, so this also works on a
  // protected file.
  std::u16string TitleBy342(const std::u16string& file) {
    MacroCommandResult* result = nullptr;
    if (Run(342, {file}, &result) != 0) return u"<refused>";
    const std::vector<MacroSubscript> titleAt{int32_t{6}, int32_t{2}};
    std::u16string title = std::get<std::u16string>(result->ArrayElements().at(titleAt).value);
    result->Release();
    return title;
  }
  static MacroArgValue Pairs(const char16_t* name, const char16_t* value) {
    // 182 expects a list of pairs, so even a single pair is an array inside an array.
    return MacroArgValue(MacroArgValue::Array{MacroArgValue(MacroArgValue::Array{name, value})});
  }
  // The container's handler of xbwInquirePassword: it puts offered (when
  // set) on the document-property object it receives, and answers
  // checkResult_.
  void HandlePasswordRequests() {
    // This replaces the handler from SetUp, so log_ no longer receives the wait guidance in a test
    // that calls this; such a test has to look at sink_ instead.
    sink_->onEvent = [this](DISPID id) {
      if (id != kEventXbwInquirePassword) return;
      const VARIANT& properties = sink_->events.back().args.at(0);
      ASSERT_EQ(properties.vt, VT_DISPATCH);
      if (offered_) {
        // GetIDsOfNames takes a pointer to writable characters, so the name is a local array and
        // not a literal.
        OLECHAR name[] = u"Password";
        LPOLESTR names[] = {name};
        DISPID member = 0;
        ASSERT_EQ(properties.pdispVal->GetIDsOfNames(IID_NULL, names, 1, 0, &member), S_OK);
        VARIANT value;
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(offered_);
        // Automation requires the new value of a property put to be a named argument with this
        // identifier; without it the call is not a valid put.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&value, &named, 1, 1};
        EXPECT_EQ(properties.pdispVal->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params,
                                              nullptr, nullptr, nullptr),
                  S_OK);
        // The caller keeps ownership of the string it passes, so it is freed here after the put.
        VariantClear(&value);
      }
      // Set while the event is still running, because the command looks at it once the event
      // returns. It is also set when nothing was offered: accepting without a password must still
      // fail.
      doc_->GetFile()->State().xbwCheckPasswordResult = checkResult_;
    };
  }

  std::string folder_;
  // Null means that the container leaves the password on the object alone.
  const char16_t* offered_ = nullptr;
  int32_t checkResult_ = 0;
};

// A password the file commands stored in the file protects its properties
// from 182: a refused password asks 0x2020EE8 (when one was given) and then
// the container, and fails with 0x2020CC8 and no change to the file; the
// right one, given or put by the container's handler, writes the title
// into the file and keeps the protection.
TEST_F(DocumentFileInformationTest, AFilesPasswordProtectsItsInformation) {
  HandlePasswordRequests();
  const MacroArgValue missing;
  // The fourth row offers the right password but answers 0, and the command still fails: the
  // container's consent is needed as well as a matching password.
  const struct {
    const char* what;
    MacroArgValue password;
    const char16_t* offered;
    int32_t checkResult;
    uint32_t code;
    std::vector<LONG> asked;
  } cases[] = {
      {"a wrong password", u"wrong", nullptr, 0, 0x2020CC8u, {0x2020EE8}},
      {"none, the container gives none", missing, nullptr, 1, 0x2020CC8u, {}},
      {"none, the container gives a wrong one", missing, u"wrong", 1, 0x2020CC8u, {}},
      {"none, the container cancels", missing, u"pw", 0, 0x2020CC8u, {}},
      {"a wrong one, the container gives the right one", u"wrong", u"pw", 1, 0u, {0x2020EE8}},
      {"none, the container gives the right one", missing, u"pw", 1, 0u, {}},
      {"the right password", u"pw", nullptr, 0, 0u, {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a new file, since a row that succeeds changes the title the next one expects
    // to be "old".
    const std::u16string file = MakeFile("locked" + std::to_string(++n) + ".BDD", u"old", u"pw");
    sink_->Clear();
    offered_ = c.offered;
    checkResult_ = c.checkResult;
    EXPECT_EQ(Run(182, {file, Pairs(u"見出し", u"鍵"), c.password}), c.code);
    EXPECT_EQ(Inquiries(), c.asked);
    // The container is asked once in each row except the last, where the given password is right.
    // A wrong password from the container does not bring a second request.
    EXPECT_EQ(sink_->CountOf(kEventXbwInquirePassword),
              c.code == 0 && c.offered == nullptr ? 0u : 1u);
    EXPECT_EQ(ItemInFile(file, 9), c.code == 0 ? u"鍵" : u"old");
    EXPECT_EQ(TitleBy342(file), c.code == 0 ? u"鍵" : u"old");
    // Checked after failures and successes alike, since writing the properties back must not drop
    // the password.
    EXPECT_TRUE(ProtectedWith(file, u"pw"));
  }
}

// 182 on the document's own file changes the file and the document's own
// information, which the document's next save writes; another file's
// change stays in that file.
TEST_F(DocumentFileInformationTest, TheDocumentsOwnFileChangesWithItsInformation) {
  const std::u16string own = MakeFile("own.BDD", u"old", u"");
  const std::u16string other = MakeFile("other.BDD", u"old", u"");
  doc_->GetFile()->SetFullName(own);
  doc_->GetFile()->State().Set(CDocumentFileState::kIsNew, false);
  const auto ownTitle = [&] {
    MacroCommandResult* result = nullptr;
    EXPECT_EQ(Run(342, {}, &result), 0u);
    const std::vector<MacroSubscript> titleAt{int32_t{6}, int32_t{2}};
    std::u16string title = std::get<std::u16string>(result->ArrayElements().at(titleAt).value);
    result->Release();
    return title;
  };
  ASSERT_EQ(Run(182, {other, Pairs(u"見出し", u"別")}), 0u);
  EXPECT_EQ(ItemInFile(other, 9), u"別");
  // Empty and not "old": a change to another file does not touch the document's information, and
  // setting the full name did not load the title from the document's file.
  EXPECT_EQ(ownTitle(), u"");
  ASSERT_EQ(Run(182, {own, Pairs(u"見出し", u"新")}), 0u);
  EXPECT_EQ(ItemInFile(own, 9), u"新");
  EXPECT_EQ(ownTitle(), u"新");
  // Puts the document back to unnamed and new, as SetUp left it, before TearDown closes it.
  doc_->GetFile()->SetFullName(u"");
  doc_->GetFile()->State().Set(CDocumentFileState::kIsNew, true);
}

// An error answer of the library to "is the file protected" or "is the
// password right" raises the library's code and leaves the file as it
// was; it never counts as "not protected".
TEST_F(DocumentFileInformationTest, AnErrorOfThePasswordQueriesRefuses) {
  // This file has no password, so the command would succeed if the failing protection query were
  // taken for a no.
  const std::u16string open = MakeFile("open.BDD", u"old", u"");
  const std::u16string locked = MakeFile("locked.BDD", u"old", u"pw");
  const struct {
    const char* entry;
    const std::u16string& file;
  } cases[] = {{"DocPropIsProtected", open}, {"DocPropCheckPassword", locked}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    BwDocProbe().Reset();
    BwDocProbe().PlanFailure(c.entry, -3);
    // The code differs from 0x2020CC8, which stands for a refused password, so a macro can tell a
    // library error from a wrong password.
    EXPECT_EQ(Run(182, {c.file, Pairs(u"見出し", u"x"), u"pw"}), 0x2020CCBu);
    // ItemInFile reads the file through the same library, so the planned failure has to go first.
    BwDocProbe().Reset();
    EXPECT_EQ(ItemInFile(c.file, 9), u"old");
  }
}

// The information of another file: written by 182 into the file, read back
// by 342; a file that is missing or is no document file, a refused write
// and a getter's failure other than "not present" raise 0x2020BC2, and the
// document's own properties are not the file's.
TEST_F(DocumentFileInformationTest, InformationOfAnotherFileIsWrittenAndReadBack) {
  const std::u16string file = MakeFile("info.BDD", u"", u"");
  ASSERT_EQ(Run(182, {file, Pairs(u"キーワード", u"森")}), 0u);
  ASSERT_EQ(Run(182, {file, Pairs(u"未知", u"x")}), 0u) << "other names are ignored";
  EXPECT_EQ(ItemInFile(file, 24), u"森");
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(342, {file}, &result), 0u);
  const std::vector<MacroSubscript> keywords{int32_t{7}, int32_t{2}};
  EXPECT_EQ(std::get<std::u16string>(result->ArrayElements().at(keywords).value), u"森");
  result->Release();
  // Cleared after the release, so that the pointer to the freed result is not kept if the next Run
  // is refused.
  result = nullptr;
  ASSERT_EQ(Run(342, {}, &result), 0u);
  EXPECT_EQ(std::get<std::u16string>(result->ArrayElements().at(keywords).value), u"")
      << "the document's own properties hold no keywords";
  result->Release();

  const std::u16string missingFile = FileNamed("none.BDD");
  EXPECT_EQ(Run(182, {missingFile, Pairs(u"見出し", u"x")}), 0x2020BC2u);
  EXPECT_EQ(Run(342, {missingFile}), 0x2020BC2u);
  // 182 opens an existing file and does not create one, so a mistyped name leaves nothing behind.
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/none.BDD")) << "182 makes no file";
  { std::ofstream(folder_ + "/plain.BDD") << "not a document"; }
  // This file exists but has no document storage inside; both commands answer as they do for a
  // missing file.
  EXPECT_EQ(Run(182, {FileNamed("plain.BDD"), Pairs(u"見出し", u"x")}), 0x2020BC2u);
  EXPECT_EQ(Run(342, {FileNamed("plain.BDD")}), 0x2020BC2u);
  BwDocProbe().PlanFailure("DocPropSetText", -3);
  EXPECT_EQ(Run(182, {file, Pairs(u"見出し", u"x")}), 0x2020BC2u);
  // The title was empty from the start, so an empty text proves that the refused one was not
  // written.
  EXPECT_EQ(ItemInFile(file, 9), u"") << "a refused write changes nothing";
  BwDocProbe().PlanFailure("DocPropGetNumber", -3);
  EXPECT_EQ(Run(342, {file}), 0x2020BC2u) << "a getter's failure";
  BwDocProbe().Reset();
}

// The file commands of a document activated in the host's container with
// a view: the container offers its automation object, and says whether it
// runs the document embedded.
class DocumentFilesInViewTest : public ViewTest {
 protected:
  // The container's properties are set before the document is made and activated, so they are in
  // place when it first asks for them. Each call builds a new document in the same container.
  void Start(bool embedded) {
    VARIANT object;
    object.vt = VT_DISPATCH;
    // The variant is not cleared afterwards: hostObject_ belongs to the fixture, and the variant
    // holds no reference of its own.
    object.pdispVal = &hostObject_;
    container->SetCustomAmbient(kBwAmbientHostObject, object);
    VARIANT flag;
    flag.vt = VT_BOOL;
    flag.boolVal = embedded ? VARIANT_TRUE : VARIANT_FALSE;
    container->SetCustomAmbient(kBwAmbientEmbedded, flag);
    doc_ = std::make_unique<ViewTestDocument>(*container);
    view_ = doc_->Activate();
    ASSERT_NE(view_, nullptr);
    // Makes the view the document's active one, which is where the target pane and the prohibited
    // operations are looked up.
    doc_->get()->SetActiveView(view_);
    commands_ = MacroCommandsOf(doc_->get());
    ASSERT_NE(commands_, nullptr);
    TheDravApp().SetHostScriptObject(&host_);
  }
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    // The document goes before ViewTest takes down the container it is sited in.
    doc_.reset();
    ViewTest::TearDown();
  }
  // Works as Run in DocumentFilesTest, but always releases the result, since the tests here look
  // only at the code and the calls.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values) {
    auto* args = new MacroCommandArgs(std::move(values));
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { commands_->Execute(number, args, result); });
    args->Release();
    result->Release();
    return code;
  }
  // The document has a file of its own.
  void GiveFile(const char16_t* name) {
    doc_->get()->GetFile()->SetFullName(name);
    doc_->get()->GetFile()->State().Set(CDocumentFileState::kIsNew, false);
  }

  HostObjectStandIn hostObject_{nullptr};
  std::unique_ptr<ViewTestDocument> doc_;
  CDravView* view_ = nullptr;
  CMacroCommandSet* commands_ = nullptr;
  bindingtest::RecordingScriptObject host_;
};

// 631 without a name saves the document's own file: refused while the view
// forbids the command, for a document without a file, and for a document
// run embedded, which saves a copy under a name given.
TEST_F(DocumentFilesInViewTest, SaveAsWithoutANameNeedsTheCommandAFileAndAWindowOfItsOwn) {
  Start(false);
  // Makes sure that the container's object is reachable, so the refusals below cannot come from
  // its absence.
  ScriptObjectRef containerObject(GetHostDispatchObject(doc_->get()));
  ASSERT_TRUE(containerObject);
  view_->ProhibitOperation(0x202006C);
  // The document has no file at this point either, so this code shows that the prohibition is
  // checked before the file.
  EXPECT_EQ(Run(631, {}), 0x2021233u);
  view_->AllowOperation(0x202006C);
  EXPECT_EQ(Run(631, {}), 0x2020CC5u);
  EXPECT_TRUE(host_.calls.empty());
  GiveFile(u"p79_own.BDD");
  EXPECT_EQ(Run(631, {}), 0u);
  ASSERT_EQ(host_.calls.size(), 1u);
  EXPECT_EQ(host_.calls[0].name, u"xbwSaveAs");
}

TEST_F(DocumentFilesInViewTest, AnEmbeddedDocumentSavesACopyUnderAGivenName) {
  Start(true);
  GiveFile(u"p79_own.BDD");
  // The document has a file of its own, with which 631 succeeds in the test above; being embedded
  // is the only reason for this refusal.
  EXPECT_EQ(Run(631, {}), 0x20211FBu);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(Run(631, {u"p79_copy"}), 0u);
  ASSERT_EQ(host_.calls.size(), 1u);
  // An embedded document uses another core function than xbwSaveAs for the same command.
  EXPECT_EQ(host_.calls[0].name, u"xbwSaveCopyAs");
}

// 420 without per-page planes takes the active pane's input planes.
TEST_F(DocumentFilesInViewTest, InsertHereTakesThePanesInputPlanes) {
  Start(false);
  doc_->get()->MemberState().pageRegist = 0;
  CEditPane* pane = commands_->GetTargetPane();
  ASSERT_NE(pane, nullptr);
  // 0x5 is binary 101, which sets planes A and C and gives the text "AC".
  pane->SetInputPlaneMask(0x5);
  ASSERT_EQ(Run(420, {u"e"}), 0u);
  ASSERT_EQ(host_.calls.size(), 1u);
  shared::CScriptString text;
  // The planes are the ninth argument of the call, the last before the container's object.
  host_.calls[0].args[8].ToScriptString(text);
  EXPECT_EQ(std::u16string(text.Text()), u"AC");
}

// The page-figure command reads the same container state as 631: a
// document run embedded hides the figure after the page's leading marked
// figures (none here: the first figure) from macros; the container's
// full-editing switch alone hides nothing.
TEST_F(DocumentFilesInViewTest, OnlyAnEmbeddedDocumentHidesTheFigureAfterTheLeadingMarkedOnes) {
  const uint32_t kHiddenFigure = 0x202123B;
  // The full-editing switch is on in both rounds, so the embedded state is the only difference
  // between them.
  for (bool embedded : {false, true}) {
    SCOPED_TRACE(embedded);
    Start(embedded);
    VARIANT on;
    on.vt = VT_BOOL;
    on.boolVal = VARIANT_TRUE;
    container->SetCustomAmbient(kBwAmbientFullEditing, on);
    CDravDoc* doc = doc_->get();
    const int page = doc->GetFirstPageIndex();
    figtest::Bytes line = figtest::Line(0, 0, 400, 0);
    // The result 1 is the figure's number on the page, the one the command below asks for.
    ASSERT_EQ(doc->AppendFigure(page, line.data()), 1);
    EXPECT_EQ(Run(348, {MacroArgValue(std::u16string(u"P1")), int32_t{1}}),
              embedded ? kHiddenFigure : 0u);
    // The first round's document must be gone before Start changes the container's answers and
    // makes the next one.
    doc_.reset();
  }
}

}  // namespace
