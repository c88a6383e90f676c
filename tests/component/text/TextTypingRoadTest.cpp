// The typing road through fed input: in a view control of the host's
// container the host enters text editing through "EC", the user clicks
// into an empty frame, types on the keyboard and through the input method,
// and the host ends the edit; the frame holds the lines, the screen shows
// them, and one undo gives the empty frame back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "OverlayFixture.h"
#include "RoadPane.h"
#include "TextFrameMaker.h"
#include "UndoFixture.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "interaction/TextEditMode.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"
#include "zemalib/Zema.h"

namespace {

// The frame: 4000 x 2000 units, 1000 units right of and below the page's
// corner.
constexpr int32_t kFrameX = 1000;
constexpr int32_t kFrameY = 1000;
constexpr int32_t kFrameWidth = 4000;
constexpr int32_t kFrameHeight = 2000;
constexpr int32_t kSizeTenths = 105;
constexpr uint32_t kWhite = 0xFFFFFF;

class TextTypingRoadTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    BwZemaReset();
    pane = activePane;
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
  }
  void TearDown() override {
    doc->SetInputMode(1);
    BwZemaReset();
    UndoViewTest::TearDown();
  }

  void EC(int number) {
    shared::OwnedScriptValue ignored;
    ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored),
              0);
  }
  // Fed messages handled as the host's loop handles them: key-downs give
  // their characters.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    Pump();
    BwFeedKey(key, false);
    Pump();
  }
  static void Type(const char* capitals) {
    BwFeedKey(VK_SHIFT, true);
    Pump();
    for (const char* c = capitals; *c; ++c) Key(static_cast<BYTE>(*c));
    BwFeedKey(VK_SHIFT, false);
    Pump();
  }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;
};

}  // namespace

TEST_F(TextTypingRoadTest, ClickTypeCommitAndEndGiveTwoLinesOnScreenAndOneUndoGivesTheFrameBack) {
  ASSERT_EQ(pane->GetZoom(), 1000);
  ASSERT_EQ(pane->DocToClientX(roadtest::kPageCorner), 0);
  ASSERT_EQ(pane->DocToClientY(roadtest::kPageCorner), 0);
  // The empty horizontal 10.5 pt frame, drawn as a user draws a figure.
  doc->GetCharStyle()->m_charSize = kSizeTenths;
  doc->GetTextFrameStyle()->m_values.kumi = 1;
  CTextFrameEditor maker(doc);
  maker.ApplyTextSetup();
  const int32_t left = roadtest::kPageCorner + kFrameX;
  const int32_t top = roadtest::kPageCorner + kFrameY;
  const std::vector<uint8_t> record =
      maker.CreateFrameRecord(FDMRECT{left, top, left + kFrameWidth, top + kFrameHeight}, 0);
  ASSERT_FALSE(record.empty());
  ASSERT_EQ(shared::ReadU16LE(record.data() + 36) & 7, 1);  // horizontal writing
  Draw(record);
  const int frame = doc->GetFigureCount(page) - 1;
  const std::vector<std::vector<uint8_t>> before = PageRecords(page);
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  road.Repaint();

  EC(5001);
  ASSERT_EQ(doc->GetInputModeType(), 50);
  auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
  ASSERT_NE(mode, nullptr);
  ASSERT_FALSE(mode->IsOpen());
  road.Click(road.X(kFrameX + 300), road.Y(kFrameY + 300));
  ASSERT_TRUE(mode->IsOpen());
  EXPECT_EQ(mode->OpenFrameIndex(), frame);

  Type("ABC");
  Key(VK_RETURN);
  Type("DEF");
  BwZemaQueueResult(pane->m_hWnd, u"日本語", 3);
  Pump();
  EXPECT_EQ(textmaker::TextOf(mode), u"ABC\rDEF日本語");
  const int groups = Manager()->GetActiveList()->GetGroupCount();
  EC(5005);
  EXPECT_FALSE(mode->IsOpen());
  ASSERT_EQ(Manager()->GetActiveList()->GetGroupCount(), groups + 1);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 50);

  // The stored frame holds the two lines.
  CTextFrameEditor reader(doc);
  ASSERT_TRUE(reader.OpenFrameAt(page, frame, 3));
  EXPECT_EQ(textmaker::TextOf(&reader), u"ABC\rDEF日本語");
  EXPECT_EQ(reader.LineCount(), 2);
  reader.EndEditing(3);

  // On the screen: ink inside the frame in two rows of text.
  road.Repaint();
  const testsupport::Picture shown = road.Written("text_typing_road.png");
  std::vector<bool> inkRows;
  for (int y = road.Y(kFrameY) + 1; y < road.Y(kFrameY + kFrameHeight) - 1; ++y) {
    bool ink = false;
    for (int x = road.X(kFrameX) + 1; x < road.X(kFrameX + kFrameWidth) - 1; ++x) {
      ink = ink || road.Pixel(shown, x, y) != kWhite;
    }
    inkRows.push_back(ink);
  }
  int bands = 0;
  for (size_t i = 0; i < inkRows.size(); ++i) bands += inkRows[i] && (i == 0 || !inkRows[i - 1]);
  EXPECT_EQ(bands, 2);

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}
