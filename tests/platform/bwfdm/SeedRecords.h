// One valid record of every figure kind, built field by field: the seed
// corpus of the store's fuzz target (kept in tests/fixtures) and the valid
// half of the record-check tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "RecordBuilder.h"

namespace fdmtest {

// A record of a frame kind: zeros behind the head, the u16 length at 4 and
// the frame rectangle at 6.
inline Rec Frame(int kind, size_t size, int32_t l, int32_t t, int32_t r_, int32_t b) {
  Rec r(size, kind);
  r.U16(4, uint16_t(size)).I32(6, l).I32(10, t).I32(14, r_).I32(18, b);
  return r;
}

// Appends an attached chain entry {key, size, data} behind the record and
// points the record's attached offset at it when it is the first.
inline void AppendAttached(Rec& r, uint16_t key, const std::vector<uint8_t>& data, bool composite) {
  size_t at = r.bytes.size();
  r.bytes.resize(at + 4 + data.size());
  r.U16(at, key).U16(at + 2, uint16_t(4 + data.size()));
  std::copy(data.begin(), data.end(), r.bytes.begin() + at + 4);
  r.U16(4, uint16_t(r.bytes.size()));
  if (r.ReadU16LE(14) == 0) r.U16(14, uint16_t(at));
  if (composite) {
    r.U16(16, uint16_t(r.ReadU16LE(16) + 4 + data.size()));
    r.U16(18, uint16_t(r.ReadU16LE(18) | (1u << (key - 1))));
  }
}

struct Seed {
  std::string name;  // the corpus file's name
  Rec record;
};

inline std::vector<Seed> SeedRecords() {
  std::vector<Seed> seeds;
  seeds.push_back({"kind00-point", Point(-120, 340)});
  seeds.push_back({"kind01-line", Line(0, 0, 4000, -2500, 8)});
  seeds.push_back({"kind04-arc", Ellipse(100, 200, 400, 250, 0, 11520, 1000)});
  seeds.push_back({"kind05-point-set", Polyline({{1, 2}, {30, 40}, {-5, 60}}, 5)});

  // An open polyline with a vertex-type array, a user line style and an
  // attached block.
  Rec polyline = Polyline({{0, 0}, {500, 0}, {500, 300}});
  polyline.U16(6, 0x8080).U16(8, 8);
  polyline.bytes.resize(polyline.bytes.size() + 4 + 6);
  size_t types = 18 + 8 * 3;
  polyline.bytes[types] = 1;
  polyline.bytes[types + 2] = 2;
  polyline.U16(types + 4, 1);  // user line style: solid
  polyline.U16(4, uint16_t(polyline.bytes.size()));
  AppendAttached(polyline, 2, {'i', 'n', 'f', 'o'}, false);
  seeds.push_back({"kind06-polyline", polyline});

  seeds.push_back({"kind08-free-curve", Polyline({{0, 0}, {10, 5}, {20, 0}, {30, 5}}, 8)});
  seeds.push_back(
      {"kind09-bezier",
       Bezier({{0, 0, 100, 0, 0, 0}, {300, 200, 50, 50, -50, -50}, {600, 0, 0, 0, -100, 0}})});

  // A fill of one ellipse outline with a two-colour gradation block.
  Rec outline = Ellipse(0, 0, 300, 200);
  outline.bytes[0] = 0xFF;
  size_t fillSize = 48 + outline.bytes.size() + 32;
  Rec fill(fillSize, 10);
  fill.U16(4, uint16_t(fillSize)).U16(6, 1).U16(16, 0x000C);
  fill.bytes[13] = 1;
  fill.I32(20, -300).I32(24, -200).I32(28, 300).I32(32, 200).I32(36, 0xFFFFFF).I32(40, 0x0000FF);
  fill.U16(44, 48).U16(46, uint16_t(48 + outline.bytes.size()));
  std::copy(outline.bytes.begin(), outline.bytes.end(), fill.bytes.begin() + 48);
  size_t gradation = 48 + outline.bytes.size();
  fill.U16(gradation, 1).U16(gradation + 2, 32).I32(gradation + 4, 300).I32(gradation + 8, 200);
  fill.I32(gradation + 12, 600).I32(gradation + 16, 200);
  seeds.push_back({"kind10-fill", fill});

  // A group of two figures with a group name.
  Rec group = Composite({Point(5, 5), Line(0, 0, 10, 10)});
  AppendAttached(group, 1, std::vector<uint8_t>(16, 'g'), true);
  seeds.push_back({"kind11-composite", group});

  Rec reference(42, 12);
  reference.U16(4, 42).U16(8, 1).I32(10, 100).I32(14, -100).U16(18, 1024).U16(20, 2048);
  reference.U16(22, 5760);
  seeds.push_back({"kind12-reference", reference});

  Rec paste = Frame(13, 88, 0, 0, 800, 600);
  paste.U16(50, 1).I32(84, 7);
  seeds.push_back({"kind13-paste-frame", paste});
  seeds.push_back({"kind14-paste-link", Frame(14, 88, -50, -50, 50, 50)});
  Rec image = Frame(15, 30, 10, 10, 110, 90);
  image.I32(26, 0x1234);
  seeds.push_back({"kind15-image-frame", image});
  seeds.push_back({"kind20-text-frame", TextFrame(0, 0, 2000, 400, 30)});

  // A large image frame: its 48-byte head and 64 bytes of image data.
  Rec large(112, 21);
  large.U16(4, 0x0002).I32(6, 0).I32(10, 0).I32(14, 320).I32(18, 240).I32(22, 112);
  large.U16(34, 16).U16(36, 4);
  seeds.push_back({"kind21-large-image-frame", large});

  // A text frame holding its own 20 bytes of text data.
  Rec ownText(92, 22);
  ownText.bytes[0] = 0xFF;
  ownText.I32(4, 92).I32(8, -100).I32(12, -100).I32(16, 100).I32(20, 100).I32(26, -1);
  std::fill(ownText.bytes.begin() + 72, ownText.bytes.end(), 'T');
  seeds.push_back({"kind22-own-text-frame", ownText});
  return seeds;
}

}  // namespace fdmtest
