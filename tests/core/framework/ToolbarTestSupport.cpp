/*
 * Drives toolbars in a real owner window by feeding mouse input and dispatching the messages that
 * result. What a toolbar sends its owner reaches Owner::WindowProc, which stores it in heard and,
 * for a notification, returns the answer the test registered under that code. MakeToolbar relies
 * on SetUp having created the owner and loaded the resource module. Clean-up steps go into state_
 * as things are acquired, and TearDown destroys the window before it releases them.
 */
#include "ToolbarTestSupport.h"

#include <cstring>

#include "win/Modules.h"
#include "zemalib/Zema.h"

namespace toolbartest {

namespace {

// The size of each notification's record, by code.
size_t RecordSize(UINT code) {
  // WindowProc copies this many bytes from the sender's pointer, so a size larger than the real
  // record would read past it. Codes without a case are copied as the header alone.
  switch (code) {
    case BFXTBN_DROPDOWN:
      return sizeof(ToolbarButtonNotify);
    case BFXTBN_BEGINDRAG:
    case BFXTBN_DRAGSTARTED:
    case BFXTBN_QUERYREMOVE:
    case BFXTBN_REMOVING:
      return sizeof(ToolbarItemNotify);
    case BFXTBN_GETDRAGDATA:
    case BFXTBN_QUERYINSERT:
    case BFXTBN_INSERTED:
    case BFXTBN_MOVED:
      return sizeof(ToolbarDragNotify);
    case BFXTBN_PREPAINT:
    case BFXTBN_POSTPAINT:
      return sizeof(ToolbarCustomDraw);
    case BFXTBN_LBUTTONDOWN:
    case BFXTBN_RBUTTONDOWN:
    case BFXTBN_RBUTTONUP:
      return sizeof(ToolbarMouseNotify);
    case BFXTBN_GETTIPTEXTA:
      return sizeof(ToolbarTipTextNotifyA);
    case BFXTBN_GETTIPTEXTW:
      return sizeof(ToolbarTipTextNotifyW);
    case BFXTBN_OPENFLYOUT:
    case BFXTBN_FLYOUTSIDE:
      return sizeof(ToolbarFlyoutNotify);
    case BFXTBN_FLYOUTSELECTED:
    case BFXTBN_FLYOUTCLOSED:
      return sizeof(ToolbarFlyoutResultNotify);
    default:
      return sizeof(ToolbarNotifyHeader);
  }
}

}  // namespace

LRESULT Owner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const ToolbarNotifyHeader*>(lParam);
    const UINT code = header->hdr.code;
    // Only hdr is read before this check, because a notification from another control need not
    // have the toolbar's index field after it.
    if (code >= BFXTBN_DROPDOWN && code <= BFXTBN_FLYOUTCLOSED) {
      Heard h{code, header->index, {}, wParam, lParam};
      const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
      h.record.assign(bytes, bytes + RecordSize(code));
      // Stored before the answer runs, so the copy shows the record as it arrived, and an answer
      // that inspects heard finds its own notification there.
      heard.push_back(std::move(h));
      auto answer = answers.find(code);
      // The answer gets the sender's record, not the copy, so what it writes there reaches the
      // toolbar.
      if (answer != answers.end()) return answer->second(reinterpret_cast<void*>(lParam));
      return 0;
    }
  }
  if (message == WM_COMMAND) {
    // An id has 16 bits, so commands fill 0x10000 to 0x1FFFF: id 40 is recorded as 0x10028.
    heard.push_back(Heard{kCommand + LOWORD(wParam), -1, {}, wParam, lParam});
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<UINT> Owner::Codes() const {
  std::vector<UINT> codes;
  for (const Heard& h : heard) codes.push_back(h.code);
  return codes;
}

std::vector<Heard> Owner::Of(UINT code) const {
  std::vector<Heard> found;
  for (const Heard& h : heard) {
    if (h.code == code) found.push_back(h);
  }
  return found;
}

void ToolbarTest::SetUp() {
  state_.Reset([] {
    BwResetWindows();
    BwResetInput();
    BwZemaReset();
  });
  state_.AtEnd([] { BwUseManualClock(false); });
  BwUseManualClock(true);
  ASSERT_TRUE(
      owner_.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, 0));
  SetActiveWindow(owner_.GetSafeHwnd());
  module_ = LoadLibraryW(u"bwtesttoolbar.dll");
  ASSERT_NE(module_, nullptr);
  // Registered after the assertion, which leaves SetUp on failure, so a null module is never
  // freed.
  state_.AtEnd([this] { FreeLibrary(module_); });
}

void ToolbarTest::TearDown() {
  // TearDown also runs when SetUp failed, possibly before the window existed.
  if (owner_.GetSafeHwnd()) owner_.DestroyWindow();
  state_.Release();
}

std::unique_ptr<CBxToolBarCtrl> ToolbarTest::MakeToolbar(int x, int y, int width, int height,
                                                         UINT id) {
  auto bar = std::make_unique<CBxToolBarCtrl>();
  if (!bar->Create(WS_CHILD | WS_VISIBLE, RECT{x, y, x + width, y + height}, &owner_, id)) {
    ADD_FAILURE() << "the toolbar was not created";
    // The caller gets a non-null object without a window, and its test runs on with the failure
    // recorded.
    return bar;
  }
  bar->SendMessage(BFXTB_SETRESOURCEMODULE, 0, reinterpret_cast<LPARAM>(module_));
  return bar;
}

void ToolbarTest::LayOut(HWND bar) const {
  ToolbarLayoutRequest request{static_cast<uint16_t>(kTblayHorizontalLine | kTblayApply), 0, 0, 0};
  // A failed assertion leaves only this helper; the calling test continues.
  ASSERT_EQ(SendRecord(bar, BFXTB_LAYOUT, 0, &request), 1);
}

RECT ToolbarTest::ItemRect(HWND bar, int index) const {
  RECT r{};
  EXPECT_EQ(SendRecord(bar, BFXTB_GETITEMRECT, index, &r), 1);
  return r;
}

POINT ToolbarTest::OnScreen(HWND window, POINT client) const {
  ClientToScreen(window, &client);
  return client;
}

void ToolbarTest::MoveTo(HWND window, POINT client) const {
  POINT p = OnScreen(window, client);
  BwFeedMouseMove(p.x, p.y);
}

void ToolbarTest::Press(HWND window, POINT client) const {
  MoveTo(window, client);
  // The button event carries no position, so the pointer must be moved first.
  BwFeedMouseButton(VK_LBUTTON, true);
  Pump();
}

void ToolbarTest::Release(HWND window, POINT client) const {
  MoveTo(window, client);
  BwFeedMouseButton(VK_LBUTTON, false);
  Pump();
}

void ToolbarTest::Click(HWND window, POINT client) const {
  Press(window, client);
  Release(window, client);
}

void ToolbarTest::Pump() {
  MSG msg;
  // PeekMessageW returns at once when the queue is empty, which ends the loop instead of waiting.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace toolbartest
