/*
 * Exercises the core's system helpers: grid splitting, path checks, the HTML open command, the
 * version record, window placement and the in-place server check. The pure functions run through
 * tables of cases, with a trace naming the input that failed. The registry tests share
 * HKEY_CLASSES_ROOT, so their fixture deletes the keys after each test. The window tests put fake
 * script objects in place of the application's documents and windows, then judge the helpers by
 * the puts and calls those fakes recorded.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "InplaceServer.h"
#include "SystemHelpers.h"

namespace {

// In the positive cases k is the whole part of the square root of n, q is n / k and r is n % k.
// For 10 that is k = 3, q = 3, r = 1; for 15 it is k = 3, q = 5, r = 0. Zero and negative counts
// give 0 throughout, so no division by a zero k may happen.
TEST(SystemHelpers, SplitGridCountLaysWindowsOutNearSquare) {
  struct Case {
    int n, k, q, r;
  };
  const Case cases[] = {{10, 3, 3, 1}, {12, 3, 4, 0}, {1, 1, 1, 0}, {2, 1, 2, 0},
                        {4, 2, 2, 0},  {5, 2, 2, 1},  {8, 2, 4, 0}, {9, 3, 3, 0},
                        {15, 3, 5, 0}, {16, 4, 4, 0}, {0, 0, 0, 0}, {-3, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Starting at -1 shows that all three outputs are written even for 0 and -3, where the
    // expected value is 0.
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
  // A drive needs its letter, colon and backslash together: "C:data" and "C:" lack the backslash,
  // ":\data" the letter. A single leading backslash is not enough, and null is accepted as not
  // absolute.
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
  // The lookup takes two steps: .Htm names the class htmlfile, whose shell\open\command key holds
  // the command. A failed ASSERT leaves this helper, not the calling test.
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
  // A leading quote ends the program at the next quote, or at the end of the text if none follows.
  // Without one, the text is cut at the first quote, which leaves the blank after v.exe; with no
  // quote at all the options stay in.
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
  // The lookup fails at both steps: first .Htm is missing, then it names a class that has no
  // command.
  CString program(u"unchanged");
  EXPECT_EQ(core::GetHtmlOpenCommand(program), 0);
  ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u".Htm", nullptr, u"htmlfile"));
  EXPECT_EQ(core::GetHtmlOpenCommand(program), 0);
  EXPECT_EQ(program.str(), u"unchanged");
}

TEST(SystemHelpers, TheVersionRecordIsTheSystemsOfSize148) {
  const OSVERSIONINFOA& info = core::GetOSVersionInfo();
  // 148 is five 4-byte fields plus the 128 characters of the service pack text.
  EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
  EXPECT_EQ(info.dwMajorVersion, 4u);
}

TEST(SystemHelpers, PlaceWindowPutsStatePositionSizeThenVisible) {
  coretest::FakeScriptObject window;
  for (const char16_t* name : {u"WindowState", u"Left", u"Top", u"Width", u"Height", u"Visible"}) {
    window.Property(name, shared::ScriptValue());
  }
  core::PlaceWindow(&window, 10, 20, 300, 200);
  // The fake records names in upper case and in the order of the puts, so this pins the order as
  // well as the set.
  EXPECT_EQ(window.puts, (std::vector<std::u16string>{u"WINDOWSTATE", u"LEFT", u"TOP", u"WIDTH",
                                                      u"HEIGHT", u"VISIBLE"}));
  EXPECT_EQ(window.Get(u"WindowState").payload.i32, 0);
  EXPECT_EQ(window.Get(u"Width").payload.i32, 300);
  EXPECT_EQ(window.Get(u"Visible").tag, kSprBooleanTag);
}

// A collection answering Count and Item(i) from 1.
void MakeCollection(coretest::FakeScriptObject& collection,
                    std::vector<coretest::FakeScriptObject*> items) {
  collection.Property(u"Count", coretest::LongValue(static_cast<int32_t>(items.size())));
  // The lambda copies the list but not the objects, so these must outlive the collection. Item(1)
  // reads items[0]; an index outside 1 to Count makes at() throw.
  collection.On(u"Item", [items](const std::vector<const SprValue*>& args, SprValue* result) {
    items.at(static_cast<size_t>(SprToInteger(args[0]) - 1))->ToObjectValue(result);
  });
}

TEST(SystemHelpers, AllWindowsInStateTwoWalksEveryWindowOfEveryDocument) {
  using coretest::FakeScriptObject;
  // Declared before the registered globals, so the globals are destroyed first, while the objects
  // they refer to still exist.
  FakeScriptObject w1, w2, w3, windows1, windows2, d1, d2, documents;
  for (FakeScriptObject* w : {&w1, &w2, &w3}) w->Property(u"WindowState", coretest::LongValue(2));
  MakeCollection(windows1, {&w1, &w2});
  MakeCollection(windows2, {&w3});
  d1.ObjectProperty(u"Windows", &windows1);
  d2.ObjectProperty(u"Windows", &windows2);
  d1.Property(u"xbwInplaceServer", shared::ScriptValue());
  MakeCollection(documents, {&d1, &d2});
  coretest::RegisteredGlobal globalDocuments(u"Documents", &documents);
  coretest::RegisteredGlobal globalDocument(u"Document", &d1);

  EXPECT_EQ(core::AllWindowsInStateTwo(), 1);
  // w3 belongs to the second document, so one read of its state proves that the walk went past d1.
  EXPECT_EQ(w3.CallsOf(u"WindowState").size(), 1u);
  w2.Property(u"WindowState", coretest::LongValue(1));
  EXPECT_EQ(core::AllWindowsInStateTwo(), 0);
  EXPECT_EQ(w3.CallsOf(u"WindowState").size(), 1u);  // stopped at the first other state

  // An in-place server answers 0 at once.
  w2.Property(u"WindowState", coretest::LongValue(2));
  shared::ScriptValue on;
  on.SetBoolean(true);
  d1.Property(u"xbwInplaceServer", on);
  EXPECT_EQ(core::IsInplaceServer(), TRUE);
  EXPECT_EQ(core::AllWindowsInStateTwo(), 0);
  // Without documents there is no in-place server, and no window to differ.
  documents.Property(u"Count", coretest::LongValue(0));
  EXPECT_EQ(core::IsInplaceServer(), FALSE);
  EXPECT_EQ(core::AllWindowsInStateTwo(), 1);
}

}  // namespace
