// CAsLine: one assist line of a document as macros see it (20 members by
// name). It is a snapshot: the getters read the copy of the record taken
// when the object was made; every put changes the copy and writes the whole
// copy back to the document at the stored index, where the document checks
// it, stamps its axis reversal, puts the region in order and redraws.
//
// A put on an object whose index is no longer inside the table (its record
// was deleted since) raises DISP_E_BADINDEX and writes nothing. Lengths and
// coordinates are in the document's user unit.
#pragma once

#include <cstdint>

#include "objectmodel/AsLines.h"
#include "objectmodel/attributes/HeldObject.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

inline constexpr IID IID_IAsLine = com::MakeGuid("205228BF-F42D-11D3-BBF9-00E0290F0CA4");

class CAsLine : public CCmdTarget {
  DECLARE_DYNCREATE(CAsLine)

 public:
  CAsLine();
  ~CAsLine() override;

  // The collection's document; null once the document is gone.
  CDravDoc* GetDocument() const { return lines_ ? lines_->m_pDocument : nullptr; }
  // Where the collection keeps the document (null once it is gone); valid
  // while this line exists.
  CDravDoc* const* DocumentSlot() const { return &lines_->m_pDocument; }
  CAsLines* Collection() const { return lines_.get(); }
  assistlinerecord::Record& Record() { return record_; }
  int32_t GetIndex() const { return index_; }
  // Writes the copy back at the stored index; DISP_E_BADINDEX when the
  // index lies at or past the document's count.
  void WriteBack();

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  friend CAsLine* CreateAsLineObject(CAsLines* lines, const assistlinerecord::Record& record,
                                     int32_t index);
  HeldObject<CAsLines> lines_;
  assistlinerecord::Record record_{};
  int32_t index_ = 0;
};

// A new assist-line object holding a copy of record n of the collection's
// document, the caller's reference and a reference on the collection.
CAsLine* CreateAsLineObject(CAsLines* lines, const assistlinerecord::Record& record, int32_t index);
