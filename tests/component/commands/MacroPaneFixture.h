// The fixtures of the numbered macro command tests over a document
// activated in its view: commands run as a macro runs them (the arguments
// as run-time values, coordinate and figure data objects made as the macro
// makes them, the result read back from the result object), and what
// groups of tests add to that: the selection and figure data values
// (MacroPaneTest), lines drawn through the macro line command and the
// host's old-macro interface recorded (MacroEditTest), figures drawn on the
// target pane (MacroDrawingTest), and tagged figures on pages with the
// document's questions answered (MacroPaneCommandTest).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "shell/ComponentIds.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "MacroCommandTestSupport.h"
#include "RecordingScriptObject.h"
#include "interaction/SelectionManager.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/MacroValueObjects.h"
#include "com/SimpleUnknown.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"

// The document activated in its view, its command set and target pane.
class MacroActiveViewTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    ASSERT_TRUE(kMacroValueClassesRegistered);
    Doc()->SetActiveView(view);
    commands = MacroCommandsOf(Doc());
    ASSERT_NE(commands, nullptr);
    pane = commands->GetTargetPane();
    ASSERT_NE(pane, nullptr);
    const RECT v = pane->GetVisibleRect();
    middle = {(v.left + v.right) / 2, (v.top + v.bottom) / 2};
  }

  CDravDoc* Doc() const { return doc_->get(); }

  // A coordinate object of a document point, in user units.
  MacroArgValue At(FDMPOINT p) const {
    IScriptObject* object = NewScriptRecordObject();
    const shared::ScriptArg x = shared::ScriptArg::InitDouble(Doc()->ToUserXReal(p.x));
    const shared::ScriptArg y = shared::ScriptArg::InitDouble(Doc()->ToUserYReal(p.y));
    const shared::ScriptArg* xs[] = {&x};
    const shared::ScriptArg* ys[] = {&y};
    shared::PutPropertyByName(object, u"X", 1, xs);
    shared::PutPropertyByName(object, u"Y", 1, ys);
    return MacroArgValue(static_cast<IUnknown*>(object));
  }
  // An array argument of coordinate objects.
  MacroArgValue Points(const std::vector<FDMPOINT>& points) const {
    MacroArgValue::Array array;
    for (const FDMPOINT& p : points) array.push_back(At(p));
    return MacroArgValue(std::move(array));
  }
  static MacroArgValue Numbers(std::initializer_list<int32_t> numbers) {
    MacroArgValue::Array array;
    for (int32_t n : numbers) array.emplace_back(n);
    return MacroArgValue(array);
  }

  // Runs a command as "MC" does; the raised code. The argument and result
  // objects are handed to the caller when asked for, else released.
  uint32_t RunCommand(int32_t number, std::vector<MacroArgValue> values,
                      MacroCommandResult** keptResult, MacroCommandArgs** keptArgs = nullptr) {
    auto* args = new MacroCommandArgs(values);
    ReleaseMade(values);
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result); });
    if (keptArgs) {
      *keptArgs = args;
    } else {
      args->Release();
    }
    if (keptResult) {
      *keptResult = result;
    } else {
      result->Release();
    }
    return code;
  }
  // The argument object keeps its own references to the objects At made.
  static void ReleaseMade(const std::vector<MacroArgValue>& values) {
    for (const MacroArgValue& v : values) {
      if (auto* object = std::get_if<IUnknown*>(&v.value)) (*object)->Release();
      if (auto* array = std::get_if<MacroArgValue::Array>(&v.value)) ReleaseMade(*array);
    }
  }

  int FiguresOnPage() const { return Doc()->GetFigureCount(pane->GetCurrentPage()); }

  CMacroCommandSet* commands = nullptr;
  CEditPane* pane = nullptr;
  FDMPOINT middle{};
};

// The selection and figure data values.
class MacroPaneTest : public MacroActiveViewTest {
 protected:
  void SetUp() override {
    MacroActiveViewTest::SetUp();
    page = pane->GetCurrentPage();
  }

