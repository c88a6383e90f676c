// Special figures from macro values, draw-only mode, paste-to-fit and the
// program-wide input switches.
#include <gtest/gtest.h>

#include <vector>

#include "figures/CompositeRecord.h"
#include "files/DocFileTool.h"
#include "shell/DravControlApp.h"
#include "shell/DravItemContainer.h"
#include "objectmodel/EditSetup.h"
#include "figures/FigureRecordTool.h"
#include "MacroViewFixture.h"
#include "OleItemFixture.h"
#include "shell/OleItemFrames.h"
#include "PaneProbe.h"
#include "geometry/PlaneMasks.h"
#include "RecordingScriptObject.h"
#include "interaction/SelectionManager.h"
#include "figures/SpecialFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"
#include "com/OleRegistry.h"
#include "com/Storage.h"
#include "shared/ByteOrder.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"

namespace {

// The code for a value of the wrong kind or outside its range. A required value left out gives
// 0x2020BEC instead, and the tests check which of the two comes back.
constexpr uint32_t kRefusedValue = 0x2020BE9;

// Fixture for commands that build figures from points, lengths and angles, and for paste, verbs
// and the input switches. Tests run a command by number, then read the stored records, the undo
// history or the application's settings. The record helpers work on raw bytes: the low five bits
// of byte 2 give the record's type, and 11 is a composite whose children are records themselves.
class MacroSpecialFiguresTest : public MacroViewTest {
 protected:
  void SetUp() override {
    MacroViewTest::SetUp();
    settings_ = TheDravApp().Settings();
  }
  void TearDown() override {
    TheDravApp().MutableSettings() = settings_;
    // Some tests register a host object that lives on their own stack. Clearing the pointer here
    // keeps the application from holding it after the test.
    TheDravApp().SetHostScriptObject(nullptr);
    MacroViewTest::TearDown();
  }
  // Macros give lengths in the user's unit while records hold document units. Converting here lets
  // a test name document units whatever unit is set.
  double User(int32_t length) const { return Doc()->LengthToUser(length); }
  // The bounds of a record as the store gives them: left, top, right,
  // bottom.
  std::vector<int32_t> Bounds(const uint8_t* record) const {
    uint8_t bounds[FDM_BOUNDS_BYTES] = {};
    EXPECT_NE(FdmGetFigureBounds(Doc()->GetStore(), record, bounds, 0), 0);
    return {shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
            shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT),
            shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  }
  // The outline polyline of a stored outline figure (the record itself or
  // its first child).
  static const uint8_t* Outline(const std::vector<uint8_t>& record) {
    // The pointer leads into the vector passed in, so that vector must stay alive and unchanged
    // while the outline is read. Callers keep the figure in a named variable for this reason.
    return (record[2] & 0x1F) == 11 ? CompositeChildAt(record.data(), 0) : record.data();
  }
  // The first two points of every child of a composite (of the record
  // itself for a plain figure).
  static std::vector<std::vector<int32_t>> Corners(const uint8_t* record) {
    std::vector<std::vector<int32_t>> out;
    const bool composite = (record[2] & 0x1F) == 11;
    // For a composite the 16-bit word at byte 6 is the number of children. A plain record counts
    // as a single piece, so both forms go through the same loop.
    const int children = composite ? shared::ReadU16LE(record + 6) : 1;
    for (int i = 0; i < children; ++i) {
      const uint8_t* child = composite ? CompositeChildAt(record, i) : record;
      std::vector<int32_t> points;
      // Four integers from bytes 16, 20, 24 and 28 make x and y of two points. That is enough to
      // compare two builds of a figure piece by piece.
      for (int k = 0; k < 4; ++k) points.push_back(shared::ReadI32LE(child + 16 + 4 * k));
      out.push_back(points);
    }
    return out;
  }
  static FDMPOINT PointOf(const uint8_t* polyline, int k) {
    // Points of a polyline start at byte 18 and take 8 bytes each, so point 1 has its x at 26 and
    // its y at 30.
    return {shared::ReadI32LE(polyline + 18 + 8 * k), shared::ReadI32LE(polyline + 22 + 8 * k)};
  }

