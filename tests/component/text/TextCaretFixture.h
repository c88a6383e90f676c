// An editor with a document that answers its pane, its screen-updating
// switch and its mode and records the style reports, and a pane over a
// window of its own whose client pixels are tenths of document units.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "TextEngineFixture.h"
#include "shared/ByteOrder.h"
#include "text/TextFramePane.h"
#include "win/Caret.h"
#include "win/Window.h"

inline constexpr int kPixel = 10;  // document units per client pixel of the test pane

// A pane whose client pixels are tenths of document units, over a window
// of its own.
class TestPane final : public ITextFramePane {
 public:
  explicit TestPane(HWND window) : window_(window) {}
  HWND TextPaneWindow() const override { return window_; }
  int TextPanePage() const override { return 1; }
  uint16_t TextPaneViewPlanes() const override { return 1; }
  POINT TextPaneDocToClient(int32_t x, int32_t y) const override {
    return {(x - origin.x) / scale, (y - origin.y) / scale};
  }
  void TextPaneBackground(COLORREF* colour, COLORREF* contrast) const override {
    *colour = background;
    *contrast = background == 0 ? 0xFFFFFF : 0;
  }
  // A pane that scrolls shows width x height pixels from origin and
  // keeps the requests it had.
  FDMRECT TextPaneVisibleRect() const override {
    if (!scrolls) return FDMRECT{};
    return FDMRECT{origin.x, origin.y, origin.x + width * scale, origin.y + height * scale};
  }
  void TextPaneScrollRequest(int code, int32_t amount) override {
    requests.push_back({code, amount});
    switch (code) {
      case kScrollJumpY:
        origin.y = std::max(0, amount);
        break;
      case kScrollUp:
        origin.y = std::max(0, origin.y - amount);
        break;
      case kScrollDown:
        origin.y += amount;
        break;
      case kScrollJumpX:
        origin.x = std::max(0, amount);
        break;
      case kScrollLeft:
        origin.x = std::max(0, origin.x - amount);
        break;
      case kScrollRight:
        origin.x += amount;
        break;
    }
  }
  COLORREF background = 0xFFFFFF;
  int scale = kPixel;
  bool scrolls = false;
  int width = 400;
  int height = 400;
  POINT origin{0, 0};
  std::vector<std::pair<int, int32_t>> requests;
  int displayMode = 0;
  int TextPaneDisplayMode() const override { return displayMode; }

 private:
  HWND window_;
};

// The document the editor asks for its pane, its screen-updating switch
// and its mode, and which records the style reports.
class CaretDocument final : public ITextFrameDocument {
 public:
  HFDM FigureStore() const override { return nullptr; }
  shared::PageSetRecord* EditablePageSet() override { return nullptr; }
  int GetCurrentPage() const override { return 1; }
  void SetCurrentPage(int) override {}
  int GetBackPageCount() const override { return 0; }
  int GetNormalPageCount() const override { return 1; }
  int AppendFigureTo(const shared::PageSetRecord*, int, uint8_t*) override { return 0; }
  CCharStyle* GetCharStyle() override { return nullptr; }
  CTextFrameStyle* GetTextFrameStyle() override { return nullptr; }
  bool IsScreenUpdating() const override { return updating; }
  ITextFramePane* TextPaneOfWindow(HWND window) override {
    return pane && pane->TextPaneWindow() == window ? pane : nullptr;
  }
  bool IsTextEditingMode() const override { return textMode; }
  ITextFramePane* ActiveTextPane() override { return active; }
  bool IsEditDisplay() const override { return editDisplay; }
  void ForEachTextPane(const std::function<void(ITextFramePane*)>& visit) override {
    for (ITextFramePane* p : panes) visit(p);
  }
  void NotifyInputStyleChanged(uint32_t changed) override { reports.push_back(changed); }
  // The rectangles invalidated in every pane; the update runs paint, as
  // the panes' paint would.
  void InvalidateAllPanes(const FDMRECT& rect) override { invalidated.push_back(rect); }
  void UpdateAllPaneWindows() override {
    if (paint) paint();
  }
  // No host here: a question takes its preset answer; its message is kept.
  LONG FireInquire(LONG message, LONG, LONG initialResult,
                   std::initializer_list<const char16_t*>) override {
    inquiries.push_back(message);
    return initialResult;
  }

  bool updating = true;
  bool textMode = true;
  ITextFramePane* pane = nullptr;
  ITextFramePane* active = nullptr;
  bool editDisplay = true;
  std::vector<ITextFramePane*> panes;
  std::vector<uint32_t> reports;
  std::vector<LONG> inquiries;
  std::vector<FDMRECT> invalidated;
  std::function<void()> paint;
};

inline constexpr uint32_t kPointOnly = 1u << 1;

inline LRESULT PlainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

class TextCaretTest : public TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainWindowProc;
    wc.lpszClassName = u"BwTextCaretTestPane";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, u"BwTextCaretTestPane", u"", WS_VISIBLE, 0, 0, 400, 400, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    pane_ = std::make_unique<TestPane>(window_);
    document_.pane = pane_.get();
    SetDirection(1);  // horizontal writing
    ASSERT_TRUE(editor->BeginEditing());
  }
  void TearDown() override {
    editor->RemoveCaret();
    DestroyWindow(window_);
    UnregisterClassW(u"BwTextCaretTestPane", nullptr);
    TextEngineTest::TearDown();
  }
  std::unique_ptr<CTextFrameEditor> MakeEditor() override {
    return std::make_unique<CTextFrameEditor>(&document_);
  }
  // The text laid out in the frame, with the caret at its start.
  void Lay(std::u16string_view text) {
    SetText(text);
    editor->Reflow(1, 0, editor->CharCount() + 1, 0);
    editor->SetCaret(1, 1);
  }
  // text laid out with one attribute record for every unit, each unit in
  // the default font of its class.
  void LayEach(std::u16string_view text, const std::vector<std::array<uint8_t, 20>>& attrs) {
    SetText(u"");
    std::vector<uint8_t> a;
    std::vector<uint8_t> f;
    for (size_t i = 0; i < text.size(); ++i) {
      a.insert(a.end(), attrs[i].begin(), attrs[i].end());
      uint8_t font[4] = {};
      shared::PutI16LE(font, static_cast<int16_t>(editor->DefaultFontForClass(text[i])));
      f.insert(f.end(), font, font + 4);
    }
    ASSERT_EQ(
        editor->InsertRange(1, static_cast<int>(text.size()), text.data(), a.data(), f.data()),
        static_cast<int>(text.size()));
    editor->Reflow(1, 0, editor->CharCount() + 1, 0);
  }
  int Start(int line) const { return editor->Line(line).start; }
  const textcaret::TextCaret& Caret() const { return editor->CaretRecord(); }
  void SetLineSpacing(int spacing) { shared::PutU16LE(editor->WorkRecord() + 48, spacing); }
  void SetDirection(int direction) {
    uint8_t* word = editor->WorkRecord() + 36;
    shared::PutU16LE(word, static_cast<uint16_t>((shared::ReadU16LE(word) & ~7u) | direction));
  }

  CaretDocument document_;
  HWND window_ = nullptr;
  std::unique_ptr<TestPane> pane_;
};
