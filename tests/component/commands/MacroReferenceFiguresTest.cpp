// The reference-figure commands of the macros: registering the selection,
// deleting, moving and renaming entries of the document's list, placing
// reference figures, and the reference-figure editing mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "shell/DravView.h"
#include "objectmodel/EditSetup.h"
#include "edit/FigureListEditor.h"
#include "edit/MasterListUndo.h"
#include "MacroPaneFixture.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "shell/services/UnitConversions.h"

namespace {

// Drives the macro commands for the reference-figure list through Run and compares the raised code
// with the state left in the document. Register fills the list and clears the recorded host
// requests, so that Requests() afterwards shows what the test's own commands caused. Names() and
// ReferredBy() then show both sides of a change: the list's order, and the entry each placed
// reference points to. Commands count entries from 1, while the figure records and the view's
// calls count from 0, so entry 2 appears as 1 in a record.
class MacroReferenceFiguresTest : public MacroEditTest {
 protected:
  void SetUp() override {
    MacroEditTest::SetUp();
    setup = Doc()->GetEditSetup();
    ASSERT_NE(setup, nullptr);
    // Kept because a test may overwrite the name in the edit setup; TearDown puts it back.
    savedName = setup->m_refFigName;
  }
  void TearDown() override {
    // A test that stops on a failed assertion can leave the view in reference editing, so the view
    // is switched back while the base fixture is still up.
    if (view->IsReferenceView()) view->SwitchReferenceView(false, 0);
    setup->m_refFigName = savedName;
    MacroEditTest::TearDown();
  }

  // Entries "R1" to "Rn", each registered from a line of its own.
  void Register(int n) {
    // The name suffix is a single character counted up from '1', so n must not exceed 9. A failed
    // ASSERT leaves only this helper, and the calling test runs on with a shorter list.
    for (int i = 0; i < n; ++i) {
      DrawLine({middle.x, middle.y + 100 * i}, 400 + 10 * i);
      // A new line is appended last on the page, so its index is the figure count less one.
      Select(FiguresOnPage() - 1);
      const std::u16string name = u"R" + std::u16string(1, static_cast<char16_t>(u'1' + i));
      ASSERT_EQ(Run(595, {name}), 0u) << i;
    }
    host.ForgetCalls();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < Doc()->GetReferenceMasterCount(); ++i) {
      names.push_back(Doc()->GetReferenceMasterName(i));
    }
    return names;
  }
  // The entry number (from 0) the reference figure at index shows.
  int ReferredBy(int index) const { return shared::ReadU16LE(Figure(Page(), index).data() + 8); }

  CEditSetup* setup = nullptr;
  std::string savedName;
  // A default value stands for an argument left out, which lets a later argument be given alone.
  const MacroArgValue none;
};

// The length limit counts bytes, not characters: 16 are accepted, so nine double-byte characters
// (18 bytes) fail where eight (16 bytes) pass. The region case passes the same point for both
// corners.
TEST_F(MacroReferenceFiguresTest, Command595RegistersTheSelectionUnderItsName) {
  Register(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"R1", "R2"}));
  Select(0);
  EXPECT_EQ(Run(595, {u"R1"}), 0x2020C64u) << "the name is taken";
  EXPECT_EQ(Run(595, {}), 0x2020BECu);
  EXPECT_EQ(Run(595, {u"ABCDEFGHIJKLMNOPQ"}), 0x2020E30u) << "17 bytes";
  EXPECT_EQ(Run(595, {u"点点点点点点点点点"}), 0x2020E30u) << "9 double-byte characters";
  ASSERT_EQ(Run(595, {u"点点点点点点点点"}), 0u) << "8 double-byte characters fill 16 bytes";
  EXPECT_EQ(Run(595, {u"Z", At(middle), At(middle)}), 0x2020C65u) << "an empty region";
  Manager()->ClearSlot(CSelectionManager::kCurrentSlot);
  EXPECT_EQ(Run(595, {u"Z"}), 0x2020B21u);
  // Of all the calls since Register one succeeded, and it alone left a request.
  EXPECT_EQ(Requests(), std::vector<int32_t>{1});
}

