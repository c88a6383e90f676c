// Progress notifications: the listener hears each one as sent, nobody hears
// a refused or failed one, and a listener can be removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwvda/VdaProgress.h"

namespace {

struct Notice {
  int32_t state;
  int32_t kind;
  std::u16string name;
  // Comparing all three fields lets whole vectors of notices be checked at once, order included.
  bool operator==(const Notice&) const = default;
};

// The context is the vector handed over with the listener. The name is copied into the notice, so
// the record does not depend on the sender's text after the call.
void Hear(int32_t state, int32_t kind, const char16_t* name, void* context) {
  static_cast<std::vector<Notice>*>(context)->push_back({state, kind, name});
}

class VdaProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaProbe().Reset();
    VdaSetProgressListener(Hear, &heard);
  }
  // The listener holds the address of this fixture's vector, so it must be removed before the
  // fixture is destroyed.
  void TearDown() override {
    VdaSetProgressListener(nullptr, nullptr);
    BwVdaProbe().Reset();
  }
  std::vector<Notice> heard;
};

TEST_F(VdaProgressTest, TheListenerHearsEachNotificationAsSent) {
  EXPECT_EQ(VdaSendProgress(kVdaProgressEnded, 1, u"C:\\pages\\a.htm"), 0);
  EXPECT_EQ(VdaSendProgress(3, 2, u""), 0);
  EXPECT_EQ(heard, (std::vector<Notice>{{-1, 1, u"C:\\pages\\a.htm"}, {3, 2, u""}}));
  const std::vector<win::StandInCall> calls = BwVdaProbe().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].entry, "VdaSendProgress");
  // The log keeps the state and the kind as numbers, -1 being kVdaProgressEnded; the name is not
  // among the arguments.
  EXPECT_EQ(calls[0].args, (std::vector<int64_t>{-1, 1}));
}

TEST_F(VdaProgressTest, ARefusedOrFailedNotificationIsHeardByNobody) {
  EXPECT_EQ(VdaSendProgress(kVdaProgressEnded, 1, nullptr), kVdaErrBadName);
  BwVdaProbe().PlanFailure("VdaSendProgress", kVdaErrBadHandle);
  EXPECT_EQ(VdaSendProgress(kVdaProgressEnded, 1, u"a.htm"), kVdaErrBadHandle);
  // Covers both calls above, the null name and the planned failure.
  EXPECT_TRUE(heard.empty());
}

TEST_F(VdaProgressTest, WithoutAListenerTheNotificationStillSucceeds) {
  VdaSetProgressListener(nullptr, nullptr);
  EXPECT_EQ(VdaSendProgress(kVdaProgressEnded, 1, u"a.htm"), 0);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
