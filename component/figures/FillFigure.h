// CFillFigure: the figure object of a fill (kind 10): closed outline
// records painted with one interior (a colour, a hatching, a user pattern
// or a gradation), all in one record held inline.
//
// Layout rule every operation keeps: the attached blocks (user-pattern
// blocks or one gradation block) sit behind the last outline, and their
// table entries behind the outline entries. An operation that changes the
// outlines takes the blocks out, changes the outlines, has the store
// recompute the bounding box and attaches the blocks again.
//
// Besides the figure operations it offers the record operations that the
// fill-drawing modes, the edit commands and the document's attribute
// services call on a fill built on the stack.
//
// Rules of our own where the record leaves the choice:
// - An operation that fails after it changed the record (a re-attach of
//   the blocks that no longer fits, a user pattern or gradation that cannot
//   be attached) restores the record as it was before the operation.
// - SetOutline on a fill with attached blocks keeps them behind the new
//   outline; AddOutline on a fill without outlines is SetOutline.
// - A gradation block counts only the transition colours it holds: colours
//   at positions 0 and 100 (the ends) are left out of the block and of its
//   stop count.
// - An outline's room is the distance to the next outline (or the blocks):
//   its length, or its length rounded up to even where InsertOutline placed
//   it. Deleting and splicing move the following bytes by that room.
// - A splice (InsertVertex) that would make the record longer than 6500
//   bytes raises 0x2020CAB and leaves the record and the selection item
//   unchanged.
// - A gradation or user pattern applied to a fill replaces the blocks it
//   has; a hatching applied to a fill with user-pattern blocks removes
//   them (a gradation block stays, with the gradation flag, until the
//   caller removes both).
// - Operations that attach blocks refuse while blocks are attached or the
//   fill has no outline, and a pattern's size mask must describe exactly
//   the blocks given.
#pragma once

#include <cstdint>
#include <optional>

#include "figures/FigureClasses.h"
#include "figures/FillRecord.h"
#include "shared/DocumentErrorCode.h"

class CGradation;
class CInterior;
class CPattern;

class CFillFigure : public CInlineRecordFigure<kSimpleRecordCapacity> {
  DECLARE_DYNAMIC(CFillFigure)

 public:
  static constexpr uint32_t kMaxFillBytes = kSimpleRecordCapacity;
  static constexpr int kMaxOutlines = 255;
  // The splice of a changed outline would pass the record's 6500 bytes.
  static constexpr shared::DocumentErrorCode kFillTooLongError = 0x2020CAB;
  // The local buffers the blocks are taken out into.
  static constexpr int kGradationBufferBytes = 648;
  static constexpr int kPatternBufferBytes = 256;
  // Fill types (GetFillType).
  static constexpr int kNotAFill = -1;
  static constexpr int kPlainFill = 1;
  static constexpr int kPatternFill = 2;
  static constexpr int kGradationFill = 3;

  // The gradation's place in its box and its shape code.
  struct GradationGeometry {
    uint8_t shapeCode = 0;
    figures::GradationAxis axis{};
  };
  struct GradationParameters {
    int type = 0;
    int centerX = 0;
    int centerY = 0;
    int slantAngle = 0;
  };

  CFillFigure();

