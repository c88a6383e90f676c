// A horizontal and a vertical open frame drawn whole into a pane, with
// underlined, bordered, reversed, turned, scaled, slanted and shaded
// characters, two columns with a rule and the edit marks, compared pixel for
// pixel with the reference picture (BW_UPDATE_PICTURES=1 writes it anew).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ReferencePicture.h"
#include "TextCaretFixture.h"
#include "TextPaneCanvas.h"

namespace {

using Attrs = std::array<uint8_t, 20>;

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00A000;
constexpr COLORREF kBlue = 0xFF0000;

class TextFramePictureTest : public TextCaretTest {
 protected:
  static Attrs Plain() { return textengine::Attributes(textengine::kSize); }
  static Attrs With(int at, uint8_t value, COLORREF decoration = 0) {
    Attrs a = Plain();
    a[static_cast<size_t>(at)] = value;
    shared::PutU32LE(a.data() + textstore::kAttrDecoColourAt, decoration);
    return a;
  }
  // The text of both frames: underlined, bordered, reversed, turned,
  // narrow, tall, slanted and shaded characters and a paragraph end.
  void LayDecoratedText() {
    Attrs reversed = With(textstore::kAttrRotationAt, 0x80);
    shared::PutU32LE(reversed.data() + textstore::kAttrColourAt, kGreen);
    LayEach(u"一二三四五六七八\r九十",
            {With(0, 1, kBlue), With(0, 1, kBlue), With(1, 2, kRed), With(1, 2, kRed), reversed,
             With(textstore::kAttrRotationAt, 18), With(textstore::kAttrHScaleAt, 1),
             With(textstore::kAttrVScaleAt, 15), Plain(), With(textstore::kAttrItalicAt, 3 << 4),
             With(2, 2 << 2, kBlue)});
  }
  void Frame(int direction, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    SetDirection(direction);
    SetRect(left, top, right, bottom);
    uint8_t* r = editor->WorkRecord();
    shared::PutU16LE(r + 54, 2);    // two columns
    shared::PutU16LE(r + 56, 100);  // apart by 100 units
    r[58] = 50;                     // a rule half the column high
    r[59] = 1;                      // of rule kind 1
    LayDecoratedText();
  }
  testsupport::Picture Picture() const {
    testsupport::Picture picture{canvas_.width(), canvas_.height(), {}};
    for (int y = 0; y < canvas_.height(); ++y) {
      for (int x = 0; x < canvas_.width(); ++x) {
        const COLORREF c = canvas_.Pixel(x, y);
        picture.pixels.push_back((uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) |
                                 GetBValue(c));
      }
    }
    return picture;
  }

  PaneCanvas canvas_;
};

TEST_F(TextFramePictureTest, AHorizontalAndAVerticalFrameMatchTheirReferencePicture) {
  document_.active = pane_.get();
  canvas_.Make(420, 280);
  Frame(1, 300, 300, 1900, 1300);
  editor->RedrawFrameInPane(pane_.get(), canvas_.dc());
  Frame(0, 2300, 300, 3900, 2500);
  editor->RedrawFrameInPane(pane_.get(), canvas_.dc());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Picture(), "textframe/open-frames.png"));
}

// A stored superscript group of three parts between two full-size
// characters, in a horizontal and in a vertical frame: the half-size "乙丙"
// (type 7) stands on the line's reference, "丁" (type 4) is centred half a
// size past it and "戊己" (type 1) hangs a size past it, the three in the
// room of the widest part. The header holds the layout values the
// superscript command works out for such parts (the width of the widest
// part, the largest size, each part moved off the one before just as far
// as it would overlap).
TEST_F(TextFramePictureTest, AStackedSuperscriptGroupMatchesItsReferencePicture) {
  document_.active = pane_.get();
  pane_->scale = 4;
  canvas_.Make(300, 260);
  constexpr int kSmall = textengine::kSize / 2;
  const Attrs small = textengine::Attributes(kSmall);
  constexpr char16_t kWidth = 2 * kSmall;
  constexpr char16_t kLargest = kSmall;
  std::u16string text = u"甲";
  text += std::u16string{28,     16,         39,     kWidth, kLargest, 0, 0,  0,
                         0x0702, kSmall / 2, 0x0401, kSmall, 0x0102,   5, 16, 28};
  text += u"乙丙丁戊己";
  text += u"\x1D\x05\x1D";
  text += u"庚";
  std::vector<Attrs> attrs(text.size(), small);
  attrs.front() = Plain();
  attrs.back() = Plain();
  for (const auto& [direction, rect] :
       std::vector<std::pair<int, FDMRECT>>{{1, {60, 60, 660, 460}}, {0, {760, 60, 1160, 1000}}}) {
    SCOPED_TRACE(direction);
    SetDirection(direction);
    SetRect(rect.left, rect.top, rect.right, rect.bottom);
    LayEach(text, attrs);
    editor->RedrawFrameInPane(pane_.get(), canvas_.dc());
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Picture(), "textframe/stacked-group.png"));
}

}  // namespace
