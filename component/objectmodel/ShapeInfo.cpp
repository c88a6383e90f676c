#include "ShapeInfo.h"

#include <algorithm>

#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CShapeInfo, CCmdTarget)

using ShapeInfoTables = shared::DeziObjectClass<IID_IShapeInfo>;

BEGIN_INTERFACE_MAP(CShapeInfo, CCmdTarget)
INTERFACE_PART(CShapeInfo, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CShapeInfo::CShapeInfo() : m_xScript(this, &ShapeInfoTables::descriptor) {}
CShapeInfo::~CShapeInfo() = default;

void CShapeInfo::SetShapeTypeString(std::u16string_view name) {
  const size_t units = std::min<size_t>(name.size(), kShapeTypeStringUnits - 1);
  std::fill(std::begin(m_shapeTypeString), std::end(m_shapeTypeString), u'\0');
  std::copy_n(name.begin(), units, m_shapeTypeString);
}
