// The document's object getters: the application's shared attribute and
// setup objects bound to the asking document, and the document's own
// sub-objects, made on first request and released with the document.
#include <new>

#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/AsLines.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/CoordinateUnit.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "interaction/DropTargetHelper.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/OleObjects.h"
#include "objectmodel/PageSetup.h"
#include "objectmodel/Pages.h"
#include "objectmodel/Range.h"
#include "objectmodel/SlideSetup.h"
#include "objectmodel/attributes/StringSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "objectmodel/ViewObjs.h"
#include "shared/Binding.h"
#include "zidu/Exceptions.h"
#include "files/DravDocMacrosSite.h"
#include "objectmodel/attributes/ShapeInfo.h"

namespace {

// The object belongs to the application and has room for one document, so the last document to ask
// is the one it serves. If A and then B fetch the edit setup, A's pointer now acts on B.
template <typename T>
T* BindTo(T* object, CDravDoc* document) {
  object->m_pDocument = document;
  return object;
}

// A border binds its user line style with it, an interior its pattern and
// gradation.
CBorder* BindTo(CBorder* border, CDravDoc* document) {
  // This overload is preferred to the template for a CBorder*, so the border getters below call
  // BindTo like the others. Writing m_pDocument alone would leave the line style unbound.
  border->SetDocument(document);
  return border;
}

CInterior* BindTo(CInterior* interior, CDravDoc* document) {
  interior->SetDocument(document);
  return interior;
}

// The slot is taken by reference, so the object made on the first call is stored and returned by
// later ones. Document is deduced apart from CDravDoc, which lets a factory take another pointer
// type that a CDravDoc* converts to.
template <typename T, typename Document>
T* OwnSubObject(T*& slot, CDravDoc* document, T* (*create)(Document*)) {
  if (!slot) slot = create(document);
  return slot;
}

// A macro may still hold the object: it lets go of the document first, so
// it never reaches a document that is gone.
template <typename T>
void ReleaseSubObject(T*& slot) {
  if (slot) {
    // The document pointer is cleared before the release, since the release may destroy the object
    // and nothing may be written to it afterwards.
    slot->m_pDocument = nullptr;
    slot->ExternalRelease();
  }
  // A null slot makes a second release do nothing.
  slot = nullptr;
}

// The slide setup's gradation may be held on its own: it lets go of the
// document with the setup.
void ReleaseSubObject(CSlideSetup*& slot) {
  // Being no template, this overload is chosen for the slide setup's slot. LetGoOfDocument stands
  // in for the plain clearing of m_pDocument, which would not reach the gradation.
  if (slot) {
    slot->LetGoOfDocument();
    slot->ExternalRelease();
  }
  slot = nullptr;
}

}  // namespace

// Each of these getters rebinds on every call, so fetch the object again before using it instead
// of keeping the pointer while other documents may ask for it.
CEditSetup* CDravDoc::GetEditSetup() { return BindTo(GetApp()->GetEditSetup(), this); }
CInterior* CDravDoc::GetInterior() { return BindTo(GetApp()->GetInterior(), this); }
CInterior* CDravDoc::GetChangeInterior() { return BindTo(GetApp()->GetChangeInterior(), this); }
CInterior* CDravDoc::GetSearchInterior() { return BindTo(GetApp()->GetSearchInterior(), this); }
CInterior* CDravDoc::GetReplaceInterior() { return BindTo(GetApp()->GetReplaceInterior(), this); }
CDotAppearance* CDravDoc::GetDotAppearance() { return BindTo(GetApp()->GetDotAppearance(), this); }
CArrowStyle* CDravDoc::GetArrowStyle() { return BindTo(GetApp()->GetArrowStyle(), this); }
CMLineSetup* CDravDoc::GetMLineSetup() { return BindTo(GetApp()->GetMLineSetup(), this); }
CBorder* CDravDoc::GetChangeBorder() { return BindTo(GetApp()->GetChangeBorder(), this); }
CDotAppearance* CDravDoc::GetChangeDotAppearance() {
  return BindTo(GetApp()->GetChangeDotAppearance(), this);
}
CArrowStyle* CDravDoc::GetChangeArrowStyle() {
  return BindTo(GetApp()->GetChangeArrowStyle(), this);
}
CMLineSetup* CDravDoc::GetChangeMLineSetup() {
  return BindTo(GetApp()->GetChangeMLineSetup(), this);
}
CMLineSetup* CDravDoc::GetAtrMLineSetup() { return BindTo(GetApp()->GetAtrMLineSetup(), this); }
CBorder* CDravDoc::GetSearchBorder() { return BindTo(GetApp()->GetSearchBorder(), this); }
CBorder* CDravDoc::GetReplaceBorder() { return BindTo(GetApp()->GetReplaceBorder(), this); }
CDotAppearance* CDravDoc::GetSearchDotAppearance() {
  return BindTo(GetApp()->GetSearchDotAppearance(), this);
}
CDotAppearance* CDravDoc::GetReplaceDotAppearance() {
  return BindTo(GetApp()->GetReplaceDotAppearance(), this);
}
CCharStyle* CDravDoc::GetCharStyle() { return BindTo(GetApp()->GetCharStyle(), this); }
CCharStyle* CDravDoc::GetChangeCharStyle() { return BindTo(GetApp()->GetChangeCharStyle(), this); }
CTextFrameStyle* CDravDoc::GetTextFrameStyle() {
  return BindTo(GetApp()->GetTextFrameStyle(), this);
}
CTextFrameStyle* CDravDoc::GetChangeTextFrameStyle() {
  return BindTo(GetApp()->GetChangeTextFrameStyle(), this);
}
CStringSetup* CDravDoc::GetStringSetup() { return BindTo(GetApp()->GetStringSetup(), this); }

