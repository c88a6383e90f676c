// An open text frame redrawn by the text-frame editor against the figure
// store drawing the same frame closed: one frame of 20,000 mixed Japanese
// and Latin characters with some decorated runs, laid out by the editor,
// drawn open by RedrawFrameInPane and, stored with the same lines on a
// store's page (its text in the page set's text block, as a frame of that
// length is kept), drawn by FdmDrawView into the same bitmap with the same
// mapping. The editor lays out every line's slots again as it draws
// and draws characters in batches of one style, so it may take longer, but
// not more than 1.5 times. The program prints both times and the ratio.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchText.h"
#include "BenchTiming.h"
#include "FrameRecords.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "shared/PageSetRecord.h"
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"
#include "win/Gdi.h"
#include "win/Paint.h"

using bench::Median;
using bench::MixedText;
using bench::Milliseconds;

namespace {

constexpr int kFrameCharacters = 20000;
constexpr int kRuns = 5;
constexpr double kTargetRatio = 1.5;
constexpr int kPage = 1;
constexpr int kSize = 100;
constexpr int32_t kFrameRight = 30000;
constexpr int32_t kFrameBottom = 32000;
// A pane at a quarter of 1:1 (the store's zoom against its resolution).
constexpr int kResolution = 1000;
constexpr int kZoom = 250;
constexpr int kMargin = 16;     // pixels right of and below the frame
constexpr int kSampleStep = 4;  // every fourth pixel across and down

// The pane the editor draws into: the store view's own mapping.
class ViewPane final : public ITextFramePane {
 public:
  ViewPane(HFDM store, int view) : store_(store), view_(view) {}
  HWND TextPaneWindow() const override { return nullptr; }
  int TextPanePage() const override { return kPage; }
  uint16_t TextPaneViewPlanes() const override { return 1; }
  POINT TextPaneDocToClient(int32_t x, int32_t y) const override {
    return POINT{FdmMapX(store_, view_, x), FdmMapY(store_, view_, y)};
  }
  void TextPaneBackground(COLORREF* colour, COLORREF* contrast) const override {
    *colour = 0xFFFFFF;
    *contrast = 0;
  }

 private:
  HFDM store_;
  int view_;
};

// Character i is underlined in runs of six every 40, reversed every 97th.
bool Underlined(size_t i) { return i % 40 < 6; }
bool Reversed(size_t i) { return i % 97 == 0; }

// The frame in the editor: its rectangle, size, spacing, fonts and text,
// laid out.
void WriteFrame(CTextFrameEditor& editor, const std::u16string& text) {
  uint8_t* r = editor.WorkRecord();
  shared::PutU16LE(r + 2, 0x6016);
  shared::PutI32LE(r + 16, kFrameRight);
  shared::PutI32LE(r + 20, kFrameBottom);
  shared::PutU16LE(r + 36, 1);
  shared::PutU16LE(r + 48, 50);
  shared::PutU16LE(r + 52, kSize);
  shared::PutU16LE(r + 54, 1);
  std::array<uint8_t, kTexFontDescriptionBytes> d{};
  int id = 0;
  TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"ＭＳ 明朝"), d.data());
  editor.AddFont(d.data(), &id);
  TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"DejaVu Serif"), d.data());
  editor.AddFont(d.data(), &id);
  shared::PutI16LE(r + 40, 0);
  shared::PutI16LE(r + 42, -2);
  shared::PutI16LE(r + 44, 1);
  shared::PutI16LE(r + 46, -3);
  std::array<uint8_t, 20> plain{};
  shared::PutU16LE(plain.data() + 6, kSize);
  uint8_t font[4] = {};
  editor.SetCurrentAttributes(plain.data(), font);
  editor.ResetText();
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> fonts;
  for (size_t i = 0; i < text.size(); ++i) {
    std::array<uint8_t, 20> a = plain;
    if (i % 40 < 6) a[0] = 1;      // underlined runs
    if (i % 97 == 0) a[3] = 0x80;  // a reversed character
    attrs.insert(attrs.end(), a.begin(), a.end());
    uint8_t f[4] = {};
    shared::PutI16LE(f, static_cast<int16_t>(editor.DefaultFontForClass(text[i])));
    fonts.insert(fonts.end(), f, f + 4);
  }
  editor.InsertRange(1, static_cast<int>(text.size()), text.data(), attrs.data(), fonts.data());
  editor.Reflow(1, 0, editor.CharCount() + 1, 0);
}

