// The link with the master of transparent editing: its window read from
// the exchange file, the registered message posted and sent to it, and
// only to a live top-level window of another program or of another thread
// of this one; a master that hangs is given up.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "StartupTestSupport.h"
#include "TestSupport.h"
#include "TransparentEditLink.h"
#include "com/ComApi.h"
#include "win/OutsideWindowHang.h"
#include "win/Paths.h"
#include "win/Windows.h"

namespace {

using coretest::LongValue;

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Received>& ReceivedMessages() {
  static std::vector<Received> received;
  return received;
}

LRESULT PartnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == RegisterWindowMessageW(core::kTransparencyEditMessage)) {
    ReceivedMessages().push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// An exchange file whose "EDITINFO" holds bytes.
std::u16string WriteExchangeBytes(const std::string& name, const std::vector<uint8_t>& info) {
  const std::u16string path = win::WindowsPathFromLinux(testsupport::TempRoot() + "/" + name);
  IStorage* storage = nullptr;
  EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                             &storage),
            S_OK);
  IStream* stream = nullptr;
  EXPECT_EQ(
      storage->CreateStream(core::kEditInfoStream,
                            STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
      S_OK);
  if (!info.empty()) stream->Write(info.data(), static_cast<ULONG>(info.size()), nullptr);
  stream->Release();
  storage->Commit(STGC_DEFAULT);
  storage->Release();
  return path;
}

// An exchange file whose "EDITINFO" names the window (most significant
// byte first).
std::u16string WriteExchangeFile(const std::string& name, HWND partner, ULONG bytes) {
  std::vector<uint8_t> info(bytes, 0);
  const DWORD handle = BwHandleValue(partner);
  for (size_t i = 0; i < 4 && i < info.size(); ++i) {
    info[i] = static_cast<uint8_t>(handle >> (8 * (3 - i)));
  }
  return WriteExchangeBytes(name, info);
}

class TransparentEditLinkTest : public coretest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ReceivedMessages().clear();
    // The master is a window of the word processor, another program.
    partner = BwCreateOutsideWindow(static_cast<DWORD>(getpid()) + 1, PartnerProc);
    document = &Global(u"Document");
    document->Property(u"xbwTEMngMasterWnd", LongValue(0));
    document->Property(u"xbwTEMngMessageID", LongValue(0));
  }
  void TearDown() override {
    DestroyWindow(partner);
    StartupTest::TearDown();
  }
  HWND partner = nullptr;
  coretest::FakeScriptObject* document = nullptr;
};

TEST_F(TransparentEditLinkTest, TheMasterIsReadStoredAndTold) {
  const std::u16string path = WriteExchangeFile("edit.doc", partner, core::kEditInfoBytes);
  core::TransparentEditLink link;
  ASSERT_TRUE(link.Open(path.c_str()));
  EXPECT_EQ(link.MasterWindow(), partner);
  EXPECT_EQ(link.Path(), path);
  const UINT message = RegisterWindowMessageW(core::kTransparencyEditMessage);
  EXPECT_EQ(document->Get(u"xbwTEMngMasterWnd").ToLong(),
            static_cast<int32_t>(BwHandleValue(partner)));
  EXPECT_EQ(document->Get(u"xbwTEMngMessageID").ToLong(), static_cast<int32_t>(message));

  HWND application = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  link.NotifyStarted(application);
  link.NotifyEnded();
  link.NotifyFailed();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  ASSERT_EQ(ReceivedMessages().size(), 3u);
  EXPECT_EQ(ReceivedMessages()[0].wParam, 2u);
  EXPECT_EQ(ReceivedMessages()[1].wParam, 0u);
  EXPECT_EQ(ReceivedMessages()[2].wParam, 1u);
  EXPECT_EQ(ReceivedMessages()[2].lParam, 0x1234);
  link.Close();
  EXPECT_TRUE(link.Path().empty());

  core::TransparentEditLink again;
  again.LoadFromDocument();
  EXPECT_EQ(again.MasterWindow(), partner);
  EXPECT_EQ(again.Message(), message);
}

// Only the first four bytes count: a stream shorter than 60 bytes is read
// as far as it goes.
TEST_F(TransparentEditLinkTest, AShortStreamIsReadAsFarAsItGoes) {
  const std::u16string path = WriteExchangeFile("four.doc", partner, 4);
  core::TransparentEditLink link;
  EXPECT_TRUE(link.Open(path.c_str()));
  EXPECT_EQ(link.MasterWindow(), partner);
}

