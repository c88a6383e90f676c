/*
 * Gives macros access to the values describing one shape, through a table that pairs each property
 * name with a getter and, where it is writable, a setter. Most handlers are templates instantiated
 * with a pointer to the field they serve; the hand-written ones cover texts, the index and the
 * coordinate lists, which travel as flat records through setup_records. The handlers defined here,
 * GroupText's excepted, first pass m_pDocument to the prologue, so the document must be set before
 * a macro uses them. The setters change fields of this object alone and do not touch the document.
 * Copies take over the values but keep an interface part of their own.
 */
#include "objectmodel/attributes/ShapeInfo.h"

#include <algorithm>

#include "objectmodel/attributes/ObjectDocument.h"
#include "objectmodel/attributes/SetupRecords.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace shape_info_members {

using namespace shared;

// Vertices and Handles give and take two elements per pair; their buffers
// hold this many elements each, and a put ignores what lies beyond.
constexpr size_t kShapeInfoPairElements = 2 * CShapeInfo::kMaxVertices;
// Handles has two pairs (in and out) for every vertex.
constexpr int kShapeInfoHandlePairsPerVertex = 2;

// Field points into the base ShapeInfoValues. An argument written &C::m_left still fits, since a
// pointer to an inherited member has the type of the class that declares it. The number goes out
// as stored, with no unit conversion, so whoever fills the object must already use the unit macros
// are to see.
template <double ShapeInfoValues::*Field>
void GetReal(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  result->SetDouble(info.*Field);
}

// Sets this one field and recalculates nothing: after a put to Width, CenterX and PointX2 keep
// their earlier values. The number is stored without conversion or range check.
template <double ShapeInfoValues::*Field>
void PutReal(CShapeInfo& info, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(info.m_pDocument);
  info.*Field = frame->GetRealArg(0);
}

template <int32_t ShapeInfoValues::*Field>
void GetLong(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  result->SetLong(info.*Field);
}

// PlaneNumber is the one table entry that uses this. The counts and sizes have getters only, so a
// macro cannot change m_vertexCount, which decides how much Vertices and Handles return.
template <int32_t ShapeInfoValues::*Field>
void PutLong(CShapeInfo& info, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(info.m_pDocument);
  info.*Field = frame->GetLongArg(0);
}

// Has no matching setter: the three short properties in the table are read-only.
template <int16_t ShapeInfoValues::*Field>
void GetShort(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  result->SetShort(info.*Field);
}

// The fields are 32-bit integers, and any non-zero value reads as true.
template <int32_t ShapeInfoValues::*Field>
void GetTruth(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  result->SetBoolean(info.*Field != 0);
}

// Stores exactly 1 or 0, whatever non-zero value the field held before: a field holding 5 that is
// read and put back becomes 1.
template <int32_t ShapeInfoValues::*Field>
void PutTruth(CShapeInfo& info, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(info.m_pDocument);
  info.*Field = frame->GetBooleanArg(0) ? 1 : 0;
}

// Copies the view to get a terminator, because the script string is built from a bare pointer. For
// the same reason a zero unit inside the text would end it early.
void ReturnText(std::u16string_view text, ScriptValue* result) {
  const std::u16string held(text);
  result->InitFromScriptString(CScriptString(held.c_str()));
}

// A terminated name buffer of 32 units.
template <char16_t (ShapeInfoValues::*Field)[CShapeInfo::kFontNameUnits]>
void GetName(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  // The length is found by searching for the zero unit, so whoever fills the buffer must leave one
  // within it: a name has at most 31 units. The template accepts only buffers of exactly
  // kFontNameUnits, which is why the text-frame name can share it with the fonts.
  const char16_t* name = info.*Field;
  ReturnText(std::u16string_view(name, std::char_traits<char16_t>::length(name)), result);
}

template <std::u16string ShapeInfoValues::*Field>
void GetString(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  ReturnText(info.*Field, result);
}

