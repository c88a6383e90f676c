// The dial-up connection list of the data-container library's stand-in:
// what a test sets, in its order, copied for each caller and freed by it.
#include <gtest/gtest.h>

#include <string>

#include "bwvda/VdaDialup.h"

namespace {

class VdaDialup : public ::testing::Test {
 protected:
  void SetUp() override {
    BwVdaSetDialupConnections({});
    BwVdaProbe().Reset();
  }
  void TearDown() override {
    BwVdaSetDialupConnections({});
    BwVdaProbe().Reset();
  }
};

TEST_F(VdaDialup, TheListIsTheOneSetInItsOrder) {
  VdaDialupConnection* list = reinterpret_cast<VdaDialupConnection*>(1);
  int32_t count = -1;
  EXPECT_EQ(VdaGetDialupConnections(1, &list, &count), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);

  const std::u16string longName(300, u'回');
  BwVdaSetDialupConnections({{7, u"Office"}, {3, longName}});
  ASSERT_EQ(VdaGetDialupConnections(0, &list, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0].handle, 7u);
  EXPECT_EQ(std::u16string(list[0].entryName), u"Office");
  EXPECT_EQ(list[1].handle, 3u);
  // A name longer than an entry holds is cut, never overrun.
  EXPECT_EQ(std::u16string(list[1].entryName), longName.substr(0, kVdaDialupNameUnits - 1));
  EXPECT_EQ(BwVdaDialupListsOpen(), 1);
  VdaFreeDialupConnections(list);
  VdaFreeDialupConnections(nullptr);
  EXPECT_EQ(BwVdaDialupListsOpen(), 0);

  const auto calls = BwVdaProbe().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, std::vector<int64_t>{1});
  EXPECT_EQ(calls[1].args, std::vector<int64_t>{0});
}

TEST_F(VdaDialup, APlannedFailureAnswersNoList) {
  BwVdaSetDialupConnections({{7, u"Office"}});
  BwVdaProbe().PlanFailure("VdaGetDialupConnections", kVdaErrBadHandle);
  VdaDialupConnection* list = nullptr;
  int32_t count = 0;
  EXPECT_EQ(VdaGetDialupConnections(1, &list, &count), kVdaErrBadHandle);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VdaGetDialupConnections(1, nullptr, &count), kVdaErrBadObject);
  EXPECT_EQ(BwVdaDialupListsOpen(), 0);
}

}  // namespace
