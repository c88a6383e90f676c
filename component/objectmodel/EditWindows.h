// The panes of a view as macros see them: the collection CEditWindows (5
// members by name) that the view makes with its window, its enumerator
// CEnumEditWnd, and the edit window CEditWindow (60 members by name) that
// stands for one pane. An edit window keeps no settings of its own: each
// member reads or changes its pane at the moment of the call.
//
// Nothing here keeps a pane or a view alive. The collection holds its view
// and document as the view gave them; the view's window going clears both
// (ReleaseForView). Every edit window, enumerator and grid setup holds the
// collection and checks, before each member, that the view is still one of
// its document's views and the pane one of the view's panes: a closed
// pane, a pane a split removed, or a view that has gone raise 0x20209B9
// instead of touching freed memory.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/HeldObject.h"
#include "bwpre/SprEnumBase.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class CDravView;
class CEditPane;

inline constexpr IID IID_IEditWindows = com::MakeGuid("205228B7-F42D-11D3-BBF9-00E0290F0CA4");
inline constexpr IID IID_IEditWindow = com::MakeGuid("205228B9-F42D-11D3-BBF9-00E0290F0CA4");

class CEditWindows : public CCmdTarget {
  DECLARE_DYNCREATE(CEditWindows)

 public:
  CEditWindows();
  ~CEditWindows() override;

  // The view's collection, made when its window is made; the answer holds
  // the one reference, which the view keeps. std::bad_alloc when it cannot
  // be made.
  static CEditWindows* CreateForView(CDravDoc* document, CDravView* view);
  // The view's window is going: the collection forgets view and document
  // (everything it handed out raises 0x20209B9 from then on) and the view's
  // reference is released.
  void ReleaseForView();

  CDravDoc* m_pDocument = nullptr;
  CDravView* m_pView = nullptr;

  // The view while it is one of its document's views; null otherwise.
  CDravView* LiveView() const;
  // Whether pane is one of the live view's current panes.
  bool IsLivePane(const CEditPane* pane) const;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

class CEditWindow : public CCmdTarget {
  DECLARE_DYNCREATE(CEditWindow)

 public:
  CEditWindow();
  ~CEditWindow() override;

  // The collection's document; null once the view's window is gone.
  CDravDoc* GetDocument() const;
  // The handler prologue of every member: no document, a view that is no
  // longer its document's, or a pane no longer among the view's panes
  // raise 0x20209B9. The pane otherwise.
  CEditPane& ConnectedPane() const;
  CDravDoc& Document() const { return *GetDocument(); }
  CDravView& View() const;
  CEditWindows& Collection() const { return *windows_; }
  // Whether the collection's Item or Current handed the object out.
  bool CameFromCollection() const { return fromCollection_; }

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  friend CEditWindow* CreateEditWindow(CEditWindows* windows, CEditPane* pane, bool fromCollection);
  HeldObject<CEditWindows> windows_;
  CEditPane* pane_ = nullptr;
  bool fromCollection_ = false;
};

// A new edit window for pane, holding the caller's reference and one on
// the collection; std::bad_alloc when it cannot be made.
CEditWindow* CreateEditWindow(CEditWindows* windows, CEditPane* pane, bool fromCollection);

// The enumerator behind the collection's _NewEnum: a 1-based position over
// the view's current panes.
class CEnumEditWnd : public CSprEnumBase {
 public:
  // A new enumerator (one reference) holding the collection;
  // std::bad_alloc when it cannot be made.
  static CEnumEditWnd* Create(CEditWindows* windows, int32_t position);

 protected:
  // Advances only while the whole skip stays within the panes; always
  // reports success.
  BOOL SkipItems(ULONG n) override;
  void ResetItems() override { position_ = 1; }
  CSprEnumBase* CloneItems() override { return Create(windows_.get(), position_); }
  BOOL NextItem(SprValue* item) override;

 private:
  HeldObject<CEditWindows> windows_;
  int32_t position_ = 1;
};
