// The library's path texts: splitting, composing and kinds, and the
// analysis of file names (addresses, complete and partial paths, bare names
// and the names the library refuses).
#include <gtest/gtest.h>

#include <string>

#include "bwvda/VdaPaths.h"

namespace {

// The parts join up to the whole path again: the folder keeps its closing separator and the name
// keeps its extension. The drive of a network path is server and share together, while an address
// has no drive and its host counts as folder. The extension follows the last dot, so "b.tar.gz"
// gives "gz", but a dot that starts the name, as in ".profile", begins no extension.
TEST(VdaPaths, SplitsIntoDriveFolderNameAndExtension) {
  struct Case {
    const char16_t* path;
    const char16_t* drive;
    const char16_t* folder;
    const char16_t* name;
    const char16_t* extension;
  };
  const Case cases[] = {
      {u"C:\\a\\b\\c.txt", u"C:", u"\\a\\b\\", u"c.txt", u"txt"},
      {u"C:/a/b.tar.gz", u"C:", u"/a/", u"b.tar.gz", u"gz"},
      {u"\\\\srv\\share\\x\\y.bdd", u"\\\\srv\\share", u"\\x\\", u"y.bdd", u"bdd"},
      {u"rel\\name", u"", u"rel\\", u"name", u""},
      {u".profile", u"", u"", u".profile", u""},
      {u"C:\\folder\\", u"C:", u"\\folder\\", u"", u""},
      {u"http://host/dir/page.htm", u"", u"http://host/dir/", u"page.htm", u"htm"},
  };
  for (const Case& c : cases) {
    // The trace shows only the length of the text, so a failing case has to be found in the table
    // by that number.
    SCOPED_TRACE(std::u16string(c.path).size());
    std::u16string drive, folder, name, extension;
    ASSERT_EQ(VdaSplitPath(c.path, &drive, &folder, &name, &extension), 0);
    EXPECT_EQ(drive, c.drive);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(extension, c.extension);
  }
  // A refused path empties the out instead of leaving its old text. The other three outs are null,
  // which the call accepts.
  std::u16string name = u"kept";
  EXPECT_EQ(VdaSplitPath(u"a?b", nullptr, nullptr, &name, nullptr), kVdaErrBadName);
  EXPECT_TRUE(name.empty());
}

// The kind numbers are written out: callers compare with the numbers
// themselves (6 an address, 7 no path), so the constants must not drift.
TEST(VdaPaths, KindsOfTexts) {
  struct Case {
    const char16_t* text;
    int32_t kind;
  };
  // A device name counts even inside a folder or with an extension, as "C:\x\nul.txt" shows. The
  // number matters: "com3" is a device, but "com0" is an ordinary relative name. A colon is
  // accepted after a single drive letter, so "C:a" has a kind and "ab:c" is no path.
  const Case cases[] = {
      {u"C:\\a", 1},
      {u"\\\\srv\\s", 2},
      {u"CON", 3},
      {u"C:\\x\\nul.txt", 3},
      {u"com3", 3},
      {u"a\\b", 4},
      {u"com0", 4},
      {u"C:a", 5},
      {u"http://x/", 6},
      {u"HTTPS://x", 6},
      {u"ftp://x", 6},
      {u"", 7},
      {u"a|b", 7},
      {u"ab:c", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    int32_t kind = 0;
    ASSERT_EQ(VdaPathKind(c.text, 0, &kind), 0);
    EXPECT_EQ(kind, c.kind);
  }
  int32_t kind = 0;
  EXPECT_EQ(VdaPathKind(u"x", 9, &kind), kVdaErrBadName);
  // Zero means yes here, as for the library's other results, so the answer must not be used as a
  // boolean. Kinds 1 and 6 pass; the relative path and the device name are refused.
  EXPECT_EQ(VdaIsFullPath(u"C:\\a"), 0);
  EXPECT_EQ(VdaIsFullPath(u"a\\b"), kVdaErrBadName);
  EXPECT_EQ(VdaIsFullPath(u"http://x/"), 0);
  EXPECT_EQ(VdaIsFullPath(u"CON"), kVdaErrBadName);
}

TEST(VdaPaths, ComposesJoinsAndResolves) {
  struct Case {
    const char16_t* first;
    const char16_t* second;
    uint32_t operation;
    VdaResult result;
    const char16_t* out;
  };
  // Join takes the folder first and the name second; resolve takes the name first and the base
  // second. The base counts wholly as a folder: "..\y.bdd" against "C:\docs\sub" drops "sub" and
  // gives "C:\docs\y.bdd". A name with its own drive ignores the base, and an address base gets a
  // "/" only if it lacks one. Climbing above the root with "C:\.." is refused, as is the operation
  // number 2.
  const Case cases[] = {
      {u"C:\\a\\.\\b\\..\\c", nullptr, kVdaComposeNormalise, 0, u"C:\\a\\c"},
      {u"C:/a/b/", nullptr, kVdaComposeFull, 0, u"C:\\a\\b\\"},
      {u"C:\\..", nullptr, kVdaComposeFull, kVdaErrBadName, u""},
      {u"C:\\docs", u"x.bdd", kVdaComposeJoin, 0, u"C:\\docs\\x.bdd"},
      {u"C:\\docs\\", u"x.bdd", kVdaComposeJoin, 0, u"C:\\docs\\x.bdd"},
      {u"..\\y.bdd", u"C:\\docs\\sub", kVdaComposeResolve, 0, u"C:\\docs\\y.bdd"},
      {u"D:\\z.bdd", u"C:\\docs", kVdaComposeResolve, 0, u"D:\\z.bdd"},
      {u"a*b", u"C:\\docs", kVdaComposeResolve, kVdaErrBadName, u""},
      {u"new", u"http://host/docs/", kVdaComposeResolve, 0, u"http://host/docs/new"},
      {u"new", u"http://host/docs", kVdaComposeResolve, 0, u"http://host/docs/new"},
      {u"C:\\a", nullptr, 2, kVdaErrBadName, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.first).size());
    // Old text in the out shows that a refused call empties it.
    std::u16string out = u"old";
    EXPECT_EQ(VdaComposePath(c.first, c.second, c.operation, &out), c.result);
    EXPECT_EQ(out, c.out);
  }
  std::u16string out;
  // The name comes first and the folder second, the same order as resolve and the reverse of join.
  EXPECT_EQ(VdaCombinePath(u"n.txt", u"C:\\f", &out), 0);
  EXPECT_EQ(out, u"C:\\f\\n.txt");
  EXPECT_EQ(VdaCombinePath(u"n.txt", u"", &out), kVdaErrBadName);
}

}  // namespace

