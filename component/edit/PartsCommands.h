// Pasting a part: the figures of page 1 of a page set in memory (the
// document's scratch page set, where the host puts a part it took from its
// library) become figures of the document.
//
// CPartsTransform is the transform the edit setup gives a part: turned by
// AffineAngle, then scaled by AffineRatioX and AffineRatioY (percent) about
// a centre. The placement modes check with it that the figures can take
// it; the paste applies it.
//
// CPastePartsCommand places the part as a paste places the clipboard's
// figures (CPasteCommand's placement): on the working selection's page or
// a given one, the extent's top-left corner on a given point, else its
// centre on the centre of the active pane's visible area, each figure in
// the active pane's input plane, appended to the page and selected, in one
// paste group (category 52). Before that the part is copied into a page
// set of its own (the scratch page stays as it is, for the next copy),
// transformed about PartsAffineCenter, and grouped into one composite
// unless PartsUngroup is set or it is one figure. A composite of one child
// is unwrapped when placed, and a figure that would lie wholly outside the
// work area raises 0x2020BAE. When the group command refuses the part (too
// many figures 0x2020B3C, a composite too large 0x2020B3D, a figure too
// large 0x2020CA9: question 0x202126C; a frame among them 0x2020CA7:
// question 0x202126D), answer 5 places the figures ungrouped and any other
// answer cancels the paste with nothing placed.
//
// A reference figure of the part shows a master of the source's page slot
// 0: the document's master of the same name serves when it is the same
// figure, a master of that name that differs raises 0x2020D7F, and a master
// the document lacks is appended to its list (the reference-figure palette
// is told to redisplay). A paste frame gets an item of its own, a copy of
// the part's, and an image frame a copy of the part's image block, so the
// part on the scratch page keeps its data for the next placement. The text frames of a scaled part
// are laid out again at their new size.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "edit/ClipboardCommands.h"
#include "edit/RotateCommand.h"
#include "edit/ScaleCommand.h"
#include "shared/PageSetRecord.h"
#include "win/Geometry.h"

class COleUtlItem;

// The scale command with its text layout open to the part's transform.
class CPartsScale : public CScaleCommand {
 public:
  using CScaleCommand::CScaleCommand;
  using CScaleCommand::GetOptionWord;
  using CScaleCommand::RelayoutCompositeText;
  using CScaleCommand::TextPercentages;
};

class CPartsTransform {
 public:
  CPartsTransform(CDravDoc* document, FDMPOINT centre);

  // 100 % on both axes and no angle: the figures stay as they are.
  bool IsIdentity() const { return identity_; }
  CRotateCommand& Rotate() { return rotate_; }
  CScaleCommand& Scale() { return scale_; }
  // Turns, then scales figure and lays its text frames (a frame of its
  // own or a composite's) out again at their new size; false when the
  // store cannot hold the result or the text cannot be laid out.
  bool Apply(CFigureObject* figure);

 private:
  bool LayOutText(const std::vector<uint8_t>& before, CFigureObject* figure);

  CDravDoc* document_;
  bool identity_;
  CRotateCommand rotate_;
  CPartsScale scale_;
};

class CPastePartsCommand : public CPasteCommand {
 public:
  // The page slot of the source page set that holds the part.
  static constexpr int kSourcePage = 1;
  static constexpr shared::DocumentErrorCode kErrOutsideWorkArea = 0x2020BAE;
  // A reference's master has the name of another master of the document.
  static constexpr shared::DocumentErrorCode kErrMasterNameUsed = 0x2020D7F;
  // The questions asked when the part cannot be grouped, and the answer
  // that places it ungrouped.
  static constexpr int32_t kAskPlaceUngrouped = 0x202126C;
  static constexpr int32_t kAskPlaceFramesUngrouped = 0x202126D;
  static constexpr int32_t kAnswerGoOn = 5;

  // page kTargetPage: the working selection's page.
  CPastePartsCommand(CDravDoc* document, const shared::PageSetRecord& source, int16_t page,
                     std::optional<POINT> point);

  int EndsTextEditFirst() override { return 1; }
  int ResetsPaneAfterCreate() override { return 1; }
  // No clipboard and no selection are needed.
  int CheckTargets() override { return 1; }
  // A declined question rolls the paste group back.
  int CancelsAfterExecute() override { return declined_ ? 1 : 0; }
  // 0 when the source holds no figure or a figure cannot be placed (the
  // focus goes back to the active pane).
  int Execute(void* argument) override;

  // Whether the user declined to place a part that could not be grouped.
  bool WasDeclined() const { return declined_; }

 protected:
  // A composite of one child becomes that child; a figure wholly outside
  // the work area raises 0x2020BAE; a paste frame gets a copy of its item
  // and an image frame a copy of its image block.
  bool AdjustPlacedFigure(CFigureObject* figure) override;
  // Reference figures and paste frames are placed too.
  bool TakesFigure(const uint8_t*) const override { return true; }

 private:
  // The part transformed into pagesOfPart; false when a figure cannot be
  // read or written.
  bool CopyFittedPart(const shared::PageSetRecord& pagesOfPart);
  // Groups the part's figures; false when the user declined to place them
  // ungrouped.
  bool GroupPart(const shared::PageSetRecord& pagesOfPart);
  // Points the reference record at the document's master that shows what
  // its master in the source shows, appending that master when the
  // document has none of its name.
  void TakeMaster(uint8_t* reference);
  // The placed paste frames' items learn their page and figure numbers.
  void RebindFrameItems(int page, int first);

  shared::PageSetRecord source_;
  bool declined_ = false;
  bool mastersAdded_ = false;
  // The document's number of each source master taken.
  std::map<int, int> masters_;
  // The item copied for each placed figure, null for figures without one.
  std::vector<COleUtlItem*> placedItems_;
};
