// The edit commands that change what the selected figures are made of:
// grouping, breaking apart, fills made from outlines and split, outline
// fills, line bands, point deletion and the Bezier point commands.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

// The selected figures become one composite placed after the last of them
// (component method 6071): nested composites give their children, a
// reference figure a copy of the figure it refers to.
// The run is one undo group of category 42.
//
// Not built yet: waits for the document's last input point, which would
// move to the composite's corner.
class CGroupCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kTooFewError = 0x2020CA8;
  static constexpr shared::DocumentErrorCode kTooManyError = 0x2020B3C;
  // A paste frame, embedded-frame link or image frame is selected.
  static constexpr shared::DocumentErrorCode kFrameError = 0x2020CA7;
  static constexpr shared::DocumentErrorCode kFigureTooLargeError = 0x2020CA9;
  // Asks whether a reference figure may be expanded, or a composite's group
  // information dropped; answer 5 goes on.
  static constexpr int32_t kAskDropInformation = 0x2020C28;
  static constexpr int32_t kAnswerGoOn = 5;
  // The result word when the user declined.
  static constexpr int kDeclined = 1;
  // Flags: do not ask (constructor); set when a reference figure was
  // expanded or group information dropped.
  static constexpr uint32_t kDoNotAsk = 0x1;
  static constexpr uint32_t kExpandedOrDropped = 0x2;

  CGroupCommand(CDravDoc* document, int doNotAsk)
      : CEditCommand(document), flags_(doNotAsk ? kDoNotAsk : 0) {}

  // Fewer than 2 targets raise 0x2020CA8, more than 200 0x2020B3C.
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawAfterToo; }
  // A declined question rolls the group back: nothing changes.
  int CancelsAfterExecute() override { return GetResult() == kDeclined ? 1 : 0; }
  // The headers are checked first (frames 0x2020CA7, a plain figure past
  // 6500 bytes 0x2020CA9, the composite past 28000 bytes 0x2020B3D); the
  // target then holds the new composite.
  int Execute(void* argument) override;
  uint32_t GetFlags() const { return flags_; }
  void BeginUndoGroup(void* argument) override;

 private:
  // Asks once (unless told not to); false when the user declined.
  bool Confirm();
  // Ends the run with the declined result word.
  int Cancel();

  uint32_t flags_;
  bool confirmed_ = false;
};

// Selected composites are replaced by their children at their place
// (component method 6072); the target then holds every figure that came
// out, with the figures that were no composite. The run is one undo group
// of category 43.
//
// Not built yet: waits for the document's last input point.
class CUngroupCommand : public CEditCommand {
 public:
  // The page would pass 30000 figures.
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  static constexpr size_t kMaxNewFigures = 30000;

  CUngroupCommand(CDravDoc* document, int doNotAsk) : CEditCommand(document), doNotAsk_(doNotAsk) {}
  // Nothing to redraw: the children stand where the composite stood.
  static constexpr int kRedrawNothing = 4;
  int GetRedrawMode() override { return kRedrawNothing; }
  // A composite with group information asks first; a declined question
  // ends the run with what was done so far.
  int Execute(void* argument) override;
  void BeginUndoGroup(void* argument) override;

 private:
  int doNotAsk_;
};

// Point sets, polylines and Bezier curves (alone or as a fill's only
// outline) are split into one figure per point or per segment at their
// number (component method 6073); the target then holds every figure that
// came out. The run is one undo group of category 44.
class CBreakApartCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kNothingToSplitError = 0x2020CAE;
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;

  using CEditCommand::CEditCommand;

  // The base check; then a point set, polyline, Bezier curve or fill must
  // be selected, else 0x2020CAE.
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // Keeps only what can be split.
  int PrepareTargets() override;
  // A page that would pass 30000 figures raises 0x2020CAA.
  int Execute(void* argument) override;
  void BeginUndoGroup(void* argument) override;

  // The pieces of a record: a point figure per point of a point set of two
  // or more, a two-point polyline per segment, a one-segment Bezier curve
  // per segment of a curve of three or more anchors, a one-outline fill's
  // outline split so; none for anything else (it stays as it is).
  static std::vector<std::vector<uint8_t>> Split(HFDM store, const std::vector<uint8_t>& record);
};

class CInterior;

// The selected closed outlines become one fill with the document's
// current interior (without one: fill style 2, colour 0xFFFFFF, background
// 0), and composites of outlines get one fill of their outline children
// (component method 6056). The target then holds the new fills.
//
// Not built yet: waits for the figure model's conversion of special
// figures that render as a fill (such a composite is combined from its
// outline children instead).
class CMakeFillCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;
  // Nothing could be combined (a single outline, no composite of two).
  static constexpr shared::DocumentErrorCode kNothingMadeError = 0x2020CAC;

  using CEditCommand::CEditCommand;
  int GetRedrawMode() override { return kRedrawBoth; }
  int Execute(void* argument) override;

 private:
  // A fill of the outlines in order with the interior; false when one
  // does not fit.
  bool BuildFill(const std::vector<std::vector<uint8_t>>& outlines, const CInterior& interior,
                 std::vector<uint8_t>* out) const;
};

// Outline states of GetOutlineState.
inline constexpr int kNotAnOutline = 0;
inline constexpr int kOpenOutline = 1;
inline constexpr int kClosedOutline = 0x11;
// Whether a record is a closed outline, an open one or neither (also every
// locked record): a line is open; an ellipse closed inside a fill or as a
// full turn; a polyline by its closure bits, a Bezier curve by its closed
// flag; a fill or composite of exactly one outline or child as that one.
int GetOutlineState(HFDM store, const uint8_t* record, int insideFill);

