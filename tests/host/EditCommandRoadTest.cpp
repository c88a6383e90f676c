// The edit commands' road through both deliverables: a host document with
// the store's sample figures (lines among them) on its first page, all
// selected; the command runner reached by the macro request
// DRAV_STDFUNCTION; the component's delete (command 19, method 2011) and
// undo (command 15, method 2031); the window written as a PNG and read back
// with libpng before, between and after.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HostCore.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "com/ComApi.h"
#include "shared/ByNameCalls.h"
#include "win/Handles.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace {

using StartEntryFn = HRESULT (*)();

HRESULT RegisterDeliverable(const char16_t* module) {
  HMODULE lib = LoadLibraryW(module);
  if (!lib) return E_FAIL;
  auto fn = reinterpret_cast<StartEntryFn>(GetProcAddress(lib, "DllRegisterServer"));
  const HRESULT hr = fn ? fn() : E_FAIL;
  FreeLibrary(lib);
  return hr;
}

class EditCommandRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegisterDeliverable(u"BWDRAV11.dll"), S_OK);
    ASSERT_EQ(RegisterDeliverable(u"D11COM.dll"), S_OK);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd([] {
      CoFreeUnusedLibraries();
      CoUninitialize();
    });
    state_.Reset([] { RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax"); });
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// The window drawn afresh and written as a PNG, read back.
testsupport::Picture WindowPicture(HWND window, const std::string& name) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  const std::string path = testsupport::TempRoot() + "/" + name;
  std::remove(path.c_str());
  testsupport::Picture picture;
  EXPECT_TRUE(BwWriteWindowPng(window, path.c_str()));
  EXPECT_TRUE(testsupport::ReadPng(path, &picture));
  return picture;
}

// The number of the current page's figures, all selected.
int32_t SelectAll(IScriptObject* drawing) {
  shared::OwnedScriptValue range;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"Range", &range, 0, nullptr));
  IScriptObject* rangeObject = range.GetObject();
  if (!rangeObject) return -1;
  shared::OwnedScriptValue count;
  EXPECT_TRUE(shared::CallMethodByName(rangeObject, u"SelectAll", &count, 0, nullptr));
  rangeObject->Release();
  return count.ToLong();
}

int32_t StandardFunction(int32_t command) {
  const shared::ScriptArg number = shared::ScriptArg::InitLong(command);
  const shared::ScriptArg* args[] = {&number};
  shared::OwnedScriptValue result;
  EXPECT_EQ(shared::RunNamedFunction(u"DRAV_STDFUNCTION", &result, 1, args), shared::kCallDone);
  return result.ToLong();
}

size_t DifferentPixels(const testsupport::Picture& a, const testsupport::Picture& b) {
  size_t different = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    if (a.pixels[i] != b.pixels[i]) ++different;
  }
  return different;
}

TEST_F(EditCommandRoad, DeleteThroughTheCommandRunnerEmptiesThePageAndUndoGivesItBack) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(core.Start());
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  PumpMessages();
  IOleObject* control = core.DocumentControl(0);
  ASSERT_NE(control, nullptr);
  IScriptObject* drawing = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing)), S_OK);
  // The run time's current document is the drawing document itself.
  core.Root().SetObject(u"Document", drawing);
  shared::OwnedScriptValue handle;
  IScriptObject* windowObject = core.Root().Property(u"Window").payload.object;
  ASSERT_TRUE(shared::GetPropertyByName(windowObject, u"xbwWindowHandle", &handle));
  const HWND window = BwHandleFromValue<HWND>(static_cast<DWORD>(handle.ToLong()));

  // The user clicks into the document: its view (the container's first
  // child) takes the focus and becomes the active view.
  HWND view = GetWindow(window, GW_CHILD);
  ASSERT_NE(view, nullptr);
  SetFocus(view);
  PumpMessages();
  const testsupport::Picture before = WindowPicture(window, "road-before.png");
  const int32_t figures = SelectAll(drawing);
  ASSERT_GT(figures, 1);

  EXPECT_EQ(StandardFunction(19), 1);
  EXPECT_EQ(SelectAll(drawing), 0);
  const testsupport::Picture deleted = WindowPicture(window, "road-deleted.png");
  EXPECT_GT(DifferentPixels(before, deleted), 100u);

  // One undo gives every figure back: the delete was one step.
  EXPECT_EQ(StandardFunction(15), 1);
  EXPECT_EQ(SelectAll(drawing), figures);
  EXPECT_EQ(StandardFunction(15), 1);
  EXPECT_EQ(SelectAll(drawing), figures);
  const testsupport::Picture undone = WindowPicture(window, "road-undone.png");
  ASSERT_EQ(undone.pixels.size(), before.pixels.size());
  EXPECT_EQ(DifferentPixels(before, undone), 0u);

  core.Root().SetObject(u"Document", nullptr);
  drawing->Release();
}

}  // namespace