  CSelectionManager* Selection() const { return Doc()->GetSelectionManager(); }
  int SelectedCount() const {
    return Selection()->GetSelectionCount(CSelectionManager::kCurrentSlot);
  }

  // A figure data object holding a copy of the record.
  static MacroArgValue Data(const std::vector<uint8_t>& record) {
    return MacroArgValue(static_cast<IUnknown*>(NewFigureDataOf(record)));
  }

  // The record a figure data result holds.
  static std::vector<uint8_t> RecordOf(const MacroResultValue& value) {
    std::vector<uint8_t> record(28000);
    auto* const* object = std::get_if<IUnknown*>(&value.value);
    if (!object || !*object) return {};
    void* found = nullptr;
    if ((*object)->QueryInterface(IID_IFigureDataRecord, &found) != S_OK) return {};
    auto* data = static_cast<IFigureDataRecord*>(found);
    const uint32_t length = data->CopyRecordOut(record.data(), 28000);
    data->Release();
    record.resize(length);
    return record;
  }

  // Runs a command; the raised code. The result object is kept in *kept
  // (for the caller to release) when given, the argument object likewise in
  // *keptArgs. Every parameter list the command opened must be released.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               MacroCommandResult** kept = nullptr, MacroCommandArgs** keptArgs = nullptr) {
    MacroCommandArgs* args = nullptr;
    const uint32_t code = RunCommand(number, std::move(values), kept, &args);
    EXPECT_EQ(args->OpenParameterObjects(), 0) << "parameter lists are released";
    if (keptArgs) {
      *keptArgs = args;
    } else {
      args->Release();
    }
    return code;
  }

  void Append(const std::vector<uint8_t>& record, int onPage = -1) {
    std::vector<uint8_t> copy = record;
    ASSERT_EQ(Doc()->AppendFigure(onPage < 0 ? page : onPage, copy.data()), 1);
  }
  std::vector<uint8_t> Figure(int index, int onPage = -1) const {
    std::vector<uint8_t> record(28000);
    EXPECT_NE(
        Doc()->ReadFigure(onPage < 0 ? page : onPage, index, record.data(), 28000, FDM_PART_WHOLE),
        0);
    record.resize(shared::ReadU16LE(record.data() + 4));
    return record;
  }

  int page = 0;
};

// Lines drawn through the macro line command, selections made as the mouse
// makes them, and the host's old-macro interface recorded.
class MacroEditTest : public MacroActiveViewTest {
 protected:
  void SetUp() override {
    MacroActiveViewTest::SetUp();
    TheDravApp().SetHostScriptObject(&host);
  }
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    MacroActiveViewTest::TearDown();
  }

  CSelectionManager* Manager() const { return Doc()->GetSelectionManager(); }

  // Runs a command: the raised code; the result's value in *answer.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               MacroResultValue* answer = nullptr) {
    MacroCommandResult* result = nullptr;
    const uint32_t code = RunCommand(number, std::move(values), &result);
    if (answer) *answer = result->ReturnValue();
    result->Release();
    return code;
  }

  int Page() const { return pane->GetCurrentPage(); }
  std::vector<uint8_t> Figure(int page, int index) const {
    std::vector<uint8_t> record(28000);
    EXPECT_GT(Doc()->ReadFigure(page, index, record.data(), 28000, FDM_PART_WHOLE), 0);
    return record;
  }
  // A horizontal line of the given length from the point, drawn by the
  // macro line command.
  void DrawLine(FDMPOINT from, int32_t length) {
    ASSERT_EQ(Run(461, {At(from), At({from.x + length, from.y})}), 0u);
  }
  // The start x of line figure index of the current page: tells lines apart.
  int32_t LineStartX(int index) const {
    return shared::ReadI32LE(Figure(Page(), index).data() + 16);
  }
  // Selects figure index of the current page alone, as a click does.
  void Select(int index) {
    ASSERT_EQ(Manager()->ToggleFigureAndCommit(1, static_cast<int16_t>(Page()), index, 0), 1);
  }
  // The request numbers the host's old-macro interface was called with.
  std::vector<int32_t> Requests() const {
    std::vector<int32_t> codes;
    for (const auto& call : host.calls) {
      if (call.name == u"Drav_OldMacIF") codes.push_back(call.args[0].ToLong());
    }
    return codes;
  }

  bindingtest::RecordingScriptObject host;
};

