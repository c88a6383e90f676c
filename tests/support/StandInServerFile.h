// Files of the stand-in embedding server as its users save them: a
// compound file on disk holding one of its objects.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/Storage.h"
#include "outside/EmbedServer.h"

namespace testsupport {

// A compound file at the path holding a stand-in object whose native data
// is the text.
inline void WriteObjectFileAt(const std::u16string& wide, const char* native) {
  IStorage* root = nullptr;
  EXPECT_EQ(S_OK, StgCreateDocfile(wide.c_str(),
                                   STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
  IPersistStorage* object = nullptr;
  EXPECT_EQ(S_OK, OleCreate(CLSID_StandInEmbed, IID_IPersistStorage, OLERENDER_DRAW, nullptr,
                            nullptr, root, reinterpret_cast<void**>(&object)));
  IStandInEmbed* server = nullptr;
  object->QueryInterface(IID_IStandInEmbed, reinterpret_cast<void**>(&server));
  server->SetNative(reinterpret_cast<const uint8_t*>(native), std::strlen(native));
  server->Release();
  EXPECT_EQ(S_OK, OleSave(object, root, TRUE));
  object->SaveCompleted(nullptr);
  object->Release();
  root->Commit(0);
  root->Release();
}

// The same file under the run's temporary folder; answers its path.
inline std::u16string WriteObjectFile(const char* name, const char* native) {
  const std::string path = ::testing::TempDir() + name;
  const std::u16string wide(path.begin(), path.end());
  WriteObjectFileAt(wide, native);
  return wide;
}

}  // namespace testsupport
