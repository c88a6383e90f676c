// The link with the partner of transparency editing: its window read from
// the exchange file, the registered message posted and sent to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartupTestSupport.h"
#include "TestSupport.h"
#include "TransparencyEditLink.h"
#include "com/ComApi.h"
#include "win/Paths.h"
#include "win/Windows.h"

namespace {

using coretest::LongValue;

// Runs a core::TransparencyEditLink against a window the fixture creates on the test's own thread.
// WriteExchangeFile puts that window's handle into a compound file, Start reads it back, and
// PartnerProc records what the link delivers in the shared ReceivedMessages list for the test to
// check. SetUp has to empty that list and give the fake Document its two properties before a link
// runs, because Start stores the window and message number there and Connect takes them up again
// in a second link.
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
  // The number is assigned at run time, the same for the same text, so it is compared here and
  // cannot be a switch case.
  if (message == RegisterWindowMessageW(core::kTransparencyEditMessage)) {
    ReceivedMessages().push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// An exchange file whose "EDITINFO" names the window (most significant
// byte first).
std::u16string WriteExchangeFile(const std::string& name, HWND partner, ULONG bytes) {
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
  std::vector<uint8_t> info(bytes, 0);
  const DWORD handle = BwHandleValue(partner);
  // The second bound lets a caller ask for fewer than four bytes. A handle of 0x00012345 is
  // written as 00 01 23 45, and with bytes = 3 the final 45 is missing.
  for (size_t i = 0; i < 4 && i < info.size(); ++i) {
    info[i] = static_cast<uint8_t>(handle >> (8 * (3 - i)));
  }
  stream->Write(info.data(), static_cast<ULONG>(info.size()), nullptr);
  stream->Release();
  storage->Commit(STGC_DEFAULT);
  // The file was opened for exclusive use, so it must be let go before a link can open the path.
  storage->Release();
  return path;
}

class TransparencyEditLinkTest : public coretest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ReceivedMessages().clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = PartnerProc;
    wc.lpszClassName = u"BwTransparencyPartner";
    // The result is ignored: if the class is still registered from an earlier test, this fails and
    // the existing class serves.
    RegisterClassW(&wc);
    partner = CreateWindowExW(0, u"BwTransparencyPartner", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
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

TEST_F(TransparencyEditLinkTest, ThePartnerIsReadStoredAndTold) {
  const std::u16string path = WriteExchangeFile("edit.doc", partner, core::kEditInfoBytes);
  core::TransparencyEditLink link;
  ASSERT_EQ(link.Start(path.c_str()), 1);
  EXPECT_EQ(link.Partner(), partner);
  const UINT message = RegisterWindowMessageW(core::kTransparencyEditMessage);
  EXPECT_EQ(document->Get(u"xbwTEMngMasterWnd").ToLong(),
            static_cast<int32_t>(BwHandleValue(partner)));
  EXPECT_EQ(document->Get(u"xbwTEMngMessageID").ToLong(), static_cast<int32_t>(message));

  HWND application = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  // Posted, so it waits in the queue until the loop below, while the two sent notices reach
  // PartnerProc at once. Hence the order 2, 0, 1 although this call comes first.
  link.PostWindowHandle(application);
  link.SendAccepted();
  link.SendAborted();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  ASSERT_EQ(ReceivedMessages().size(), 3u);
  EXPECT_EQ(ReceivedMessages()[0].wParam, 2u);
  EXPECT_EQ(ReceivedMessages()[1].wParam, 0u);
  EXPECT_EQ(ReceivedMessages()[2].wParam, 1u);
  EXPECT_EQ(ReceivedMessages()[2].lParam, 0x1234);

  // This link is given no path; it can know the partner only through the Document's properties.
  core::TransparencyEditLink again;
  again.Connect();
  EXPECT_EQ(again.Partner(), partner);
  EXPECT_EQ(again.Message(), message);
}

TEST_F(TransparencyEditLinkTest, AMissingOrShortExchangeFileIsNotUsable) {
  core::TransparencyEditLink link;
  EXPECT_EQ(link.Start(u""), 0);
  const std::u16string missing =
      win::WindowsPathFromLinux(testsupport::TempRoot() + "/no-such.doc");
  EXPECT_EQ(link.Start(missing.c_str()), 0);
  const std::u16string shortFile = WriteExchangeFile("short.doc", partner, 3);
  EXPECT_EQ(link.Start(shortFile.c_str()), 0);
  // Still the 0 from SetUp: a refused file stores no window.
  EXPECT_EQ(document->Get(u"xbwTEMngMasterWnd").ToLong(), 0);
}

}  // namespace
