// The attribute search and replace as a macro runs it through EC 2080-2082:
// the scope and option arguments, the questions and notices to the host,
// the undo steps, and what each replacer matches and writes.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <new>

#include "EditCommandFixture.h"
#include "FailingAllocations.h"
#include "RecordBuilders.h"
#include "edit/AttributeReplacer.h"
#include "edit/UndoList.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/Interior.h"
#include "view/EditPane.h"

namespace {

using edittest::Coloured;
using edittest::InquiryMessages;
using undotest::Bytes;

// The number goes to EC as its first argument and picks the replacer: the tests set the border
// patterns for 2080, the interior patterns for 2081 and the dot appearance patterns for 2082.
constexpr int16_t kLines = 2080;
constexpr int16_t kFills = 2081;
constexpr int16_t kDots = 2082;
// A scope outside these three is taken as all pages; the case with scope 7 below gets the
// all-pages question.
constexpr int32_t kScopePage = 0;
constexpr int32_t kScopeAll = 1;
constexpr int32_t kScopeSelection = 2;
// Both options are bits and may be combined. The confirm bit asks at a match instead of once up
// front, and the resume bit added to it moves the question from the whole figure to its parts.
constexpr int32_t kConfirmEach = 1;
constexpr int32_t kResume = 2;

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;

// Message numbers read back from the host's inquiry events. The first three come once before a run
// without confirmation, kAskMatch comes at a match in a confirming run, and the last three tell
// the user why nothing was changed.
constexpr LONG kAskPage = 0x2021258;
constexpr LONG kAskAll = 0x2021259;
constexpr LONG kAskSelection = 0x202125A;
constexpr LONG kAskMatch = 0x2020D48;
constexpr LONG kNothingFound = 0x2021275;
constexpr LONG kAllPagesRefused = 0x2020CFA;
constexpr LONG kEmptySelection = 0x2020B21;

// Reads the colour at the offset that line, ellipse, polyline and point records share. For a
// composite or a fill, pass the child or outline record instead, because the colours that the line
// replacer changes sit in those nested records.
uint32_t ColourOf(const Bytes& record) {
  return shared::ReadU32LE(record.data() + figures::kColourAt);
}

// Fixture that scripts the host's side of the conversation. A test fills the document's search and
// replace patterns, loads answers, runs Replace, then compares the messages, the records and the
// number of undo groups. The patterns live in the document, so they carry over from one run to the
// next within a test.
class AttributeReplacerTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    // Every attribute of both sets means "any" until a test says more.
    for (CBorder* border : {doc->GetSearchBorder(), doc->GetReplaceBorder()}) {
      // In the search pattern such a value matches whatever the figure has; in the replace pattern
      // it leaves the figure's own value alone. A test therefore sets just the attributes it is
      // about.
      border->m_color = CBorder::kMixedColor;
      border->m_lineStyle = CBorder::kMixedLineStyle;
      border->m_weight = CBorder::kMixedWeight;
    }
    // The interior patterns are not reset here, so the test that runs the fill replacer sets both
    // interior types itself.
    for (CDotAppearance* dot : {doc->GetSearchDotAppearance(), doc->GetReplaceDotAppearance()}) {
      dot->m_color = 0xFFFFFFFF;
      dot->m_dotStyle = CDotAppearance::kNotSet;
      dot->m_weight = CDotAppearance::kNotSet;
    }
    // The answer to a question is already in the sink when the question arrives, so this handler
    // loads the one for the next question. With answers 5, 6, 5, Answer puts the first 5 in the
    // sink, the first question brings in 6, and the second brings in the last 5.
    sink->onEvent = [this](DISPID id) {
      if (id != kEventXbwInquire) return;
      if (answers.empty()) {
        // Once the list is used up the sink holds no answer, so a surplus question cannot be met
        // by the previous answer again.
        sink->answer.reset();
      } else {
        sink->answer = answers.front();
        answers.pop_front();
      }
    };
  }
  void TearDown() override {
    // One test switches the pane to figure stepping. The type is put back before the base class
    // tears down, even when that test has failed part way.
    activePane->SetType(CEditPane::kKindEdit);
    EditCommandTest::TearDown();
  }

  // The container's answers to the coming questions, in order.
  void Answer(std::initializer_list<LONG> list) {
    // Assigning, not appending, drops answers that an earlier run in the same test did not use up.
    answers.assign(list.begin(), list.end());
    if (answers.empty()) {
      sink->answer.reset();
      return;
    }
    // The first answer goes straight into the sink and leaves the queue, since the event handler
    // only supplies the answers after it.
    sink->answer = answers.front();
    answers.pop_front();
  }
  int32_t Replace(int16_t number, int32_t scope, int32_t options) {
    // Forgets the events of earlier runs, so that InquiryMessages reports this run alone. Answer
    // is called before Replace, so this relies on Clear leaving the loaded answer in place.
    sink->Clear();
    shared::OwnedScriptValue ignored;
    // Goes through the script method, so the argument order is number, scope, options, as in a
    // macro. The result is 0 for a refused or declined run too, so tests must look at messages and
    // records to tell what happened.
    return membercalls::Call(
        doc, u"EC", kSprInvokeMethod,
        {membercalls::S(number), membercalls::L(scope), membercalls::L(options)}, &ignored);
  }
  // Tests compare this with a count taken just before the run, so groups that are already in the
  // list do not matter.
  int Groups() const { return Manager()->GetMainList()->GetGroupCount(); }
  // Lists the colours in record order for the fixture's page alone; other pages must be read
  // through PageRecords. It suits pages of plain figures, not composites or fills.
  std::vector<uint32_t> Colours() const {
    std::vector<uint32_t> colours;
    for (const Bytes& record : PageRecords(page)) colours.push_back(ColourOf(record));
    return colours;
  }

  // Answers still waiting behind the one that is already in the sink.
  std::deque<LONG> answers;
};

