// The document's page, assist-line, view-object and OLE-object collections
// reached as macros reach them: from the document's members by name, in a
// document activated with its view, with five normal and two background
// pages unless a test asks for other counts.
#pragma once

#include <gtest/gtest.h>

#include "SelectionObjectsFixture.h"
#include "bwpre/SprEnumBase.h"
#include "com/AutomationErrors.h"
#include "zidu/Exceptions.h"

namespace pagecalls {

using namespace selectioncalls;

inline constexpr int32_t kNotConnected = 0x20209B9;
inline constexpr int32_t kBadIndex = static_cast<int32_t>(DISP_E_BADINDEX);

// Calls a member by name; the run-time error number or the code of an
// automation error, 0 when none.
inline int32_t ErrorOf(IScriptObject* object, const char16_t* name, uint32_t flags,
                       std::vector<ScriptValue> args, SprValue* result = nullptr) {
  OwnedScriptValue ignored;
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
    object->InvokeMember(-1, name, flags, &frame, result ? result : &ignored);
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = e.Number();
  } catch (COleDispatchException* e) {
    error = e->m_scError;
    e->Delete();
  }
  SprStackUnwind(&SprValueStack, first);
  return error;
}

inline ScriptValue Text(const char16_t* text) {
  ScriptValue x;
  x.InitFromScriptString(shared::CScriptString(text));
  return x;
}

class PageCollectionsTest : public SelectionObjectsTest {
 protected:
  void SetUp() override {
    SelectionObjectsTest::SetUp();
    UsePageCounts(5, 2);
  }
  void TearDown() override {
    ReleaseObjects();
    SprClearErrorState();
    SelectionObjectsTest::TearDown();
  }
  // Objects the test holds go before the document.
  virtual void ReleaseObjects() {}

  // The document's page set becomes one of pages + backPages pages.
  void UsePageCounts(int pages, int backPages) {
    shared::PageSetRecord set{};
    ASSERT_EQ(doc->CreatePageSet(&set, pages, backPages), 1);
    doc->ChangePageSet({static_cast<int32_t>(set.blocks[0]), static_cast<int32_t>(set.blocks[1]),
                        static_cast<int32_t>(set.blocks[2]), static_cast<int32_t>(set.blocks[3])},
                       pages, backPages);
    page = doc->GetBackPageCount() + 1;
  }

  // The object a result holds; an empty reference for any other value.
  static ObjectRef ObjectOf(OwnedScriptValue& result) {
    if (result.Type() != shared::ScriptType::Object) return ObjectRef();
    return ObjectRef(result.GetObject());
  }
  ObjectRef CallForObject(IScriptObject* object, const char16_t* name,
                          std::vector<ScriptValue> args, uint32_t flags = kSprInvokeMethod) {
    OwnedScriptValue result;
    EXPECT_EQ(Call(object, name, flags, std::move(args), &result), 0) << "call failed";
    return ObjectOf(result);
  }
  bool CallForBool(IScriptObject* object, const char16_t* name, std::vector<ScriptValue> args) {
    OwnedScriptValue result;
    EXPECT_EQ(Method(object, name, std::move(args), &result), 0) << "call failed";
    EXPECT_EQ(result.Type(), shared::ScriptType::Boolean);
    return result.ToBoolean();
  }
  int Figures(int slot) { return doc->GetFigureCount(slot); }
};

}  // namespace pagecalls
