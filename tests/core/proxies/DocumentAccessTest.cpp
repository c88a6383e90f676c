#include <gtest/gtest.h>

#include <vector>

#include "DocumentAccess.h"

namespace {

class RecordingAccess final : public IDocumentAccess {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetByCode(LONG code, void* out) override {
    gets.push_back(code);
    *static_cast<LONG*>(out) = 77;
    return 5;
  }
  HRESULT SetByCode(LONG code, void* in) override {
    sets.emplace_back(code, in);
    return 6;
  }
  HRESULT ExecuteByCode(LONG, void*, void*) override { return 1; }
  HRESULT ReplaceWithImage(LONG, LONG) override { return 0; }
  HRESULT ReplaceWithReference(LONG, LONG) override { return 0; }
  HRESULT ReplaceWithText(void*) override { return 0; }
  HRESULT ReplaceWithFigure(LONG, LONG) override { return 0; }
  HRESULT ReplaceWithPart(LONG, LONG) override { return 0; }

  std::vector<std::pair<LONG, void*>> sets;
  std::vector<LONG> gets;
};

TEST(DocumentAccess, ExchangesGoToTheObjectAndAreNoOpsWithoutIt) {
  ASSERT_EQ(core::DocumentAccessReference(), nullptr);
  LONG out = 0;
  EXPECT_EQ(core::DocumentAccessSetByCode(2, nullptr), 0);
  EXPECT_EQ(core::DocumentAccessGetByCode(10, &out), 0);
  EXPECT_EQ(out, 0);

  RecordingAccess access;
  core::DocumentAccessReference() = &access;
  int device = 0;
  EXPECT_EQ(core::DocumentAccessSetByCode(44, &device), 6);
  EXPECT_EQ(core::DocumentAccessGetByCode(10, &out), 5);
  core::DocumentAccessReference() = nullptr;
  EXPECT_EQ(access.sets, (std::vector<std::pair<LONG, void*>>{{44, &device}}));
  EXPECT_EQ(access.gets, std::vector<LONG>{10});
  EXPECT_EQ(out, 77);
}

}  // namespace
