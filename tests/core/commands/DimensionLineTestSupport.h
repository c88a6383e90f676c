// A document with its three dimension-line setups ("MLineSetup",
// "ChangeMLineSetup", "GetAtrMLineSetup"), its selection range and the
// methods it is sent, for the dimension-line commands and the transfer of
// their settings. Every member of a setup reads back what was put, and
// each put is logged as "Name=value": integers plainly, reals with an "r"
// ("CharSize=-1r"), texts in quotes and a missing argument as "missing".
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DialogRunners.h"
#include "DimensionLineDialog.h"
#include "FrameTestSupport.h"
#include "GuidepostDialog.h"
#include "HelpContext.h"
#include "MLineSetupProxy.h"
#include "ModeToolboxes.h"
#include "ProcessStateGuard.h"
#include "zidu/Dialog.h"

namespace dimensiontest {

using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;
using shared::ScriptArg;

inline std::u16string Utf16(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// One put as the log shows it.
inline std::u16string PutText(const coretest::FakeCall& call) {
  const shared::ScriptValue& value = call.args.back();
  std::u16string text = call.member + u"=";
  switch (value.Type()) {
    case shared::ScriptType::Empty:
      return text + u"missing";
    case shared::ScriptType::String:
      return text + u"\"" + coretest::TextOf(value) + u"\"";
    case shared::ScriptType::Double:
    case shared::ScriptType::Single: {
      char number[32];
      std::snprintf(number, sizeof number, "%gr", value.ToReal());
      return text + Utf16(number);
    }
    default:
      return text + Utf16(std::to_string(value.ToLong()));
  }
}

class DimensionLineTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const int32_t helpId = core::GetCurrentHelpId();
    state_.Reset(core::ResetModeToolboxes).AtEnd([helpId] { core::SetCurrentHelpId(helpId); });
    MakeStatusBar({u"InputMode", u"Func1_1", u"Func1_2", u"Func1_3"});
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      // The dialog runner leaves the input mode (5005) before many
      // dialogs; the commands' own methods are the others.
      constexpr int32_t kEndInputMode = 5005;
      if (SprToInteger(args.at(0)) != kEndInputMode) sent.push_back(SprToInteger(args.at(0)));
      AnswerLong(result, 1);
    });
    document->On(u"GetEditMode", [this](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetShort(editMode);
    });
    current = &Setup(u"MLineSetup");
    change = &Setup(u"ChangeMLineSetup");
    picked = &Setup(u"GetAtrMLineSetup");
    range = &Object();
    range->Property(u"Count", LongValue(0));
    range->On(u"IsSelectedMeasureLine",
              [this](const auto&, SprValue* r) { AnswerLong(r, measureLineSelected); });
    range->On(u"IsSelectedGuidPost",
              [this](const auto&, SprValue* r) { AnswerLong(r, guidepostSelected); });
    document->ObjectProperty(u"Range", range);
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    FrameTest::TearDown();
    state_.Release();
  }

  // A setup whose every member reads back what was put (empty until then).
  FakeScriptObject& Setup(const char16_t* name) {
    FakeScriptObject& setup = Object();
#define BW_MEMBER_NAME(Name, ...) setup.Property(u"" #Name, shared::ScriptValue());
    BW_MLINE_SETUP_MEMBERS(BW_MEMBER_NAME)
#undef BW_MEMBER_NAME
    setup.On(u"GetSignPostChar", [this](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->InitFromScriptString(
          shared::CScriptString(signPostText.c_str()));
    });
    document->ObjectProperty(name, &setup);
    return setup;
  }

  // Forgets an object's calls, letting go of the values they copied.
  static void ClearCalls(FakeScriptObject& object) {
    for (coretest::FakeCall& call : object.calls) {
      for (shared::ScriptValue& arg : call.args) {
        arg.Clear();
        arg.SetEmpty();
      }
    }
    object.calls.clear();
  }

  // The puts a setup took, in order.
  static std::vector<std::u16string> Puts(const FakeScriptObject& setup) {
    std::vector<std::u16string> puts;
    for (const coretest::FakeCall& call : setup.calls) {
      if (call.flags == kSprInvokePut) puts.push_back(PutText(call));
    }
    return puts;
  }
  // The names of the members put.
  static std::vector<std::u16string> PutNames(const FakeScriptObject& setup) {
    std::vector<std::u16string> names;
    for (const coretest::FakeCall& call : setup.calls) {
      if (call.flags == kSprInvokePut) names.push_back(call.member);
    }
    return names;
  }
  // The put of one member ("" when it was not put); the last when several.
  static std::u16string PutOf(const FakeScriptObject& setup, const std::u16string& name) {
    std::u16string found;
    for (const coretest::FakeCall* call : setup.CallsOf(name)) {
      if (call->flags == kSprInvokePut) found = PutText(*call);
    }
    return found;
  }

  // The user answers the settings dialog 155 (itself or embedded in the
  // guidepost dialog) through edit, with result.
  void AnswerSettings(std::function<void(core::DimensionLineDialogValues&)> edit, INT_PTR result) {
    BwSetDialogResponder([this, edit, result](CDialog& dialog) -> INT_PTR {
      auto* settings = dynamic_cast<core::CDimensionLineDialog*>(&dialog);
      if (!settings) return IDCANCEL;
      ++settingsRuns;
      shownMode = settings->m_values.mode;
      if (edit) edit(settings->m_values);
      return result;
    });
  }

  testsupport::ProcessStateGuard state_;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* current = nullptr;
  FakeScriptObject* change = nullptr;
  FakeScriptObject* picked = nullptr;
  FakeScriptObject* range = nullptr;
  std::vector<int32_t> sent;
  int16_t editMode = 100;
  int32_t measureLineSelected = 0;
  int32_t guidepostSelected = 0;
  std::u16string signPostText;
  int settingsRuns = 0;
  int16_t shownMode = -1;
};

}  // namespace dimensiontest
