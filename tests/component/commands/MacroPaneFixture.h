// A document activated in its view, with the numbered macro commands run
// as a macro runs them: the arguments as run-time values, coordinate and
// figure data objects made as the macro makes them, and the result read
// back from the result object.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DravDoc.h"
#include "EditPane.h"
#include "MacroCommandTestSupport.h"
#include "SelectionManager.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/MacroValueObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"

class MacroPaneTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    ASSERT_TRUE(kMacroValueClassesRegistered);
    Doc()->SetActiveView(view);
    commands = MacroCommandsOf(Doc());
    ASSERT_NE(commands, nullptr);
    pane = commands->GetTargetPane();
    ASSERT_NE(pane, nullptr);
    page = pane->GetCurrentPage();
    const RECT v = pane->GetVisibleRect();
    middle = {(v.left + v.right) / 2, (v.top + v.bottom) / 2};
  }

  CDravDoc* Doc() const { return doc_->get(); }
  CSelectionManager* Selection() const { return Doc()->GetSelectionManager(); }
  int SelectedCount() const {
    return Selection()->GetSelectionCount(CSelectionManager::kCurrentSlot);
  }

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
  // *keptArgs.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               MacroCommandResult** kept = nullptr, MacroCommandArgs** keptArgs = nullptr) {
    auto* args = new MacroCommandArgs(values);
    ReleaseMade(values);
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result); });
    EXPECT_EQ(args->OpenParameterObjects(), 0) << "parameter lists are released";
    if (keptArgs) {
      *keptArgs = args;
    } else {
      args->Release();
    }
    if (kept) {
      *kept = result;
    } else {
      result->Release();
    }
    return code;
  }
  // The arguments hold the objects made for them; the argument object
  // keeps its own references.
  static void ReleaseMade(const std::vector<MacroArgValue>& values) {
    for (const MacroArgValue& v : values) {
      if (auto* object = std::get_if<IUnknown*>(&v.value)) (*object)->Release();
      if (auto* array = std::get_if<MacroArgValue::Array>(&v.value)) ReleaseMade(*array);
    }
  }
  static MacroArgValue Numbers(std::initializer_list<int32_t> numbers) {
    MacroArgValue::Array array;
    for (int32_t n : numbers) array.emplace_back(n);
    return MacroArgValue(array);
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
  int FiguresOnPage() const { return Doc()->GetFigureCount(pane->GetCurrentPage()); }

  CMacroCommandSet* commands = nullptr;
  CEditPane* pane = nullptr;
  int page = 0;
  FDMPOINT middle{};
};
