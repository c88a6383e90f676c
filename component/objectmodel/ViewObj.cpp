/*
 * Gives macros one view object of a document through a private copy of its record. Each handler
 * first goes through DocumentOf; getters then read the copy, while puts change it and store the
 * whole record through WriteBack. The stored index is the object's only link to its place in the
 * document's table, and Delete uses it too.
 */
#include "objectmodel/ViewObj.h"

#include "shell/DravDoc.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "objectmodel/RecordCollection.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace viewobj_members {

using namespace shared;
using namespace viewobjectrecord;

CDravDoc& DocumentOf(CViewObj& object) {
  // The prologue gets the pointer before it is dereferenced below, since GetDocument can return
  // null.
  DeziHandlerPrologue(object.GetDocument());
  return *object.GetDocument();
}

void GetApplication(CViewObj& object, ArgFrame*, ScriptValue* result) {
  ObjectDocumentOf(&DocumentOf(object)).ReturnApplicationObject(result);
}

void GetParent(CViewObj& object, ArgFrame*, ScriptValue* result) {
  ObjectDocumentOf(&DocumentOf(object)).ReturnDocumentObject(result);
}

void GetName(CViewObj& object, ArgFrame*, ScriptValue* result) {
  // Called only for its document check; the name itself comes from the copy.
  DocumentOf(object);
  result->InitFromScriptString(CScriptString(NameOf(object.Record()).c_str()));
}

// A name another view object has already leaves everything unchanged.
void PutName(CViewObj& object, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  std::u16string name = recordcollection::TextOf(frame->GetArg(0));
  // Cutting comes before the search, so the name tested for duplicates is the same text that is
  // stored.
  name.resize(std::min(name.size(), kNameUnits - 1));
  Record other{};
  int32_t found = -1;
  // A match at the object's own index is no conflict, so putting its present name again goes
  // through.
  if (document.FindViewObjectByName(other.data(), &found, name.c_str()) &&
      found != object.GetIndex()) {
    return;
  }
  // The qualifier reaches the record helper instead of this handler of the same name.
  viewobjectrecord::PutName(object.Record(), name);
  object.WriteBack();
}

// The offset is a template argument so that each flag property gets its own handler from one body.
// A flag is a 16-bit little-endian word, and any nonzero value reads as true.
template <size_t Offset>
void GetFlag(CViewObj& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  result->SetBoolean(ReadU16LE(object.Record().data() + Offset) != 0);
}

template <size_t Offset>
void PutFlag(CViewObj& object, ArgFrame* frame, ScriptValue*) {
  DocumentOf(object);
  // Stores exactly 1 or 0 and changes only this word of the copy.
  PutU16LE(object.Record().data() + Offset, frame->GetBooleanArg(0) ? 1 : 0);
  object.WriteBack();
}

// Deletes the record at the stored index and redraws the panes of its page.
void Delete(CViewObj& object, ArgFrame*, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  if (object.GetIndex() < 0) return;
  // The page number comes from the copy, which still has it after the record has left the table. A
  // failed deletion redraws nothing.
  if (document.DeleteViewObject(static_cast<uint32_t>(object.GetIndex()))) {
    document.RedrawPanesOfPage(ReadI16LE(object.Record().data() + kPageAt));
  }
}

// Shared by the four flag properties. IsInputRegion is given a getter and no putter, so macros can
// only read it.
constexpr DeziParam kViewObjBool = Arg(kDeziBoolean);

using ViewObjTables = DeziObjectClass<
    IID_IViewObj, DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
    DeziProperty<u"Name", Arg(kDeziString), &GetName, &PutName>,
    DeziProperty<u"RecallRegion", kViewObjBool, &GetFlag<kRecallRegionAt>,
                 &PutFlag<kRecallRegionAt>>,
    DeziProperty<u"RecallPlane", kViewObjBool, &GetFlag<kRecallPlaneAt>, &PutFlag<kRecallPlaneAt>>,
    DeziProperty<u"RecallBackPage", kViewObjBool, &GetFlag<kRecallBackPageAt>,
                 &PutFlag<kRecallBackPageAt>>,
    DeziProperty<u"IsInputRegion", kViewObjBool, &GetFlag<kInputRegionAt>>,
    DeziMethod<u"Delete", kDeziNone, &Delete>>;

}  // namespace viewobj_members

IMPLEMENT_DYNCREATE(CViewObj, CCmdTarget)

BEGIN_INTERFACE_MAP(CViewObj, CCmdTarget)
INTERFACE_PART(CViewObj, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CViewObj::CViewObj() : m_xScript(this, &viewobj_members::ViewObjTables::descriptor) {}
CViewObj::~CViewObj() = default;

void CViewObj::WriteBack() {
  CDravDoc* document = GetDocument();
  // The count is asked for on each write because the table may have shrunk since the copy was
  // taken: with 3 records, index 2 is accepted and 3 is refused. The document is used without a
  // null test, so callers go through DocumentOf first.
  if (index_ < 0 || static_cast<uint32_t>(index_) >= document->GetViewObjectCount()) {
    recordcollection::ThrowBadIndex();
  }
  document->WriteViewObject(record_.data(), static_cast<uint32_t>(index_));
}

CViewObj* CreateViewObjObject(CViewObjs* objects, const viewobjectrecord::Record& record,
                              int32_t index) {
  CViewObj* object = shared::CreateBoundObject<CViewObj>();
  // This reference belongs to objects_, and it keeps the collection, and with it the way to the
  // document, available while the view object lives.
  objects->ExternalAddRef();
  object->objects_.reset(objects);
  object->record_ = record;
  object->index_ = index;
  return object;
}
