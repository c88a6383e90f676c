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
// Every insertion, by name or by the numbered macro command that inserts
// an object of a class, goes through InsertItem.
//
// Not built yet: waits for the picture frame's control interface (the
// picture file, clip file, stretch flag and style go to the control by
// name).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "com/Guid.h"
#include "com/HResult.h"
#include "shared/DocumentError.h"
#include "shared/InterfacePart.h"
#include "win/Geometry.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class CDravItemContainer;
class COLEObject;
class COleUtlItem;
struct IDataObject;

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

  // Where a new item goes: the page slot (B + macro page number) and, when
  // given, its left and top edge and size in internal units; without an
  // edge the frame is centred on the active pane.
  struct ItemPlacement {
    int slot = 0;
    std::optional<int32_t> left;
    std::optional<int32_t> top;
    std::optional<int32_t> width;
    std::optional<int32_t> height;
  };
  // What one kind of insertion does around the placing: the item's
  // creation, what it hands the control before and after placing (the
  // latter's failure is 0x2020B1A), and whether the view is told first
  // that a picture frame comes.
  struct ItemInsertion {
    std::function<COleUtlItem*(CDravItemContainer&)> create;
    std::function<void(COleUtlItem*)> beforePlacing;
    std::function<HRESULT(COleUtlItem*)> afterPlacing;
    bool postsPictureCommand = false;
  };
  // The insertion: the selection emptied, text editing ended, the item
  // made on the active pane of the active view, sized and placed where
  // place (called once the pane is known) says. The new object with one
  // reference; null with *code 0x20209BD (no active pane, or nothing made
  // without another code), 0x2020B18 (not created or not placed) or
  // 0x2020B1A (afterPlacing failed; the item stays placed).
  COLEObject* InsertItem(const std::function<ItemPlacement(CDravDoc&)>& place,
                         const ItemInsertion& how, shared::DocumentErrorCode* code);
  // A new object of the class progId names, centred on the active pane in
  // the page slot given, not yet shown; as InsertItem.
  COLEObject* AddObject(const char16_t* progId, int slot, shared::DocumentErrorCode* code);
  // Shows a newly added object (the show verb); the activation's result.
  static HRESULT ShowOleObject(COLEObject* object);
  // The drop command's insertion: an item made from data (from the file
  // when data is null), its extent taken from its position rectangle (an
  // empty one keeps the server's), placed on the page slot centred on the
  // client point of the active pane; then the document's running items are
  // closed and the item's display refreshed. Answers the item; raises
  // 0x20209BD without an active pane and 0x2020B18 when the item cannot be
  // made or placed (an unplaced item is deleted again).
  COleUtlItem* InsertObjectAtPoint(IDataObject* data, const char16_t* file, int slot, POINT point);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
COLEObjects* CreateOLEObjectsObject(CDravDoc* document);