// The commands that draw on the target pane (turtle and measure lines).
class MacroDrawingTest : public MacroActiveViewTest {
 protected:
  // Runs a command as "MC" does; the raised code. The result is kept in
  // *kept (for the caller to release) when given.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               MacroCommandResult** kept = nullptr) {
    return RunCommand(number, std::move(values), kept);
  }
  // The real result of a command that answers one.
  double RunForReal(int32_t number, uint32_t* code) {
    MacroCommandResult* result = nullptr;
    *code = Run(number, {}, &result);
    const auto* value = std::get_if<double>(&result->ReturnValue().value);
    const double answer = value ? *value : -1;
    result->Release();
    return answer;
  }

  std::vector<uint8_t> Figure(int index) const {
    std::vector<uint8_t> record(28000);
    EXPECT_NE(
        Doc()->ReadFigure(pane->GetCurrentPage(), index, record.data(), 28000, FDM_PART_WHOLE), 0);
    return record;
  }
  // Selects every figure of the pane's page, as the select-all command does.
  void SelectAllOnPage() {
    ASSERT_GT(Doc()->GetSelectionManager()->SelectAllOnPage(
                  static_cast<int16_t>(pane->GetCurrentPage()), 0xFFFF, 0),
              0);
  }
};

inline constexpr uint32_t kPaneCmdBadArgument = 0x2020BE9;
inline constexpr uint32_t kPaneCmdMissing = 0x2020BEC;
inline constexpr uint32_t kPaneCmdNoTarget = 0x2020BC2;

// Answers the document's xbwInquire with a chosen answer and counts the
// questions by message number.
class InquiryAnswerSink final
    : public com::SimpleUnknown<IDispatch, IID_IDispatch, IID_DDravDocEvents> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // xbwInquire (message, buttons, answer by reference): the answer last.
    if (params->cArgs == 3 && (params->rgvarg[0].vt & VT_BYREF)) {
      questions.push_back(params->rgvarg[2].lVal);
      *params->rgvarg[0].plVal = answer;
    }
    return S_OK;
  }

  LONG answer = 5;
  std::vector<LONG> questions;
};

