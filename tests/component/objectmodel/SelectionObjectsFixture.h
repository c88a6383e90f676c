// The document's selection objects (shape information, range, shadow
// creation) reached as macros reach them: from the document's members by
// name, then their own members by name, in a document activated with its
// view so that an active pane exists. Figures are put on the pane's page
// through the document's figure access and selected through the selection
// manager, as the panes do.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/ViewFixture.h"
#include "AttributeObjectCalls.h"
#include "view/EditPane.h"
#include "FakeScriptObject.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Record.h"
#include "bwpre/Stack.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"

namespace selectioncalls {

using attributecalls::ObjectRef;
using shared::OwnedScriptValue;
using shared::ScriptValue;
using Bytes = std::vector<uint8_t>;

inline constexpr int32_t kInvalidArgument = 0x2020BE9;
inline constexpr int32_t kWrongType = 0x2020CF7;

// Values of arguments, made by the helpers below.
inline ScriptValue Short(int16_t v) {
  ScriptValue x;
  x.SetShort(v);
  return x;
}
inline ScriptValue Long(int32_t v) {
  ScriptValue x;
  x.SetLong(v);
  return x;
}
inline ScriptValue Real(double v) {
  ScriptValue x;
  x.SetDouble(v);
  return x;
}
inline ScriptValue Bool(bool v) {
  ScriptValue x;
  x.SetBoolean(v);
  return x;
}
inline ScriptValue Missing() {
  ScriptValue x;
  x.SetEmpty();
  return x;
}
// An array keyed from the run time's array base; a missing element makes
// an empty member.
inline ScriptValue Array(const std::vector<ScriptValue>& elements) {
  ScriptValue record;
  record.InitRecord();
  int32_t key = SprArrayLowerBound();
  for (ScriptValue element : elements) shared::AssignRuntimeSlot(record, key++, element);
  return record;
}
inline ScriptValue Shorts(std::initializer_list<int16_t> values) {
  std::vector<ScriptValue> elements;
  for (int16_t v : values) elements.push_back(Short(v));
  return Array(elements);
}
inline ScriptValue Reals(std::initializer_list<double> values) {
  std::vector<ScriptValue> elements;
  for (double v : values) elements.push_back(Real(v));
  return Array(elements);
}

// The elements of an array result from the array base up.
inline std::vector<double> ElementsOf(const ScriptValue& record) {
  std::vector<double> out;
  if (record.Type() != shared::ScriptType::Record) return out;
  for (int32_t key = SprArrayLowerBound();; ++key) {
    ScriptValue k;
    k.SetLong(key);
    const SprValue* found = SprArrayFind(&record, &k);
    if (!found) break;
    out.push_back(static_cast<const ScriptValue*>(SprValueResolve(found))->ToReal());
  }
  return out;
}

// Calls a member by name with the values given, which the value stack
// takes over (and releases); the run-time error number, 0 when none.
inline int32_t Call(IScriptObject* object, const char16_t* name, uint32_t flags,
                    std::vector<ScriptValue> args, SprValue* result) {
  const uint32_t first =
      SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) {
    *SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)) = args[i];
  }
  shared::ArgFrame frame{};
  frame.first = first;
  frame.count = static_cast<uint16_t>(args.size());
  int32_t error = 0;
  try {
    object->InvokeMember(-1, name, flags, &frame, result);
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = e.Number();
  }
  SprStackUnwind(&SprValueStack, first);
  return error;
}

// A line of plane 1 from (x1, y1) to (x2, y2) in colour.
inline Bytes LineRecord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour = 0) {
  Bytes r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU32LE(r.data() + 10, colour);
  const int32_t v[] = {x1, y1, x2, y2};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 16 + 4 * i, v[i]);
  return r;
}

class SelectionObjectsTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc = doc_->get();
    doc->SetActiveView(view);
    pane = doc->GetActiveViewPane();
    ASSERT_NE(pane, nullptr);
    page = pane->GetCurrentPage();
    selection = doc->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
  }
  void TearDown() override {
    SprClearErrorState();
    ActiveViewTest::TearDown();
  }

  IScriptObject* Document() { return &doc->m_xScript; }

  // An object the document hands out by name (a property, or a method).
  ObjectRef DocumentObject(const char16_t* name, uint32_t flags = kSprInvokeGet) {
    OwnedScriptValue result;
    EXPECT_EQ(Call(Document(), name, flags, {}, &result), 0) << "getting an object failed";
    if (result.Type() != shared::ScriptType::Object) return ObjectRef();
    return ObjectRef(result.GetObject());
  }

  // Appends a record to a page (the pane's page by default); its number.
  int Add(Bytes record, int onPage = 0) {
    const int p = onPage ? onPage : page;
    EXPECT_EQ(doc->AppendFigure(p, record.data()), 1);
    return doc->GetFigureCount(p) - 1;
  }
  // Makes the figures the current selection, in the order given.
  void Select(std::initializer_list<int> numbers, int onPage = 0) {
    const int p = onPage ? onPage : page;
    selection->ResetSlotToPage(CSelectionManager::kWorkingSlot, static_cast<int16_t>(p));
    for (int n : numbers) {
      ASSERT_EQ(selection->ToggleFigureNoContext(CSelectionManager::kWorkingSlot, n, kItemAtTail),
                1);
    }
    selection->CommitWorkingSelection(0, 0);
  }
  Bytes Read(int number, int onPage = 0) {
    Bytes r(28000, 0);
    EXPECT_EQ(doc->ReadFigure(onPage ? onPage : page, number, r.data(), 28000, FDM_PART_WHOLE), 1);
    return r;
  }

  int32_t Get(IScriptObject* object, const char16_t* name, OwnedScriptValue* result) {
    return Call(object, name, kSprInvokeGet, {}, result);
  }
  double GetReal(IScriptObject* object, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Get(object, name, &result), 0) << "get failed";
    return result.ToReal();
  }
  int32_t GetLong(IScriptObject* object, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Get(object, name, &result), 0) << "get failed";
    return result.ToLong();
  }
  std::u16string GetText(IScriptObject* object, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Get(object, name, &result), 0) << "get failed";
    if (result.Type() != shared::ScriptType::String) return u"(not a string)";
    shared::CScriptString text;
    result.ToScriptString(text);
    return std::u16string(text.View());
  }
  void Put(IScriptObject* object, const char16_t* name, ScriptValue value) {
    OwnedScriptValue none;
    EXPECT_EQ(Call(object, name, kSprInvokePut, {value}, &none), 0) << "put failed";
  }
  // Runs a method; the raised error number, 0 when none.
  int32_t Method(IScriptObject* object, const char16_t* name, std::vector<ScriptValue> args,
                 OwnedScriptValue* result) {
    return Call(object, name, kSprInvokeMethod, std::move(args), result);
  }

  CDravDoc* doc = nullptr;
  CEditPane* pane = nullptr;
  CSelectionManager* selection = nullptr;
  int page = 0;
};

}  // namespace selectioncalls
