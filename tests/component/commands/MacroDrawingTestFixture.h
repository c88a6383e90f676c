// A sited document with an active view for the commands that draw on the
// target pane (turtle and measure lines): running a command as a macro
// does, point and text arguments, and the figures of the pane's page.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "EditPane.h"
#include "MacroCommandTestSupport.h"
#include "SelectionManager.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"

class MacroDrawingTest : public ActiveViewTest {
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

  // A point object of a document point, in user units.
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
  // An array argument of point objects.
  MacroArgValue Points(const std::vector<FDMPOINT>& points) const {
    MacroArgValue::Array array;
    for (const FDMPOINT& p : points) array.push_back(At(p));
    return MacroArgValue(std::move(array));
  }

  // Runs a command as "MC" does; the raised code. The result is kept in
  // *kept (for the caller to release) when given.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               MacroCommandResult** kept = nullptr) {
    auto* args = new MacroCommandArgs(values);
    ReleaseMade(values);
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result); });
    args->Release();
    if (kept) {
      *kept = result;
    } else {
      result->Release();
    }
    return code;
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
  // The argument object holds its own references to the objects At made.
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
    return record;
  }
  // Selects every figure of the pane's page, as the select-all command does.
  void SelectAllOnPage() {
    ASSERT_GT(Doc()->GetSelectionManager()->SelectAllOnPage(
                  static_cast<int16_t>(pane->GetCurrentPage()), 0xFFFF, 0),
              0);
  }

  CMacroCommandSet* commands = nullptr;
  CEditPane* pane = nullptr;
  FDMPOINT middle{};
};
