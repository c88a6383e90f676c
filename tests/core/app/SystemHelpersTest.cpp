#include <gtest/gtest.h>

#include <string>

#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "SystemHelpers.h"

namespace {

TEST(SystemHelpers, SplitGridCountLaysWindowsOutNearSquare) {
  struct Case {
    int n, k, q, r;
  };
  const Case cases[] = {{10, 3, 3, 1}, {12, 3, 4, 0}, {1, 1, 1, 0}, {2, 1, 2, 0},
                        {4, 2, 2, 0},  {5, 2, 2, 1},  {8, 2, 4, 0}, {9, 3, 3, 0},
                        {15, 3, 5, 0}, {16, 4, 4, 0}, {0, 0, 0, 0}, {-3, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    int k = -1, q = -1, r = -1;
    EXPECT_EQ(core::SplitGridCount(c.n, &k, &q, &r), c.q);
    EXPECT_EQ(k, c.k);
    EXPECT_EQ(q, c.q);
    EXPECT_EQ(r, c.r);
  }
}

TEST(SystemHelpers, AbsolutePathsHaveADriveOrTwoBackslashes) {
  struct Case {
    const char* path;
    int absolute;
  };
  const Case cases[] = {{"C:\\data", 1},   {"\\\\server\\share", 1},
                        {"data\\file", 0}, {":\\data", 0},
                        {"C:data", 0},     {"\\data", 0},
                        {"C:", 0},         {"", 0},
                        {nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    EXPECT_EQ(core::IsAbsolutePath(c.path), c.absolute);
  }
}

class HtmlOpenCommand : public coretest::CoreTest {
 protected:
  void TearDown() override {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u".Htm");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"htmlfile");
    CoreTest::TearDown();
  }
  static void SetCommand(const char16_t* command) {
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u".Htm", nullptr, u"htmlfile"));
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u"htmlfile\\shell\\open\\command", nullptr,
                                    command));
  }
};

TEST_F(HtmlOpenCommand, TheProgramIsTheCommandWithoutItsOptions) {
  struct Case {
    const char16_t* command;
    const char16_t* program;
  };
  const Case cases[] = {
      {u"\"C:\\p q\\b.exe\" -n", u"C:\\p q\\b.exe"},
      {u"C:\\viewer\\v.exe \"%1\"", u"C:\\viewer\\v.exe "},
      {u"C:\\viewer\\v.exe -nohome", u"C:\\viewer\\v.exe -nohome"},
      {u"\"C:\\open ended.exe", u"C:\\open ended.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.command).size());
    SetCommand(c.command);
    CString program;
    EXPECT_EQ(core::GetHtmlOpenCommand(program), 1);
    EXPECT_EQ(program.str(), c.program);
  }
}

TEST_F(HtmlOpenCommand, AMissingKeyLeavesTheProgramAsItIs) {
  CString program(u"unchanged");
  EXPECT_EQ(core::GetHtmlOpenCommand(program), 0);
  ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u".Htm", nullptr, u"htmlfile"));
  EXPECT_EQ(core::GetHtmlOpenCommand(program), 0);
  EXPECT_EQ(program.str(), u"unchanged");
}

TEST(SystemHelpers, TheVersionRecordIsTheSystemsOfSize148) {
  const OSVERSIONINFOA& info = core::GetOSVersionInfo();
  EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
  EXPECT_EQ(info.dwMajorVersion, 4u);
}

TEST(SystemHelpers, PlaceWindowPutsStatePositionSizeThenVisible) {
  coretest::FakeScriptObject window;
  for (const char16_t* name : {u"WindowState", u"Left", u"Top", u"Width", u"Height", u"Visible"}) {
    window.Property(name, shared::ScriptValue());
  }
  core::PlaceWindow(&window, 10, 20, 300, 200);
  EXPECT_EQ(window.puts, (std::vector<std::u16string>{u"WINDOWSTATE", u"LEFT", u"TOP", u"WIDTH",
                                                      u"HEIGHT", u"VISIBLE"}));
  EXPECT_EQ(window.Get(u"WindowState").payload.i32, 0);
  EXPECT_EQ(window.Get(u"Width").payload.i32, 300);
  EXPECT_EQ(window.Get(u"Visible").tag, kSprBooleanTag);
}

}  // namespace
