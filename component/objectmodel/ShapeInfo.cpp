/*
 * Fills the fixed-size kind name of a figure snapshot.
 */
#include "ShapeInfo.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CShapeInfo, CCmdTarget)

CShapeInfo::CShapeInfo() = default;
CShapeInfo::~CShapeInfo() = default;

void CShapeInfo::SetShapeTypeString(std::u16string_view name) {
  const size_t units = std::min<size_t>(name.size(), kShapeTypeStringUnits - 1);
  // Clearing all 32 units supplies the terminator and removes remains of a longer earlier name.
  std::fill(std::begin(m_shapeTypeString), std::end(m_shapeTypeString), u'\0');
  std::copy_n(name.begin(), units, m_shapeTypeString);
}
