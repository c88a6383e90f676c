/*
 * Finds and rewrites the style, weight and colour of dot parts directly in their record bytes.
 * IsPart picks the kinds that are dots, MatchesPart tests one such part against search_, and
 * ReplacePart writes what replace_ sets. Both settings hold style and weight one higher than the
 * record does, so each comparison adds 1 and each write subtracts 1.
 */
#include "edit/AttributePairUndo.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/AttributeReplacer.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

constexpr uint32_t kAnyDotColour = 0xFFFFFFFF;

bool IsDotKind(int kind) { return kind == 0 || kind == 5; }

}  // namespace

// Kind 11 is taken here although IsPart refuses it, so it is not itself matched or rewritten as a
// dot.
bool CDotReplacer::TakesKind(int kind) const { return IsDotKind(kind) || kind == 11; }

bool CDotReplacer::IsPart(int kind, bool) const { return IsDotKind(kind); }

// Unset criteria are skipped, so a search with nothing set matches; the first set one that differs
// answers 0.
int CDotReplacer::MatchesPart(const uint8_t* part) const {
  const uint16_t style = shared::ReadU16LE(part + figures::kStyleAt);
  if (search_->m_dotStyle != CDotAppearance::kNotSet &&
      (style & figures::kStyleLineMask) + 1 != search_->m_dotStyle) {
    return 0;
  }
  if (search_->m_weight != CDotAppearance::kNotSet &&
      shared::ReadU16LE(part + figures::kWeightAt) + 1 != search_->m_weight) {
    return 0;
  }
  if (search_->m_color != kAnyDotColour &&
      shared::ReadU32LE(part + figures::kColourAt) != search_->m_color) {
    return 0;
  }
  return 1;
}

int CDotReplacer::ReplacePart(uint8_t* part) {
  uint16_t style = shared::ReadU16LE(part + figures::kStyleAt);
  // kStyleUserLine is cleared even when no dot style is set.
  style = static_cast<uint16_t>(style & ~figures::kStyleUserLine);
  if (replace_->m_dotStyle != CDotAppearance::kNotSet) {
    // Style 3 is written as line bits 2; the bits outside the mask stay.
    style = static_cast<uint16_t>((style & ~figures::kStyleLineMask) |
                                  ((replace_->m_dotStyle - 1) & figures::kStyleLineMask));
  }
  shared::PutU16LE(part + figures::kStyleAt, style);
  if (replace_->m_weight != CDotAppearance::kNotSet) {
    shared::PutU16LE(part + figures::kWeightAt, static_cast<uint16_t>(replace_->m_weight - 1));
  }
  // The first dot style has no size.
  if ((style & figures::kStyleLineMask) == 0) shared::PutU16LE(part + figures::kWeightAt, 0);
  if (replace_->m_color != kAnyDotColour) {
    shared::PutU32LE(part + figures::kColourAt, replace_->m_color);
  }
  return attribute_walk::kChanged;
}
