// The text fields' editor with a long text: 100,000 characters in 1,000
// lines of mixed Japanese and Latin set into a multi-line editor that wraps
// them, then one character typed at the end, against measuring every
// character of the same text with the text library alone. Setting the
// text measures and lays out every line and typing lays out the last
// paragraph again, so it may take longer, but not more than 4 times. Each
// value is the median of its runs.
#include <cstdio>
#include <string>
#include <vector>

#include "BenchText.h"
#include "BenchTiming.h"
#include "TextEngine.h"
#include "bwtex/TexFont.h"

namespace {

constexpr int kLines = 1000;
constexpr int kLineCharacters = 98;  // and "\r\n": 100 each
constexpr int kRuns = 5;
constexpr double kTarget = 4.0;

std::u16string LongText() {
  std::u16string line = bench::MixedText(kLineCharacters);
  for (char16_t& c : line) {
    if (c == u'\r') c = u' ';
  }
  std::u16string text;
  for (int i = 0; i < kLines; ++i) text += line + u"\r\n";
  return text;
}

}  // namespace

int main() {
  const std::u16string text = LongText();
  std::vector<double> engine;
  std::vector<double> alone;
  long long sink = 0;
  for (int run = 0; run < kRuns; ++run) {
    engine.push_back(bench::Milliseconds([&] {
      CBxTextEngine editor(nullptr);
      editor.SetMultiLine(TRUE);
      editor.SetMaxLength(0xFFFF);
      editor.Resize(400, 300);
      editor.SetText(text, FALSE);
      editor.SetCaret(-1, -1);
      editor.Char(u'x');
      sink += editor.CharacterCount();
    }));
    alone.push_back(bench::Milliseconds([&] {
      uint8_t description[kTexFontDescriptionBytes] = {};
      TexInitFontDesc(description);
      for (char16_t c : text) sink += TexGetCharWidth1024(description, c);
    }));
  }
  const double measured = bench::Median(engine);
  const double peer = bench::Median(alone);
  std::printf("editor set and type %.1f ms  text library measuring %.1f ms  (%lld)\n", measured,
              peer, sink % 10);
  bench::PrintRatio(measured, peer, kTarget);
  return 0;
}
