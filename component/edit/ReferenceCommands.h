// The edit commands that work with reference figures (kind 12), which show
// a referred figure of page slot 0 with their own offset, scales and angle:
// dissolving them into real figures, and preparing the selection as a new
// or changed referred figure in page slot 1 of the document's scratch page
// set for the host's registration step.
//
// Not built yet: waits for the view's reference palette window, the caller
// of CUpdateReferenceSourceCommand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/EditCommand.h"
#include "shared/PageSetRecord.h"

class CEditSetup;

// Each selected reference figure becomes, at its number and on its plane,
// a copy of its referred figure placed as the reference showed it
// (component method 2064). One undo group of category 49.
class CDissolveReferenceCommand : public CEditCommand {
 public:
  using CEditCommand::CEditCommand;

  // The base test; then the selection must hold a reference figure, else
  // the run fails.
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // 0 when a referred figure cannot be read or placed.
  int Execute(void* argument) override;
};

// What the two reference-source commands share: the copy of the selection
// into the scratch page set and the one composite built of it. Neither
// hides the selection nor keeps an undo group: no figure of the document
// changes.
class CReferenceSourceCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kPasteFrameError = 0x2020D7A;
  static constexpr shared::DocumentErrorCode kImageFrameError = 0x2020D79;
  static constexpr shared::DocumentErrorCode kChildRefusedError = 0x2020BAD;
  // The page slot of the scratch page set that takes the source.
  static constexpr int kSourceSlot = 1;
  // Nothing to redraw.
  static constexpr int kRedrawNothing = 4;
  // What BuildComposite answers.
  static constexpr int kBuiltMany = 0;
  static constexpr int kBuiltOneReference = 1;
  static constexpr int kBuiltNothing = 2;

  explicit CReferenceSourceCommand(CDravDoc* document);

  int HidesSelectionFirst() override { return 0; }
  int ReshowsSelection() override { return changed_; }
  int CheckTargets() override { return 1; }
  int GetRedrawMode() override { return kRedrawNothing; }

 protected:
  // Each selected figure, unprotected and moved so that the selection's
  // region has its top-left corner on the page's, appended to the scratch
  // slot (emptied first): paste frames are left out, an image frame loses
  // its link bit, a reference figure gives its placed referred figure.
  bool CopyToScratch();
  // One composite of the selection, moved as above, with its extent
  // fields set from the selection's region. kBuiltOneReference also gives
  // the referred number. A paste frame raises 0x2020D7A, an image frame
  // 0x2020D79, a child the composite refuses 0x2020BAD.
  int BuildComposite(bool dropSpecialParameters, std::vector<uint8_t>* composite, int* referred);
  // The 17-byte name of data block 1 of a record; empty without one.
  std::string NameOf(const uint8_t* record) const;
  // The same of figure n of a page slot; empty when it cannot be read.
  std::string NameOfFigure(const shared::PageSetRecord& pageSet, int page, int n) const;
  // The selected figure numbers, in target order.
  std::vector<int> Numbers() const;
  // Figure n of the target's page, whole; a reference figure is replaced
  // by its referred figure placed as it shows it.
  bool ReadPlaced(int n, std::vector<uint8_t>* record, int* referred);
  // Raises kImageFrameError for any selected image frame, kPasteFrameError
  // for any paste frame.
  void RefuseFrames();
  // The composite as the only figure of the scratch slot; 1 when stored.
  int PutInScratch(std::vector<uint8_t>& composite);
  // The selection's region and the extent of its geometry.
  bool Regions(FDMRECT* region, FDMRECT* data);

  CEditSetup* setup_;
  int changed_ = 0;
};

// Method 2050: the selection, less its paste frames, copied into the
// scratch page set, and the edit setup's reference name and rectangle set
// from it.
class CPrepareReferenceCommand : public CReferenceSourceCommand {
 public:
  static constexpr int32_t kAskDropPasteFrames = 0x202126B;
  static constexpr shared::DocumentErrorCode kDeclinedError = 0x2021255;

  using CReferenceSourceCommand::CReferenceSourceCommand;

  // The base test; paste frames alone raise 0x2020D7A; some among other
  // figures are dropped after the user agreed (any answer but 5 raises
  // 0x2021255).
  int CheckTargetsExist() override;
  int Execute(void* argument) override;
};

// Method 2054: the selection as one composite appended to the scratch page
// set; a single reference figure lends its referred figure's name.
class CMakeReferenceSourceCommand : public CReferenceSourceCommand {
 public:
  using CReferenceSourceCommand::CReferenceSourceCommand;

  // The base test; image frames raise 0x2020D79, paste frames 0x2020D7A.
  int CheckTargetsExist() override;
  int Execute(void* argument) override;
};

// The reference palette's form: the selection as one composite appended to
// the scratch page set (refused as for 2054), which keeps what referred figure `referred` of
// page slot 0 carries besides its figures: unless noData is 1 (or there is
// no such figure) its data blocks 2 to 6 are copied over (group
// information, macros, special-figure parameters), and its placement
// points (the extent fields at 36 to 48) replace those taken from the
// selection. The selection is shown again after the run.
class CUpdateReferenceSourceCommand : public CMakeReferenceSourceCommand {
 public:
  CUpdateReferenceSourceCommand(CDravDoc* document, int referred, int noData)
      : CMakeReferenceSourceCommand(document), referred_(referred), noData_(noData) {}

  int ReshowsSelection() override { return 1; }
  // A data block that cannot be copied raises 0x2020BAD.
  int Execute(void* argument) override;

 private:
  int referred_;
  int noData_;
};