// The arguments are name, number and count. A name and a number given together must mean the same
// entry, and the whole run must lie within the list.
TEST_F(MacroReferenceFiguresTest, Command162DeletesARunOfEntriesAndTheirReferences) {
  Register(4);
  ASSERT_EQ(Run(45, {u"R4", none, none, At(middle)}), 0u);
  ASSERT_EQ(Run(45, {u"R2", none, none, At(middle)}), 0u);
  // The two references are the last figures, so this count is also the index of the first of them,
  // the one to R4.
  const int lines = FiguresOnPage() - 2;
  host.ForgetCalls();
  EXPECT_EQ(Run(162, {none, int32_t{3}, int32_t{3}}), 0x2020BE9u) << "entries 3 to 5 of 4";
  EXPECT_EQ(Names().size(), 4u);
  EXPECT_EQ(Run(162, {u"R3", int32_t{2}}), 0x2020BE9u) << "name and number differ";
  EXPECT_EQ(Run(162, {u"R9"}), 0x2020C26u);
  ASSERT_EQ(Run(162, {none, int32_t{3}, int32_t{2}}), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"R1", "R2"}));
  // With the first reference gone, the one to R2 moves down to index `lines`.
  ASSERT_EQ(FiguresOnPage(), lines + 1) << "the reference to R4 went with it";
  EXPECT_EQ(ReferredBy(lines), 1) << "the reference to R2 stays";
  // A run of two entries causes a single request, and the refused calls cause none.
  EXPECT_EQ(Requests(), std::vector<int32_t>{1});
  ASSERT_EQ(Run(162, {none, int32_t{1}, int32_t{2}}), 0u);
  EXPECT_EQ(Run(162, {none, int32_t{1}}), 0x2020C12u) << "the list is empty";
}

// The arguments are the first and last entry of the run and the target. Moving forward, the run
// ends at the target: 2 to 4 sent to 6 leaves R4 in place 6. Moving backward, it begins there. A
// target inside the run is refused, and so is 5, the entry directly behind it.
TEST_F(MacroReferenceFiguresTest, Command533MovesARunOfEntriesButNotIntoItself) {
  Register(6);
  ASSERT_EQ(Run(45, {u"R2", none, none, At(middle)}), 0u);
  const int reference = FiguresOnPage() - 1;
  host.ForgetCalls();
  EXPECT_EQ(Run(533, {int32_t{2}, int32_t{4}, int32_t{5}}), 0x2020C13u);
  EXPECT_EQ(Run(533, {int32_t{2}, int32_t{4}, int32_t{2}}), 0x2020C13u);
  // A run given backwards and a target past the sixth entry are refused as bad values; a missing
  // target has a code of its own.
  EXPECT_EQ(Run(533, {int32_t{4}, int32_t{2}, int32_t{6}}), 0x2020BE9u);
  EXPECT_EQ(Run(533, {int32_t{2}, int32_t{4}, int32_t{7}}), 0x2020BE9u);
  EXPECT_EQ(Run(533, {int32_t{2}, int32_t{4}}), 0x2020BECu);
  EXPECT_TRUE(Requests().empty());
  ASSERT_EQ(Run(533, {int32_t{2}, int32_t{4}, int32_t{6}}), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"R1", "R5", "R6", "R2", "R3", "R4"}));
  // R2 went from index 1 to index 3, and the number in the figure record has to be rewritten to
  // match.
  EXPECT_EQ(ReferredBy(reference), 3) << "the reference follows R2";
  EXPECT_EQ(Requests(), std::vector<int32_t>{1});
  ASSERT_EQ(Run(533, {int32_t{4}, int32_t{6}, int32_t{1}}), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"R2", "R3", "R4", "R1", "R5", "R6"}));
}

