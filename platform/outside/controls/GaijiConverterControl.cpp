/*
 * Implements a COM control that turns a text list of hexadecimal character codes into a TrueType
 * font whose glyphs are plain boxes. A caller first puts the source, output, face and size
 * properties, which stay in the control, and then invokes the convert member. Convert reads the
 * list, builds the font in memory, fires one progress event per listed code and only then writes
 * the files. The class object at the end keeps a factory registered for as long as it lives.
 */
#include "outside/GaijiConverterControl.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "StandInDispatch.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "standin/ServerRegistration.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace outside {

namespace {

using standin::AnswerBool;
using standin::AnswerLong;
using standin::AnswerText;
using standin::LongOf;
using standin::TextOf;

// Units of work the total counts for one full-width code: a list of 3 codes totals 300, or 3 at
// half width.
constexpr LONG kFullWidthWork = 100;

// The codes of a source file; nothing when it cannot be read or a line is
// no code of the basic plane.
std::optional<std::vector<uint16_t>> ReadSource(const std::u16string& path) {
  const std::optional<std::string> file = win::LinuxPathFromWindows(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint16_t> codes;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // At most four hex digits get past this test, so stoul below can neither throw nor exceed 16
    // bits. "E000" gives 0xE000, while "1F600" or a line with a blank in it rejects the whole list
    // instead of being skipped.
    if (line.size() > 4 || line.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return std::nullopt;
    }
    const auto code = static_cast<uint16_t>(std::stoul(line, nullptr, 16));
    // MakeFont closes its character map with a segment for 0xFFFF, so a source code of that value
    // would collide with it.
    if (code == 0 || code == 0xFFFF) return std::nullopt;
    codes.push_back(code);
  }
  // A file of comments alone gives an empty list, not nullopt. Duplicates stay in and count
  // towards the total.
  return codes;
}

// Big-endian writing of the font's tables.
struct Bytes {
  std::string data;
  void U16(uint32_t v) {
    data.push_back(static_cast<char>(v >> 8));
    data.push_back(static_cast<char>(v));
  }
  void U32(uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void Zeros(size_t n) { data.append(n, '\0'); }
};

// Sums the table as big-endian 32-bit words, modulo 2^32. A short last word counts as if filled
// with zeros, which agrees with the padding MakeFont appends: the bytes 01 02 make 0x01020000.
uint32_t Checksum(const std::string& table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) {
      word = (word << 8) | (i + k < table.size() ? static_cast<uint8_t>(table[i + k]) : 0);
    }
    sum += word;
  }
  return sum;
}

