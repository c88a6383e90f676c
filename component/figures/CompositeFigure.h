// CCompositeFigure: the figure object of a composite (kind 11), a group of
// figures kept as one record whose body is the child records. It offers the
// child table with its limits, the attached data blocks (group information,
// special-figure parameters) and the composite's answers to the figure
// operations. The record layout and its raw operations are CompositeRecord's.
//
// A child operation (AddChild, InsertChild, RemoveChild) takes the attached
// blocks out, changes the children and writes the blocks back. It keeps a
// copy of the record while it runs: when the blocks cannot be written back
// the copy is put back and the operation answers 0, so a refused operation
// leaves the composite byte for byte as it was (no group information,
// special-figure parameters or measure-line settings are lost).
#pragma once

#include <cstdint>
#include <vector>

#include "figures/FigureClasses.h"

class CCompositeFigure : public CInlineRecordFigure<kCompositeRecordCapacity> {
  DECLARE_DYNAMIC(CCompositeFigure)

 public:
  // GetSpecialFigureKind of a record that is no special figure.
  static constexpr uint16_t kNoSpecialFigureKind = 0xFFFF;
  static constexpr int32_t kNoSpecialFigureAngle = -1;
  // GetCommonFillType of a composite without children that carry a fill.
  static constexpr int kNoFillChild = -2;
  static constexpr int kMixedFillTypes = -1;
  // The fill type that outlines (kinds 4, 6, 8, 9) count as.
  static constexpr int kOutlineFillType = 0;

  CCompositeFigure();
  ~CCompositeFigure() override;

  // Writes an empty composite into the object's record.
  void ResetRecord();

  int16_t ChildCount() const;
  // Child index (the caller keeps index within the children).
  uint8_t* GetChild(int16_t index);
  // Copies child index (its whole size) into out; 0 for an index outside
  // the children.
  bool CopyChild(int16_t index, uint8_t* out);
  // As CopyChild, with kind-word bits 8-9 cleared and the composite's plane
  // byte and display flags 0x0100, 0x0200, 0x0C00 and 0x4000.
  bool ExtractChild(int16_t index, uint8_t* out);
  // Appends a copy of record: refused unless forced at 200 children, past
  // 28000 bytes, or for a frame that must stand alone. The child gets first
  // word 0x00FF (0x10FF when hidden, a generated part) and its kind-word
  // bits 8-9 cleared; with refresh the bounds, width and height follow.
  bool AddChild(const uint8_t* record, int force, int hidden, int refresh);
  // The plain append of the cut operations into a composite record:
  // refused unless forced at 200 children or past 28000 bytes; the child's
  // head stays as it came; no attached blocks are handled (the target has
  // none); the bounds are refreshed.
  static bool AppendChildTo(HFDM store, uint8_t* target, const uint8_t* record, int force);
  // Inserts a copy of record before child index: refused at 27999 bytes,
  // unless forced at 200 children, for a negative index or a frame that
  // must stand alone. An index at or past the count appends (AddChild, not
  // forced). On success the caller's record gets first word 0x00FF.
  bool InsertChild(int16_t index, uint8_t* record, int force);
  // Takes child index out; 0 for an index outside the children.
  bool RemoveChild(int16_t index);
  // Copies record over child index when both have the same kind and size;
  // the bounds are refreshed.
  bool ReplaceChild(int16_t index, const uint8_t* record);
  // Ungrouping: inserts each child that is not hidden into page of the
  // document from firstIndex on, as ExtractChild makes it (keepOwnPlanes:
  // with its own plane byte and store mark). A refused insertion raises the
  // store's error; the children inserted before stay. Answers the number
  // of children visited.
  int WriteChildrenToStore(int page, int16_t firstIndex, int keepOwnPlanes);
  // A measure line loses its settings and its hidden children and becomes
  // a plain group; other subtypes answer 1 unchanged, more than 200
  // children 0.
  bool DropMeasureLineData();

  // Attached blocks. Save reads blocks 1-6 into the save area (six u16
  // lengths, then the blocks in key order) and answers their total size, 0
  // when there is nothing to save. Restore writes the saved blocks back and
  // frees the save area; 1 when nothing is saved, 0 when the store refuses
  // a block. Virtual: the write-back is the step a refused child operation
  // is undone after, and a figure built on the composite may stand in for
  // it.
  uint32_t SaveAttachedBlocks();
  virtual bool RestoreAttachedBlocks();
  void FreeWorkBuffer() { workBuffer_.clear(); }
  // The size of block 2 (group information), 0 without it.
  uint32_t GetGroupInfoSize() const;
  bool SetAttachedBlock1(const uint8_t data[16]);
  // Copies the source composite's blocks whose key bits are in keyMask;
  // nothing to do (0) for a source that is no composite or has no blocks.
  // Raises 0x2020B3D past 28000 bytes and 0x20209BD without memory.
  int CopyAttachedBlocks(const uint8_t* source, uint16_t keyMask);
  bool IsSpecialFigure() const;
  uint16_t GetSpecialFigureKind() const;
  int32_t GetSpecialFigureAngle() const;
  // A special figure turned by an angle other than 0, 90, 180 or 270
  // degrees.
  bool IsRotatedOffAxis() const;
  bool RemoveSpecialFigureParameters();
  // Special-figure kinds 1-4, 6, 7, 17-22 and 30-43.
  bool IsSpecialKindInSetA() const;