// The record holds the angle in 1/64 degree, taken from a full turn: 360 * 64 = 23040, so 90
// degrees gives 23040 - 5760 = 17280. An angle of 0 is therefore stored as 23040 and one of 360 as
// 0. Both ends are accepted, and one degree beyond either is refused.
TEST_F(MacroReferenceFiguresTest, Command45PlacesWithTheOppositeTurnOfItsAngle) {
  Register(1);
  // The expected values are in degrees, so the document's angle unit must be set before any angle
  // is passed.
  Doc()->SetAngleUnit(kAngleUnitDegrees);
  const struct {
    double angle;
    uint32_t code;
    int record;
  } cases[] = {{0, 0, 23040},
               {360, 0, 0},
               {90, 0, 23040 - 90 * 64},
               {-1, 0x2020BE9u, -1},
               {361, 0x2020BE9u, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const int before = FiguresOnPage();
    ASSERT_EQ(Run(45, {u"R1", none, none, At(middle), none, c.angle}), c.code);
    // A refused placement must leave no figure behind.
    if (c.code != 0) {
      EXPECT_EQ(FiguresOnPage(), before);
      continue;
    }
    ASSERT_EQ(FiguresOnPage(), before + 1);
    const std::vector<uint8_t> r = Figure(Page(), before);
    // The low five bits of byte 2 hold the figure type. Byte 8 holds the entry, byte 18 the scale
    // with 1024 for 100 %, and byte 22 the angle.
    EXPECT_EQ(r[2] & 0x1F, 12);
    EXPECT_EQ(shared::ReadU16LE(r.data() + 8), 0);
    EXPECT_EQ(shared::ReadU16LE(r.data() + 22), c.record);
    EXPECT_EQ(shared::ReadI16LE(r.data() + 18), 1024) << "100 %";
  }
  EXPECT_EQ(Run(45, {u"R1", none, none, At(middle), 0.0}), 0x2020BE9u);
  EXPECT_EQ(Run(45, {u"R1", none, none, At(middle), 3000.5}), 0x2020BE9u);
  EXPECT_EQ(Run(45, {u"R1", none, none, At(middle), 200.0, 400.0}), 0x2020BE9u)
      << "the angle is refused when read";
  host.ForgetCalls();
  // 3000 is the largest scale accepted: 3000 * 1024 / 100 = 30720, which still fits the signed
  // 16-bit field.
  ASSERT_EQ(Run(45, {none, int32_t{1}, none, At(middle), 3000.0, 12.345}), 0u);
  EXPECT_EQ(Requests(), std::vector<int32_t>{60});
  EXPECT_EQ(shared::ReadI16LE(Figure(Page(), FiguresOnPage() - 1).data() + 18), 30720)
      << "3000 % is capped";
  FDMPOINT last{};
  Doc()->GetLastPoint(&last);
  // Placing a reference also makes its position the document's last input point.
  EXPECT_EQ(last.x, middle.x);
}

// With one entry in the list, number 2 is still valid because it means a new figure, while 3 is
// not. An unknown name is refused when it comes alone but accepted together with the number of a
// new figure.
TEST_F(MacroReferenceFiguresTest, Command200OutsideEditingChecksItsArgumentsAndDoesNothing) {
  Register(1);
  const int figure = activePane->GetReferenceFigureNumber();
  EXPECT_EQ(Run(200, {none, int32_t{1}}), 0u);
  EXPECT_EQ(Run(200, {none, int32_t{2}}), 0u) << "one past the last opens a new one";
  EXPECT_EQ(Run(200, {u"NEW", int32_t{2}}), 0u);
  // The accepted calls changed neither the editing mode, nor the pane's figure number, nor the
  // name in the setup.
  EXPECT_EQ(Doc()->GetReferenceEditMode(), 0);
  EXPECT_EQ(activePane->GetReferenceFigureNumber(), figure);
  EXPECT_NE(setup->m_refFigName, "NEW");
  EXPECT_EQ(Run(200, {none, int32_t{3}}), 0x2020BE9u);
  EXPECT_EQ(Run(200, {u"R2"}), 0x2020C26u);
  EXPECT_EQ(Run(200, {u"R1", int32_t{1}}), 0u);
  EXPECT_EQ(Run(200, {}), 0x2020BECu);
  MacroResultValue answer;
  ASSERT_EQ(Run(436, {}, &answer), 0u);
  EXPECT_EQ(std::get<int32_t>(answer.value), 0);
}

TEST_F(MacroReferenceFiguresTest, Command604NamesANewEntryByItsNumberWhenTheSetupNameIsTaken) {
  Register(1);
  DrawLine(middle, 300);
  // The record is copied before editing begins and is later appended to the edited page as its
  // content.
  const std::vector<uint8_t> line = Figure(Page(), FiguresOnPage() - 1);
  setup->SetRefFigName(2, "R1");
  // Index 1 is one past the only entry, so this opens a new reference figure.
  ASSERT_EQ(view->SwitchReferenceView(true, 1), 1);
  ASSERT_NE(Doc()->GetReferenceEditMode(), 0);
  EXPECT_EQ(Run(595, {u"X"}), 0x2020CFAu) << "the list is not changed while editing";
  EXPECT_EQ(Run(604, {}), 0x2020C12u) << "the edited page is empty";
  std::vector<uint8_t> copy = line;
  // The figure being edited lives on the special page, so a figure appended there ends the empty
  // state that made 604 fail.
  ASSERT_NE(Doc()->AppendFigure(Doc()->GetSpecialPageIndex(), copy.data()), 0);
  host.ForgetCalls();
  ASSERT_EQ(Run(604, {}), 0u);
  // The setup proposes "R1", which the list already has, so the second entry is named "2" after
  // its number.
  EXPECT_EQ(Names(), (std::vector<std::string>{"R1", "2"}));
  EXPECT_EQ(Requests(), std::vector<int32_t>{1});
  ASSERT_EQ(Run(99, {}), 0u);
  EXPECT_EQ(Doc()->GetReferenceEditMode(), 0);
  EXPECT_EQ(Run(99, {}), 0x2020C11u);
}

// The member counts from 1 and the view from 0: figure 1 reads as 2, and putting 1 selects figure
// 0. Names are matched with regard to case, and an empty name is not found.
TEST_F(MacroReferenceFiguresTest, TheDocumentMembersReadTheEditedFigureAndFindNames) {
  using membercalls::Call;
  Register(2);
  shared::OwnedScriptValue value;
  ASSERT_EQ(Call(Doc(), u"ReferEditFigNumber", kSprInvokeGet, {}, &value), 0);
  EXPECT_EQ(value.ToLong(), -1) << "no view edits reference figures";
  shared::OwnedScriptValue none;
  EXPECT_EQ(Call(Doc(), u"ReferEditFigNumber", kSprInvokePut, {membercalls::S(2)}, &none), 0)
      << "a put without an editing view changes nothing";

  ASSERT_EQ(view->SwitchReferenceView(true, 1), 1);
  ASSERT_EQ(Call(Doc(), u"ReferEditFigNumber", kSprInvokeGet, {}, &value), 0);
  EXPECT_EQ(value.ToLong(), 2) << "figure 1 counted from 1";
  ASSERT_EQ(Call(Doc(), u"ReferEditFigNumber", kSprInvokePut, {membercalls::S(1)}, &none), 0);
  EXPECT_EQ(view->GetReferenceFigure(), 0);
  ASSERT_EQ(Call(Doc(), u"ReferEditFigNumber", kSprInvokeGet, {}, &value), 0);
  EXPECT_EQ(value.ToLong(), 1);
  ASSERT_EQ(view->SwitchReferenceView(false, 0), 1);

  const struct {
    const char16_t* name;
    bool found;
  } cases[] = {{u"R2", true}, {u"R1", true}, {u"R3", false}, {u"r1", false}, {u"", false}};
  for (const auto& c : cases) {
    ASSERT_EQ(
        Call(Doc(), u"IsExistSameNameRefer", kSprInvokeMethod, {membercalls::T(c.name)}, &value),
        0);
    EXPECT_EQ(value.ToLong() != 0, c.found) << std::u16string(c.name).size();
  }
}

// Command 70 takes an entry and its new place, and refuses a move to the same place. Command 1901
// takes the old name, a number and the new name, and refuses a new name that another entry has.
TEST_F(MacroReferenceFiguresTest, RenamingAndDeletingNotifyTheCoreButMovingOneEntryDoesNot) {
  Register(3);
  ASSERT_EQ(Run(70, {int32_t{1}, int32_t{3}}), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"R2", "R3", "R1"}));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Run(70, {int32_t{2}, int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(Run(70, {int32_t{1}}), 0x2020BECu);
  EXPECT_EQ(Run(1901, {u"R2", none, u"R3"}), 0x2020C64u);
  EXPECT_EQ(Run(1901, {u"R2"}), 0x2020BECu);
  ASSERT_EQ(Run(1901, {u"R2", none, u"Q"}), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Q", "R3", "R1"}));
  EXPECT_EQ(Requests(), std::vector<int32_t>{1});
  // Clears the request of the rename, so that the next check sees only the deletion.
  host.ForgetCalls();
  ASSERT_EQ(Run(162, {u"R3"}), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Q", "R1"}));
  EXPECT_EQ(Requests(), std::vector<int32_t>{1});
}

// Command 164 keeps the entries that a figure refers to, and 150 removes all together with their
// references. Once R1 and R3 are gone, R2 is entry 0 and its reference must say so.
TEST_F(MacroReferenceFiguresTest, UnusedAndAllEntriesAreDeletedEachInAnUndoGroupOfItsOwn) {
  Register(3);
  ASSERT_EQ(Run(45, {u"R2", none, none, At(middle)}), 0u);
  const int reference = FiguresOnPage() - 1;
  host.ForgetCalls();
  CUndoManager* undo = Doc()->GetUndoManager();
  const int groups = undo->GetHistoryCount();
  ASSERT_EQ(Run(164, {}), 0u) << "no container answer: the preset answer goes on";
  EXPECT_EQ(Names(), std::vector<std::string>{"R2"});
  EXPECT_EQ(ReferredBy(reference), 0);
  // Two entries were deleted but the history grew by one, so a single undo brings both back.
  EXPECT_EQ(undo->GetHistoryCount(), groups + 1);
  EXPECT_EQ(undo->GetActiveList()->GetUndoHead()->GetCategory(),
            CMasterDeleteUndo::kCategory);
  EXPECT_EQ(Requests(), std::vector<int32_t>{1});
  ASSERT_EQ(Run(150, {}), 0u);
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(FiguresOnPage(), reference) << "the reference went with its entry";
  EXPECT_EQ(Run(150, {}), 0x2020C12u);
  EXPECT_EQ(Run(164, {}), 0x2020C12u);
}

// Each change is made, undone, redone and undone again, with the list and the references compared
// after each step except the last, which checks the list alone. The page holds the reference to R4
// first, then the one to R2, so `referred` follows that order: after the unused entries go, the
// list is R2, R4 and the references read 1 and 0.
TEST_F(MacroReferenceFiguresTest, ListChangesAreUndoneAndRedoneWithTheirReferences) {
  Register(4);
  ASSERT_EQ(Run(45, {u"R4", none, none, At(middle)}), 0u);
  ASSERT_EQ(Run(45, {u"R2", none, none, At(middle)}), 0u);
  const int lines = FiguresOnPage() - 2;
  const std::vector<std::string> names{"R1", "R2", "R3", "R4"};
  const struct {
    const char* what;
    int32_t number;
    std::vector<MacroArgValue> args;
    std::vector<std::string> names;
    std::vector<int> referred;  // by the references on the page
  } cases[] = {
      {"delete 3 and 4", 162, {none, int32_t{3}, int32_t{2}}, {"R1", "R2"}, {1}},
      {"move 2 to 4 to the end",
       533,
       {int32_t{2}, int32_t{4}, int32_t{1}},
       {"R2", "R3", "R4", "R1"},
       {2, 0}},
      {"rename", 1901, {u"R2", none, u"Q"}, {"R1", "Q", "R3", "R4"}, {3, 1}},
      {"delete the unused", 164, {}, {"R2", "R4"}, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Run(c.number, c.args), 0u);
    ASSERT_EQ(Names(), c.names);
    ASSERT_EQ(FiguresOnPage(), lines + static_cast<int>(c.referred.size()));
    // For 713, argument 1 undoes and argument 2 redoes.
    ASSERT_EQ(Run(713, {int32_t{1}}), 0u);
    EXPECT_EQ(Names(), names);
    ASSERT_EQ(FiguresOnPage(), lines + 2);
    // Undo has to restore the reference figures as well as the list: R4 is index 3 again and R2
    // index 1, in their former order on the page.
    EXPECT_EQ(ReferredBy(lines), 3);
    EXPECT_EQ(ReferredBy(lines + 1), 1);
    ASSERT_EQ(Run(713, {int32_t{2}}), 0u);
    EXPECT_EQ(Names(), c.names);
    ASSERT_EQ(FiguresOnPage(), lines + static_cast<int>(c.referred.size()));
    for (size_t i = 0; i < c.referred.size(); ++i) {
      EXPECT_EQ(ReferredBy(lines + static_cast<int>(i)), c.referred[i]) << i;
    }
    // The next case starts from the same four entries, so this last undo is needed before the loop
    // goes on.
    ASSERT_EQ(Run(713, {int32_t{1}}), 0u);
    ASSERT_EQ(Names(), names);
  }
}

}  // namespace
