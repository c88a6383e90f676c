// The attribute pick modes: a click takes a figure's attributes into the
// change, search or replace sets and reports to the host; sub-type 0 puts
// the picked attributes onto the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ModeFixture.h"
#include "SelectionFixture.h"
#include "TextFrameMaker.h"
#include "bwfdm/FdmStore.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "figures/FrameRecord.h"
#include "figures/MeasureLineFigure.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SimpleMouseMode.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/PaneSplitter.h"

namespace {

using modetest::ModeTest;
using seltest::Bytes;

Bytes Styled(Bytes record, uint32_t colour, uint16_t weight) {
  shared::PutU32LE(record.data() + figures::kColourAt, colour);
  shared::PutU16LE(record.data() + figures::kWeightAt, weight);
  return record;
}

class SimpleMouseModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    for (CBorder* border : Borders()) {
      borders_.emplace_back(CreateBorderObject(doc));
      borders_.back()->CopyFrom(*border);
    }
    for (CInterior* interior : Interiors()) {
      interiors_.emplace_back(CreateInteriorObject(doc));
      interiors_.back()->CopyFrom(*interior);
    }
  }
  void TearDown() override {
    const std::vector<CBorder*> borders = Borders();
    for (size_t i = 0; i < borders.size(); ++i) borders[i]->CopyFrom(*borders_[i]);
    const std::vector<CInterior*> interiors = Interiors();
    for (size_t i = 0; i < interiors.size(); ++i) interiors[i]->CopyFrom(*interiors_[i]);
    borders_.clear();
    interiors_.clear();
    ModeTest::TearDown();
  }
  std::vector<CBorder*> Borders() {
    return {doc->GetChangeBorder(), doc->GetSearchBorder(), doc->GetReplaceBorder(),
            doc->GetBorder(0)};
  }
  std::vector<CInterior*> Interiors() {
    return {doc->GetChangeInterior(), doc->GetSearchInterior(), doc->GetReplaceInterior(),
            doc->GetInterior()};
  }
  // Figure n of the page (kinds 0-10), whole.
  Bytes RecordAt(int n) const {
    Bytes record(shared::kMaxSimpleFigureBytes);
    EXPECT_EQ(
        doc->ReadFigure(page, n, record.data(), static_cast<int>(record.size()), FDM_PART_WHOLE),
        1);
    record.resize(shared::ReadU16LE(record.data() + figures::kLengthAt));
    return record;
  }
  // Whether each xbwCurrentWindowLock the host heard locked the window.
  std::vector<bool> Locks() const {
    std::vector<bool> locks;
    for (LONG lock : Args(kEventXbwCurrentWindowLock)) locks.push_back(lock != 0);
    return locks;
  }
  // The (a, b, c) of every xbwPointStatusChanged the host heard.
  std::vector<std::vector<LONG>> PointStatus() const {
    std::vector<std::vector<LONG>> reports;
    for (const RouteEvent& event : sink->events) {
      if (event.id != kEventXbwPointStatusChanged) continue;
      std::vector<LONG> args;
      for (const VARIANT& v : event.args) args.push_back(v.lVal);
      reports.push_back(args);
    }
    return reports;
  }

 private:
  std::vector<HeldObject<CBorder>> borders_;
  std::vector<HeldObject<CInterior>> interiors_;
};

TEST(MaxRecordSizeTest, EachKindHasItsBuffer) {
  for (int kind = 0; kind <= 10; ++kind)
    EXPECT_EQ(CMouseMode::GetMaxRecordSize(kind), 6500u) << kind;
  EXPECT_EQ(CMouseMode::GetMaxRecordSize(11), 28000u);
  EXPECT_EQ(CMouseMode::GetMaxRecordSize(22), 72u);
  for (int kind : {-1, 12, 13, 14, 15, 20, 21, 23}) {
    EXPECT_EQ(CMouseMode::GetMaxRecordSize(kind), 0u) << kind;
  }
}

