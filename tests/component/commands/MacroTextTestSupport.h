// What the text command tests share: a document with a text-frame editor,
// text frames on its current page, and a command run that keeps what the
// command wrote.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MacroCommandTestSupport.h"
#include "RouteEventSink.h"
#include "TextFrameMaker.h"
#include "bwfdm/FdmStore.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/MacroCommandObjects.h"
#include "shell/DravEvents.h"
#include "text/TextFrameEditor.h"

struct MacroTextOutcome {
  uint32_t code = 0;
  MacroResultValue value;
  std::map<int16_t, MacroResultValue> argValues;
  std::vector<MacroResultValue> paramValues;
  std::map<std::vector<MacroSubscript>, MacroResultValue> array;

  double Number() const {
    if (auto* i = std::get_if<int32_t>(&value.value)) return *i;
    if (auto* d = std::get_if<double>(&value.value)) return *d;
    return -99999;
  }
  std::u16string Text() const {
    auto* s = std::get_if<std::u16string>(&value.value);
    return s ? *s : std::u16string(u"<none>");
  }
  double Arg(int16_t i) const {
    auto found = argValues.find(i);
    if (found == argValues.end()) return -99999;
    if (auto* n = std::get_if<int32_t>(&found->second.value)) return *n;
    if (auto* d = std::get_if<double>(&found->second.value)) return *d;
    return -99999;
  }
};

class MacroTextTest : public testing::Test {
 protected:
  static constexpr int kTextMode = 50;

  void SetUp() override {
    ASSERT_TRUE(kMacroValueClassesRegistered);
    doc_ = NewMacroTestDocument();
    commands_ = MacroCommandsOf(doc_.get());
    ASSERT_NE(commands_, nullptr);
    doc_->SetTextEditor(std::make_unique<CTextFrameEditor>(doc_.get()));
    editor_ = doc_->GetTextEditor();
  }
  void TearDown() override {
    if (sink_) {
      OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
      object_->Release();
      sink_->Release();
    }
  }
  // The document's events from now on go to sink_.
  void RecordEvents() {
    sink_ = new RouteEventSink;
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_), S_OK);
  }

  MacroTextOutcome Run(int32_t number, std::vector<MacroArgValue> values) {
    auto* args = new MacroCommandArgs(std::move(values));
    auto* result = new MacroCommandResult;
    MacroTextOutcome out;
    out.code = MacroRaised([&] { commands_->Execute(number, args, result); });
    out.value = result->ReturnValue();
    out.argValues = result->ArgValues();
    out.paramValues = result->ParamValues();
    out.array = result->ArrayElements();
    args->Release();
    result->Release();
    return out;
  }
  uint32_t Code(int32_t number, std::vector<MacroArgValue> values) {
    return Run(number, std::move(values)).code;
  }

  // The open frame's text between its opening and closing paragraph ends.
  std::u16string TextOf() const {
    if (!editor_->IsOpen() || editor_->CharCount() <= 1) return {};
    std::u16string units(static_cast<size_t>(editor_->CharCount() - 1), u'\0');
    editor_->ReadChars(1, static_cast<int>(units.size()), units.data());
    return units;
  }
  // The caret as an index into TextOf() (0 before the first unit).
  size_t Caret() const { return static_cast<size_t>(editor_->CaretRecord().index - 1); }

  // Appends a new text frame to the current page; its index.
  int AddFrame(int32_t charSizeInternal = 0) {
    CTextFrameEditor maker(doc_.get());
    std::vector<uint8_t> record = maker.CreateFrameRecord({1000, 1000, 5000, 3000}, 0);
    if (charSizeInternal) CTextFrameEditor::SetRecordCharSize(record.data(), charSizeInternal);
    const int page = doc_->GetCurrentPage();
    EXPECT_NE(doc_->AppendFigureTo(doc_->EditablePageSet(), page, record.data()), 0);
    return FdmGetFigureCount(doc_->FigureStore(),
                             reinterpret_cast<const FDMPAGESET*>(doc_->EditablePageSet()), page) -
           1;
  }
  // Text-frame editing of a new frame of the current page.
  void EditNewFrame(int32_t charSizeInternal = 0) {
    const int index = AddFrame(charSizeInternal);
    ASSERT_EQ(Code(550, {int32_t{index + 1}}), 0u);
    ASSERT_EQ(doc_->GetInputModeType(), kTextMode);
    ASSERT_TRUE(editor_->IsEditing());
  }

  // Text-frame editing of a new full-form frame of the current page, whose
  // characters keep attributes of their own (a simple frame's text is
  // styled as a whole).
  void EditNewFullFrame() {
    const int index = textmaker::AddFrame(doc_.get(), doc_->GetCurrentPage(), {});
    ASSERT_EQ(Code(550, {int32_t{index + 1}}), 0u);
    ASSERT_TRUE(editor_->IsOpen());
  }

  MacroTestDocument doc_;
  CMacroCommandSet* commands_ = nullptr;
  CTextFrameEditor* editor_ = nullptr;
  RouteEventSink* sink_ = nullptr;
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};