CPageSetup* CDravDoc::GetPageSetup() {
  return OwnSubObject(subObjects_.pageSetup, this, CreatePageSetupObject);
}

// Made by hand, not through OwnSubObject, because the range also needs the selection manager. It
// is bound only when made, so it keeps whatever selection_ held at the first request.
CRange* CDravDoc::GetRange() {
  if (!subObjects_.range) {
    subObjects_.range = shared::CreateBoundObject<CRange>();
    subObjects_.range->Bind(this, selection_.get());
  }
  return subObjects_.range;
}

CSlideSetup* CDravDoc::GetSlideSetup() {
  return OwnSubObject(subObjects_.slideSetup, this, CreateSlideSetupObject);
}

COLEObjects* CDravDoc::GetOLEObjects() {
  return OwnSubObject(subObjects_.oleObjects, this, CreateOLEObjectsObject);
}

CViewObjs* CDravDoc::GetViewObjs() {
  return OwnSubObject(subObjects_.viewObjs, this, CreateViewObjsObject);
}

CAsLines* CDravDoc::GetAssistLines() {
  return OwnSubObject(subObjects_.assistLines, this, CreateAsLinesObject);
}

CPages* CDravDoc::GetPages() { return OwnSubObject(subObjects_.pages, this, CreatePagesObject); }

CCoordinateUnit* CDravDoc::GetCoordinateUnit() {
  return OwnSubObject(subObjects_.coordinateUnit, this, CreateCoordinateUnitObject);
}

CDropTargetHelper* CDravDoc::GetDropHandler() {
  if (!dropHandler_) {
    // The nothrow form gives null when memory runs out, which the next line turns into the MFC
    // memory exception in place of std::bad_alloc.
    dropHandler_.reset(new (std::nothrow) CDropTargetHelper(this, selection_.get()));
    if (!dropHandler_) AfxThrowMemoryException();
  }
  return dropHandler_.get();
}

std::unique_ptr<COleUtlItemContainer> CDravDoc::CreateItemContainer() {
  return std::make_unique<CDravItemContainer>(this);
}

// An existing container is kept, since replacing it would destroy the one that holds the
// document's items.
void CDravDoc::CreateItemContainerOnce() {
  if (!itemContainer_) itemContainer_ = CreateItemContainer();
}

// Null until CreateItemContainerOnce has run, as this getter makes nothing itself; callers have to
// test for it. The unchecked cast holds because CreateItemContainer makes a CDravItemContainer; an
// override returning another type would break it.
CDravItemContainer* CDravDoc::GetItemContainer() const {
  return static_cast<CDravItemContainer*>(itemContainer_.get());
}

// Covers the objects this document made for itself, and not the application's shared ones. A
// sub-object added to the getters above needs its line here, or a macro holding it would keep a
// pointer to a document that is gone.
void CDravDoc::ReleaseSubObjects() {
  ReleaseSubObject(subObjects_.pageSetup);
  ReleaseSubObject(shapeInfo_);
  ReleaseSubObject(subObjects_.pages);
  ReleaseSubObject(subObjects_.range);
  ReleaseSubObject(subObjects_.oleObjects);
  ReleaseSubObject(subObjects_.viewObjs);
  ReleaseSubObject(subObjects_.assistLines);
  ReleaseSubObject(subObjects_.coordinateUnit);
  ReleaseSubObject(subObjects_.slideSetup);
  macros_.reset();
}
