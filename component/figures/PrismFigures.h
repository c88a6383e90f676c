// The regular prism (special-figure kind 15) and the regular pyramid (kind
// 16): solids on a regular face of PrismSide sides seen from above at the
// depression angle (RegularSolidFace.h). The first drag draws the face, the
// second the height: the prism adds a copy of the face moved straight up or
// down and joins corresponding vertices by edges, the pyramid joins every
// vertex to an apex straight above or below the face's centre.
//
// Wireframe children. Prism: 0 and 1 the two faces (closed polylines of
// n + 1 points, style 0x500, length (n + 1) x 8 + 18), 2 .. n + 1 the
// edges (lines of 32 bytes). Pyramid: 0 the face, 1 .. n the lines from
// vertex i to the apex.
//
// Filled form: the face seen whole, then one closed polygon per side face
// turned to the viewer (prism: quadrilaterals of 5 points; pyramid:
// triangles of 4 points, 50 bytes), each made a fill.
//
// Block (64 bytes): kind, 0; rotation; corners A and B ((0, 10000) and
// (10000, 0) for a prism seen from below or a pyramid whose apex lies below
// its face); 0; one handle (vertex 0 of child 0 from the left, and from the
// bottom when flipped, else from the top); 8 bytes 0; at 48 the face's
// height in 1/10000 of the frame's; at 52 the pyramid's apex height in
// 1/10000 of the frame's (from the top, or the bottom when the apex lies
// below; 0 when the apex lies outside the face's own height), 0 for the
// prism; at 56 the side count; at 60 the pyramid's apex-below flag, 0 for
// the prism.
//
// A side count of 0 or less builds nothing, and so does one the point
// arrays cannot hold: more than 22 sides for the prism, 20 for the pyramid.
#pragma once

#include <array>
#include <cstdint>

#include "figures/ExtrudedSolidFigure.h"
#include "figures/RegularSolidFace.h"

class CPrismFigure : public CExtrudedSolidFigure {
  DECLARE_DYNAMIC(CPrismFigure)

 public:
  static constexpr uint16_t kKind = 15;
  static constexpr int kMaxSides = 22;
  static constexpr int kBlockBytes = 64;

  // Sets the subtype, reads PrismSide, AzimuthalAngle, DepressionAngle and
  // BoxMode and appends the face at start; 0.
  int BeginShape(FDMPOINT start) override;
  // The face fitted to the drag; the drag's rectangle is kept as the text
  // area. 1, or 0 when the face cannot be fitted.
  int FitToRect(FDMPOINT press, FDMPOINT current) override;
  // FitToRect, then the whole record scaled to fill the rectangle.
  int RebuildShape(FDMPOINT corner1, FDMPOINT corner2) override;
  // Writes the 64-byte block; 1, 0 when refused.
  int StoreParameters() override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // Reads PrismSide again and appends both faces and the edges at start; 0.
  int BeginSecondStage(FDMPOINT start) override;
  // The first stage's face and its copy moved by the drag's height, the
  // upper one child 0; 1, or 0 for a face of another side count.
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  void GetTextArea(FDMRECT* out) override { *out = textArea_; }
  // The macro builder's prism: p1 the face's centre, reals[0] the azimuth
  // and reals[1] the depression (negative ones with 360 added: from
  // below), integers[0] the side count, integers[1] the face's half width
  // and integers[2] the height.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 protected:
  bool CreateWireframeChildren(FDMPOINT at) override;
  int SideCount() const override { return face_.sides; }
  int ToFilledForm() override;
  // The side count taken from the block first.
  int ToWireframe() override;
  FDMPOINT OffsetWithoutSideFace() override;
  bool PutRebuiltBlock(const figures::SpecialFigureParameterBlock& block) override {
    return WriteBlock(block);
  }

 private:
  // The side count of a stored prism.
  void LoadSides();
  int FitFace(FDMPOINT press, FDMPOINT current);
  int Extrude(FDMPOINT start, FDMPOINT current, bool fromBelow, const Points& face);
  // The handle and face ratio from the frame, measured as the corners say.
  void PlaceHandle();

  figures::RegularFaceSetup face_{kMaxSides};
  FDMRECT textArea_{};
  FDMPOINT handle_{};
  int32_t faceRatio_ = 0;
  FDMPOINT cornerA_{0, 0};
  FDMPOINT cornerB_{kRatioOne, kRatioOne};
};

class CPyramidFigure : public CSolidFigure {
  DECLARE_DYNAMIC(CPyramidFigure)

 public:
  static constexpr uint16_t kKind = 16;
  static constexpr int kMaxSides = 20;
  static constexpr int kBlockBytes = 64;

  // As the prism's.
  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT press, FDMPOINT current) override;
  int StoreParameters() override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // Reads PrismSide again and appends the face and the lines at start; 0.
  int BeginSecondStage(FDMPOINT start) override;
  // The apex straight above or below the face's centre at current's
  // height; 1, or 0 for a face of another side count.
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  const uint8_t* GetStageOneRecord() override { return GetFirstChild(0); }
  // As the prism's; the apex is integers[2] above p1.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 protected:
  int ToFilledForm() override;
  int ToWireframe() override;

 private:
  using Points = figures::FacePoints;
  static constexpr int16_t kFace = 0;
  static constexpr int16_t kFirstLine = 1;

  bool CreateWireframeChildren(FDMPOINT at);
  int FitFace(FDMPOINT press, FDMPOINT current);
  int Extrude(int32_t apexY, bool fromBelow, const Points& face);
  // The face and the lines to the apex put in place.
  bool PutWireframe(const Points& face, FDMPOINT apex);
  // Handle, face ratio and apex ratio from the frame.
  void PlaceHandle(const Points& face, FDMPOINT apex);

  figures::RegularFaceSetup face_{kMaxSides};
  FDMPOINT handle_{};
  int32_t apexBelow_ = 0;
  int32_t faceRatio_ = 0;
  int32_t apexRatio_ = 0;
  // The face's centre fixes the apex's x. The first stage keeps it; a
  // figure that did not draw the first stage itself takes the centre of
  // the face it is given.
  FDMPOINT faceCentre_{};
  bool faceCentreKnown_ = false;
  FDMPOINT cornerA_{0, 0};
  FDMPOINT cornerB_{kRatioOne, kRatioOne};
};
