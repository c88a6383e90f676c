// The shape information by name: filled from the one selected figure,
// changed by puts, and written back to the figure directly or as an
// undoable edit command.
#include <gtest/gtest.h>

#include "SelectionObjectsFixture.h"
#include "edit/ShapeInfoTool.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/Pattern.h"
#include "objectmodel/attributes/ShapeInfo.h"

namespace selectioncalls {
namespace {

// A circle record (kind 4) with the arc from start to end (1/64 degree, the
// records' own direction).
Bytes ArcRecord(int32_t cx, int32_t cy, int16_t r, uint16_t start, uint16_t end) {
  // The layout is the centre at 16 and 20, the same radius for both axes at 24 and 26, and the two
  // angles at 28 and 30.
  Bytes a(34, 0);
  a[0] = 1;
  // The low byte of this word is the kind: 0x6004 is kind 4, and 0x6016 in the text frame is kind
  // 22.
  shared::PutU16LE(a.data() + 2, 0x6004);
  shared::PutU16LE(a.data() + 4, 34);
  shared::PutI32LE(a.data() + 16, cx);
  shared::PutI32LE(a.data() + 20, cy);
  shared::PutI16LE(a.data() + 24, r);
  shared::PutI16LE(a.data() + 26, r);
  shared::PutU16LE(a.data() + 28, start);
  shared::PutU16LE(a.data() + 30, end);
  return a;
}

// A polyline (kind 6) through the points.
Bytes PolylineRecord(const std::vector<std::pair<int32_t, int32_t>>& points) {
  // 18 bytes come before the points and each point takes 8, so three points make 42 bytes. The
  // length field has 16 bits, which limits the number of points to 8189.
  const auto length = static_cast<uint16_t>(18 + 8 * points.size());
  Bytes r(length, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6006);
  shared::PutU16LE(r.data() + 4, length);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, points[i].first);
    shared::PutI32LE(r.data() + 22 + 8 * i, points[i].second);
  }
  return r;
}

// An open Bezier curve (kind 9) of n anchors 100 apart on a line, every
// control point 50, 50 off its anchor.
Bytes BezierRecord(int n) {
  // Each of the n - 1 segments has two control points of 8 bytes. Three anchors give 18 + 24 + 32
  // = 74 bytes.
  const auto length = static_cast<uint16_t>(18 + 8 * n + 16 * (n - 1));
  Bytes r(length, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6009);
  shared::PutU16LE(r.data() + 4, length);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  // Just x is written; y stays 0 from the zeroed buffer.
  for (int i = 0; i < n; ++i) shared::PutI32LE(r.data() + 18 + 8 * i, 100 * i);
  for (int i = 0; i < 4 * (n - 1); ++i) shared::PutI32LE(r.data() + 18 + 8 * n + 4 * i, 50);
  return r;
}

// A text frame holding its own text (kind 22), simple or full.
Bytes TextFrameRecord(bool simple) {
  Bytes r(200, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6016);
  // The length takes 32 bits here, where the records above use 16, and the rectangle follows at
  // offset 8.
  shared::PutU32LE(r.data() + 4, 200);
  const int32_t rect[] = {0, 0, 400, 200};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 8 + 4 * i, rect[i]);
  // This bit alone makes the frame a simple one; the shape type test relies on it.
  if (simple) shared::PutU16LE(r.data() + 32, 0x8000);
  shared::PutU32LE(r.data() + 26, 0xFFFFFFFF);  // its text in the record
  return r;
}

// Holds the document's shape information object. A test adds records to the page, selects them,
// fills the object from the selection, changes members and applies them with a numbered command.
// The commands used are 6094 to fill, 6095 to apply with undo, 6096 to apply directly and 6097 for
// the natural size.
class ShapeInfoTest : public SelectionObjectsTest {
 protected:
  void SetUp() override {
    SelectionObjectsTest::SetUp();
    info = DocumentObject(u"ShapeInfo");
    ASSERT_TRUE(info);
  }
  void TearDown() override {
    // Dropped before the base class takes the document down.
    info = ObjectRef();
    SelectionObjectsTest::TearDown();
  }
  // The document's EC with a number, as a macro calls it; the raised
  // error, 0 when none.
  int32_t EC(int16_t number) {
    OwnedScriptValue none;
    return Method(Document(), u"EC", {Short(number)}, &none);
  }
  // Checks that no error was raised, not that anything was filled: a fill without exactly one
  // selected figure also succeeds.
  void Fill() { ASSERT_EQ(EC(6094), 0); }
  std::vector<double> Elements(const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Get(info.get(), name, &result), 0);
    return ElementsOf(result);
  }

  ObjectRef info;
};

