// The catalog sink against the controller's window: a post from the
// source's thread racing the window's end, and the query of a window
// object by the source.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "CatalogBrowserFixture.h"

namespace {

using catalogtest::BrowserFixture;

class CatalogSinkTest : public BrowserFixture {
 protected:
  // The controller's sink, as the source holds it.
  CCatalogSink* Sink() {
    CCatalogSink* found = nullptr;
    Feed([&found](ICatalogSink* sink, ICatalogEventSink*) {
      found = static_cast<CCatalogSink*>(sink);
    });
    return found;
  }
};

// The window's last message, after its drain of the queue: lets the source's
// post go out and waits until the source is done with it.
struct LastMessageGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool posting = false;
  bool drained = false;
  bool reported = false;
  WNDPROC former = nullptr;
};
LastMessageGate* gate = nullptr;

LRESULT GateProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    std::unique_lock lock(gate->mutex);
    gate->drained = true;
    gate->changed.notify_all();
    gate->changed.wait(lock, [] { return gate->reported; });
  }
  return CallWindowProcW(gate->former, hwnd, message, wParam, lParam);
}

TEST_F(CatalogSinkTest, APostRacingTheWindowsEndIsHandledOrNeverMade) {
  MakeBrowser(false, false);
  CCatalogSink* sink = Sink();
  ASSERT_NE(sink, nullptr);
  // The source refuses to let go of the sink when the window goes, and
  // reports once more while it goes: the post starts before the window
  // detaches the sink and goes out only after the window drained its queue.
  BwVdaCatalogFail(3);
  LastMessageGate shared;
  gate = &shared;
  bool armed = true;
  sink->SetPostSeam([&shared, &armed] {
    if (!std::exchange(armed, false)) return;
    std::unique_lock lock(shared.mutex);
    shared.posting = true;
    shared.changed.notify_all();
    shared.changed.wait(lock, [&shared] { return shared.drained; });
  });
  shared.former = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      browser_->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GateProc)));
  VdaCatalogItem fields{};
  fields.columns[1] = u"late";
  VdaObject item = nullptr;
  ASSERT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
  ICatalogSource* source = browser_->Source();
  std::thread reporter([&] {
    BwVdaCatalogReport(source, [item](ICatalogSink* s, ICatalogEventSink*) {
      s->UpdateItem(0, 0, item);
    });
    std::lock_guard lock(shared.mutex);
    shared.reported = true;
    shared.changed.notify_all();
  });
  {
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [&shared] { return shared.posting; });
  }
  DropViews();  // the last view: the window and the controller go
  reporter.join();
  gate = nullptr;
  Pump();
  // The block was handled by the drain or never posted: either way the
  // item's reference came back, and the test's own is the last.
  VdaFreeObject(item);
  uint32_t tag = 0;
  EXPECT_LT(VdaGetObjectTag(item, &tag), 0);
}

// The source asks for a window object by its handle: found on the window
// thread for a window the framework holds, never from the source's thread.
TEST_F(CatalogSinkTest, AWindowObjectIsFoundOnlyOnTheWindowThread) {
  MakeBrowser(false, false);
  CCatalogSink* sink = Sink();
  ASSERT_NE(sink, nullptr);
  const auto Named = [](HWND window) {
    return static_cast<LONG>(reinterpret_cast<LONG_PTR>(window));
  };
  HWND plain = CreateWindowExW(0, WC_STATICW, u"", WS_CHILD, 0, 0, 10, 10, owner_.m_hWnd, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(reinterpret_cast<HWND>(static_cast<LONG_PTR>(Named(owner_.m_hWnd))), owner_.m_hWnd);
  struct Case {
    const char* name;
    LONG first;
    HRESULT answer;
    LONG_PTR out;
  };
  const Case cases[] = {
      {"the owner dialog", Named(owner_.m_hWnd), S_OK, reinterpret_cast<LONG_PTR>(owner_.m_hWnd)},
      {"the file list", Named(ListWindow()), S_OK, reinterpret_cast<LONG_PTR>(ListWindow())},
      {"a window without framework object", Named(plain), static_cast<HRESULT>(0x800F0009u), 0},
      {"no window", 0, S_OK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LONG_PTR out = 7;
    EXPECT_EQ(sink->QueryWindowObject(c.first, 1, 2, 3, 4, 5, &out), c.answer);
    EXPECT_EQ(out, c.out);
  }
  HRESULT fromSource = S_OK;
  LONG_PTR out = 7;
  const LONG owner = Named(owner_.m_hWnd);
  Feed([&](ICatalogSink* s, ICatalogEventSink*) {
    fromSource = s->QueryWindowObject(owner, 0, 0, 0, 0, 0, &out);
  });
  EXPECT_EQ(fromSource, static_cast<HRESULT>(0x800F0009u));
  EXPECT_EQ(out, 0);
  DestroyWindow(plain);
}

}  // namespace
