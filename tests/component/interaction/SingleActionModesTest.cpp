// The single-action modes: paste at a clicked point, run a clicked figure's
// macro, change a clicked dimension's value; none leaves a selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "ModeFixture.h"
#include "ProcessStateGuard.h"
#include "bwfdm/FdmStore.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/PlaneMasks.h"
#include "figures/FigureRecord.h"
#include "figures/MeasureLineFigure.h"
#include "figures/ReferenceRecord.h"
#include "interaction/SingleActionModes.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "win/Input.h"
#include "win/Clipboard.h"

namespace {

using modetest::ModeTest;
using seltest::Bytes;

class SingleActionModesTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
  // The view commands posted so far; the view runs none of them.
  std::vector<WPARAM> TakePostedCommands() const {
    std::vector<WPARAM> commands;
    MSG msg;
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      commands.push_back(msg.wParam);
    }
    return commands;
  }
  // A group of one line with the figure macro given.
  Bytes GroupWithMacro(int32_t x, int32_t y, const std::string& macro) {
    Bytes group = seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                                     {figtest::Line(x, y, x + 2000, y)});
    group.resize(shared::kMaxCompositeBytes);
    EXPECT_TRUE(figures::SetAttachedBlock(
        doc->GetStore(), group.data(), 3,
        {reinterpret_cast<const uint8_t*>(macro.data()), macro.size()}));
    return group;
  }
};

// Direction 0 (and 6, taken as 0): the preview, a frame of 20 characters
// by 10 lines of the text-frame style, lies left of and below the cursor;
// any other direction right of and below it.
TEST_F(SingleActionModesTest, ThePreviewSideFollowsTheTextDirection) {
  CTextFrameStyle* style = TheDravApp().GetTextFrameStyle();
  ASSERT_NE(style, nullptr);
  // The style is the application's: put back even when a check stops the
  // test early.
  testsupport::ProcessStateGuard state;
  state.Keep(style->m_values);
  struct Case {
    uint8_t kumi;
    bool left;
  };
  for (const Case& c : {Case{0, true}, Case{6, true}, Case{1, false}, Case{3, false}}) {
    SCOPED_TRACE(int(c.kumi));
    style->m_values.kumi = c.kumi;
    auto* mode = dynamic_cast<CPasteAtPointMode*>(Switch(98));
    ASSERT_NE(mode, nullptr);
    int32_t w = 0;
    int32_t h = 0;
    style->FrameExtent(200, 100, &w, &h);
    const RECT r = mode->UpdatePreview(1000, 2000);
    EXPECT_EQ(r.left, c.left ? 1000 - w : 1000);
    EXPECT_EQ(r.right, c.left ? 1000 : 1000 + w);
    EXPECT_EQ(r.top, 2000);
    EXPECT_EQ(r.bottom, 2000 + h);
    const uint8_t* record = mode->GetPreview()->GetRecord();
    const FDMPOINT first = figures::ReadRecordPoint(record + figures::kListPointsAt);
    EXPECT_EQ(first.x, r.left);
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

// A click pastes the clipboard with its corner at the point, posts the
// select mode once and leaves no selection.
TEST_F(SingleActionModesTest, AClickPastesAtThePointAndPostsTheSelectModeOnce) {
  // The clipboard holds a native document with one line.
  shared::PageSetRecord source{};
  ASSERT_EQ(doc->CreatePageSet(&source, doc->GetPageCount(), doc->GetBackPageCount()), 1);
  Bytes line = figtest::Line(0, 0, 1000, 400);
  ASSERT_EQ(doc->AppendFigureTo(&source, doc->GetFirstPageIndex(), line.data()), 1);
  HGLOBAL block = nullptr;
  ASSERT_EQ(FigureRecordTool(doc->GetStore()).WriteFiguresToGlobal(ToStorePageSet(source), &block),
            1);
  doc->FreePageSet(&source);
  ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(TheDravApp().GetClipboardFormat(DravClipboardFormat::NativeDocument), block);
  CloseClipboard();
  SelectCurrent({Append(figtest::Line(0, 6000, 1000, 6000))});
  const int before = doc->GetFigureCount(page);
  CMouseMode* mode = Switch(98);
  EXPECT_TRUE(Current().empty());
  TakePostedCommands();
  mode->OnMouseMove(0, page, 3000, 4000);
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, 3000, 4000), 1);
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, 5000, 4000), 1);
  mode->End();
  EXPECT_EQ(TakePostedCommands(), std::vector<WPARAM>{32781});
  ASSERT_EQ(doc->GetFigureCount(page), before + 1);
  Bytes pasted(shared::kMaxSimpleFigureBytes);
  ASSERT_EQ(doc->ReadFigure(page, before, pasted.data(), static_cast<int>(pasted.size()),
                            FDM_PART_WHOLE),
            1);
  const FDMPOINT from = figures::ReadRecordPoint(pasted.data() + figures::kLineFirstAt);
  EXPECT_EQ(from.x, 3000);
  EXPECT_EQ(from.y, 4000);
  EXPECT_TRUE(Current().empty());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(SingleActionModesTest, ACancelReturnsToThePreviousModeWithoutPasting) {
  const int before = doc->GetFigureCount(page);
  CMouseMode* mode = Switch(98);
  TakePostedCommands();
  doc->EventState().swallowShortcutMenu = 0;
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), 1);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  mode->End();
  EXPECT_EQ(TakePostedCommands(), std::vector<WPARAM>{32780});
  EXPECT_EQ(doc->GetFigureCount(page), before);
}

