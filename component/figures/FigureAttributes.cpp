/*
 * Translates the colour, style and weight fields of a figure record into attribute values, and
 * changes line weights in the record itself. The readers check the kind first: a kind without the
 * attribute succeeds with present 0 and leaves the output as the caller filled it, so defaults can
 * be loaded beforehand. Only null arguments make them fail. The weight change descends recursively
 * through fills and composites to the records that hold a line weight.
 */
#include "figures/FigureAttributes.h"

#include <algorithm>
#include <cmath>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillRecord.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace figures {
namespace {

constexpr double kMmPerWeightUnit = 0.025;

int KindOf(const uint8_t* record) { return record[kKindWordAt] & 0x1F; }

void SetPresent(int* present, int value) {
  if (present) *present = value;
}

}  // namespace

bool HasOwnLine(int kind) { return kind == 1 || kind == 4 || kind == 6 || kind == 8 || kind == 9; }

bool HasOwnDots(int kind) { return kind == 0 || kind == 5; }

bool ReadLineAttributes(const uint8_t* record, CBorder* border, int* present) {
  SetPresent(present, 0);
  if (!record || !border) return false;
  if (!HasOwnLine(KindOf(record))) return true;
  SetPresent(present, 1);
  border->m_color = shared::ReadU32LE(record + kColourAt);
  // The stored weight counts fortieths of a millimetre, so a word of 40 reads as 1.0 mm.
  border->m_weight = shared::ReadU16LE(record + kWeightAt) * kMmPerWeightUnit;
  const uint8_t style = record[kStyleAt];
  if (style & kStyleUserLine) {
    border->m_lineStyle = 0;
    const uint8_t* pattern = FigureRecordTool::GetLineStyleData(const_cast<uint8_t*>(record));
    // Without a pattern the border keeps the one it had, although its style is already 0.
    if (pattern) std::copy_n(pattern, kUserLineStyleBytes, border->m_userLineStyle);
  } else {
    border->m_lineStyle = static_cast<int16_t>((style & kStyleLineMask) + 1);
  }
  return true;
}

bool ReadDotAttributes(const uint8_t* record, DotAttributes* dots, int* present) {
  SetPresent(present, 0);
  if (!record || !dots) return false;
  if (!HasOwnDots(KindOf(record))) return true;
  SetPresent(present, 1);
  dots->color = shared::ReadU32LE(record + kColourAt);
  dots->dotStyle = static_cast<int16_t>((record[kStyleAt] & kStyleLineMask) + 1);
  dots->weight = static_cast<int16_t>(shared::ReadU16LE(record + kWeightAt) + 1);
  return true;
}

// A mixed value stays mixed: once dotStyle is -1, a later figure with style 3 leaves it -1, so
// figures can be merged one after another.
bool MergeDotAttributes(DotAttributes* into, const DotAttributes& other) {
  if (into->color != other.color) into->color = kMixedDotColour;
  if (into->dotStyle != other.dotStyle) into->dotStyle = kMixedDotValue;
  if (into->weight != other.weight) into->weight = kMixedDotValue;
  return into->color != kMixedDotColour || into->dotStyle != kMixedDotValue ||
         into->weight != kMixedDotValue;
}

void AddLineWeightToRecord(uint8_t* record, double millimetres) {
  if (!record) return;
  switch (figures::RecordKindOf(record)) {
    case shared::FigureKind::Line:
    case shared::FigureKind::Circle:
    case shared::FigureKind::PointSet:
    case shared::FigureKind::Polyline:
    case shared::FigureKind::FreeCurve:
    case shared::FigureKind::Bezier: {
      double weight = std::trunc(shared::ReadU16LE(record + kWeightAt) +
                                 millimetres * kLineWeightPerMillimetre);
      // The clamp has to come before the cast, since a negative double does not fit uint16_t: a
      // weight of 40 with -2 mm added gives -40 and is stored as 0.
      weight = std::clamp(weight, 0.0, double(kMaxLineWeight));
      shared::PutU16LE(record + kWeightAt, static_cast<uint16_t>(weight));
      return;
    }
    case shared::FigureKind::Fill: {
      int outlines = shared::ReadU16LE(record + kFillOutlineCountAt);
      for (int i = 0; i < outlines; ++i)
        AddLineWeightToRecord(FillOutlineAt(record, i), millimetres);
      return;
    }
    case shared::FigureKind::Composite: {
      int children = shared::ReadU16LE(record + kCompositeCountAt);
      for (int i = 0; i < children; ++i) {
        AddLineWeightToRecord(CompositeChildAt(record, i), millimetres);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace figures