  ProgramSettings settings_{};
};

TEST_F(MacroSpecialFiguresTest, AParallelogramsEdgeDirectionsMustDifferBy15To165Degrees) {
  ASSERT_EQ(Doc()->GetAngleUnit(), 1) << "degrees";
  const FDMPOINT q{middle.x + 800, middle.y + 400};
  // The rows stand on both sides of the limits: differences of 10, 166 and 171 degrees are refused
  // and 165 is allowed. 175 with 10 shows that the order of the two directions does not matter.
  const struct {
    double first, second;
    uint32_t code;
  } cases[] = {{10, 20, kRefusedValue},
               {10, 175, 0},
               {10, 176, kRefusedValue},
               {175, 10, 0},
               {10, 181, kRefusedValue}};
  int stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    EXPECT_EQ(Run(559, {At(middle), At(q), c.first, c.second}), c.code);
    FDMPOINT last{};
    // The first point is taken over as the last input point before the angles are judged. A
    // refused call therefore still moves it to P, and only a successful one moves it on to Q.
    Doc()->GetLastPoint(&last);
    if (c.code == 0) {
      ++stored;
      EXPECT_EQ(last.x, q.x) << "Q becomes the last input point";
    } else {
      EXPECT_EQ(last.x, middle.x) << "only the given P";
    }
    EXPECT_EQ(FiguresOnPage(), stored);
  }
  EXPECT_EQ(Run(559, {At(middle)}), 0x2020BECu) << "Q is required";
}

