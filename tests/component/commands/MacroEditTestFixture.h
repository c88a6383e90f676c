// The fixture of the edit-operation and reference-figure command tests: an
// activated document with a view, lines drawn through the macro line
// command, selections made as the mouse makes them, and the host's
// old-macro interface recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "DravControlApp.h"
#include "EditPane.h"
#include "MacroCommandTestSupport.h"
#include "RecordingScriptObject.h"
#include "SelectionManager.h"
#include "ViewFixture.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"

class MacroEditTest : public ActiveViewTest {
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
    TheDravApp().SetHostScriptObject(&host);
  }
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    ActiveViewTest::TearDown();
  }

  CDravDoc* Doc() const { return doc_->get(); }
  CSelectionManager* Manager() const { return Doc()->GetSelectionManager(); }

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

  // Runs a command: the raised code; the result's value in *answer.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               MacroResultValue* answer = nullptr) {
    auto* args = new MacroCommandArgs(values);
    ReleaseMade(values);
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result); });
    if (answer) *answer = result->ReturnValue();
    args->Release();
    result->Release();
    return code;
  }

  // The argument object keeps its own references to the objects At made.
  static void ReleaseMade(const std::vector<MacroArgValue>& values) {
    for (const MacroArgValue& v : values) {
      if (auto* object = std::get_if<IUnknown*>(&v.value)) (*object)->Release();
      if (auto* array = std::get_if<MacroArgValue::Array>(&v.value)) ReleaseMade(*array);
    }
  }

  int Page() const { return pane->GetCurrentPage(); }
  int FiguresOnPage() const { return Doc()->GetFigureCount(Page()); }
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
  CMacroCommandSet* commands = nullptr;
  CEditPane* pane = nullptr;
  FDMPOINT middle{};
};
