/*
 * Backs the macro object for a single assist line with a table of property handlers that work on a
 * private copy of the line's record. Getters decode a field of that copy by byte offset and
 * convert units or axis direction through the document where needed. Put handlers change the copy
 * and then call WriteBack, which sends the entire record to the document at the stored index.
 * Handlers reach the document through DocumentOf, so its prologue runs before the record is
 * touched. A border handed out refers back to this object and holds a reference on it.
 */
#include "objectmodel/AsLine.h"

#include "objectmodel/attributes/Border.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "objectmodel/RecordCollection.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace asline_members {

using namespace shared;
using namespace assistlinerecord;

// TargetAxis values: X only, Y only, both, neither.
constexpr int16_t kAsLineXOnly = 1;
constexpr int16_t kAsLineYOnly = 2;
constexpr int16_t kAsLineBoth = 3;
constexpr int16_t kAsLineNeither = 4;
// mode values toward macros: 1 interval, 2 divide.
constexpr int16_t kAsLineIntervalValue = 1;
constexpr int16_t kAsLineDivideValue = 2;
// The weight an assist line's border reports.
constexpr double kAsLineBorderWeight = 8.0;
// The border's set number names its axis: 1 X, 0 Y.
constexpr int16_t kAsLineXBorder = 1;
constexpr int16_t kAsLineYBorder = 0;
// MakeFigure keeps the assist line it converts.
constexpr int kAsLineKeep = 1;

// Runs the handler prologue on the document pointer before dereferencing it. Handlers that need no
// value from the document still call this first for that check.
CDravDoc& DocumentOf(CAsLine& line) {
  DeziHandlerPrologue(line.GetDocument());
  return *line.GetDocument();
}

uint8_t* At(CAsLine& line, size_t offset) { return line.Record().data() + offset; }

void GetApplication(CAsLine& line, ArgFrame*, ScriptValue* result) {
  ObjectDocumentOf(&DocumentOf(line)).ReturnApplicationObject(result);
}

void GetParent(CAsLine& line, ArgFrame*, ScriptValue* result) {
  ObjectDocumentOf(&DocumentOf(line)).ReturnDocumentObject(result);
}

void GetName(CAsLine& line, ArgFrame*, ScriptValue* result) {
  DocumentOf(line);
  result->InitFromScriptString(CScriptString(NameOf(line.Record()).c_str()));
}

// A name another record has already leaves everything unchanged.
void PutName(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(line);
  std::u16string name = recordcollection::TextOf(frame->GetArg(0));
  // Cuts to 17 characters before the lookup, so the comparison uses the name as it will be stored.
  // Taking the smaller size keeps resize from padding a short name with NULs.
  name.resize(std::min(name.size(), kNameUnits - 1));
  Record other{};
  int32_t found = -1;
  // Finding the line's own record is no clash, so a macro may set the name the line already has.
  if (document.FindAssistLineByName(other.data(), &found, name.c_str()) &&
      found != line.GetIndex()) {
    return;
  }
  assistlinerecord::PutName(line.Record(), name);
  line.WriteBack();
}

void GetTargetAxis(CAsLine& line, ArgFrame*, ScriptValue* result) {
  DocumentOf(line);
  const bool x = ReadU16LE(At(line, kXPresentAt)) != 0;
  const bool y = ReadU16LE(At(line, kYPresentAt)) != 0;
  result->SetShort(x && y ? kAsLineBoth : x ? kAsLineXOnly : y ? kAsLineYOnly : kAsLineNeither);
}

// Splits the axis number into two presence fields: 3 sets both to 1, 4 clears both, 1 sets X and
// clears Y. A number outside 1 to 4 returns before the copy changes.
void PutTargetAxis(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  DocumentOf(line);
  const int16_t axis = frame->GetShortArg(0);
  if (axis < kAsLineXOnly || axis > kAsLineNeither) return;
  PutU16LE(At(line, kXPresentAt), axis == kAsLineXOnly || axis == kAsLineBoth ? 1 : 0);
  PutU16LE(At(line, kYPresentAt), axis == kAsLineYOnly || axis == kAsLineBoth ? 1 : 0);
  line.WriteBack();
}

