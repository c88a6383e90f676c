// CJoinWithFigureCommand: joins a newly drawn figure record with the
// figures picked as its targets. The targets and the record are copied to a
// scratch page and joined there with the command's settings; when they
// became one figure, the targets are deleted and the joined figure takes
// the first target's number, selected. When they did not, nothing changes
// and the run answers 0, so that the caller aborts its undo group. The
// scratch page set is freed in every case.
//
// The document runs it for the drawn road and railway figures with the
// settings (0, 4, 0, 4, 0), inside an undo group it owns itself, telling it
// the special kind drawn (27 railway, 57 road line, 58 private railway):
// the joined path is then laid out again through that kind's class, as a
// freshly drawn one would be, so that a road joined to a road stays a
// road. Without such a kind the joined record is kept as joined.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/EditCommand.h"
#include "edit/engines/JoinEngine.h"

class CJoinWithFigureCommand : public CEditCommand {
 public:
  // The inquiry before a second target composite that carries more than
  // special-figure parameters is copied; an answer other than kGoOn stops.
  static constexpr int32_t kComposedTargetInquiry = 0x202127A;
  static constexpr int32_t kInquiryButtons = 1;
  static constexpr int32_t kGoOn = 5;
  // The settings the drawn road and railway figures are joined with.
  static constexpr JoinSettings kDrawnFigureSettings{JoinEngine::kKeepKind, 4, 0, 4, 0};

  CJoinWithFigureCommand(CDravDoc* document, const JoinSettings& settings, int specialKind = 0);

  int CheckTargets() override { return 1; }
  int SortsTargets() override { return 0; }
  int GetRedrawMode() override { return kRedrawBoth; }
  int CancelsAfterExecute() override { return GetResult() == 1 ? 0 : 1; }
  // argument: the drawn figure record. Answers 1; the result word is 1
  // when the joined figure was inserted.
  int Execute(void* argument) override;

 private:
  // Copies the targets and the record to page 1 of scratch, selecting each
  // copy; false when a copy fails or the container stops it.
  bool CopyToScratch(const shared::PageSetRecord& scratch, uint8_t* record, CSelection* copies);
  // The joined figure in place of the targets; false when a step fails.
  bool ReplaceTargets(const std::vector<uint8_t>& joined);

  // The joined path laid out as the special kind; a layout's error is
  // raised.
  std::vector<uint8_t> RebuildAsSpecialFigure(const std::vector<uint8_t>& joined);

  JoinSettings settings_;
  int specialKind_;
};
