// CExtrudedSolidFigure: the solids made of a face and a copy of it moved
// away by an offset, corresponding vertices joined by edge lines: the three
// boxes and the regular prism.
//
// Wireframe children: 0 face 0, 1 face 1 (closed polylines of n + 1
// points, the last repeating the first), 2 .. n + 1 the edges, edge i from
// vertex i of one face to vertex i of the other.
//
// Filled form: face 0 as one closed outline, then one closed quadrilateral
// (face[j], other[j], other[j + 1], face[j + 1], face[j]) for each side
// face the kind's turn test keeps, each made a fill. The block is taken out
// while the children are rebuilt; the line attributes of child 0 carry
// over. Going back, the offset between the faces is read from the first
// side face (its second point minus its first); a filled solid without a
// side face (a box of no height) asks the kind for it.
#pragma once

#include <cstdint>
#include <vector>

#include "figures/SolidFigure.h"

class CExtrudedSolidFigure : public CSolidFigure {
  DECLARE_DYNAMIC(CExtrudedSolidFigure)

 public:
  using Points = std::vector<FDMPOINT>;

  const uint8_t* GetStageOneRecord() override { return GetFirstChild(0); }

 protected:
  static constexpr int16_t kFace0 = 0;
  static constexpr int16_t kFace1 = 1;
  static constexpr int16_t kFirstEdge = 2;

  CExtrudedSolidFigure() = default;

  // The wireframe's children at `at`: two faces of sides + 1 points and
  // the edges, with the edge style given.
  bool AppendFacesAndEdges(int sides, FDMPOINT at, uint16_t edgeStyle);
  // The kind's wireframe children at `at` (the second stage's children,
  // with the side count the figure keeps).
  virtual bool CreateWireframeChildren(FDMPOINT at) = 0;
  virtual int SideCount() const = 0;
  // Faces 0 and 1 take the points; edge i runs from from[i] to to[i].
  bool PutFaces(const Points& face0, const Points& face1);
  bool PutEdges(const Points& from, const Points& to);
  static Points Moved(const Points& points, FDMPOINT offset);

  // The filled form from the wireframe (the kind picks the face, the other
  // face and the turn sign): side face j is kept when sign x
  // TurnDirection(face[j], other[j], other[j + 1]) > 0.
  int MakeSideFaceForm(const Points& face, const Points& other, int sign);
  // The wireframe again from the filled form; 0, nothing changed, for a
  // face of another side count.
  int ToWireframe() override;
  // A face's points as the kind keeps them when the wireframe is rebuilt.
  virtual void NormalizeFace(Points* /*face*/) {}
  // The offset from face 0 to face 1 of a filled solid that kept no side
  // face.
  virtual FDMPOINT OffsetWithoutSideFace() { return {}; }
  // Writes the block back after a rebuild (32 + 8 n bytes unless the kind
  // keeps a longer one).
  virtual bool PutRebuiltBlock(const figures::SpecialFigureParameterBlock& block) {
    return PutBlockBack(block);
  }
};