// The same frame as the store keeps it closed: the editor's characters,
// fonts and line records, the text in the page set's text block.
void StoreFrame(HFDM store, const FDMPAGESET& set, CTextFrameEditor& editor) {
  using namespace fdmframetest;
  FullText text;
  const int positions = editor.CharCount() + 2;
  text.units.resize(static_cast<size_t>(positions));
  editor.ReadChars(0, positions, text.units.data());
  for (int p = 0; p < positions; ++p) {
    Attributes a;
    a.size = kSize;
    const size_t i = static_cast<size_t>(p - 1);
    a.underline = p >= 1 && Underlined(i) ? 1 : 0;
    a.reverse = p >= 1 && Reversed(i);
    text.attributes.push_back(a);
    uint8_t font[4] = {};
    editor.ReadRange(p, 1, nullptr, nullptr, font);
    text.fonts.push_back(shared::ReadI16LE(font));
  }
  text.table = {Font{0, u"ＭＳ 明朝"}, Font{1, u"DejaVu Serif"}};
  for (int l = 0; l <= editor.LineCount() + 1; ++l) {
    const textlayout::TextLineRecord& r = editor.Line(l);
    text.lines.push_back(StoredLineRecord{r.start, r.offset, r.startX, r.limitX, r.ascent, r.height,
                                          r.pitch, r.endX, r.flags & textlayout::kLineColumnMask,
                                          (r.flags & textlayout::kLineSpread) != 0});
  }
  TextFrameSetup setup;
  setup.rect = FDMRECT{0, 0, kFrameRight, kFrameBottom};
  setup.composition = shared::ReadU16LE(editor.WorkRecord() + 36);
  setup.lineSpacing = shared::ReadU16LE(editor.WorkRecord() + 48);
  setup.latin = Font{1, u"DejaVu Serif"};
  const Rec frame = FullTextFrame(setup, text, false, AppendTextArea(set, text));
  FdmSelectEditPage(store, &set, kPage);
  FdmAppendFigure(store, frame.bytes.data());
}

}  // namespace

int main() {
  HFDM store = FdmCreateStore();
  shared::PageSetRecord pageSet{};
  FdmCreatePageSet(store, reinterpret_cast<FDMPAGESET*>(&pageSet), 3, 0);
  const std::u16string text = MixedText(kFrameCharacters - 1);
  CTextFrameEditor editor(nullptr);
  WriteFrame(editor, text);
  StoreFrame(store, *reinterpret_cast<const FDMPAGESET*>(&pageSet), editor);
  // A view of the page with its mapping, and a bitmap of the frame's size
  // both draw on.
  const int view = FdmOpenView(store, reinterpret_cast<const FDMPAGESET*>(&pageSet));
  FdmOrd130(store, view, kResolution, kResolution);
  FdmSetViewTransform(store, view, kPage, 0, 0, kZoom, kZoom);
  const int width = FdmMapX(store, view, kFrameRight) + kMargin;
  const int height = FdmMapY(store, view, kFrameBottom) + kMargin;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ before = SelectObject(dc, bitmap);
  FdmSetDC(store, dc);

  ViewPane pane(store, view);
  const RECT all{0, 0, width, height};
  auto clear = [&] { FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); };

  std::vector<double> stored;
  std::vector<double> open;
  // A first pass of each warms the font caches.
  clear();
  FdmDrawView(store, view);
  clear();
  editor.RedrawFrameInPane(&pane, dc);
  for (int run = 0; run < kRuns; ++run) {
    clear();
    stored.push_back(Milliseconds([&] { FdmDrawView(store, view); }));
    clear();
    open.push_back(Milliseconds([&] { editor.RedrawFrameInPane(&pane, dc); }));
  }
  // Both drew the text: the inked share of a sample of the bitmap's pixels.
  auto inked = [&] {
    int n = 0;
    for (int y = 0; y < height; y += kSampleStep) {
      for (int x = 0; x < width; x += kSampleStep) n += GetPixel(dc, x, y) != 0xFFFFFF;
    }
    return n;
  };
  clear();
  FdmDrawView(store, view);
  const int storeInk = inked();
  clear();
  editor.RedrawFrameInPane(&pane, dc);
  const int editorInk = inked();
  const double s = Median(stored);
  const double o = Median(open);
  std::printf("%-44s %10s\n", "work", "ms");
  std::printf("%-44s %10.2f\n", "store draws the closed frame (FdmDrawView)", s);
  std::printf("%-44s %10.2f\n", "editor redraws the open frame", o);
  std::printf("inked sample pixels: store %d, editor %d\n", storeInk, editorInk);
  std::printf("ratio %.2f (%d lines, %d characters); target: within %.1f times: %s\n", o / s,
              editor.LineCount(), editor.CharCount(), kTargetRatio,
              o / s <= kTargetRatio ? "met" : "NOT met");

  FdmReleaseDC(store);
  FdmCloseView(store, view);
  SelectObject(dc, before);
  DeleteObject(bitmap);
  DeleteDC(dc);
  FdmRefreshPageInfo(store, reinterpret_cast<FDMPAGESET*>(&pageSet));
  for (uint32_t block : pageSet.blocks) MiscBlockFree(block);
  FdmDestroyStore(store);
  return 0;
}