// The page, plane, view, grid and assist-line commands: a run of one
// command whose result stays readable, the document's questions answered as
// a test chooses, tagged figures on pages, and the host's old-macro
// settings function recorded.
class MacroPaneCommandTest : public MacroActiveViewTest {
 protected:
  void SetUp() override {
    MacroActiveViewTest::SetUp();
    TheDravApp().SetHostScriptObject(&host);
    // The value arrives by reference to the command's own variable: it is
    // copied while the call lasts.
    host.handlers[u"Drav_OldMacIF"] = [this](const bindingtest::RecordedCall& call, SprValue*) {
      ASSERT_EQ(call.args.size(), 2u);
      HostSetting setting{call.args[0].ToLong(), {}};
      setting.value.Copy(*SprValueResolve(&call.args[1]));
      if (answerHost)
        answerHost(setting.code, const_cast<SprValue*>(SprValueResolve(&call.args[1])));
      hostSettings.push_back(setting);
    };
  }
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    for (HostSetting& setting : hostSettings) setting.value.Clear();
    result_.reset();
    if (sinkCookie_) OleUtlDisconnectSink(object_, IID_DDravDocEvents, sinkCookie_);
    if (object_) object_->Release();
    if (sink) sink->Release();
    MacroActiveViewTest::TearDown();
  }

  // Every question of the document is answered with answer from now on.
  void AnswerQuestions(LONG answer) {
    if (!sink) {
      sink = new InquiryAnswerSink;
      Doc()->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
      ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &sinkCookie_), S_OK);
    }
    sink->answer = answer;
  }

  // Runs one command; the error code it raised, 0 for none. The result
  // object stays readable until the next run. Objects At made stay the
  // test's, which may pass them to several runs: it lets them go with
  // ReleaseMade.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values = {}) {
    auto* args = new MacroCommandArgs(std::move(values));
    result_.reset(new MacroCommandResult);
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result_.get()); });
    args->Release();
    return code;
  }
  // Runs one command on another document's command set; the code raised.
  static uint32_t RunOn(CMacroCommandSet* set, int32_t number, std::vector<MacroArgValue> values) {
    auto* args = new MacroCommandArgs(std::move(values));
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { set->Execute(number, args, result); });
    args->Release();
    result->Release();
    return code;
  }
  const MacroCommandResult& Result() const { return *result_; }
  std::u16string ReturnedString() const {
    const auto* text = std::get_if<std::u16string>(&result_->ReturnValue().value);
    return text ? *text : u"<none>";
  }
  double ReturnedNumber() const {
    if (const auto* d = std::get_if<double>(&result_->ReturnValue().value)) return *d;
    if (const auto* i = std::get_if<int32_t>(&result_->ReturnValue().value)) return *i;
    return -99999;
  }
  // The document point of a point object a command answered.
  FDMPOINT PointOf(const MacroResultValue& answer) const {
    IUnknown* const* object = std::get_if<IUnknown*>(&answer.value);
    if (!object || !*object) {
      ADD_FAILURE() << "no point object";
      return {};
    }
    void* found = nullptr;
    EXPECT_EQ((*object)->QueryInterface(IID_IScriptObject, &found), S_OK);
    auto* point = static_cast<IScriptObject*>(found);
    shared::ScriptValue x;
    shared::ScriptValue y;
    EXPECT_TRUE(shared::GetPropertyByName(point, u"X", &x));
    EXPECT_TRUE(shared::GetPropertyByName(point, u"Y", &y));
    point->Release();
    return {Doc()->FromUserX(SprToReal(&x)), Doc()->FromUserY(SprToReal(&y))};
  }

  // A line on plane plane whose x coordinate is tag.
  void Tag(int slot, int32_t tag, uint8_t plane = 1) {
    std::array<uint8_t, 32> r{};
    r[0] = plane;
    shared::PutU16LE(r.data() + 2, 0x6001);
    shared::PutU16LE(r.data() + 4, 32);
    shared::PutI32LE(r.data() + 16, tag);
    shared::PutI32LE(r.data() + 24, tag + 100);
    ASSERT_EQ(Doc()->AppendFigure(slot, r.data()), 1);
  }
  // The tags (and planes) of a slot's figures, in order.
  std::vector<int32_t> TagsOf(int slot) {
    std::vector<int32_t> tags;
    for (int i = 0; i < Doc()->GetFigureCount(slot); ++i) {
      std::array<uint8_t, 32> r{};
      EXPECT_TRUE(Doc()->ReadFigure(slot, i, r.data(), 32, FDM_PART_WHOLE));
      tags.push_back(shared::ReadI32LE(r.data() + 16));
    }
    return tags;
  }
  std::vector<int> PlanesOf(int slot) {
    std::vector<int> planes;
    for (int i = 0; i < Doc()->GetFigureCount(slot); ++i) {
      std::array<uint8_t, 32> r{};
      EXPECT_TRUE(Doc()->ReadFigure(slot, i, r.data(), 32, FDM_PART_WHOLE));
      planes.push_back(r[0]);
    }
    return planes;
  }
  int Back() const { return Doc()->GetLastBackPageIndex(); }
  int PageSlot(int n) const { return Back() + n; }

  // A call of the host's old-macro settings function: the code and a copy
  // of the value.
  struct HostSetting {
    int32_t code;
    shared::ScriptValue value;
  };

  bindingtest::RecordingScriptObject host;
  std::vector<HostSetting> hostSettings;
  // Lets a test write the host's answer into the value by reference.
  std::function<void(int32_t code, SprValue* value)> answerHost;
  InquiryAnswerSink* sink = nullptr;

 private:
  struct ResultRelease {
    void operator()(MacroCommandResult* r) const { r->Release(); }
  };
  std::unique_ptr<MacroCommandResult, ResultRelease> result_;
  IOleObject* object_ = nullptr;
  DWORD sinkCookie_ = 0;
};
