// CLayoutSetup: the macro object (10 members by name) through which a
// macro reads and changes one view's layout display, several pages or
// planes shown side by side instead of the panes. It keeps no layout state:
// every member reads or writes the view's layout settings. The view's
// LayoutSetup member makes a new one for each request.
//
// The object holds a reference to its view, so the view outlives it; once
// the view has left its document (the view was closed, or the document
// went) every member raises 0x20209B9.
#pragma once

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class CDravView;

inline constexpr IID IID_ILayoutSetup = com::MakeGuid("205228EB-F42D-11D3-BBF9-00E0290F0CA4");

class CLayoutSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CLayoutSetup)

 public:
  CLayoutSetup();
  ~CLayoutSetup() override;

  // Binds the object to the view of document (once; a second call changes
  // nothing).
  void Bind(CDravDoc* document, CDravView* view);
  // The view while it is still one of its document's views, else null.
  CDravView* LiveView() const;

  CDravDoc* m_pDocument = nullptr;
  CDravView* m_pView = nullptr;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};
