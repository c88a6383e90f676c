// The parameters of the figure-edit execution mode, in which a document
// edits one figure for a word processor: the figure's rectangle and the
// pane's visible origin (empty corners at -16384), the zoom, the background
// colour, the client document's name and a closing value. A new record
// holds the values the mode starts from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct FigureEditRecord {
  static constexpr int32_t kEmptyCoordinate = -16384;
  static constexpr size_t kClientNameBytes = 256;

  // Two words the client program hands over with the figure, kept for it.
  uint32_t word1 = 0;
  uint32_t word2 = 0;
  std::array<int32_t, 4> figureRect{kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate,
                                    kEmptyCoordinate};
  std::array<int32_t, 4> visibleRect{kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate,
                                     kEmptyCoordinate};
  uint16_t zoom = 750;  // tenths of a percent
  uint32_t backgroundColour = 0xFFFFFF;
  std::array<char, kClientNameBytes> clientName{};  // code page 932, NUL-ended
  int16_t lastField = 10;
};

// A record with the mode's starting values and the client name
// "Hollen文書１".
FigureEditRecord NewFigureEditRecord();

// The client document's name of the record as UTF-16; empty when the field
// is empty or cannot be read.
std::u16string FigureEditClientName(const FigureEditRecord& record);