TEST_F(AttributeReplacerTest, AllMatchesOfAllPagesAreOneUndoStepThatUndoesAndRedoes) {
  const int16_t back = static_cast<int16_t>(doc->GetFirstBackPageIndex());
  // The back page must be a different page, or the run would not have to leave the fixture's page
  // to find the third line.
  ASSERT_LT(back, page);
  Append(Coloured(figtest::Line(0, 0, 100, 0), kRed));
  Append(Coloured(figtest::Line(0, 50, 100, 50), kBlue));
  // The fixture's Append writes to its own page, so this figure goes to the document directly; 1
  // is the success result.
  ASSERT_EQ(doc->AppendFigure(back, Coloured(figtest::Line(0, 0, 10, 10), kRed).data()), 1);
  doc->GetSearchBorder()->m_color = kRed;
  doc->GetReplaceBorder()->m_color = kGreen;
  const int before = Groups();
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopeAll, 0), 0);

  EXPECT_EQ(InquiryMessages(*sink), std::vector<LONG>{kAskAll});
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kGreen, kBlue}));
  EXPECT_EQ(ColourOf(PageRecords(back)[0]), kGreen);
  // Two pages were changed, yet the count grows by one. That is why the single Undo and Redo below
  // must move both pages together.
  EXPECT_EQ(Groups(), before + 1);

  Manager()->Undo(0);
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kBlue}));
  EXPECT_EQ(ColourOf(PageRecords(back)[0]), kRed);
  Manager()->Redo();
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kGreen, kBlue}));
  EXPECT_EQ(ColourOf(PageRecords(back)[0]), kGreen);
}