// The cursor shows whether a composite or reference figure with a macro
// is under the point; a release asks the host to run it and the mode stays.
// A reference figure carries the macro of the group it refers to, kept in
// the reference list (page 0).
TEST_F(SingleActionModesTest, AFigureMacroIsShownByTheCursorAndRequestedOnRelease) {
  Append(GroupWithMacro(0, 0, "OnClick"));
  Append(seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                            {figtest::Line(0, 3000, 2000, 3000)}));
  Append(figtest::Line(0, 6000, 2000, 6000));
  ASSERT_EQ(doc->AppendFigure(0, GroupWithMacro(0, 12000, "OnReference").data()), 1);
  const int referred = doc->GetFigureCount(0) - 1;
  Bytes reference(figures::kReferenceBytes, 0);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Reference), reference.data());
  figures::InitReferenceRecord(reference.data());
  shared::PutU16LE(reference.data() + figures::kReferenceSourceAt, static_cast<uint16_t>(referred));
  // Placed where the group lies, its bounding rectangle around the line.
  const int32_t bounds[] = {0, 11900, 2000, 12100};
  for (int i = 0; i < 4; ++i) {
    shared::PutI32LE(reference.data() + figures::kReferenceBoundsAt + 4 * i, bounds[i]);
  }
  Append(reference);
  SelectCurrent({2});
  CMouseMode* mode = Switch(95);
  EXPECT_TRUE(Current().empty());
  struct Case {
    int32_t y;
    int cursor;
  };
  for (const Case& c : {Case{0, 117}, Case{3000, 116}, Case{6000, 116}, Case{9000, 116},
                        Case{12000, 117}}) {
    SCOPED_TRACE(c.y);
    mode->OnMouseMove(0, page, 1000, c.y);
    EXPECT_EQ(Cursor(), c.cursor);
  }
  for (int32_t y : {3000, 0, 6000, 12000}) Click(mode, 1000, y);
  std::vector<std::u16string> fired;
  for (const RouteEvent& event : sink->events) {
    if (event.id == kEventXbwRequireFigMacro) fired.emplace_back(event.args[1].bstrVal);
  }
  EXPECT_EQ(fired, (std::vector<std::u16string>{u"OnClick", u"OnReference"}));
  EXPECT_EQ(doc->GetCurrentMode(), mode);
  EXPECT_TRUE(Current().empty());
}

class MeasureValueEditTest : public SingleActionModesTest {
 protected:
  void SetUp() override {
    SingleActionModesTest::SetUp();
    CMLineSetup made;
    made.m_measureLineType = figures::kMeasureHorizontal;
    Append(modetest::DimensionRecord(doc, made, 0));
    answer = doc->GetChangeMLineSetup();
    ASSERT_NE(answer, nullptr);
    kept = answer->m_returnChgMValue;
    keptSpace = answer->m_charSpace;
    answer->m_charSpace = 55;
  }
  void TearDown() override {
    answer->m_returnChgMValue = kept;
    answer->m_charSpace = keptSpace;
    SingleActionModesTest::TearDown();
  }
  // A point on the dimension's text: found by moving along the dimension
  // line until the cursor shows a text.
  bool FindText(CMouseMode* mode, int32_t from, FDMPOINT* at) {
    for (int32_t y = -2000; y <= 0; y += 100) {
      for (int32_t x = from; x <= from + 4000; x += 100) {
        mode->OnMouseMove(0, page, x, y);
        if (Cursor() == CMeasureValueEditMode::kTextCursor) {
          *at = FDMPOINT{x, y};
          return true;
        }
      }
    }
    return false;
  }

  CMLineSetup* answer = nullptr;
  int32_t kept = 0;
  decltype(CMLineSetup::m_charSpace) keptSpace{};
};

