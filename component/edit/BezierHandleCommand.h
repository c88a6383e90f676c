// The Bezier handle commands (component methods 6030-6035): each reshapes
// the handles or the point types at the selected anchors of the selected
// Bezier curves (directly, or as children of composites and fills), as one
// undoable change.
//
// A record's handles are offsets from their anchors: segment s (anchor s to
// anchor s + 1) keeps its leaving handle (from anchor s) and its arriving
// handle (into anchor s + 1). The high nibble of an anchor's type byte is
// the point type these commands set (0 smooth, 3 corner or curve, 6
// symmetric); the low nibble (the end style) stays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "edit/RecordEditCommand.h"
#include "shared/DocumentErrorCode.h"

class CBezierHandleCommand : public CRecordEditCommand {
 public:
  // ApplyToPoints' answers besides kEdited: the type bytes would pass the
  // record's 6500 bytes.
  static constexpr int kCurveFull = 2;
  static constexpr shared::DocumentErrorCode kCurveFullError = 0x2020BB0;
  static constexpr shared::DocumentErrorCode kNothingToDoError = 0x2020D50;
  static constexpr shared::DocumentErrorCode kNoSegmentToDoError = 0x2020D51;
  // The point types these commands write into the high nibble.
  static constexpr uint8_t kSmoothType = 0;
  static constexpr uint8_t kCornerType = 3;
  static constexpr uint8_t kSymmetricType = 6;

  explicit CBezierHandleCommand(CDravDoc* document) : CRecordEditCommand(document) {}

  // The record walk of the base; a curve too full for its type bytes
  // raises kCurveFullError, a run that changed nothing the command's
  // nothing-to-do error. Both leave every figure as it was.
  int Execute(void* argument) override;
  // Only Bezier curves, fills and composites can hold selected anchors.
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawBoth; }

  // Bezier records go to ApplyToPoints; other kinds stay as they are.
  int EditRecord(uint8_t* record, const PointRangeList& ranges) override;
  // The changed figure drops its special-figure parameters.
  int AcceptFigure(CFigureObject* figure) override;
  // Raises the nothing-to-do error.
  void RejectEdit() override;

  // The member's change of one Bezier record at the selected anchors:
  // kEdited or kCurveFull.
  virtual int ApplyToPoints(uint8_t* record, const PointRangeList& ranges) = 0;

  // Gives a curve one type byte per anchor (the style word's default
  // types) when it has none; false, the record unchanged, when the record
  // would pass 6500 bytes.
  static bool EnsureTypeBytes(uint8_t* record);

 protected:
  virtual shared::DocumentErrorCode NothingToDoError() const { return kNothingToDoError; }

 private:
  bool changed_ = false;
};

// 6030: the handles at each selected inner anchor of a non-corner type are
// turned to lie on one line, lengths kept; type smooth.
class CSmoothPointsCommand : public CBezierHandleCommand {
 public:
  using CBezierHandleCommand::CBezierHandleCommand;
  int ApplyToPoints(uint8_t* record, const PointRangeList& ranges) override;
};

// 6031: missing handles at the selected anchors are filled in; type 3.
class CCurvePointsCommand : public CBezierHandleCommand {
 public:
  using CBezierHandleCommand::CBezierHandleCommand;
  int ApplyToPoints(uint8_t* record, const PointRangeList& ranges) override;
};

// 6032: a selected inner anchor with a handle on one side only gets the
// opposite one on the other; type 6.
class CSymmetricPointsCommand : public CBezierHandleCommand {
 public:
  using CBezierHandleCommand::CBezierHandleCommand;
  int ApplyToPoints(uint8_t* record, const PointRangeList& ranges) override;
};

// 6033: both handles at each selected anchor become zero; type 3.
class CCornerPointsCommand : public CBezierHandleCommand {
 public:
  using CBezierHandleCommand::CBezierHandleCommand;
  int ApplyToPoints(uint8_t* record, const PointRangeList& ranges) override;
};

// 6034: each segment between two consecutive selected anchors of one range
// becomes straight.
class CStraightenSegmentsCommand : public CBezierHandleCommand {
 public:
  using CBezierHandleCommand::CBezierHandleCommand;
  int ApplyToPoints(uint8_t* record, const PointRangeList& ranges) override;

 protected:
  shared::DocumentErrorCode NothingToDoError() const override { return kNoSegmentToDoError; }
};

// 6035: the segments after the selected anchors (but the last of each
// range) get handles along the directions between the neighbouring
// anchors, so that the curve runs smoothly through them; type smooth.
class CCurveThroughPointsCommand : public CBezierHandleCommand {
 public:
  using CBezierHandleCommand::CBezierHandleCommand;
  int ApplyToPoints(uint8_t* record, const PointRangeList& ranges) override;

 protected:
  shared::DocumentErrorCode NothingToDoError() const override { return kNoSegmentToDoError; }
};

// The member of a component method number 6030-6035, null for another.
std::unique_ptr<CBezierHandleCommand> MakeBezierHandleCommand(CDravDoc* document, int number);