// With a question per match each replacement is its own undo step; 5
// replaces, 6 skips, any other answer stops the search.
TEST_F(AttributeReplacerTest, ConfirmAnswersReplaceSkipOrStopEachInItsOwnStep) {
  // The steps are the replaced lines, and the questions include the one whose answer ends the run.
  // In "replace, stop" the 5 makes one step and the 7 ends the search before the third line is
  // asked about, which gives 1 step and 2 questions.
  struct Case {
    const char* name;
    std::initializer_list<LONG> answers;
    std::vector<uint32_t> colours;
    int steps;
    size_t questions;
  };
  const Case cases[] = {
      {"replace, skip, replace", {5, 6, 5}, {kGreen, kRed, kGreen}, 2, 3},
      {"skip, stop", {6, 2}, {kRed, kRed, kRed}, 0, 2},
      {"replace, stop", {5, 7}, {kGreen, kRed, kRed}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    for (int i = 0; i < 3; ++i) Append(Coloured(figtest::Line(0, 10 * i, 100, 10 * i), kRed));
    doc->GetSearchBorder()->m_color = kRed;
    doc->GetReplaceBorder()->m_color = kGreen;
    // Taken afresh in each case, after the page is rebuilt, because the undo list goes on growing
    // from case to case.
    const int before = Groups();
    Answer(c.answers);

    ASSERT_EQ(Replace(kLines, kScopePage, kConfirmEach), 0);

    const std::vector<LONG> asked = InquiryMessages(*sink);
    // The exact list also shows that a confirming run does not put the scope question first.
    EXPECT_EQ(asked, std::vector<LONG>(c.questions, kAskMatch));
    EXPECT_EQ(Colours(), c.colours);
    EXPECT_EQ(Groups(), before + c.steps);
  }
}

TEST_F(AttributeReplacerTest, APatternOfAnyEverywhereMatchesEveryFigureOfTheReplacersKinds) {
  Append(figtest::Line(0, 0, 100, 0));
  Append(figtest::Ellipse(500, 500, 100, 100));
  Append(seltest::Polyline({{0, 0}, {100, 100}, {200, 0}}));
  Append(figtest::Point(10, 10));
  // The line inside the composite checks that the replacer goes into groups and does not stop at
  // the outer record.
  Append(seltest::Composite(doc->GetStore(), 0, {figtest::Line(0, 0, 10, 0)}));
  doc->GetReplaceBorder()->m_color = kGreen;
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopePage, 0), 0);

  const std::vector<Bytes> records = PageRecords(page);
  EXPECT_EQ(ColourOf(records[0]), kGreen);
  EXPECT_EQ(ColourOf(records[1]), kGreen);
  EXPECT_EQ(ColourOf(records[2]), kGreen);
  EXPECT_EQ(ColourOf(records[3]), 0u) << "a point is no line";
  // The child is cut out as its own 32-byte line record, because the colour has to be read at the
  // child's offset, not the composite's.
  EXPECT_EQ(ColourOf(Bytes(CompositeChildAt(records[4].data(), 0),
                           CompositeChildAt(records[4].data(), 0) + 32)),
            kGreen);
}

TEST_F(AttributeReplacerTest, NothingMatchedTellsTheUserOnce) {
  Append(Coloured(figtest::Line(0, 0, 100, 0), kBlue));
  Append(Coloured(figtest::Line(0, 10, 100, 10), kBlue));
  doc->GetSearchBorder()->m_color = kRed;
  doc->GetReplaceBorder()->m_color = kGreen;
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopePage, 0), 0);

  // The question comes before the search, so the user is asked even though nothing will match. Two
  // unmatched lines still give one notice.
  EXPECT_EQ(InquiryMessages(*sink), (std::vector<LONG>{kAskPage, kNothingFound}));
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kBlue, kBlue}));
}

TEST_F(AttributeReplacerTest, AllPagesInTheFigureSteppingPaneAreRefused) {
  Append(Coloured(figtest::Line(0, 0, 100, 0), kRed));
  doc->GetReplaceBorder()->m_color = kGreen;
  activePane->SetType(CEditPane::kKindFigureStepping);
  const int before = Groups();
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopeAll, 0), 0);

  // The refusal takes the place of the scope question, so the loaded 5 is not used.
  EXPECT_EQ(InquiryMessages(*sink), std::vector<LONG>{kAllPagesRefused});
  EXPECT_EQ(Colours(), std::vector<uint32_t>{kRed});
  EXPECT_EQ(Groups(), before);
}

// The question before everything is replaced names the scope; only 5 goes
// on.
TEST_F(AttributeReplacerTest, AnyAnswerButFiveToTheFirstQuestionChangesNothing) {
  struct Case {
    int32_t scope;
    LONG question;
  };
  // The last case passes a scope that has no name and expects the all-pages question.
  for (const Case& c : {Case{kScopePage, kAskPage}, Case{kScopeAll, kAskAll},
                        Case{kScopeSelection, kAskSelection}, Case{7, kAskAll}}) {
    SCOPED_TRACE(c.scope);
    ClearPage();
    Append(Coloured(figtest::Line(0, 0, 100, 0), kRed));
    // Without a selection, the selection scope would give the empty-selection notice instead of
    // its question.
    Select({0});
    doc->GetReplaceBorder()->m_color = kGreen;
    const int before = Groups();
    for (LONG answer : {6, 1, 0}) {
      Answer({answer});
      ASSERT_EQ(Replace(kLines, c.scope, 0), 0);
      EXPECT_EQ(InquiryMessages(*sink), std::vector<LONG>{c.question});
      EXPECT_EQ(Colours(), std::vector<uint32_t>{kRed});
      EXPECT_EQ(Groups(), before);
    }
  }
}

