/*
 * Serves a document's stored view records to macros and builds new ones from the active pane. The
 * handlers fetch the document through DocumentOf, which checks the binding, and then work on
 * fixed-size records that the document reads, writes and searches. Macros count from 1 while the
 * document's table counts from 0, so lookups subtract one on the way in and keep the table index
 * from there on. Item and ShowMark share one lookup but differ on a miss: the first raises an
 * error, the second returns false.
 */
#include "objectmodel/ViewObjs.h"

#include <cstdint>
#include <limits>

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "objectmodel/RecordCollection.h"
#include "objectmodel/ViewObj.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"

namespace viewobjectrecord {

std::u16string NameOf(const Record& record) {
  return recordcollection::ReadName(record.data() + kNameAt, kNameUnits);
}

void PutName(Record& record, std::u16string_view name) {
  recordcollection::WriteName(record.data() + kNameAt, kNameUnits, name);
}

}  // namespace viewobjectrecord

namespace viewobjs_members {

using namespace shared;
using namespace viewobjectrecord;
using namespace recordcollection;

// The prologue has to run before the dereference, because the pointer may no longer lead to a
// document; the handlers below therefore come through here instead of using the field.
CDravDoc& DocumentOf(CViewObjs& objects) {
  DeziHandlerPrologue(objects.m_pDocument);
  return *objects.m_pDocument;
}

uint32_t ViewObjectCountOf(const CDravDoc& document) { return document.GetViewObjectCount(); }

// Gives the enumerator its element at a 1-based position: position 1 reads record 0. A position
// below 1 or a failed read yields null, and the test for 1 comes first so that no negative index
// reaches the read.
CViewObj* ViewObjectAt(CViewObjs* objects, int32_t position) {
  Record record{};
  if (position < 1 || !objects->m_pDocument->ReadViewObject(record.data(), position - 1)) {
    return nullptr;
  }
  return CreateViewObjObject(objects, record, position - 1);
}

using CEnumViewObj = CTableEnum<CViewObjs, CViewObj, &ViewObjectCountOf, &ViewObjectAt>;

void NewEnum(CViewObjs& objects, ArgFrame*, ScriptValue* result) {
  // Called for its binding check alone; the returned document is not needed here.
  DocumentOf(objects);
  ReturnNewEnumerator(result, CEnumViewObj::Create(&objects, 1));
}

// The index of a view object a number or a name designates; -1 for any
// other value and for an unknown name. The record is read into record.
int32_t FindRecord(CDravDoc& document, const ScriptValue& designation, Record* record) {
  if (IsIndexNumber(designation)) {
    // A number is 1-based: 3 reads record 2 and returns 2. Testing n >= 1 before the cast matters,
    // since 0 would otherwise turn into the index 4294967295.
    const int32_t n = designation.ToLong();
    return n >= 1 && document.ReadViewObject(record->data(), static_cast<uint32_t>(n - 1)) ? n - 1
                                                                                           : -1;
  }
  if (designation.Type() != ScriptType::String) return -1;
  int32_t found = -1;
  return document.FindViewObjectByName(record->data(), &found, TextOf(designation).c_str()) ? found
                                                                                            : -1;
}

void Item(CViewObjs& objects, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(objects);
  Record record{};
  const int32_t index = FindRecord(document, frame->GetArg(0), &record);
  if (index < 0) ThrowBadIndex();
  ReturnNewObject(result, CreateViewObjObject(&objects, record, index));
}

void GetCount(CViewObjs& objects, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(DocumentOf(objects).GetViewObjectCount()));
}

void PutFlag(Record& record, size_t at, bool on) { PutU16LE(record.data() + at, on ? 1 : 0); }

// Writes four 32-bit sides one after the other: with at = 16 they land at 16, 20, 24 and 28,
// ending just before the zoom at 32.
void PutRect(Record& record, size_t at, const int32_t (&sides)[4]) {
  for (size_t i = 0; i < 4; ++i) PutI32LE(record.data() + at + 4 * i, sides[i]);
}

