// A sited, activated document for the numbered macro commands that work on
// panes, pages and the selection: commands run with their argument and
// result objects as a macro gives them, points made in user units, figures
// read back from the target pane's page, and figure data values in and out.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shell/DravControlApp.h"
#include "view/EditPane.h"
#include "figures/FigureRecord.h"
#include "MacroCommandTestSupport.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/MacroValueObjects.h"
#include "shared/ByNameCalls.h"

class MacroViewTest : public ActiveViewTest {
 public:
  static void PutMember(IScriptObject* object, const char16_t* name, shared::ScriptArg value) {
    const shared::ScriptArg* args[] = {&value};
    shared::PutPropertyByName(object, name, 1, args);
  }

 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    ASSERT_TRUE(kMacroValueClassesRegistered);
    Doc()->SetActiveView(view);
    commands = MacroCommandsOf(doc_->get());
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
    PutMember(object, u"X", shared::ScriptArg::InitDouble(Doc()->ToUserXReal(p.x)));
    PutMember(object, u"Y", shared::ScriptArg::InitDouble(Doc()->ToUserYReal(p.y)));
    return MacroArgValue(static_cast<IUnknown*>(object));
  }
  // A figure data value holding a copy of record.
  static MacroArgValue Data(const std::vector<uint8_t>& record) {
    IScriptObject* object = NewFigureDataObject();
    void* found = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IFigureDataRecord, &found), S_OK);
    auto* data = static_cast<IFigureDataRecord*>(found);
    EXPECT_EQ(data->CopyRecordIn(record.data(), static_cast<uint32_t>(record.size())), S_OK);
    data->Release();
    return MacroArgValue(static_cast<IUnknown*>(object));
  }
  // The record a figure data value holds (empty for none).
  static std::vector<uint8_t> RecordOf(IUnknown* object) {
    if (!object) return {};
    void* found = nullptr;
    if (object->QueryInterface(IID_IFigureDataRecord, &found) != S_OK) return {};
    auto* data = static_cast<IFigureDataRecord*>(found);
    std::vector<uint8_t> record(data->GetRecordLength());
    data->CopyRecordOut(record.data(), static_cast<uint32_t>(record.size()));
    data->Release();
    return record;
  }

  // What a run gives back: the code it raised and the result object.
  struct Outcome {
    uint32_t code = 0;
    MacroCommandResult* result = nullptr;
    Outcome() = default;
    Outcome(const Outcome&) = delete;
    Outcome& operator=(const Outcome&) = delete;
    ~Outcome() {
      if (result) result->Release();
    }
    // Argument member i as written (monostate when not written).
    const MacroResultValue* Member(int16_t i) const {
      auto found = result->ArgValues().find(i);
      return found == result->ArgValues().end() ? nullptr : &found->second;
    }
    double Number(int16_t i) const {
      const MacroResultValue* v = Member(i);
      if (!v) return -12345;
      if (auto* n = std::get_if<int32_t>(&v->value)) return *n;
      if (auto* d = std::get_if<double>(&v->value)) return *d;
      return -12345;
    }
    bool IsEmpty(int16_t i) const {
      const MacroResultValue* v = Member(i);
      return v && std::holds_alternative<std::monostate>(v->value);
    }
    std::vector<uint8_t> Figure() const {
      auto* object = std::get_if<IUnknown*>(&result->ReturnValue().value);
      return object ? RecordOf(*object) : std::vector<uint8_t>{};
    }
  };

  // Runs a command; the setup, when given, prepares the argument and
  // result objects (user objects, numbering) first.
  void Run(Outcome* out, int32_t number, std::vector<MacroArgValue> values,
           const std::function<void(MacroCommandArgs*, MacroCommandResult*)>& setup = {}) {
    auto* args = new MacroCommandArgs(values);
    ReleaseMade(values);
    out->result = new MacroCommandResult;
    if (setup) setup(args, out->result);
    out->code = MacroRaised([&] { commands->Execute(number, args, out->result); });
    EXPECT_EQ(args->OpenParameterObjects(), 0) << "parameter lists are released";
    args->Release();
  }
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               const std::function<void(MacroCommandArgs*, MacroCommandResult*)>& setup = {}) {
    Outcome out;
    Run(&out, number, std::move(values), setup);
    return out.code;
  }
  static void ReleaseMade(const std::vector<MacroArgValue>& values) {
    for (const MacroArgValue& v : values) {
      if (auto* object = std::get_if<IUnknown*>(&v.value)) (*object)->Release();
      if (auto* array = std::get_if<MacroArgValue::Array>(&v.value)) ReleaseMade(*array);
    }
  }

  int FiguresOnPage() const { return Doc()->GetFigureCount(pane->GetCurrentPage()); }
  std::vector<uint8_t> Figure(int index) const {
    std::vector<uint8_t> record(28000);
    EXPECT_NE(
        Doc()->ReadFigure(pane->GetCurrentPage(), index, record.data(), 28000, FDM_PART_WHOLE), 0);
    record.resize(figures::RecordByteSize(Doc()->GetStore(), record.data()));
    return record;
  }

  CMacroCommandSet* commands = nullptr;
  CEditPane* pane = nullptr;
  FDMPOINT middle{};
};
