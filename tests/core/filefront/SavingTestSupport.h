// The world of the saving tests: the current document with its
// information object, the document file helper and the document utility
// as fakes the tests steer, message records that show their own codes, and
// the dialogs run recorded by template and cancelled.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../../core/maclib/DocumentHelper.h"
#include "ApplicationSettings.h"
#include "DocumentSaving.h"
#include "MacroHostingTestSupport.h"
#include "SaveAsDialog.h"
#include "win/Text.h"
#include "zidu/Dialog.h"

namespace savingtest {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;

inline constexpr uint32_t kCodes[] = {0x020309DE, 0x02030CB1, 0x02020CE9, 0x02030A1E,
                                      0x02030A29, 0x020309E2, 0x02030AA9, 0x020310E9,
                                      0x02030A95, 0x02020CDB, 0x02020CC7, 0x0203092E,
                                      0x02030CA4, 0x02030CA5, 0x02030CA6, 0x02030CAF,
                                      0x02030CB0};

// The save-as dialog runs as dialog 31036 in the save template.
inline constexpr UINT kSaveTemplate = CBxFileDialog::kPlainSaveTemplate;

inline std::u16string Hex(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", code);
  return std::u16string(text, text + std::strlen(text));
}

// An argument a fake received, as a text: "(missing)", "True" or
// "False", a number in decimal (%g for reals), or the text itself.
inline std::u16string ArgumentText(const shared::ScriptValue& arg) {
  char number[32];
  switch (arg.Type()) {
    case shared::ScriptType::Empty:
      return u"(missing)";
    case shared::ScriptType::Boolean:
      return arg.ToBoolean() ? u"True" : u"False";
    case shared::ScriptType::Short:
    case shared::ScriptType::Long:
      std::snprintf(number, sizeof number, "%d", arg.ToLong());
      break;
    case shared::ScriptType::Double:
      std::snprintf(number, sizeof number, "%g", arg.ToReal());
      break;
    default:
      return TextOf(arg);
  }
  return std::u16string(number, number + std::strlen(number));
}

class SavingTest : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    std::vector<core::MessageRecord> records;
    // Each message shows its own code; the two with a name show it after.
    for (uint32_t code : kCodes) {
      const bool named = code == 0x020309DE || code == 0x020309E2;
      records.push_back({code, 1, u"Question", Hex(code) + (named ? u" %PLACE01%" : u""),
                         static_cast<int32_t>(code & 0xFFFF), 1, u"", 0});
    }
    core::InstallMessageRecords(records);
    state_.AtEnd(core::ReleaseDocumentHelper);
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
    state_.AtEnd([] {
      core::LastSaveResult() = 0;
      core::LastSaveAsResult() = 0;
      core::SetFileOptionSettings(0, 0, shared::CScriptString(u""));
    });
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shown.push_back(dialog.GetTemplateId());
      return IDCANCEL;
    });
    helper = &Object();
    helper->On(u"OpenFile", [this](const auto&, SprValue* result) {
      frametest::AnswerLong(result, helperAnswer);
    });
    helper->On(u"xbwDocClose", [](const auto&, SprValue*) {});
    helper->On(u"Close", [](const auto&, SprValue*) {});
    helper->Property(u"ReadOnly", BooleanValue(false));
    made[u"BW.Document.1"] = helper;
    utility = &Object();
    utility->On(u"CheckPathType", [](const auto&, SprValue* result) {
      frametest::AnswerLong(result, 1);
    });
    utility->On(u"IsSamePath", [](const auto& args, SprValue* result) {
      // Paths compare without regard to case, as the utility's do.
      auto upper = [](std::u16string text) {
        for (char16_t& c : text) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
        return text;
      };
      static_cast<shared::ScriptValue*>(result)->SetBoolean(upper(TextOf(*args.at(0))) ==
                                                            upper(TextOf(*args.at(1))));
    });
    utility->On(u"GetStyleList", [](const auto&, SprValue*) {});
    utility->On(u"RecentFile", [](const auto&, SprValue*) {});
    made[u"BW.DocumentUtility.1"] = utility;

    information = &Object();
    information->Property(u"ReadOnly", BooleanValue(false));
    information->Property(u"Editable", BooleanValue(true));
    information->Property(u"xbwPreConvertType", TextValue(u"DravikV9.0"));
    information->Property(u"HasPassword", BooleanValue(false));
    information->Property(u"Keyword", TextValue(u""));
    document = &Global(u"Document");
    document->ObjectProperty(u"Information", information);
    document->Property(u"FullName", TextValue(u"Z:\\docs\\plan.bdd"));
    document->Property(u"Type", TextValue(u"DravikV9.0"));
    document->Property(u"xbwLastSaveType", TextValue(u""));
    document->Property(u"IsNew", BooleanValue(false));
    document->Property(u"Saved", BooleanValue(false));
    document->On(u"Save", [this](const auto&, SprValue*) {
      if (saveFails) SprRaiseError(SprErrFileNotFound);
    });
    for (const char16_t* name : {u"SaveAs", u"SaveCopyAs"}) {
      document->On(name, [](const auto&, SprValue*) {});
    }
    Global(u"Window").Property(u"Caption", TextValue(u"plan.bdd *"));
    root.On(u"DeleteFile", [](const auto&, SprValue*) {});
  }

  // The current document counted by "Documents", and a view window
  // whose current pane shows the view page: the pane.
  FakeScriptObject& ShowCurrentPane(int32_t viewPage) {
    FakeScriptObject& documents = Global(u"Documents");
    documents.Property(u"Count", LongValue(1));
    documents.On(u"Item", [this](const auto&, SprValue* r) { frametest::AnswerObject(r, document); });
    FakeScriptObject& pane = Object();
    pane.Property(u"ViewPage", LongValue(viewPage));
    FakeScriptObject& panes = Object();
    panes.On(u"Current", [&pane](const auto&, SprValue* r) { frametest::AnswerObject(r, &pane); });
    FakeScriptObject& window = Global(u"Window");
    window.Property(u"Caption", TextValue(u"plan.bdd *"));
    window.On(u"Panes", [&panes](const auto&, SprValue* r) { frametest::AnswerObject(r, &panes); });
    return pane;
  }

  // The arguments of the document's last call of the member as texts
  // (ArgumentText); "(no call)" alone when it was not called.
  std::vector<std::u16string> SentArguments(const char16_t* member) const {
    const auto calls = document->CallsOf(member);
    if (calls.empty()) return {u"(no call)"};
    std::vector<std::u16string> texts;
    for (const auto& arg : calls.back()->args) texts.push_back(ArgumentText(arg));
    return texts;
  }

  void ReadFrom(const char16_t* style) {
    information->Property(u"xbwPreConvertType", TextValue(style));
  }
  size_t Saves() const { return document->CallsOf(u"Save").size(); }
  std::vector<std::u16string> Shown() const {
    std::vector<std::u16string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }

  FakeScriptObject* helper = nullptr;
  FakeScriptObject* utility = nullptr;
  FakeScriptObject* information = nullptr;
  FakeScriptObject* document = nullptr;
  int32_t helperAnswer = 0;
  bool saveFails = false;
  bool closeFails = false;
  std::vector<UINT> shown;
};

}  // namespace savingtest
