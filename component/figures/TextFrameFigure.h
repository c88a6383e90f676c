// CTextFrameFigure: the figure object of text frames (kinds 20 and 22).
// The record lies in a 6500-byte buffer inside the object, or, for a longer
// record, in a block of exactly its length. A frame is edited as its four
// corners turned by its rotation: every point operation moves the whole
// frame, and the snapping queries answer its corners, the middles of its
// sides and points on them. Activating it asks the view to open the text
// editor. Its information is its text layout: characters, sizes, spacings,
// the lines and characters that fit, angle, transparency, fonts and name.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/FigureObject.h"

class CTextFrameFigure : public CFigureObject {
  DECLARE_DYNAMIC(CTextFrameFigure)

 public:
  static constexpr uint32_t kInlineBytes = 6500;
  // The view command that opens the text editor on the selected frame.
  static constexpr uint16_t kEditTextCommand = 32785;
  // A point within this distance of the frame lies on it.
  static constexpr int kOnFrameTolerance = 40;
  // The name a named frame keeps at the end of its data.
  static constexpr int kNameBytes = 64;

  // A cleared buffer holding an empty kind-22 record.
  CTextFrameFigure();
  ~CTextFrameFigure() override;

  // The allocated record when there is one, else the inline buffer.
  uint8_t* GetRecord() override;
  using CFigureObject::GetRecord;
  // Up to 6500 bytes the inline buffer serves (a block held before is
  // given up); a longer record gets a block of exactly length bytes,
  // which GetRecord answers from then on. The record held so far moves
  // along, as far as it fits. 0 for a negative length or when the block
  // cannot be had.
  bool ReserveRecord(int32_t length, int exact) override;

  int IsDrawnShape() override { return 0; }
  // The four corners (left, top), (right, top), (right, bottom),
  // (left, bottom), turned about the centre by the rotation.
  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override;
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override {
    return GetHandlePoints(points, count);
  }
  bool MovePointRanges(FDMPOINT delta, const PointRangeList*) override { return Move(delta); }
  // The corner nearest to near (the first of equally near ones).
  bool GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) override;
  // The middle of the side nearest to near.
  bool GetMidPoint(FDMPOINT* out, FDMPOINT near) override;
  // The foot of the perpendicular from near on the nearest side, or the
  // nearest corner when the foot lies beyond the side.
  bool GetNearestPoint(FDMPOINT* out, FDMPOINT near) override;
  // The foot of the perpendicular from from on the side nearest to near; 0
  // when from lies on the frame, for a side of no length, or (limitToSide)
  // for a foot beyond the side.
  bool GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from, int limitToSide) override;
  // Posts the edit-text command to the document's view.
  void Activate() override;
  // The base's information, then the frame's: CharactersCount, CharSize
  // and FontSize, LineSpacing and CharSpacing from the simple or the
  // normal frame's fields, TextFrameAngle, TextFrameTransparent, the
  // column and line counts, the name (zero for an unnamed frame) and the
  // four font faces (the fonts are left as they were when the frame's font
  // table cannot be read; the fonts and the name both when the name
  // cannot). Answers 1.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // The base's lock and plane; a changed Left or Top moves the frame's
  // corner there (a refused move answers 0); then the transparency word
  // becomes 0x8000 or 0 from TextFrameTransparent. Width and Height are
  // not applied.
  bool ApplyInfo(const CShapeInfo& snapshot) override;

  // The characters per line and lines that fit the frame; false when the
  // record is missing or the pitch is 0.
  bool GetFrameGrid(int32_t* columns, int32_t* lines);

 private:
  bool Corners(FDMPOINT corners[4]);
  // The side of the closed corner chain nearest to near.
  bool NearestSide(FDMPOINT near, FDMPOINT* a, FDMPOINT* b);
  void FillFonts(CShapeInfo* info);
  // The 64 name bytes of a named frame; false when they cannot be read.
  bool ReadName(uint8_t name[kNameBytes]);

  // The bytes GetRecord answers.
  uint32_t Capacity() const { return block_ ? blockBytes_ : kInlineBytes; }

  uint8_t inline_[kInlineBytes] = {};
  std::unique_ptr<uint8_t[]> block_;
  uint32_t blockBytes_ = 0;
  FDMPOINT corners_[4] = {};
};
