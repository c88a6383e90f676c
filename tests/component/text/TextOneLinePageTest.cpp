// A one-line frame that follows its text grows no further than its page:
// its line is laid out within the room the page leaves it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "UndoFixture.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"

namespace {

constexpr int kLineSizeTenths = 120;
constexpr uint16_t kOneLineDirection = 2;
constexpr int kAnchorShift = 10;
constexpr uint8_t kFollowsText = 1;

class TextOneLinePageTest : public undotest::UndoViewTest {
 protected:
  // A one-line frame of the text on the page, written by the editor.
  int AddFrame(const FDMRECT& rect, int anchor, const std::u16string& text) {
    CTextFrameEditor maker(doc);
    uint8_t* r = maker.WorkRecord();
    r[0] = 1;
    shared::PutU16LE(r + 2, 0x6016);
    const int32_t corners[4] = {rect.left, rect.top, rect.right, rect.bottom};
    for (int i = 0; i < 4; ++i) shared::PutI32LE(r + 8 + 4 * i, corners[i]);
    shared::PutU16LE(r + 36, static_cast<uint16_t>(kOneLineDirection | anchor << kAnchorShift));
    shared::PutI16LE(r + 42, -2);
    shared::PutI16LE(r + 46, -3);
    shared::PutU16LE(r + 52, static_cast<uint16_t>(TenthPointToInternal(kLineSizeTenths)));
    shared::PutU16LE(r + 54, 1);
    r[62] = kFollowsText;
    std::array<uint8_t, kTexFontDescriptionBytes> face{};
    EXPECT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"ＭＳ 明朝,標準"), face.data()), 1);
    int id = -1;
    EXPECT_EQ(maker.AddFont(face.data(), &id), 1);
    shared::PutI16LE(r + 40, 0);
    shared::PutI16LE(r + 44, 0);
    std::array<uint8_t, textstore::kAttributeBytes> a{};
    shared::PutU16LE(a.data() + textstore::kAttrSizeAt,
                     static_cast<uint16_t>(TenthPointToInternal(kLineSizeTenths)));
    uint8_t font[4] = {};
    maker.SetCurrentAttributes(a.data(), font);
    maker.ResetText();
    std::vector<uint8_t> attrs;
    std::vector<uint8_t> fonts(text.size() * 4, 0);
    for (size_t i = 0; i < text.size(); ++i) attrs.insert(attrs.end(), a.begin(), a.end());
    EXPECT_EQ(maker.InsertRange(1, static_cast<int>(text.size()), text.data(), attrs.data(),
                                fonts.data()),
              static_cast<int>(text.size()));
    maker.SetPageSlot(page);
    const int index = doc->GetFigureCount(page);
    EXPECT_EQ(maker.StoreFrameText(index), 0);
    return index;
  }
  FDMRECT StoredRect(int frame) {
    const std::vector<uint8_t> record = PageRecords(page).at(static_cast<size_t>(frame));
    return {shared::ReadI32LE(record.data() + 8), shared::ReadI32LE(record.data() + 12),
            shared::ReadI32LE(record.data() + 16), shared::ReadI32LE(record.data() + 20)};
  }
};

}  // namespace

// Opened and written back, the frame is laid out: from its start it reaches
// the page's right edge at most, from its end the page's left edge.
TEST_F(TextOneLinePageTest, AOneLineFrameGrowsNoFurtherThanItsPage) {
  FDMRECT paper{};
  ASSERT_NE(doc->GetPageRect(&paper, 0), nullptr);
  const std::u16string text(60, u'字');
  struct Case {
    int anchor;
    FDMRECT rect;
  } cases[] = {
      {0, {paper.right - 1000, paper.top + 1000, paper.right - 900, paper.top + 1300}},
      {2, {paper.left + 900, paper.top + 1000, paper.left + 1000, paper.top + 1300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    const int frame = AddFrame(c.rect, c.anchor, text);
    CTextFrameEditor worker(doc);
    ASSERT_TRUE(worker.OpenFrameAt(page, frame, 1));
    // The line holds fewer characters than the text.
    EXPECT_LT(worker.Line(2).start, worker.CharCount());
    worker.EndEditing(1);
    const FDMRECT fitted = StoredRect(frame);
    if (c.anchor == 0) {
      EXPECT_EQ(fitted.left, c.rect.left);
      EXPECT_LE(fitted.right, paper.right);
      EXPECT_GT(fitted.right, paper.right - 300);
    } else {
      EXPECT_EQ(fitted.right, c.rect.right);
      EXPECT_GE(fitted.left, paper.left);
      EXPECT_LT(fitted.left, paper.left + 300);
    }
  }
}
