// The container side of embedding, run against the stand-in server: an
// object made in a storage, saved, and loaded back from a compound file on
// disk by its class alone; and the class of a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "InterfaceRef.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleControl.h"
#include "outside/EmbedServer.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace {

using outsidetest::Ref;

class EmbedServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_));
    state_.AtEnd([this] { CoRevokeClassObject(cookie_); });
  }
  // Done here and not left to the destructors: a derived fixture queues steps that use its own
  // members, and those are destroyed before state_.
  void TearDown() override { state_.Release(); }

  // Widening byte by byte keeps the path right as long as it is ASCII.
  static std::u16string FilePath(const char* name) {
    const std::string path = testsupport::TempRoot() + "/" + name;
    return std::u16string(path.begin(), path.end());
  }

  DWORD cookie_ = 0;
  // A derived fixture names its own pieces here too.
  testsupport::ProcessStateGuard state_;
};

TEST_F(EmbedServerTest, AnObjectSavedIntoAFileLoadsBackWithItsClassExtentAndData) {
  const std::u16string path = FilePath("embedded.bin");
  const std::vector<uint8_t> native = {1, 2, 3, 0xFE};
  {
    // The inner block ends the life of the storage and the object. The file is opened for
    // exclusive use, so these references must be gone before it is opened again below.
    Ref<IStorage> root;
    ASSERT_EQ(S_OK,
              StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               reinterpret_cast<IStorage**>(root.Out())));
    Ref<IOleObject> object;
    ASSERT_EQ(S_OK, OleCreate(CLSID_StandInEmbed, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr,
                              root.p, object.Out()));
    // Set after creation, so that the values read back later cannot be the server's defaults. The
    // 1 is DVASPECT_CONTENT, and the load below asks for the same aspect.
    SIZE extent{1200, 800};
    ASSERT_EQ(S_OK, object->SetExtent(1, &extent));
    Ref<IStandInEmbed> data;
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IStandInEmbed, data.Out()));
    ASSERT_EQ(S_OK, data->SetNative(native.data(), static_cast<ULONG>(native.size())));
    Ref<IPersistStorage> persist;
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IPersistStorage, persist.Out()));
    EXPECT_EQ(S_OK, persist->IsDirty());
    // OleSave writes the object's class into the storage along with its data, and GetClassFile and
    // OleLoad go by that class later. TRUE says it is the storage the object was created in.
    ASSERT_EQ(S_OK, OleSave(persist.p, root.p, TRUE));
    // Ends the save: until this call the object may not write to its storage again, and it is
    // asked whether it is clean just after it.
    ASSERT_EQ(S_OK, persist->SaveCompleted(nullptr));
    EXPECT_EQ(S_FALSE, persist->IsDirty());
    ASSERT_EQ(S_OK, root->Commit(0));
  }

  CLSID fileClass{};
  ASSERT_EQ(S_OK, GetClassFile(path.c_str(), &fileClass));
  EXPECT_EQ(CLSID_StandInEmbed, fileClass);

  Ref<IStorage> root;
  ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                 0, reinterpret_cast<IStorage**>(root.Out())));
  Ref<IOleObject> loaded;
  // No class is passed, so the server has to be found through the one stored in the file.
  ASSERT_EQ(S_OK, OleLoad(root.p, IID_IOleObject, nullptr, loaded.Out()));
  SIZE extent{};
  ASSERT_EQ(S_OK, loaded->GetExtent(1, &extent));
  EXPECT_EQ(1200, extent.cx);
  EXPECT_EQ(800, extent.cy);
  Ref<IStandInEmbed> data;
  ASSERT_EQ(S_OK, loaded->QueryInterface(IID_IStandInEmbed, data.Out()));
  // The buffer is larger than the four bytes saved, so a size that is too large shows up in the
  // comparison as well.
  uint8_t bytes[8] = {};
  ULONG size = 0;
  ASSERT_EQ(S_OK, data->GetNative(bytes, sizeof bytes, &size));
  EXPECT_EQ(native, std::vector<uint8_t>(bytes, bytes + size));
  EXPECT_EQ(S_OK, OleRun(loaded.p));
  EXPECT_EQ(S_OK, OleSetContainedObject(loaded.p, TRUE));
}

