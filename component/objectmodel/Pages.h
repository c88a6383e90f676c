// CPages: the document's collection of pages as macros see it (12 members
// by name in 15 entries). It counts the normal and background pages, hands
// out page objects (CPage) for page designations, and inserts, deletes,
// moves and copies pages through the document's page operations, each of
// which is one undo group of the document.
//
// Page numbers toward macros: normal page n is 1..N, background page k is
// k - B (1 - B .. 0). Inside, slot B + p holds macro page p. A designation
// is an integer (16 bits, the page number as it is), "P" + n (n <= N),
// "B" + k (k <= B) or plain digits (no range check); only the first four
// characters count.
//
// Each document keeps one CPages; when the document goes, the collection
// lets go of it, and the page objects and enumerators it handed out (which
// hold the collection, not the document) raise 0x20209B9 from then on.
#pragma once

#include <cstdint>
#include <optional>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IPages = com::MakeGuid("205228BB-F42D-11D3-BBF9-00E0290F0CA4");

class CPages : public CCmdTarget {
  DECLARE_DYNCREATE(CPages)

 public:
  CPages();
  ~CPages() override;

  CDravDoc* m_pDocument = nullptr;

  // The macro page number an argument designates; nothing for an invalid
  // designation. An integer that does not fit 16 bits raises the run
  // time's overflow error.
  std::optional<int16_t> DesignatePage(const shared::ScriptValue& value) const;

  // Hides the selection's feedback and empties slot 0, as every page
  // operation does before it looks at its arguments.
  void EmptySelection() const;

  // The page operations in macro page numbers; false when a designation is
  // invalid, the range mixes normal and background pages, or the document
  // refuses the operation (it has rolled its undo group back then).
  bool InsertAt(int16_t page, int32_t count) const;
  bool DeleteAt(int16_t page, int32_t count, bool space) const;
  bool MoveRange(int16_t destination, int16_t first, int16_t last) const;
  bool CopyRange(int16_t destination, int16_t first, int16_t last, int32_t space,
                 int32_t times) const;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CPages* CreatePagesObject(CDravDoc* document);
