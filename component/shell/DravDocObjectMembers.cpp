// The objects the document hands out: its own (made on first request and
// kept), the application's shared ones bound to the asking document, and
// a fresh shadow object on every request.
#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/CoordinateUnit.h"
#include "objectmodel/CreateShadow.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravDoc.h"
#include "shell/DravDocMemberHandlers.h"
#include "shell/DravDocMemberSupport.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/PageSetup.h"
#include "objectmodel/SlideSetup.h"
#include "objectmodel/attributes/StringSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/Binding.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/ShapeInfo.h"

namespace dravdoc_members {

namespace {

// Shared body of the handlers that return an object the document supplies. The getter is a
// template argument, so each handler names its CDravDoc member at compile time and needs no code
// of its own. Because the parameter is auto, that member must not be overloaded, or its type could
// not be deduced.
template <auto Getter>
void ReturnDocumentObject(CDravDoc& doc, ScriptValue* result) {
  // Cleared before the getter runs, so that an error state the getter sets is still there after
  // the handler returns.
  ClearErrorState();
  // Objects from the getters go out through ReturnObject; only the one GetCreateShadow makes
  // itself goes through ReturnNewObject.
  shared::ReturnObject(result, (doc.*Getter)());
}

}  // namespace

// This handler and those after it share one signature and leave the argument frame unused. The
// CDravDoc:: qualification matters: it selects the document's member and not the handler of the
// same name.
void GetPageSetup(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetPageSetup>(d, r);
}
void GetSlideSetup(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetSlideSetup>(d, r);
}
void GetShapeInfo(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetShapeInfo>(d, r);
}
void GetCoordinateUnit(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetCoordinateUnit>(d, r);
}
void GetInputSetup(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetInputSetup>(d, r);
}
void GetEditSetup(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetEditSetup>(d, r);
}
void GetInterior(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetInterior>(d, r);
}
void GetDotAppearance(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetDotAppearance>(d, r);
}
void GetArrowStyle(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetArrowStyle>(d, r);
}
void GetMLineSetup(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetMLineSetup>(d, r);
}
void GetCharStyle(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetCharStyle>(d, r);
}
void GetTextFrameStyle(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetTextFrameStyle>(d, r);
}
void GetStringSetup(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetStringSetup>(d, r);
}
// The Change handlers call getters of their own, so GetChangeInterior and GetInterior ask the
// document for different members. Since all handlers have the same signature, naming the wrong
// getter would still compile; check the pair of names when adding one.
void GetChangeBorder(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetChangeBorder>(d, r);
}
void GetChangeInterior(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetChangeInterior>(d, r);
}
void GetChangeDotAppearance(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetChangeDotAppearance>(d, r);
}
void GetChangeArrowStyle(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetChangeArrowStyle>(d, r);
}
void GetChangeMLineSetup(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetChangeMLineSetup>(d, r);
}
void GetChangeCharStyle(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetChangeCharStyle>(d, r);
}
void GetChangeTextFrameStyle(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetChangeTextFrameStyle>(d, r);
}
// The third getter for line setup, beside GetMLineSetup and GetChangeMLineSetup.
void GetAtrMLineSetup(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetAtrMLineSetup>(d, r);
}
// Search and replace each have their own getter for border, interior and dot appearance, so the
// two sides of a replacement are requested separately.
void GetSearchBorder(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetSearchBorder>(d, r);
}
void GetReplaceBorder(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetReplaceBorder>(d, r);
}
void GetSearchInterior(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetSearchInterior>(d, r);
}
void GetReplaceInterior(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetReplaceInterior>(d, r);
}
void GetSearchDotAppearance(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetSearchDotAppearance>(d, r);
}
void GetReplaceDotAppearance(CDravDoc& d, ArgFrame*, ScriptValue* r) {
  ReturnDocumentObject<&CDravDoc::GetReplaceDotAppearance>(d, r);
}

// Does not use ReturnDocumentObject, because no document getter is involved: the object is created
// here on each request, so two requests give two separate shadow objects.
void GetCreateShadow(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  CCreateShadow* shadow = shared::CreateBoundObject<CCreateShadow>();
  // The link to the asking document is set before the object is handed out, so a script never
  // receives a shadow that lacks its document.
  shadow->m_pDocument = &doc;
  shared::ReturnNewObject(result, shadow);
}

}  // namespace dravdoc_members