  // Figure operations.
  // Merges the line attributes of the outlines (differing values -1);
  // present 1 when an outline has a line. 0 for a null border.
  bool GetBorder(CBorder* border, int* present) override;
  bool GetInterior(CInterior* interior, int* present) override;
  // The corners of the bounding box: (left, top), (left, bottom),
  // (right, bottom), (right, top).
  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override;
  // The first reference point an outline's own object gives.
  bool GetReferencePoint(FDMPOINT* out) override;
  // The outline named by the item's selected child answers.
  void GetVertexDirections(const CSelectionItem* item, FDMPOINT* position, double* toPrevious,
                           double* toNext) override;
  // The outline named by the item's selected child inserts the vertex; the
  // changed outline is spliced back (SpliceOutline).
  bool InsertVertex(FDMPOINT at, CSelectionItem* item) override;
  // Fills of polyline, free-curve, Bezier and ellipse outlines are cut into
  // the fills of their region inside and outside the area, each with a copy
  // of this fill's interior blocks (a gradation's centre keeps its place on
  // the page, held to the piece's box); a fill with an outline of another
  // kind goes whole to the side its box lies on (the base cut).
  bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                 int16_t mode) override;
  // A fill of one outline is described by its outline (with the fill's own
  // lock and plane); a fill of several by the base. For the attributes the
  // single outline fills the change-attribute objects; then the fill's
  // interior, with pattern and gradation, is read into the document's
  // change-interior object.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // The base's lock and plane; then a single outline applies the
  // information itself and comes back on plane 255 unlocked (the bounding
  // box follows), or, with several outlines, a changed box moves and
  // scales the fill.
  bool ApplyInfo(const CShapeInfo& snapshot) override;

  // Outlines.
  void InitFillRecord();
  // Makes the record a fill of exactly this outline; 0 when its length + 48
  // reaches 6500.
  bool SetOutline(const uint8_t* outline);
  // SetOutline for outline kinds (4, 6, 8, 9); 0 for any other kind.
  bool SetOutlineFigure(const uint8_t* record);
  bool AddOutline(const uint8_t* outline);
  bool InsertOutline(int index, const uint8_t* outline);
  bool DeleteOutline(int index);
  // Overwrites outline index with a record of the same kind and length.
  bool ReplaceOutline(int index, const uint8_t* record);
  // Replaces outline index by a changed copy of it, moving what follows by
  // the difference; raises kFillTooLongError when the record would pass
  // 6500 bytes. 0 for an index outside the outlines.
  bool SpliceOutline(int index, const uint8_t* outline);
  // Whether SpliceOutline(index, outline) keeps the record within 6500
  // bytes; false for an index outside the outlines.
  bool SpliceOutlineFits(int index, const uint8_t* outline) const;
  uint8_t* GetOutline(int index);
  bool CopyOutline(int index, uint8_t* buffer) const;
  // The first outline of a line kind (1-4, 6-9); -1 when none comes before
  // an outline on plane 0, or the record is no fill with outlines.
  int FindOutlineOfLineKind();
  int GetOutlineCount() const;

  // Interior.
  bool GetInteriorInfo(CInterior* interior, bool attributesOnly);
  bool GetPatternInfo(CPattern* pattern);
  bool GetGradationInfo(CGradation* gradation);
  bool ApplyInterior(const CInterior& interior);
  bool ApplyGradation(const CGradation& gradation);
  // Updates a gradation block taken out of the record (room for
  // kGradationBufferBytes) and attaches it when the shape or the colours
  // were given: 1 attached, 0 refused; when neither was given nothing is
  // attached and the answer is the block's stop count (2 for a block of
  // two colours).
  int ApplyGradationTo(const CGradation& gradation, uint8_t* block);
  // Reads the gradation (shape, colours and transition colours).
  void ReadGradation(CGradation* gradation);

  // Attached blocks.
  bool AttachPatternBlocks(int count, int length, int sizeMask, const uint8_t* data);
  bool ExtractPatternBlocks(int* count, int* length, int* sizeMask, uint8_t* buffer);
  bool RemoveAttachedBlocks();
  bool AttachGradationBlock(uint8_t* block);
  bool ExtractGradationBlock(int* length, uint8_t* buffer);
  bool RemoveGradationBlock();
  int GetAttachedBlocksSize() const;
  bool GetPatternSizeMask(int* sizeMask) const;
  // Record start plus the table entry behind the last outline; null without
  // blocks.
  static uint8_t* GetFirstAttachedBlock(uint8_t* record);

  // Operations on a raw fill record.
  static std::optional<GradationParameters> GetGradationParameters(const uint8_t* record);
  static std::optional<GradationGeometry> ComputeGradationGeometry(const uint8_t* record,
                                                                   const GradationParameters& p);
  // After the bounding box changed: recomputes the geometry of the record's
  // gradation block; the block, or null for a record without one.
  static uint8_t* RefreshGradationBlock(uint8_t* record);
  static int GetFillType(const uint8_t* record);

  // Moves count bytes at position by delta inside the record; 0 when they
  // would leave it. A count of 0 or less moves nothing.
  bool MoveRecordBytes(int position, int delta, int count);

 private:
  class Rollback;
  struct TakenBlocks;

  uint16_t Length() const;
  void SetLength(uint32_t length);
  int BlockCount() const;
  uint16_t Entry(int i) const;
  void SetEntry(int i, uint32_t offset);
  void AddToOutlineEntries(int delta, int from = 0);
  uint32_t OutlinesEnd() const;
  uint32_t OutlineRoom(int index) const;
  // How many bytes the record grows by when outline replaces outline index.
  int SpliceDelta(int index, const uint8_t* outline) const;
  bool HasGradationFlag() const;
  void ClearPatternFields();
  void RefreshBounds();
  bool OpenTableEntries(int entries);
  void CloseBlockEntries();
  // Whether each block entry lies behind the table with the block's head
  // within the record's length (a stored record may hold any offsets).
  bool BlocksWithin() const;
  bool TakeOutBlocks(TakenBlocks* taken);
  bool PutBackBlocks(TakenBlocks& taken, const CGradation* gradation);
  bool ApplyPatternStyle(const CPattern& pattern);

  FDMPOINT corners_[4] = {};
};
