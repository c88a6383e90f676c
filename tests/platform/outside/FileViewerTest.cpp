// The file viewer stand-in as its client meets it: created by ProgID,
// advised at its connection point, asked to build, check and update the
// collection of a folder (the client answering each preview request), and
// its collection viewer window showing the collection and telling its
// parent of the current item.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ModuleEntries.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "com/ComApi.h"
#include "com/ConnectionPoint.h"
#include "outside/CollectionFile.h"
#include "outside/FileViewer.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Notify.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "win/Window.h"

namespace {

namespace fs = std::filesystem;

// A 2 x 2, 24-bit packed DIB in task memory, its pixels all of one value.
void* TaskDib(uint8_t value) {
  constexpr size_t kBytes = 40 + 16;
  auto* block = static_cast<uint8_t*>(CoTaskMemAlloc(kBytes));
  std::fill(block, block + kBytes, value);
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = 16;
  std::memcpy(block, &header, sizeof header);
  return block;
}

// {n, n bytes} in task memory.
void* TaskPicture(const std::string& gif) {
  auto* block = static_cast<uint8_t*>(CoTaskMemAlloc(4 + gif.size()));
  const auto count = static_cast<uint32_t>(gif.size());
  std::memcpy(block, &count, 4);
  std::memcpy(block + 4, gif.data(), gif.size());
  return block;
}

// The client: notes each event and answers a request with a preview
// unless the file's name starts with "bad".
class Client final : public IFileViewerEvents {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IFileViewerEvents) {
      *object = static_cast<IFileViewerEvents*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT BeginPreviews() override {
    events.push_back(u"begin");
    return S_OK;
  }
  HRESULT RequestPreview(BSTR path) override {
    const std::u16string text(com::BstrView(path));
    SysFreeString(path);
    const std::u16string name = text.substr(text.rfind(u'\\') + 1);
    events.push_back(name);
    if (name.starts_with(u"bad")) return E_FAIL;
    return viewer->SetPreview(SysAllocString(text.c_str()), SysAllocString(u"山田"),
                              SysAllocString((u"title of " + name).c_str()),
                              SysAllocString(u"2024/3/5 9:7:0"), TaskDib(0x40),
                              TaskPicture("GIF89a"), 59500, 84200);
  }
  HRESULT EndPreviews() override {
    events.push_back(u"end");
    return S_OK;
  }
  HRESULT TextNotice(BSTR text) override {
    SysFreeString(text);
    return S_OK;
  }
  HRESULT StatusNotice(LONG number, BSTR text) override {
    SysFreeString(text);
    return number;
  }
  HRESULT QueryNotice(BSTR text) override {
    SysFreeString(text);
    return TRUE;
  }

  IFileViewer* viewer = nullptr;
  std::vector<std::u16string> events;
};

class FileViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
    registration_ = std::make_unique<outside::FileViewerClass>();
    state_.AtEnd([this] {
      if (point_) point_->Unadvise(cookie_);
      if (point_) point_->Release();
      if (viewer_) viewer_->Release();
      registration_.reset();
    });
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(outside::kFileViewerProgId, &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IFileViewer,
                               reinterpret_cast<void**>(&viewer_)),
              S_OK);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(viewer_->QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(&container)),
              S_OK);
    ASSERT_EQ(container->FindConnectionPoint(IID_IFileViewerEvents, &point_), S_OK);
    container->Release();
    ASSERT_EQ(point_->Advise(&client_, &cookie_), S_OK);
    client_.viewer = viewer_;
    folder_ = fs::path(testsupport::TempRoot()) / "file_viewer";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { state_.Release(); }

  void Touch(const std::string& name, const std::string& text = "document") {
    std::ofstream(folder_ / name) << text;
  }
  std::u16string Windows(const std::string& name = "") const {
    return win::WindowsPathFromLinux((folder_ / name).string());
  }
  HRESULT Create() {
    return viewer_->CreateCollection(SysAllocString((Windows() + u"\\").c_str()),
                                     SysAllocString(u"DravFile"), SysAllocString(u"*.BD?"), 0, 0);
  }
  HRESULT Check() {
    return viewer_->CheckCollection(SysAllocString(Windows("DravFile.jmv").c_str()),
                                    SysAllocString(u"*.BD?"));
  }
  HRESULT Update() {
    return viewer_->UpdateCollection(SysAllocString(Windows("DravFile.jmv").c_str()),
                                     SysAllocString(u"*.BD?"));
  }
  std::vector<outside::CollectionEntry> Entries() const {
    return outside::ReadCollectionFile((folder_ / "DravFile.jmv").string())
        .value_or(std::vector<outside::CollectionEntry>{});
  }

  testsupport::ProcessStateGuard state_;
  std::unique_ptr<outside::FileViewerClass> registration_;
  IFileViewer* viewer_ = nullptr;
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
  Client client_;
  fs::path folder_;
};