TEST_F(AttributeReplacerTest, TheSelectionScopeChangesOnlyTheSelectedFigures) {
  for (int i = 0; i < 3; ++i) Append(Coloured(figtest::Line(0, 10 * i, 100, 10 * i), kRed));
  Select({0, 2});
  // The search pattern is left at "any", so the middle line would match too; the selection alone
  // keeps it red.
  doc->GetReplaceBorder()->m_color = kGreen;
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopeSelection, 0), 0);

  EXPECT_EQ(InquiryMessages(*sink), std::vector<LONG>{kAskSelection});
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kGreen, kRed, kGreen}));
}

TEST_F(AttributeReplacerTest, TheSelectionScopeWithNothingSelectedTellsTheUserAndChangesNothing) {
  Append(Coloured(figtest::Line(0, 0, 100, 0), kRed));
  // The selection must be empty in the current slot, which is where the selection scope finds its
  // figures. The notice then replaces the question.
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  doc->GetReplaceBorder()->m_color = kGreen;
  const int before = Groups();
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopeSelection, 0), 0);

  EXPECT_EQ(InquiryMessages(*sink), std::vector<LONG>{kEmptySelection});
  EXPECT_EQ(Colours(), std::vector<uint32_t>{kRed});
  EXPECT_EQ(Groups(), before);
}

// A line replacer whose change of the n-th part runs out of memory: the
// change throws std::bad_alloc, and from then on every allocation of at
// least the given size fails too, until the test lets memory go again.
class MemoryFailingBorderReplacer : public CBorderReplacer {
 public:
  // This replacer is called directly and not through EC, so the constructor binds the document's
  // search and replace patterns itself. Later changes to those patterns are seen by the next run.
  MemoryFailingBorderReplacer(CDravDoc* document, int failingPart, size_t fromBytes)
      : CBorderReplacer(document), failingPart_(failingPart), fromBytes_(fromBytes) {
    BindSearchPattern(document);
    BindReplacePattern(document);
  }
  // Ends the shortage and switches the trigger off for good: with failingPart_ at 0, ReplacePart
  // passes straight to the base class.
  void LetMemoryGo() {
    noMemory_.reset();
    failingPart_ = 0;
  }

 protected:
  int ReplacePart(uint8_t* part) override {
    // Counts from 1, so a failingPart_ of 60 lets 59 parts be changed and fails on the next. The
    // first test keeps the counter still once the trigger is off.
    if (failingPart_ > 0 && ++parts_ == failingPart_) {
      // The shortage has to start before the throw, so that whatever the run does while handling
      // the exception meets it as well.
      noMemory_ = std::make_unique<FailingAllocations>(fromBytes_);
      throw std::bad_alloc();
    }
    return CBorderReplacer::ReplacePart(part);
  }

 private:
  int failingPart_;
  size_t fromBytes_;
  int parts_ = 0;
  std::unique_ptr<FailingAllocations> noMemory_;
};

