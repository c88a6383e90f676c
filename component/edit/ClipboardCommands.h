// The edit commands of the clipboard: copy the selected figures, paste the
// clipboard's contents as new figures.
//
// CCopyCommand is a CNotAvailableEditCommand. Not built yet: waits for the
// component's clipboard data source, which puts figures on the clipboard.
//
// CPasteCommand pastes the component's own figures: a native document in a
// storage (frame data or document storage) or in global memory (document
// memory), appended to the end of the page. Not built yet: pasting in front
// of or behind the selection (the placements), text, pictures and OLE
// objects (waits for the text-frame editor's paste and the OLE-object
// service's paste frames), and pasted reference figures and paste frames
// (waits for the referred-figure merge and the frame items' rebinding). A
// clipboard that offers only those beeps and ends the run quietly, the
// document unchanged.
#pragma once

#include <cstdint>
#include <optional>

#include "edit/NotAvailableEditCommand.h"
#include "shared/PageSetRecord.h"
#include "win/Geometry.h"

class COleDataObject;

class CCopyCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

class CPasteCommand : public CEditCommand {
 public:
  // Flag bit 0: the format the edit setup's PasteFormat chooses; clear: the
  // best format available.
  static constexpr int32_t kChosenFormat = 1;
  // Placements: none, after a figure number, at a figure number.
  static constexpr int32_t kNoPlacement = -1;
  static constexpr int32_t kPlaceAfter = 1;
  static constexpr int32_t kPlaceAt = 2;
  // The page of the working selection the command is given.
  static constexpr int16_t kTargetPage = -1;
  // The paste point without a point and without an active pane.
  static constexpr int32_t kNoPanePoint = -16384;
  // A page that holds this many figures takes no more.
  static constexpr int kMostPageFigures = 29999;
  static constexpr shared::DocumentErrorCode kErrPageFull = 0x2020CAA;

  // No point: at the centre of the active pane's visible area. A page other
  // than kTargetPage is the page pasted on.
  CPasteCommand(CDravDoc* document, int32_t flags, int32_t placement, std::optional<POINT> point,
                int32_t figureNumber, int16_t page = kTargetPage);

  int32_t GetFlags() const { return flags_; }
  int32_t GetPlacement() const { return placement_; }
  const std::optional<POINT>& GetPoint() const { return point_; }
  int32_t GetFigureNumber() const { return figureNumber_; }
  int16_t GetPage() const { return page_; }

  // Nothing this command can paste on the clipboard: beeps and ends the run
  // quietly, before any undo group.
  int CheckTargets() override;
  // The page pasted on must have room (0x2020CAA).
  int CheckTargetsExist() override;
  int SortsTargets() override { return 0; }
  int GetRedrawMode() override { return kRedrawAfterToo; }
  // A paste's group (category 52).
  void BeginUndoGroup(void* argument) override;
  // The figures of the first page of the clipboard's native document that
  // holds any, moved so that their extent's centre (with a given point: its
  // top-left corner) lies on the paste point, each in the active pane's input
  // plane, appended to the page and selected in the target. 0 when nothing
  // was pasted (a beep); a failure part way takes the target's figures out
  // of it and passes on.
  int Execute(void* argument) override;

 private:
  // The clipboard's format this command pastes natively, 0 when it offers
  // none.
  UINT NativeFormat(COleDataObject& clipboard) const;
  // The native document in format read into pageSet; false when the
  // clipboard does not give it.
  bool ReadNative(COleDataObject& clipboard, UINT format, const shared::PageSetRecord& pageSet);
  // Appends the figures of slot of pageSet to the target's page.
  bool PlaceFigures(const shared::PageSetRecord& pageSet, int slot, FDMPOINT anchor);

  int32_t flags_;
  int32_t placement_;
  std::optional<POINT> point_;
  POINT pastePoint_{kNoPanePoint, kNoPanePoint};
  int32_t figureNumber_;
  int16_t page_;
};
