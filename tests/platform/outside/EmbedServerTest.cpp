// The container side of embedding, run against the stand-in server: an
// object made in a storage, saved, and loaded back from a compound file on
// disk by its class alone; and the class of a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "outside/EmbedServer.h"

namespace {

template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  void** Out() { return reinterpret_cast<void**>(&p); }
  T* operator->() const { return p; }
};

class EmbedServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_));
  }
  void TearDown() override {
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }

  static std::u16string FilePath(const char* name) {
    const std::string path = testsupport::TempRoot() + "/" + name;
    return std::u16string(path.begin(), path.end());
  }

  DWORD cookie_ = 0;
};

TEST_F(EmbedServerTest, AnObjectSavedIntoAFileLoadsBackWithItsClassExtentAndData) {
  const std::u16string path = FilePath("embedded.bin");
  const std::vector<uint8_t> native = {1, 2, 3, 0xFE};
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK,
              StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               reinterpret_cast<IStorage**>(root.Out())));
    Ref<IOleObject> object;
    ASSERT_EQ(S_OK, OleCreate(CLSID_StandInEmbed, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr,
                              root.p, object.Out()));
    SIZE extent{1200, 800};
    ASSERT_EQ(S_OK, object->SetExtent(1, &extent));
    Ref<IStandInEmbed> data;
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IStandInEmbed, data.Out()));
    ASSERT_EQ(S_OK, data->SetNative(native.data(), static_cast<ULONG>(native.size())));
    Ref<IPersistStorage> persist;
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IPersistStorage, persist.Out()));
    EXPECT_EQ(S_OK, persist->IsDirty());
    ASSERT_EQ(S_OK, OleSave(persist.p, root.p, TRUE));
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
  ASSERT_EQ(S_OK, OleLoad(root.p, IID_IOleObject, nullptr, loaded.Out()));
  SIZE extent{};
  ASSERT_EQ(S_OK, loaded->GetExtent(1, &extent));
  EXPECT_EQ(1200, extent.cx);
  EXPECT_EQ(800, extent.cy);
  Ref<IStandInEmbed> data;
  ASSERT_EQ(S_OK, loaded->QueryInterface(IID_IStandInEmbed, data.Out()));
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
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_INVALIDARG, OleCreate(CLSID_StandInEmbed, IID_IOleObject, OLERENDER_DRAW, nullptr,
                                    nullptr, nullptr, &object));
  EXPECT_EQ(nullptr, object);
  // A storage that names no class has no object to load.
  EXPECT_EQ(REGDB_E_CLASSNOTREG, OleLoad(root.p, IID_IOleObject, nullptr, &object));
  EXPECT_EQ(nullptr, object);
  // A class nobody serves.
  constexpr CLSID kUnknown = com::MakeGuid("5B1E4C2F-7A3D-4E11-9C51-2F0A6B7D8E01");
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
  EXPECT_EQ(MK_E_INVALIDEXTENSION, GetClassFile(plain.c_str(), &clsid));
  EXPECT_EQ(GUID_NULL, clsid);
}

}  // namespace