TEST_F(ShapeInfoTest, TheObjectHasItsIdentifierAndSeventyFourMembersAndStaysTheSame) {
  EXPECT_EQ(*info.Descriptor().iid, com::MakeGuid("205228E3-F42D-11D3-BBF9-00E0290F0CA4"));
  EXPECT_EQ(info.Descriptor().memberCount, 74u);
  ObjectRef again = DocumentObject(u"ShapeInfo");
  // Two separate references are compared by owner, so the document has to hand out one object and
  // not a new one per call.
  EXPECT_EQ(again.Owner<CShapeInfo>(), info.Owner<CShapeInfo>());
  // -1 until the first fill.
  EXPECT_EQ(GetLong(info.get(), u"ShapeType"), -1);
}

TEST_F(ShapeInfoTest, AnArcCrossingZeroFillsEndAngleAboveStartAngle) {
  // In degrees the record runs from 22400 / 64 = 350 to 44160 / 64 = 690. The members count the
  // other way round, so the ends change places: 720 - 690 = 30 becomes the start and 720 - 350 =
  // 370 the end. The end is not brought down to 10, which would put it below the start.
  const int arc = Add(ArcRecord(0, 0, 400, 22400, 44160));
  Select({arc});
  Fill();
  EXPECT_EQ(GetLong(info.get(), u"ShapeType"), 4);
  EXPECT_EQ(GetText(info.get(), u"ShapeTypeString"), u"円･楕円");
  EXPECT_DOUBLE_EQ(GetReal(info.get(), u"StartAngle"), 30.0);
  EXPECT_DOUBLE_EQ(GetReal(info.get(), u"EndAngle"), 370.0);
  // The member is 1-based, the figure's number on the page 0-based.
  EXPECT_EQ(GetLong(info.get(), u"Index"), arc + 1);
}

TEST_F(ShapeInfoTest, AFillWithoutExactlyOneSelectedFigureChangesNothing) {
  const int a = Add(LineRecord(0, 0, 400, 0));
  const int b = Add(LineRecord(800, 0, 1200, 400));
  const int c = Add(LineRecord(1600, 0, 2000, 400));
  Select({a});
  Fill();
  const double left = GetReal(info.get(), u"Left");
  const double width = GetReal(info.get(), u"Width");
  // Two figures and then none. Neither fill raises an error, and the values of figure a stay,
  // including its index.
  for (std::initializer_list<int> selected : {std::initializer_list<int>{b, c}, {}}) {
    Select(selected);
    Fill();
    EXPECT_DOUBLE_EQ(GetReal(info.get(), u"Left"), left);
    EXPECT_DOUBLE_EQ(GetReal(info.get(), u"Width"), width);
    EXPECT_EQ(GetLong(info.get(), u"Index"), a + 1);
  }
}

TEST_F(ShapeInfoTest, TheShapeTypeNameFollowsTheFigure) {
  struct Case {
    Bytes record;
    int32_t type;
    std::u16string name;
  };
  // Both text frames have shape type 9, so the name is what tells the simple one from the full
  // one. The shape type has its own numbering: a text frame's record is kind 22.
  const Case cases[] = {
      {LineRecord(0, 0, 400, 0), 1, u"直線"},
      {TextFrameRecord(true), 9, u"簡易文字枠"},
      {TextFrameRecord(false), 9, u"文字枠"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.size());
    Select({Add(c.record)});
    Fill();
    EXPECT_EQ(GetLong(info.get(), u"ShapeType"), c.type);
    EXPECT_EQ(GetText(info.get(), u"ShapeTypeString"), c.name);
  }
}

