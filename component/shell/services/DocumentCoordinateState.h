// The coordinate settings of a document (origin, axis reversal, user unit),
// which the document control keeps and the coordinate-unit object reads
// and changes through IAttributeDocument::CoordinateSettings.
#pragma once

#include <cstdint>
#include <string>

// The user unit of a document.
enum class DocumentUserUnit : uint16_t { kMillimetre = 0, kInch = 1, kCustom = 2 };

struct DocumentCoordinateState {
  int32_t originX = 0;
  int32_t originY = 0;
  bool xReversed = false;
  bool yReversed = false;
  DocumentUserUnit unit = DocumentUserUnit::kMillimetre;
  double customScale = 1200.0;  // internal units per custom unit
  // Set while the custom unit is offered: the rulers' unit cell then steps
  // from inches on to it.
  int32_t customUnit = 0;
  uint16_t unitSubMode = 0;
  uint16_t secondScale = 1200;
  std::u16string unitName;  // at most 9 units
  uint16_t digits[3] = {3, 3, 1};
};
