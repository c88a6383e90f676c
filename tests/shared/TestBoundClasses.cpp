/*
 * Builds the descriptor tables of the test's bound classes and implements the handlers they name.
 * A table row ties a script name to its argument rules and a handler; each bound object gives its
 * table to m_xScript on construction, and a handler reads the frame and writes the result.
 * CTestShapes makes numbered shapes on demand, and CTestShapeEnum steps through the same numbers
 * while it holds a reference on the collection. Static counters let tests see which handlers ran
 * and whether objects were left alive.
 */
#include "TestBoundClasses.h"

#include "bwpre/Record.h"
#include "shared/DeziClass.h"

namespace bindingtest {

using namespace shared;

namespace {

// Only names: the handler is never called by these tests.
void NameOnly(ArgFrame*, ScriptValue* result) { result->SetEmpty(); }

using WindowLikeTables = DeziObjectClass<
    IID_ITestShape, DeziProperty<u"WindowMode", Arg(kDeziShort), &NameOnly, &NameOnly>,
    DeziProperty<u"Panes", Arg(kDeziObject), &NameOnly, nullptr, OptionalArg(kDeziAny)>,
    DeziProperty<u"JointH", Arg(kDeziBoolean), &NameOnly, &NameOnly>,
    DeziProperty<u"JointV", Arg(kDeziBoolean), &NameOnly, &NameOnly>,
    DeziProperty<u"InputSetup", Arg(kDeziObject), &NameOnly>,
    DeziProperty<u"SpecialFigureKind", Arg(kDeziShort), &NameOnly, &NameOnly>,
    DeziMethod<u"Redraw", kDeziNone, &NameOnly>>;

using ShapeTables = DeziObjectClass<
    IID_ITestShape,
    DeziProperty<u"Width", Arg(kDeziShort).InRange(0, 1000), &CTestShape::GetWidth,
                 &CTestShape::SetWidth>,
    DeziProperty<u"Depth", Arg(kDeziShort), &CTestShape::GetDepth, &CTestShape::SetDepth>,
    DeziProperty<u"Angle", Arg(kDeziDouble).InRealRange(0.0, 360.0, kSprRangeBelowHighest),
                 &CTestShape::GetAngle, &CTestShape::SetAngle>,
    DeziProperty<u"Icon", Arg(kDeziLong).InRange(-1, 2147483647, kSprRangeAboveLowest),
                 &CTestShape::GetIcon, &CTestShape::SetIcon>,
    DeziProperty<u"Visible", Arg(kDeziBoolean), &CTestShape::GetVisible, &CTestShape::SetVisible>,
    DeziProperty<u"Name", Arg(kDeziString), &CTestShape::GetName, &CTestShape::SetName>,
    DeziProperty<u"Cell", Arg(kDeziLong), &CTestShape::GetCell, &CTestShape::SetCell,
                 Arg(kDeziLong).InRange(0, 3)>,
    DeziMethod<u"Scale", kDeziLong, &CTestShape::Scale, Arg(kDeziLong).InRange(1, 10),
               DefaultArg(kDeziLong, 3), OptionalArg(kDeziLong)>,
    DeziMethod<u"Label", kDeziString, &CTestShape::Label, DefaultTextArg(u"none")>,
    DeziProperty<u"NumberShort", Arg(kDeziShort), &CTestShape::GetNumberShort>,
    DeziProperty<u"NothingAtAll", Arg(kDeziAny), &CTestShape::GetNothingAtAll>,
    DeziProperty<u"SharedText", Arg(kDeziString), &CTestShape::GetSharedText>,
    DeziProperty<u"Info", Arg(kDeziRecord), &CTestShape::GetInfo>,
    DeziProperty<u"Self", Arg(kDeziObject), &CTestShape::GetSelf>,
    DeziProperty<u"Owner", Arg(kDeziObject), &CTestShape::GetOwner>,
    DeziProperty<u"Shapes", Arg(kDeziObject), &CTestShape::GetShapes, nullptr,
                 OptionalArg(kDeziAny)>,
    DeziProperty<u"DocumentNumber", Arg(kDeziLong), &CTestShape::GetDocumentNumber>,
    DeziProperty<u"Lent", Arg(kDeziObject), &CTestShape::GetLent>,
    DeziProperty<u"NewShape", Arg(kDeziObject), &CTestShape::GetNewShape>>;

using ShapesTables =
    DeziCollectionClass<IID_ITestShapes,
                        DeziMethod<u"_NewEnum", kDeziInterface, &CTestShapes::NewEnum>,
                        DeziMethod<u"Item", kDeziObject, &CTestShapes::Item, Arg(kDeziAny)>,
                        DeziProperty<u"Count", Arg(kDeziLong), &CTestShapes::GetCount>,
                        DeziProperty<u"Current", Arg(kDeziObject), &CTestShapes::GetCurrent>>;

// Natives: plain functions of (frame, result).
void Add(ArgFrame* frame, ScriptValue* result) {
  result->SetLong(frame->GetLongArg(0) + frame->GetLongArg(1));
}
// Appends to a local holder, so the caller's argument is not changed: u"ab" gives u"ab!".
void Describe(ArgFrame* frame, ScriptValue* result) {
  CScriptString text;
  frame->GetStringArg(0, text);
  text.AppendChar(u'!');
  result->InitFromScriptString(text);
}

// Two rows of the library table forward here, so calls by either name add to the same counter.
void CountCall() { ++CTestLibrary::callsWithoutArguments; }
void TakeFrame(ArgFrame* frame) { CTestLibrary::lastFrameCount = frame->count; }
void TakeConstant(int constant) { CTestLibrary::lastConstant = constant; }

using LibraryTables =
    DeziObjectClass<IID_ITestLibrary,
                    DeziMethod<u"TEST_ADD", kDeziLong, &Add, Arg(kDeziLong), Arg(kDeziLong)>,
                    DeziMethod<u"TEST_DESCRIBE", kDeziString, &Describe, Arg(kDeziString)>,
                    DeziMethod<u"TEST_NOTHING", kDeziNone, &DeziPassNothing<&CountCall>>,
                    DeziMethod<u"TEST_NOTHING_TOO", kDeziNone, &DeziPassNothing<&CountCall>>,
                    DeziMethod<u"TEST_FRAME", kDeziNone, &DeziPassFrame<&TakeFrame>,
                               OptionalArg(kDeziAny), OptionalArg(kDeziAny)>,
                    DeziMethod<u"TEST_CONSTANT", kDeziNone, &DeziPassConstant<&TakeConstant, 0>>,
                    DeziMethod<u"TEST_EMPTY", kDeziNone, &DeziEmptyForwarder>>;

}  // namespace

// The tables have internal linkage, so these functions are how other source files reach the
// descriptors.
const SprClassDescriptor& WindowLikeDescriptor() { return WindowLikeTables::descriptor; }
const SprClassDescriptor& ShapeDescriptor() { return ShapeTables::descriptor; }
const SprClassDescriptor& ShapesDescriptor() { return ShapesTables::descriptor; }
const SprClassDescriptor& LibraryDescriptor() { return LibraryTables::descriptor; }

// CTestShape.

IMPLEMENT_DYNCREATE(CTestShape, CCmdTarget)
BEGIN_INTERFACE_MAP(CTestShape, CCmdTarget)
INTERFACE_PART(CTestShape, IID_IScriptObject, Script)
END_INTERFACE_MAP()

int CTestShape::liveCount = 0;
CTestShape* CTestShape::lent = nullptr;

CTestShape::CTestShape() : m_xScript(this, &ShapeTables::descriptor) { ++liveCount; }

// The collection is made only when GetShapes is first called, so it may be null. Only this shape's
// own reference is given up; a script or an enumerator that holds another keeps the collection
// alive.
CTestShape::~CTestShape() {
  if (m_shapes) m_shapes->ExternalRelease();
  --liveCount;
}

void CTestShape::GetWidth(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // Stands after the prologue, so a call that does not get past it leaves the count alone. Of the
  // getters in this class, only this one counts.
  ++handlerCalls;
  result->SetShort(m_width);
}

// Stores the value as it arrives. The range 0 to 1000 is stated in the table row, so a change of
// limits belongs there.
void CTestShape::SetWidth(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  ++handlerCalls;
  m_width = frame->GetShortArg(0);
}

void CTestShape::GetDepth(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetShort(m_depth);
}

// Its table row gives no range, unlike that of the width, so the type short is the only limit
// stated.
void CTestShape::SetDepth(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  ++handlerCalls;
  m_depth = frame->GetShortArg(0);
}

void CTestShape::GetAngle(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetDouble(m_angle);
}

void CTestShape::SetAngle(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  ++handlerCalls;
  m_angle = frame->GetRealArg(0);
}

void CTestShape::GetIcon(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(m_icon);
}

void CTestShape::SetIcon(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  ++handlerCalls;
  m_icon = frame->GetLongArg(0);
}

void CTestShape::GetVisible(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetBoolean(m_visible);
}

// Does not add to handlerCalls, and neither does SetName; a test that counts calls must use one of
// the other setters.
void CTestShape::SetVisible(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_visible = frame->GetBooleanArg(0);
}

void CTestShape::GetName(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->InitFromScriptString(m_name);
}

void CTestShape::SetName(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // Reads straight into the member, with no temporary in between.
  frame->GetStringArg(0, m_name);
}

void CTestShape::GetCell(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The index is used as it arrives. The table row states 0 to 3, so that range and the size of
  // m_cells must change together.
  result->SetLong(m_cells[frame->GetLongArg(0)]);
}

void CTestShape::SetCell(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  ++handlerCalls;
  // In a set call the index comes first and the new value after it, as argument 1.
  m_cells[frame->GetLongArg(0)] = frame->GetLongArg(1);
}

// The table gives the second argument a default of 3, so the handler reads it without a test. With
// a width of 10, Scale(2) gives 10 * 2 * 3 = 60, and a third argument of 5 makes it 65.
void CTestShape::Scale(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  ++handlerCalls;
  int32_t scaled = m_width * frame->GetLongArg(0) * frame->GetLongArg(1);
  // The third argument is optional with no default, so it must be tested before it is read.
  // PeekArg does this without moving the recorded argument position.
  if (!frame->PeekArg(2).IsMissing()) scaled += frame->GetLongArg(2);
  result->SetLong(scaled);
}

// An omitted argument is covered by the table's default text u"none", so there is no test for a
// missing one here.
void CTestShape::Label(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString text;
  frame->GetStringArg(0, text);
  result->InitFromScriptString(text);
}

void CTestShape::GetNumberShort(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The cast keeps only the low 16 bits. Shapes from NewElement carry their element number here.
  result->SetShort(static_cast<int16_t>(m_number));
}

void CTestShape::GetNothingAtAll(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetEmpty();
}

void CTestShape::GetSharedText(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // An empty holder borrows the shared empty block, so the end of this temporary frees no text
  // that the result could need.
  result->InitFromScriptString(CScriptString());
}

void CTestShape::GetInfo(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->InitRecord();
  ScriptValue width;
  width.SetShort(m_width);
  // AssignRuntimeSlot moves the member in and leaves width empty, so a plain ScriptValue is
  // enough. The key for the name is not moved, so it is an OwnedScriptValue, which clears itself.
  AssignRuntimeSlot(*result, 1, width);
  ScriptValue name;
  name.InitFromScriptString(m_name);
  OwnedScriptValue key;
  key.InitFromScriptString(CScriptString(u"NAME"));
  AssignRuntimeSlot(*result, key, name);
}

void CTestShape::GetSelf(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  ReturnObject(result, this);
}

void CTestShape::GetOwner(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The class must be spelled out, because a bare nullptr gives the template no type to deduce.
  ReturnObject<CTestShapes>(result, nullptr);
}

void CTestShape::GetShapes(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // Made on first use and kept, so later calls return the same collection. It needs the document
  // too, since its own handlers start with the same prologue and its elements copy the pointer.
  if (!m_shapes) {
    m_shapes = CreateBoundObject<CTestShapes>();
    m_shapes->m_pDocument = m_pDocument;
  }
  ReturnCollectionOrItem(m_shapes, frame, result);
}

void CTestShape::GetDocumentNumber(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // Reads through m_pDocument, so the shape must have been given a document before this property
  // is used.
  result->SetLong(m_pDocument->number);
}

void CTestShape::GetLent(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // One shape serves all callers: it is made once, stored in the static member and lent out again,
  // with the asking shape's document passed along each time.
  if (!lent) lent = CreateBoundObject<CTestShape>();
  GetLentSubObject(lent, m_pDocument, result);
}

void CTestShape::GetNewShape(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The callback fills in the new shape. Only document and width are carried over; other members
  // keep what the constructor gave them.
  GetFreshSubObject<CTestShape>(result, [this](CTestShape* fresh) {
    fresh->m_pDocument = m_pDocument;
    fresh->m_width = m_width;
  });
}

// CTestShapes.

IMPLEMENT_DYNCREATE(CTestShapes, CCmdTarget)
BEGIN_INTERFACE_MAP(CTestShapes, CCmdTarget)
INTERFACE_PART(CTestShapes, IID_IScriptObject, Script)
END_INTERFACE_MAP()

int CTestShapes::liveCount = 0;

CTestShapes::CTestShapes() : m_xScript(this, &ShapesTables::descriptor) { ++liveCount; }
CTestShapes::~CTestShapes() { --liveCount; }

// Elements count from 1, and a number outside 1 to kCount gives null. Each call makes a new
// object, so asking twice for the same number gives two shapes, and the caller takes over the
// reference each was created with.
CTestShape* CTestShapes::NewElement(int32_t n) {
  if (n < 1 || n > kCount) return nullptr;
  CTestShape* shape = CreateBoundObject<CTestShape>();
  shape->m_pDocument = m_pDocument;
  shape->m_number = n;
  return shape;
}

void CTestShapes::NewEnum(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  auto* enumerator = CreateBoundObject<CTestShapeEnum>();
  // The enumerator's destructor releases this reference. Without it, the collection could be gone
  // while a script is still stepping through it.
  ExternalAddRef();
  enumerator->m_collection = this;
  ReturnNewEnumerator(result, enumerator);
}

void CTestShapes::Item(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  CTestShape* shape = NewElement(frame->GetLongArg(0));
  // A number out of range gives an empty result here and raises no error.
  if (!shape) {
    result->SetEmpty();
    return;
  }
  ReturnNewObject(result, shape);
}

void CTestShapes::GetCount(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(kCount);
}

void CTestShapes::GetCurrent(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // Makes element 1 anew on each call, so a change to one result is not seen in the next.
  ReturnNewObject(result, NewElement(1));
}

// CTestShapeEnum.

IMPLEMENT_DYNCREATE(CTestShapeEnum, CSprEnumBase)

int CTestShapeEnum::liveCount = 0;

CTestShapeEnum::CTestShapeEnum() { ++liveCount; }

CTestShapeEnum::~CTestShapeEnum() {
  // The pointer is null in an enumerator that was created but not yet given its collection.
  if (m_collection) m_collection->ExternalRelease();
  --liveCount;
}

// The position is the number of the next element, so kCount + 1 means the end and may be reached.
// If kCount were 3, skipping 2 from position 2 would end at 4, while skipping 3 would fail and
// leave the position as it was. The sum is made in 64 bits so that a large n cannot wrap past the
// test.
BOOL CTestShapeEnum::SkipItems(ULONG n) {
  if (m_position + static_cast<int64_t>(n) > CTestShapes::kCount + 1) return FALSE;
  m_position += static_cast<int32_t>(n);
  return TRUE;
}

void CTestShapeEnum::ResetItems() { m_position = 1; }

CSprEnumBase* CTestShapeEnum::CloneItems() {
  auto* clone = static_cast<CTestShapeEnum*>(RUNTIME_CLASS(CTestShapeEnum)->CreateObject());
  if (!clone) return nullptr;
  // Each enumerator releases the collection in its destructor, so the clone needs a reference of
  // its own. It is taken after the null test, so a failed creation leaves the count unchanged.
  m_collection->ExternalAddRef();
  clone->m_collection = m_collection;
  clone->m_position = m_position;
  return clone;
}

// The position moves only after an element was made, so calls at the end keep answering FALSE
// until a reset.
BOOL CTestShapeEnum::NextItem(SprValue* item) {
  CTestShape* shape = m_collection->NewElement(m_position);
  if (!shape) return FALSE;
  ++m_position;
  // The item takes over the reference the shape was created with, so there is nothing to release
  // here.
  static_cast<ScriptValue*>(item)->InitObject(&shape->m_xScript, kInitObjectOwner);
  return TRUE;
}

// CTestLibrary.

BEGIN_INTERFACE_MAP(CTestLibrary, CCmdTarget)
INTERFACE_PART(CTestLibrary, IID_IScriptObject, Script)
END_INTERFACE_MAP()

int CTestLibrary::callsWithoutArguments = 0;
// Starts at -1 because 0 is a real outcome for both: a frame without arguments, and the constant 0
// that the table passes.
int CTestLibrary::lastFrameCount = -1;
int CTestLibrary::lastConstant = -1;

CTestLibrary::CTestLibrary() : m_xScript(this, &LibraryTables::descriptor) {}

}  // namespace bindingtest
