// CPage: one page of a document as macros see it (22 members by name). It
// holds only its macro page number (background pages <= 0) and does not
// follow its page when pages are inserted, deleted or moved; its settings
// are those of the document's page object of slot B + number, read and
// changed at the moment of the call. A page number without page object
// reads as the empty value (the display switches as false) and ignores
// puts.
//
// The page holds its collection, not the document: once the document is
// gone every member raises 0x20209B9.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/Pages.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
struct PagePlaneSettings;

inline constexpr IID IID_IPage = com::MakeGuid("205228C1-F42D-11D3-BBF9-00E0290F0CA4");

class CPage : public CCmdTarget {
  DECLARE_DYNCREATE(CPage)

 public:
  CPage();
  ~CPage() override;

  // The document of the collection; null once the document is gone.
  CDravDoc* GetDocument() const;
  CPages& Collection() const { return *pages_; }
  int16_t GetNumber() const { return number_; }
  // Whether the number names one of the document's pages (1 - B .. N);
  // other numbers reach no slot, the special page's least of all.
  bool IsDocumentPage() const;
  // The page object of slot B + number; null when there is none.
  PagePlaneSettings* PageObject() const;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  friend CPage* CreatePageObject(CPages* pages, int16_t number);
  HeldObject<CPages> pages_;
  int16_t number_ = 0;
};

// A new page object for a macro page number of the collection, holding the
// caller's reference and a reference on the collection.
CPage* CreatePageObject(CPages* pages, int16_t number);
