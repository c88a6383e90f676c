// COleUtlView: the view base of the maker's OLE framework library. A view
// is a window of the class library that shows one COleUtlDoc; the document
// keeps its views in a list (COleUtlDoc::GetFirstViewPosition) and creates
// their windows as children of the container's window when it is activated
// in place.
#pragma once

#include "zidu/Wnd.h"

class COleUtlDoc;

class COleUtlView : public CWnd {
  DECLARE_DYNAMIC(COleUtlView)

 public:
  COleUtlView() = default;
  // Leaves the document's list.
  ~COleUtlView() override;

  COleUtlDoc* GetDocument() const { return m_pDocument; }
  // Joins the document's view list; a view belongs to one document.
  BOOL AttachToDocument(COleUtlDoc* document);
  // Creates the view's window as a child of parent; the default makes a
  // visible child that clips its children.
  virtual BOOL CreateViewWindow(HWND parent, const RECT& rect);
  // The view's activation step: TRUE once its document has become
  // UI-active, FALSE when it stops being UI-active. The default does
  // nothing.
  virtual void OnActivateView(BOOL activate) {}

 private:
  friend class COleUtlDoc;
  COleUtlDoc* m_pDocument = nullptr;
};