// Fills of several outlines become one fill per outline at their place,
// each with the attributes of the fill that was split; inside composites
// every fill child is split so (component method 6057). The target then
// holds every figure that came out and every selected composite.
class CSplitFillCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  static constexpr shared::DocumentErrorCode kNothingToSplitError = 0x2020CAD;
  static constexpr shared::DocumentErrorCode kTooManyChildrenError = 0x2020B3C;
  static constexpr int kMaxPageFigures = 30000;

  using CEditCommand::CEditCommand;
  int Execute(void* argument) override;
  int ExpandsWorkingSelection() override { return 1; }
  int GetRedrawMode() override { return kRedrawBoth; }

  // One fill per outline of the fill record, each with the head and the
  // interior of the fill; false when one cannot be built.
  bool SplitFillToBuffer(const uint8_t* fill, std::vector<std::vector<uint8_t>>* pieces) const;

 private:
  // The fill at number replaced by its pieces; the count of pieces.
  int SplitFillAt(int number);
  // Splits the fill children of the composite at number; false when none
  // had two outlines.
  bool SplitCompositeAt(int number);
};

// The line band (component method 2034): each selected line-like figure
// becomes, at its number, a fill shaped as a band of the input setup's
// HatchWidth around it with the document's current interior: a line a
// rectangle, a closed polyline or whole ellipse a ring of two outlines, an
// open path one closed outline along both sides, an arc a curved band. A
// figure that cannot be banded (too narrow, too many points or nodes)
// stays as it is.
class COutlineFillCommand : public CEditCommand {
 public:
  // No selected figure qualifies, or none could be banded.
  static constexpr shared::DocumentErrorCode kNoBandError = 0x2020BC2;
  // The outlines of one band.
  struct Band;

  using CEditCommand::CEditCommand;
  // The base check, then a line, ellipse, polyline, free curve, Bezier
  // curve or a composite of them (at most 6500 bytes, no unit or measure
  // line, no attached blocks but the kept ones) must be selected.
  int CheckTargetsExist() override;
  // In point editing the items are read again after the run: each banded
  // figure is a fill now.
  int ExpandsWorkingSelection() override { return 1; }
  int GetRedrawMode() override { return kRedrawBoth; }
  int Execute(void* argument) override;

 private:
  int HalfWidth();
  bool Qualifies(const uint8_t* record) const;
  // The line to band: the record, a composite's only child, or its
  // children joined into one chain (closed when its ends lie within 2).
  bool SourceLine(const std::vector<uint8_t>& record, std::vector<uint8_t>* line);
  bool Convert(const std::vector<uint8_t>& record, Band* band);
  bool BuildFill(const Band& band, uint8_t plane, std::vector<uint8_t>* out);
};

// The delete of the point-editing state: removes the selected edit points
// of the target's figures. A figure left with too few points, and one whose
// kind has no points to lose (a point, a line, a frame), is deleted whole;
// the items of deleted figures leave the target, the others stay without
// point selection.
//
// The run records the change in the base's generic group, which undoes and
// redoes it byte for byte (the head of category 32 would redo it as
// CDropSpecialParametersCommand, a different change).
class CDeletePointsCommand : public CEditCommand {
 public:
  // What a figure's rule answers: changed, converted to another kind,
  // delete the whole figure, no point selected, give the command up.
  static constexpr int kChanged = 0;
  static constexpr int kConverted = 1;
  static constexpr int kDeleteWhole = 2;
  static constexpr int kNothingSelected = 3;
  static constexpr int kGiveUp = 4;
  // The plane flags set on the page while a figure leaves it.
  static constexpr int kDeletingPlaneFlags = 7;

  explicit CDeletePointsCommand(CDravDoc* document) : CEditCommand(document) {}

  // 0 when a figure cannot be read or its selected points lie outside it
  // (the target is then emptied); a store failure raises its error.
  int Execute(void* argument) override;
  // Both extents while figures remain, else the one before.
  int GetRedrawMode() override;

  // The record rules, also used by the cut at a point. The marked points
  // go; the closing point of a closed figure is written again from the
  // first kept one. A polyline left with two points becomes a line whose
  // end styles are the kept points' type bytes (kConverted); a closed one
  // whose first point stayed is deleted whole.
  static int RemoveMarkedPolylinePoints(std::vector<uint8_t>& record,
                                        const std::vector<bool>& marked);
  // The segment between two kept anchors keeps the outgoing control point
  // of the first and the incoming one of the second.
  static int RemoveMarkedBezierPoints(std::vector<uint8_t>& record,
                                      const std::vector<bool>& marked);

 private:
  // The rule of the record's kind with the item's point runs.
  int DeleteFromRecord(std::vector<uint8_t>& record, const CSelectionItem& item);
  // Fills and composites: the outlines or children with a child item.
  int DeleteFromChildren(std::vector<uint8_t>& record, const CSelectionItem& item);
};

// Turns the selected special figures into plain figures: they lose the
// parameters that let them be edited as special figures (a lone child
// without further blocks takes the composite's place). Other figures stay
// as they are. Its undo group is of category 32, whose head replays it.
class CDropSpecialParametersCommand : public CEditCommand {
 public:
  using CEditCommand::CEditCommand;

  int GetRedrawMode() override { return kRedrawBoth; }
  int Execute(void* argument) override;
  void BeginUndoGroup(void* argument) override;
};
