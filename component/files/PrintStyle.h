// The print-style block of a document's page setup: paper size, margins,
// page order and numbering, header and footer texts and the page-number
// format. A new document gets A4 portrait in document units.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct PrintStyleBlock {
  static constexpr size_t kTextFieldBytes = 51;
  using TextField = std::array<char, kTextFieldBytes>;

  // 0, 0, paper width, paper height, 1, 1, 99. The paper lengths are 32-bit:
  // the default paper of 48000 units does not fit 16 bits.
  std::array<int32_t, 7> layout{};
  std::array<int16_t, 4> margins{};  // left, right, top, bottom
  std::array<int16_t, 13> options{};
  std::array<TextField, 4> texts{};
  std::string pageNumberFormat;
  std::array<uint8_t, 10> reserved{};

  int32_t PaperWidth() const { return layout[2]; }
  int32_t PaperHeight() const { return layout[3]; }
};

inline constexpr int32_t kA4Width = 8400;    // 210 mm
inline constexpr int32_t kA4Height = 11880;  // 297 mm

// The block of a new document; with fullMargins the standing margins (a
// document shown by itself or in the full-editing variant), else none.
PrintStyleBlock NewDocumentPrintStyle(bool fullMargins);
