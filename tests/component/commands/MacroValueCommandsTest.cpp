// The selector strings a macro builds (colour, page, plane) and the page
// arguments the command methods read, through the document's command object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MacroCommandTestSupport.h"
#include "RecordingScriptObject.h"
#include "ViewFixture.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroCommandObjects.h"

namespace {

// Drives the macro command object of a new document in two ways: numbered commands go through
// Execute with an argument and a result object, while page, slot and host helpers are called
// directly. SetUp fills doc_ and commands_ anew for each test, and Run turns one command into a
// string answer plus a raised code. The colour table goes into the arguments before Execute, since
// command 110 reads it there. Tests that need a pane or a view use the second fixture, which takes
// its command object from the viewed document instead.
class MacroValueCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    doc_ = NewMacroTestDocument();
    commands_ = MacroCommandsOf(doc_.get());
    ASSERT_NE(commands_, nullptr);
  }

  // Runs a command; its string answer, or the raised code in *code.
  std::u16string Run(int32_t number, std::vector<MacroArgValue> values, uint32_t* code,
                     std::map<int16_t, int32_t> colours = {}) {
    // Both objects are counted and start with the reference held here, so they are made with new
    // and let go by Release. MacroRaised hands back the code as a value, which lets the releases
    // below run after a refused command too.
    auto* args = new MacroCommandArgs(std::move(values));
    args->SetColorTable(std::move(colours));
    auto* result = new MacroCommandResult;
    *code = MacroRaised([&] { commands_->Execute(number, args, result); });
    std::u16string text;
    // A command that raised leaves no string in the result, so get_if gives null and text stays
    // empty; the refused rows of the table expect exactly that. The copy is taken before Release
    // ends the result's life.
    if (auto* s = std::get_if<std::u16string>(&result->ReturnValue().value)) text = *s;
    args->Release();
    result->Release();
    return text;
  }

  MacroTestDocument doc_;
  CMacroCommandSet* commands_ = nullptr;
};