TEST_F(TransparentEditLinkTest, AnExchangeFileThatNamesNoUsableMasterIsRefused) {
  // A window of this program, a child window and a dead one.
  HWND own = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
  HWND child = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 5, 5, partner, nullptr, nullptr,
                               nullptr);
  HWND dead = BwCreateOutsideWindow(static_cast<DWORD>(getpid()) + 1, PartnerProc);
  DestroyWindow(dead);
  struct Case {
    const char* what;
    std::u16string path;
  };
  const Case cases[] = {
      {"no path", u""},
      {"no file", win::WindowsPathFromLinux(testsupport::TempRoot() + "/no-such.doc")},
      {"three bytes", WriteExchangeFile("short.doc", partner, 3)},
      {"an empty stream", WriteExchangeBytes("empty.doc", {})},
      {"four zero bytes", WriteExchangeBytes("zero.doc", std::vector<uint8_t>(60, 0))},
      {"bytes 12 34 56 78 name no window",
       WriteExchangeBytes("unknown.doc", {0x12, 0x34, 0x56, 0x78})},
      {"the master's handle least significant byte first",
       WriteExchangeBytes("reversed.doc", {static_cast<uint8_t>(BwHandleValue(partner)),
                                           static_cast<uint8_t>(BwHandleValue(partner) >> 8),
                                           static_cast<uint8_t>(BwHandleValue(partner) >> 16),
                                           static_cast<uint8_t>(BwHandleValue(partner) >> 24)})},
      {"a window of this program", WriteExchangeFile("own.doc", own, 60)},
      {"a child window", WriteExchangeFile("child.doc", child, 60)},
      {"a dead window", WriteExchangeFile("dead.doc", dead, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::TransparentEditLink link;
    EXPECT_FALSE(link.Open(c.path.c_str()));
    EXPECT_EQ(document->Get(u"xbwTEMngMasterWnd").ToLong(), 0);
    link.NotifyFailed();
  }
  // A document whose stored master is a window of this program is told
  // nothing either.
  document->Property(u"xbwTEMngMasterWnd",
                     LongValue(static_cast<int32_t>(BwHandleValue(own))));
  core::TransparentEditLink stored;
  stored.LoadFromDocument();
  stored.NotifyFailed();
  stored.NotifyStarted(own);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_TRUE(ReceivedMessages().empty());
  DestroyWindow(child);
  DestroyWindow(own);
}

// A master whose program hangs is given up after the time-out: the ended
// and failed notices return without reaching it.
TEST_F(TransparentEditLinkTest, AHangingMasterIsGivenUp) {
  const std::u16string path = WriteExchangeFile("hung.doc", partner, core::kEditInfoBytes);
  core::TransparentEditLink link;
  ASSERT_TRUE(link.Open(path.c_str()));
  BwSetOutsideWindowHung(partner, true);
  link.NotifyEnded();
  link.NotifyFailed();
  EXPECT_TRUE(ReceivedMessages().empty());
  BwSetOutsideWindowHung(partner, false);
  link.NotifyFailed();
  ASSERT_EQ(ReceivedMessages().size(), 1u);
  EXPECT_EQ(ReceivedMessages()[0].wParam, 0u);
}

// A top-level window of another thread of this program may be the master.
TEST_F(TransparentEditLinkTest, AWindowOfAnotherThreadOfThisProgramIsAccepted) {
  HWND other = nullptr;
  std::thread([&other] {
    other = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr);
  }).join();
  ASSERT_NE(other, nullptr);
  const std::u16string path = WriteExchangeFile("thread.doc", other, core::kEditInfoBytes);
  core::TransparentEditLink link;
  EXPECT_TRUE(link.Open(path.c_str()));
  EXPECT_EQ(link.MasterWindow(), other);
  DestroyWindow(other);
}

// A file without the stream is refused.
TEST_F(TransparentEditLinkTest, AFileWithoutTheStreamIsRefused) {
  const std::u16string path = win::WindowsPathFromLinux(testsupport::TempRoot() + "/bare.doc");
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                             &storage),
            S_OK);
  storage->Commit(STGC_DEFAULT);
  storage->Release();
  core::TransparentEditLink link;
  EXPECT_FALSE(link.Open(path.c_str()));
}

}  // namespace
