/*
 * Drives the edit setup object through its members by name, then checks the fields it stored, the
 * figures on the first page or the events the document fired. The setup outlives the document, so
 * values put in one test would reach the next; the fixture's TearDown puts back a set of fields
 * for that reason. Figures are built as raw records, appended and selected before a member works
 * on the selection. Traced outlines and number lists travel as global memory blocks, named by
 * 32-bit handles of the process's pointer table. Lengths are given in millimetres and stored at 40
 * units each, so 5 mm is 200 units.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>

#include "../shell/DocumentEventSink.h"
#include "SetupObjectCalls.h"
#include "bwfdm/FdmStore.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Record.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "interaction/MouseModeFactory.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "win/GlobalMemory.h"
#include "win/PointerHandles.h"

namespace {

using namespace setupcalls;
using membercalls::B;
using membercalls::D;
using membercalls::L;
using membercalls::S;
using membercalls::T;

// The guidance events a document fires: (guidance, operation guidance).
class GuidanceSink final : public DocumentEventSink {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // The argument count is checked before rgvarg[0] is read. Events with other ids or counts are
    // dropped, and S_OK is answered for them too.
    if (id == kEventGuidance && params->cArgs == 1) guidance.push_back(params->rgvarg[0].lVal);
    if (id == kEventOperationGuidance && params->cArgs == 1) {
      operation.push_back(params->rgvarg[0].lVal);
    }
    return S_OK;
  }
  std::vector<LONG> guidance;
  std::vector<LONG> operation;
};

// Builds a whole line record of 32 bytes. The length field has to agree with the real size, and
// each y lies four bytes after its x. The low five bits of the kind word 0x6001 hold the figure
// kind, here 1.
std::vector<uint8_t> LineRecord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t plane) {
  std::vector<uint8_t> r(32, 0);
  r[figures::kPlaneAt] = plane;
  shared::PutU16LE(r.data() + figures::kKindWordAt, 0x6001);
  shared::PutU16LE(r.data() + figures::kLengthAt, 32);
  shared::PutI32LE(r.data() + figures::kLineFirstAt, x1);
  shared::PutI32LE(r.data() + figures::kLineFirstAt + 4, y1);
  shared::PutI32LE(r.data() + figures::kLineSecondAt, x2);
  shared::PutI32LE(r.data() + figures::kLineSecondAt + 4, y2);
  return r;
}

class EditSetupTest : public SetupObjectTest {
 protected:
  IScriptObject* EditSetupObject() { return Object(u"EditSetup"); }
  // Gives direct access to the stored fields, so a test can check the kept form of a value and not
  // just what the getter makes of it. It needs a live document.
  CEditSetup* Fields() { return doc->GetEditSetup(); }
  // The setup lives as long as the program: the fields the tests change go
  // back to a new object's values.
  void TearDown() override {
    // Asked of the application and not through Fields(), because a test may have reset doc by now
    // and Fields() would then follow a null pointer.
    CEditSetup* setup = TheDravApp().GetEditSetup();
    setup->m_transAngle = 0;
    setup->m_lineSpace = 0;
    setup->m_refFigName.clear();
    setup->m_affineRatioX = setup->m_affineRatioY = 100.0;
    setup->m_measureMode = setup->m_measureLengthMode = setup->m_measureAreaMode = 1;
    SetupObjectTest::TearDown();
  }

  // Appends a figure to the first page and makes it the selection.
  int SelectNew(const std::vector<uint8_t>& record) {
    const int page = doc->GetFirstPageIndex();
    // AppendFigure takes a writable pointer, so the const record is copied first.
    std::vector<uint8_t> copy = record;
    EXPECT_EQ(doc->AppendFigure(page, copy.data()), 1);
    // An appended figure is the last on the page, so its zero-based index is the count less one.
    const int index = doc->GetFigureCount(page) - 1;
    CSelectionManager* selection = doc->GetSelectionManager();
    // The working slot is emptied first, so the commit makes a selection of the new figure alone
    // and leaves out figures chosen earlier in the test.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->AddToWorkingSelection(static_cast<int16_t>(page), index);
    selection->CommitWorkingSelection(0, 0);
    return index;
  }
};

TEST_F(EditSetupTest, NameTablesCarryIdentifierAndCount) {
  const SprClassDescriptor* d = static_cast<SprObjectPart*>(EditSetupObject())->descriptor;
  EXPECT_EQ(*d->iid, com::MakeGuid("C1299FB0-9C56-11D1-AFE5-0060976E8297"));
  EXPECT_EQ(d->indexCount, 97u);
}

TEST_F(EditSetupTest, UnboundTheSetupRaisesNotConnectedExceptForTheDocumentFreeMembers) {
  // The pointer is fetched while the document still exists. It stays usable after the reset
  // because the setup belongs to the program and not to the document.
  IScriptObject* setup = EditSetupObject();
  doc.reset();
  shared::OwnedScriptValue result;
  EXPECT_EQ(Get(setup, u"Transparent", &result), kNotConnected);
  EXPECT_EQ(Put(setup, u"SelectMode", {S(2)}), kNotConnected);
  EXPECT_EQ(Run(setup, u"SetRotate", &result, {B(false), S(0), S(1), B(false), B(false)}),
            kNotConnected);
  // These two members need no document: the first reads a stored field, and the second answers 0
  // as there is no selection to take.
  EXPECT_EQ(Get(setup, u"AbsIndentPosition", &result), 0);
  EXPECT_EQ(Run(setup, u"GetSelectImageFig", &result, {B(false)}), 0);
  EXPECT_EQ(result.ToLong(), 0);
}

TEST_F(EditSetupTest, SelectModeMapsThreeToNineAndUnknownMethodsReadOne) {
  IScriptObject* setup = EditSetupObject();
  struct Case {
    int16_t put;
    int16_t stored;
    int16_t read;
  };
  // The stored method is not the number put: 1 is kept as 2, 2 as 4 and 3 as 9, and the getter
  // maps them back. An unknown 7 is stored like 1, so it reads as 1.
  const Case cases[] = {{3, 9, 3}, {2, 4, 2}, {1, 2, 1}, {7, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.put);
    ASSERT_EQ(Put(setup, u"SelectMode", {S(c.put)}), 0);
    EXPECT_EQ(TheDravApp().GetSelectMethod(), c.stored);
    shared::OwnedScriptValue read;
    ASSERT_EQ(Get(setup, u"SelectMode", &read), 0);
    EXPECT_EQ(read.ToLong(), c.read);
  }
}

TEST_F(EditSetupTest, LineSpaceKeepsTruncatedTenths) {
  IScriptObject* setup = EditSetupObject();
  ASSERT_EQ(Put(setup, u"LineSpace", {D(1.25)}), 0);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Get(setup, u"LineSpace", &read), 0);
  // 1.25 is 12.5 tenths; the fraction is cut and 12 tenths read back as 1.2.
  EXPECT_DOUBLE_EQ(read.ToReal(), 1.2);
}

TEST_F(EditSetupTest, RotationPresetKeepsTheRecordAngleAndAffineAngleReadsItBack) {
  IScriptObject* setup = EditSetupObject();
  struct Case {
    double angle;
    uint16_t stored;
    double read;
  };
  // The stored numbers fit 64 * (360 - angle), with 0 kept as 0. So 90 gives 64 * 270 = 17280 and
  // -90 gives 64 * 450 = 28800. 450 first loses a whole turn and stores the same as 90. Reading
  // reverses it: 360 - 28800 / 64 = -90.
  const Case cases[] = {{90, 17280, 90.0}, {0, 0, 0.0}, {450, 17280, 90.0}, {-90, 28800, -90.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    shared::OwnedScriptValue result;
    // The first five arguments are the required ones. The two empty ones are optional and left
    // out, and the angle is the eighth.
    ASSERT_EQ(Run(setup, u"SetRotate", &result,
                  {B(false), S(0), S(1), B(false), B(false), {}, {}, D(c.angle)}),
              0);
    EXPECT_EQ(Fields()->m_transAngle, c.stored);
    shared::OwnedScriptValue read;
    ASSERT_EQ(Get(setup, u"AffineAngle", &read), 0);
    EXPECT_DOUBLE_EQ(read.ToReal(), c.read);
  }
  // A put of 90 reads 90, not the inverted 270.
  ASSERT_EQ(Put(setup, u"AffineAngle", {D(90.0)}), 0);
  EXPECT_EQ(Fields()->m_transAngle, 17280);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Get(setup, u"AffineAngle", &read), 0);
  EXPECT_DOUBLE_EQ(read.ToReal(), 90.0);
}

// Angles of a turn or more either way are reduced to the same angle (a
// value too large to step down by 360 at a time included); an angle that is
// no number is refused and the stored one kept.
TEST_F(EditSetupTest, AffineAngleReducesWholeTurnsAndRefusesNoNumber) {
  IScriptObject* setup = EditSetupObject();
  struct Case {
    double put;
    double read;
  };
  // Whole turns come off and the sign stays: -1000 + 720 = -280, not 80. For 1e300 the check is
  // that the put returns with success; its remainder is not compared.
  for (const Case& c : {Case{-1000.0, -280.0}, Case{1.0e300, 0.0}, Case{720.0 + 45.0, 45.0}}) {
    SCOPED_TRACE(c.put);
    ASSERT_EQ(Put(setup, u"AffineAngle", {D(c.put)}), 0);
    shared::OwnedScriptValue read;
    ASSERT_EQ(Get(setup, u"AffineAngle", &read), 0);
    // 1e300 is a whole number of turns as far as doubles go.
    if (c.put < 1.0e10) {
      EXPECT_DOUBLE_EQ(read.ToReal(), c.read);
    }
  }
  // A known angle is stored first, so the read at the end can show that the refused infinity did
  // not replace it.
  ASSERT_EQ(Put(setup, u"AffineAngle", {D(90.0)}), 0);
  EXPECT_EQ(static_cast<uint32_t>(
                Put(setup, u"AffineAngle", {D(std::numeric_limits<double>::infinity())})),
            0x2020BE9u);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Get(setup, u"AffineAngle", &read), 0);
  EXPECT_DOUBLE_EQ(read.ToReal(), 90.0);
}

TEST_F(EditSetupTest, AMovePresetWithOnlyTheRequiredArgumentsChangesNoCoordinate) {
  IScriptObject* setup = EditSetupObject();
  // Nonzero values are set beforehand, so a missing optional argument written as 0 would show in
  // the checks below.
  Fields()->m_partsAffineCenter = POINT{11, 12};
  Fields()->m_move = POINT{13, 14};
  shared::OwnedScriptValue result;
  // The second argument goes to m_transContinue and the third to m_transCount. They are given as 2
  // and 5 so that a swap of the two would fail.
  ASSERT_EQ(Run(setup, u"SetMove", &result, {B(true), S(2), S(5), B(true), B(false)}), 0);
  EXPECT_EQ(Fields()->m_transCount, 5);
  EXPECT_EQ(Fields()->m_transContinue, 2);
  EXPECT_EQ(Fields()->m_partsAffineCenter.x, 11);
  EXPECT_EQ(Fields()->m_move.y, 14);
}

TEST_F(EditSetupTest, ExpandOnARegionWithoutWidthGivesOneHundredPercent) {
  IScriptObject* setup = EditSetupObject();
  SelectNew(LineRecord(400, 400, 400, 800, 1));  // a vertical line
  // Set to a value that is neither the default nor the expected result, so the 100 below must have
  // been written by SetExpand.
  Fields()->m_affineRatioX = 7.0;
  shared::OwnedScriptValue result;
  // The last two arguments are the wanted width and height in millimetres. The line has no width
  // to divide by, so the horizontal ratio becomes 100 percent, while the height gives 800 / 400 =
  // 200 percent.
  ASSERT_EQ(Run(setup, u"SetExpand", &result,
                {S(1), B(false), S(0), S(1), B(false), B(false), {}, {}, D(20.0), D(20.0)}),
            0);
  EXPECT_DOUBLE_EQ(Fields()->m_affineRatioX, 100.0);
  // 20 mm is 800 units over the region's 400.
  EXPECT_DOUBLE_EQ(Fields()->m_affineRatioY, 200.0);
}

TEST_F(EditSetupTest, ReferenceFigureNamesOfMoreThan17BytesAreRefused) {
  IScriptObject* setup = EditSetupObject();
  ASSERT_EQ(Put(setup, u"RefFigName", {T(u"ABCDEFGHIJKLMNOPQ")}), 0);
  EXPECT_EQ(Fields()->m_refFigName, "ABCDEFGHIJKLMNOPQ");
  // With 18 bytes the put still answers 0: the refusal raises no error and shows just in the old
  // name being kept.
  ASSERT_EQ(Put(setup, u"RefFigName", {T(u"ABCDEFGHIJKLMNOPQR")}), 0);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Get(setup, u"RefFigName", &read), 0);
  shared::CScriptString text;
  read.ToScriptString(text);
  EXPECT_EQ(text.View(), u"ABCDEFGHIJKLMNOPQ");
  char out[32] = {};
  // The return value is the name's length in bytes, and -1 when there is no buffer to write to.
  EXPECT_EQ(Fields()->GetRefFigName(out), 17);
  EXPECT_EQ(Fields()->GetRefFigName(nullptr), -1);
}

TEST_F(EditSetupTest, ReferenceOriginNameOutsideTheMastersIsEmpty) {
  IScriptObject* setup = EditSetupObject();
  shared::OwnedScriptValue name;
  // Masters are numbered from 1, so 0 lies just before the first and RefFigCount + 1 just past the
  // last. Both answer success with an empty string and raise no error.
  ASSERT_EQ(Run(setup, u"GetRefOriginName", &name, {S(0)}), 0);
  EXPECT_EQ(name.Type(), shared::ScriptType::String);
  shared::CScriptString text;
  name.ToScriptString(text);
  EXPECT_TRUE(text.View().empty());
  shared::OwnedScriptValue count;
  ASSERT_EQ(Get(setup, u"RefFigCount", &count), 0);
  ASSERT_EQ(Run(setup, u"GetRefOriginName", &name, {S(static_cast<int16_t>(count.ToLong() + 1))}),
            0);
  name.ToScriptString(text);
  EXPECT_TRUE(text.View().empty());
}

TEST_F(EditSetupTest, MeasureGuidanceFollowsTheModeOnlyWhileMeasuring) {
  // The sink is reference counted and has to be on the heap. The test holds its own reference
  // until the Release at the end, so the vectors can be read while it is connected.
  auto* sink = new GuidanceSink;
  IOleObject* object = nullptr;
  doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  IScriptObject* setup = EditSetupObject();
  // Besides showing that nothing fires outside the measure mode, this put leaves area mode 3
  // behind, which the first row of the table depends on.
  ASSERT_EQ(Put(setup, u"MeasureAreaMode", {S(3)}), 0);
  EXPECT_TRUE(sink->guidance.empty());  // not measuring
  ASSERT_EQ(doc->SwitchInputMode(ISetupDocument::kMeasureMode,
                                 [this](int t) {
                                   return std::make_unique<CStandInMouseMode>(doc.get(),
                                                                              MouseModeSpec{t});
                                 }),
            1);
  // Drops whatever the mode switch itself fired, so the checks below see the events of the puts.
  sink->guidance.clear();
  sink->operation.clear();
  struct Case {
    const char16_t* name;
    int16_t value;
    LONG guidance;
    LONG operation;
  };
  // The rows run in order on one setup, each building on the state before it. Row one turns to
  // measure mode 2, which answers for the area mode, still 3 here: 16 and 0. Row four returns to
  // measure mode 1, which answers for the length mode, still 1: 8 and 20. Moving a row changes
  // what the others should expect.
  const Case cases[] = {{u"MeasureMode", 2, 16, 0},       {u"MeasureAreaMode", 2, 8, 20},
                        {u"MeasureAreaMode", 1, 10, 0},   {u"MeasureMode", 1, 8, 20},
                        {u"MeasureLengthMode", 2, 10, 0}, {u"MeasureLengthMode", 3, 8, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name));
    ASSERT_EQ(Put(setup, c.name, {S(c.value)}), 0);
    ASSERT_FALSE(sink->guidance.empty());
    EXPECT_EQ(sink->guidance.back(), c.guidance);
    EXPECT_EQ(sink->operation.back(), c.operation);
  }
  // The sink is disconnected while the object is still held; after that both references the test
  // owns are given back.
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
}

TEST_F(EditSetupTest, IndentPositionsKeepFourAndIgnoreFurtherElements) {
  IScriptObject* setup = EditSetupObject();
  shared::OwnedScriptValue record;
  record.InitRecord();
  // Six elements, 10 to 15, are offered, starting at the runtime's own lower array bound. The
  // field has room for four, so 14 and 15 must be dropped without writing past it.
  for (int i = 0; i < 6; ++i) {
    shared::ScriptValue v;
    v.SetLong(10 + i);
    shared::AssignRuntimeSlot(record, SprArrayLowerBound() + i, v);
  }
  // The record is passed as a script call would pass it: one slot is grown on the value stack, the
  // record is copied there, and the frame names that slot as its single argument.
  const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
  SprValueCopy(SprStackAt(&SprValueStack, first), &record);
  shared::ArgFrame frame{};
  frame.first = first;
  frame.count = 1;
  shared::OwnedScriptValue ignored;
  setup->InvokeMember(-1, u"AbsIndentPosition", kSprInvokePut, &frame, &ignored);
  // Takes the argument slot off again, so the shared value stack is left as it was found.
  SprStackUnwind(&SprValueStack, first);
  EXPECT_EQ(Fields()->m_absIndentPosition, (std::array<uint8_t, 4>{10, 11, 12, 13}));
}

// The traced outlines come as blocks named by pointer handles.
class TracedBlocks {
 public:
  // Builds one outline: the handle of the next node at 0, the point count at 20 and the points
  // from 24 on, eight bytes each. A next of 0 ends the chain. A node has to know its successor's
  // handle, so chains are built from the last node to the first.
  DWORD Node(const std::vector<POINT>& points, DWORD next) {
    // The block is movable, so its address holds just between lock and unlock. That is why the
    // memory handle, and not the locked address, is registered.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 24 + 8 * points.size());
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    shared::PutU32LE(p, next);
    shared::PutU32LE(p + 20, static_cast<uint32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
      shared::PutI32LE(p + 24 + 8 * i, points[i].x);
      shared::PutI32LE(p + 28 + 8 * i, points[i].y);
    }
    GlobalUnlock(block);
    return Keep(block);
  }
  // Builds the 12-byte block handed to PutFigOnSelectFig: the first node's handle, then the
  // grouping and keep values.
  DWORD Record(DWORD first, int32_t grouping, int32_t keep) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 12);
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    shared::PutU32LE(p, first);
    shared::PutI32LE(p + 4, grouping);
    shared::PutI32LE(p + 8, keep);
    GlobalUnlock(block);
    return Keep(block);
  }
  ~TracedBlocks() {
    // The blocks stay owned here after a call has read them. Each handle is unregistered before
    // its block is freed, so the pointer table does not name freed memory.
    for (auto [handle, block] : blocks_) {
      BwUnregisterPointer(handle);
      GlobalFree(block);
    }
  }

 private:
  DWORD Keep(HGLOBAL block) {
    const DWORD handle = BwRegisterPointer(block);
    blocks_.push_back({handle, block});
    return handle;
  }
  std::vector<std::pair<DWORD, HGLOBAL>> blocks_;
};

TEST_F(EditSetupTest, TracedOutlinesReplaceTheSelectedFigureAsPolylinesInOneUndoGroup) {
  IScriptObject* setup = EditSetupObject();
  const int page = doc->GetFirstPageIndex();
  const int before = doc->GetFigureCount(page);
  // The line lies in plane 3, not the 1 used elsewhere, so the polylines' plane below can be seen
  // to come from the figure they replace.
  SelectNew(LineRecord(0, 0, 400, 400, 3));
  shared::OwnedScriptValue result;
  // GetSelectImageFig runs on the selected figure before PutFigOnSelectFig places the outlines, in
  // the order a caller uses them.
  ASSERT_EQ(Run(setup, u"GetSelectImageFig", &result, {B(false)}), 0);
  TracedBlocks blocks;
  const DWORD second = blocks.Node({{0, 0}, {10, 10}, {20, 0}}, 0);
  const DWORD first = blocks.Node({{5, 5}, {6, 6}, {7, 7}}, second);
  ASSERT_EQ(Run(setup, u"PutFigOnSelectFig", &result,
                {L(static_cast<int32_t>(blocks.Record(first, 0, 0)))}),
            0);
  // The page held before + 1 figures with the line. The line goes and two polylines come, which
  // gives before + 2.
  ASSERT_EQ(doc->GetFigureCount(page), before + 2);
  for (int i = before; i < before + 2; ++i) {
    uint8_t record[64] = {};
    ASSERT_GT(doc->ReadFigure(page, i, record, sizeof record, FDM_PART_WHOLE), 0);
    EXPECT_EQ(shared::ReadU16LE(record + 2), 0x6006);
    // The length is the list header plus three points; both outlines have three, so one number
    // serves for both.
    EXPECT_EQ(shared::ReadU16LE(record + 4), 42);
    EXPECT_EQ(record[0], 3);
  }
  // A single undo takes away both polylines and brings the line back, hence before + 1. Separate
  // undo steps would leave another count.
  doc->GetUndoManager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), before + 1);

  // Grouped, the outlines become one composite.
  SelectNew(LineRecord(0, 0, 400, 400, 3));
  const int withLine = doc->GetFigureCount(page);
  ASSERT_EQ(Run(setup, u"GetSelectImageFig", &result, {B(false)}), 0);
  // The nodes from the first call are used again under a new record, this time with grouping 1.
  ASSERT_EQ(Run(setup, u"PutFigOnSelectFig", &result,
                {L(static_cast<int32_t>(blocks.Record(first, 1, 0)))}),
            0);
  // One line is replaced by one composite, so the count does not change.
  ASSERT_EQ(doc->GetFigureCount(page), withLine);
  std::vector<uint8_t> head(FDM_HEAD_BYTES);
  ASSERT_GT(doc->ReadFigure(page, withLine - 1, head.data(), FDM_HEAD_BYTES, FDM_PART_HEAD), 0);
  // The low five bits of the kind word give the figure kind: 11 is the composite, where the
  // polylines above had 6.
  EXPECT_EQ(head[2] & 0x1F, 11);
}

// A traced point that lands outside the 32-bit coordinates is refused
// with the overflow error before any figure changes.
TEST_F(EditSetupTest, TracedPointsBeyondTheCoordinateRangeChangeNothing) {
  IScriptObject* setup = EditSetupObject();
  const int page = doc->GetFirstPageIndex();
  SelectNew(LineRecord(400, 400, 800, 800, 1));
  // Counted after the line is added, so an equal count at the end means the line was not removed
  // and no outline was added.
  const int before = doc->GetFigureCount(page);
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(setup, u"GetSelectImageFig", &result, {B(false)}), 0);
  TracedBlocks blocks;
  const DWORD node = blocks.Node({{0, 0}, {INT32_MAX, 0}}, 0);
  EXPECT_EQ(static_cast<uint32_t>(Run(setup, u"PutFigOnSelectFig", &result,
                                      {L(static_cast<int32_t>(blocks.Record(node, 0, 0)))})),
            0x2020BAEu);
  EXPECT_EQ(doc->GetFigureCount(page), before);
}

// The list comes as a block named by a pointer handle; numbers are 1-based.
TEST_F(EditSetupTest, ReferenceFigureListIsReadOnlyFromAWholeBlock) {
  IScriptObject* setup = EditSetupObject();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  shared::PutI16LE(p, 3);
  shared::PutI16LE(p + 2, 1);
  shared::PutI16LE(p + 4, 12);
  GlobalUnlock(block);
  const DWORD handle = BwRegisterPointer(block);
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(setup, u"SetRefFigList", &result, {L(static_cast<int32_t>(handle)), S(3)}), 0);
  // The numbers are stored zero-based and in the order given: 3, 1, 12 become 2, 0, 11.
  EXPECT_EQ(Fields()->m_refFigList, (std::vector<int16_t>{2, 0, 11}));
  // More numbers than the block holds, and a value that names no block.
  EXPECT_EQ(static_cast<uint32_t>(
                Run(setup, u"SetRefFigList", &result, {L(static_cast<int32_t>(handle)), S(4)})),
            0x2020BE9u);
  EXPECT_EQ(static_cast<uint32_t>(Run(setup, u"SetRefFigList", &result, {L(0x7777), S(1)})),
            0x2020BE9u);
  // Both refused calls leave the earlier list of three in place.
  EXPECT_EQ(Fields()->m_refFigList.size(), 3u);
  BwUnregisterPointer(handle);
  GlobalFree(block);
}

TEST_F(EditSetupTest, OutlinesThatAreNoBlocksAreRefused) {
  IScriptObject* setup = EditSetupObject();
  SelectNew(LineRecord(0, 0, 400, 400, 1));
  shared::OwnedScriptValue result;
  EXPECT_EQ(static_cast<uint32_t>(Run(setup, u"PutFigOnSelectFig", &result, {L(0x12345)})),
            0x2020BE9u);
  TracedBlocks blocks;
  // A node that claims more points than its block holds.
  HGLOBAL shortBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 24);
  auto* p = static_cast<uint8_t*>(GlobalLock(shortBlock));
  // The block has room for the 24-byte header alone, while 50 points would need 24 + 8 * 50 = 424
  // bytes. The count must be checked against the block size before a point is read.
  shared::PutU32LE(p + 20, 50);
  GlobalUnlock(shortBlock);
  const DWORD node = BwRegisterPointer(shortBlock);
  EXPECT_EQ(static_cast<uint32_t>(Run(setup, u"PutFigOnSelectFig", &result,
                                      {L(static_cast<int32_t>(blocks.Record(node, 0, 0)))})),
            0x2020BE9u);
  // This node was not made through TracedBlocks, so the test has to unregister and free it itself.
  BwUnregisterPointer(node);
  GlobalFree(shortBlock);
}

std::vector<uint8_t> PolylineRecord(const std::vector<FDMPOINT>& points) {
  // The size follows from the point count and is written to the 16-bit length field, so the list
  // must stay short enough to fit there.
  std::vector<uint8_t> r(figures::kListPointsAt + figures::kRecordPointBytes * points.size(), 0);
  r[figures::kPlaneAt] = 1;
  shared::PutU16LE(r.data() + figures::kKindWordAt, 0x6006);
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
  return r;
}

// Reads the point count from the record itself, so a changed number of vertices comes back as it
// is. The figure must still be a polyline; a composite has no such list.
std::vector<FDMPOINT> PolylinePoints(CDravDoc* doc, int page, int index) {
  std::vector<uint8_t> record(6500);
  EXPECT_GT(doc->ReadFigure(page, index, record.data(), record.size(), FDM_PART_WHOLE), 0);
  std::vector<FDMPOINT> points(shared::ReadU16LE(record.data() + figures::kCountAt));
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = figures::ReadRecordPoint(record.data() + figures::kListPointsAt +
                                         figures::kRecordPointBytes * i);
  }
  return points;
}

bool SamePoints(const std::vector<FDMPOINT>& a, const std::vector<FDMPOINT>& b) {
  // The form of equal that takes both ends also compares the lengths, so a lost or extra vertex
  // counts as a difference.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](FDMPOINT p, FDMPOINT q) { return p.x == q.x && p.y == q.y; });
}

// Type 1 chamfers every inner vertex of the selected path by the chamfer
// size (5 mm, 200 units) in one undoable step, each as the corner command
// makes it; a vertex whose side cannot take the size stays whole.
TEST_F(EditSetupTest, AllPointsChamferCutsTheInnerVerticesBySizeAndUndoes) {
  IScriptObject* setup = EditSetupObject();
  ASSERT_EQ(Put(setup, u"ChamferSize", {D(5.0)}), 0);
  const int page = doc->GetFirstPageIndex();
  // Three vertices are inner ones. The first, at (1000, 0), has two sides of 1000 units and is cut
  // into (800, 0) and (1000, 200). The other two share the side from (1000, 1000) to (1100, 1000).
  const std::vector<FDMPOINT> path{{0, 0}, {1000, 0}, {1000, 1000}, {1100, 1000}, {1100, 2000}};
  const int index = SelectNew(PolylineRecord(path));
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(setup, u"AllPointsChamfer", &result, {L(1)}), 0);
  // The vertices beside the 100-unit side cannot take 200 units.
  EXPECT_TRUE(
      SamePoints(PolylinePoints(doc.get(), page, index),
                 {{0, 0}, {800, 0}, {1000, 200}, {1000, 1000}, {1100, 1000}, {1100, 2000}}));
  // The changed path keeps its index, and one undo restores all its points.
  doc->GetUndoManager()->Undo(0);
  EXPECT_TRUE(SamePoints(PolylinePoints(doc.get(), page, index), path));
}

// Type 2 rounds every corner by the chamfer size taken as the radius
// (ChamferWay 3): the polyline becomes its pieces and the arc; type 3 finds
// no chamfer or rounding at a vertex and leaves it; other types fail and
// change nothing.
TEST_F(EditSetupTest, AllPointsChamferRoundsByTypeTwoAndRefusesOtherTypes) {
  IScriptObject* setup = EditSetupObject();
  ASSERT_EQ(Put(setup, u"ChamferWay", {S(3)}), 0);
  ASSERT_EQ(Put(setup, u"ChamferSize", {D(5.0)}), 0);
  const int page = doc->GetFirstPageIndex();
  const std::vector<FDMPOINT> path{{0, 0}, {1000, 0}, {1000, 1000}};
  const int index = SelectNew(PolylineRecord(path));
  shared::OwnedScriptValue result;
  // These types run before type 2 because they must leave the path as it was. Type 3 succeeds
  // although it finds nothing to do, while 0 and 4 give an error.
  for (int32_t type : {0, 3, 4}) {
    EXPECT_EQ(Run(setup, u"AllPointsChamfer", &result, {L(type)}), type == 3 ? 0 : 0x2020BC2)
        << type;
    EXPECT_TRUE(SamePoints(PolylinePoints(doc.get(), page, index), path)) << type;
  }
  ASSERT_EQ(Run(setup, u"AllPointsChamfer", &result, {L(2)}), 0);
  // The result is a composite that holds several pieces, so the buffer is sized for the largest
  // composite and not for a single polyline.
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  ASSERT_GT(
      doc->ReadFigure(page, index, record.data(), static_cast<int>(record.size()), FDM_PART_WHOLE),
      0);
  EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Composite);
  doc->GetUndoManager()->Undo(0);
  EXPECT_TRUE(SamePoints(PolylinePoints(doc.get(), page, index), path));
}

}  // namespace
