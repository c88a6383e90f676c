// The commands that replace every selected figure, one by one, by
// something else at its own number and on its own plane: an image loaded
// from a file, a reference figure of a master, the figures of a part, or a
// new shape with the replaced figure's attributes. The document access
// object's replace requests build them; each run is one undo group of
// category 49.
//
// The walk goes from the highest figure number down, so that every
// replacement takes the number of the figure it replaces and the lower
// numbers stay valid.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"
#include "shared/PageSetRecord.h"

class CBorder;
class CInterior;

class CReplaceFiguresCommand : public CEditCommand {
 public:
  // The container is asked once whether degenerate figures (zero width or
  // height) may be left out, and once whether composites with group
  // information may be replaced; any answer but 5 ends the run quietly.
  static constexpr int32_t kAskDegenerate = 0x2021219;
  static constexpr int32_t kAskGroupInformation = 0x2021214;
  static constexpr int32_t kAnswerGoOn = 5;
  // The store's header of a figure: kind at 4, left, right, top, bottom
  // at 6, 10, 14, 18.
  static constexpr size_t kHeaderBytes = 24;

  using CEditCommand::CEditCommand;

  int ExpandsWorkingSelection() override { return 1; }
  int GetRedrawMode() override { return kRedrawBoth; }
  int PrepareTargets() override;
  int Execute(void* argument) override;

 protected:
  // 0: degenerate figures are found from their stored extents; 1 from
  // extents computed from the records.
  virtual int UsesComputedBounds() { return 0; }
  // Builds what every target is replaced by; 0 fails the run.
  virtual int PrepareReplacement() { return 1; }
  // Reads the target's header (a failed read raises the store's error).
  virtual void ReadTarget(int number);
  // Inserts the replacement as figure number with the plane; 0 stops.
  virtual int InsertReplacement(int number, uint8_t plane) = 0;
  virtual void FreeReplacement() {}

  // The target's extent from its header.
  FDMRECT TargetRect() const;
  // Inserts the record at number of the target page; the store's error
  // when it refuses.
  void InsertAt(int number, uint8_t* record);

  std::array<uint8_t, kHeaderBytes> targetHeader_{};
};

// An image frame loaded from a file through the conversion library; with
// fit 1 the picture keeps its aspect ratio, centred in the target's
// extent, else it takes the whole extent.
class CReplaceWithImageCommand : public CReplaceFiguresCommand {
 public:
  // The loaded file holds no figure, or its image frame cannot be read.
  static constexpr shared::DocumentErrorCode kNothingLoadedError = 0x20209B9;
  // A block for a replacement's picture cannot be made.
  static constexpr shared::DocumentErrorCode kPictureBlockError = 0x20209BE;
  static constexpr size_t kFrameBytes = 42;

  CReplaceWithImageCommand(CDravDoc* document, std::u16string path, int fit);
  ~CReplaceWithImageCommand() override;

 protected:
  int PrepareReplacement() override;
  int InsertReplacement(int number, uint8_t plane) override;
  void FreeReplacement() override;

 private:
  void Load();

  std::u16string path_;
  int fit_;
  shared::PageSetRecord loaded_{};
  bool loadedMade_ = false;
  std::vector<uint8_t> frame_;
  FDMRECT picture_{};
};

// A reference figure of master number (0-based, figure of page slot 0)
// centred on each target: at 1:1, or with fit 1 scaled by the smaller of
// the target's width and height over the master's.
class CReplaceWithReferenceCommand : public CReplaceFiguresCommand {
 public:
  CReplaceWithReferenceCommand(CDravDoc* document, int32_t master, int fit)
      : CReplaceFiguresCommand(document), master_(master), fit_(fit) {}

  // A master number below 0 answers 0: the run fails with 0x2020BC2.
  int CheckTargetsExist() override;

 protected:
  int PrepareReplacement() override;
  void ReadTarget(int number) override;
  int InsertReplacement(int number, uint8_t plane) override;

 private:
  int32_t master_;
  int fit_;
  FDMRECT masterRect_{};
  FDMPOINT centre_{};
  uint16_t keptAngle_ = 0;
};

// A new shape in the target's extent with the target's line and fill
// attributes, merged with the document's current and change attributes.
class CReplaceWithShapeCommand : public CReplaceFiguresCommand {
 public:
  explicit CReplaceWithShapeCommand(CDravDoc* document);
  ~CReplaceWithShapeCommand() override;