// A fill pick on a polyline sets the target's interior to no fill and
// reports (2, 1, 0) for the change set, (7, 1, 0) for the search and
// replace sets, after the mode was left for the previous one.
TEST_F(SimpleMouseModeTest, AFillPickOnAPolylineTakesNoFillAndReports) {
  Append(seltest::Polyline({{-1000, 0}, {1000, 0}, {1000, 1000}}));
  struct Case {
    int type;
    CInterior* target;
    LONG code;
  };
  const Case cases[] = {{70, doc->GetChangeInterior(), 2},
                        {101, doc->GetSearchInterior(), 7},
                        {104, doc->GetReplaceInterior(), 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    c.target->m_interiorType = CInterior::kPatternInterior;
    CMouseMode* mode = Switch(c.type);
    ASSERT_NE(dynamic_cast<CSimpleMouseMode*>(mode), nullptr);
    Click(mode, 0, 0);
    EXPECT_EQ(c.target->m_interiorType, 0);
    EXPECT_TRUE(PointStatus().empty()) << "reported once the view runs its commands";
    ViewTest::PumpMessages();
    EXPECT_EQ(PointStatus(), (std::vector<std::vector<LONG>>{{c.code, 1, 0}}));
    EXPECT_EQ(sink->CountOf(kEventXbwRenewEditMode), 1u);
  }
}

// A line pick on a fill takes its outline's line; on a group, the child
// under the cursor.
TEST_F(SimpleMouseModeTest, ALinePickTakesTheOutlineOrTheChildUnderTheCursor) {
  Append(figtest::FillOf(
      Styled(seltest::Polyline({{-1000, 0}, {1000, 0}, {1000, 1000}}, 1), 0x0000FF, 12)));
  Append(seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                            {Styled(figtest::Line(-1000, 5000, 1000, 5000), 0x00FF00, 8),
                             Styled(figtest::Line(-1000, 7000, 1000, 7000), 0xFF0000, 20)}));
  struct Case {
    int32_t y;
    uint32_t colour;
    double weight;
  };
  for (const Case c : {Case{0, 0x0000FF, 0.3}, Case{7000, 0xFF0000, 0.5}}) {
    SCOPED_TRACE(c.y);
    doc->GetChangeBorder()->m_color = 0x123456;
    CMouseMode* mode = Switch(69);
    Click(mode, 0, c.y);
    EXPECT_EQ(doc->GetChangeBorder()->m_color, c.colour);
    EXPECT_DOUBLE_EQ(doc->GetChangeBorder()->m_weight, c.weight);
    ViewTest::PumpMessages();
    EXPECT_EQ(PointStatus(), (std::vector<std::vector<LONG>>{{1, 1, 0}}));
  }
}

TEST_F(SimpleMouseModeTest, ARightClickCancelsWithoutAMenu) {
  struct Case {
    int type;
    std::vector<LONG> report;
  };
  for (const Case& c :
       {Case{69, {1, 0, 0}}, Case{74, {4, 0, 3}}, Case{73, {5, 0, 1}}, Case{105, {8, 0, 0}}}) {
    SCOPED_TRACE(c.type);
    CMouseMode* mode = Switch(c.type);
    doc->EventState().swallowShortcutMenu = 0;
    EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), 1);
    EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
    ViewTest::PumpMessages();
    EXPECT_EQ(PointStatus(), (std::vector<std::vector<LONG>>{c.report}));
  }
}

TEST_F(SimpleMouseModeTest, EscapeInTheTakeAllModeDoesNothing) {
  CMouseMode* mode = Switch(68);
  EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
  ViewTest::PumpMessages();
  EXPECT_TRUE(PointStatus().empty());
  EXPECT_EQ(sink->CountOf(kEventXbwRenewEditMode), 0u);
  EXPECT_EQ(doc->GetCurrentMode(), mode);
}

TEST_F(SimpleMouseModeTest, APickOfNothingOrOfAKindNotTakenBeeps) {
  Append(figtest::Point(0, 0));
  CMouseMode* mode = Switch(69);
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, 0, -5000);
  Click(mode, 0, 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 2);
  ViewTest::PumpMessages();
  EXPECT_TRUE(PointStatus().empty());
  EXPECT_EQ(doc->GetCurrentMode(), mode);
}

// Sub-type 0 over a selection puts the picked line's attributes onto the
// selected figures in one undo step, keeps picking, and fires Repeat when
// the mode ends.
TEST_F(SimpleMouseModeTest, TakingAllOverASelectionAppliesThePickInOneUndoStep) {
  const int a = Append(figtest::Line(-1000, 3000, 1000, 3000));
  const int b = Append(figtest::Line(-1000, 6000, 1000, 6000));
  const int picked = Append(Styled(figtest::Line(-1000, 0, 1000, 0), 0x0000FF, 40));
  const Bytes before[] = {RecordAt(a), RecordAt(b)};
  SelectCurrent({a, b});
  CMouseMode* mode = Switch(68);
  Click(mode, 0, 0);
  for (int n : {a, b}) {
    const Bytes line = RecordAt(n);
    EXPECT_EQ(shared::ReadU32LE(line.data() + figures::kColourAt), 0x0000FFu) << n;
    EXPECT_EQ(shared::ReadU16LE(line.data() + figures::kWeightAt), 40) << n;
  }
  EXPECT_EQ(doc->GetCurrentMode(), mode);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 0u);
  doc->GetUndoManager()->Undo(0);
  EXPECT_EQ(RecordAt(a), before[0]);
  EXPECT_EQ(RecordAt(b), before[1]);
  EXPECT_EQ(RecordAt(picked)[figures::kColourAt], 0xFF);
  ASSERT_EQ(doc->SetInputMode(1), 1);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
}

