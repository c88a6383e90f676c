// What the host's road tests do as a user would and what they look at: the
// messages handled, a window drawn afresh and its picture read back, and
// the figures of a document counted through its automation.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostObject.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Convert.h"
#include "com/EnumVariant.h"
#include "com/Moniker.h"
#include "com/OleControl.h"
#include "com/RunningObjectTable.h"
#include "shared/ByNameCalls.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Registry.h"
#include "win/Timer.h"
#include "zidu/Dialog.h"

namespace hosttest {

// The start dialog the core shows when it starts without files.
inline constexpr uint32_t kStartDialogId = 332;
// The colours of the figure store's sample page as a picture holds them
// (0x00RRGGBB).
inline constexpr uint32_t kSampleNavy = 0x003080;
inline constexpr uint32_t kSampleCrimson = 0xDC143C;
inline constexpr uint32_t kSampleGold = 0xFFD700;
inline constexpr uint32_t kSampleForest = 0x228B22;

// The fixture of a road: the deliverables started with the input reset,
// and everything the road changed in the process let go at its end.
class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartDeliverables(state_));
    state_.Reset(BwResetInput);
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

// The streams of a compound file as Debian's python3-olefile reads them,
// an independent reader of the format: one line "path size" a stream. The
// exit code is not 0 when olefile finds the file damaged.
inline testsupport::ProgramResult OlefileStreams(const std::string& path) {
  static constexpr char kListStreams[] = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for path in ole.listdir(streams=True, storages=False):
    print("%s %d" % ("/".join(path), len(ole.openstream(path).read())))
)";
  return testsupport::RunProgram({"/usr/bin/python3", "-c", kListStreams, path});
}

// The object a macro reaches as Window.Panes.Current (a reference the
// caller releases); null, with a failure added, when a step answers none.
inline IScriptObject* CurrentPane(host::HostCore& core) {
  shared::OwnedScriptValue window;
  EXPECT_TRUE(shared::GetPropertyByName(&core.Root(), u"Window", &window));
  IScriptObject* windowObject = window.GetObject();
  if (!windowObject) {
    ADD_FAILURE() << "the host has a current window";
    return nullptr;
  }
  shared::OwnedScriptValue panes;
  EXPECT_TRUE(shared::CallMethodByName(windowObject, u"Panes", &panes, 0, nullptr));
  windowObject->Release();
  IScriptObject* panesObject = panes.GetObject();
  if (!panesObject) {
    ADD_FAILURE() << "the window answers its panes";
    return nullptr;
  }
  shared::OwnedScriptValue current;
  EXPECT_TRUE(shared::GetPropertyByName(panesObject, u"Current", &current));
  panesObject->Release();
  IScriptObject* pane = current.GetObject();
  if (!pane) ADD_FAILURE() << "the panes answer a current pane";
  return pane;
}

// One field of a persisted record, as an earlier run stored it.
inline void StoreRecordField(uint16_t record, const char16_t* field, DWORD type,
                             std::vector<uint8_t> bytes) {
  const std::string id = std::to_string(record);
  const std::u16string key =
      u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\Dialog2\\" + std::u16string(id.begin(), id.end());
  HKEY handle = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                  nullptr);
  RegSetValueExW(handle, field, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(handle);
}

// Whether an object runs in the running object table under the file
// moniker of path: a link to that file would find it.
inline bool RunsUnderFileName(const std::u16string& path) {
  IRunningObjectTable* table = nullptr;
  if (GetRunningObjectTable(0, &table) != S_OK) return false;
  IMoniker* moniker = nullptr;
  const bool running =
      CreateFileMoniker(path.c_str(), &moniker) == S_OK && table->IsRunning(moniker) == S_OK;
  if (moniker) moniker->Release();
  table->Release();
  return running;
}

inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A fed click at a point of the screen; with more, while Ctrl (the key
// that continues a selection) is held.
inline void Click(POINT screen, bool more = false) {
  if (more) BwFeedKey(VK_CONTROL, true);
  BwFeedClick(screen.x, screen.y);
  if (more) BwFeedKey(VK_CONTROL, false);
  PumpMessages();
}

// A press, a drag and a release, long enough after the last click that the
// press is no double click.
inline void Drag(POINT from, POINT to) {
  constexpr UINT kGesturePause = 1000;
  BwAdvanceClock(kGesturePause);
  BwFeedMouseMove(from.x, from.y);
  PumpMessages();
  BwFeedMouseButton(VK_LBUTTON, true);
  PumpMessages();
  BwFeedMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
  PumpMessages();
  BwFeedMouseMove(to.x, to.y);
  PumpMessages();
  BwFeedMouseButton(VK_LBUTTON, false);
  PumpMessages();
}

// The window with its children drawn afresh, written as a PNG and read back.
inline testsupport::Picture RedrawnWindowPicture(HWND window, const std::string& name) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  return testsupport::WrittenWindowPicture(window, name);
}

