// The run time's registration of the command server: the object is kept
// with a reference until it is revoked, and the options keep their bytes.
#include <gtest/gtest.h>

#include "bwpre/HostRegistration.h"

namespace {

struct Counted : IUnknown {
  ULONG refs = 1;
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
};

TEST(HostRegistration, KeepsTheObjectAndTheOptions) {
  ISprHostRegistration* registration = SprHostRegistration();
  void* answered = nullptr;
  ASSERT_EQ(registration->QueryInterface(IID_ISprHostRegistration, &answered), S_OK);
  EXPECT_EQ(answered, registration);

  Counted first;
  Counted second;
  registration->Register(&first);
  EXPECT_EQ(first.refs, 2u);
  registration->Register(&second);
  EXPECT_EQ(first.refs, 1u);
  EXPECT_EQ(SprRegisteredHostObject(), &second);

  registration->SetOption(7, 7);
  const uint8_t two[] = {2, 0, 0, 0};
  registration->SetOptionData(5, two, sizeof two);
  EXPECT_EQ(SprHostOption(7), (std::vector<uint8_t>{7, 0, 0, 0}));
  EXPECT_EQ(SprHostOption(5), (std::vector<uint8_t>{2, 0, 0, 0}));
  EXPECT_TRUE(SprHostOption(6).empty());

  registration->Revoke();
  EXPECT_EQ(second.refs, 1u);
  EXPECT_EQ(SprRegisteredHostObject(), nullptr);
}

}  // namespace