  // Index of the first child of kinds 1-4 or 6-10 (FindFirstLineChild) or
  // of kind 10 (FindFirstFillChild); -1 when none.
  int16_t FindFirstLineChild() const;
  int16_t FindFirstFillChild() const;
  // The fill type common to the children (outlines count as 0, fills as
  // their fill type, other kinds not at all): kMixedFillTypes when they
  // differ or for a record that is no composite, kNoFillChild when none
  // counted.
  static int GetCommonFillType(const uint8_t* record);
  static int GetGroupObjectType(const uint8_t* record);
  // Reference point centring inner in outer; width and height the
  // reference point plus inner's size.
  void SetReferenceFromRects(const FDMRECT* inner, const FDMRECT* outer);
  // Each non-null argument replaces the reference point or width and
  // height.
  void SetReferenceFields(const FDMPOINT* reference, const FDMPOINT* size);

  // Line and dot attributes merged over the children: the first child that
  // has them gives the values, each further one marks differing values as
  // mixed; the walk ends when nothing is common any more, and in a group
  // of subtype 3 after the first such child.
  bool GetBorder(CBorder* border, int* present) override;
  bool GetDotAppearance(figures::DotAttributes* dots, int* present) override;
  // The interior merged over the children: outlines (kinds 4, 6, 8, 9)
  // count as interior type 0 and tell that an interior is present; a fill
  // gives its own interior. The first counted child gives the values; an
  // outline after a child with an interior makes the type -1 and ends the
  // walk, each further fill is merged and the walk ends when nothing is
  // common any more. Other kinds are skipped. 0 for a null interior or a
  // fill whose interior cannot be read.
  bool GetInterior(CInterior* interior, int* present) override;
  // The four corners of the bounds: left-top, right-top, right-bottom,
  // left-bottom.
  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override;
  // The first reference point a child's figure object gives; 0 when a
  // child's object cannot be built.
  bool GetReferencePoint(FDMPOINT* out) override;
  // The point operations go to the child that the item's child item
  // names, with that child item. Directions are -1 unless the child
  // answers.
  void GetVertexDirections(const CSelectionItem* item, FDMPOINT* position, double* toPrevious,
                           double* toNext) override;
  // When the child takes the vertex, its grown record replaces it and the
  // bytes behind it move (ResizeCompositeChild). A composite that would
  // pass 28000 bytes raises 0x2020B3D with the record and the item as they
  // were; an error the child raises leaves the item as it was too. 0 for
  // an item without a child item or a child index outside the children.
  bool InsertVertex(FDMPOINT at, CSelectionItem* item) override;
  // Cuts the composite by the area (CutComposite, CompositeCut.h); each
  // non-empty part joins the given composite of its side as one child.
  bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                 int16_t mode) override;
  // Scales, turns and moves the composite about its reference point.
  int ApplyPlacement(const uint8_t* placement) override;
  // The placement of a special figure that carries text: 0, nothing
  // changed, when the document's text relayout cannot start or the figure
  // has no text part; else ApplyPlacement, the new top-left corner handed
  // to the relayout (0 when refused) and, for a composite text part, the
  // text laid out again at PlacementTextPercentages.
  int ApplyPlacementEx(const uint8_t* placement) override;
  // The size percentages of a placement's scales (1024 = 100 %, truncated):
  // the horizontal one, lowered to the vertical one unless the text scaling
  // mode keeps the axes apart (2), and the vertical one.
  struct TextPercentages {
    int percent;
    int percentY;
  };
  static TextPercentages PlacementTextPercentages(const uint8_t* placement, int textScalingMode);
  // A special figure turned off the axes (or any special figure in modes 0
  // and 2) loses its parameters: with unwrap a lone child without further
  // blocks takes the composite's place, else the subtype is cleared.
  bool DropSpecialFigureParameters(int16_t mode, int unwrap) override;
  // The same for a point edit: a lone child without further blocks always
  // takes the composite's place, and item then takes over its child item
  // for the former child (keeping its own number), so it addresses the new
  // record directly.
  bool DropSpecialFigureParametersForPointEdit(CSelectionItem* item, int16_t mode) override;
  bool UnwrapSingleChild() override;
  // Parts 0 and 2 also read the selected group's name and text into the
  // document's edit setup.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // After a geometry change that took, the edit setup's group name and text
  // are written back into the record (the writer raises when they do not
  // fit).
  bool ApplyInfo(const CShapeInfo& snapshot) override;
  // The information a reference figure gives about the composite it shows;
  // parts 0 and 2 read the group name and text as FillInfo does.
  int FillReferenceOriginInfo(CShapeInfo* info, int16_t part);

 private:
  HFDM FigureStore() const;
  // Whether a special figure loses its parameters in mode: always in modes
  // 0 and 2, else only when turned off the axes.
  bool DropsSpecialParameters(int16_t mode) const;
  void FillGroupInfo(CShapeInfo* info);
  // Runs change on the record with the attached blocks taken out and
  // written back; on any refusal the record is put back as it was.
  template <typename Change>
  bool ChangeChildren(Change change, bool refresh);

  std::vector<uint8_t> workBuffer_;
  FDMPOINT corners_[4] = {};
};