// A run that memory stops part way, so that not even the figures changed
// before the failure can be written, leaves nothing behind for the next
// run of the same replacer: a later run that matches nothing writes
// nothing.
TEST_F(AttributeReplacerTest, ARunStoppedByMemoryLeavesNoWritesForTheNextRun) {
  constexpr int kFigures = 100;
  // Part 60 is the one that fails. The list for the 59 changed figures would need 16 x 59 = 944
  // bytes, which is exactly the size from which allocations fail.
  constexpr int kChangedBeforeFailure = 59;
  for (int i = 0; i < kFigures; ++i) Append(Coloured(figtest::Line(0, i, 100, i), kRed));
  // The page's list of writes for the changed figures (16 bytes each)
  // cannot be made.
  MemoryFailingBorderReplacer replacer(doc, kChangedBeforeFailure + 1, 16 * kChangedBeforeFailure);
  doc->GetSearchBorder()->m_color = kRed;
  doc->GetReplaceBorder()->m_color = kGreen;
  EXPECT_ANY_THROW(replacer.Replace(nullptr, page, 0, 0, 0));
  replacer.LetMemoryGo();
  // The test does not say what the page must look like after the failure; it takes the state as
  // found and requires the next run to leave it so.
  const std::vector<uint32_t> afterFailure = Colours();

  // No line is blue, so a colour that changes in the second run can only come from writes left
  // over from the first.
  doc->GetSearchBorder()->m_color = kBlue;
  EXPECT_EQ(replacer.Replace(nullptr, page, 0, 0, 0), 1);
  EXPECT_EQ(Colours(), afterFailure);
}

// Bits above 0 and 1 of the options are not read: 4 replaces at once.
TEST_F(AttributeReplacerTest, OnlyTheFirstTwoOptionBitsCount) {
  Append(Coloured(figtest::Line(0, 0, 100, 0), kRed));
  doc->GetReplaceBorder()->m_color = kGreen;
  Answer({5});

  // 4 is binary 100: the confirm and resume bits are both clear, so the run asks the page question
  // once and not kAskMatch.
  ASSERT_EQ(Replace(kLines, kScopePage, 4), 0);

  EXPECT_EQ(InquiryMessages(*sink), std::vector<LONG>{kAskPage});
  EXPECT_EQ(Colours(), std::vector<uint32_t>{kGreen});
}

TEST_F(AttributeReplacerTest, WeightsCompareAndWriteInFortiethsOfAMillimetre) {
  Append(seltest::Weighted(figtest::Line(0, 0, 100, 0), 20));
  Append(seltest::Weighted(figtest::Line(0, 10, 100, 10), 19));
  // 0.5 x 40 = 20 finds the first line. The second line's 19 is 0.475 mm, one unit away, and must
  // not match.
  doc->GetSearchBorder()->m_weight = 0.5;
  doc->GetReplaceBorder()->m_weight = 0.3;
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopePage, 0), 0);

  const std::vector<Bytes> records = PageRecords(page);
  EXPECT_EQ(figtest::U16(records[0], figures::kWeightAt), 12);  // (u16)(0.3 x 40)
  EXPECT_EQ(figtest::U16(records[1], figures::kWeightAt), 19);
}

// The user line style grows the record by its 6 bytes (deleted and
// inserted at its number); a built-in style takes it out again.
TEST_F(AttributeReplacerTest, TheUserLineStyleGrowsTheRecordAndABuiltInStyleRemovesIt) {
  Append(figtest::Line(0, 0, 100, 0));
  Append(figtest::Line(0, 10, 100, 10));
  const uint8_t pattern[6] = {3, 1, 2, 1, 2, 0};
  // Line styles count from 1 in the pattern and from 0 in the record, so 1 finds the stored style
  // 0 of these new lines.
  doc->GetSearchBorder()->m_lineStyle = 1;
  doc->GetReplaceBorder()->m_lineStyle = CBorder::kUserLineStyle;
  std::copy(std::begin(pattern), std::end(pattern), doc->GetReplaceBorder()->m_userLineStyle);
  // Both lines match the search, so selecting the second shows that the first keeps its 32 bytes.
  Select({1});
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopeSelection, 0), 0);

  std::vector<Bytes> records = PageRecords(page);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].size(), 32u);
  ASSERT_EQ(records[1].size(), 38u);
  // The line drawn at y 10 is known by its coordinate at offset 20. Growing it takes a delete and
  // an insert, which could have changed its place in the page.
  EXPECT_EQ(figtest::I32(records[1], 20), 10) << "the grown line stays figure 1";
  EXPECT_EQ(figtest::U16(records[1], figures::kStyleAt) & figures::kStyleUserLine,
            figures::kStyleUserLine);
  EXPECT_EQ(Bytes(records[1].begin() + 32, records[1].end()), Bytes(pattern, pattern + 6));

  // The user pattern found again and replaced by style 3.
  doc->GetSearchBorder()->m_lineStyle = CBorder::kUserLineStyle;
  std::copy(std::begin(pattern), std::end(pattern), doc->GetSearchBorder()->m_userLineStyle);
  doc->GetReplaceBorder()->m_lineStyle = 3;
  Answer({5});
  ASSERT_EQ(Replace(kLines, kScopePage, 0), 0);
  records = PageRecords(page);
  ASSERT_EQ(records[1].size(), 32u);
  // The low byte holds the built-in style, one less than the pattern's number: 3 is stored as 2.
  EXPECT_EQ(figtest::U16(records[1], figures::kStyleAt) & 0xFF, 2);
  EXPECT_EQ(figtest::U16(records[0], figures::kStyleAt) & 0xFF, 0) << "style 1 is no user style";
}