TEST_F(MacroSpecialFiguresTest, ANegativeDepressionBuildsTheBoxSeenFromBelow) {
  const int32_t width = 400;
  ASSERT_EQ(Run(572, {At(middle), User(width), User(width), User(2 * width), 45.0, -30.0,
                      MacroArgValue(), int32_t{0}}),
            0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> record = Figure(0);
  // The pieces are compared by their corner points, since a box is stored as a composite of
  // several child records.
  const std::vector<std::vector<int32_t>> stored = Corners(record.data());
  // Builds the same kind of box directly, without the macro command, as a reference. Apart from
  // the depression, it gets the same point, sides and angle as the command.
  auto built = [&](double depression) {
    std::unique_ptr<CSpecialFigure> box = CSpecialFigureFactory(Doc()).CreateSpecialFigure(12);
    box->ResetRecord();
    EXPECT_NE(
        box->BuildFromValues(middle, {}, 0, {45.0, depression, 0}, {0, width, width, 2 * width}),
        0);
    return Corners(box->GetRecord());
  };
  // -30 and 330 are the same direction, as -30 + 360 = 330. The comparison with 30 shows that the
  // sign is not simply dropped.
  EXPECT_EQ(stored, built(330.0));
  EXPECT_NE(stored, built(30.0));
  // -91 is refused as a value. The next call leaves out the third length and gets the code for a
  // missing argument, while a negative length is again a bad value.
  EXPECT_EQ(Run(572, {At(middle), User(width), User(width), User(width), 45.0, -91.0}),
            kRefusedValue);
  EXPECT_EQ(Run(572, {At(middle), User(width), User(width)}), 0x2020BECu) << "three lengths";
  EXPECT_EQ(Run(572, {At(middle), User(-width), User(width), User(width)}), kRefusedValue);
}

TEST_F(MacroSpecialFiguresTest, TheTrapezoidRatioIsTheTopEdgeInPercentOfTheBottomEdge) {
  const FDMPOINT q{middle.x + 800, middle.y + 400};
  // The inset of the top corners grows as the ratio falls: 100 percent gives inset 0, so the top
  // edge runs from middle.x to q.x.
  ASSERT_EQ(Run(1529, {At(middle), At(q), int32_t{100}, int32_t{0}}), 0u);
  const std::vector<uint8_t> rectangle = Figure(0);
  ASSERT_EQ(rectangle[2] & 0x1F, 11) << "a special figure";
  const uint8_t* full = Outline(rectangle);
  ASSERT_EQ(full[2] & 0x1F, 6) << "its outline";
  EXPECT_EQ(PointOf(full, 0).x, middle.x) << "inset 0: the top edge is the whole width";
  EXPECT_EQ(PointOf(full, 1).x, q.x);
  // At ratio 0 each top corner moves in by half the width of 800. Both land on middle.x + 400 and
  // the top edge shrinks to a point.
  ASSERT_EQ(Run(1529, {At(middle), At(q), int32_t{0}, int32_t{0}}), 0u);
  const std::vector<uint8_t> pointed = Figure(1);
  const uint8_t* apex = Outline(pointed);
  EXPECT_EQ(PointOf(apex, 0).x, middle.x + 400) << "inset 5000: the top edge is one point";
  EXPECT_EQ(PointOf(apex, 1).x, middle.x + 400);
  EXPECT_EQ(Run(1529, {At(middle), At(q), int32_t{101}}), kRefusedValue);
}

TEST_F(MacroSpecialFiguresTest, ParallelLinesRefuseASpacingBelowHalfAMillimetre) {
  const FDMPOINT q{middle.x + 800, middle.y};
  // Each refused call breaks one limit: a spacing too small, a spacing too large, then too many
  // lines. The accepted call at the end keeps the three lines and changes only the spacing, to 20
  // units.
  EXPECT_EQ(Run(1535, {At(middle), At(q), int32_t{3}, User(10)}), kRefusedValue);
  EXPECT_EQ(Run(1535, {At(middle), At(q), int32_t{3}, User(4001)}), kRefusedValue);
  EXPECT_EQ(Run(1535, {At(middle), At(q), int32_t{51}, User(40)}), kRefusedValue);
  EXPECT_EQ(FiguresOnPage(), 0);
  ASSERT_EQ(Run(1535, {At(middle), At(q), int32_t{3}, User(20)}), 0u);
  EXPECT_EQ(FiguresOnPage(), 1);
}

TEST_F(MacroSpecialFiguresTest, EveryKindIsBuiltFromItsValuesAndStoredInAGroupOfItsOwn) {
  const FDMPOINT q{middle.x + 800, middle.y + 400};
  const double len = User(400);
  const MacroArgValue none;
  // One valid set of values for each of 17 commands. Trailing values may be left out, as 1528 with
  // only its two points shows, and an empty value skips one in the middle.
  const struct {
    int32_t number;
    std::vector<MacroArgValue> values;
  } cases[] = {
      {573, {At(middle), len, len, len, 30.0, 20.0, 10.0, int32_t{0}}},
      {574, {At(middle), At(q), len, 30.0, none, int32_t{1}}},
      {107, {At(middle), len, len, 30.0}},
      {140, {At(middle), len, len, -20.0}},
      {584, {At(middle), int32_t{5}, len, len}},
      {588, {At(middle), int32_t{4}, len, len}},
      {1528, {At(middle), At(q)}},
      {1532, {At(middle), At(q), int32_t{30}, int32_t{60}}},
      {1530, {At(middle), At(q), int32_t{4}, int32_t{2}, int32_t{0}}},
      {1533, {At(middle), At(q), int32_t{2}, int32_t{6}, int32_t{40}}},
      {1517, {At(middle), At(q), int32_t{40}, int32_t{50}}},
      {1518, {At(middle), At(q)}},
      {1519, {At(middle), At(q)}},
      {1520, {At(middle), At(q)}},
      {1521, {At(middle), At(q), int32_t{40}, int32_t{50}}},
      {1534, {At(middle), At(q)}},
      {1514, {At(middle), At(q), User(120), int32_t{2}}},
  };
  int stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // The history length is taken anew for every case, so each command has to add exactly one undo
    // step of its own, however many child records its figure has.
    const int history = Doc()->GetUndoManager()->GetHistoryCount();
    EXPECT_EQ(Run(c.number, c.values), 0u);
    EXPECT_EQ(FiguresOnPage(), ++stored);
    EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history + 1);
  }
  // Most rows put a single value outside its range, such as a ratio of 101; the 588 row leaves out
  // a length. The count after the loop proves that no refused call stored a figure.
  const struct {
    int32_t number;
    std::vector<MacroArgValue> values;
    uint32_t code;
  } refusals[] = {
      {573, {At(middle), len, len, len, 76.0}, kRefusedValue},
      {584, {At(middle), int32_t{21}, len, len}, kRefusedValue},
      {588, {At(middle), int32_t{3}, len}, 0x2020BECu},
      {1532, {At(middle), At(q), int32_t{101}}, kRefusedValue},
      {1530, {At(middle), At(q), int32_t{1}}, kRefusedValue},
      {1533, {At(middle), At(q), int32_t{4}}, kRefusedValue},
      {1517, {At(middle), At(q), int32_t{-1}}, kRefusedValue},
      {1514, {At(middle), At(q), User(39)}, kRefusedValue},
      {1514, {At(middle), At(q), User(120), int32_t{6}}, kRefusedValue},
      {1528, {At(middle), int32_t{3}}, kRefusedValue},
      {1528, {At(middle), At(q), int32_t{2}}, kRefusedValue},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Run(c.number, c.values), c.code);
  }
  EXPECT_EQ(FiguresOnPage(), stored);
}

