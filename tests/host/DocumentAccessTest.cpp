// The document access object as the core meets it: created in process by
// its ProgID, asked for IDocumentAccess, and holding the component library
// in memory while it lives.
#include <gtest/gtest.h>

#include <array>

#include "Deliverables.h"
#include "com/ComApi.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentAccess.h"
#include "win/Modules.h"

namespace {

TEST(DocumentAccessTest, CoreCreatesItByProgIdAndExchangesARecord) {
  ASSERT_EQ(hosttest::CallModuleEntry(u"BWDRAV11.dll", "DllRegisterServer"), S_OK);
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"BW.DravikCustomInterface.3", &clsid), S_OK);
  IDocumentAccess* access = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDocumentAccess,
                             reinterpret_cast<void**>(&access)),
            S_OK);
  ASSERT_NE(access, nullptr);

  // The miscellaneous edit settings: Shift continues the selection, ratio 3.
  std::array<uint8_t, 48> record{};
  shared::PutI32LE(&record[8], 3);
  shared::PutI32LE(&record[32], 1);
  EXPECT_EQ(access->SetByCode(25, record.data()), S_OK);
  std::array<uint8_t, 48> got{};
  EXPECT_EQ(access->GetByCode(25, got.data()), S_OK);
  EXPECT_EQ(shared::ReadI32LE(&got[8]), 3);
  EXPECT_EQ(shared::ReadI32LE(&got[32]), 1);
  EXPECT_EQ(access->GetByCode(27, got.data()), E_FAIL);

  CoFreeUnusedLibraries();
  EXPECT_NE(GetModuleHandleW(u"BWDRAV11.dll"), nullptr);
  EXPECT_EQ(access->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleW(u"BWDRAV11.dll"), nullptr);
  CoUninitialize();
}

}  // namespace