TEST_F(AttributeReplacerTest, MeasureLinesNeverChange) {
  // The child line is red and the search takes any colour, so the composite's measure-line subtype
  // is what keeps it out.
  const Bytes measure = seltest::Composite(doc->GetStore(), figures::kMeasureLine,
                                           {Coloured(figtest::Line(0, 0, 100, 0), kRed)});
  Append(measure);
  doc->GetReplaceBorder()->m_color = kGreen;
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopePage, 0), 0);

  EXPECT_EQ(InquiryMessages(*sink), (std::vector<LONG>{kAskPage, kNothingFound}));
  // The built bytes may run on past the stored record, so the comparison covers the stored length.
  EXPECT_EQ(RecordAt(0), Bytes(measure.begin(), measure.begin() + RecordAt(0).size()));
}

TEST_F(AttributeReplacerTest, ProtectedFiguresAndFiguresOffTheInputPlanesStay) {
  Append(seltest::Locked(Coloured(figtest::Line(0, 0, 100, 0), kRed)));
  Append(seltest::OnPlane(Coloured(figtest::Line(0, 10, 100, 10), kRed), 2));
  // Bit n - 1 of the mask stands for plane n: 0x1 opens plane 1, which shuts out the second line
  // on plane 2. The locked line is left alone because of its protection.
  activePane->SetInputPlaneMask(0x1);
  doc->GetReplaceBorder()->m_color = kGreen;
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopePage, 0), 0);

  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kRed}));
}

// A fill's outlines take the line attributes; the fill keeps its own.
TEST_F(AttributeReplacerTest, AFillsOutlinesChangeAndItsInteriorStays) {
  Bytes fill = seltest::FillOfOutlines({Coloured(figtest::Ellipse(0, 0, 50, 50), kRed),
                                        Coloured(figtest::Ellipse(0, 0, 20, 20), kRed)});
  // The interior gets a colour that is neither searched for nor written, so a change to it would
  // show.
  shared::PutU32LE(fill.data() + figures::kFillColourAt, kBlue);
  Append(fill);
  doc->GetSearchBorder()->m_color = kRed;
  doc->GetReplaceBorder()->m_color = kGreen;
  Answer({5});

  ASSERT_EQ(Replace(kLines, kScopePage, 0), 0);

  const Bytes after = RecordAt(0);
  EXPECT_EQ(shared::ReadU32LE(after.data() + figures::kFillColourAt), kBlue);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(shared::ReadU32LE(FillOutlineAt(after.data(), i) + figures::kColourAt), kGreen);
  }
}