TEST_F(ShapeInfoTest, ReferenceOriginSizeAndCountAnswerDoubles) {
  for (const char16_t* name : {u"ReferOrgDataSize", u"ReferOrgFigCount"}) {
    OwnedScriptValue result;
    ASSERT_EQ(Get(info.get(), name, &result), 0);
    EXPECT_EQ(result.Type(), shared::ScriptType::Double);
  }
}

TEST_F(ShapeInfoTest, VerticesPutChangesOnlyTheGivenCoordinates) {
  Select({Add(PolylineRecord({{0, 0}, {400, 0}, {400, 400}}))});
  Fill();
  ASSERT_EQ(GetLong(info.get(), u"VertexCount"), 3);
  std::vector<double> before = Elements(u"Vertices");
  // Three vertices, listed as x and y in turn.
  ASSERT_EQ(before.size(), 6u);
  // A missing element leaves its coordinate alone, and so does an array that ends early: the sixth
  // value isn't given at all. Element 1 is the y of the first vertex and element 4 the x of the
  // third.
  Put(info.get(), u"Vertices", Array({Missing(), Real(5.5), Missing(), Missing(), Real(-7)}));
  std::vector<double> after = Elements(u"Vertices");
  before[1] = 5.5;
  before[4] = -7;
  EXPECT_EQ(after, before);
  EXPECT_EQ(GetLong(info.get(), u"VertexCount"), 3);
}

TEST_F(ShapeInfoTest, HandlesPutWithAnOddCountStoresTheMissingCoordinateAsZero) {
  Select({Add(PolylineRecord({{0, 0}, {400, 0}, {400, 400}}))});
  Fill();
  // Filled with nines first, so that the fourth value has something to lose. Without this a 0
  // there could simply be what was left from the fill.
  Put(info.get(), u"Handles", Reals({9, 9, 9, 9}));
  Put(info.get(), u"Handles", Reals({1, 2, 3}));
  const std::vector<double> handles = Elements(u"Handles");
  // Three vertices with two handles each, and two coordinates to a handle.
  ASSERT_EQ(handles.size(), 12u);
  EXPECT_EQ(std::vector<double>(handles.begin(), handles.begin() + 4),
            (std::vector<double>{1, 2, 3, 0}));
}

// The buffers hold 700 pairs (1400 elements); what lies beyond is ignored
// instead of written over the values that follow them.
TEST_F(ShapeInfoTest, PutsBeyondTheBuffersAreIgnored) {
  Select({Add(PolylineRecord({{0, 0}, {400, 0}}))});
  Fill();
  auto many = [] {
    std::vector<ScriptValue> values;
    // 1501 values run past the 1400 elements and are odd in number, so the lone last coordinate is
    // covered as well. None of them is 0, so a value written too far would show among the zeros
    // checked below.
    for (int i = 0; i < 1501; ++i) values.push_back(Real(1000 + i));
    return Array(values);
  };
  // A known pattern of zeros in the handles, before the vertices are overfilled. Two vertices have
  // 2 * 2 * 2 = 8 handle elements.
  Put(info.get(), u"Handles", Reals({0, 0, 0, 0, 0, 0, 0, 0}));
  Put(info.get(), u"Vertices", many());
  EXPECT_EQ(Elements(u"Handles"), std::vector<double>(8, 0.0));
  Put(info.get(), u"Handles", many());
  // These members must still read 0 and the vertex count 2 after the handles have been overfilled
  // too.
  EXPECT_EQ(GetLong(info.get(), u"GroupObjectType"), 0);
  EXPECT_EQ(GetLong(info.get(), u"GroupInfoSize"), 0);
  EXPECT_EQ(GetLong(info.get(), u"VertexCount"), 2);
}

