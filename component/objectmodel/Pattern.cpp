/*
 * Holds the value logic of a fill pattern: copying, merging, comparing and matching two colours, a
 * style, a transparency flag and a user pattern. Fields can be unset, which reads as a negative
 * number, and the operations differ in how they treat that. The user pattern takes part in
 * comparisons only when the style is kUserPatternStyle.
 */
#include "Pattern.h"

#include "shared/Binding.h"

namespace {

// The top bit marks a colour as unset: 0x00FF0000 is set, 0x80000000 turns negative and is not.
bool PatternColourSet(uint32_t colour) { return static_cast<int32_t>(colour) >= 0; }

}  // namespace

IMPLEMENT_DYNCREATE(CPattern, CCmdTarget)

CPattern::CPattern() : userPattern_(shared::CreateBoundObject<CUserPattern>()) {}
CPattern::~CPattern() = default;

// The nested user pattern has its own document pointer, so the two must change together.
void CPattern::SetDocument(CDravDoc* document) {
  m_pDocument = document;
  userPattern_->m_pDocument = document;
}

void CPattern::CopyFrom(const CPattern& other) {
  if (&other == this) return;
  m_color = other.m_color;
  m_backgroundColor = other.m_backgroundColor;
  m_patternStyle = other.m_patternStyle;
  m_transparent = other.m_transparent;
  userPattern_->CopyFrom(other.UserPattern());
}

void CPattern::AssignSetValues(const CPattern& other) {
  if (&other == this) return;
  if (PatternColourSet(other.m_color)) m_color = other.m_color;
  if (PatternColourSet(other.m_backgroundColor)) m_backgroundColor = other.m_backgroundColor;
  if (other.m_patternStyle >= 0) m_patternStyle = other.m_patternStyle;
  if (other.m_transparent >= 0) m_transparent = other.m_transparent;
  // The user pattern has no unset state of its own here; the other style decides whether it
  // counts.
  if (other.m_patternStyle == kUserPatternStyle) userPattern_->CopyFrom(other.UserPattern());
}

// Keeps what both patterns share and unsets the rest. A field once unset stays so through further
// merges, so a series can be folded together; false means nothing common is left.
bool CPattern::MergeWith(const CPattern& other) {
  if (m_color != other.m_color) m_color = kNotSetColor;
  if (m_backgroundColor != other.m_backgroundColor) m_backgroundColor = kNotSetColor;
  if (m_patternStyle != other.m_patternStyle ||
      (m_patternStyle == kUserPatternStyle && !UserPattern().Equals(other.UserPattern()))) {
    m_patternStyle = kNotSet;
  }
  if (m_transparent != other.m_transparent) m_transparent = kNotSet;
  return m_color != kNotSetColor || m_backgroundColor != kNotSetColor ||
         m_patternStyle != kNotSet || m_transparent != kNotSet;
}

bool CPattern::Equals(const CPattern& other) const {
  return m_color == other.m_color && m_backgroundColor == other.m_backgroundColor &&
         m_patternStyle == other.m_patternStyle && m_transparent == other.m_transparent &&
         (m_patternStyle != kUserPatternStyle || UserPattern().Equals(other.UserPattern()));
}

bool CPattern::Matches(const CPattern& criteria) const {
  if (PatternColourSet(criteria.m_color) && m_color != criteria.m_color) return false;
  if (PatternColourSet(criteria.m_backgroundColor) &&
      m_backgroundColor != criteria.m_backgroundColor) {
    return false;
  }
  // Tested before the style, because a criteria pattern without a style ends the match with true
  // on the next line.
  if (criteria.m_transparent >= 0 && m_transparent != criteria.m_transparent) return false;
  if (criteria.m_patternStyle < 0) return true;
  if (m_patternStyle != criteria.m_patternStyle) return false;
  return criteria.m_patternStyle != kUserPatternStyle ||
         UserPattern().Equals(criteria.UserPattern());
}
