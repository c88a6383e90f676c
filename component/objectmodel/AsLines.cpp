/*
 * Lets macros count, enumerate, look up, add and delete the assist lines held in the document's
 * table. The collection keeps no lines of its own, only a document pointer, so requests go
 * straight to that table. Macros number lines from 1 and the table from 0, and the handlers
 * convert between the two. Item and the enumerator return separate objects built by
 * CreateAsLineObject around a copy of a record, while Add builds a record locally and hands it
 * over only after its checks pass.
 */
#include "objectmodel/AsLines.h"

#include "objectmodel/AsLine.h"
#include "shell/DravDoc.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "objectmodel/RecordCollection.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace assistlinerecord {

// The 18 units take 36 bytes, so the name field ends exactly where the X presence field starts.
std::u16string NameOf(const Record& record) {
  return recordcollection::ReadName(record.data() + kNameAt, kNameUnits);
}

void PutName(Record& record, std::u16string_view name) {
  recordcollection::WriteName(record.data() + kNameAt, kNameUnits, name);
}

}  // namespace assistlinerecord

namespace aslines_members {

using namespace shared;
using namespace assistlinerecord;
using namespace recordcollection;

// Add's angle ranges in degrees.
constexpr int16_t kAsLinesLowestXAngle = -45;
constexpr int16_t kAsLinesHighestXAngle = 45;
constexpr int16_t kAsLinesLowestYAngle = 45;
constexpr int16_t kAsLinesHighestYAngle = 135;
// Add's mode argument: 1 interval, anything else divide.
constexpr int16_t kAsLinesIntervalArgument = 1;
// TargetAxis bits: X lines, Y lines.
constexpr int16_t kAsLinesXBit = 1;
constexpr int16_t kAsLinesYBit = 2;
constexpr int kAsLinesRedraw = 1;

CDravDoc& DocumentOf(CAsLines& lines) {
  DeziHandlerPrologue(lines.m_pDocument);
  return *lines.m_pDocument;
}

uint32_t AssistLineCountOf(const CDravDoc& document) { return document.GetAssistLineCount(); }

// Position counts from 1, matching the start value NewEnum passes. The test for less than 1 comes
// first, so position - 1 is not negative when it reaches the document. Null means there is no such
// record.
CAsLine* AssistLineAt(CAsLines* lines, int32_t position) {
  Record record{};
  if (position < 1 || !lines->m_pDocument->ReadAssistLine(record.data(), position - 1)) {
    return nullptr;
  }
  return CreateAsLineObject(lines, record, position - 1);
}

// The enumerator visits the lines from the first.
using CEnumAsline = CTableEnum<CAsLines, CAsLine, &AssistLineCountOf, &AssistLineAt>;

void NewEnum(CAsLines& lines, ArgFrame*, ScriptValue* result) {
  DocumentOf(lines);
  ReturnNewEnumerator(result, CEnumAsline::Create(&lines, 1));
}

// A number n is record n - 1, a non-empty string the record of that name;
// anything else, and a record that does not exist, DISP_E_BADINDEX.
void Item(CAsLines& lines, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(lines);
  const ScriptValue& index = frame->GetArg(0);
  Record record{};
  // Stays -1 for a number out of range, an empty string or a value of another type, so one test at
  // the end raises the error for all of them.
  int32_t found = -1;
  if (IsIndexNumber(index)) {
    const int32_t n = index.ToLong();
    // Checks n before the cast, since 0 - 1 as unsigned would be 4294967295.
    if (n >= 1 && document.ReadAssistLine(record.data(), static_cast<uint32_t>(n - 1))) {
      found = n - 1;
    }
  } else if (index.Type() == ScriptType::String) {
    const std::u16string name = TextOf(index);
    if (!name.empty() && !document.FindAssistLineByName(record.data(), &found, name.c_str())) {
      found = -1;
    }
  }
  if (found < 0) ThrowBadIndex();
  ReturnNewObject(result, CreateAsLineObject(&lines, record, found));
}

void GetCount(CAsLines& lines, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(DocumentOf(lines).GetAssistLineCount()));
}

void PutU16(Record& record, size_t at, int32_t value) {
  PutU16LE(record.data() + at, static_cast<uint16_t>(value));
}