// The members nothing fills answer the empty text; GroupText answers it even
// without a document.
void GetEmptyText(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  // The prologue runs although no field is read, so that these members react to a missing document
  // like the others.
  DeziHandlerPrologue(info.m_pDocument);
  ReturnText({}, result);
}
void GetGroupText(CShapeInfo&, ArgFrame*, ScriptValue* result) { ReturnText({}, result); }

void GetShapeTypeString(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  ReturnText(info.ShapeTypeString(), result);
}

void GetIndex(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  // Macros count from 1: figure number 0 reads as Index 1. The getter also writes, so m_index
  // follows a changed m_figureNumber only when Index is read again.
  info.m_index = info.m_figureNumber + 1;
  result->SetLong(info.m_index);
}

// Elements of a pair buffer: element 2i is the x and 2i + 1 the y of pair i.
double& PairElement(CShapeInfo::Pair* pairs, size_t element) {
  // Element 5 is the y of pair 2 (5 / 2 = 2, remainder 1). There is no bounds check here; callers
  // must keep element below kShapeInfoPairElements.
  CShapeInfo::Pair& pair = pairs[element / 2];
  return element % 2 == 0 ? pair.x : pair.y;
}

// Three vertices come out as six numbers: x0, y0, x1, y1, x2, y2. The limit keeps the loop inside
// the buffer even when the count asks for more, and zero elements give an empty record.
void ReturnPairs(CShapeInfo::Pair* pairs, size_t elements, ScriptValue* result) {
  setup_records::RecordBuilder record(result);
  for (size_t i = 0; i < std::min(elements, kShapeInfoPairElements); ++i) {
    record.AppendDouble(PairElement(pairs, i));
  }
}

// Stores the given elements; empty ones keep their coordinate. Handles
// takes whole pairs: an odd count stores the missing last coordinate as 0.
void StorePairs(CShapeInfo::Pair* pairs, ArgFrame* frame, bool wholePairs) {
  // An argument that is no record counts as zero elements, so such a put leaves the buffer
  // unchanged.
  const setup_records::RecordReader record(frame, 0);
  const size_t count = std::min(record.Count(), kShapeInfoPairElements);
  for (size_t i = 0; i < count; ++i) {
    if (!record.IsEmptyAt(i)) PairElement(pairs, i) = record.At(i).ToReal();
  }
  // Five elements end with the x of pair 2, so its y, element 5, becomes 0. The index cannot pass
  // the end: the limit is even, so an odd count is always below it.
  if (wholePairs && count % 2 == 1) PairElement(pairs, count) = 0.0;
}

void GetVertices(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  // A negative count is raised to 0 before the cast. Cast directly, -1 would become a huge
  // unsigned number and the whole buffer would be returned.
  ReturnPairs(info.m_vertices, 2 * static_cast<size_t>(std::max(info.m_vertexCount, 0)), result);
}

void PutVertices(CShapeInfo& info, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(info.m_pDocument);
  // m_vertexCount stays as it is. With a count of 2, a put of six numbers fills three pairs, but
  // the next read returns only four numbers. After an odd count the last pair keeps its old y.
  StorePairs(info.m_vertices, frame, false);
}

void GetHandles(CShapeInfo& info, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(info.m_pDocument);
  // Counts pairs, not numbers: three vertices have six handle pairs, returned as twelve numbers.
  // ReturnPairs applies the same element limit as for Vertices, so the handles reach it at half as
  // many vertices.
  const size_t pairs =
      kShapeInfoHandlePairsPerVertex * static_cast<size_t>(std::max(info.m_vertexCount, 0));
  ReturnPairs(info.m_handles, 2 * pairs, result);
}

void PutHandles(CShapeInfo& info, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(info.m_pDocument);
  // As with Vertices, the vertex count is not adjusted to the number of handles given.
  StorePairs(info.m_handles, frame, true);
}

using C = CShapeInfo;

