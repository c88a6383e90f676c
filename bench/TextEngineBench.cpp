// The text fields' editor with a long text: 65,000 characters in 1,000
// lines of mixed Japanese and Latin set into a multi-line editor that wraps
// them, then one character typed at the end, against measuring every
// character of the same text with the text library alone. 65,000 is near
// the most an editor holds (its limit stops at 0xFFFF characters, a line
// break counting two), so the whole text and the typed character go in.
// Setting the text measures and lays out every line and typing lays out the
// last paragraph again, so it may take longer, but not more than 4 times.
// Each value is the median of its runs.
#include <cstdio>
#include <string>
#include <vector>

#include "BenchText.h"
#include "BenchTiming.h"
#include "TextEngine.h"
#include "bwtex/TexFont.h"

namespace {

constexpr int kLines = 1000;
constexpr int kLineCharacters = 63;  // and "\r\n": 65 each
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
  LONG held = 0;
  for (int run = 0; run < kRuns; ++run) {
    engine.push_back(bench::Milliseconds([&] {
      CBxTextEngine editor(nullptr);
      editor.SetMultiLine(TRUE);
      editor.SetMaxLength(0xFFFF);
      editor.Resize(400, 300);
      editor.SetText(text, FALSE);
      editor.SetCaret(-1, -1);
      editor.Char(u'x');
      held = editor.CharacterCount();
    }));
    alone.push_back(bench::Milliseconds([&] {
      uint8_t description[kTexFontDescriptionBytes] = {};
      TexInitFontDesc(description);
      for (char16_t c : text) sink += TexGetCharWidth1024(description, c);
    }));
  }
  // The whole text and the typed character must be in the editor, or the
  // run measured less than it claims.
  const auto expected = static_cast<LONG>(text.size()) + 1;
  if (held != expected) {
    std::printf("editor holds %ld of %ld characters  MISSED (text not taken whole)\n",
                static_cast<long>(held), static_cast<long>(expected));
    return 1;
  }
  const double measured = bench::Median(engine);
  const double peer = bench::Median(alone);
  std::printf("editor set and type %.1f ms  text library measuring %.1f ms  (%lld)\n", measured,
              peer, sink % 10);
  bench::PrintRatio(measured, peer, kTarget);
  return 0;
}
