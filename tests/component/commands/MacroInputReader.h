// The bytes of a fuzz input read as the choices of a macro run, and the
// values a hostile macro likes to pass: the ends of each integer width,
// reals that are no numbers or no finite ones, texts that are empty, long,
// or only nearly what a command takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace macrofuzz {

// Reads the input front to back; past its end every read gives zeros, so
// that any input, also a cut one, is a run.
class InputReader {
 public:
  // Keeps only the pointer and the size, so the bytes must outlive the reader. An empty input is
  // valid: with size 0 the reader is at its end at once, and data is never dereferenced.
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The only way to tell a spent input from one that really holds zeros, as both read as 0. A loop
  // that reads until the input ends has to ask here, not look for a zero byte.
  bool AtEnd() const { return at_ >= size_; }
  // The other reads all come down to this one, so this bound check is what keeps them inside the
  // input. The position stops at size_ and never passes it, however often a spent input is read.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Each byte is promoted to int before the shift, so its high bits are not lost; the cast then
  // narrows the result back to 16 bits.
  uint16_t U16() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  // The cast must come before the shift: a uint16_t promotes to signed int, and a half of 0x8000
  // moved up 16 places would be 2147483648, one more than an int32_t holds.
  uint32_t U32() { return U16() | static_cast<uint32_t>(U16()) << 16; }
  // Widened first for the same reason as in U32, and more strictly: shifting a 32-bit value by 32
  // places is undefined.
  uint64_t U64() { return U32() | static_cast<uint64_t>(U32()) << 32; }
  // Takes eight bytes and accepts every bit pattern, so infinities, NaNs with any payload and
  // denormals all come out of it. A spent input gives 0.0, the double whose bits are all zero.
  double Real() {
    const uint64_t bits = U64();
    double value;
    // Copying the bits keeps them exactly as spelled; converting the integer would give its
    // numeric value instead, and reading it through a double pointer would break the aliasing
    // rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // count units of two bytes each.
  std::u16string Units(size_t count) {
    std::u16string text;
    // Stops at the end of the input instead of padding with zeros, so a large count on a short
    // input costs nothing. With count 5 and three bytes left the text has two units: the first
    // takes two bytes, the second the last byte and a zero. Zero units and unpaired surrogates
    // inside the input are kept, so the text may hold embedded terminators.
    for (size_t i = 0; i < count && !AtEnd(); ++i) text.push_back(static_cast<char16_t>(U16()));
    return text;
  }

 private:
  // Borrowed, never freed here.
  const uint8_t* data_;
  size_t size_;
  // Index of the next unread byte; it only grows, so no byte is read twice.
  size_t at_ = 0;
};

// A choice byte below kRawChoice picks from a table of values; at or above
// it the value's own bytes follow.
inline constexpr uint8_t kRawChoice = 0xC0;

// The values sit in pairs around limits where a narrowing or a check changes its answer. 32767
// still fits 16 bits while 32768 cut to int16_t becomes -32768, and 65536 cut the same way becomes
// 0, which can slip past a test for zero made before the cut. INT32_MIN has no positive
// counterpart, so negating it overflows. Entries are picked by a choice byte, so inserting or
// moving one changes what stored inputs mean; the table must also stay shorter than kRawChoice for
// every entry to be reachable.
inline constexpr int32_t kIntegers[] = {0,
                                        1,
                                        -1,
                                        2,
                                        3,
                                        4,
                                        5,
                                        7,
                                        8,
                                        9,
                                        10,
                                        12,
                                        13,
                                        14,
                                        15,
                                        16,
                                        17,
                                        31,
                                        32,
                                        33,
                                        63,
                                        64,
                                        90,
                                        99,
                                        100,
                                        101,
                                        112,
                                        127,
                                        128,
                                        255,
                                        256,
                                        360,
                                        999,
                                        1000,
                                        1001,
                                        1024,
                                        4096,
                                        23040,
                                        32767,
                                        -32768,
                                        32768,
                                        -32769,
                                        65535,
                                        65536,
                                        100000,
                                        -16384,
                                        1 << 24,
                                        -(1 << 24),
                                        0x2020BE9,
                                        0x7FFF0000,
                                        INT32_MAX,
                                        INT32_MIN,
                                        INT32_MAX - 1,
                                        INT32_MIN + 1,
                                        -2,
                                        -100};

// Reals: lengths and coordinates in millimetres on a page first
// (kPageReals of them), then the ends.
inline constexpr size_t kPageReals = 6;
inline constexpr double kReals[] = {10.0,
                                    50.0,
                                    100.0,
                                    150.0,
                                    210.0,
                                    297.0,
                                    0.0,
                                    -0.0,
                                    1.0,
                                    -1.0,
                                    0.5,
                                    2.5,
                                    1.3,
                                    -0.4999999,
                                    90.0,
                                    360.0,
                                    -360.0,
                                    100.5,
                                    1e-300,
                                    std::numeric_limits<double>::denorm_min(),
                                    1e10,
                                    1e300,
                                    -1e300,
                                    std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::lowest(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(),
                                    2147483647.0,
                                    2147483647.5,
                                    2147483648.0,
                                    -2147483648.5,
                                    -2147483649.0,
                                    32767.5,
                                    -32768.5,
                                    65535.0,
                                    4294967296.0,
                                    9.3e18};

// Returns a reference to a text that lives until the program ends, so callers may keep it without
// copying 40000 units for each call.
inline const std::u16string& LongText(size_t units) {
  // Built once, on the first call. The lengths must differ from each other, because the search
  // below knows a text only by its length.
  static const std::u16string texts[] = {std::u16string(255, u'A'), std::u16string(260, u'B'),
                                         std::u16string(4096, u'C'), std::u16string(40000, u'D')};
  for (const std::u16string& text : texts) {
    if (text.size() == units) return text;
  }
  // A length that is not in the table gets the shortest text instead of an error: asking for 300
  // returns 255 units, so a caller must not assume the size it asked for.
  return texts[0];
}

// Half of a surrogate pair, alone.
inline constexpr char16_t kLoneSurrogate[] = {0xD800, u'A', 0};

// Texts the commands and members parse: plane letters, page designators,
// numbers, names, file names inside this run's own folders, and texts
// just past what a parser takes.
inline const char16_t* const kTexts[] = {u"",
                                         u"A",
                                         u"B",
                                         u"N",
                                         u"O",
                                         u"S",
                                         u"V",
                                         u"Z",
                                         u"AB",
                                         u"ABCDEFGHIJKLMN",
                                         u"ABCDEFGHIJKLMNSV",
                                         u"a",
                                         u"\uFF21",
                                         u"P1",
                                         u"P5",
                                         u"P99",
                                         u"P100",
                                         u"P0",
                                         u"B1",
                                         u"B2",
                                         u"B8",
                                         u"B9",
                                         u"R",
                                         u"R2",
                                         u"1",
                                         u"0",
                                         u"-1",
                                         u"2147483648",
                                         u"99999999999999999999",
                                         u"1.5",
                                         u"1e400",
                                         u"A1",
                                         u"1A",
                                         u"P",
                                         u"\\",
                                         u".",
                                         u"x.",
                                         u".BDD",
                                         u"x.bdd",
                                         u"x.TXT",
                                         u"x.dxf",
                                         u"x.unknown",
                                         u"C:\\x.bdd",
                                         u"C:\\",
                                         u"DravikV9.0",
                                         u"Text",
                                         u"FF,81,81,81,81,81,81,FF",
                                         u"FF,81",
                                         u"ZZ,GG",
                                         u"1,2,3",
                                         u"R1G2B3",
                                         u"#FF0000",
                                         u"\uFF2D\uFF33 \u660E\u671D",
                                         u"MS Mincho",
                                         u"%s%s%n",
                                         u"\t\r\n",
                                         kLoneSurrogate,
                                         u"\uFFFF",
                                         u"one",
                                         u"AutoLoad"};

}  // namespace macrofuzz
