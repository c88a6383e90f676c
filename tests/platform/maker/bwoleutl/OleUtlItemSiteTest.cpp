// A client item as its object's site, run against the stand-in embedding
// server: the object gets the item's site with the item, and what the
// server asks of the site while it activates the object in place, moves
// it and deactivates it reaches the item's in-place callbacks, whose
// library steps move the item's state.
#include <gtest/gtest.h>

#include <vector>

#include "bwoleutl/OleUtlItem.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "com/ComApi.h"
#include "outside/EmbedServer.h"
#include "win/Window.h"

namespace {

// A state change as the item heard of it: the new state and the state the
// item still had.
struct Heard {
  int notification;
  int32_t value;
  int stateThen;
  bool operator==(const Heard&) const = default;
};

class RecordingItem final : public COleUtlEmbedItem {
 public:
  void OnChange(int notification, int32_t value) override {
    heard.push_back({notification, value, GetState()});
  }
  std::vector<Heard> heard;
};

class OleUtlItemSite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kContainerClass;
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, kContainerClass, u"", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    IUnknown* object = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_StandInEmbed, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IUnknown, reinterpret_cast<void**>(&object)));
    item_.SetObject(object);
    object->Release();
    item_.Position() = RECT{10, 20, 110, 70};
  }
  void TearDown() override {
    item_.SetObject(nullptr);
    DestroyWindow(window_);
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }
  IStandInEmbed* Server() {
    IStandInEmbed* server = nullptr;
    item_.GetObject()->QueryInterface(IID_IStandInEmbed, reinterpret_cast<void**>(&server));
    return server;
  }
  IOleClientSite* ObjectSite() {
    IOleObject* ole = nullptr;
    item_.GetObject()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole));
    IOleClientSite* site = nullptr;
    ole->GetClientSite(&site);
    ole->Release();
    if (site) site->Release();
    return site;
  }
  static Heard State(int32_t state, int stateThen) {
    return {kOleUtlChangedState, state, stateThen};
  }

  static constexpr char16_t kContainerClass[] = u"OleUtlItemSiteContainer";
  DWORD cookie_ = 0;
  HWND window_ = nullptr;
  RecordingItem item_;
};

TEST_F(OleUtlItemSite, TheObjectHasTheItemsSiteWhileTheItemHoldsIt) {
  EXPECT_EQ(ObjectSite(), item_.GetClientSite());
  IOleInPlaceSite* inPlace = nullptr;
  ASSERT_EQ(S_OK, item_.GetClientSite()->QueryInterface(IID_IOleInPlaceSite,
                                                        reinterpret_cast<void**>(&inPlace)));
  inPlace->Release();
  IUnknown* object = item_.GetObject();
  object->AddRef();
  item_.SetObject(nullptr);
  IOleObject* ole = nullptr;
  object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole));
  IOleClientSite* site = reinterpret_cast<IOleClientSite*>(1);
  ole->GetClientSite(&site);
  EXPECT_EQ(site, nullptr);
  ole->Release();
  object->Release();
}

// In place and UI active through the verb, at the item's position in the
// verb's window; the server's move becomes the object's new rectangle;
// UI deactivation and the close take the states back. Each change is
// reported while the item still has its old state.
TEST_F(OleUtlItemSite, TheServersCallsMoveTheItemThroughItsStates) {
  ASSERT_EQ(S_OK, OleUtlDoVerb(&item_, OLEIVERB_PRIMARY, window_));
  EXPECT_EQ(item_.GetActivationWindow(), window_);
  EXPECT_EQ(item_.heard,
            (std::vector<Heard>{State(kOleUtlStateInPlaceActive, kOleUtlStateLoaded),
                                State(kOleUtlStateUIActive, kOleUtlStateInPlaceActive)}));
  EXPECT_EQ(item_.GetState(), kOleUtlStateUIActive);
  HWND inPlace = OleUtlGetInPlaceWindow(&item_);
  ASSERT_TRUE(IsWindow(inPlace));
  RECT shown{};
  GetWindowRect(inPlace, &shown);
  EXPECT_EQ(shown.right - shown.left, 100);
  EXPECT_EQ(shown.bottom - shown.top, 50);

  IStandInEmbed* server = Server();
  const RECT moved{30, 40, 230, 140};
  EXPECT_EQ(S_OK, server->MoveFromServer(&moved));
  EXPECT_EQ(item_.Position().left, 30);
  EXPECT_EQ(item_.Position().bottom, 140);
  GetWindowRect(inPlace, &shown);
  EXPECT_EQ(shown.right - shown.left, 200);

  item_.heard.clear();
  ASSERT_EQ(S_OK, OleUtlDeactivateUI(&item_));
  EXPECT_EQ(item_.heard,
            std::vector<Heard>{State(kOleUtlStateInPlaceActive, kOleUtlStateUIActive)});
  item_.heard.clear();
  ASSERT_EQ(S_OK, OleUtlCloseItem(&item_));
  EXPECT_EQ(item_.heard, (std::vector<Heard>{State(kOleUtlStateLoaded, kOleUtlStateInPlaceActive),
                                             {kOleUtlClosed, 0, kOleUtlStateLoaded}}));
  EXPECT_FALSE(IsWindow(inPlace));
  EXPECT_EQ(E_UNEXPECTED, server->MoveFromServer(&moved));
  server->Release();
}

// An item shown as an icon may not activate in place: the object opens in
// its server's window (32) and is loaded again when it closes.
TEST_F(OleUtlItemSite, AnItemShownAsAnIconIsOpenedInsteadOfActivatedInPlace) {
  item_.SetDrawAspect(kOleUtlAspectIcon);
  EXPECT_EQ(item_.CanActivate(), 0);
  ASSERT_EQ(S_OK, OleUtlDoVerb(&item_, OLEIVERB_PRIMARY, window_));
  EXPECT_EQ(item_.heard, std::vector<Heard>{State(kOleUtlStateOpen, kOleUtlStateLoaded)});
  EXPECT_EQ(OleUtlGetInPlaceWindow(&item_), nullptr);
  item_.heard.clear();
  ASSERT_EQ(S_OK, OleUtlCloseItem(&item_));
  EXPECT_EQ(item_.heard, (std::vector<Heard>{State(kOleUtlStateLoaded, kOleUtlStateOpen),
                                             {kOleUtlClosed, 0, kOleUtlStateLoaded}}));
}

// The rectangles the server asks for: the item's position, and the verb
// window's client area as the clip.
TEST_F(OleUtlItemSite, TheWindowContextIsThePositionClippedToTheWindow) {
  item_.SetActivationWindow(window_);
  IOleInPlaceSite* site = nullptr;
  ASSERT_EQ(S_OK, item_.GetClientSite()->QueryInterface(IID_IOleInPlaceSite,
                                                        reinterpret_cast<void**>(&site)));
  RECT position{};
  RECT clip{};
  ASSERT_EQ(S_OK, site->GetWindowContext(&position, &clip));
  EXPECT_EQ(position.left, 10);
  EXPECT_EQ(position.bottom, 70);
  EXPECT_EQ(clip.right, 400);
  EXPECT_EQ(clip.bottom, 300);
  HWND window = nullptr;
  ASSERT_EQ(S_OK, site->GetWindow(&window));
  EXPECT_EQ(window, window_);
  site->Release();
}

}  // namespace
