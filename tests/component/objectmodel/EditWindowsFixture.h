// A view's panes reached as macros reach them: the edit-window collection
// that the active view of a document with five normal and two background
// pages hands out by its Panes member, its edit windows and their grid
// setups, all called by name.
#pragma once

#include <gtest/gtest.h>

#include "shell/DravControlApp.h"
#include "objectmodel/EditWindows.h"
#include "objectmodel/GridSetup.h"
#include "PageCollectionsFixture.h"
#include "win/Paint.h"

namespace panecalls {

using namespace pagecalls;

class EditWindowsTest : public PageCollectionsTest {
 protected:
  void SetUp() override {
    PageCollectionsTest::SetUp();
    panes = CallForObject(&view->m_xScript, u"Panes", {}, kSprInvokeGet);
    ASSERT_TRUE(panes);
    windows = panes.Owner<CEditWindows>();
  }
  void ReleaseObjects() override { panes = ObjectRef(); }

  IScriptObject* Windows() { return panes.get(); }
  ObjectRef Item(int16_t index) { return CallForObject(Windows(), u"Item", {Short(index)}); }
  ObjectRef Current() { return CallForObject(Windows(), u"Current", {}); }
  ObjectRef GridOf(const ObjectRef& window) {
    return CallForObject(window.get(), u"GridSetup", {}, kSprInvokeGet);
  }
  // Splits the active pane side by side; the new pane.
  CEditPane* SplitActivePane() {
    EXPECT_NE(view->SplitPaneAt(activePane, 0, 50), nullptr);
    EXPECT_EQ(view->GetPaneCount(), 2);
    return view->GetPaneAtIndex(1);
  }
  int32_t PutValue(IScriptObject* object, const char16_t* name, ScriptValue value) {
    OwnedScriptValue none;
    return Call(object, name, kSprInvokePut, {value}, &none);
  }
  bool GetBool(IScriptObject* object, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Get(object, name, &result), 0) << "get failed";
    EXPECT_EQ(result.Type(), shared::ScriptType::Boolean);
    return result.ToBoolean();
  }
  void SetDisplayLock(bool on) { doc->GetApp()->MutableSettings().displayLock = on ? 1 : 0; }
  // Whether the pane's window has something to repaint; Validate clears it.
  void Validate(CEditPane* p) { ValidateRect(p->m_hWnd, nullptr); }
  bool NeedsRepaint(CEditPane* p) {
    RECT r{};
    return GetUpdateRect(p->m_hWnd, &r, FALSE) != 0;
  }
  RECT UpdateRect(CEditPane* p) {
    RECT r{};
    GetUpdateRect(p->m_hWnd, &r, FALSE);
    return r;
  }

  // The view's collection, held as a macro holds it.
  ObjectRef panes;
  CEditWindows* windows = nullptr;
};

}  // namespace panecalls
