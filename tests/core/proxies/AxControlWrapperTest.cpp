#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "AxControlWrapper.h"

namespace {

TEST(AxControlWrapper, SixteenCreatableWrapperClasses) {
  const auto classes = core::AxControlWrapperClasses();
  ASSERT_EQ(classes.size(), 16u);
  std::set<std::string> names;
  for (const CRuntimeClass* cls : classes) {
    SCOPED_TRACE(cls->m_lpszClassName);
    names.insert(cls->m_lpszClassName);
    std::unique_ptr<CObject> object(cls->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CAxControlWrapper)));
    EXPECT_EQ(object->GetRuntimeClass(), cls);
  }
  EXPECT_EQ(names.size(), 16u);
  EXPECT_TRUE(names.count("CBWTextEditor"));
  EXPECT_TRUE(names.count("CbwPrSVG"));
}

}  // namespace
