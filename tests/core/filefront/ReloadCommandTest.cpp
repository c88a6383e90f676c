// Command 2711: the documents it refuses, the question before a changed
// document is read again, the load's form and mode from the document's
// style and editability, and the URL cache around the reload.
#include <gtest/gtest.h>

#include "../../../core/commands/CommandLayer.h"
#include "../../../core/filefront/ReloadCommand.h"
#include "OpenPathTestSupport.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;
using openpathtest::OpenPathTest;
using openpathtest::Shown;

// Runs command 2711 through core::RunCommand against a fake document and looks at what the user is
// shown and what is loaded. The fixture makes a saved, editable document with one selected figure,
// the state in which a reload goes straight through, and each test changes only the properties it
// is about. Messages arrive in boxes and are read with Texts(). Each load is an entry of Loads(),
// a list of texts with the path at 0, the form at 4, forced editing at 5 and the mode at 6.
class ReloadCommand : public OpenPathTest {
 protected:
  void SetUp() override {
    OpenPathTest::SetUp();
    AddMessages({core::kReloadToolDocumentMessage, core::kReloadEmbeddedMessage,
                 core::kReloadNewDocumentMessage});
    AddMessages({core::kReloadChangedQuestion}, true);
    // A saved document of its own file, with one figure selected.
    path = File("plan.bdd");
    document->Property(u"IsNew", BooleanValue(false));
    document->Property(u"IsEmpty", BooleanValue(false));
    document->Property(u"FullName", TextValue(path.c_str()));
    document->Property(u"Type", TextValue(u"DravikV9.0"));
    document->Property(u"ForceEditing", LongValue(0));
    document->Property(u"xbwBAM", BooleanValue(false));
    document->Property(u"xbwRunEmbedded", BooleanValue(false));
    document->Property(u"xbwProhibitURLCache", BooleanValue(false));
    // The pointer is kept so that a test can switch Editable after the document already refers to
    // the object.
    information = &Object();
    information->Property(u"Editable", BooleanValue(true));
    document->ObjectProperty(u"Information", information);
    range = &Object();
    range->Property(u"Count", LongValue(1));
    // The handler does nothing; the tests only count the calls.
    range->On(u"ClearSelect", [](const auto&, SprValue*) {});
    document->ObjectProperty(u"Range", range);
  }

  std::u16string path;
  FakeScriptObject* information = nullptr;
  FakeScriptObject* range = nullptr;
};

TEST_F(ReloadCommand, DocumentsWithoutAFileOfTheirOwnAreRefused) {
  struct Case {
    const char16_t* flag;
    uint32_t message;
  };
  const Case cases[] = {{u"xbwBAM", 0x02020CDD},
                        {u"xbwRunEmbedded", 0x02020CDE},
                        {u"IsNew", 0x02030F1F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    boxes.clear();
    document->Property(c.flag, BooleanValue(true));
    EXPECT_EQ(core::RunCommand(2711), shared::kCommandDone);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(c.message)});
    // Cleared again so that the next round is refused for its own flag and not for this one.
    document->Property(c.flag, BooleanValue(false));
  }
  EXPECT_TRUE(Loads().empty());
  // Without a document nothing happens.
  boxes.clear();
  // Even with no document the command answers kCommandDone, so only the empty boxes and Loads()
  // show that it did nothing.
  documents->Property(u"Count", LongValue(0));
  EXPECT_EQ(core::RunCommand(2711), shared::kCommandDone);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Loads().empty());
}