namespace {

// The probe's planned failures and call log outlive a single test, so they are cleared on both
// sides of each one.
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
  // Detail 1 marks an http or https address, or a path that is complete. A network path needs both
  // server and share, so "\\server" and the one with an empty share get 0. Without "://" there is
  // no address, which leaves "mailto:someone" a bare name.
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
    // Neither number is a valid answer in the table, so a field the call fails to write shows up.
    VDANAMEKIND answer{99, 99};
    EXPECT_EQ(VdaAnalyzePath(c.name, &answer), 0);
    EXPECT_EQ(answer.kind, c.kind);
    EXPECT_EQ(answer.detail, c.detail);
  }
}

TEST_F(VdaPathsTest, NamesItCannotTakeAreRefusedAndLeaveTheAnswer) {
  // The longest name accepted has 32767 units; one more is refused below.
  const std::u16string longest(32767, u'a');
  VDANAMEKIND answer{99, 99};
  EXPECT_EQ(VdaAnalyzePath(longest.c_str(), &answer), 0);
  EXPECT_EQ(answer.kind, kVdaNameBare);

  const std::u16string tooLong = longest + u"a";
  // The cast gives the list a single element type; a plain nullptr beside the strings would keep
  // it from being deduced.
  for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u"", tooLong.c_str()}) {
    answer = {99, 99};
    EXPECT_EQ(VdaAnalyzePath(name, &answer), kVdaErrBadName);
    EXPECT_EQ(answer.kind, 99u);
    EXPECT_EQ(answer.detail, 99u);
  }
  EXPECT_EQ(VdaAnalyzePath(u"page.htm", nullptr), kVdaErrBadName);
}

TEST_F(VdaPathsTest, APlannedFailureIsAnsweredAndLogged) {
  // The plan is used up by one call: the first answer fails and leaves 99 in place, the same call
  // then succeeds, and both are in the log.
  BwVdaProbe().PlanFailure("VdaAnalyzePath", kVdaErrNotFound);
  VDANAMEKIND answer{99, 99};
  EXPECT_EQ(VdaAnalyzePath(u"http://tips.example/", &answer), kVdaErrNotFound);
  EXPECT_EQ(answer.kind, 99u);
  EXPECT_EQ(VdaAnalyzePath(u"http://tips.example/", &answer), 0);
  EXPECT_EQ(answer.kind, kVdaNameAddress);
  EXPECT_EQ(BwVdaProbe().Calls().size(), 2u);
}

}  // namespace
