/*
 * Decides which fills and shapes a search and replace of interiors applies to, and changes those
 * that match. Kinds are filtered first, then MatchesPart compares a part with search_, and
 * ReplacePart applies replace_ to it. In search_, a value of -1 or an unset colour stands for any
 * value, so the comparison helpers are not symmetric: the wanted side must come first.
 */
#include <memory>

#include "edit/AttributePairUndo.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/AttributeReplacer.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "figures/SpecialFigure.h"
#include "figures/SpecialFigureParameterBlock.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/Pattern.h"
#include "objectmodel/attributes/UserPattern.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

constexpr int kInteriorFillKind = 10;
constexpr int kInteriorArcKind = 4;
// Colours of fills compare on their low 24 bits.
constexpr uint32_t kColourBits = 0xFFFFFF;
// Special figures that are fills of their own and keep their interior.
constexpr uint16_t kOwnFillSpecialKinds[] = {27, 56, 57, 58};

bool IsOpenShapeKind(int kind) { return kind == 4 || kind == 6 || kind == 8 || kind == 9; }

// The unset colour is tested on all 32 bits before the mask is applied. After that the top byte is
// ignored, so 0x01FF0000 matches 0x00FF0000.
bool SameFillColour(uint32_t wanted, uint32_t found) {
  return wanted == CPattern::kNotSetColor || (wanted & kColourBits) == (found & kColourBits);
}

bool SameInteriorValue(int16_t wanted, int16_t found) { return wanted == -1 || wanted == found; }

bool PatternMatches(const CPattern& wanted, const CPattern& found) {
  if (!SameFillColour(wanted.m_color, found.m_color) ||
      !SameFillColour(wanted.m_backgroundColor, found.m_backgroundColor) ||
      !SameInteriorValue(wanted.m_transparent, found.m_transparent) ||
      !SameInteriorValue(wanted.m_patternStyle, found.m_patternStyle)) {
    return false;
  }
  // The user pattern itself counts only when that style is asked for; the check above has then
  // already made sure that the found pattern has the same style.
  return wanted.m_patternStyle != CPattern::kUserPatternStyle ||
         wanted.UserPattern().Equals(found.UserPattern());
}

bool GradationMatches(const CGradation& wanted, const CGradation& found) {
  if (!SameFillColour(wanted.m_borderColor, found.m_borderColor) ||
      !SameFillColour(wanted.m_centerColor, found.m_centerColor)) {
    return false;
  }
  // One unset colour ends the comparison with a match: colour list, type, centre and angle are no
  // longer looked at.
  if (wanted.m_borderColor == CGradation::kNotSetColor ||
      wanted.m_centerColor == CGradation::kNotSetColor) {
    return true;
  }
  // As soon as either side has a colour list, the lists alone decide, so a list against an empty
  // one is no match.
  if (!wanted.m_colorList.empty() || !found.m_colorList.empty()) {
    return wanted.m_colorList == found.m_colorList;
  }
  return wanted.m_gradationType == found.m_gradationType &&
         wanted.m_centerX == found.m_centerX && wanted.m_centerY == found.m_centerY &&
         wanted.m_slantAngle == found.m_slantAngle;
}

// Whether every arc outline of the fill is filled in the arc fill mode.
bool ArcOutlinesMatch(const uint8_t* fill, int16_t mode) {
  if (mode == -1) return true;
  const int count = shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
  for (int i = 0; i < count; ++i) {
    const uint8_t* outline = FillOutlineAt(fill, i);
    // Outlines that are not arcs have no say, so a fill without arcs passes for any mode.
    if (static_cast<int>(figures::RecordKindOf(outline)) != kInteriorArcKind) continue;
    const bool second = (shared::ReadU16LE(outline + figures::kStyleAt) & figures::kArcFillMode2) != 0;
    // The style bit stands for mode 2. Any other wanted mode asks for the bit to be clear on each
    // arc.
    if (second != (mode == 2)) return false;
  }
  return true;
}

}  // namespace

// Differs from IsPart in kind 11, which is taken here but is not a part itself.
bool CInteriorReplacer::TakesKind(int kind) const {
  return IsOpenShapeKind(kind) || kind == kInteriorFillKind || kind == 11;
}

bool CInteriorReplacer::IsPart(int kind, bool insideComposite) const {
  // These kinds count as parts only as members of a composite; on their own they are refused here
  // and by TakesKind.
  if (insideComposite && (kind == 2 || kind == 3 || kind == 7)) return true;
  return IsOpenShapeKind(kind) || kind == kInteriorFillKind;
}

int CInteriorReplacer::MatchesPart(const uint8_t* part) const {
  if (static_cast<int>(figures::RecordKindOf(part)) != kInteriorFillKind) {
    // A part that is not a fill counts as having interior type 0, so it is found by a search for
    // that type or for any type.
    return search_->m_interiorType == 0 || search_->m_interiorType == CInterior::kNotSet ? 1 : 0;
  }
  return MatchesFill(part) ? 1 : 0;
}

// Loads the fill into a figure object and reads its interior for the comparison. A fill that
// cannot be loaded counts as not matching.
bool CInteriorReplacer::MatchesFill(const uint8_t* fill) const {
  // Removing the interior is limited to fills with fewer than two outlines; with two or more the
  // fill is left as it is.
  if (replace_->m_interiorType == 0 &&
      shared::ReadU16LE(fill + figures::kFillOutlineCountAt) >= 2) {
    return false;
  }
  CFillFigure figure;
  figure.SetDocument(GetDocument());
  HeldObject<CInterior> found(CreateInteriorObject(GetDocument()));
  if (!found || !figure.SetRecord(fill) || !figure.GetInteriorInfo(found.get(), false)) {
    return false;
  }
  if (!SameInteriorValue(search_->m_interiorType, found->m_interiorType)) return false;
  // The found type picks the comparison, since the wanted type may be unset. Everything but a
  // pattern goes through the gradation test.
  if (found->m_interiorType == CInterior::kPatternInterior
          ? !PatternMatches(search_->Pattern(), found->Pattern())
          : !GradationMatches(search_->Gradation(), found->Gradation())) {
    return false;
  }
  return ArcOutlinesMatch(fill, search_->m_arcFillMode) &&
         SameInteriorValue(search_->m_fillStyle, found->m_fillStyle);
}

int CInteriorReplacer::ReplacePart(uint8_t* part) {
  return attribute_walk::ApplyInteriorChange(GetDocument(), part, *replace_);
}

bool CInteriorReplacer::LeavesSpecialAlone(CSpecialFigure& figure) const {
  figures::SpecialFigureParameterBlock block;
  // Without a readable parameter block the kind is unknown, and the figure is not held back.
  if (!block.Read(GetDocument()->GetStore(), figure.GetRecord())) return false;
  for (uint16_t kind : kOwnFillSpecialKinds) {
    if (block.Kind() == kind) return true;
  }
  return false;
}