// While a pick runs no other pane becomes the active one and a move over
// another pane changes no cursor; the move over the active pane shows
// whether the figure there can be taken. Sub-type 0 locks nothing.
TEST_F(SimpleMouseModeTest, APickListensToTheActivePaneOnly) {
  CPaneSplitter* splitter = view->SplitPane(activePane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(doc->GetActiveViewPane(), activePane);
  const RECT shown = activePane->GetVisibleRect();
  const FDMPOINT centre{(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
  Append(figtest::Line(centre.x - 1000, centre.y, centre.x + 1000, centre.y));
  const auto moveOver = [&](CEditPane* over) {
    const LPARAM at = MAKELPARAM(over->DocToClientX(centre.x), over->DocToClientY(centre.y));
    SendMessageW(over->m_hWnd, WM_MOUSEMOVE, 0, at);
    EXPECT_EQ(doc->GetApp()->GetMousePane(), over);
  };
  struct Case {
    int type;
    bool locks;
  };
  for (const Case c : {Case{69, true}, Case{68, false}}) {
    SCOPED_TRACE(c.type);
    CMouseMode* mode = Switch(c.type);
    EXPECT_EQ(view->SetFocusPane(second), c.locks ? -1 : 0);
    view->SetFocusPane(activePane);
    view->SetActivePane(activePane);
    ASSERT_EQ(doc->GetActiveViewPane(), activePane);
    if (c.locks) {
      activePane->SetCursorShape(7);
      second->SetCursorShape(7);
      moveOver(second);
      EXPECT_EQ(activePane->GetCursorShape(), 7);
      EXPECT_EQ(second->GetCursorShape(), 7);
    }
    moveOver(activePane);
    EXPECT_EQ(activePane->GetCursorShape(), CSimpleMouseMode::kPickCursor);
    mode->OnEscapeKey(0, page, 0, 0);
    ViewTest::PumpMessages();
    EXPECT_EQ(view->SetFocusPane(second), 0) << "unlocked once the pick ended";
    view->SetFocusPane(activePane);
    view->SetActivePane(activePane);
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
  ASSERT_EQ(view->RemovePane(second), 1);
}

// The measure-line picks take a real measure line's settings, the
// guide-post picks a guide post's; each refuses the other. (The
// application's start for each test makes the measure-line setup anew.)
TEST_F(SimpleMouseModeTest, MeasureLinePicksTakeTheSettingsOfTheirKindOnly) {
  CMLineSetup* setup = doc->GetMLineSetup();
  const auto build = [&](uint8_t kind, int32_t x) {
    CMLineSetup made;
    made.m_measureLineType = kind;
    made.m_charSpace = 37;
    Append(modetest::DimensionRecord(doc, made, x));
  };
  build(figures::kMeasureHorizontal, 0);
  build(figures::kMeasureGuidePost, 20000);
  struct Case {
    int type;
    int32_t x;                 // 0: the measure line, 20000: the guide post
    std::vector<LONG> report;  // empty: a beep, nothing taken
    uint8_t kind;              // a guide post keeps its settings as a leader's
  };
  const Case cases[] = {{72, 0, {5, 1, 0}, figures::kMeasureHorizontal},
                        {73, 0, {5, 1, 1}, figures::kMeasureHorizontal},
                        {108, 20000, {10, 1, 0}, figures::kMeasureLeader},
                        {109, 20000, {10, 1, 1}, figures::kMeasureLeader},
                        {72, 20000, {}, 0},
                        {108, 0, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " at " << c.x);
    setup->m_measureLineType = 99;
    setup->m_charSpace = 999;
    CMouseMode* mode = Switch(c.type);
    const unsigned beeps = BwMessageBeepCount();
    // On the measure line's dimension line, on the guide post's leader.
    Click(mode, c.x + 2000, c.x == 0 ? -600 : -2000);
    ViewTest::PumpMessages();
    if (c.report.empty()) {
      EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
      EXPECT_TRUE(PointStatus().empty());
      EXPECT_EQ(setup->m_measureLineType, 99);
      mode->OnEscapeKey(0, page, 0, 0);
      ViewTest::PumpMessages();
    } else {
      EXPECT_EQ(PointStatus(), (std::vector<std::vector<LONG>>{c.report}));
      EXPECT_EQ(setup->m_measureLineType, c.kind);
      if (c.kind == figures::kMeasureHorizontal) EXPECT_EQ(setup->m_charSpace, 37);
    }
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

// A pick sub-type holds the window while it runs (update code 0x2020094,
// accelerators 202, xbwCurrentWindowLock (1, 1)) and lets it go when it is
// cancelled (203, (0, 1)); it refuses page changes and reads as a drag.
// Sub-type 0 holds nothing, allows page changes and stays on Esc. The
// guidance is 72 for the text-frame picks, 10 for the others.
TEST_F(SimpleMouseModeTest, APickSubTypeHoldsTheWindowUntilItEnds) {
  struct Case {
    int type;
    bool holds;
    LONG guidance;
  };
  for (const Case c :
       {Case{69, true, 10}, Case{75, true, 72}, Case{76, true, 10}, Case{68, false, 10}}) {
    SCOPED_TRACE(c.type);
    sink->Clear();
    ASSERT_EQ(doc->SetInputMode(c.type), 1);
    CMouseMode* mode = doc->GetCurrentMode();
    ASSERT_NE(dynamic_cast<CSimpleMouseMode*>(mode), nullptr);
    EXPECT_EQ(Locks(), c.holds ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(view->IsCommandProhibited(CSimpleMouseMode::kPickUpdateCode), c.holds);
    if (c.holds) EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kTrackingAccelerators);
    EXPECT_EQ(mode->AllowsPageChange(), c.holds ? 0 : 1);
    EXPECT_EQ(mode->GetState(), c.holds ? CMouseMode::kStateDraggingOther : CMouseMode::kStateIdle);
    sink->Clear();
    mode->ShowGuidance();
    EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{c.guidance});
    doc->EventState().swallowShortcutMenu = 0;
    mode->OnFocusLost();
    EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1) << "no menu for the click that took it";
    sink->Clear();
    EXPECT_EQ(mode->OnBackspaceKey(0, page, 0, 0), 1);
    if (c.holds) {
      EXPECT_EQ(Locks(), std::vector<bool>{false});
      EXPECT_FALSE(view->IsCommandProhibited(CSimpleMouseMode::kPickUpdateCode));
      EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);
    } else {
      EXPECT_TRUE(Locks().empty());
    }
    ViewTest::PumpMessages();
    EXPECT_EQ(sink->CountOf(kEventXbwRenewEditMode), c.holds ? 1u : 0u)
        << "a cancelled pick asks for the previous mode";
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

// A simple text frame turned by 30 degrees (the style reads 330) and
// transparent, over the middle of the page.
Bytes TurnedTransparentFrame() {
  Bytes frame = seltest::TextFrame(-1000, -1000, 1000, 1000);
  shared::PutI16LE(frame.data() + figures::kTextFrameRotationAt, 30);
  shared::PutU16LE(frame.data() + figures::kTextFrameTransparencyAt,
                   figures::kTextFrameTransparent);
  return frame;
}

// The text-frame style picks read the clicked frame's settings into the
// style new frames take and report (4, 1, 3) or (4, 1, 5); a group
// clicked takes nothing and beeps.
TEST_F(SimpleMouseModeTest, TextStylePicksTakeAFramesSettingsIntoTheCurrentStyle) {
  Append(TurnedTransparentFrame());
  Append(seltest::Composite(
      doc->GetStore(), 0,
      {figtest::Line(-1000, 5000, 1000, 5000), figtest::Line(-1000, 5200, 1000, 5200)}));
  CTextFrameStyle* style = doc->GetTextFrameStyle();
  ASSERT_NE(style, nullptr);
  struct Case {
    int type;
    int32_t y;                 // 0: the frame, 5000: the group
    std::vector<LONG> report;  // empty: a beep, nothing taken
  };
  for (const Case& c : {Case{74, 0, {4, 1, 3}}, Case{75, 0, {4, 1, 5}}, Case{74, 5000, {}}}) {
    SCOPED_TRACE(testing::Message() << c.type << " at " << c.y);
    style->m_values.rotation = 0;
    style->m_values.element22 = 0;
    sink->Clear();
    CMouseMode* mode = Switch(c.type);
    const unsigned beeps = BwMessageBeepCount();
    Click(mode, 0, c.y);
    ViewTest::PumpMessages();
    if (c.report.empty()) {
      EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
      EXPECT_TRUE(PointStatus().empty());
      EXPECT_EQ(style->m_values.rotation, 0);
      mode->OnEscapeKey(0, page, 0, 0);
      ViewTest::PumpMessages();
    } else {
      EXPECT_EQ(PointStatus(), (std::vector<std::vector<LONG>>{c.report}));
      EXPECT_EQ(style->m_values.rotation, 330);
      EXPECT_EQ(style->m_values.element22, 1);
    }
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

// Taking all attributes from a text frame without a selection makes its
// settings the current text style; the mode stays, reports nothing and
// fires Repeat when it ends.
TEST_F(SimpleMouseModeTest, TakingAllFromATextFrameWithoutASelectionTakesItsStyle) {
  Append(TurnedTransparentFrame());
  CTextFrameStyle* style = doc->GetTextFrameStyle();
  ASSERT_NE(style, nullptr);
  style->m_values.rotation = 0;
  CMouseMode* mode = Switch(68);
  Click(mode, 0, 0);
  ViewTest::PumpMessages();
  EXPECT_EQ(style->m_values.rotation, 330);
  EXPECT_TRUE(PointStatus().empty());
  EXPECT_EQ(doc->GetCurrentMode(), mode);
  ASSERT_EQ(doc->SetInputMode(1), 1);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
}

// Text frames for taking all attributes over a selection: the picked
// frame lies over the middle of the page, the selected ones to its left.
class TextFramePickTest : public SimpleMouseModeTest {
 protected:
  static constexpr int kPickedSizeTenths = 200;

  // The picked frame: 20 pt characters and a transparent background.
  int AddPickedFrame() {
    textmaker::FrameRecipe recipe{u"pick"};
    recipe.sizeTenths = kPickedSizeTenths;
    recipe.left = -1000;
    recipe.top = -1000;
    const int n = textmaker::AddFrame(doc, page, recipe);
    // Made transparent as the user does, by its own attribute set.
    CTextFrameEditor editor(doc);
    editor.SetPageSlot(page);
    EXPECT_TRUE(editor.OpenFrameAt(page, n, 3));
    CTextFrameStyle* style = doc->GetChangeTextFrameStyle();
    style->m_values.element22 = 1;
    for (int32_t& unset : style->m_unset) unset = 1;
    style->m_unset[CTextFrameStyle::kTransparentElement] = 0;
    editor.ApplyStyleToFrame();
    editor.EndEditing(3);
    return n;
  }
  int AddSelectableFrame(const std::u16string& text, int32_t top) {
    textmaker::FrameRecipe recipe{text};
    recipe.top = top;
    return textmaker::AddFrame(doc, page, recipe);
  }
  // The stored figure, whole.
  Bytes Whole(int n) const {
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    int kind = 0;
    int size = 0;
    EXPECT_TRUE(FdmGetFigureInfo(doc->GetStore(), &set, page, n, &kind, &size));
    Bytes record(static_cast<size_t>(size));
    EXPECT_EQ(doc->ReadFigure(page, n, record.data(), size, FDM_PART_WHOLE), 1);
    return record;
  }
  std::vector<Bytes> PageRecords() const {
    std::vector<Bytes> records;
    for (int n = 0; n < doc->GetFigureCount(page); ++n) records.push_back(Whole(n));
    return records;
  }
  // The stored frame's text.
  std::u16string StoredText(int n) {
    CTextFrameEditor reader(doc);
    reader.SetPageSlot(page);
    if (!reader.ReadFrameRecord(n) || reader.LoadFrameText() != 0) return u"(unreadable)";
    return textmaker::TextOf(&reader);
  }
  int SizeTenthsOf(int n) const {
    const Bytes record = Whole(n);
    return InternalToTenthPoint(shared::ReadU16LE(record.data() + figures::kTextFrameCharSizeAt) &
                                textstore::kAttrSizeMask);
  }
  bool TransparentOf(int n) const {
    const Bytes record = Whole(n);
    return shared::ReadU16LE(record.data() + figures::kTextFrameTransparencyAt) ==
           figures::kTextFrameTransparent;
  }
};

// Taking all attributes from a text frame with two other frames selected
// gives both the picked frame's style in one undo step: one undo gives
// both back byte for byte, redo styles them again; the selection and the
// picked frame stay, the mode keeps picking and fires Repeat when it ends.
TEST_F(TextFramePickTest, TakingAllFromAFrameStylesTheSelectedFramesInOneUndoStep) {
  const int a = AddSelectableFrame(u"first", -16000);
  const int b = AddSelectableFrame(u"second", -9000);
  const int picked = AddPickedFrame();
  ASSERT_EQ(SizeTenthsOf(picked), kPickedSizeTenths);
  ASSERT_TRUE(TransparentOf(picked));
  ASSERT_EQ(SizeTenthsOf(a), textmaker::kSizeTenths);
  const std::vector<Bytes> before = PageRecords();
  SelectCurrent({a, b});
  CMouseMode* mode = Switch(68);
  const int groups = doc->GetUndoManager()->GetHistoryCount();
  Click(mode, 0, 0);
  for (int n : {a, b}) {
    EXPECT_EQ(SizeTenthsOf(n), kPickedSizeTenths) << n;
    EXPECT_TRUE(TransparentOf(n)) << n;
  }
  EXPECT_EQ(StoredText(a), u"first");
  EXPECT_EQ(StoredText(b), u"second");
  EXPECT_EQ(Whole(picked), before[picked]);
  std::vector<int> selected = Current();
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (std::vector<int>{a, b}));
  EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), groups + 1);
  EXPECT_EQ(doc->GetCurrentMode(), mode);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 0u);
  const std::vector<Bytes> styled = PageRecords();

  doc->GetUndoManager()->Undo(0);
  EXPECT_EQ(PageRecords(), before);
  doc->GetUndoManager()->Redo();
  EXPECT_EQ(PageRecords(), styled);
  EXPECT_EQ(SizeTenthsOf(b), kPickedSizeTenths);
  ASSERT_EQ(doc->SetInputMode(1), 1);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
}

// A selected frame whose text is too long for its record (it lies in the
// page set's text block) takes the style and keeps its text through the
// undo and the redo.
TEST_F(TextFramePickTest, AFrameWhoseTextLiesInTheTextBlockKeepsItsText) {
  std::u16string text;
  while (text.size() < 20000) text += u"文字組みの Layout テキスト\r";
  text.resize(20000);
  const int a = AddSelectableFrame(text, -16000);
  const int b = AddSelectableFrame(u"short", -9000);
  ASSERT_TRUE(StoredText(a) == text);
  AddPickedFrame();
  const std::vector<Bytes> before = PageRecords();
  SelectCurrent({a, b});
  CMouseMode* mode = Switch(68);
  EXPECT_EQ(seltest::RaisedCode([&] { Click(mode, 0, 0); }), 0u);
  EXPECT_EQ(SizeTenthsOf(a), kPickedSizeTenths);
  // The texts are compared whole, not printed.
  EXPECT_TRUE(StoredText(a) == text);
  EXPECT_EQ(StoredText(b), u"short");
  doc->GetUndoManager()->Undo(0);
  EXPECT_TRUE(PageRecords() == before);
  EXPECT_TRUE(StoredText(a) == text);
  doc->GetUndoManager()->Redo();
  EXPECT_EQ(SizeTenthsOf(a), kPickedSizeTenths);
  EXPECT_TRUE(StoredText(a) == text);
  ASSERT_EQ(doc->SetInputMode(1), 1);
}

// Sub-type 14 picks like the fill picks but takes and reports nothing on
// a click; cancelled, it reports code 9.
TEST_F(SimpleMouseModeTest, TheUnsettledSubTypeTakesNothingAndReportsNineWhenCancelled) {
  Append(seltest::Polyline({{-1000, 0}, {1000, 0}, {1000, 1000}}));
  doc->GetChangeInterior()->m_interiorType = CInterior::kPatternInterior;
  CMouseMode* mode = Switch(76);
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, 0, 0), 0);
  ViewTest::PumpMessages();
  EXPECT_EQ(BwMessageBeepCount(), beeps);
  EXPECT_TRUE(PointStatus().empty());
  EXPECT_EQ(doc->GetChangeInterior()->m_interiorType, CInterior::kPatternInterior);
  EXPECT_EQ(doc->GetCurrentMode(), mode);
  mode->OnEscapeKey(0, page, 0, 0);
  ViewTest::PumpMessages();
  EXPECT_EQ(PointStatus(), (std::vector<std::vector<LONG>>{{9, 0, 0}}));
}

}  // namespace