TEST_F(EmbedServerTest, CreationAndLoadingRefuseWhatTheyCannotUse) {
  Ref<IStorage> root;
  ASSERT_EQ(S_OK,
            StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, reinterpret_cast<IStorage**>(root.Out())));
  // Starts as a pointer that is not null, so the check after the call proves that a failed
  // creation clears it.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_INVALIDARG, OleCreate(CLSID_StandInEmbed, IID_IOleObject, OLERENDER_DRAW, nullptr,
                                    nullptr, nullptr, &object));
  EXPECT_EQ(nullptr, object);
  // A storage that names no class has no object to load.
  EXPECT_EQ(REGDB_E_CLASSNOTREG, OleLoad(root.p, IID_IOleObject, nullptr, &object));
  EXPECT_EQ(nullptr, object);
  // A class nobody serves.
  constexpr CLSID kUnknown = com::MakeGuid("5B1E4C2F-7A3D-4E11-9C51-2F0A6B7D8E01");
  // The storage is a good one this time, which leaves the class as the reason to fail.
  EXPECT_EQ(REGDB_E_CLASSNOTREG,
            OleCreate(kUnknown, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, root.p, &object));
  EXPECT_EQ(E_INVALIDARG, OleRun(nullptr));
  EXPECT_EQ(E_INVALIDARG, OleSetContainedObject(nullptr, TRUE));
}

TEST_F(EmbedServerTest, GetClassFileTellsMissingFilesFromFilesOfNoClass) {
  CLSID clsid{};
  EXPECT_EQ(MK_E_CANTOPENFILE, GetClassFile(FilePath("absent.bin").c_str(), &clsid));
  const std::u16string plain = FilePath("plain.txt");
  const std::string narrow(plain.begin(), plain.end());
  FILE* file = std::fopen(narrow.c_str(), "w");
  ASSERT_NE(nullptr, file);
  std::fputs("text", file);
  std::fclose(file);
  // The file exists but is no compound file, and nothing else gives it a class, so the error
  // differs from that of an absent file and the class comes back as GUID_NULL.
  EXPECT_EQ(MK_E_INVALIDEXTENSION, GetClassFile(plain.c_str(), &clsid));
  EXPECT_EQ(GUID_NULL, clsid);
}

