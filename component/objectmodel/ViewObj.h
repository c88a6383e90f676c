// CViewObj: one view object of a document as macros see it (8 members by
// name). Like an assist line it is a snapshot: the getters read the copy of
// the record taken when it was made; every put changes the copy and writes
// it back at the stored index. A put on an object whose index is no longer
// inside the table raises DISP_E_BADINDEX and writes nothing.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/ViewObjs.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

inline constexpr IID IID_IViewObj = com::MakeGuid("205228F9-F42D-11D3-BBF9-00E0290F0CA4");

class CViewObj : public CCmdTarget {
  DECLARE_DYNCREATE(CViewObj)

 public:
  CViewObj();
  ~CViewObj() override;

  // The collection's document; null once the document is gone.
  CDravDoc* GetDocument() const { return objects_ ? objects_->m_pDocument : nullptr; }
  viewobjectrecord::Record& Record() { return record_; }
  int32_t GetIndex() const { return index_; }
  // Writes the copy back at the stored index; DISP_E_BADINDEX when the
  // index lies at or past the document's count.
  void WriteBack();

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  friend CViewObj* CreateViewObjObject(CViewObjs* objects, const viewobjectrecord::Record& record,
                                       int32_t index);
  HeldObject<CViewObjs> objects_;
  viewobjectrecord::Record record_{};
  int32_t index_ = 0;
};

// A new view object holding a copy of record n of the collection's
// document, the caller's reference and a reference on the collection.
CViewObj* CreateViewObjObject(CViewObjs* objects, const viewobjectrecord::Record& record,
                              int32_t index);