// Calls a method without arguments of the document's range (the figures
// of its current page); false, answer untouched, without a range.
inline bool CallRange(IScriptObject* drawing, const char16_t* method,
                      shared::OwnedScriptValue& answer) {
  shared::OwnedScriptValue range;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"Range", &range, 0, nullptr));
  IScriptObject* rangeObject = range.GetObject();
  if (!rangeObject) return false;
  EXPECT_TRUE(shared::CallMethodByName(rangeObject, method, &answer, 0, nullptr));
  rangeObject->Release();
  return true;
}

// Selects every figure of the document's current page through its range
// and answers how many there are.
inline int32_t SelectAllFigures(IScriptObject* drawing) {
  shared::OwnedScriptValue count;
  return CallRange(drawing, u"SelectAll", count) ? count.ToLong() : -1;
}

// The pixels of a colour, top row first.
inline std::vector<POINT> PixelsOf(const testsupport::Picture& picture, uint32_t colour) {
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

// A pixel of a top-level window's picture as a point on the screen.
inline POINT OnScreen(HWND window, POINT at) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return POINT{frame.left + at.x, frame.top + at.y};
}

// The top-level window of a document control.
inline HWND ControlWindow(IOleObject* control) {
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

// The document control's automation object (a reference the caller
// releases), null when it has none.
inline IScriptObject* Drawing(IOleObject* control) {
  IScriptObject* drawing = nullptr;
  control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing));
  return drawing;
}

// The host's one document as a road drives it: its control's window and
// drawing object, the drawing set as the macro root's "Document".
struct RoadDocument {
  HWND window = nullptr;
  IScriptObject* drawing = nullptr;
};

// Starts the host as a user does who closes the start dialog the core
// shows when it starts without files (its modal loop would wait for that
// user otherwise). The road's own dialog responder, if any, answers every
// other dialog during the start and is back in place after it.
inline bool StartHost(host::HostCore& core) {
  const BwDialogResponder road = BwCurrentDialogResponder();
  BwSetDialogResponder([road](CDialog& dialog) -> INT_PTR {
    if (dialog.GetTemplateId() == kStartDialogId) return IDCANCEL;
    return road ? road(dialog) : IDCANCEL;
  });
  const bool started = core.Start();
  BwSetDialogResponder(road);
  return started;
}

// Starts the host with one document window; an empty RoadDocument, with a
// failure added, when a step fails.
inline RoadDocument StartRoadDocument(host::HostCore& core) {
  const bool started = StartHost(core);
  if (!started || core.DocumentWindowCount() != 1u) {
    ADD_FAILURE() << "the host starts with one document window";
    return {};
  }
  PumpMessages();
  RoadDocument road{ControlWindow(core.DocumentControl(0)), Drawing(core.DocumentControl(0))};
  if (!road.window || !road.drawing) {
    ADD_FAILURE() << "the document control shows its window and drawing";
    return {};
  }
  core.Root().SetObject(u"Document", road.drawing);
  return road;
}

// Starts the host on the figure store's sample page (a navy line, a crimson
// ellipse, a gold box, a green curve, a purple group holding a navy circle)
// with the input focus on its view, as a user's click would leave it.
inline RoadDocument StartSampleRoad(host::HostCore& core) {
  BwFdmPutSampleOnNextView();
  const RoadDocument road = StartRoadDocument(core);
  if (road.window) {
    SetFocus(GetWindow(road.window, GW_CHILD));
    PumpMessages();
  }
  return road;
}

// Expects the window, drawn afresh, to show exactly the picture before (the
// page as it was, after an undo).
inline void ExpectWindowShows(HWND window, const testsupport::Picture& before,
                              const std::string& name) {
  const testsupport::Picture now = RedrawnWindowPicture(window, name);
  ASSERT_EQ(now.pixels.size(), before.pixels.size());
  EXPECT_EQ(testsupport::DifferentPixels(before, now), 0u);
}

// Lets the road's document go: the macro root forgets it and the test's
// reference to its drawing is released.
inline void EndRoadDocument(host::HostCore& core, IScriptObject* drawing) {
  core.Root().SetObject(u"Document", nullptr);
  drawing->Release();
}

// The number of the current page's selected figures.
inline int32_t SelectedCount(IScriptObject* drawing) {
  shared::OwnedScriptValue range;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"Range", &range, 0, nullptr));
  IScriptObject* rangeObject = range.GetObject();
  if (!rangeObject) return -1;
  shared::OwnedScriptValue count;
  EXPECT_TRUE(shared::GetPropertyByName(rangeObject, u"Count", &count));
  rangeObject->Release();
  return count.ToLong();
}

// The macro request DRAV_STDFUNCTION(command): the core's command runner;
// its answer.
inline int32_t StandardFunction(int32_t command) {
  const shared::ScriptArg number = shared::ScriptArg::InitLong(command);
  const shared::ScriptArg* args[] = {&number};
  shared::OwnedScriptValue result;
  EXPECT_EQ(shared::RunNamedFunction(u"DRAV_STDFUNCTION", &result, 1, args), shared::kCallDone);
  return result.ToLong();
}

