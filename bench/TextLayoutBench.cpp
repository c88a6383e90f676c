// The text frames' line layout against HarfBuzz: a frame of 20,000 mixed
// Japanese and Latin characters, and five such frames (100,000
// characters), laid out whole by the text-frame editor, timed against
// hb_shape of the same text alone, run by run in the same faces (IPA
// Mincho for the Japanese runs, DejaVu Serif for the Latin ones). Layout
// measures, breaks, spreads and places every line besides, so it may take
// longer, but not more than 3 times. The program prints both times and
// the ratio.
#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"

#include "BenchText.h"

namespace {

using bench::MixedText;

using Clock = std::chrono::steady_clock;

constexpr int kFrameCharacters = 20000;
constexpr int kFrames[] = {1, 5};
constexpr int kRepeats = 5;
constexpr double kTargetRatio = 3.0;
constexpr int kSize = 100;

bool IsLatin(char16_t c) { return c < 0x2000; }

struct Faces {
  hb_font_t* japanese;
  hb_font_t* latin;
};

hb_font_t* FontOf(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  FcPatternGetString(match, FC_FILE, 0, &file);
  hb_blob_t* blob = hb_blob_create_from_file(reinterpret_cast<const char*>(file));
  FcPatternDestroy(match);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return font;
}

// hb_shape of the text run by run; the sum of the advances, so the work
// cannot be left out.
int64_t Shape(const Faces& faces, const std::u16string& text, hb_buffer_t* buffer) {
  int64_t sum = 0;
  for (size_t at = 0; at < text.size();) {
    const bool latin = IsLatin(text[at]);
    size_t end = at;
    while (end < text.size() && IsLatin(text[end]) == latin && text[end] != u'\r') ++end;
    if (end == at) ++end;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data() + at),
                        static_cast<int>(end - at), 0, static_cast<int>(end - at));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(latin ? faces.latin : faces.japanese, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_position_t* p = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) sum += p[i].x_advance;
    at = end;
  }
  return sum;
}

// An editor holding a frame of text, ready to lay out.
std::unique_ptr<CTextFrameEditor> FrameOf(const std::u16string& text) {
  auto editor = std::make_unique<CTextFrameEditor>(nullptr);
  uint8_t* r = editor->WorkRecord();
  shared::PutU16LE(r + 2, 0x6016);
  shared::PutI32LE(r + 16, 30000);
  shared::PutI32LE(r + 20, 32000);
  shared::PutU16LE(r + 48, 50);
  shared::PutU16LE(r + 52, kSize);
  shared::PutU16LE(r + 54, 1);
  std::array<uint8_t, kTexFontDescriptionBytes> d{};
  int id = 0;
  TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"ＭＳ 明朝"), d.data());
  editor->AddFont(d.data(), &id);
  TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"DejaVu Serif"), d.data());
  editor->AddFont(d.data(), &id);
  shared::PutI16LE(r + 40, 0);
  shared::PutI16LE(r + 42, -2);
  shared::PutI16LE(r + 44, 1);
  shared::PutI16LE(r + 46, -3);
  std::array<uint8_t, 20> a{};
  shared::PutU16LE(a.data() + 6, kSize);
  uint8_t font[4] = {};
  editor->SetCurrentAttributes(a.data(), font);
  editor->ResetText();
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> fonts;
  for (char16_t c : text) {
    attrs.insert(attrs.end(), a.begin(), a.end());
    uint8_t f[4] = {};
    shared::PutI16LE(f, static_cast<int16_t>(editor->DefaultFontForClass(c)));
    fonts.insert(fonts.end(), f, f + 4);
  }
  editor->InsertRange(1, static_cast<int>(text.size()), text.data(), attrs.data(), fonts.data());
  return editor;
}

template <typename F>
double BestSeconds(F&& work) {
  double best = 1e9;
  for (int i = 0; i < kRepeats; ++i) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  const std::u16string text = MixedText(kFrameCharacters - 1);
  Faces faces{FontOf("IPAMincho"), FontOf("DejaVu Serif")};
  hb_buffer_t* buffer = hb_buffer_create();
  std::vector<std::unique_ptr<CTextFrameEditor>> editors;
  for (int i = 0; i < 5; ++i) editors.push_back(FrameOf(text));
  // A first layout fills the advance cache, as an editing session has.
  editors[0]->Reflow(1, 0, editors[0]->CharCount() + 1, 0);
  std::printf("%-28s %12s %12s %8s\n", "work", "layout ms", "hb_shape ms", "ratio");
  bool met = true;
  for (int frames : kFrames) {
    int lines = 0;
    const double layout = BestSeconds([&] {
      for (int f = 0; f < frames; ++f) {
        CTextFrameEditor& e = *editors[static_cast<size_t>(f)];
        e.Reflow(1, 0, e.CharCount() + 1, 0);
        lines += e.LineCount();
      }
    });
    int64_t sum = 0;
    const double shaping = BestSeconds([&] {
      for (int f = 0; f < frames; ++f) sum += Shape(faces, text, buffer);
    });
    const double ratio = layout / shaping;
    met = met && ratio <= kTargetRatio;
    std::printf("%d frame(s), %6d characters %12.2f %12.2f %8.2f   (%d lines, %lld)\n", frames,
                frames * kFrameCharacters, layout * 1e3, shaping * 1e3, ratio, lines / kRepeats,
                static_cast<long long>(sum % 1000));
  }
  std::printf("target: layout within %.0f times hb_shape: %s\n", kTargetRatio,
              met ? "met" : "NOT met");
  hb_buffer_destroy(buffer);
  hb_font_destroy(faces.japanese);
  hb_font_destroy(faces.latin);
  return 0;
}