TEST_F(EmbedServerTest, ARegisteredProgIDNamesTheServerUntilItsRegistrationEnds) {
  // Differs from CLSID_StandInEmbed, so the class reported below shows under which one the object
  // was made.
  constexpr CLSID kSibling = com::MakeGuid("5B1E4C2E-7A3D-4E11-9C51-2F0A6B7D8E01");
  CLSID clsid{};
  {
    // The registration lasts as long as this object, so the block sets its end. The storage and
    // the object are declared after it and are therefore released before it ends.
    const StandInEmbedProgID registered(u"PMR.WorkSheet", kSibling);
    ASSERT_EQ(S_OK, CLSIDFromProgID(u"PMR.WorkSheet", &clsid));
    EXPECT_EQ(kSibling, clsid);
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgCreateDocfile(
                        nullptr,
                        STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                        0, reinterpret_cast<IStorage**>(root.Out())));
    Ref<IOleObject> object;
    ASSERT_EQ(S_OK, OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, root.p,
                              reinterpret_cast<void**>(object.Out())));
    CLSID reported{};
    EXPECT_EQ(S_OK, object->GetUserClassID(&reported));
    EXPECT_EQ(kSibling, reported);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CLASSES_ROOT, u"PMR.WorkSheet", 0, KEY_READ, &key));
    RegCloseKey(key);
  }
  // Gone with the registration: the ProgID and the class object.
  EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(u"PMR.WorkSheet", &clsid));
  HKEY key = nullptr;
  EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CLASSES_ROOT, u"PMR.WorkSheet", 0, KEY_READ, &key));
  void* object = nullptr;
  // Looking up the name is not enough: a caller that kept the class id must not reach the server
  // any more either.
  EXPECT_EQ(REGDB_E_CLASSNOTREG,
            CoCreateInstance(kSibling, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
}

// A container's site that notes, in order, what the server asks of it and
// whether it lets the object activate in place; its window is the
// container's.
class RecordingSite final : public IOleClientSite, public IOleInPlaceSite {
 public:
  RecordingSite(HWND window, bool allowInPlace) : window_(window), allow_(allowInPlace) {}
  // Both bases bring an IUnknown of their own, so that request is answered through IOleClientSite
  // alone, which gives the site one identity. No reference is counted here, as AddRef and Release
  // do nothing.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
      *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
      *object = static_cast<IOleInPlaceSite*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  // The site lives on a test's stack, so its life does not depend on references; fixed numbers
  // stand in for a count.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT SaveObject() override { return Note("SaveObject"); }
  // Not noted, like GetWindow and ContextSensitiveHelp, so the lists that the tests compare do not
  // contain it.
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL show) override { return Note(show ? "Show" : "Hide"); }
  HRESULT GetWindow(HWND* window) override {
    *window = window_;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
  // The question is noted whatever the answer. S_FALSE is a refusal and not an error, and the
  // server is then expected to open the object instead.
  HRESULT CanInPlaceActivate() override {
    Note("CanInPlaceActivate");
    return allow_ ? S_OK : S_FALSE;
  }
  HRESULT OnInPlaceActivate() override { return Note("OnInPlaceActivate"); }
  HRESULT OnUIActivate() override { return Note("OnUIActivate"); }
  HRESULT GetWindowContext(RECT* position, RECT* clip) override {
    *position = kPosition;
    *clip = RECT{0, 0, 400, 300};
    return Note("GetWindowContext");
  }
  HRESULT OnUIDeactivate(BOOL) override { return Note("OnUIDeactivate"); }
  HRESULT OnInPlaceDeactivate() override { return Note("OnInPlaceDeactivate"); }
  // Keeps the wanted rectangle for the test and does not pass it back to the object.
  HRESULT OnPosRectChange(LPCRECT position) override {
    moved = *position;
    return Note("OnPosRectChange");
  }

  // 100 wide and 50 high: 110 - 10 and 70 - 20. The test compares the server's window with this
  // size.
  static constexpr RECT kPosition{10, 20, 110, 70};
  std::vector<std::string> calls;
  RECT moved{};

 private:
  HRESULT Note(const char* call) {
    calls.emplace_back(call);
    return S_OK;
  }
  HWND window_;
  bool allow_;
};

// Adds a container window and an object already created in a temporary storage, so that a test
// just has to bring a site.
class InPlaceEmbedTest : public EmbedServerTest {
 protected:
  void SetUp() override {
    // Comes first, because the OleCreate below needs COM and the registered class object.
    EmbedServerTest::SetUp();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kContainerClass;
    // The result is not looked at: a class already registered serves as well, and the window
    // asserted below is what counts.
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, kContainerClass, u"", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    state_.AtEnd([this] { DestroyWindow(window_); });
    ASSERT_EQ(S_OK, StgCreateDocfile(
                        nullptr,
                        STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                        0, reinterpret_cast<IStorage**>(root_.Out())));
    ASSERT_EQ(S_OK, OleCreate(CLSID_StandInEmbed, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr,
                              root_.p, object_.Out()));
  }
  // No rectangle is passed, so the position has to come from the site's GetWindowContext. The site
  // must also have been given with SetClientSite before.
  HRESULT Verb(RecordingSite& site, LONG verb) {
    return object_->DoVerb(verb, nullptr, &site, 0, window_, nullptr);
  }

  static constexpr char16_t kContainerClass[] = u"EmbedServerTestContainer";
  HWND window_ = nullptr;
  Ref<IStorage> root_;
  Ref<IOleObject> object_;
};

// The primary verb with a site that allows it: in place, then UI active,
// with a child window of the container's at the site's position; a move in
// the server asks the site; ending the UI first saves the edit.
TEST_F(InPlaceEmbedTest, ThePrimaryVerbActivatesInPlaceThroughTheSite) {
  RecordingSite site(window_, true);
  ASSERT_EQ(S_OK, object_->SetClientSite(&site));
  ASSERT_EQ(S_OK, Verb(site, OLEIVERB_PRIMARY));
  // The order is part of the check: permission first, then activation, then the place, and the
  // user interface last.
  EXPECT_EQ(site.calls, (std::vector<std::string>{"CanInPlaceActivate", "OnInPlaceActivate",
                                                  "GetWindowContext", "OnUIActivate"}));
  Ref<IOleInPlaceObject> inPlace;
  ASSERT_EQ(S_OK, object_->QueryInterface(IID_IOleInPlaceObject, inPlace.Out()));
  HWND window = nullptr;
  ASSERT_EQ(S_OK, inPlace->GetWindow(&window));
  EXPECT_EQ(GetParent(window), window_);
  RECT placed{};
  GetWindowRect(window, &placed);
  // GetWindowRect answers in screen coordinates, so the size is compared and not the corners.
  EXPECT_EQ(placed.right - placed.left, 100);
  EXPECT_EQ(placed.bottom - placed.top, 50);

  Ref<IStandInEmbed> server;
  ASSERT_EQ(S_OK, object_->QueryInterface(IID_IStandInEmbed, server.Out()));
  const RECT moved{30, 40, 230, 140};
  // The server does not just move itself: the rectangle must reach the site through
  // OnPosRectChange, which keeps it in moved.
  EXPECT_EQ(S_OK, server->MoveFromServer(&moved));
  EXPECT_EQ(site.moved.right, 230);
  EXPECT_EQ(site.moved.bottom, 140);

  const uint8_t edited[] = {'e'};
  // Gives the object a change to save, so that ending the user interface has a reason to call
  // SaveObject.
  server->SetNative(edited, sizeof edited);
  // Drops the notes of the activation and the move, so the next comparison sees just what
  // UIDeactivate causes.
  site.calls.clear();
  ASSERT_EQ(S_OK, inPlace->UIDeactivate());
  EXPECT_EQ(site.calls, (std::vector<std::string>{"SaveObject", "OnUIDeactivate"}));
  site.calls.clear();
  // The user interface has already ended and saving is declined, so leaving the in-place state is
  // the one call left for the site.
  ASSERT_EQ(S_OK, object_->Close(OLECLOSE_NOSAVE));
  EXPECT_EQ(site.calls, (std::vector<std::string>{"OnInPlaceDeactivate"}));
  EXPECT_FALSE(IsWindow(window));
  // The interface pointer is still held and valid, but with the in-place state over there is
  // nothing to move.
  EXPECT_EQ(E_UNEXPECTED, server->MoveFromServer(&moved));
}

// A site that refuses in-place activation gets the object opened in the
// server's own window, as the open verb does; closing hides it again.
TEST_F(InPlaceEmbedTest, ASiteThatRefusesInPlaceGetsTheObjectOpen) {
  // The primary verb gets here by being refused, the open verb by asking for it. A round ends with
  // Close, so the second one starts from a closed object and a new site.
  for (LONG verb : {OLEIVERB_PRIMARY, OLEIVERB_OPEN}) {
    SCOPED_TRACE(verb);
    RecordingSite site(window_, false);
    ASSERT_EQ(S_OK, object_->SetClientSite(&site));
    ASSERT_EQ(S_OK, Verb(site, verb));
    // Just the last note is compared, because what comes before Show may differ between the two
    // verbs.
    EXPECT_EQ(site.calls.back(), "Show");
    // A refusal must be respected: the site may be asked, but never told that the object is active
    // in place.
    EXPECT_EQ(std::count(site.calls.begin(), site.calls.end(), "OnInPlaceActivate"), 0);
    ASSERT_EQ(S_OK, object_->Close(OLECLOSE_NOSAVE));
    EXPECT_EQ(site.calls.back(), "Hide");
  }
}

}  // namespace