// The document control's numbered command EC(number).
inline int32_t ComponentCommand(IScriptObject* drawing, int32_t number) {
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(number);
  const shared::ScriptArg* args[] = {&arg};
  shared::OwnedScriptValue result;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"EC", &result, 1, args));
  return result.ToLong();
}

// The items of a toolbar the road's user sees, each bound to one command:
// the macro root's "ToolBars" answers "CommandElements"(command) with a
// collection of that command's item (nothing for a command without one),
// as the core looks its toolbox items up. An item keeps what the core puts
// into it ("Value", "Text", "CaretPosition"); a switch button's "Switch"
// is true and its "Value" tells whether it is checked. The toolbar leaves
// the root when it ends.
class RoadToolbar {
 public:
  RoadToolbar(host::HostCore& core, std::initializer_list<int32_t> boxes,
              std::initializer_list<int32_t> switches)
      : core_(core) {
    for (int32_t command : boxes) AddItem(command, false);
    for (int32_t command : switches) AddItem(command, true);
    toolBars_.SetMethod(u"CommandElements", [this](const auto& args, SprValue* result) {
      auto found = collections_.find(args.empty() ? 0 : SprToInteger(args[0]));
      if (found != collections_.end()) host::StoreObject(result, found->second.get());
    });
    core_.Root().SetObject(u"ToolBars", &toolBars_);
  }
  ~RoadToolbar() {
    core_.Root().SetObject(u"ToolBars", nullptr);
    toolBars_.ReleaseValues();
    for (auto& [command, item] : items_) item->ReleaseValues();
    for (auto& [command, collection] : collections_) collection->ReleaseValues();
  }
  RoadToolbar(const RoadToolbar&) = delete;
  RoadToolbar& operator=(const RoadToolbar&) = delete;

  host::HostObject& Item(int32_t command) { return *items_.at(command); }
  int32_t Value(int32_t command) { return SprToInteger(&Item(command).Property(u"Value")); }
  bool Checked(int32_t command) { return Value(command) != 0; }

 private:
  // Hands out one item, then ends.
  class OneItem final : public IEnumVARIANT {
   public:
    explicit OneItem(IScriptObject* item) : item_(item) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
      if (iid != IID_IUnknown && iid != IID_IEnumVARIANT) {
        *object = nullptr;
        return E_NOINTERFACE;
      }
      *object = this;
      AddRef();
      return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
      const ULONG left = --refs_;
      if (left == 0) delete this;
      return left;
    }
    HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
      ULONG n = 0;
      if (count > 0 && !done_) {
        item_->AddRef();
        values[0].vt = VT_UNKNOWN;
        values[0].punkVal = item_;
        done_ = true;
        n = 1;
      }
      if (fetched) *fetched = n;
      return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT Reset() override {
      done_ = false;
      return S_OK;
    }
    HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

   private:
    ~OneItem() = default;
    IScriptObject* item_;
    ULONG refs_ = 1;
    bool done_ = false;
  };

  void AddItem(int32_t command, bool isSwitch) {
    auto item = std::make_unique<host::HostObject>();
    item->SetLong(u"Value", 0);
    item->SetText(u"Text", u"");
    item->SetLong(u"CaretPosition", 0);
    if (isSwitch) item->SetBoolean(u"Switch", true);
    auto collection = std::make_unique<host::HostObject>();
    host::HostObject* held = item.get();
    collection->SetMethod(u"_NewEnum", [held](const auto&, SprValue* result) {
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = new OneItem(held);
    });
    items_[command] = std::move(item);
    collections_[command] = std::move(collection);
  }

  host::HostCore& core_;
  host::HostObject toolBars_;
  std::map<int32_t, std::unique_ptr<host::HostObject>> items_;
  std::map<int32_t, std::unique_ptr<host::HostObject>> collections_;
};
// The records of the page the figures asked for were put on (or of the
// page that many after it), in page order; none before any were put.
inline std::vector<std::vector<uint8_t>> PageFigures(int after = 0) {
  HFDM store = nullptr;
  FDMPAGESET pageSet{};
  int page = 0;
  std::vector<std::vector<uint8_t>> figures;
  if (!BwFdmSamplePage(&store, &pageSet, &page)) return figures;
  page += after;
  const int count = FdmGetFigureCount(store, &pageSet, page);
  for (int n = 0; n < count; ++n) {
    int kind = 0, size = 0;
    FdmGetFigureInfo(store, &pageSet, page, n, &kind, &size);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    FdmReadPageFigure(store, &pageSet, page, n, bytes.data(), size, FDM_PART_WHOLE, nullptr);
    figures.push_back(bytes);
  }
  return figures;
}

}  // namespace hosttest