// A handle length that does not fit the record's 32-bit offsets is refused
// with the out-of-range error instead of being written cut down.
TEST_F(ShapeInfoTest, AHandleBeyondThirtyTwoBitsIsRefused) {
  constexpr int32_t kOutOfRange = 0x2020BAE;
  const int curve = Add(BezierRecord(3));
  Select({curve});
  Fill();
  ASSERT_EQ(GetLong(info.get(), u"VertexCount"), 3);
  const Bytes before = Read(curve);
  std::vector<double> handles = Elements(u"Handles");
  ASSERT_EQ(handles.size(), 12u);
  // The put accepts the value as a double; the error comes when the apply command converts it to
  // the record's offsets.
  handles[2] = 1e12;
  std::vector<ScriptValue> values;
  for (double h : handles) values.push_back(Real(h));
  Put(info.get(), u"Handles", Array(values));
  EXPECT_EQ(EC(6096), kOutOfRange);
  // The comparison covers the whole record, so a handle written before the refused one would be
  // noticed.
  EXPECT_EQ(Read(curve), before);
}

// A changed figure of another length that the store refuses leaves the
// page as it was: the old figure is neither lost nor doubled.
TEST_F(ShapeInfoTest, ARefusedWriteOfAnotherLengthKeepsTheFigure) {
  const int first = Add(LineRecord(0, 0, 400, 0));
  // A neighbour behind the figure under test: it shows whether a failed replacement shifts or
  // damages what follows.
  const int second = Add(LineRecord(0, 500, 400, 500));
  const Bytes before = Read(first);
  const Bytes next = Read(second);
  Bytes refused = LineRecord(0, 0, 800, 0);
  // A length of 40 and the kind 0xFF make a record the store turns down. The length field has to
  // agree with the buffer, as in the other records.
  refused.resize(40, 0);
  shared::PutU16LE(refused.data() + 2, 0x60FF);
  shared::PutU16LE(refused.data() + 4, 40);
  EXPECT_FALSE(WriteShapeInfoFigure(doc, &doc->GetPageSet(), page, first, refused.data(), false));
  // Two figures with unchanged bytes rule out both ways of failing: removing the old one before
  // the new one is accepted, and adding the new one without removing the old.
  ASSERT_EQ(doc->GetFigureCount(page), 2);
  EXPECT_EQ(Read(first), before);
  EXPECT_EQ(Read(second), next);
}

TEST_F(ShapeInfoTest, NaturalSizeOfALineChangesNothing) {
  Select({Add(LineRecord(0, 0, 400, 200))});
  Fill();
  const double width = GetReal(info.get(), u"Width");
  const double height = GetReal(info.get(), u"Height");
  // The command succeeds without an error; it just has no other size to give a line.
  ASSERT_EQ(EC(6097), 0);
  EXPECT_DOUBLE_EQ(GetReal(info.get(), u"Width"), width);
  EXPECT_DOUBLE_EQ(GetReal(info.get(), u"Height"), height);
}

TEST_F(ShapeInfoTest, ApplyingACompositesCopyDoesNothing) {
  // The child is appended in place, so the buffer is made much larger than the empty composite
  // needs. Byte 0 is set after the initialisation, so that it can't be overwritten by it.
  Bytes group(28000, 0);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  Bytes child = LineRecord(0, 0, 400, 0);
  ASSERT_TRUE(figures::AppendCompositeChild(doc->GetStore(), group.data(), child.data()));
  const int number = Add(group);
  Select({number});
  Fill();
  ASSERT_EQ(GetLong(info.get(), u"ShapeType"), 8);
  const Bytes before = Read(number);
  Put(info.get(), u"Left", Real(GetReal(info.get(), u"Left") + 10));
  // The changed Left is accepted by the put and the command reports success, yet the record stays
  // byte for byte the same. A macro gets no sign that nothing was applied.
  ASSERT_EQ(EC(6096), 0);
  EXPECT_EQ(Read(number), before);
}

TEST_F(ShapeInfoTest, ApplyWritesAChangedLeftBackAndRefillsTheObject) {
  const int line = Add(LineRecord(0, 0, 400, 0));
  Select({line});
  Fill();
  const double left = GetReal(info.get(), u"Left") + 10;
  Put(info.get(), u"Left", Real(left));
  ASSERT_EQ(EC(6096), 0);
  // Offset 16 holds the x of the line's first point in stored units, so the user value is
  // converted the way the document does it.
  EXPECT_EQ(shared::ReadI32LE(Read(line).data() + 16), doc->FromUserX(left));
  // Read after the apply, so this is the value filled again from the written figure.
  EXPECT_DOUBLE_EQ(GetReal(info.get(), u"Left"), left);
}