// A gradation fill and a fill of a user pattern: the line replacer
// changes their outlines' colour and nothing else, so the gradation block
// and the pattern blocks behind the outlines come through as they were.
TEST_F(AttributeReplacerTest, AFillsGradationAndPatternBlocksComeThroughTheOutlineChange) {
  struct Case {
    const char* name;
    int16_t type;
  };
  const Case cases[] = {{"gradation", CInterior::kGradationInterior},
                        {"user pattern", CInterior::kPatternInterior}};
  // The replace interior only serves to build the fill through ApplyInterior; the run itself is a
  // line run and works from the border patterns.
  CInterior* interior = doc->GetReplaceInterior();
  interior->Pattern().m_patternStyle = CPattern::kUserPatternStyle;
  interior->Pattern().UserPattern().m_flags = 1;
  for (int i = 0; i < 8; ++i) {
    // Alternating rows of 0xAA and 0x55 make a checkerboard, so shifted or lost pattern rows would
    // be noticed.
    interior->Pattern().UserPattern().m_pattern8[i] = static_cast<uint8_t>(i % 2 ? 0x55 : 0xAA);
  }
  doc->GetSearchBorder()->m_color = kRed;
  doc->GetReplaceBorder()->m_color = kGreen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes plain = seltest::FillOfOutlines({Coloured(figtest::Ellipse(0, 0, 50, 50), kRed),
                                                 Coloured(figtest::Ellipse(0, 0, 20, 20), kRed)});
    CFillFigure made;
    made.SetDocument(doc);
    ASSERT_TRUE(made.SetRecord(plain.data()));
    interior->m_interiorType = c.type;
    ASSERT_TRUE(made.ApplyInterior(*interior));
    // ApplyInterior may have changed the record's size, so the length is worked out again from the
    // record before the bytes are copied.
    const uint8_t* r = made.GetRecord();
    const Bytes fill(r, r + figures::RecordByteSize(doc->GetStore(), r));
    // Guards the set-up: a fill without extra blocks would pass the comparison below without
    // testing anything.
    ASSERT_GT(fill[figures::kFillExtraCountAt], 0) << "the fill carries blocks";
    ASSERT_EQ(
        (shared::ReadU16LE(fill.data() + figures::kFillFlagsAt) & figures::kFillGradation) != 0,
        c.type == CInterior::kGradationInterior);
    while (!PageRecords(page).empty()) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
    Append(fill);
    // Read back from the page and not taken from the built fill, so that differences made by
    // storing it are not blamed on the replacer.
    const Bytes before = RecordAt(0);
    Answer({5});

    ASSERT_EQ(Replace(kLines, kScopePage, 0), 0);

    // Only the two outline colours are patched into the expected record; comparing whole records
    // then covers the gradation and pattern blocks byte for byte.
    Bytes expected = before;
    for (int i = 0; i < 2; ++i) {
      shared::PutU32LE(FillOutlineAt(expected.data(), i) + figures::kColourAt, kGreen);
    }
    EXPECT_EQ(RecordAt(0), expected);
  }
}

// Confirming part by part inside a figure: each child is asked about on
// its own and the walk goes on inside the figure where it stopped; without
// that, one answer covers the figure.
TEST_F(AttributeReplacerTest, ResumeAsksAboutEachChildInsideTheFigure) {
  // Builds the same group of three red lines for both runs, since the first run changes its copy.
  const auto composite = [&] {
    std::vector<Bytes> children;
    for (int i = 0; i < 3; ++i) {
      children.push_back(Coloured(figtest::Line(0, 10 * i, 100, 10 * i), kRed));
    }
    return seltest::Composite(doc->GetStore(), 0, children);
  };
  const auto childColours = [&] {
    const Bytes record = RecordAt(0);
    std::vector<uint32_t> colours;
    for (int i = 0; i < 3; ++i) {
      colours.push_back(shared::ReadU32LE(CompositeChildAt(record.data(), i) + figures::kColourAt));
    }
    return colours;
  };
  doc->GetSearchBorder()->m_color = kRed;
  doc->GetReplaceBorder()->m_color = kGreen;

  Append(composite());
  int before = Groups();
  Answer({5, 6, 5});
  ASSERT_EQ(Replace(kLines, kScopePage, kConfirmEach | kResume), 0);
  EXPECT_EQ(InquiryMessages(*sink), std::vector<LONG>(3, kAskMatch));
  EXPECT_EQ(childColours(), (std::vector<uint32_t>{kGreen, kRed, kGreen}));
  // Three questions but two steps: the skipped middle child makes none.
  EXPECT_EQ(Groups(), before + 2);

  ClearPage();
  Append(composite());
  before = Groups();
  Answer({5});
  // Without the resume bit the same group gives one question, and its single 5 turns the three
  // children green in one step.
  ASSERT_EQ(Replace(kLines, kScopePage, kConfirmEach), 0);
  EXPECT_EQ(InquiryMessages(*sink), std::vector<LONG>{kAskMatch});
  EXPECT_EQ(childColours(), (std::vector<uint32_t>{kGreen, kGreen, kGreen}));
  EXPECT_EQ(Groups(), before + 1);
}