// Stores the view of the active pane under the name: a view object of that
// name is replaced, otherwise one is appended. False without an active
// pane, and for a page whose slot (B + Page, summed wide) does not fit the
// record's 16-bit field: nothing is stored then.
void Add(CViewObjs& objects, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(objects);
  CEditPane* pane = document.GetActiveViewPane();
  // Widening the first operand makes the whole sum 64-bit, so a Page of 2147483647 plus one back
  // page gives 2147483648 and is refused below instead of overflowing. With 2 back pages, Page 3
  // gives slot 5.
  const int64_t page = int64_t{document.GetBackPageCount()} + frame->GetLongArg(5);
  if (!pane || page < std::numeric_limits<int16_t>::min() ||
      page > std::numeric_limits<int16_t>::max()) {
    result->SetBoolean(false);
    return;
  }
  const std::u16string name = TextOf(frame->GetArg(0));
  // Starts at zero, so the rectangle that is not chosen below stays all zero; nothing is carried
  // over from a record being replaced.
  Record record{};
  Record existing{};
  int32_t found = -1;
  // A failed search must leave -1 here, whatever the call wrote, because the sign alone decides
  // between replacing and appending.
  if (!document.FindViewObjectByName(existing.data(), &found, name.c_str())) found = -1;
  viewobjectrecord::PutName(record, name);
  PutFlag(record, kRecallRegionAt, frame->GetBooleanArg(1));
  PutFlag(record, kRecallPlaneAt, frame->GetBooleanArg(2));
  PutFlag(record, kRecallBackPageAt, frame->GetBooleanArg(3));
  const bool inputRegion = frame->GetBooleanArg(4);
  PutFlag(record, kInputRegionAt, inputRegion);
  PutI16LE(record.data() + kPageAt, static_cast<int16_t>(page));
  if (inputRegion) {
    PutRect(record, kRegionAt,
            {document.FromUserX(frame->GetRealArg(6)), document.FromUserY(frame->GetRealArg(7)),
             document.FromUserX(frame->GetRealArg(8)), document.FromUserY(frame->GetRealArg(9))});
  } else {
    RECT client{};
    pane->GetClientRect(&client);
    PutRect(record, kVisibleAreaAt,
            {pane->ClientToDocX(client.left), pane->ClientToDocY(client.top),
             pane->ClientToDocX(client.right), pane->ClientToDocY(client.bottom)});
  }
  PutI16LE(record.data() + kZoomAt, pane->GetZoom());
  PutU16LE(record.data() + kInputPlanesAt, pane->GetInputPlaneMask());
  PutU16LE(record.data() + kViewPlanesAt, pane->GetViewPlaneMask());
  PutU16LE(record.data() + kSelectPlanesAt, pane->GetSelectPlanes());
  PutU16LE(record.data() + kBackPagesAt, pane->GetViewBackPages());
  const int stored = found >= 0 ? document.WriteViewObject(record.data(), found)
                                : document.AddViewObject(record.data());
  document.RedrawPanesOfPage(static_cast<int>(page));
  result->SetBoolean(stored != 0);
}

// Marks the view object a number or name designates; true when the mark
// moved to it.
void ShowMark(CViewObjs& objects, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(objects);
  Record record{};
  const int32_t index = FindRecord(document, frame->GetArg(0), &record);
  // The index test comes first, so an unknown name or number gives false without touching the
  // current mark.
  result->SetBoolean(index >= 0 && document.SetCurrentViewObject(static_cast<int16_t>(index)) != 0);
}

// Defaults for Add's omitted arguments: the three recall flags are on, the input-region flag is
// off, Page and the four sides are zero. Add with a name alone thus stores the pane's visible
// area.
constexpr DeziParam kViewObjsTrue = DefaultArg(kDeziBoolean, 1);
constexpr DeziParam kViewObjsZero = DefaultRealArg(0.0);

using ViewObjsTables = DeziCollectionClass<
    IID_IViewObjs, DeziMethod<u"_NewEnum", kDeziInterface, &NewEnum>,
    DeziMethod<u"Item", kDeziObject, &Item, Arg(kDeziAny)>,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CViewObjs>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CViewObjs>>,
    DeziProperty<u"Count", Arg(kDeziShort), &GetCount>,
    DeziMethod<u"Add", kDeziBoolean, &Add, Arg(kDeziString), kViewObjsTrue, kViewObjsTrue,
               kViewObjsTrue, DefaultArg(kDeziBoolean, 0), DefaultArg(kDeziLong, 0), kViewObjsZero,
               kViewObjsZero, kViewObjsZero, kViewObjsZero>,
    DeziMethod<u"ShowMark", kDeziBoolean, &ShowMark, Arg(kDeziAny)>>;

}  // namespace viewobjs_members

IMPLEMENT_DYNCREATE(CViewObjs, CCmdTarget)

BEGIN_INTERFACE_MAP(CViewObjs, CCmdTarget)
INTERFACE_PART(CViewObjs, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CViewObjs::CViewObjs() : m_xScript(this, &viewobjs_members::ViewObjsTables::descriptor) {}
CViewObjs::~CViewObjs() = default;

CViewObjs* CreateViewObjsObject(CDravDoc* document) {
  CViewObjs* object = shared::CreateBoundObject<CViewObjs>();
  object->m_pDocument = document;
  return object;
}
