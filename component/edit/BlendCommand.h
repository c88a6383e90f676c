// CBlendCommand: replaces two or more selected outline figures by copies of
// themselves with intermediate figures stepping from each to the next
// (the range's Blend). Every figure of a pair is taken as a Bezier curve (a
// fill keeps its fill with a Bezier outline), both curves are brought to
// the same anchors at the same relative arc lengths, and each intermediate
// is their linear interpolation with line width, line colour, fill
// colours and gradation stops stepped alike. The run is one undo group
// headed by the blend record (category 37), which keeps the steps, options
// and plane.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/EditCommand.h"

class CBlendUndo;
class CSelectionItem;

class CBlendCommand : public CEditCommand {
 public:
  // The option word's bits.
  static constexpr uint16_t kGroupBit = 1u << 0;
  static constexpr uint16_t kInvertBit = 1u << 1;
  static constexpr uint16_t kReverseBit = 1u << 2;
  static constexpr uint16_t kOriginBit = 1u << 3;
  static constexpr uint16_t kPreviewBit = 1u << 4;
  // Set by a run whose grouping reported the second kind of result.
  static constexpr uint16_t kGroupedFlagBit = 1u << 5;
  // The plane that stands for the active pane's input plane.
  static constexpr int32_t kInputPlane = -1;
  // Fewer than two figures selected.
  static constexpr shared::DocumentErrorCode kTooFewError = 0x2020D4D;
  // The page would pass 30000 figures.
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  static constexpr uint64_t kMaxPageFigures = 30000;
  // Grouping more than 200 figures with Preview.
  static constexpr shared::DocumentErrorCode kTooManyToGroupError = 0x2020B3C;
  static constexpr uint64_t kMaxGroupFigures = 200;
  // Asks whether to go on without grouping; answer 6 cancels.
  static constexpr int32_t kAskNoGrouping = 0x2021266;
  static constexpr int32_t kAnswerCancel = 6;
  // The result word of a run the user cancelled.
  static constexpr int kCancelled = 1;

  // Bit 0 of each flag argument is taken. Plane kInputPlane becomes the
  // active pane's input plane, or 1 without an active pane.
  CBlendCommand(CDravDoc* document, uint32_t steps, int group, int invert, int reverse, int origin,
                int preview, int32_t plane);

  uint32_t GetSteps() const { return steps_; }
  uint16_t GetOptions() const { return options_; }
  int32_t GetPlane() const { return plane_; }

  // In point editing the items are read again after the run: the new
  // figures (or their group) are selected.
  int ExpandsWorkingSelection() override { return 1; }
  // Fewer than two targets raise 0x2020D4D (no other check).
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawAfterToo; }
  // A cancelled blend rolls everything back.
  int CancelsAfterExecute() override { return GetResult(); }
  void BeginUndoGroup(void* argument) override;
  int Execute(void* argument) override;

  // Each channel of two 0x00BBGGRR colours stepped by x, truncated; the top
  // byte 0.
  static uint32_t InterpolateColour(uint32_t a, uint32_t b, double x);

 private:
  struct Figure;
  // 0 cancels, 1 goes on: the grouping of more than 200 figures.
  int CheckFigureCount(uint64_t count);
  // The item's figure, its start anchor (a picked point of a closed curve
  // or whole ellipse) and the direction of its start from its centre;
  // false for a figure that is no outline.
  bool ReadNextFigure(const CSelectionItem* item, Figure* out);
  // The figure as a Bezier curve or a fill of one: 0 failure, 1 done, 3
  // done with a full ellipse's start turned toward angle.
  int PrepareBlendFigure(const Figure& figure, int angle, bool reverse, int mode,
                         std::vector<uint8_t>* out);
  int ConvertToBezier(std::vector<uint8_t>* record, int startIndex, int angle, bool reverse,
                      int mode, bool insideFill);
  bool MatchPointCounts(std::vector<uint8_t>* first, const std::vector<uint8_t>& second);
  bool GenerateSteps(const std::vector<uint8_t>& d, const std::vector<uint8_t>& e);
  bool Insert(std::vector<uint8_t>& record);
  int Finish(int count);

  uint32_t steps_;
  uint16_t options_;
  int32_t plane_;
  CBlendUndo* undoHead_ = nullptr;
  int page_ = 0;
  int insertion_ = 0;
};