TEST_F(MacroSpecialFiguresTest, InDrawOnlyModeASpecialFigureIsDrawnAndNotStored) {
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  const FDMPOINT q{middle.x + 800, middle.y + 400};
  // 0 and 4 lie on either side of the accepted range and must leave the draw mode at 0. The 3
  // accepted afterwards is what the drawing below uses.
  EXPECT_EQ(Run(191, {int32_t{0}}), kRefusedValue);
  EXPECT_EQ(Run(191, {int32_t{4}}), kRefusedValue);
  EXPECT_EQ(Run(191, {}), 0x2020BECu);
  EXPECT_EQ(commands->GetDrawMode(), 0) << "kept";
  ASSERT_EQ(Run(191, {int32_t{3}}), 0u);
  // From here until 289 the command still succeeds, but adds neither a figure nor an undo step.
  // After 289 the same call stores its figure again.
  ASSERT_EQ(Run(700, {}), 0u);
  ASSERT_EQ(Run(1528, {At(middle), At(q)}), 0u);
  EXPECT_EQ(FiguresOnPage(), 0);
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history);
  ASSERT_EQ(Run(289, {}), 0u);
  ASSERT_EQ(Run(1528, {At(middle), At(q)}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  // The draw mode set earlier leaves no trace in the record: both bits of mask 0x0300 in the word
  // at byte 2 are clear.
  EXPECT_EQ(shared::ReadU16LE(Figure(0).data() + 2) & 0x0300, 0) << "stored as built";
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history + 1);
}

// A server object with three verbs (numbers 0, -1 and 7) that notes the
// verbs it is asked to do and answers with a given result.
class ThreeVerbs : public com::SimpleUnknown<IEnumOLEVERB, IID_IEnumOLEVERB> {
 public:
  // Follows the rule for COM enumerators: S_OK only when the full count was delivered, S_FALSE
  // when fewer remained. A request for 5 gets 3 verbs and S_FALSE. fetched may be null and is then
  // left alone.
  HRESULT Next(ULONG count, OLEVERB* verbs, ULONG* fetched) override {
    ULONG n = 0;
    while (n < count && next_ < 3) verbs[n++] = OLEVERB{kVerbs[next_++], nullptr, 0, 0};
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumOLEVERB**) override { return E_NOTIMPL; }
  // The numbers differ from the positions on purpose of the checks: the third verb has number 7,
  // so a command that passed its argument on unchanged would be noticed.
  static constexpr LONG kVerbs[3] = {0, -1, 7};

 private:
  int next_ = 0;
};

class VerbObject : public ole_item_test::StandInObject {
 public:
  VerbObject() : StandInObject([] {}) {}
  // Each call creates a new enumerator that starts at the first verb. The caller receives its one
  // reference and has to release it.
  HRESULT EnumVerbs(IEnumOLEVERB** verbs) override {
    *verbs = new ThreeVerbs;
    return S_OK;
  }
  HRESULT DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, LPCRECT) override {
    // The verb is noted before the answer is given, so a verb that fails is recorded as well.
    done.push_back(verb);
    return answer;
  }
  std::vector<LONG> done;
  HRESULT answer = S_OK;
};