// Only the names the pattern takes (any case) are asked for, in name
// order, between one begin and one end; each preview lands in the file.
TEST_F(FileViewerTest, BuildingACollectionAsksForThePreviewOfEachMatchingFile) {
  for (const char* name : {"b.BDD", "a.bdt", "c.txt", "d.bd", "e.bdtc", "bad.bdt"}) Touch(name);
  ASSERT_EQ(Create(), S_OK);
  EXPECT_EQ(client_.events,
            (std::vector<std::u16string>{u"begin", u"a.bdt", u"b.BDD", u"bad.bdt", u"end"}));
  const std::vector<outside::CollectionEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].fileName, u"a.bdt");
  EXPECT_EQ(entries[0].title, u"title of a.bdt");
  EXPECT_EQ(entries[0].updater, u"山田");
  EXPECT_EQ(entries[0].date, u"2024/3/5 9:7:0");
  EXPECT_EQ(entries[0].width, 59500);
  EXPECT_EQ(entries[0].height, 84200);
  EXPECT_EQ(entries[0].bitmap.size(), 56u);
  EXPECT_EQ(entries[0].picture, (std::vector<uint8_t>{6, 0, 0, 0, 'G', 'I', 'F', '8', '9', 'a'}));
  // The file whose preview failed stays, without a picture.
  EXPECT_EQ(entries[2].fileName, u"bad.bdt");
  EXPECT_FALSE(entries[2].HasPreview());
}

// A collection is current until a file of the folder is added, changed or
// removed; an update asks only for the new and changed files.
TEST_F(FileViewerTest, AnUpdateAsksOnlyForNewAndChangedFiles) {
  Touch("a.bdt");
  Touch("b.bdt");
  Touch("bad.bdt");
  ASSERT_EQ(Create(), S_OK);
  EXPECT_EQ(Check(), S_FALSE);
  Touch("c.bdt");
  Touch("a.bdt", "a longer document");
  fs::remove(folder_ / "b.bdt");
  EXPECT_EQ(Check(), S_OK);
  client_.events.clear();
  ASSERT_EQ(Update(), S_OK);
  EXPECT_EQ(client_.events, (std::vector<std::u16string>{u"begin", u"a.bdt", u"c.bdt", u"end"}));
  std::vector<std::u16string> names;
  for (const outside::CollectionEntry& e : Entries()) names.push_back(e.fileName);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a.bdt", u"bad.bdt", u"c.bdt"}));
  EXPECT_EQ(Check(), S_FALSE);
  client_.events.clear();
  ASSERT_EQ(Update(), S_OK);
  EXPECT_TRUE(client_.events.empty());
}

TEST_F(FileViewerTest, AMissingOrBrokenCollectionCannotBeCheckedOrUpdated) {
  EXPECT_EQ(Check(), E_FAIL);
  EXPECT_EQ(Update(), E_FAIL);
  Touch("DravFile.jmv", "not a collection");
  EXPECT_EQ(Check(), E_FAIL);
  EXPECT_EQ(Update(), E_FAIL);
  EXPECT_TRUE(client_.events.empty());
}