// Fills a zeroed record argument by argument and gives it to the document near the end, so a
// refusal on the way returns false with the table unchanged. The axis-reversal fields are left at
// zero here.
void Add(CAsLines& lines, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(lines);
  Record record{};
  PutName(record, TextOf(frame->GetArg(0)));
  // Read as bits: 3 gives both axes, 4 has neither bit set and gives no lines, 5 counts as X only.
  const int16_t axis = frame->GetShortArg(1);
  PutU16(record, kXPresentAt, (axis & kAsLinesXBit) ? 1 : 0);
  PutU16(record, kYPresentAt, (axis & kAsLinesYBit) ? 1 : 0);
  PutU32LE(record.data() + kXColorAt, static_cast<uint32_t>(frame->GetLongArg(6)));
  PutU32LE(record.data() + kYColorAt, static_cast<uint32_t>(frame->GetLongArg(7)));
  PutU16(record, kXStyleAt, frame->GetShortArg(8) - 1);
  PutU16(record, kYStyleAt, frame->GetShortArg(9) - 1);
  PutU16(record, kRegionValidAt, frame->GetBooleanArg(14) ? 1 : 0);
  PutI32LE(record.data() + kLeftAt, document.FromUserX(frame->GetRealArg(15)) + kRegionBias);
  PutI32LE(record.data() + kTopAt, document.FromUserY(frame->GetRealArg(16)) + kRegionBias);
  PutI32LE(record.data() + kRightAt, document.FromUserX(frame->GetRealArg(17)) + kRegionBias);
  PutI32LE(record.data() + kBottomAt, document.FromUserY(frame->GetRealArg(18)) + kRegionBias);
  const int16_t angleX = frame->GetShortArg(4);
  const int16_t angleY = frame->GetShortArg(5);
  // The limits are inclusive: X angles of -45 and 45 pass, and so do Y angles of 45 and 135. Both
  // angles are tested even when one axis is off.
  if (angleX < kAsLinesLowestXAngle || angleX > kAsLinesHighestXAngle ||
      angleY < kAsLinesLowestYAngle || angleY > kAsLinesHighestYAngle) {
    result->SetBoolean(false);
    return;
  }
  PutI16LE(record.data() + kXAngleAt, angleX);
  PutI16LE(record.data() + kYAngleAt, angleY);
  const int32_t intervalX = document.LengthToInternalX(frame->GetRealArg(10));
  const int32_t intervalY = document.LengthToInternalY(frame->GetRealArg(11));
  // Interval mode needs both converted lengths above 0, even for an axis that is switched off. In
  // divide mode the intervals are stored without this test.
  if (frame->GetShortArg(3) == kAsLinesIntervalArgument) {
    if (intervalX <= 0 || intervalY <= 0) {
      result->SetBoolean(false);
      return;
    }
    PutU16(record, kModeAt, kIntervalMode);
  } else {
    PutU16(record, kModeAt, kDivideMode);
  }
  PutI32LE(record.data() + kXIntervalAt, intervalX);
  PutI32LE(record.data() + kYIntervalAt, intervalY);
  PutI32LE(record.data() + kXDivideAt, frame->GetShortArg(12));
  PutI32LE(record.data() + kYDivideAt, frame->GetShortArg(13));
  PutU16(record, kVisibleAt, frame->GetBooleanArg(2) ? 1 : 0);
  // A full table takes nothing and the answer is still true.
  document.AddAssistLine(record.data(), kAsLinesRedraw);
  result->SetBoolean(true);
}

// A number n deletes record n - 1, a string the record of that name (none
// when no record has it); any other value deletes record 0.
void Delete(CAsLines& lines, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(lines);
  const ScriptValue& name = frame->GetArg(0);
  // 64 bits wide so that subtracting 1 from the lowest 32-bit number cannot overflow. The number 0
  // becomes -1 and answers false.
  int64_t index = 0;
  if (IsIndexNumber(name)) {
    index = static_cast<int64_t>(name.ToLong()) - 1;
  } else if (name.Type() == ScriptType::String) {
    Record record{};
    int32_t found = -1;
    // An empty string is looked up here too, where Item refuses it. The conditional reads found
    // only after the lookup has returned.
    index = document.FindAssistLineByName(record.data(), &found, TextOf(name).c_str()) ? found : -1;
  }
  result->SetBoolean(index >= 0 && document.DeleteAssistLine(static_cast<uint32_t>(index)) != 0);
}

// The default 3 selects both axes. Called without arguments, Add asks for visible lines in divide
// mode with 5 divisions, angles 0 and 90, and line style 1, which is stored as 0.
constexpr DeziParam kAsLinesShort3 = DefaultArg(kDeziShort, 3);

using AsLinesTables = DeziCollectionClass<
    IID_IAsLines, DeziMethod<u"_NewEnum", kDeziInterface, &NewEnum>,
    DeziMethod<u"Item", kDeziObject, &Item, Arg(kDeziAny)>,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CAsLines>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CAsLines>>,
    DeziProperty<u"Count", Arg(kDeziShort), &GetCount>,
    DeziMethod<u"Add", kDeziBoolean, &Add, DefaultTextArg(u""), kAsLinesShort3,
               DefaultArg(kDeziBoolean, 1), DefaultArg(kDeziShort, 2), DefaultArg(kDeziShort, 0),
               DefaultArg(kDeziShort, 90), DefaultArg(kDeziLong, 65535),
               DefaultArg(kDeziLong, 65535), DefaultArg(kDeziShort, 1), DefaultArg(kDeziShort, 1),
               DefaultRealArg(10.0), DefaultRealArg(10.0), DefaultArg(kDeziShort, 5),
               DefaultArg(kDeziShort, 5), DefaultArg(kDeziBoolean, 0), DefaultRealArg(0.0),
               DefaultRealArg(0.0), DefaultRealArg(0.0), DefaultRealArg(0.0)>,
    DeziMethod<u"Delete", kDeziBoolean, &Delete, Arg(kDeziAny)>>;

}  // namespace aslines_members

IMPLEMENT_DYNCREATE(CAsLines, CCmdTarget)

BEGIN_INTERFACE_MAP(CAsLines, CCmdTarget)
INTERFACE_PART(CAsLines, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CAsLines::CAsLines() : m_xScript(this, &aslines_members::AsLinesTables::descriptor) {}
CAsLines::~CAsLines() = default;

// The document is held as a plain pointer without a reference. Line objects read it through their
// collection, so clearing this one field cuts them all off from the document.
CAsLines* CreateAsLinesObject(CDravDoc* document) {
  CAsLines* object = shared::CreateBoundObject<CAsLines>();
  object->m_pDocument = document;
  return object;
}
