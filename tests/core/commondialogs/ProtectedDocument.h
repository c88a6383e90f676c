// A document protected by a password of its own, as the component saves
// them: a container file whose document properties hold the password.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bwdoc/DocProp.h"
#include "com/Storage.h"

namespace testsupport {

// windowsPath: the file's path as the window layer names it.
inline void WriteProtectedDocument(const std::u16string& windowsPath, const char16_t* password) {
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(windowsPath.c_str()),
                             STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
            S_OK);
  HDOCPROP properties = DocPropCreate();
  EXPECT_EQ(DocPropSetPassword(properties, password), 0);
  EXPECT_EQ(DocPropWriteToStorage(properties, root), 0);
  DocPropFree(properties);
  root->Commit(0);
  root->Release();
}

}  // namespace testsupport