TEST_F(MacroSpecialFiguresTest, AVerbOfTheSelectedObjectRunsByItsNumber) {
  EXPECT_EQ(Run(1, {int32_t{0}}), 0x2020B21u) << "nothing selected";
  COleUtlItem* item = Doc()->GetItemContainer()->NewEmbedItem();
  auto* object = new VerbObject;
  static_cast<COleUtlClientItem*>(item)->SetObject(object);
  // The extent is set before it is applied to the item, and the item is placed on the page last.
  // Only then can SelectAll find it as a figure.
  item->SetServerExtent(2000, 1000);
  ApplyServerExtentToItem(item);
  OleItemSetUpdateFlags(item, ItemAdded);
  ASSERT_EQ(PlaceOleItemOnPage(item, pane->GetCurrentPage(), nullptr), 0u);
  ASSERT_EQ(Doc()->GetSelectionManager()->SelectAll(), 1);

  ASSERT_EQ(Run(1, {int32_t{0}}), 0u);
  ASSERT_EQ(Doc()->GetSelectionManager()->SelectAll(), 1);
  ASSERT_EQ(Run(1, {int32_t{3}}), 0u);
  // Argument 3 ran verb number 7, so arguments count the verbs from 1 and the command looks up the
  // number. That is why 4, one past the list, is refused along with -1.
  EXPECT_EQ(object->done, (std::vector<LONG>{0, 7})) << "verb 0 is the first";
  EXPECT_EQ(Run(1, {int32_t{4}}), kRefusedValue);
  EXPECT_EQ(Run(1, {int32_t{-1}}), kRefusedValue);
  // What the object answers and the code the macro sees for it. Two known failures have codes of
  // their own; a plain E_FAIL gets the same code as 0x80040154.
  const struct {
    HRESULT answer;
    uint32_t code;
  } answers[] = {{MakeHResult(0x80040154u), 0x2020B1Au},
                 {MakeHResult(0x8007000Eu), 0x20209BDu},
                 {MakeHResult(0x800401EAu), 0x2020B19u},
                 {E_FAIL, 0x2020B1Au}};
  for (const auto& a : answers) {
    object->answer = a.answer;
    // Activating the object takes the selection away.
    ASSERT_EQ(Doc()->GetSelectionManager()->SelectAll(), 1);
    EXPECT_EQ(Run(1, {int32_t{2}}), a.code) << std::hex << a.answer;
  }
  // The test keeps its own reference until here because it still reads done and changes answer
  // through the pointer.
  object->Release();

  // A second figure of another kind is added so that SelectAll takes two. The code for this
  // differs from the one for an empty selection at the start.
  ASSERT_EQ(Run(1528, {At(middle), At({middle.x + 400, middle.y + 400})}), 0u);
  ASSERT_EQ(Doc()->GetSelectionManager()->SelectAll(), 2);
  EXPECT_EQ(Run(1, {int32_t{0}}), 0x2020B35u) << "two figures selected";
}

TEST_F(MacroSpecialFiguresTest, PasteToFitNeedsATargetAndItsOptions) {
  CEditSetup* setup = Doc()->GetEditSetup();
  const int16_t page = setup->m_editPage;
  const RECT region = setup->m_editRegion;
  setup->m_editPage = static_cast<int16_t>(pane->GetCurrentPage());
  setup->m_editRegion = {middle.x, middle.y, middle.x + 800, middle.y + 400};
  EXPECT_EQ(Run(543, {}), 0x2020BD6u) << "no options yet";
  // Only the missing-options code is ruled out. The test does not set up the clipboard, so the
  // outcome of the paste itself is left open.
  EXPECT_NE(Run(205, {}), 0x2020BD6u) << "the plain form needs none";
  EXPECT_EQ(Run(546, {int32_t{3}}), kRefusedValue);
  EXPECT_EQ(Run(546, {int32_t{1}, int32_t{4}}), kRefusedValue);
  // The setup does not keep the two arguments as given: 2 and 1 turn into format 3, link 1 and
  // icon index 1.
  ASSERT_EQ(Run(546, {int32_t{2}, int32_t{1}}), 0u);
  EXPECT_NE(Run(543, {}), 0x2020BD6u);
  EXPECT_EQ(setup->m_pasteFormat, 3);
  EXPECT_EQ(setup->m_pasteLink, 1);
  EXPECT_EQ(setup->m_pasteIconIndex, 1);
  setup->m_editRegion = {middle.x, middle.y, middle.x, middle.y};
  EXPECT_EQ(Run(543, {}), 0x2020C14u) << "the corners must differ";
  // Page 0 with a proper rectangle gets the same code as a rectangle of no size, so the command
  // needs both a target page and two different corners.
  setup->m_editPage = 0;
  setup->m_editRegion = {middle.x, middle.y, middle.x + 800, middle.y + 400};
  EXPECT_EQ(Run(543, {}), 0x2020C14u);
  setup->m_editPage = page;
  setup->m_editRegion = region;
}