template <size_t Offset>
void GetShortField(CAsLine& line, ArgFrame*, ScriptValue* result) {
  DocumentOf(line);
  result->SetShort(ReadI16LE(At(line, Offset)));
}

template <size_t Offset>
void PutShortField(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  DocumentOf(line);
  PutI16LE(At(line, Offset), frame->GetShortArg(0));
  line.WriteBack();
}

// The division counts are 32-bit fields that macros see as shorts.
template <size_t Offset>
void GetCountField(CAsLine& line, ArgFrame*, ScriptValue* result) {
  DocumentOf(line);
  // Keeps the low 16 bits: a stored 70000 would read as 4464.
  result->SetShort(static_cast<int16_t>(ReadI32LE(At(line, Offset))));
}

template <size_t Offset>
void PutCountField(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  DocumentOf(line);
  PutI32LE(At(line, Offset), frame->GetShortArg(0));
  line.WriteBack();
}

template <size_t Offset>
void GetFlag(CAsLine& line, ArgFrame*, ScriptValue* result) {
  DocumentOf(line);
  result->SetBoolean(ReadU16LE(At(line, Offset)) != 0);
}

template <size_t Offset>
void PutFlag(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  DocumentOf(line);
  PutU16LE(At(line, Offset), frame->GetBooleanArg(0) ? 1 : 0);
  line.WriteBack();
}

template <size_t Offset>
void GetInterval(CAsLine& line, ArgFrame*, ScriptValue* result) {
  result->SetDouble(DocumentOf(line).LengthToUser(ReadI32LE(At(line, Offset))));
}

// Lengths become internal units by a conversion per axis, so kX must agree with the axis of
// Offset. GetInterval uses one conversion for both axes.
template <size_t Offset, bool kX>
void PutInterval(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(line);
  const double length = frame->GetRealArg(0);
  PutI32LE(At(line, Offset),
           kX ? document.LengthToInternalX(length) : document.LengthToInternalY(length));
  line.WriteBack();
}

void GetMode(CAsLine& line, ArgFrame*, ScriptValue* result) {
  DocumentOf(line);
  result->SetShort(ReadU16LE(At(line, kModeAt)) != 0 ? kAsLineDivideValue : kAsLineIntervalValue);
}

// Macro values are one above the stored ones: 1 is stored as 0 and 2 as 1. Other numbers leave the
// copy and the document unchanged.
void PutMode(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  DocumentOf(line);
  const int16_t mode = frame->GetShortArg(0);
  if (mode != kAsLineIntervalValue && mode != kAsLineDivideValue) return;
  PutU16LE(At(line, kModeAt), mode == kAsLineDivideValue ? kDivideMode : kIntervalMode);
  line.WriteBack();
}

// The region's edges: with the axis reversed the minimum is the field of
// the other side.
enum class Edge { kMin, kMax };

template <Edge E, bool kX>
size_t EdgeField(const CDravDoc& document) {
  const bool reversed = kX ? document.IsXAxisReversed() : document.IsYAxisReversed();
  // A reversed axis flips the side. XMin on a normal axis gives true != false, so the left field;
  // on a reversed axis true != true is false, so the right field.
  const bool low = (E == Edge::kMin) != reversed;
  if (kX) return low ? kLeftAt : kRightAt;
  return low ? kTopAt : kBottomAt;
}

template <Edge E, bool kX>
void GetEdge(CAsLine& line, ArgFrame*, ScriptValue* result) {
  CDravDoc& document = DocumentOf(line);
  const int32_t internal = ReadI32LE(At(line, EdgeField<E, kX>(document))) - kRegionBias;
  result->SetDouble(kX ? document.ToUserXReal(internal) : document.ToUserYReal(internal));
}

template <Edge E, bool kX>
void PutEdge(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(line);
  const double value = frame->GetRealArg(0);
  const int32_t internal = kX ? document.FromUserX(value) : document.FromUserY(value);
  // Puts back the bias that GetEdge takes off, so internal 100 is stored as 16484. Both use
  // EdgeField, so they agree on which side is the minimum.
  PutI32LE(At(line, EdgeField<E, kX>(document)), internal + kRegionBias);
  line.WriteBack();
}

