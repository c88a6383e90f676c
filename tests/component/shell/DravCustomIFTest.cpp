// The document access object: the command server hand-over, the busy and
// idle queries, the host switches, the codes that are not records, the
// operations by code and the selection-replacing operations.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "AppFixture.h"
#include "files/AutoBackup.h"
#include "shell/DravCustomIF.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "FakeScriptObject.h"
#include "edit/ReplaceFiguresCommand.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "ViewFixture.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "win/Timer.h"

namespace {

// The number raised by most refusals below: no active document, an unknown operation code, a
// missing result pointer or a figure kind that cannot be built.
constexpr uint32_t kNotConnected = 0x20209B9;

// Runs the action and answers the number of the CSprException it raises, or 0 if it raises
// nothing. An exception of another type passes through and fails the test.
uint32_t AccessRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// These objects are reference counted, so the owning pointers give up their reference through
// InternalRelease instead of deleting the object.
struct ReleaseAccessTarget {
  void operator()(CCmdTarget* target) const { target->InternalRelease(); }
};

class DravCustomIFTest : public AppTest {
 protected:
  // Puts back state that lives outside the fixture, so that one test cannot affect the next. The
  // loop also gives back busy sections that a test left open. The application must let go of the
  // document before document_ releases it, and the base class goes last because the steps before
  // it still use the application.
  void TearDown() override {
    app.SetActiveDocument(nullptr);
    app.SetHostScriptObject(nullptr);
    SetHostNotifyMode(false, 1);
    SetHideCommandLine(0);
    while (GetAutoBackupBusyCount() > 0) ReleaseAutoBackup();
    document_.reset();
    AppTest::TearDown();
  }

  // An active new document.
  CDravDoc* ActivateNewDocument() {
    // The fixture keeps ownership, so callers must not release the pointer they get. The data is
    // initialised before the application sees the document.
    document_.reset(new CDravDoc);
    document_->InitializeData();
    app.SetActiveDocument(document_.get());
    return document_.get();
  }

