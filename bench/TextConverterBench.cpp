// The RTF converter of text-frame contents against iconv: a text of
// 100,000 mixed Japanese and Latin characters whose style (size, bold,
// colour, font) changes every 50 characters, written as RTF and read back,
// timed against iconv turning the same characters into code page 932 and
// back. The RTF round trip builds runs, escapes every double-byte
// character and parses the document word by word besides converting, so it
// may take longer, but not more than 10 times. Medians of 5 runs; the
// program prints both times and the ratio.
#include <iconv.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchText.h"
#include "BenchTiming.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "text/convert/TextConverter.h"

namespace {

constexpr int kCharacters = 100000;
constexpr int kStyleRun = 50;
constexpr int kRepeats = 5;
constexpr double kTargetRatio = 10.0;

std::array<uint8_t, kTexFontDescriptionBytes> Face(const char16_t* text) {
  std::array<uint8_t, kTexFontDescriptionBytes> d{};
  TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text), d.data());
  return d;
}

// The text with a style change every kStyleRun characters.
void Fill(const std::u16string& text, const textconv::TextBuffers& buffers) {
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> slots;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t run = i / kStyleRun;
    textconv::CharAttr attr;
    attr.SetSize(run % 2 ? 338 : 169);
    attr.SetWeight(run % 3 == 0 ? 4 : 0);
    attr.SetTextColour(static_cast<uint32_t>(run % 5) * 0x202020);
    attrs.insert(attrs.end(), attr.bytes, attr.bytes + textconv::kAttrBytes);
    const uint8_t slot[4] = {static_cast<uint8_t>(run % 2), 0, 0, 0};
    slots.insert(slots.end(), slot, slot + 4);
  }
  const auto units = static_cast<uint32_t>(text.size());
  MiscBlockInsert(buffers.characters, 0, units * 2, text.data());
  MiscBlockInsert(buffers.attributes, 0, units, attrs.data());
  MiscBlockInsert(buffers.fontSlots, 0, units, slots.data());
  textconv::AppendFontEntry(buffers.fonts, 0, Face(u"ＭＳ 明朝,標準").data());
  textconv::AppendFontEntry(buffers.fonts, 1, Face(u"DejaVu Serif,標準").data());
}

// One RTF write and read; the units read, so the work cannot be left out.
uint32_t RoundTrip(const textconv::TextBuffers& source) {
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  TextConverter::WriteRtf(source, stream);
  LARGE_INTEGER zero{};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  TextConverter converter;
  const std::array<uint8_t, textconv::kFrameRecordBytes> frame{};
  converter.SetFrameRecord(frame.data());
  textconv::TextBuffers back;
  back.Create();
  converter.ReadRtf(stream, back);
  const uint32_t units = back.Units();
  back.Free();
  stream->Release();
  return units;
}

// The characters into code page 932 and back through iconv; the bytes.
size_t Iconv(const std::u16string& text) {
  iconv_t out = iconv_open("CP932", "UTF-16LE");
  iconv_t in = iconv_open("UTF-16LE", "CP932");
  std::vector<char> bytes(text.size() * 2 + 16);
  std::vector<char> wide(text.size() * 2 + 16);
  char* from = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t fromLeft = text.size() * 2;
  char* to = bytes.data();
  size_t toLeft = bytes.size();
  iconv(out, &from, &fromLeft, &to, &toLeft);
  const size_t written = bytes.size() - toLeft;
  from = bytes.data();
  fromLeft = written;
  to = wide.data();
  toLeft = wide.size();
  iconv(in, &from, &fromLeft, &to, &toLeft);
  iconv_close(out);
  iconv_close(in);
  return written + (wide.size() - toLeft);
}

}  // namespace

int main() {
  const std::u16string text = bench::MixedText(kCharacters);
  textconv::TextBuffers source;
  source.Create();
  Fill(text, source);
  std::vector<double> rtf;
  std::vector<double> iconvTimes;
  uint32_t units = 0;
  size_t bytes = 0;
  for (int i = 0; i < kRepeats; ++i) {
    rtf.push_back(bench::Milliseconds([&] { units = RoundTrip(source); }));
    iconvTimes.push_back(bench::Milliseconds([&] { bytes = Iconv(text); }));
  }
  source.Free();
  const double rtfMs = bench::Median(rtf);
  const double iconvMs = bench::Median(iconvTimes);
  const double ratio = rtfMs / iconvMs;
  std::printf("%-40s %12s %12s %8s\n", "work", "rtf ms", "iconv ms", "ratio");
  std::printf("%d characters, style every %d %12.2f %12.2f %8.2f   (%u units, %zu bytes)\n",
              kCharacters, kStyleRun, rtfMs, iconvMs, ratio, units, bytes);
  std::printf("target: RTF write and read within %.0f times iconv: %s\n", kTargetRatio,
              ratio <= kTargetRatio ? "met" : "NOT met");
  return 0;
}
