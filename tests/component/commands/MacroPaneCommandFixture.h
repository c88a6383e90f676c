// What the tests of the page, plane, view, grid and assist-line commands
// share: a document with its view in the host's container, a run of one
// command, the document's questions answered as a test chooses, tagged
// figures on pages, and the host's old-macro settings function recorded.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComponentIds.h"
#include "DravControlApp.h"
#include "EditPane.h"
#include "MacroCommandTestSupport.h"
#include "RecordingScriptObject.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/MacroCommandObjects.h"
#include "com/SimpleUnknown.h"
#include "shared/ByteOrder.h"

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

class MacroPaneCommandTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    ASSERT_TRUE(kMacroValueClassesRegistered);
    doc_->get()->SetActiveView(view);
    commands = MacroCommandsOf(doc_->get());
    ASSERT_NE(commands, nullptr);
    pane = commands->GetTargetPane();
    ASSERT_NE(pane, nullptr);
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
    ActiveViewTest::TearDown();
  }

  CDravDoc* Doc() const { return doc_->get(); }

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
  // object stays readable until the next run.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values = {}) {
    auto* args = new MacroCommandArgs(std::move(values));
    result_.reset(new MacroCommandResult);
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result_.get()); });
    args->Release();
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

  CMacroCommandSet* commands = nullptr;
  CEditPane* pane = nullptr;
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