  std::unique_ptr<CDravCustomIF, ReleaseAccessTarget> access_{new CDravCustomIF};
  // Only a shorter name for the owned object. It must stay declared after access_, because members
  // are initialised in declaration order.
  CDravCustomIF& access = *access_;
  std::unique_ptr<CDravDoc, ReleaseAccessTarget> document_;
};

TEST_F(DravCustomIFTest, AnswersTheDocumentAccessInterfaceThroughItsParts) {
  IDocumentAccess* part = nullptr;
  ASSERT_EQ(access.ExternalQueryInterface(&IID_IDocumentAccess, reinterpret_cast<void**>(&part)),
            S_OK);
  ASSERT_NE(part, nullptr);
  int32_t notBusy = -1;
  EXPECT_EQ(part->GetByCode(4, &notBusy), S_OK);
  EXPECT_EQ(notBusy, 1);
  // Code 11 can be set but not read, so the query fails whatever the pointer is.
  EXPECT_EQ(part->GetByCode(11, nullptr), E_FAIL);
  part->Release();
}

// SetByCode takes the interface pointer itself, while GetByCode takes the address of a pointer to
// fill. The object holds one reference of its own, and a reader gets a second one that it must
// release.
TEST_F(DravCustomIFTest, HandedOverHostObjectComesBackWithOneMoreReference) {
  testsupport::HostCallsObject host;
  EXPECT_EQ(access.SetByCode(1, static_cast<IScriptObject*>(&host)), S_OK);
  EXPECT_EQ(host.refs, 1u);
  IScriptObject* got = nullptr;
  EXPECT_EQ(access.GetByCode(1, &got), S_OK);
  EXPECT_EQ(got, static_cast<IScriptObject*>(&host));
  EXPECT_EQ(host.refs, 2u);
  got->Release();
}

// Code 2 enters a busy section, code 3 leaves one, code 4 asks whether none is open, and code 5
// answers the idle time in whole seconds. After two enters and one leave a section is still open,
// so the answer to code 4 is 0.
TEST_F(DravCustomIFTest, BusySectionsNestAndIdleTimeCountsFromTheLastLeave) {
  int32_t notBusy = -1;
  access.GetByCode(2, nullptr);
  access.GetByCode(2, nullptr);
  access.GetByCode(3, nullptr);
  access.GetByCode(4, &notBusy);
  EXPECT_EQ(notBusy, 0);
  int32_t idle = -1;
  access.GetByCode(5, &idle);
  EXPECT_EQ(idle, 0);

  access.GetByCode(3, nullptr);
  access.GetByCode(4, &notBusy);
  EXPECT_EQ(notBusy, 1);
  // 14.4 s later: (144 + 5) / 10 = 14; 14.5 s rounds to 15.
  BwAdvanceClock(14400);
  access.GetByCode(5, &idle);
  EXPECT_EQ(idle, 14);
  BwAdvanceClock(100);
  access.GetByCode(5, &idle);
  EXPECT_EQ(idle, 15);
}

// Activity times are counted in tenths of a second, so now + 50 lies five seconds ahead. The query
// moves the stored time back to now before it answers; the unsigned difference would otherwise
// wrap round to a huge value.
TEST_F(DravCustomIFTest, LastActivityInTheFutureIsFirstSetToNow) {
  const DWORD now = GetTickCount() / 100;
  SetLastActivityTime(now + 50);
  int32_t idle = -1;
  access.GetByCode(5, &idle);
  EXPECT_EQ(idle, 0);
  EXPECT_EQ(GetLastActivityTime(), now);
}

// Code 6 turns the notify mode on and code 7 turns it off. A null record with code 6 still turns
// it on but keeps the earlier value 77, and a null record with code 31 succeeds without changing
// the switch.
TEST_F(DravCustomIFTest, HostNotifyModeAndHideCommandLineSwitches) {
  const int32_t value = 77;
  access.SetByCode(6, const_cast<int32_t*>(&value));
  EXPECT_EQ(IsHostNotifyMode(), 1);
  EXPECT_EQ(GetHostNotifyValue(), 77);
  access.SetByCode(7, nullptr);
  EXPECT_EQ(IsHostNotifyMode(), 0);
  access.SetByCode(6, nullptr);
  EXPECT_EQ(IsHostNotifyMode(), 1);
  EXPECT_EQ(GetHostNotifyValue(), 77);

  const int32_t hide = 1;
  access.SetByCode(31, const_cast<int32_t*>(&hide));
  EXPECT_EQ(GetHideCommandLine(), 1);
  EXPECT_EQ(access.SetByCode(31, nullptr), S_OK);
  EXPECT_EQ(GetHideCommandLine(), 1);
}

// Reading and setting have separate tables: 6, 7, 11, 31 and 44 can be set but not read, while 4
// and 5 can be read but not set.
TEST_F(DravCustomIFTest, CodesOutsideTheTablesFail) {
  std::array<uint8_t, 64> record{};
  for (LONG code : {0, 6, 7, 11, 27, 31, 32, 44, 99}) {
    EXPECT_EQ(access.GetByCode(code, record.data()), E_FAIL) << code;
  }
  for (LONG code : {0, 4, 5, 34, 45, 99}) {
    EXPECT_EQ(access.SetByCode(code, record.data()), E_FAIL) << code;
  }
  EXPECT_EQ(access.SetByCode(44, record.data()), S_OK);
  EXPECT_EQ(access.SetByCode(11, record.data()), S_OK);
}

TEST_F(DravCustomIFTest, NullRecordsAreIgnoredForEveryRecordCode) {
  for (LONG code = 8; code <= 31; ++code) {
    EXPECT_EQ(access.SetByCode(code, nullptr), S_OK) << code;
    // These three codes fail when read, with or without a record, so only setting is checked for
    // them.
    if (code != 11 && code != 27 && code != 31) {
      EXPECT_EQ(access.GetByCode(code, nullptr), S_OK) << code;
    }
  }
  // Setting null must not create an empty page setup block either.
  EXPECT_EQ(app.GetPageSetupBlock(), nullptr);
}

// Code 45 switches the word between 0 and 2, not 0 and 1, and answers 1 in both directions.
TEST_F(DravCustomIFTest, RepeatModeToggledTwiceIsRestored) {
  EXPECT_EQ(app.Settings().repeatModeWord, 0);
  EXPECT_EQ(access.ExecuteByCode(45, nullptr, nullptr), 1);
  EXPECT_EQ(app.Settings().repeatModeWord, 2);
  EXPECT_EQ(access.ExecuteByCode(45, nullptr, nullptr), 1);
  EXPECT_EQ(app.Settings().repeatModeWord, 0);
}

TEST_F(DravCustomIFTest, SelectionPictureStaysNullForAnEmptySelectionAndNeedsADocument) {
  // The variable's own address serves as a value that is surely not null, so a null afterwards
  // shows that the call wrote it. This happens even when the call then raises.
  void* picture = &picture;
  EXPECT_EQ(AccessRaisedCode([&] { access.ExecuteByCode(41, nullptr, &picture); }), kNotConnected)
      << "no active document";
  EXPECT_EQ(picture, nullptr);
  ActivateNewDocument();
  picture = &picture;
  EXPECT_EQ(access.ExecuteByCode(41, nullptr, &picture), 1);
  EXPECT_EQ(picture, nullptr);
  // A document is active by now, so it is the missing result pointer that raises.
  EXPECT_EQ(AccessRaisedCode([&] { access.ExecuteByCode(41, nullptr, nullptr); }), kNotConnected);
}

// Codes 35 and 36 need neither arguments nor a document. Codes 42 and 46 are given a record, so
// that their refusal comes from the missing document and not from a missing argument.
TEST_F(DravCustomIFTest, ExecuteByCodeRaisesForUnknownCodesAndMissingArguments) {
  EXPECT_EQ(access.ExecuteByCode(35, nullptr, nullptr), 1);
  EXPECT_EQ(access.ExecuteByCode(36, nullptr, nullptr), 1);
  for (LONG code : {0, 34, 44, 47}) {
    EXPECT_EQ(AccessRaisedCode([&] { access.ExecuteByCode(code, nullptr, nullptr); }),
              kNotConnected)
        << code;
  }
  EXPECT_EQ(AccessRaisedCode([&] { access.ExecuteByCode(43, nullptr, nullptr); }), kNotConnected);
  uint8_t record[16] = {};
  // Picture replacement and paste without an active document.
  EXPECT_EQ(AccessRaisedCode([&] { access.ExecuteByCode(42, record, nullptr); }), kNotConnected);
  EXPECT_EQ(AccessRaisedCode([&] { access.ExecuteByCode(46, record, nullptr); }), kNotConnected);
}

// Without a focus pane code 43 answers the back colour new panes take from
// the display-state block the host hands over: the block's tenth word
// (the record's field 10), not the use-back-colour mode after it.
TEST_F(DravCustomIFTest, BackgroundColourWithoutAFocusPaneIsThePaneDefault) {
  struct Case {
    int32_t backColour;
    int32_t useBackColour;
  };
  // The first colour equals the start-up default, so only the second case shows that the block
  // handed over is really used. In both, the mode differs from the colour, so reading the
  // neighbouring word would fail.
  const Case cases[] = {{0xFFFFFF, 1}, {0x123456, 2}};
  for (const Case& c : cases) {
    // The display-state record's defaults, fields 1 to 12.
    std::array<int32_t, 12> fields = {4, 75, 0, 1, 1, 0, 1, 1, 0, 0xFFFFFF, 1, 1};
    fields[9] = c.backColour;
    fields[10] = c.useBackColour;
    std::array<uint8_t, 48> block{};
    // Each field takes four bytes in little-endian order, so the colour at index 9 starts at byte
    // 36 and the mode at byte 40; twelve fields fill the 48 bytes.
    for (size_t i = 0; i < fields.size(); ++i) shared::PutI32LE(&block[4 * i], fields[i]);
    ASSERT_EQ(access.SetByCode(11, block.data()), S_OK);
    uint32_t colour = 0;
    EXPECT_EQ(access.ExecuteByCode(43, nullptr, &colour), 1);
    EXPECT_EQ(colour, static_cast<uint32_t>(c.backColour));
  }
}

class DravCustomIFViewTest : public ActiveViewTest {};

// With an active document whose view has a focus pane, code 43 answers the
// colour that pane paints its background with, not the program default.
TEST_F(DravCustomIFViewTest, BackgroundColourIsTheFocusPanesOwn) {
  // The state is read, changed and written back, so the pane's other display settings stay as they
  // were. The colour 0x123456 differs from the program default 0xFFFFFF, which makes a wrong
  // source visible.
  PaneDisplayState state = focusPane->GetDisplayState();
  state.backColour = 0x123456;
  state.useBackColour = 1;
  focusPane->SetDisplayState(state);
  SetFocus(view->GetSafeHwnd());
  // Without these two conditions code 43 could fall back to the pane default, and a failure would
  // point to the wrong cause.
  ASSERT_EQ(TheDravApp().GetActiveDocument(), doc_->get());
  ASSERT_EQ(doc_->get()->GetActiveView(), view);
  std::unique_ptr<CDravCustomIF, ReleaseAccessTarget> access(new CDravCustomIF);
  uint32_t colour = 0;
  EXPECT_EQ(access->ExecuteByCode(43, nullptr, &colour), 1);
  EXPECT_EQ(colour, 0x123456u);
}

TEST_F(DravCustomIFTest, ReplaceOperationsNeedAnActiveDocument) {
  const std::function<void()> replaces[] = {
      [&] { access.ReplaceWithImage(1, 2); },   [&] { access.ReplaceWithReference(1, 0); },
      [&] { access.ReplaceWithText(nullptr); }, [&] { access.ReplaceWithFigure(0, 1); },
      [&] { access.ReplaceWithPart(0, 0); },
  };
  for (const auto& replace : replaces) EXPECT_EQ(AccessRaisedCode(replace), kNotConnected);
}

// The selection is empty here too, yet the number is not the one for an empty selection: the kind
// is checked before the selection.
TEST_F(DravCustomIFTest, ReplaceWithFigureKind21RaisesWithoutChangingTheDocument) {
  CDravDoc* document = ActivateNewDocument();
  const uint16_t figures = document->GetFigureCount(document->GetFirstPageIndex());
  EXPECT_EQ(AccessRaisedCode([&] { access.ReplaceWithFigure(0, 21); }), kNotConnected);
  EXPECT_EQ(document->GetFigureCount(document->GetFirstPageIndex()), figures);
  EXPECT_FALSE(document->IsModified());
}

// The selection manager refuses a run without a selection; a replacement
// that is not made (a picture that cannot be read) is refused by the
// document access object, with the document unchanged.
TEST_F(DravCustomIFTest, ReplacingRaisesForAnEmptySelectionAndWhenNothingWasReplaced) {
  constexpr uint32_t kNoSelection = 0x2020B21;
  constexpr uint32_t kPictureNotRead = 0x20209BE;
  CDravDoc* document = ActivateNewDocument();
  EXPECT_EQ(AccessRaisedCode([&] { access.ReplaceWithFigure(0, 1); }), kNoSelection);
  EXPECT_EQ(AccessRaisedCode([&] { access.ReplaceWithImage(3, 4); }), kNoSelection);
  const int page = document->GetFirstPageIndex();
  std::vector<uint8_t> line(32, 0);
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  // The word at byte 4 holds 32, the same as the length of the buffer.
  shared::PutU16LE(line.data() + 4, 32);
  ASSERT_EQ(document->AppendFigure(page, line.data()), 1);
  CSelectionManager* selection = document->GetSelectionManager();
  // Selecting takes two steps: the figure at index 0 joins the working selection, and the commit
  // makes it the current one that a replacement works on.
  ASSERT_EQ(selection->AddToWorkingSelection(static_cast<int16_t>(page), 0), 1);
  selection->CommitWorkingSelection(0, 0);
  // Taken after the set-up, so the comparison below covers the refused replacements alone. A
  // refusal must leave no undo step, and must keep both the figure and its selection.
  const int groups = document->GetUndoManager()->GetHistoryCount();
  EXPECT_EQ(AccessRaisedCode([&] { access.ReplaceWithFigure(0, 21); }), kNotConnected);
  uint8_t record[16] = {};
  EXPECT_EQ(AccessRaisedCode([&] { access.ExecuteByCode(42, record, nullptr); }), kPictureNotRead);
  EXPECT_EQ(document->GetFigureCount(page), 1);
  EXPECT_EQ(document->GetUndoManager()->GetHistoryCount(), groups);
  EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
}

// Shapes 1 and 4, the polygons 7, 8 and 9 and the special figures 2, 3, 5,
// 6 and 10 to 20 have a replacing class; the others build nothing.
TEST(FigureReplacementTest, EachShapeBuildsItsCommand) {
  enum class Made { kNone, kRectangle, kEllipse, kPolygon, kSpecial };
  const std::pair<int32_t, Made> cases[] = {
      {0, Made::kNone},     {1, Made::kRectangle}, {2, Made::kSpecial},  {3, Made::kSpecial},
      {4, Made::kEllipse},  {5, Made::kSpecial},   {6, Made::kSpecial},  {7, Made::kPolygon},
      {8, Made::kPolygon},  {9, Made::kPolygon},   {10, Made::kSpecial}, {14, Made::kSpecial},
      {20, Made::kSpecial}, {21, Made::kNone},     {-1, Made::kNone},
  };
  for (const auto& [shape, made] : cases) {
    // The commands are only built and never run, which is why a null first argument is enough
    // here.
    const std::unique_ptr<CReplaceWithShapeCommand> command =
        CreateShapeReplacement(nullptr, shape);
    EXPECT_EQ(command != nullptr, made != Made::kNone) << shape;
    // Casting a null pointer gives null, so rows that build nothing pass through the same four
    // checks. Testing all four classes for each shape also catches a command of the wrong class.
    EXPECT_EQ(dynamic_cast<CReplaceWithRectangleCommand*>(command.get()) != nullptr,
              made == Made::kRectangle)
        << shape;
    EXPECT_EQ(dynamic_cast<CReplaceWithEllipseCommand*>(command.get()) != nullptr,
              made == Made::kEllipse)
        << shape;
    EXPECT_EQ(dynamic_cast<CReplaceWithPolygonCommand*>(command.get()) != nullptr,
              made == Made::kPolygon)
        << shape;
    EXPECT_EQ(dynamic_cast<CReplaceWithSpecialCommand*>(command.get()) != nullptr,
              made == Made::kSpecial)
        << shape;
  }
}

}  // namespace