 protected:
  int UsesComputedBounds() override { return 1; }
  int PrepareReplacement() override;
  void ReadTarget(int number) override;
  int InsertReplacement(int number, uint8_t plane) override;
  void FreeReplacement() override;
  // The finished shape record over the extent with the attributes; empty
  // when it cannot take them.
  virtual std::vector<uint8_t> BuildShape(const FDMRECT& extent) = 0;
  // An outline with the border applied, wrapped in a fill of the interior
  // when it has one; empty when it cannot take them.
  std::vector<uint8_t> Dressed(std::vector<uint8_t> outline);
  const CBorder& Border() const { return *border_; }
  const CInterior& Interior() const { return *interior_; }
  // Whether the interior fills.
  bool Fills() const;
  // The target summarised alone into the document's change attributes;
  // the current attributes merged with them replace the target's own when
  // the change attributes leave no value unset.
  void TakeChangeAttributes(int number);

 private:
  CBorder* border_ = nullptr;
  CInterior* interior_ = nullptr;
  FDMRECT extent_{};
};

// Shape 1: a closed rectangle polyline around the extent.
class CReplaceWithRectangleCommand : public CReplaceWithShapeCommand {
 public:
  using CReplaceWithShapeCommand::CReplaceWithShapeCommand;

 protected:
  std::vector<uint8_t> BuildShape(const FDMRECT& extent) override;
};

// Shape 4: an ellipse in the extent.
class CReplaceWithEllipseCommand : public CReplaceWithShapeCommand {
 public:
  using CReplaceWithShapeCommand::CReplaceWithShapeCommand;

 protected:
  std::vector<uint8_t> BuildShape(const FDMRECT& extent) override;
};

// Shapes 7, 8 and 9: a regular polygon of 5, 6 or 8 corners inscribed in
// the square on the extent's larger side, from the extent's left and top,
// its first corner at the square's top centre.
class CReplaceWithPolygonCommand : public CReplaceWithShapeCommand {
 public:
  CReplaceWithPolygonCommand(CDravDoc* document, int shape);

  // Fewer than three corners (a shape other than 7, 8 or 9) answer 0.
  int CheckTargetsExist() override;

  static std::vector<FDMPOINT> PolygonCorners(const FDMRECT& extent, int corners);

 protected:
  std::vector<uint8_t> BuildShape(const FDMRECT& extent) override;

 private:
  int corners_;
};

// Shapes 2, 3, 5, 6, 10 to 20: a special figure in the extent. 2 rounded
// rectangle, 3 chamfered rectangle, 5 parallelogram, 6 rhombus, 10
// trapezoid, 14 cross, 11 to 13 stars of 5, 6 and 8 points, 15 to 18 block
// arrows left, right, up and down, 19 and 20 double block arrows left and
// right, up and down. The figure takes the border and the interior itself.
class CReplaceWithSpecialCommand : public CReplaceWithShapeCommand {
 public:
  CReplaceWithSpecialCommand(CDravDoc* document, int shape)
      : CReplaceWithShapeCommand(document), shape_(shape) {}

  // Whether a shape number names a special figure.
  static bool IsSpecialShape(int shape);

 protected:
  std::vector<uint8_t> BuildShape(const FDMRECT& extent) override;

 private:
  int shape_;
};

// All figures of page page of a part's page set, scaled from their joint
// extent into each target's extent (with fit 1 keeping their aspect ratio,
// centred) and inserted in order from the target's number on.
class CReplaceWithPartCommand : public CReplaceFiguresCommand {
 public:
  CReplaceWithPartCommand(CDravDoc* document, const shared::PageSetRecord& pageSet, int page,
                          int fit)
      : CReplaceFiguresCommand(document), part_(pageSet), page_(page), fit_(fit) {}

  // No page set or a page below 0 answers 0: the run fails with 0x2020BC2.
  int CheckTargetsExist() override;

 protected:
  // 0 (the run fails) for a part page without figures.
  int PrepareReplacement() override;
  int InsertReplacement(int number, uint8_t plane) override;

 private:
  shared::PageSetRecord part_;
  int page_;
  int fit_;
  int figures_ = 0;
  FDMRECT source_{};
};

// The replace-by-shape command of a ReplaceWithFigure shape number; null
// for a shape without a class.
std::unique_ptr<CReplaceWithShapeCommand> CreateShapeReplacement(CDravDoc* document, int32_t shape);

// The document error of a failed image conversion's error kind.
shared::DocumentErrorCode ConversionLibraryError(int32_t kind);