TEST_F(MacroSpecialFiguresTest, APasteThatAddsNoFigureLeavesTheFiguresOfTheTargetPageAlone) {
  CEditSetup* setup = Doc()->GetEditSetup();
  const int16_t page = setup->m_editPage;
  const RECT region = setup->m_editRegion;
  // This line lies on the very page the paste aims at. A fit that took the page's figures instead
  // of the newly pasted ones would stretch it, and the byte comparison below would fail.
  ASSERT_EQ(Run(461, {At(middle), At({middle.x + 400, middle.y})}), 0u);
  const std::vector<uint8_t> line = Figure(0);
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  setup->m_editPage = static_cast<int16_t>(pane->GetCurrentPage());
  setup->m_editRegion = {middle.x, middle.y, middle.x + 800, middle.y + 400};
  // Nothing on the clipboard: the paste adds no figure.
  EXPECT_EQ(Run(205, {}), 0x20209BDu);
  EXPECT_EQ(FiguresOnPage(), 1);
  EXPECT_EQ(Figure(0), line) << "the figure that was there is not fitted";
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history) << "the group is aborted";
  setup->m_editPage = page;
  setup->m_editRegion = region;
}

// How a native document comes onto the clipboard: in global memory
// (document memory) or as a compound file (frame data).
enum class NativeForm { kDocumentMemory, kFrameData };

// A line record from (left, top) to (right, bottom).
std::vector<uint8_t> NativeLine(const RECT& r) {
  // The record is 32 bytes long: 16 bytes of header, then two points of 8 bytes each. The word at
  // byte 4 repeats that length, and the low five bits at byte 2 are 1, the type of a line.
  std::vector<uint8_t> line(32, 0);
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  const int32_t points[] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(line.data() + 16 + 4 * i, points[i]);
  return line;
}

// The clipboard holding, as another document's copy leaves it, a native
// document whose one figure, on its first page, is a line across box.
void PutNativeLineOnClipboard(CDravDoc* doc, const RECT& box, NativeForm form) {
  // The line goes into a separate page set made for the copy and not into the document's own
  // pages, so a figure found there later can only come from the paste. The set is freed once it
  // has been written out.
  shared::PageSetRecord set{};
  ASSERT_EQ(doc->CreatePageSet(&set, doc->GetPageCount(), doc->GetBackPageCount()), 1);
  std::vector<uint8_t> line = NativeLine(box);
  ASSERT_EQ(doc->AppendFigureTo(&set, doc->GetFirstPageIndex(), line.data()), 1);
  HGLOBAL block = nullptr;
  ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
  UINT format = 0;
  if (form == NativeForm::kDocumentMemory) {
    ASSERT_EQ(FigureRecordTool(doc->GetStore()).WriteFiguresToGlobal(ToStorePageSet(set), &block),
              1);
    format = TheDravApp().GetClipboardFormat(DravClipboardFormat::NativeDocument);
  } else {
    ILockBytes* bytes = nullptr;
    // FALSE keeps the global memory alive when the lock bytes are released. The handle fetched
    // below therefore stays valid and can go to the clipboard.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, FALSE, &bytes), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(
                  bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    EXPECT_EQ(doc->GetFileTool()->WriteNativeDocument(storage, set, CDocFileTool::kVersionTag, 0),
              1);
    // The storage is committed and released before the handle is taken, so the block holds the
    // finished compound file.
    EXPECT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    storage->Release();
    ASSERT_EQ(GetHGlobalFromILockBytes(bytes, &block), S_OK);
    bytes->Release();
    format = TheDravApp().GetClipboardFormat(DravClipboardFormat::FrameData);
  }
  doc->FreePageSet(&set);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the block, and the test must not free it.
  SetClipboardData(format, block);
  CloseClipboard();
}

