// An open text frame redrawn by the text-frame editor against the figure
// store drawing the same frame closed: one frame of 20,000 mixed Japanese
// and Latin characters with some decorated runs, written into a store's
// page, drawn by FdmDrawView and, opened by an editor on the same store,
// by RedrawFrameInPane into a pane with the same mapping onto a bitmap of
// the same size. The editor lays out every line's slots again as it draws
// and draws characters in batches of one style, so it may take longer, but
// not more than 1.5 times. The program prints both times and the ratio.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "shared/PageSetRecord.h"
#include "text/StoreTextFrameEditor.h"
#include "text/TextFramePane.h"
#include "win/Gdi.h"
#include "win/Paint.h"

using bench::Median;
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
constexpr int kMargin = 16;  // pixels right of and below the frame

// Mixed text: Japanese phrases and Latin words, a paragraph end now and
// then.
std::u16string MixedText(int count) {
  const std::u16string pieces[] = {u"日本語の文章を組む。", u"Latin words ",     u"かなとカナ、",
                                   u"and digits 2024 ",     u"「括弧」で囲む。", u"layout "};
  std::u16string text;
  for (int i = 0; static_cast<int>(text.size()) < count; ++i) {
    text += pieces[i % 6];
    if (i % 60 == 59) text += u"\r";
  }
  text.resize(static_cast<size_t>(count));
  return text;
}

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

// The frame's record: its rectangle, size, spacing, fonts; the text with
// every 40th character underlined and every 97th reversed.
void WriteFrame(CStoreTextFrameEditor& editor, const std::u16string& text) {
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

}  // namespace

int main() {
  HFDM store = FdmCreateStore();
  shared::PageSetRecord pageSet{};
  FdmCreatePageSet(store, reinterpret_cast<FDMPAGESET*>(&pageSet), 3, 0);
  const std::u16string text = MixedText(kFrameCharacters - 1);
  {
    CStoreTextFrameEditor writer(nullptr, store, &pageSet);
    writer.SetPageSlot(kPage);
    WriteFrame(writer, text);
    if (writer.StoreFrameText(0) != 0) {
      std::fprintf(stderr, "the frame could not be stored\n");
      return 1;
    }
  }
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

  CStoreTextFrameEditor reader(nullptr, store, &pageSet);
  reader.SetPageSlot(kPage);
  if (reader.ReadFrameRecordAt(0, kPage) != 1 || reader.LoadFrameText() != 0) {
    std::fprintf(stderr, "the frame could not be read back\n");
    return 1;
  }
  reader.Reflow(1, 0, reader.CharCount() + 1, 0);
  ViewPane pane(store, view);
  const RECT all{0, 0, width, height};
  auto clear = [&] { FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); };

  std::vector<double> stored;
  std::vector<double> open;
  // A first pass of each warms the font caches.
  clear();
  FdmDrawView(store, view);
  clear();
  reader.RedrawFrameInPane(&pane, dc);
  for (int run = 0; run < kRuns; ++run) {
    clear();
    stored.push_back(Milliseconds([&] { FdmDrawView(store, view); }));
    clear();
    open.push_back(Milliseconds([&] { reader.RedrawFrameInPane(&pane, dc); }));
  }
  const double s = Median(stored);
  const double o = Median(open);
  std::printf("%-44s %10s\n", "work", "ms");
  std::printf("%-44s %10.2f\n", "store draws the closed frame (FdmDrawView)", s);
  std::printf("%-44s %10.2f\n", "editor redraws the open frame", o);
  std::printf("ratio %.2f (%d lines, %d characters); target: within %.1f times: %s\n", o / s,
              reader.LineCount(), reader.CharCount(), kTargetRatio,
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