// A preview for another file than the one asked for is refused (and its
// blocks freed, which the address checker sees).
TEST_F(FileViewerTest, APreviewOutsideARequestIsRefused) {
  EXPECT_EQ(viewer_->SetPreview(SysAllocString(Windows("a.bdt").c_str()), SysAllocString(u""),
                                SysAllocString(u""), SysAllocString(u""), TaskDib(1),
                                TaskPicture("GIF"), 1, 1),
            E_INVALIDARG);
}

// The parent's notes of the viewer window's notifications.
std::vector<UINT>& Notes() {
  static std::vector<UINT> notes;
  return notes;
}

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    Notes().push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::string TextOf(HWND viewer, UINT message) {
  HGLOBAL block = nullptr;
  SendMessageW(viewer, message, 0, reinterpret_cast<LPARAM>(&block));
  if (!block) return "(none)";
  std::string text(static_cast<const char*>(GlobalLock(block)));
  GlobalUnlock(block);
  GlobalFree(block);
  return text;
}

int IntOf(HWND viewer, UINT message) {
  int value = -99;
  SendMessageW(viewer, message, 0, reinterpret_cast<LPARAM>(&value));
  return value;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The window shows a collection file by its ANSI path: the items' texts,
// the current item moved by message, key and click (each move by the user
// told to the parent, Enter and a double click as activation), and an
// unreadable file refused with nothing shown.
TEST_F(FileViewerTest, TheViewerWindowShowsACollectionAndTellsItsParent) {
  state_.Reset(BwResetWindows).Reset([] { Notes().clear(); });
  Touch("a.bdt");
  Touch("b.bdt");
  Touch("c.bdt");
  ASSERT_EQ(Create(), S_OK);
  WNDCLASSW parentClass{};
  parentClass.lpfnWndProc = ParentProc;
  parentClass.lpszClassName = reinterpret_cast<LPCWSTR>(u"FileViewerTestParent");
  ASSERT_NE(RegisterClassW(&parentClass), 0);
  state_.AtEnd(
      [] { UnregisterClassW(reinterpret_cast<LPCWSTR>(u"FileViewerTestParent"), nullptr); });
  HWND parent = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(u"FileViewerTestParent"), nullptr,
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                nullptr, nullptr);
  HWND viewer = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(outside::kCollectionViewerClass),
                                nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 500, 300, parent,
                                reinterpret_cast<HMENU>(1025), nullptr, nullptr);
  ASSERT_NE(viewer, nullptr);
  const std::string path = win::WideToAnsiLenient(Windows("DravFile.jmv"));
  int shown = -99;
  SendMessageW(viewer, outside::kViewerShowCollection, reinterpret_cast<WPARAM>(&shown),
               reinterpret_cast<LPARAM>(path.c_str()));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(IntOf(viewer, outside::kViewerGetCount), 3);
  EXPECT_EQ(IntOf(viewer, outside::kViewerGetCurrent), 0);
  SendMessageW(viewer, outside::kViewerSetCurrent, 0, 1);
  EXPECT_EQ(TextOf(viewer, outside::kViewerGetFileName), "b.bdt");
  EXPECT_EQ(TextOf(viewer, outside::kViewerGetHeading), "title of b.bdt");
  EXPECT_EQ(TextOf(viewer, outside::kViewerGetUpdater), win::WideToAnsiLenient(u"山田"));
  EXPECT_EQ(TextOf(viewer, outside::kViewerGetDate), "2024/3/5 9:7:0");
  EXPECT_TRUE(Notes().empty());

  SetFocus(viewer);
  BwFeedKey(VK_RIGHT, true);
  BwFeedKey(VK_RIGHT, false);
  BwFeedKey(VK_RIGHT, true);  // already the last: no change
  BwFeedKey(VK_RIGHT, false);
  BwFeedKey(VK_RETURN, true);
  BwFeedKey(VK_RETURN, false);
  Pump();
  EXPECT_EQ(IntOf(viewer, outside::kViewerGetCurrent), 2);
  // The first cell's middle, clicked twice.
  POINT first{60, 60};
  ClientToScreen(viewer, &first);
  BwFeedClick(first.x, first.y);
  BwFeedClick(first.x, first.y);
  Pump();
  EXPECT_EQ(IntOf(viewer, outside::kViewerGetCurrent), 0);
  EXPECT_EQ(Notes(),
            (std::vector<UINT>{outside::kViewerCurrentChanged, outside::kViewerItemActivated,
                               outside::kViewerCurrentChanged, outside::kViewerItemActivated}));

  const std::string broken = (folder_ / "broken.jmv").string();
  std::ofstream(broken) << "broken";
  const std::string brokenPath = win::WideToAnsiLenient(Windows("broken.jmv"));
  SendMessageW(viewer, outside::kViewerShowCollection, reinterpret_cast<WPARAM>(&shown),
               reinterpret_cast<LPARAM>(brokenPath.c_str()));
  EXPECT_EQ(shown, outside::kCollectionUnreadable);
  EXPECT_EQ(IntOf(viewer, outside::kViewerGetCount), 0);
  EXPECT_EQ(IntOf(viewer, outside::kViewerGetCurrent), -1);
  EXPECT_EQ(TextOf(viewer, outside::kViewerGetFileName), "(none)");
  DestroyWindow(parent);
}

