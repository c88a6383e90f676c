// CShapeInfo: the figure-information object of a document, a snapshot of
// one figure that the figure classes fill (kind name and code, bounds in the
// user unit, lock, plane, size and the kind's own values) and read back to
// change the figure.
//
// This is the least the figure classes need: the values they fill and
// apply, with the defaults of a new object. The members by name that
// macros reach come with the rest of the object model.
#pragma once

#include <cstdint>
#include <string_view>

#include "zidu/CmdTarget.h"

class CDravDoc;

class CShapeInfo : public CCmdTarget {
  DECLARE_DYNCREATE(CShapeInfo)

 public:
  // Units of ShapeTypeString, its terminator included.
  static constexpr int kShapeTypeStringUnits = 32;
  static constexpr int32_t kNoShapeType = -1;

  CShapeInfo();
  ~CShapeInfo() override;

  // The document that asked for the object last.
  CDravDoc* m_pDocument = nullptr;

  // Stores name cut to 31 units and terminated.
  void SetShapeTypeString(std::u16string_view name);
  std::u16string_view ShapeTypeString() const { return m_shapeTypeString; }

  int32_t m_locked = 0;
  int32_t m_shapeType = kNoShapeType;
  char16_t m_shapeTypeString[kShapeTypeStringUnits] = {};
  // The bounds in the document's user unit: left and top are the right and
  // bottom edges while the document's axis runs the other way.
  double m_left = 0;
  double m_top = 0;
  double m_width = 0;
  double m_height = 0;
  int32_t m_planeNumber = 0;
  int32_t m_dataSize = 0;

  // Composites.
  int16_t m_groupObjectType = 0;
  int32_t m_groupInfo = 0;
  int32_t m_groupInfoSize = 0;
  int32_t m_groupFigCount = 0;

  // The figure a reference figure shows.
  double m_referOrgLeft = 0;
  double m_referOrgTop = 0;
  double m_referOrgWidth = 0;
  double m_referOrgHeight = 0;
  double m_referOrgCenterX = 0;
  double m_referOrgCenterY = 0;
  double m_referOrgDataSize = 0;
  double m_referOrgFigCount = 0;
};
