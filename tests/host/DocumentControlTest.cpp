// The component's document control as the host meets it: created through
// its ProgID, given the container's site (which makes the document's data)
// and released again without leaving memory blocks or module locks behind.
#include <gtest/gtest.h>

#include "ControlContainer.h"
#include "bwmisc32/MiscBlock.h"
#include "com/ComApi.h"
#include "win/Modules.h"
#include "win/Windows.h"

namespace {

using EntryFn = HRESULT (*)();

constexpr RECT kDocumentRect{0, 0, 200, 100};

TEST(DocumentControlTest, HostCreatesTheDocumentControlAndReleasesItWithoutLeaks) {
  HMODULE lib = LoadLibraryW(u"BWDRAV11.dll");
  ASSERT_NE(lib, nullptr);
  auto registerServer = reinterpret_cast<EntryFn>(GetProcAddress(lib, "DllRegisterServer"));
  ASSERT_EQ(registerServer(), S_OK);
  auto canUnload = reinterpret_cast<EntryFn>(GetProcAddress(lib, "DllCanUnloadNow"));
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  {
    host::ControlContainer container(400, 300);
    const uint32_t blocksBefore = MiscBlockCount();

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"BW.Dravik.Ctrl.3", &clsid), S_OK);
    IOleObject* document = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&document)),
              S_OK);
    DWORD status = 0;
    EXPECT_EQ(document->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status, 0x20191u);

    auto* site = new host::ControlSite(container, kDocumentRect);
    EXPECT_EQ(document->SetClientSite(site), S_OK);
    // The page set's four blocks and the store's own exist now.
    EXPECT_GE(MiscBlockCount(), blocksBefore + 4);
    EXPECT_EQ(canUnload(), S_FALSE);

    EXPECT_EQ(document->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(document->Release(), 0u);
    site->Release();
    EXPECT_EQ(MiscBlockCount(), blocksBefore);
  }
  EXPECT_EQ(canUnload(), S_OK);
  CoUninitialize();
  FreeLibrary(lib);
}

}  // namespace
