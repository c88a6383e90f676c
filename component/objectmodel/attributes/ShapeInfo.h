// CShapeInfo: the figure-information object of a document, a snapshot of
// one figure that the figure classes fill (kind name and code, bounds in the
// user unit, lock, plane, size and the kind's own values) and read back to
// change the figure. Macros read and change it by name (74 members); a put
// only stores its value: the figure changes when the document applies the
// object (ShapeInfoTool, CApplyShapeInfoCommand).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

class IAttributeDocument;

inline constexpr IID IID_IShapeInfo = com::MakeGuid("205228E3-F42D-11D3-BBF9-00E0290F0CA4");

// The values of a shape information object, apart from its by-name part,
// so that the figure classes can take and compare copies of them.
struct ShapeInfoValues {
  // Units of ShapeTypeString, its terminator included.
  static constexpr int kShapeTypeStringUnits = 32;
  static constexpr int32_t kNoShapeType = -1;

  // The most of a figure record the object keeps a copy of.
  static constexpr size_t kMaxRecordCopyBytes = 28000;

  // The document that asked for the object last.
  IAttributeDocument* m_pDocument = nullptr;

  // The filled figure: its 0-based number and page slot (set by the first
  // fill), the number Index answered last (-1 before), and a copy of its
  // record as it was filled.
  int32_t m_figureNumber = 0;
  int16_t m_page = 0;
  int32_t m_index = -1;
  std::vector<uint8_t> m_recordCopy;
  // Keeps at most kMaxRecordCopyBytes of record.
  void SetRecordCopy(const uint8_t* record, size_t length);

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

  // Lines: the end points, the length and the direction in degrees.
  double m_pointX1 = 0;
  double m_pointY1 = 0;
  double m_pointX2 = 0;
  double m_pointY2 = 0;
  double m_length = 0;
  double m_direction = 0;
  // Circles and ellipses: the centre, the arc and slant angles in degrees
  // (counter-clockwise: EndAngle above StartAngle) and the radii.
  double m_centerX = 0;
  double m_centerY = 0;
  double m_endAngle = 0;
  double m_startAngle = 0;
  double m_slantAngle = 0;
  double m_xRadius = 0;
  double m_yRadius = 0;
  // Points.
  double m_pointX = 0;
  double m_pointY = 0;
  // Point sets, polylines and Bezier curves: the listed vertices in the user unit and,
  // for curves, two handles per vertex (incoming, outgoing) as user lengths.
  static constexpr int kMaxVertices = 700;
  struct Pair {
    double x = 0;
    double y = 0;
  };
  int32_t m_vertexCount = 0;
  Pair m_vertices[kMaxVertices];
  Pair m_handles[kMaxVertices];

  // Composites.
  int16_t m_groupObjectType = 0;
  int32_t m_groupInfo = 0;
  int32_t m_groupInfoSize = 0;
  int32_t m_groupFigCount = 0;
  // Nothing fills it; macros read it empty.
  std::u16string m_string;

  // Image frames: the picture's size in dots, its transparency, 1 for an
  // image frame or 2 for a large one, and the name of its colour type.
  int32_t m_imageDotX = 0;
  int32_t m_imageDotY = 0;
  int32_t m_imageTransparent = 0;
  int16_t m_imageType = 0;
  std::u16string m_imageColorType;

  // Text frames: the character count, sizes and spacings in points and
  // percent, the lines and characters per line that fit, the angle, the
  // transparency, the four font faces and the frame name (32 units each,
  // terminated).
  static constexpr int kFontNameUnits = 32;
  int32_t m_charactersCount = 0;
  double m_charSize = 0;
  double m_fontSize = 0;
  int32_t m_lineCount = 0;
  int32_t m_columnCount = 0;
  double m_lineSpacing = 0;
  double m_charSpacing = 0;
  double m_textFrameAngle = 0;
  int32_t m_textFrameTransparent = 0;
  char16_t m_kanjiFont[kFontNameUnits] = {};
  char16_t m_alphabetFont[kFontNameUnits] = {};
  char16_t m_kanaFont[kFontNameUnits] = {};
  char16_t m_numericFont[kFontNameUnits] = {};
  char16_t m_textFrameName[kFontNameUnits] = {};

  // Reference figures: the zoom in percent, the angle in degrees and the
  // number of the figure shown.
  double m_referFigZoom = 0;
  double m_referFigAngle = 0;
  int32_t m_referOriginNo = 0;
  // The figure a reference figure shows.
  double m_referOrgLeft = 0;
  double m_referOrgTop = 0;
  double m_referOrgWidth = 0;
  double m_referOrgHeight = 0;
  double m_referOrgCenterX = 0;
  double m_referOrgCenterY = 0;
  double m_referOrgDataSize = 0;
  double m_referOrgFigCount = 0;

  // Paste frames: the frame sub-kind (1-5, -1 unknown), its name, the
  // application and file the frame shows, and its transparency.
  int16_t m_embedType = 0;
  std::u16string m_embedTypeName;
  std::u16string m_embedAppName;
  std::u16string m_embedFileName;
  int32_t m_embedTransparent = 0;
};

class CShapeInfo : public CCmdTarget, public ShapeInfoValues {
  DECLARE_DYNCREATE(CShapeInfo)

 public:
  CShapeInfo();
  ~CShapeInfo() override;
  // A copy takes the values; its by-name part and reference count are its
  // own.
  CShapeInfo(const CShapeInfo& other);
  CShapeInfo& operator=(const CShapeInfo& other);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};