// Paste-to-fit pastes on the edit setup's target page, not on the page the
// pane shows, and fits the pasted figure into the target rectangle: a line
// 400 by 200 into a rectangle 800 by 200 is scaled 200 percent in x and kept
// in y, its corner on the rectangle's. The paste and the fit are one undo
// group: one Undo takes the figure off the target page again. The plain
// command pastes the document memory; the one with options (format choice
// 0, no format in particular) pastes frame data as figures.
TEST_F(MacroSpecialFiguresTest, PasteToFitPastesOnTheTargetPageAndFitsInOneUndoGroup) {
  struct Case {
    const char* name;
    NativeForm form;
    int32_t number;
  };
  const Case cases[] = {
      {"plain, document memory", NativeForm::kDocumentMemory, 205},
      {"with options, frame data", NativeForm::kFrameData, 543},
  };
  CEditSetup* setup = Doc()->GetEditSetup();
  const int16_t page = setup->m_editPage;
  const RECT region = setup->m_editRegion;
  const int panePage = pane->GetCurrentPage();
  // Two pages past the one shown, so a paste that followed the pane instead of the edit setup
  // would land on the wrong page and be seen.
  const int targetPage = panePage + 2;
  ASSERT_EQ(Run(461, {At(middle), At({middle.x + 400, middle.y})}), 0u);
  // Only 543 needs these options, but they are set once before the loop. The plain 205 runs with
  // them present.
  ASSERT_EQ(Run(546, {int32_t{1}, int32_t{0}}), 0u);
  CUndoManager* undo = Doc()->GetUndoManager();
  CSelectionManager* selection = Doc()->GetSelectionManager();
  // The undo shows the page it changed: the pages are named, not taken
  // from the pane.
  auto figuresOf = [this](int onPage) {
    std::vector<std::vector<uint8_t>> out;
    for (int i = 0; i < Doc()->GetFigureCount(onPage); ++i) {
      std::vector<uint8_t> record(32);
      EXPECT_TRUE(Doc()->ReadFigure(onPage, i, record.data(), 32, FDM_PART_WHOLE));
      out.push_back(record);
    }
    return out;
  };
  const auto paneFigures = figuresOf(panePage);
  ASSERT_EQ(paneFigures.size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undo moves the pane to the page it changed, so the second case has to put it back before it
    // starts.
    ASSERT_EQ(pane->SetCurrentPage(panePage), 1);
    PutNativeLineOnClipboard(Doc(), {0, 0, 400, 200}, c.form);
    setup->m_editPage = static_cast<int16_t>(targetPage);
    setup->m_editRegion = {middle.x, middle.y, middle.x + 800, middle.y + 200};
    // Clearing the history after the setup makes the count of 1 below stand for the paste and the
    // fit alone.
    undo->ClearAll();
    ASSERT_EQ(Run(c.number, {}), 0u);
    EXPECT_EQ(figuresOf(panePage), paneFigures) << "the pane's page is left alone";
    const auto pasted = figuresOf(targetPage);
    ASSERT_EQ(pasted.size(), 1u);
    // The line came in from (0, 0) to (400, 200). Its width doubles to 800, its height stays 200
    // and its corner moves to middle.
    EXPECT_EQ(Bounds(pasted[0].data()),
              (std::vector<int32_t>{middle.x, middle.y, middle.x + 800, middle.y + 200}));
    EXPECT_EQ(selection->GetSelectionPage(CSelectionManager::kCurrentSlot), targetPage);
    EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
    EXPECT_EQ(undo->GetHistoryCount(), 1);

    // A single Undo must empty the target page and leave nothing more to undo. If paste and fit
    // were two groups, the unfitted line would remain.
    undo->Undo(0);
    EXPECT_EQ(undo->CanUndo(), 0) << "the paste and the fit were one group";
    EXPECT_TRUE(figuresOf(targetPage).empty());
    EXPECT_EQ(figuresOf(panePage), paneFigures);
  }
  setup->m_editPage = page;
  setup->m_editRegion = region;
  // The clipboard outlives the test, so it is emptied to keep the line from reaching a later
  // paste.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

// 566 pastes on the page its argument 1 names, at the point of argument 2,
// whatever page the pane shows.
TEST_F(MacroSpecialFiguresTest, PasteGoesToThePageItsArgumentNames) {
  const int panePage = pane->GetCurrentPage();
  const int targetPage = panePage + 2;
  // The page name counts from the last back page, while targetPage is an index that includes the
  // back pages. The single digit is right for page numbers up to 9.
  const std::u16string targetText =
      u"P" + std::u16string(1, static_cast<char16_t>(u'0' + targetPage -
                                                      Doc()->GetLastBackPageIndex()));
  PutNativeLineOnClipboard(Doc(), {0, 0, 400, 200}, NativeForm::kDocumentMemory);
  // Argument 0 stays empty, so the page text is argument 1 and the point is argument 2.
  ASSERT_EQ(Run(566, {MacroArgValue(), targetText, At(middle)}), 0u);
  EXPECT_EQ(Doc()->GetFigureCount(panePage), 0) << "the pane's page is left alone";
  ASSERT_EQ(Doc()->GetFigureCount(targetPage), 1);
  CSelectionManager* selection = Doc()->GetSelectionManager();
  EXPECT_EQ(selection->GetSelectionPage(CSelectionManager::kCurrentSlot), targetPage);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(MacroSpecialFiguresTest, TheFitScalesEachAxisByTheTargetOverTheFigureAndKeepsAFlatAxis) {
  // The factor is a percentage, target length over figure length times 100: 800 over 400 gives 200
  // and 100 over 400 gives 25.
  EXPECT_DOUBLE_EQ(CMacroCommandSet::PasteFitFactor(800, 400), 200.0) << "twice as wide";
  EXPECT_DOUBLE_EQ(CMacroCommandSet::PasteFitFactor(100, 400), 25.0);
  // A horizontal line has no height: its height is kept, not divided by.
  EXPECT_DOUBLE_EQ(CMacroCommandSet::PasteFitFactor(400, 0), 100.0);
}

TEST_F(MacroSpecialFiguresTest, TheSwitchesGoToTheApplicationAndTheCore) {
  bindingtest::RecordingScriptObject host;
  TheDravApp().SetHostScriptObject(&host);
  std::vector<bool> sent;
  // Only the second argument, the new state, is collected here. The first, which tells the
  // switches apart, is read from the recorded calls afterwards.
  host.handlers[u"Drav_OldMacIF"] = [&sent](const bindingtest::RecordedCall& call, SprValue*) {
    sent.push_back(SprToBoolean(SprValueResolve(&call.args[1])) != 0);
  };
  ASSERT_EQ(Run(415, {int32_t{1}}), 0u);
  EXPECT_TRUE(TheDravApp().IsSimpleDragOn());
  ASSERT_EQ(Run(196, {int32_t{1}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().snapRegionCorners, 1);
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].args[0].ToLong(), 55);
  EXPECT_EQ(host.calls[1].args[0].ToLong(), 57);
  EXPECT_EQ(sent, (std::vector<bool>{true, true}));
  EXPECT_EQ(Run(415, {int32_t{2}}), kRefusedValue);
  EXPECT_EQ(Run(196, {int32_t{-1}}), kRefusedValue);
  EXPECT_EQ(Run(415, {}), 0x2020BECu);

  // The angle is cut to whole degrees, so 45.7 is kept as 45. The refused calls after it must
  // leave that 45 in place.
  ASSERT_EQ(Run(683, {int32_t{1}, 45.7}), 0u);
  EXPECT_EQ(TheDravApp().GetSnapAngle(), 1);
  EXPECT_EQ(TheDravApp().GetSnapAngleDegree(), 45);
  // An empty first argument leaves the switch alone, so this call fails on the angle only.
  EXPECT_EQ(Run(683, {MacroArgValue(), 90.5}), kRefusedValue);
  EXPECT_EQ(Run(683, {int32_t{2}}), kRefusedValue);
  EXPECT_EQ(TheDravApp().GetSnapAngleDegree(), 45);
  // The switch is stored before the angle is checked: a bad angle leaves
  // the new switch in place.
  EXPECT_EQ(Run(683, {int32_t{0}, 91.0}), kRefusedValue);
  EXPECT_EQ(TheDravApp().GetSnapAngle(), 0);
  EXPECT_EQ(TheDravApp().GetSnapAngleDegree(), 45);
}

TEST_F(MacroSpecialFiguresTest, RedrawRepaintsThePanesOnlyWhileUpdatingIsOn) {
  constexpr COLORREF kBlack = 0x000000;
  const FDMPOINT end{middle.x + 160, middle.y};
  ASSERT_EQ(Run(461, {At(middle), At(end)}), 0u);
  for (int32_t number : {148, 149}) {
    SCOPED_TRACE(number);
    TheDravApp().MutableSettings().updating = 1;
    // The pane is wiped before each command, so black pixels found afterwards were painted by that
    // command and are not left over.
    panetest::ClearPane(pane);
    ASSERT_EQ(Run(number, {}), 0u);
    EXPECT_GT(panetest::CountPanePixels(pane, kBlack, middle.x + 80, middle.y), 0);
    // The command still reports success with updating off, yet the wiped pane stays empty. A macro
    // cannot learn from the code whether anything was repainted.
    TheDravApp().MutableSettings().updating = 0;
    panetest::ClearPane(pane);
    ASSERT_EQ(Run(number, {}), 0u);
    EXPECT_EQ(panetest::CountPanePixels(pane, kBlack, middle.x + 80, middle.y), 0);
  }
}

}  // namespace