// A border bound to this line: the axis's colour and line style + 1,
// weight 8.0. The border keeps the line alive, since it writes through the
// line's copy.
template <bool kX>
void GetBorder(CAsLine& line, ArgFrame*, ScriptValue* result) {
  CDravDoc& document = DocumentOf(line);
  CBorder* border = CreateBorderObject(&document);
  border->m_ownerKind = CBorder::kAssistLineOwner;
  border->m_setNumber = kX ? kAsLineXBorder : kAsLineYBorder;
  border->m_color = ReadU32LE(At(line, kX ? kXColorAt : kYColorAt));
  // Stored styles start at 0 and macro styles at 1, so a stored 0 shows as 1.
  border->m_lineStyle = static_cast<int16_t>(ReadU16LE(At(line, kX ? kXStyleAt : kYStyleAt)) + 1);
  border->m_weight = kAsLineBorderWeight;
  // Takes the reference that the holder on the next line keeps. Without it the record pointer and
  // callbacks set below would dangle once the macro let go of the line.
  line.ExternalAddRef();
  border->m_assistLineOwner.reset(&line);
  // Captures the slot's address rather than the document pointer, so a later call sees null once
  // the document has gone. The slot lives in the collection, which the line keeps alive.
  border->m_assistLineDocument = [slot = line.DocumentSlot()]() -> IAttributeDocument* {
    return *slot;
  };
  // Points at the line's record itself, not at a second copy, so a change made on either side is
  // seen by both.
  border->m_pAssistLine = line.Record().data();
  // Parent: the assist line of the name the line's copy holds, read anew.
  border->m_makeParent = [&line](ScriptValue* parent) {
    CDravDoc* document = line.GetDocument();
    if (!document) return;
    Record record{};
    int32_t index = -1;
    // Takes the name at call time, so a rename through this line is followed. If no record has it,
    // parent is left as it was.
    const std::u16string name = NameOf(line.Record());
    if (!document->FindAssistLineByName(record.data(), &index, name.c_str())) return;
    ReturnNewObject(parent, CreateAsLineObject(line.Collection(), record, index));
  };
  ReturnNewObject(result, border);
}

// Only an assist line's border is taken: its colour and line style - 1.
template <bool kX>
void PutBorder(CAsLine& line, ArgFrame* frame, ScriptValue*) {
  DocumentOf(line);
  const ScriptValue& value = frame->GetArg(0);
  if (value.Type() != ScriptType::Object || !value.payload.object) return;
  // Borders answer their own interface; any other object is ignored.
  void* part = nullptr;
  if (FAILED(value.payload.object->QueryInterface(IID_IBorder, &part))) return;
  // The void pointer holds an interface pointer, so it is cast to IScriptObject first and only
  // then down to the part; casting straight to the part could miss a base offset.
  auto* script = static_cast<DeziInterfacePart*>(static_cast<IScriptObject*>(part));
  const auto* border = static_cast<const CBorder*>(script->Owner());
  // Gives back the reference QueryInterface added. The border stays usable because the argument
  // still holds its own.
  script->Release();
  if (border->m_ownerKind != CBorder::kAssistLineOwner) return;
  PutU32LE(At(line, kX ? kXColorAt : kYColorAt), border->m_color);
  // Reverses the shift made in GetBorder: macro style 1 is stored as 0. The border's weight is not
  // read, as the record has no field for it.
  PutU16LE(At(line, kX ? kXStyleAt : kYStyleAt), static_cast<uint16_t>(border->m_lineStyle - 1));
  line.WriteBack();
}

// Converts the line into line figures on the active pane's page, in its
// input plane; false without an active pane.
void MakeFigure(CAsLine& line, ArgFrame*, ScriptValue* result) {
  CDravDoc& document = DocumentOf(line);
  CEditPane* pane = document.GetActiveViewPane();
  bool made = false;
  if (pane) {
    const int page = pane->GetCurrentPage();
    // The pane is given the line's index, not this object's copy of the record.
    made = pane->MakeAssistLineFigure(line.GetIndex(), CEditPane::kAssistLinesConvert, page,
                                      pane->GetInputPlaneNumber(), kAsLineKeep, nullptr);
    if (made) document.RedrawPanesOfPage(page);
  }
  result->SetBoolean(made);
}