// The module registers the viewer's class and ProgID, so that COM makes
// viewers from it, and makes its window class known with the class object;
// unregistered, the ProgID is gone again.
TEST(FileViewerModule, RegisteringTheModuleLetsCOMMakeViewersAndTheirWindows) {
  testsupport::ProcessStateGuard state;
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  state.AtEnd(CoUninitialize);
  const std::u16string key = u"CLSID\\" + com::GuidToString(outside::kFileViewerClsid);
  state.Reset([key] {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, outside::kFileViewerProgId);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    UnregisterClassW(reinterpret_cast<LPCWSTR>(outside::kCollectionViewerClass), nullptr);
  });
  CLSID clsid{};
  EXPECT_NE(CLSIDFromProgID(outside::kFileViewerProgId, &clsid), S_OK);
  HMODULE module = outsidetest::LoadModule(state, u"BWFLVW.dll");
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(outsidetest::CallEntry(module, "DllRegisterServer"), S_OK);
  EXPECT_NE(outsidetest::ServerOf(outside::kFileViewerClsid).find(u"BWFLVW"), std::u16string::npos);

  ASSERT_EQ(CLSIDFromProgID(outside::kFileViewerProgId, &clsid), S_OK);
  EXPECT_EQ(clsid, outside::kFileViewerClsid);
  IFileViewer* viewer = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IFileViewer,
                             reinterpret_cast<void**>(&viewer)),
            S_OK);
  viewer->Release();
  HWND window =
      CreateWindowExW(0, reinterpret_cast<LPCWSTR>(outside::kCollectionViewerClass), nullptr,
                      WS_POPUP, 0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(window, nullptr);
  if (window) DestroyWindow(window);
  // Another class is not the module's.
  EXPECT_EQ(outsidetest::ClassObjectAnswer(module, IID_IFileViewer), CLASS_E_CLASSNOTAVAILABLE);

  ASSERT_EQ(outsidetest::CallEntry(module, "DllUnregisterServer"), S_OK);
  EXPECT_EQ(outsidetest::ServerOf(outside::kFileViewerClsid), u"");
  EXPECT_NE(CLSIDFromProgID(outside::kFileViewerProgId, &clsid), S_OK);
}

}  // namespace