TEST_F(ReloadCommand, TheFileIsReadAgainWithFormAndModeFromStyleAndEditability) {
  struct Case {
    const char16_t* style;
    bool editable;
    int32_t forced;
    std::u16string form;
    std::u16string mode;
  };
  // Only the editable DravikV9.0Template gives form 1. Mode is 4 for an editable document and 3
  // otherwise. The last row differs from the first in ForceEditing alone, and only entry 5 of the
  // load changes with it, from 0 to 1.
  const Case cases[] = {
      {u"DravikV9.0", true, 0, u"0", u"4"},
      {u"DravikV9.0", false, 0, u"0", u"3"},
      {u"DravikV9.0Template", true, 0, u"1", u"4"},
      {u"DravikV3.1Template", false, 0, u"0", u"3"},
      {u"DravikV9.0", true, 1, u"0", u"4"},
  };
  for (const Case& c : cases) {
    // Copying each char16_t into a char works here because the style names are plain ASCII.
    SCOPED_TRACE(std::string(c.style, c.style + std::char_traits<char16_t>::length(c.style)) +
                 (c.editable ? " editable" : " not editable"));
    // Loads() keeps growing over the rounds, so each round expects one more entry than before and
    // reads the last.
    const size_t before = Loads().size();
    document->Property(u"Type", TextValue(c.style));
    document->Property(u"ForceEditing", LongValue(c.forced));
    information->Property(u"Editable", BooleanValue(c.editable));
    EXPECT_EQ(core::RunCommand(2711), shared::kCommandDone);
    ASSERT_EQ(Loads().size(), before + 1);
    const std::vector<std::u16string> load = Loads().back();
    EXPECT_EQ(load[0], path);
    EXPECT_EQ(load[4], c.form);
    EXPECT_EQ(load[5], c.forced ? u"1" : u"0");
    EXPECT_EQ(load[6], c.mode);
    // After a successful load the flag is off; a failed load leaves it on, as the last test shows.
    EXPECT_FALSE(document->Get(u"xbwProhibitURLCache").ToBoolean());
  }
  // Into the same window: no document is added.
  EXPECT_TRUE(documents->CallsOf(u"Add").empty());
  EXPECT_TRUE(boxes.empty());
}

// The component's information object may not offer "Editable": the
// document then counts as editable, as the saves count it, and a template
// reloads as a form in the normal mode.
TEST_F(ReloadCommand, AnInformationObjectWithoutEditableCountsAsEditable) {
  document->ObjectProperty(u"Information", &Object());
  document->Property(u"Type", TextValue(u"DravikV9.0Template"));
  EXPECT_EQ(core::RunCommand(2711), shared::kCommandDone);
  ASSERT_EQ(Loads().size(), 1u);
  EXPECT_EQ(Loads()[0][4], u"1");
  EXPECT_EQ(Loads()[0][6], u"4");
}

TEST_F(ReloadCommand, AChangedDocumentIsReadAgainOnlyOnTheUsersWord) {
  document->Property(u"Saved", BooleanValue(false));
  // An answer of 6 declines the question and 5 accepts it.
  answer = 6;
  EXPECT_EQ(core::RunCommand(2711), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x02030BB1)});
  EXPECT_TRUE(Loads().empty());
  // Declining must leave the document untouched: the selection stays and the cache flag is not
  // set.
  EXPECT_TRUE(range->CallsOf(u"ClearSelect").empty());
  EXPECT_FALSE(document->Get(u"xbwProhibitURLCache").ToBoolean());

  boxes.clear();
  answer = 5;
  EXPECT_EQ(core::RunCommand(2711), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x02030BB1)});
  EXPECT_EQ(Loads().size(), 1u);
  EXPECT_EQ(range->CallsOf(u"ClearSelect").size(), 1u);
}

TEST_F(ReloadCommand, AFailedReadIsReportedOnceAndKeepsTheUrlCacheOff) {
  // The load fails with this number, and the same number must come up as the one message.
  loadFails = 0x02020C01;
  EXPECT_EQ(core::RunCommand(2711), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x02020C01)});
  EXPECT_TRUE(document->Get(u"xbwProhibitURLCache").ToBoolean());
  // The document's own window stays.
  EXPECT_TRUE(document->CallsOf(u"Close").empty());
}

}  // namespace
