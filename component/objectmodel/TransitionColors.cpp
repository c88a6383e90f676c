/*
 * Edits the color list owned by a gradation and keeps no list of its own. Without a gradation,
 * reads see one shared empty list and changes have no effect.
 */
#include "TransitionColors.h"

#include <algorithm>

#include "Gradation.h"

IMPLEMENT_DYNCREATE(CTransitionColors, CCmdTarget)

CTransitionColors::CTransitionColors() = default;
CTransitionColors::~CTransitionColors() = default;

const TransitionColorList& CTransitionColors::List() const {
  static const TransitionColorList kNoList;
  return m_pGradation ? m_pGradation->m_colorList : kNoList;
}

TransitionColorList* CTransitionColors::MutableList() {
  return m_pGradation ? &m_pGradation->m_colorList : nullptr;
}

// A position already in the list keeps its entry and its old color, and that entry's index is
// returned. The result counts from 0 while Delete counts from 1, so an entry reported as 2 is
// deleted with 3.
int CTransitionColors::Add(int16_t position, uint32_t color) {
  TransitionColorList* list = MutableList();
  if (!list || list->size() >= kMaxEntries) return -1;
  auto found = std::find_if(list->begin(), list->end(),
                            [position](const auto& entry) { return entry.position == position; });
  if (found == list->end()) {
    list->push_back({position, color});
    found = list->end() - 1;
  }
  m_lastCount = static_cast<int16_t>(list->size());
  return static_cast<int>(found - list->begin());
}

bool CTransitionColors::Delete(int index) {
  TransitionColorList* list = MutableList();
  if (!list || index < 1 || static_cast<size_t>(index) > list->size()) return false;
  list->erase(list->begin() + (index - 1));
  m_lastCount = static_cast<int16_t>(list->size());
  return true;
}

void CTransitionColors::ClearList() {
  if (TransitionColorList* list = MutableList()) list->clear();
}

void CTransitionColors::CopyListFrom(const CTransitionColors& other) {
  TransitionColorList* list = MutableList();
  if (!list) return;
  // Copied by value because both collections may belong to the same gradation, where clearing the
  // target would empty the source too.
  const TransitionColorList source = other.List();
  list->clear();
  for (const TransitionColorEntry& entry : source) {
    // Entries at the start and end positions are left out, so ListEquals can be false right after
    // a copy.
    if (entry.position != kStartPosition && entry.position != kEndPosition) list->push_back(entry);
  }
}

bool CTransitionColors::ListEquals(const CTransitionColors& other) const {
  return List() == other.List();
}
