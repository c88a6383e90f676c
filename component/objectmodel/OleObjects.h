// COLEObjects: the OLE objects embedded in a document as macros see them
// (15 members by name in 18 entries). It counts the document's items,
// finds the selected and the in-place active one, and inserts new ones: an
// object of a registered class, the contents of a file, and four control
// frames (picture, chart, video and telop), each placed on a page at the
// centre of the active pane or at the position given, with the control's
// start-up properties handed to it by name.
//
// Each document keeps one; when the document goes, the collection lets go
// of it, and the OLE objects and enumerators it handed out raise 0x20209B9
// from then on.
//
// Least forms: the picture frame's control interface is not asked for its
// own properties (the picture file, clip file, stretch flag and style go
// to the control by name), and the document's running items are not
// closed after AddFromFile.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class COLEObject;
class COleUtlItem;

inline constexpr IID IID_IOLEObjects = com::MakeGuid("205228DD-F42D-11D3-BBF9-00E0290F0CA4");

class COLEObjects : public CCmdTarget {
  DECLARE_DYNCREATE(COLEObjects)

 public:
  // The component's own document classes.
  static constexpr char16_t kOwnProgID[] = u"DRAVIK.Document.9";
  static constexpr char16_t kOwnOlderProgID[] = u"DRAV.Document.3";

  COLEObjects();
  ~COLEObjects() override;

  CDravDoc* m_pDocument = nullptr;

  // A new object of the item (one reference); null without a document.
  COLEObject* NewObject(COleUtlItem* item);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
COLEObjects* CreateOLEObjectsObject(CDravDoc* document);
