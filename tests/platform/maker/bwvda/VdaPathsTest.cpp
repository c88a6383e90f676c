// The analysis of file names: addresses, complete and partial paths, bare
// names, and the names the library refuses.
#include <gtest/gtest.h>

#include <string>

#include "bwvda/VdaPaths.h"

namespace {

class VdaPathsTest : public testing::Test {
 protected:
  void SetUp() override { BwVdaProbe().Reset(); }
  void TearDown() override { BwVdaProbe().Reset(); }
};

TEST_F(VdaPathsTest, EachNameIsAnsweredWithItsKindAndDetail) {
  struct Case {
    const char16_t* name;
    uint32_t kind;
    uint32_t detail;
  };
  const Case cases[] = {
      {u"http://tips.example/page.htm", kVdaNameAddress, 1},
      {u"HTTPS://tips.example/", kVdaNameAddress, 1},
      {u"ftp://files.example/a.htm", kVdaNameAddress, 0},
      {u"file://C:\\tips\\a.htm", kVdaNameAddress, 0},
      {u"x-my.app+1://open", kVdaNameAddress, 0},
      {u"C:\\tips\\page.htm", kVdaNamePath, 1},
      {u"z:/tips/page.htm", kVdaNamePath, 1},
      {u"\\\\server\\share\\page.htm", kVdaNamePath, 1},
      {u"\\\\server", kVdaNamePath, 0},
      {u"\\\\server\\\\share", kVdaNamePath, 0},
      {u"C:page.htm", kVdaNamePath, 0},
      {u"C:", kVdaNamePath, 0},
      {u"sub\\page.htm", kVdaNamePath, 0},
      {u"\\page.htm", kVdaNamePath, 0},
      {u"page.htm", kVdaNameBare, 0},
      // A one-letter scheme is a drive; a scheme that does not start with a
      // letter or holds other characters makes no address.
      {u"c://tips", kVdaNamePath, 1},
      {u"1a://tips", kVdaNamePath, 0},
      {u"my app://tips", kVdaNamePath, 0},
      {u"mailto:someone", kVdaNameBare, 0},
      {u"ヒント.htm", kVdaNameBare, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    VDANAMEKIND answer{99, 99};
    EXPECT_EQ(VdaAnalyzePath(c.name, &answer), 0);
    EXPECT_EQ(answer.kind, c.kind);
    EXPECT_EQ(answer.detail, c.detail);
  }
}

TEST_F(VdaPathsTest, NamesItCannotTakeAreRefusedAndLeaveTheAnswer) {
  const std::u16string longest(32767, u'a');
  VDANAMEKIND answer{99, 99};
  EXPECT_EQ(VdaAnalyzePath(longest.c_str(), &answer), 0);
  EXPECT_EQ(answer.kind, kVdaNameBare);

  const std::u16string tooLong = longest + u"a";
  for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u"", tooLong.c_str()}) {
    answer = {99, 99};
    EXPECT_EQ(VdaAnalyzePath(name, &answer), kVdaErrBadName);
    EXPECT_EQ(answer.kind, 99u);
    EXPECT_EQ(answer.detail, 99u);
  }
  EXPECT_EQ(VdaAnalyzePath(u"page.htm", nullptr), kVdaErrBadName);
}

TEST_F(VdaPathsTest, APlannedFailureIsAnsweredAndLogged) {
  BwVdaProbe().PlanFailure("VdaAnalyzePath", kVdaErrNotFound);
  VDANAMEKIND answer{99, 99};
  EXPECT_EQ(VdaAnalyzePath(u"http://tips.example/", &answer), kVdaErrNotFound);
  EXPECT_EQ(answer.kind, 99u);
  EXPECT_EQ(VdaAnalyzePath(u"http://tips.example/", &answer), 0);
  EXPECT_EQ(answer.kind, kVdaNameAddress);
  EXPECT_EQ(BwVdaProbe().Calls().size(), 2u);
}

}  // namespace