TEST_F(MacroValueCommandsTest, SelectorStrings) {
  const MacroArgValue missing;
  struct Case {
    int32_t number;
    std::vector<MacroArgValue> args;
    std::u16string text;
    uint32_t code;
  };
  // For 110 a first argument of 0 means three components of 0 to 255 follow, and another number is
  // looked up in the table. For 111 the first argument picks the letter: 1 or omitted gives P up
  // to 99, 2 gives B up to 8, 3 gives R with 1 only. Kind 4 without a number raises 0x2020BEC, not
  // 0x2020BE9, so the missing number is noticed before the bad kind. For 112, 65536 is the first
  // value that no longer fits 16 bits.
  const Case cases[] = {
      {110, {int32_t{0}, int32_t{1}, int32_t{2}, int32_t{3}}, u"R1G2B3", 0},
      {110, {int32_t{0}, int32_t{255}, int32_t{0}, int32_t{128}}, u"R255G0B128", 0},
      {110, {int32_t{0}, int32_t{256}, int32_t{0}, int32_t{0}}, u"", 0x2020BE9},
      {110, {int32_t{0}, int32_t{-1}, int32_t{0}, int32_t{0}}, u"", 0x2020BE9},
      {110, {int32_t{0}, int32_t{1}, missing, int32_t{3}}, u"", 0x2020BEC},
      {110, {int32_t{4}}, u"R16G32B48", 0},
      {111, {int32_t{3}, int32_t{1}}, u"R", 0},
      {111, {int32_t{3}, int32_t{2}}, u"", 0x2020BE9},
      {111, {int32_t{2}, int32_t{9}}, u"", 0x2020BE9},
      {111, {int32_t{2}, int32_t{8}}, u"B8", 0},
      {111, {missing, int32_t{99}}, u"P99", 0},
      {111, {int32_t{1}, int32_t{100}}, u"", 0x2020BE9},
      {111, {int32_t{4}, int32_t{1}}, u"", 0x2020BE9},
      {111, {int32_t{1}}, u"", 0x2020BEC},
      {111, {int32_t{4}}, u"", 0x2020BEC},
      {112, {int32_t{0x4001 | 0x8000 | 0x2000}}, u"ANSV", 0},
      {112, {int32_t{0}}, u"", 0x2020BE9},
      {112, {int32_t{65536}}, u"", 0x2020BE9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.number << " " << std::string(c.text.begin(), c.text.end()));
    // Starts at 0, the value a run without a raise is expected to give.
    uint32_t code = 0;
    // Colour number 4 of the environment's table: red 16, green 32, blue 48.
    EXPECT_EQ(Run(c.number, c.args, &code, {{4, 0x302010}}), c.text);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(MacroValueCommandsTest, PageArgumentsAndSlots) {
  const int back = doc_->GetLastBackPageIndex();
  // 100 and 9 are each one past the highest number their letter allows.
  EXPECT_EQ(MacroRaised([&] { commands_->ParsePageArgument(u"P100"); }), 0x2020BE9u);
  EXPECT_EQ(MacroRaised([&] { commands_->ParsePageArgument(u"B9"); }), 0x2020BE9u);
  EXPECT_EQ(MacroRaised([&] { commands_->ParsePageArgument(u"X1"); }), 0x2020BE9u);
  EXPECT_EQ(commands_->ParsePageArgument(u"B3"), 3);
  // A number without a letter means an ordinary page. Back pages fill the slots from 1 to back, so
  // page 7 lies at 7 + back, while B3 above is simply slot 3.
  EXPECT_EQ(commands_->ParsePageArgument(u"7"), 7 + back);
  EXPECT_EQ(MacroRaised([&] { commands_->ParsePageArgument(u"R"); }), 0x2020C11u)
      << "no view shows the special page";

  const int special = doc_->GetSpecialPageIndex();
  // Kind 0 is an ordinary page, 1 a back page and 2 the special page. Numbers restart at 1 behind
  // the back pages, so slot back + 1 is page 1 again; PageSlotFromNumber takes number and kind and
  // goes the other way.
  const CMacroCommandSet::PageNumber specialPage = commands_->PageNumberFromSlot(special);
  EXPECT_EQ(specialPage.number, 1);
  EXPECT_EQ(specialPage.kind, 2);
  const CMacroCommandSet::PageNumber backPage = commands_->PageNumberFromSlot(back);
  EXPECT_EQ(backPage.number, back);
  EXPECT_EQ(backPage.kind, 1);
  const CMacroCommandSet::PageNumber page = commands_->PageNumberFromSlot(back + 1);
  EXPECT_EQ(page.number, 1);
  EXPECT_EQ(page.kind, 0);
  EXPECT_EQ(commands_->PageSlotFromNumber(1, 2), special);
}

// The page number is not checked against the document's own page count.
TEST_F(MacroValueCommandsTest, APageNumberBeyondTheDocumentsPagesStillGivesItsSlot) {
  shared::PageSetRecord pages{};
  ASSERT_NE(doc_->CreatePageSet(&pages, 10, 2), 0);
  doc_->ChangePageSet(
      {static_cast<int32_t>(pages.blocks[0]), static_cast<int32_t>(pages.blocks[1]),
       static_cast<int32_t>(pages.blocks[2]), static_cast<int32_t>(pages.blocks[3])},
      10, 2);
  // The set has 10 ordinary and 2 back pages, yet P50 is accepted and gives slot 52: only the
  // limit of 99 applies.
  EXPECT_EQ(commands_->ParsePageArgument(u"P50"), 50 + 2);
  doc_->FreePageSet(&pages);
}

class MacroSpecialPageTest : public ActiveViewTest {};

TEST_F(MacroSpecialPageTest, TheSpecialPageNeedsTheViewThatShowsIt) {
  auto* commands = MacroCommandsOf(doc_->get());
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(MacroRaised([&] { commands->ParsePageArgument(u"R"); }), 0x2020C11u);
  // The same selector that was refused a line earlier is accepted once this flag is set, so the
  // answer depends on the view's state and not on the text alone.
  view->SetReferenceEditFlag(1);
  EXPECT_EQ(commands->ParsePageArgument(u"R"), (*doc_)->GetSpecialPageIndex());
  view->SetReferenceEditFlag(0);
}

TEST_F(MacroValueCommandsTest, SlotsOfAKindRunFromTheirFirstToTheirLast) {
  const int back = doc_->GetLastBackPageIndex();
  const int special = doc_->GetSpecialPageIndex();
  // Ordinary pages run from back + 1 to the last page. The special slot's range begins at 1, as
  // that of the back pages does, but ends at the special slot itself.
  const struct {
    int slot, first, last;
  } cases[] = {{1, 1, back},
               {back, 1, back},
               {back + 1, back + 1, doc_->GetLastPageIndex()},
               {doc_->GetLastPageIndex(), back + 1, doc_->GetLastPageIndex()},
               {special, 1, special}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(commands_->FirstSlotOfKind(c.slot), c.first);
    EXPECT_EQ(commands_->LastSlotOfKind(c.slot), c.last);
  }
}

TEST_F(MacroValueCommandsTest, TheOldMacroSettingsGoThroughTheHostsFunctionByReference) {
  bindingtest::RecordingScriptObject host;
  TheDravApp().SetHostScriptObject(&host);
  host.handlers[u"Drav_OldMacIF"] = [](const bindingtest::RecordedCall& call, SprValue*) {
    ASSERT_EQ(call.args.size(), 2u);
  };
  shared::ScriptValue value;
  value.SetLong(12);
  EXPECT_EQ(commands_->CallOldMacroInterface(7, &value), 1);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].name, u"Drav_OldMacIF");
  EXPECT_EQ(host.calls[0].args[0].ToLong(), 7);
  // The second argument arrives as a reference, so it has to be resolved before its integer can be
  // read; the first is a plain value.
  EXPECT_EQ(SprValueResolve(&host.calls[0].args[1])->payload.i32, 12);

  host.unknown.insert(u"Drav_OldMacIF");
  EXPECT_EQ(commands_->CallOldMacroInterface(7, &value), 0) << "an unknown name calls nothing";
  EXPECT_EQ(host.calls.size(), 1u);
  // The host lives on this test's stack, so the application must drop its pointer before the test
  // returns. The last call also shows that having no host answers 0.
  TheDravApp().SetHostScriptObject(nullptr);
  EXPECT_EQ(commands_->CallOldMacroInterface(7, &value), 0);
}

TEST_F(MacroSpecialPageTest, TheInputPlanesAreThoseOfTheTargetPane) {
  auto* commands = MacroCommandsOf(doc_->get());
  ASSERT_NE(commands, nullptr);
  CEditPane* pane = commands->GetTargetPane();
  ASSERT_NE(pane, nullptr);
  const uint16_t input = pane->GetInputPlaneMask();
  ASSERT_NE(input, 0);
  EXPECT_TRUE(commands->IncludesInputPlane(input));
  // The complement is computed as an int, so the cast cuts it back to the 16 bits of a plane mask.
  EXPECT_FALSE(commands->IncludesInputPlane(static_cast<uint16_t>(~input)));
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  // The right and bottom edges count as inside, unlike in PtInRect, which leaves them out; one
  // pixel further is outside.
  EXPECT_TRUE(CMacroCommandSet::IsInPaneClient(client.right, client.bottom, pane)) << "edges";
  EXPECT_FALSE(CMacroCommandSet::IsInPaneClient(client.right + 1, 0, pane));
}

}  // namespace
