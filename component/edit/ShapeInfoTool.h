// ShapeInfoTool: the document's numbered operations on its shape
// information object (CShapeInfo): filling it from the one selected figure,
// writing its changed values back to that figure directly, and putting the
// natural size of a picture figure into it. The undoable write-back is
// CApplyShapeInfoCommand; both rebuild the figure from the object's record
// copy through ApplyShapeInfo.
#pragma once

#include <cstdint>
#include <memory>

#include "shared/DocumentErrorCode.h"
#include "shared/PageSetRecord.h"

class CDravDoc;
class CFigureObject;
class CShapeInfo;

namespace shape_info_errors {
// The figure's kind refuses the changed values.
inline constexpr shared::DocumentErrorCode kRefused = 0x2020CF0;
// The changed figure cannot be written back.
inline constexpr shared::DocumentErrorCode kWriteFailed = 0x2020BAE;
}  // namespace shape_info_errors

// The figure rebuilt from info's record copy with info's changes applied,
// compared with a fresh fill of the copy (geometry only); null when the copy
// cannot be rebuilt or the kind refuses the changes.
std::unique_ptr<CFigureObject> ApplyShapeInfo(CDravDoc* document, const CShapeInfo& info);

// Writes a changed figure over figure number of page of a page set: in
// place when its length stays, else inserted at the same number with the
// old one removed behind it. false, the page unchanged, when the store
// refuses.
bool WriteShapeInfoFigure(CDravDoc* document, const shared::PageSetRecord* set, int page,
                          int number, uint8_t* record, bool sameLength);

// Fills info again from a figure (part of CFigureObject::FillInfo) and
// renews its record copy from it.
void RefillShapeInfo(CShapeInfo* info, CFigureObject& figure, int16_t part);

class ShapeInfoTool {
 public:
  explicit ShapeInfoTool(CDravDoc* document) : document_(document) {}

  // Fills the document's object from the current selection when it holds
  // exactly one figure (an open text edit is committed first; a composite
  // empties the edit setup's GroupName and GroupText); otherwise nothing
  // changes.
  void Fill();
  // Writes the object's changes back to its figure without undo. A
  // composite's copy is not applied. A refused change refills the object
  // from the figure (everything) and raises kRefused, and so does a result
  // that left the work area wholly with kWriteFailed; a failed write
  // restores the figure, refills the object (geometry) and raises
  // kWriteFailed.
  void Apply();
  // Puts the natural size of an image frame, large image frame or paste
  // frame into the object's Width and Height; the figure is not changed and
  // other kinds leave the object as it is.
  void SetNaturalSize();

 private:
  // Whether a record's bounds lie wholly outside the work area.
  bool OffWorkArea(const uint8_t* record) const;

  CDravDoc* document_;
};