// A TrueType font of one box glyph per code (sorted, distinct), glyph 0
// the empty .notdef.
std::string MakeFont(std::vector<uint16_t> codes, const std::u16string& face, bool halfWidth) {
  // The segments of the character map must ascend without overlap. A code's glyph number is its
  // place in this order plus 1, and the outlines, metrics and map below all rely on that.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  const uint32_t glyphs = static_cast<uint32_t>(codes.size()) + 1;
  const int width = halfWidth ? 500 : 1000;
  // At full width the box spans x 100 to 900 of a 1000 advance, at half width 50 to 450 of 500.
  const int left = width / 10, right = width - width / 10, top = 800;

  Bytes glyf, loca, hmtx;
  loca.U16(0);
  loca.U16(0);  // .notdef has no outline
  hmtx.U16(width);
  hmtx.U16(0);
  for (size_t i = 0; i < codes.size(); ++i) {
    glyf.U16(1);  // one contour
    glyf.U16(left);
    glyf.U16(0);
    glyf.U16(right);
    glyf.U16(top);
    glyf.U16(3);  // its last point
    glyf.U16(0);  // no instructions
    for (int p = 0; p < 4; ++p) glyf.data.push_back(1);  // on the curve
    // Coordinates are steps from the previous point. At full width they trace (100,0), (100,800),
    // (900,800), (900,0). The flags just written ask for no short form, so each step takes 16
    // bits.
    for (int dx : {left, 0, right - left, 0}) glyf.U16(static_cast<uint16_t>(dx));
    for (int dy : {0, top, 0, -top}) glyf.U16(static_cast<uint16_t>(dy));
    // Short offsets count units of two bytes. A glyph here is 34 bytes, so the division is exact:
    // the first ends at 17, the second at 34.
    loca.U16(static_cast<uint32_t>(glyf.data.size() / 2));
    hmtx.U16(width);
    hmtx.U16(left);
  }

  Bytes head;
  head.U32(0x00010000);
  head.U32(0x00010000);
  head.U32(0);  // checksum adjustment, left 0
  head.U32(0x5F0F3CF5);
  head.U16(0x000B);
  head.U16(1000);
  head.Zeros(16);  // created, modified
  head.U16(0);
  head.U16(0);
  head.U16(width);
  head.U16(top);
  head.U16(0);
  head.U16(8);
  head.U16(2);
  head.U16(0);  // short offsets
  head.U16(0);

  Bytes hhea;
  hhea.U32(0x00010000);
  hhea.U16(800);
  hhea.U16(static_cast<uint16_t>(-200));
  hhea.U16(0);
  hhea.U16(width);
  hhea.U16(0);
  hhea.U16(left);
  hhea.U16(right);
  hhea.U16(1);
  hhea.U16(0);
  hhea.U16(0);
  hhea.Zeros(8);
  hhea.U16(0);
  // Equals the glyph count because hmtx holds a full pair of advance and bearing for each glyph,
  // .notdef included.
  hhea.U16(glyphs);

  Bytes maxp;
  maxp.U32(0x00010000);
  maxp.U16(glyphs);
  maxp.U16(4);
  maxp.U16(1);
  maxp.Zeros(4);
  maxp.U16(2);
  maxp.Zeros(18);

  Bytes cmap;  // format 4, one segment per code and the closing one
  const auto segments = static_cast<uint32_t>(codes.size()) + 1;
  cmap.U16(0);
  cmap.U16(1);
  cmap.U16(3);
  cmap.U16(1);
  cmap.U32(12);
  // The search fields need the largest power of two not above the segment count. With 5 codes
  // there are 6 segments, so power is 4, log is 2, and the three fields become 8, 2 and 4.
  uint32_t power = 1, log = 0;
  while (power * 2 <= segments) power *= 2, ++log;
  cmap.U16(4);
  cmap.U16(16 + segments * 8);
  cmap.U16(0);
  cmap.U16(segments * 2);
  cmap.U16(power * 2);
  cmap.U16(log);
  cmap.U16(segments * 2 - power * 2);
  for (uint16_t code : codes) cmap.U16(code);
  cmap.U16(0xFFFF);
  cmap.U16(0);
  for (uint16_t code : codes) cmap.U16(code);
  cmap.U16(0xFFFF);
  // A code plus its delta, modulo 65536, is its glyph. A first code 0xE000 gets 0x2001, and the
  // sum 0x10001 wraps to glyph 1. The closing 0xFFFF with delta 1 wraps to glyph 0.
  for (size_t i = 0; i < codes.size(); ++i) cmap.U16((i + 1 - codes[i]) & 0xFFFF);
  cmap.U16(1);
  // A zero range offset means the glyph comes from the delta alone, so no glyph array follows.
  for (uint32_t i = 0; i < segments; ++i) cmap.U16(0);

  Bytes name;  // the family and full names, Windows Unicode, Japanese
  const std::u16string names[] = {face, face};
  const uint16_t ids[] = {1, 4};
  name.U16(0);
  name.U16(2);
  // The strings start behind the 6-byte header and the two 12-byte records.
  name.U16(6 + 2 * 12);
  uint32_t offset = 0;
  for (int i = 0; i < 2; ++i) {
    name.U16(3);
    name.U16(1);
    name.U16(0x0411);
    name.U16(ids[i]);
    name.U16(static_cast<uint32_t>(names[i].size() * 2));
    name.U16(offset);
    offset += static_cast<uint32_t>(names[i].size() * 2);
  }
  for (const std::u16string& text : names) {
    for (char16_t c : text) name.U16(c);
  }

  Bytes post;
  post.U32(0x00030000);
  post.U32(0);
  post.U16(static_cast<uint16_t>(-100));
  post.U16(50);
  post.Zeros(20);

  // The tables in the order of their tags.
  const std::pair<const char*, const std::string*> tables[] = {
      {"cmap", &cmap.data}, {"glyf", &glyf.data}, {"head", &head.data}, {"hhea", &hhea.data},
      {"hmtx", &hmtx.data}, {"loca", &loca.data}, {"maxp", &maxp.data}, {"name", &name.data},
      {"post", &post.data}};
  const uint32_t count = sizeof tables / sizeof tables[0];
  Bytes font;
  font.U32(0x00010000);
  font.U16(count);
  power = 1, log = 0;
  while (power * 2 <= count) power *= 2, ++log;
  font.U16(power * 16);
  font.U16(log);
  font.U16(count * 16 - power * 16);
  // Table data starts behind the 12-byte header and the 16-byte entries, at 156 for 9 tables. An
  // entry states the unpadded length while the position advances by the padded one, so the loop
  // below must pad alike: 34 bytes occupy 36.
  uint32_t at = 12 + count * 16;
  for (const auto& [tag, table] : tables) {
    font.data.append(tag, 4);
    font.U32(Checksum(*table));
    font.U32(at);
    font.U32(static_cast<uint32_t>(table->size()));
    at += (static_cast<uint32_t>(table->size()) + 3) & ~3u;
  }
  for (const auto& [tag, table] : tables) {
    font.data += *table;
    font.Zeros((4 - table->size() % 4) % 4);
  }
  return font.data;
}

