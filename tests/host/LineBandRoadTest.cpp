// The line band through the host, as a user does it: the host's document
// window shows the store's sample figures; the user picks the selection
// tool, clicks the navy line and runs the line band (the component's EC
// 2034), which turns the line into a band fill; the document's undo (EC
// 2031) gives the line back. The window is written as PNGs and read back
// with libpng.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "HostCore.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "com/ComApi.h"
#include "com/OleControl.h"
#include "shared/ByNameCalls.h"
#include "win/Handles.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace {

using StartEntryFn = HRESULT (*)();

// The sample's colours as the picture holds them (0x00RRGGBB).
constexpr uint32_t kNavy = 0x003080;

HRESULT RegisterDeliverable(const char16_t* module) {
  HMODULE lib = LoadLibraryW(module);
  if (!lib) return E_FAIL;
  auto fn = reinterpret_cast<StartEntryFn>(GetProcAddress(lib, "DllRegisterServer"));
  const HRESULT hr = fn ? fn() : E_FAIL;
  FreeLibrary(lib);
  return hr;
}

class LineBandRoad : public ::testing::Test {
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
    state_.Reset(BwResetInput);
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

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

// The pixels of a colour, top row first.
std::vector<POINT> PixelsOf(const testsupport::Picture& picture, uint32_t colour) {
  std::vector<POINT> found;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.pixels[static_cast<size_t>(y) * picture.width + x] == colour) {
        found.push_back(POINT{x, y});
      }
    }
  }
  return found;
}

size_t DifferentPixels(const testsupport::Picture& a, const testsupport::Picture& b) {
  size_t different = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    if (a.pixels[i] != b.pixels[i]) ++different;
  }
  return different;
}

// The top-level window of a document control.
HWND ControlWindow(IOleObject* control) {
  IOleWindow* window = nullptr;
  if (!control ||
      control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)) != S_OK) {
    return nullptr;
  }
  HWND hwnd = nullptr;
  window->GetWindow(&hwnd);
  window->Release();
  return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
}

IScriptObject* Drawing(IOleObject* control) {
  IScriptObject* drawing = nullptr;
  control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing));
  return drawing;
}

// The number of the current page's selected figures.
int32_t SelectedCount(IScriptObject* drawing) {
  shared::OwnedScriptValue range;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"Range", &range, 0, nullptr));
  IScriptObject* rangeObject = range.GetObject();
  if (!rangeObject) return -1;
  shared::OwnedScriptValue count;
  EXPECT_TRUE(shared::GetPropertyByName(rangeObject, u"Count", &count));
  rangeObject->Release();
  return count.ToLong();
}

// The document control's numbered command EC(number).
int32_t ComponentCommand(IScriptObject* drawing, int32_t number) {
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(number);
  const shared::ScriptArg* args[] = {&arg};
  shared::OwnedScriptValue result;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"EC", &result, 1, args));
  return result.ToLong();
}

POINT OnScreen(HWND window, POINT at) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return POINT{frame.left + at.x, frame.top + at.y};
}

void Click(POINT screen) {
  BwFeedClick(screen.x, screen.y);
  PumpMessages();
}

TEST_F(LineBandRoad, AClickedLineBecomesABandFillAndUndoGivesTheLineBack) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(core.Start());
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  PumpMessages();
  const HWND window = ControlWindow(core.DocumentControl(0));
  ASSERT_NE(window, nullptr);
  IScriptObject* drawing = Drawing(core.DocumentControl(0));
  ASSERT_NE(drawing, nullptr);
  core.Root().SetObject(u"Document", drawing);

  const testsupport::Picture before = WindowPicture(window, "band-road-before.png");
  // The sample's line lies above every other navy pixel: a point an eighth
  // along the navy pixels is on it.
  const std::vector<POINT> navy = PixelsOf(before, kNavy);
  ASSERT_GT(navy.size(), 40u);
  const POINT onLine = navy[navy.size() / 8];
  SetFocus(GetWindow(window, GW_CHILD));
  PumpMessages();
  ComponentCommand(drawing, 6011);
  Click(OnScreen(window, onLine));
  ASSERT_EQ(SelectedCount(drawing), 1);

  // The band (of the input setup's 5 mm) replaces the line in place and
  // stays selected; its outline is drawn around where the line was.
  ComponentCommand(drawing, 2034);
  EXPECT_EQ(SelectedCount(drawing), 1);
  const testsupport::Picture banded = WindowPicture(window, "band-road-banded.png");
  ASSERT_EQ(banded.pixels.size(), before.pixels.size());
  size_t changedNearLine = 0;
  for (int dy = -6; dy <= 6; ++dy) {
    for (int dx = -6; dx <= 6; ++dx) {
      const int x = onLine.x + dx, y = onLine.y + dy;
      if (x < 0 || y < 0 || x >= before.width || y >= before.height) continue;
      const size_t at = static_cast<size_t>(y) * before.width + x;
      if (before.pixels[at] != banded.pixels[at]) ++changedNearLine;
    }
  }
  EXPECT_GT(changedNearLine, 20u) << "the band is drawn beside the line";
  EXPECT_GT(DifferentPixels(before, banded), 200u);

  // The document's undo gives the line back: the same picture again.
  ComponentCommand(drawing, 2031);
  const testsupport::Picture undone = WindowPicture(window, "band-road-undone.png");
  ASSERT_EQ(undone.pixels.size(), before.pixels.size());
  EXPECT_EQ(DifferentPixels(before, undone), 0u);

  core.Root().SetObject(u"Document", nullptr);
  drawing->Release();
}

}  // namespace