TEST_F(ShapeInfoTest, TheUndoableApplyMovesTheFigureInOneUndoGroup) {
  const int line = Add(LineRecord(0, 0, 400, 0));
  Select({line});
  Fill();
  const Bytes before = Read(line);
  const double left = GetReal(info.get(), u"Left") + 10;
  Put(info.get(), u"Left", Real(left));
  CUndoManager* undo = doc->GetUndoManager();
  // Taken before the command, so the difference counts the undo groups that the command adds.
  const int groups = undo->GetHistoryCount();
  ASSERT_EQ(EC(6095), 0);
  const Bytes moved = Read(line);
  EXPECT_EQ(shared::ReadI32LE(moved.data() + 16), doc->FromUserX(left));
  // Both ends have moved by the same amount: the line is still 400 long and not stretched from its
  // old right end.
  EXPECT_EQ(shared::ReadI32LE(moved.data() + 24) - shared::ReadI32LE(moved.data() + 16), 400);
  EXPECT_EQ(undo->GetHistoryCount(), groups + 1);
  undo->Undo(0);
  EXPECT_EQ(Read(line), before);
}

// 6095 gives the figure the shape information's attributes (the change
// objects, which filling loaded from the figure) by its kind: a line takes
// the line colour but not the dot colour, a point the reverse.
TEST_F(ShapeInfoTest, TheUndoableApplyGivesTheAttributesByKind) {
  Bytes point(24, 0);
  point[0] = 1;
  shared::PutU16LE(point.data() + 2, 0x6000);
  shared::PutU16LE(point.data() + 4, 24);
  struct Case {
    const char* name;
    Bytes record;
    uint32_t colour;
  };
  constexpr uint32_t kLineColour = 0x00C000;
  constexpr uint32_t kDotColour = 0x0000C0;
  const Case cases[] = {{"line", LineRecord(0, 0, 400, 0, 0x123456), kLineColour},
                        {"point", point, kDotColour}};
  const ObjectRef border = DocumentObject(u"ChangeBorder");
  const ObjectRef dots = DocumentObject(u"ChangeDotAppearance");
  ASSERT_TRUE(border && dots);
  // The change objects belong to the document, so their colours are put back at the end of the
  // test.
  const int32_t keptLine = GetLong(border.get(), u"Color");
  const int32_t keptDot = GetLong(dots.get(), u"Color");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int figure = Add(c.record);
    Select({figure});
    Fill();
    // The colours have to be put after the fill, which loads the change objects from the figure
    // and would replace them.
    Put(border.get(), u"Color", Long(kLineColour));
    Put(dots.get(), u"Color", Long(kDotColour));
    doc->AddAttributeChanges(0x7);
    ASSERT_EQ(EC(6095), 0);
    // Both kinds keep their colour at offset 10, so one check serves the line and the point. The
    // two colours differ, which shows whose change object was used.
    EXPECT_EQ(shared::ReadU32LE(Read(figure).data() + 10), c.colour);
  }
  Put(border.get(), u"Color", Long(keptLine));
  Put(dots.get(), u"Color", Long(keptDot));
}