TEST_F(MeasureValueEditTest, AClickBesideEveryTextBeeps) {
  CMouseMode* mode = Switch(87);
  const unsigned beeps = BwMessageBeepCount();
  mode->OnMouseMove(0, page, 9000, 9000);
  EXPECT_EQ(Cursor(), CMeasureValueEditMode::kNoTextCursor);
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, 9000, 9000), 1);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(sink->CountOf(kEventXbwChangeMeasureValue), 0u);
  EXPECT_TRUE(Current().empty());
}

// The host hears whether the dimension's value is input automatically (bit
// 6 of its settings word) and the picked label's text, and answers while
// the event runs by putting ReturnChgMValue of the document's
// ChangeMLineSetup, as the container does: 1 runs the change command (one
// undo step), 0 changes nothing.
TEST_F(MeasureValueEditTest, TheHostsAnswerDecidesWhetherTheValueChanges) {
  // A second dimension whose value is input automatically: bit 6 of the
  // word at 50 of its settings block.
  CMLineSetup horizontal;
  horizontal.m_measureLineType = figures::kMeasureHorizontal;
  Bytes automatic = modetest::DimensionRecord(doc, horizontal, 8000);
  uint8_t* settings = FindAttachedBlock(automatic.data(), 5);
  ASSERT_NE(settings, nullptr);
  shared::PutU32LE(settings + 50, shared::ReadU32LE(settings + 50) | 0x40);
  Append(automatic);
  struct Case {
    int32_t x;
    short autoValue;
    bool reply;
  };
  for (const Case& c : {Case{0, 0, false}, Case{0, 0, true}, Case{8000, 1, true}}) {
    SCOPED_TRACE(c.x);
    SCOPED_TRACE(c.reply);
    CMouseMode* mode = Switch(87);
    FDMPOINT at{};
    ASSERT_TRUE(FindText(mode, c.x, &at));
    answer->m_returnChgMValue = !c.reply;
    int32_t putError = -1;
    sink->onEvent = [&](DISPID id) {
      if (id != kEventXbwChangeMeasureValue) return;
      shared::OwnedScriptValue setup;
      ASSERT_EQ(membercalls::Call(doc, u"ChangeMLineSetup", kSprInvokeGet, {}, &setup), 0);
      IScriptObject* object = setup.GetObject();
      ASSERT_NE(object, nullptr);
      shared::OwnedScriptValue ignored;
      putError = setupcalls::CallObject(object, u"ReturnChgMValue", kSprInvokePut,
                                        {membercalls::B(c.reply)}, &ignored);
      object->Release();
    };
    const int undoBefore = doc->GetUndoManager()->GetHistoryCount();
    EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, at.x, at.y), 1);
    sink->onEvent = nullptr;
    EXPECT_EQ(putError, 0);
    std::vector<std::pair<short, std::u16string>> heard;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventXbwChangeMeasureValue) {
        heard.emplace_back(event.args[0].iVal, event.args[1].bstrVal);
      }
    }
    // The dimension measures 4000 units, 100 mm.
    EXPECT_EQ(heard, (std::vector<std::pair<short, std::u16string>>{{c.autoValue, u"100"}}));
    EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), undoBefore + (c.reply ? 1 : 0));
    EXPECT_TRUE(Current().empty());
    EXPECT_EQ(doc->GetCurrentMode(), mode);
  }
}

// The host hears the picked label's first 26 characters, whatever their
// width: 30 one-byte characters are cut, 15 two-byte ones (30 bytes) are
// heard whole.
TEST_F(MeasureValueEditTest, TheHostHearsAtMost26CharactersOfTheLabel) {
  std::string wide;
  for (int i = 0; i < 15; ++i) wide += "\x82\xA0";  // HIRAGANA LETTER A
  struct Case {
    std::string label;
    std::u16string heard;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {wide, std::u16string(15, u'\u3042')},
  };
  CMLineSetup horizontal;
  horizontal.m_measureLineType = figures::kMeasureHorizontal;
  int32_t x = 8000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label.size());
    Append(modetest::DimensionRecord(doc, horizontal, x, c.label.c_str()));
    CMouseMode* mode = Switch(87);
    FDMPOINT at{};
    ASSERT_TRUE(FindText(mode, x, &at));
    EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, at.x, at.y), 1);
    std::vector<std::u16string> heard;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventXbwChangeMeasureValue) heard.emplace_back(event.args[1].bstrVal);
    }
    EXPECT_EQ(heard, std::vector<std::u16string>{c.heard});
    x += 8000;
  }
}

}  // namespace