using ShapeInfoTables = DeziObjectClass<
    IID_IShapeInfo, DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<C>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<C>>,
    DeziProperty<u"Index", Arg(kDeziLong), &GetIndex>,
    DeziProperty<u"Locked", Arg(kDeziBoolean), &GetTruth<&C::m_locked>, &PutTruth<&C::m_locked>>,
    DeziProperty<u"ShapeType", Arg(kDeziLong), &GetLong<&C::m_shapeType>>,
    DeziProperty<u"ShapeTypeString", Arg(kDeziString), &GetShapeTypeString>,
    DeziProperty<u"Left", Arg(kDeziDouble), &GetReal<&C::m_left>, &PutReal<&C::m_left>>,
    DeziProperty<u"Top", Arg(kDeziDouble), &GetReal<&C::m_top>, &PutReal<&C::m_top>>,
    DeziProperty<u"Width", Arg(kDeziDouble), &GetReal<&C::m_width>, &PutReal<&C::m_width>>,
    DeziProperty<u"Height", Arg(kDeziDouble), &GetReal<&C::m_height>, &PutReal<&C::m_height>>,
    DeziProperty<u"PointX1", Arg(kDeziDouble), &GetReal<&C::m_pointX1>, &PutReal<&C::m_pointX1>>,
    DeziProperty<u"PointY1", Arg(kDeziDouble), &GetReal<&C::m_pointY1>, &PutReal<&C::m_pointY1>>,
    DeziProperty<u"PointX2", Arg(kDeziDouble), &GetReal<&C::m_pointX2>, &PutReal<&C::m_pointX2>>,
    DeziProperty<u"PointY2", Arg(kDeziDouble), &GetReal<&C::m_pointY2>, &PutReal<&C::m_pointY2>>,
    DeziProperty<u"Length", Arg(kDeziDouble), &GetReal<&C::m_length>, &PutReal<&C::m_length>>,
    DeziProperty<u"Direction", Arg(kDeziDouble), &GetReal<&C::m_direction>,
                 &PutReal<&C::m_direction>>,
    DeziProperty<u"CenterX", Arg(kDeziDouble), &GetReal<&C::m_centerX>, &PutReal<&C::m_centerX>>,
    DeziProperty<u"CenterY", Arg(kDeziDouble), &GetReal<&C::m_centerY>, &PutReal<&C::m_centerY>>,
    DeziProperty<u"XRadius", Arg(kDeziDouble), &GetReal<&C::m_xRadius>, &PutReal<&C::m_xRadius>>,
    DeziProperty<u"YRadius", Arg(kDeziDouble), &GetReal<&C::m_yRadius>, &PutReal<&C::m_yRadius>>,
    DeziProperty<u"StartAngle", Arg(kDeziDouble), &GetReal<&C::m_startAngle>,
                 &PutReal<&C::m_startAngle>>,
    DeziProperty<u"EndAngle", Arg(kDeziDouble), &GetReal<&C::m_endAngle>, &PutReal<&C::m_endAngle>>,
    DeziProperty<u"SlantAngle", Arg(kDeziDouble), &GetReal<&C::m_slantAngle>,
                 &PutReal<&C::m_slantAngle>>,
    DeziProperty<u"PointX", Arg(kDeziDouble), &GetReal<&C::m_pointX>, &PutReal<&C::m_pointX>>,
    DeziProperty<u"PointY", Arg(kDeziDouble), &GetReal<&C::m_pointY>, &PutReal<&C::m_pointY>>,
    DeziProperty<u"Handles", Arg(kDeziRecord), &GetHandles, &PutHandles>,
    DeziProperty<u"VertexCount", Arg(kDeziLong), &GetLong<&C::m_vertexCount>>,
    DeziProperty<u"Vertices", Arg(kDeziRecord), &GetVertices, &PutVertices>,
    DeziProperty<u"PlaneNumber", Arg(kDeziLong), &GetLong<&C::m_planeNumber>,
                 &PutLong<&C::m_planeNumber>>,
    DeziProperty<u"DataSize", Arg(kDeziLong), &GetLong<&C::m_dataSize>>,
    DeziProperty<u"GroupObjectType", Arg(kDeziShort), &GetShort<&C::m_groupObjectType>>,
    DeziProperty<u"GroupInfo", Arg(kDeziBoolean), &GetTruth<&C::m_groupInfo>>,
    DeziProperty<u"GroupInfoSize", Arg(kDeziLong), &GetLong<&C::m_groupInfoSize>>,
    DeziProperty<u"GroupFigCount", Arg(kDeziLong), &GetLong<&C::m_groupFigCount>>,
    DeziProperty<u"GroupName", Arg(kDeziString), &GetEmptyText>,
    DeziProperty<u"GroupFigMacro", Arg(kDeziString), &GetEmptyText>,
    DeziProperty<u"GroupEditMacro", Arg(kDeziString), &GetEmptyText>,
    DeziProperty<u"GroupText", Arg(kDeziString), &GetGroupText>,
    DeziProperty<u"String", Arg(kDeziString), &GetString<&C::m_string>>,
    DeziProperty<u"CharactersCount", Arg(kDeziLong), &GetLong<&C::m_charactersCount>>,
    DeziProperty<u"LineCount", Arg(kDeziLong), &GetLong<&C::m_lineCount>>,
    DeziProperty<u"ColumnCount", Arg(kDeziLong), &GetLong<&C::m_columnCount>>,
    DeziProperty<u"CharSize", Arg(kDeziDouble), &GetReal<&C::m_charSize>>,
    DeziProperty<u"FontSize", Arg(kDeziDouble), &GetReal<&C::m_fontSize>>,
    DeziProperty<u"LineSpacing", Arg(kDeziDouble), &GetReal<&C::m_lineSpacing>>,
    DeziProperty<u"CharSpacing", Arg(kDeziDouble), &GetReal<&C::m_charSpacing>>,
    DeziProperty<u"KanjiFont", Arg(kDeziString), &GetName<&C::m_kanjiFont>>,
    DeziProperty<u"AlphabetFont", Arg(kDeziString), &GetName<&C::m_alphabetFont>>,
    DeziProperty<u"KanaFont", Arg(kDeziString), &GetName<&C::m_kanaFont>>,
    DeziProperty<u"NumericFont", Arg(kDeziString), &GetName<&C::m_numericFont>>,
    DeziProperty<u"TextFrameAngle", Arg(kDeziDouble), &GetReal<&C::m_textFrameAngle>>,
    DeziProperty<u"TextFrameTransparent", Arg(kDeziBoolean), &GetTruth<&C::m_textFrameTransparent>,
                 &PutTruth<&C::m_textFrameTransparent>>,
    DeziProperty<u"TextFrameName", Arg(kDeziString), &GetName<&C::m_textFrameName>>,
    DeziProperty<u"ImageDotX", Arg(kDeziLong), &GetLong<&C::m_imageDotX>>,
    DeziProperty<u"ImageDotY", Arg(kDeziLong), &GetLong<&C::m_imageDotY>>,
    DeziProperty<u"ImageTransparent", Arg(kDeziBoolean), &GetTruth<&C::m_imageTransparent>,
                 &PutTruth<&C::m_imageTransparent>>,
    DeziProperty<u"ImageType", Arg(kDeziShort), &GetShort<&C::m_imageType>>,
    DeziProperty<u"ImageColorType", Arg(kDeziString), &GetString<&C::m_imageColorType>>,
    DeziProperty<u"ReferOriginNo", Arg(kDeziLong), &GetLong<&C::m_referOriginNo>>,
    DeziProperty<u"ReferFigZoom", Arg(kDeziDouble), &GetReal<&C::m_referFigZoom>,
                 &PutReal<&C::m_referFigZoom>>,
    DeziProperty<u"ReferFigAngle", Arg(kDeziDouble), &GetReal<&C::m_referFigAngle>,
                 &PutReal<&C::m_referFigAngle>>,
    DeziProperty<u"ReferOrgLeft", Arg(kDeziDouble), &GetReal<&C::m_referOrgLeft>>,
    DeziProperty<u"ReferOrgTop", Arg(kDeziDouble), &GetReal<&C::m_referOrgTop>>,
    DeziProperty<u"ReferOrgWidth", Arg(kDeziDouble), &GetReal<&C::m_referOrgWidth>>,
    DeziProperty<u"ReferOrgHeight", Arg(kDeziDouble), &GetReal<&C::m_referOrgHeight>>,
    DeziProperty<u"ReferOrgCenterX", Arg(kDeziDouble), &GetReal<&C::m_referOrgCenterX>>,
    DeziProperty<u"ReferOrgCenterY", Arg(kDeziDouble), &GetReal<&C::m_referOrgCenterY>>,
    // Declared long, answered as the double the object keeps.
    DeziProperty<u"ReferOrgDataSize", Arg(kDeziLong), &GetReal<&C::m_referOrgDataSize>>,
    DeziProperty<u"ReferOrgFigCount", Arg(kDeziLong), &GetReal<&C::m_referOrgFigCount>>,
    DeziProperty<u"EmbedType", Arg(kDeziShort), &GetShort<&C::m_embedType>>,
    DeziProperty<u"EmbedTypeName", Arg(kDeziString), &GetString<&C::m_embedTypeName>>,
    DeziProperty<u"EmbedAppName", Arg(kDeziString), &GetString<&C::m_embedAppName>>,
    DeziProperty<u"EmbedFileName", Arg(kDeziString), &GetString<&C::m_embedFileName>>,
    DeziProperty<u"EmbedTransparent", Arg(kDeziBoolean), &GetTruth<&C::m_embedTransparent>,
                 &PutTruth<&C::m_embedTransparent>>>;

}  // namespace shape_info_members