// A closed outline takes the change interior through 6095: the polyline
// becomes a fill of that colour with the polyline as its one outline, and
// one undo gives the polyline back.
TEST_F(ShapeInfoTest, TheUndoableApplyGivesAClosedOutlineTheChangeInterior) {
  // The first corner is repeated at the end, and the closure bits in the style word are set as
  // well.
  const FDMPOINT corners[] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}, {0, 0}};
  const uint16_t length = static_cast<uint16_t>(figures::kListPointsAt + 8 * std::size(corners));
  Bytes box(length, 0);
  box[0] = 1;
  shared::PutU16LE(box.data() + 2, 0x6006);
  shared::PutU16LE(box.data() + 4, length);
  shared::PutU16LE(box.data() + figures::kStyleAt, 1 << figures::kClosureShift);
  shared::PutU16LE(box.data() + figures::kCountAt, static_cast<uint16_t>(std::size(corners)));
  for (size_t i = 0; i < std::size(corners); ++i)
    figures::PutRecordPoint(box.data() + figures::kListPointsAt + 8 * i, corners[i]);
  const int figure = Add(box);
  Select({figure});
  Fill();
  const Bytes before = Read(figure);
  // The document's own object, changed in place after the fill. Type and colour are saved and
  // restored below so that the change doesn't stay behind.
  CInterior* interior = doc->GetChangeInterior();
  const int keptType = interior->m_interiorType;
  const uint32_t keptColour = interior->Pattern().m_color;
  interior->m_interiorType = CInterior::kPatternInterior;
  interior->Pattern().m_color = 0x00FF00;
  doc->AddAttributeChanges(0x7);
  ASSERT_EQ(EC(6095), 0);
  // Read under the same number: the fill takes the place of the polyline on the page.
  const Bytes filled = Read(figure);
  EXPECT_EQ(figures::RecordKindOf(filled.data()), shared::FigureKind::Fill);
  EXPECT_EQ(shared::ReadU16LE(filled.data() + figures::kFillOutlineCountAt), 1);
  EXPECT_EQ(shared::ReadU32LE(filled.data() + figures::kFillColourAt), 0x00FF00u);
  doc->GetUndoManager()->Undo(0);
  // The fill and its outline go back in one step to the exact bytes of the polyline.
  EXPECT_EQ(Read(figure), before);
  interior->m_interiorType = keptType;
  interior->Pattern().m_color = keptColour;
}

TEST_F(ShapeInfoTest, ARefusedChangeRaisesAndRefillsFromTheFigure) {
  const int line = Add(LineRecord(0, 0, 400, 0));
  Select({line});
  Fill();
  const Bytes before = Read(line);
  const double width = GetReal(info.get(), u"Width");
  // The put takes the negative width without complaint; it is the apply that refuses it and then
  // refills, so the object shows the old width again.
  Put(info.get(), u"Width", Real(-5));
  EXPECT_EQ(EC(6096), shape_info_errors::kRefused);
  EXPECT_EQ(Read(line), before);
  EXPECT_DOUBLE_EQ(GetReal(info.get(), u"Width"), width);
}

// A result moved wholly off the work area it lay on is not written: the figure stays,
// the object is filled from it again and 0x2020BAE is raised.
TEST_F(ShapeInfoTest, AResultOffTheWorkAreaKeepsTheFigureAndRaises) {
  FDMRECT area{};
  doc->GetWorkArea(&area);
  // The middle of the work area, so the line starts wholly inside it, 100 units from the left
  // edge.
  const int32_t y = (area.top + area.bottom) / 2;
  const int line = Add(LineRecord(area.left + 100, y, area.left + 500, y));
  Select({line});
  Fill();
  const Bytes before = Read(line);
  const double left = GetReal(info.get(), u"Left");
  // A million user units to the right leaves no part of the line on the work area.
  Put(info.get(), u"Left", Real(left + 1.0e6));
  EXPECT_EQ(EC(6096), shape_info_errors::kWriteFailed);
  EXPECT_EQ(Read(line), before);
  EXPECT_DOUBLE_EQ(GetReal(info.get(), u"Left"), left);
}

TEST_F(ShapeInfoTest, FillingFromACompositeEmptiesTheGroupNameAndText) {
  Bytes group(28000, 0);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  Bytes child = LineRecord(0, 0, 400, 0);
  ASSERT_TRUE(figures::AppendCompositeChild(doc->GetStore(), group.data(), child.data()));
  const int composite = Add(group);
  const int line = Add(LineRecord(0, 100, 400, 100));
  CEditSetup* setup = doc->GetEditSetup();
  // Both texts are set anew in each round, because filling from the composite clears them. The
  // line goes first as the counter-check: filling from it leaves them alone.
  for (int figure : {line, composite}) {
    setup->m_groupName = "name";
    setup->m_groupText = "text";
    Select({figure});
    Fill();
    const bool emptied = figure == composite;
    EXPECT_EQ(setup->m_groupName.empty(), emptied);
    EXPECT_EQ(setup->m_groupText.empty(), emptied);
  }
}

}  // namespace
}  // namespace selectioncalls
