// The division commands: CDivideFigureCommand splits the one selected
// figure into parts of equal length, which take its place and are
// selected; CDivisionMarksCommand puts point figures (marks) at the
// division points; CDivisionCopiesCommand places copies of another figure
// of the page on them. Marks and copies leave the divided figure as it is
// and end selected themselves.
//
// Lines, arcs of circles and ellipses, polylines, Bezier curves and fills
// of exactly one outline are divided; a fill is divided along its outline.
// A line is divided from its end with the smaller x (the smaller y for
// vertical lines and lines steeper than 45 degrees), in parts of at least
// 4 units; a circle's arc in parts of equal angle, an ellipse's arc, a
// polyline and a Bezier curve in parts of equal length along the path. An
// arc of 3 degrees or less is refused. With the start flag a closed figure
// is first opened at the start point. Other kinds are left as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CDivideFigureCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  // The shortest part, in document units.
  static constexpr int32_t kShortestPart = 4;
  // The most parts: the division points are at most 100.
  static constexpr int kMostParts = 99;

  // A start point is taken only with the flag 1 and a point given.
  CDivideFigureCommand(CDravDoc* document, int partCount, int32_t startFlag = 0,
                       const FDMPOINT* startPoint = nullptr);
  int GetPartCount() const { return partCount_; }
  int32_t GetStartFlag() const { return startFlag_; }
  FDMPOINT GetStartPoint() const { return startPoint_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawAfterToo; }
  // Opens the group with the head that divides again for redo.
  void BeginUndoGroup(void* argument) override;

  // The N + 1 division points of a line record, from the end with the
  // smaller x (smaller y when steep); raises 0x2020BC2 for a line shorter
  // than 4 x N.
  static std::vector<FDMPOINT> DivideLine(const uint8_t* line, int parts);
  // The N + 1 division points of an arc, from its start to its end: a
  // circle's in steps of equal angle, an ellipse's in parts of equal length
  // of its outline flattened; none for an arc of 3 degrees or less or one
  // whose extent the store cannot hold.
  static constexpr int kShortestArc = 192;
  static std::vector<FDMPOINT> DivideArc(HFDM store, const uint8_t* arc, int parts);
  // The N + 1 division points of a path of vertices, in parts of equal
  // length (base = L / N, odd parts one longer while L mod N is not 0);
  // none when the path is shorter than 4 x N.
  static std::vector<FDMPOINT> DividePath(const std::vector<FDMPOINT>& path, int parts);
  // The N + 1 division points of a Bezier curve along its flattened
  // segments; none when it is shorter than 4 x N.
  static std::vector<FDMPOINT> DivideBezier(HFDM store, const uint8_t* bezier, int parts);
  // The arc's pieces between the division points' angles.
  static std::vector<std::vector<uint8_t>> ArcPieces(const std::vector<FDMPOINT>& points,
                                                     const uint8_t* arc);

 protected:
  // Acts on the division points of the record; false on failure.
  virtual bool ApplyDivision(const std::vector<FDMPOINT>& points, const uint8_t* record);
  // Runs before the results are added to the target selection.
  virtual void BeforeSelectResults() {}

  int partCount_;
  int32_t startFlag_;
  FDMPOINT startPoint_{};
  int16_t page_ = 0;
  int16_t figureIndex_ = 0;
  int16_t firstNew_ = 0;
  int16_t newCount_ = 0;

 private:
  // The pieces of the record between the division points.
  std::vector<std::vector<uint8_t>> MakePieces(const std::vector<FDMPOINT>& points,
                                               const uint8_t* record) const;
  std::vector<std::vector<uint8_t>> LinePieces(const std::vector<FDMPOINT>& points,
                                               const uint8_t* record) const;
  std::vector<std::vector<uint8_t>> PolylinePieces(const std::vector<FDMPOINT>& points,
                                                   const uint8_t* record) const;
  std::vector<std::vector<uint8_t>> BezierPieces(const std::vector<FDMPOINT>& points,
                                                 const uint8_t* record) const;
  // A closed polyline or Bezier curve, or a whole ellipse, opened at the
  // start point; other records unchanged. False when the point is not on
  // the closed figure.
  bool OpenAtStart(std::vector<uint8_t>* record) const;
};

// Marks (point figures of a kind, size and colour) at the inner division
// points, with the side flag at the ends as well; with the start flag at
// every point but the last, which closes the path on the first.
class CDivisionMarksCommand : public CDivideFigureCommand {
 public:
  CDivisionMarksCommand(CDravDoc* document, int partCount, int32_t sideMark, int16_t markKind,
                        int16_t markSize, uint32_t markColour, int32_t startFlag = 0,
                        const FDMPOINT* startPoint = nullptr);
  int32_t GetSideMark() const { return sideMark_; }
  int16_t GetMarkKind() const { return markKind_; }
  int16_t GetMarkSize() const { return markSize_; }
  uint32_t GetMarkColour() const { return markColour_; }

  // Opens the group with the head that deletes the marks on undo and puts
  // them again for redo.
  void BeginUndoGroup(void* argument) override;

 protected:
  bool ApplyDivision(const std::vector<FDMPOINT>& points, const uint8_t* record) override;
  void BeforeSelectResults() override;

 private:
  int32_t sideMark_;
  int16_t markKind_;
  int16_t markSize_;
  uint32_t markColour_;
};

// Copies of a figure of the page (the source), moved so that its reference
// point lies on division points: on the inner ones, with the ends flag on
// the ends too, with the start flag on every point but the last. The
// reference is the source's extent centre, or the reference point given
// with the reference flag. Exactly copyCount copies are placed. With the
// embedded flag a copied paste frame gets an OLE item of its own.
class CDivisionCopiesCommand : public CDivideFigureCommand {
 public:
  // Bits of the flag word.
  static constexpr uint32_t kCopyAtEnds = 0x1;
  static constexpr uint32_t kByReferencePoint = 0x2;
  static constexpr uint32_t kCopyEmbedded = 0x4;

  // sourceFigure: the page's figure to copy (0-based).
  CDivisionCopiesCommand(CDravDoc* document, int copyCount, int sourceFigure, int32_t includeEnds,
                         int32_t referenceFlag, const FDMPOINT* referencePoint, int32_t startFlag,
                         const FDMPOINT* startPoint, int32_t copyEmbedded);
  int GetCopyCount() const { return copyCount_; }
  int GetSourceFigure() const { return sourceFigure_; }
  uint32_t GetFlags() const { return flags_; }
  FDMPOINT GetReferencePoint() const { return reference_; }

  // Opens the group with the head that deletes the copies on undo and
  // places them again for redo.
  void BeginUndoGroup(void* argument) override;

 protected:
  bool ApplyDivision(const std::vector<FDMPOINT>& points, const uint8_t* record) override;
  void BeforeSelectResults() override;

 private:
  int copyCount_;
  int sourceFigure_;
  uint32_t flags_ = 0;
  FDMPOINT reference_{};
  // Include-ends and reference flags as given, for the group head.
  int32_t includeEnds_;
  int32_t referenceFlag_;
};