TEST_F(AttributeReplacerTest, DotsMatchStyleSizeAndColourAndTheFirstStyleHasNoSize) {
  Bytes dot = figtest::Point(10, 10);
  shared::PutU16LE(dot.data() + figures::kStyleAt, 2);   // style 3
  shared::PutU16LE(dot.data() + figures::kWeightAt, 4);  // size 5
  Append(dot);
  Bytes other = dot;
  // A stored 3 is size 4, so this dot has the searched style but not the searched size and must
  // come through unchanged.
  shared::PutU16LE(other.data() + figures::kWeightAt, 3);
  Append(other);
  doc->GetSearchDotAppearance()->m_dotStyle = 3;
  doc->GetSearchDotAppearance()->m_weight = 5;
  doc->GetReplaceDotAppearance()->m_color = kGreen;
  // Sizes are stored one lower, so 8 is written as 7. The replace style stays unset, which is why
  // the stored style is still 2 afterwards.
  doc->GetReplaceDotAppearance()->m_weight = 8;
  Answer({5});

  ASSERT_EQ(Replace(kDots, kScopePage, 0), 0);

  std::vector<Bytes> records = PageRecords(page);
  EXPECT_EQ(figtest::U16(records[0], figures::kStyleAt), 2);
  EXPECT_EQ(figtest::U16(records[0], figures::kWeightAt), 7);
  EXPECT_EQ(ColourOf(records[0]), kGreen);
  EXPECT_EQ(records[1], other);

  // Dot style 1 (stored 0) forces the size to 0, a size given or not.
  doc->GetSearchDotAppearance()->m_weight = CDotAppearance::kNotSet;
  doc->GetReplaceDotAppearance()->m_dotStyle = 1;
  doc->GetReplaceDotAppearance()->m_weight = CDotAppearance::kNotSet;
  Answer({5});
  // The searched style is still 3, but the searched size has been cleared, so this time both dots
  // match, whatever their size.
  ASSERT_EQ(Replace(kDots, kScopePage, 0), 0);
  records = PageRecords(page);
  for (const Bytes& record : records) {
    EXPECT_EQ(figtest::U16(record, figures::kStyleAt), 0);
    EXPECT_EQ(figtest::U16(record, figures::kWeightAt), 0);
  }
}

// An open shape replaced with a pattern interior becomes a fill of itself
// that keeps its plane; a fill replaced with no interior
// becomes its outline again.
TEST_F(AttributeReplacerTest, InteriorTypesTurnShapesIntoFillsAndBack) {
  Bytes shape = seltest::OnPlane(seltest::Polyline({{0, 0}, {100, 0}, {100, 100}}), 3);
  Append(shape);
  // Opens plane 3 (bit 2), where the shape lies; with that plane closed the replacer would pass it
  // by.
  activePane->SetInputPlaneMask(0x4);
  // An unset interior type matches both the open shape of the first run and the fill of the
  // second, so the search pattern need not change between them.
  doc->GetSearchInterior()->m_interiorType = CInterior::kNotSet;
  doc->GetReplaceInterior()->m_interiorType = CInterior::kPatternInterior;
  Answer({5});

  ASSERT_EQ(Replace(kFills, kScopePage, 0), 0);

  Bytes fill = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(fill.data()), shared::FigureKind::Fill);
  EXPECT_EQ(fill[figures::kPlaneAt], 3);
  // The shape itself is the fill's one outline, which is what lets the second run bring it back.
  EXPECT_EQ(shared::ReadU16LE(fill.data() + figures::kFillOutlineCountAt), 1);

  // Type 0 means no interior, unlike kNotSet, which would leave the interior as it is.
  doc->GetReplaceInterior()->m_interiorType = 0;
  Answer({5});
  ASSERT_EQ(Replace(kFills, kScopePage, 0), 0);
  const Bytes outline = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(outline.data()), shared::FigureKind::Polyline);
  EXPECT_EQ(outline[figures::kPlaneAt], 3);
  // The points must return exactly, so the comparison starts at the point count; of the header
  // before it, the kind and the plane are checked separately.
  EXPECT_EQ(Bytes(outline.begin() + figures::kCountAt, outline.end()),
            Bytes(shape.begin() + figures::kCountAt, shape.end()));
}

}  // namespace