// A failed open needs no test of its own: the stream stays in its failed state through the write
// and the flush, and the result is false.
bool WriteFile(const std::u16string& path, const std::string& data) {
  const std::optional<std::string> file = win::LinuxPathFromWindows(path);
  if (!file) return false;
  std::ofstream out(*file, std::ios::binary | std::ios::trunc);
  out << data;
  return static_cast<bool>(out.flush());
}

class Control final : public standin::DispatchControl {
 public:
  Control() : DispatchControl(IID_GaijiConverterEvents) {}

  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      if (!params || params->cArgs == 0) return DISP_E_BADPARAMCOUNT;
      return Put(id, params->rgvarg[0]);
    }
    switch (id) {
      case kConverterStep:
        AnswerLong(result, step_);
        return S_OK;
      case kConverterTotal: {
        // The source is read anew for each request, so the total follows the file. An unreadable
        // or malformed one counts as 0.
        const auto codes = ReadSource(source_);
        const LONG count = codes ? static_cast<LONG>(codes->size()) : 0;
        AnswerLong(result, count * (halfWidth_ ? 1 : kFullWidthWork));
        return S_OK;
      }
      case kConverterDoneText:
        AnswerText(result, done_);
        return S_OK;
      case kConverterConvert:
        // The answer is the reverse of Convert's result: false once all files are written, true on
        // failure.
        AnswerBool(result, !Convert());
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  ~Control() override = default;

  HRESULT Put(DISPID id, const VARIANT& value) {
    switch (id) {
      case kConverterOutputFile:
        output_ = TextOf(value);
        return S_OK;
      case kConverterFaceName:
        face_ = TextOf(value);
        return S_OK;
      case kConverterDotSize:
        dotSize_ = LongOf(value);
        return S_OK;
      case kConverterHalfWidth:
        // The number 1 selects half width, any other number full width.
        halfWidth_ = LongOf(value) == 1;
        return S_OK;
      case kConverterStep:
        step_ = LongOf(value);
        return S_OK;
      case kConverterSourceFile:
        source_ = TextOf(value);
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  bool Convert() {
    const auto codes = ReadSource(source_);
    // Passes -1, the initial value, and 16, 24, 32, 40 and 48; 20 fails. The size is checked here
    // but has no effect on the font.
    const bool goodSize = dotSize_ == -1 || (dotSize_ >= 16 && dotSize_ <= 48 && dotSize_ % 8 == 0);
    if (!codes || codes->empty() || output_.size() < 3 || face_.empty() || !goodSize) return false;
    const std::string font = MakeFont(*codes, face_, halfWidth_);
    for (size_t i = 0; i < codes->size(); ++i) {
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      // The events come before the first file is written, so a caller sees them all even when
      // writing then fails.
      events_.FireEvent(kConverterProgress, &none);
    }
    // Drops a three-letter extension but keeps its dot: "a.tte" gives "a.", and later "a.TTF". The
    // length check above keeps the subtraction from wrapping.
    const std::u16string stem = output_.substr(0, output_.size() - 3);
    bool written = WriteFile(output_, font);
    if (!halfWidth_) {
      std::string list;
      // Lists the codes in decimal, in source order with duplicates: 0xE000 becomes "57344".
      for (uint16_t code : *codes) list += std::to_string(code) + "\n";
      // The first failure stops the later writes, but files already written stay on disk.
      written = written && WriteFile(stem + u"TTF", font) && WriteFile(stem + u"EUF", list);
    }
    // After a failure the text of an earlier conversion stays in place.
    if (written) {
      done_ = win::Utf8ToWide(std::to_string(codes->size())) + u"文字をコンバートしました";
    }
    return written;
  }

  std::u16string output_, face_, source_, done_;
  LONG dotSize_ = -1;
  LONG step_ = 0;
  bool halfWidth_ = false;
};

}  // namespace

class GaijiConverterControlClass::Factory final
    : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object, [&] { return new Control; });
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

GaijiConverterControlClass::GaijiConverterControlClass() {
  auto* factory = new Factory;
  CoRegisterClassObject(CLSID_GaijiConverterControl, factory, CLSCTX_INPROC_SERVER,
                        REGCLS_MULTIPLEUSE, &cookie_);
  // The registration holds its own reference to the factory, so this gives up the one from
  // creation.
  factory->Release();
}

GaijiConverterControlClass::~GaijiConverterControlClass() { CoRevokeClassObject(cookie_); }

}  // namespace outside
