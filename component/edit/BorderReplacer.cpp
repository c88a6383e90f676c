/*
 * Finds the line parts of figures whose style, weight and colour fit the searched border and gives
 * them the replacement border. TakesKind and IsPart choose by kind what is looked at, MatchesPart
 * compares one part with search_, and ReplacePart writes replace_ into a part's record. Special
 * figures have no such test here and take the line attributes through their own method.
 */
#include <algorithm>

#include "edit/AttributePairUndo.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/AttributeReplacer.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureRecord.h"
#include "figures/SpecialFigure.h"
#include "objectmodel/attributes/Border.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

// Line weights are kept in 1/40 mm.
constexpr double kReplacedWeightUnitsPerMm = 40.0;

bool IsReplacedLineKind(int kind) {
  return kind == 1 || kind == 4 || kind == 6 || kind == 8 || kind == 9;
}

}  // namespace

// Kinds 10 and 11 are taken as whole figures here, though IsPart refuses them as parts outside a
// composite.
bool CBorderReplacer::TakesKind(int kind) const {
  return IsReplacedLineKind(kind) || kind == 10 || kind == 11;
}

bool CBorderReplacer::IsPart(int kind, bool insideComposite) const {
  return insideComposite ? figures::HasOwnLine(kind) : IsReplacedLineKind(kind);
}

int CBorderReplacer::MatchesPart(const uint8_t* part) const {
  const uint16_t style = shared::ReadU16LE(part + figures::kStyleAt);
  // A mixed value in search_ leaves that property out, so with all three mixed every part matches.
  if (search_->m_lineStyle != CBorder::kMixedLineStyle) {
    // A user line is compared by its pattern bytes; otherwise the style bits count from 0 and
    // m_lineStyle from 1, so bits 2 match a searched 3.
    if (style & figures::kStyleUserLine) {
      const uint8_t* pattern = part + figures::UserLineStyleOffset(part);
      if (!std::equal(pattern, pattern + figures::kUserLineStyleBytes,
                      std::begin(search_->m_userLineStyle))) {
        return 0;
      }
    } else if ((style & figures::kStyleLineMask) + 1 != search_->m_lineStyle) {
      return 0;
    }
  }
  // The product is truncated to whole units: 0.26 mm gives 10.4 and matches a stored 10.
  if (search_->m_weight != CBorder::kMixedWeight &&
      shared::ReadU16LE(part + figures::kWeightAt) !=
          static_cast<uint16_t>(search_->m_weight * kReplacedWeightUnitsPerMm)) {
    return 0;
  }
  if (search_->m_color != CBorder::kMixedColor &&
      shared::ReadU32LE(part + figures::kColourAt) != search_->m_color) {
    return 0;
  }
  return 1;
}

int CBorderReplacer::ReplacePart(uint8_t* part) {
  return attribute_walk::ApplyBorderToLine(part, *replace_) ? attribute_walk::kChanged
                                                            : attribute_walk::kFailed;
}

bool CBorderReplacer::TakesSpecial(CSpecialFigure&) const { return true; }

int CBorderReplacer::ReplaceSpecial(CSpecialFigure& figure) {
  return figure.ApplyLineAttributes(*replace_);
}