constexpr DeziParam kAsLineShort = Arg(kDeziShort);
constexpr DeziParam kAsLineDouble = Arg(kDeziDouble);
constexpr DeziParam kAsLineBool = Arg(kDeziBoolean);

using AsLineTables = DeziObjectClass<
    IID_IAsLine, DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
    DeziProperty<u"Name", Arg(kDeziString), &GetName, &PutName>,
    DeziProperty<u"TargetAxis", kAsLineShort, &GetTargetAxis, &PutTargetAxis>,
    DeziProperty<u"AngleX", kAsLineShort, &GetShortField<kXAngleAt>, &PutShortField<kXAngleAt>>,
    DeziProperty<u"AngleY", kAsLineShort, &GetShortField<kYAngleAt>, &PutShortField<kYAngleAt>>,
    DeziProperty<u"BorderX", Arg(kDeziObject), &GetBorder<true>, &PutBorder<true>>,
    DeziProperty<u"BorderY", Arg(kDeziObject), &GetBorder<false>, &PutBorder<false>>,
    DeziProperty<u"DivideNumberX", kAsLineShort, &GetCountField<kXDivideAt>,
                 &PutCountField<kXDivideAt>>,
    DeziProperty<u"DivideNumberY", kAsLineShort, &GetCountField<kYDivideAt>,
                 &PutCountField<kYDivideAt>>,
    DeziProperty<u"IntervalX", kAsLineDouble, &GetInterval<kXIntervalAt>,
                 &PutInterval<kXIntervalAt, true>>,
    DeziProperty<u"IntervalY", kAsLineDouble, &GetInterval<kYIntervalAt>,
                 &PutInterval<kYIntervalAt, false>>,
    DeziProperty<u"mode", kAsLineShort, &GetMode, &PutMode>,
    DeziProperty<u"RegionValid", kAsLineBool, &GetFlag<kRegionValidAt>, &PutFlag<kRegionValidAt>>,
    DeziProperty<u"Visible", kAsLineBool, &GetFlag<kVisibleAt>, &PutFlag<kVisibleAt>>,
    DeziProperty<u"XMin", kAsLineDouble, &GetEdge<Edge::kMin, true>, &PutEdge<Edge::kMin, true>>,
    DeziProperty<u"XMax", kAsLineDouble, &GetEdge<Edge::kMax, true>, &PutEdge<Edge::kMax, true>>,
    DeziProperty<u"YMin", kAsLineDouble, &GetEdge<Edge::kMin, false>, &PutEdge<Edge::kMin, false>>,
    DeziProperty<u"YMax", kAsLineDouble, &GetEdge<Edge::kMax, false>, &PutEdge<Edge::kMax, false>>,
    DeziMethod<u"MakeFigure", kDeziBoolean, &MakeFigure>>;

}  // namespace asline_members

IMPLEMENT_DYNCREATE(CAsLine, CCmdTarget)

BEGIN_INTERFACE_MAP(CAsLine, CCmdTarget)
INTERFACE_PART(CAsLine, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CAsLine::CAsLine() : m_xScript(this, &asline_members::AsLineTables::descriptor) {}
CAsLine::~CAsLine() = default;

// Sends the entire copy, including fields this object never changed. With 3 lines in the document,
// indexes 0 to 2 pass; a negative one is caught before the unsigned cast. The document pointer is
// used untested, so callers run DocumentOf first. Put handlers edit the copy beforehand, so it
// keeps the new value even when this throws.
void CAsLine::WriteBack() {
  CDravDoc* document = GetDocument();
  if (index_ < 0 || static_cast<uint32_t>(index_) >= document->GetAssistLineCount()) {
    recordcollection::ThrowBadIndex();
  }
  document->SetAssistLine(record_.data(), index_);
}

// The constructor takes no data, so the object is filled in here. The reference on lines keeps the
// collection, and with it the document slot, alive as long as the line. lines must not be null,
// and index counts from 0.
CAsLine* CreateAsLineObject(CAsLines* lines, const assistlinerecord::Record& record,
                            int32_t index) {
  CAsLine* line = shared::CreateBoundObject<CAsLine>();
  lines->ExternalAddRef();
  line->lines_.reset(lines);
  line->record_ = record;
  line->index_ = index;
  return line;
}