// The map entry's name Script stands for the member m_xScript, so the two must be renamed
// together. Dynamic creation needs the default constructor.
IMPLEMENT_DYNCREATE(CShapeInfo, CCmdTarget)
BEGIN_INTERFACE_MAP(CShapeInfo, CCmdTarget)
INTERFACE_PART(CShapeInfo, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CShapeInfo::CShapeInfo() : m_xScript(this, &shape_info_members::ShapeInfoTables::descriptor) {}
CShapeInfo::~CShapeInfo() = default;

// The command-target base is built fresh and not copied, so the copy starts with its own reference
// count. The interface part is likewise bound to the new object; a copied one would keep serving
// the source. Of the object's state only ShapeInfoValues is carried over, so a new field that
// copies must keep belongs there.
CShapeInfo::CShapeInfo(const CShapeInfo& other)
    : CCmdTarget(),
      ShapeInfoValues(other),
      m_xScript(this, &shape_info_members::ShapeInfoTables::descriptor) {}

// Replaces the values only. The base and the interface part stay, so a macro already holding this
// object goes on using it and sees the new values.
CShapeInfo& CShapeInfo::operator=(const CShapeInfo& other) {
  ShapeInfoValues::operator=(other);
  return *this;
}

// Keeps at most kShapeTypeStringUnits - 1 units and drops the rest without notice. Zeroing the
// whole buffer first supplies the terminator and removes the tail of a longer earlier name.
// Because of that order, name must not be a view of this same buffer.
void ShapeInfoValues::SetShapeTypeString(std::u16string_view name) {
  const size_t units = std::min<size_t>(name.size(), kShapeTypeStringUnits - 1);
  std::fill(std::begin(m_shapeTypeString), std::end(m_shapeTypeString), u'\0');
  std::copy_n(name.begin(), units, m_shapeTypeString);
}

// Replaces any earlier copy with at most kMaxRecordCopyBytes bytes; a longer record is cut there
// without notice, so m_recordCopy may be shorter than length. The caller must provide length
// readable bytes, and record must not point into m_recordCopy itself, since assign does not allow
// that.
void ShapeInfoValues::SetRecordCopy(const uint8_t* record, size_t length) {
  m_recordCopy.assign(record, record + std::min(length, kMaxRecordCopyBytes));
}
