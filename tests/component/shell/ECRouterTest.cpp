// The document's EC member as a macro calls it, over a document with an
// active view: the modes each number starts, the values handed on to the
// commands and modes, the pre-command step and the current-command word.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "objectmodel/attributes/Border.h"
#include "DocumentEventSink.h"
#include "shell/DravDoc.h"
#include "shell/ECRouter.h"
#include "view/EditPane.h"
#include "edit/EffectCommands.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/attributes/Interior.h"
#include "edit/engines/JoinEngine.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/EditSetup.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/MouseModeFactory.h"
#include "interaction/SpecialFigureModes.h"
#include "OleItemFixture.h"
#include "RouteEventSink.h"
#include "figures/CompositeRecord.h"
#include "geometry/FigureMeasure.h"
#include "com/Bstr.h"
#include "shell/DravControlApp.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionModeState.h"
#include "TestSupport.h"
#include "geometry/TraceSmoother.h"
#include "edit/UndoManager.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwoleutl/OleUtlSinks.h"
#include "shared/ByteOrder.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"

namespace {

using membercalls::B;
using membercalls::D;
using membercalls::L;
using membercalls::S;
using membercalls::Value;

constexpr int32_t kEcEmptySelection = 0x2020B21;
constexpr int32_t kEcCommandFailed = 0x2020BC2;
constexpr int32_t kEcImageWithoutSelection = 0x2020E94;

// A line of plane 1 from (x, 0) 100 long.
std::vector<uint8_t> EcLine(int32_t x) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 24, x + 100);
  return r;
}

// A mode that counts what the router tells it.
struct ModeNotices {
  int prepared = 0;
  std::vector<std::pair<int, int32_t>> values;
};
class NoticedMode : public CStandInMouseMode {
 public:
  NoticedMode(CDravDoc* document, int type, ModeNotices* notices)
      : CStandInMouseMode(document, MouseModeSpec{type}), notices_(notices) {}
  void PrepareForCommand() override { ++notices_->prepared; }
  int Step(int number, int32_t value) override {
    notices_->values.emplace_back(number, value);
    return 1;
  }

 private:
  ModeNotices* notices_;
};

// The xbwAttributeChanged events a document fires.
class AttributeSink final : public DocumentEventSink {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id == kEventXbwAttributeChanged) ++fired;
    return S_OK;
  }
  int fired = 0;
};

class ECRouterTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheDravApp().InitComponent(TheDravApp().m_hInstance));
    ActiveViewTest::SetUp();
    doc()->SetActiveView(view);
    page = doc()->GetActiveViewPane()->GetCurrentPage();
    const char* path = std::getenv("BW_LIBRARY_PATH");
    keptPath_ = path ? std::optional<std::string>(path) : std::nullopt;
  }
  void TearDown() override {
    if (keptPath_) {
      setenv("BW_LIBRARY_PATH", keptPath_->c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    ActiveViewTest::TearDown();
    // The program-wide setup objects the modes and puts made go with the
    // component's shutdown, as in a program's run.
    TheDravApp().ExitInstance();
  }

  CDravDoc* doc() const { return doc_->get(); }
  CSelectionManager* manager() const { return doc()->GetSelectionManager(); }

  // EC(number, args...) as a macro calls it; the run-time error, 0 when none.
  int32_t EC(int16_t number, std::vector<Value> args = {}) {
    args.insert(args.begin(), S(number));
    shared::OwnedScriptValue result;
    return membercalls::Call(doc(), u"EC", kSprInvokeMethod, args, &result);
  }
  // A put or a method call on an object the document hands out
  // (InputSetup, EditSetup, Border, Interior); the run-time error.
  int32_t CallOn(const char16_t* getter, const char16_t* name, uint32_t flags,
                 std::vector<Value> args) {
    shared::OwnedScriptValue held;
    EXPECT_EQ(membercalls::Call(doc(), getter, kSprInvokeGet, {}, &held), 0);
    IScriptObject* object = held.GetObject();
    shared::OwnedScriptValue ignored;
    const int32_t error = setupcalls::CallObject(object, name, flags, args, &ignored);
    if (object) object->Release();
    return error;
  }
  void PutOn(const char16_t* getter, const char16_t* name, Value value) {
    ASSERT_EQ(CallOn(getter, name, kSprInvokePut, {value}), 0) << "put failed";
  }

  // n lines 1000 apart on the page; none selected.
  void AddLines(int n) {
    for (int i = 0; i < n; ++i) {
      std::vector<uint8_t> r = EcLine(i * 1000);
      ASSERT_EQ(doc()->AppendFigure(page, r.data()), 1);
    }
  }
  void Select(std::initializer_list<int> figures) {
    manager()->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n : figures) ASSERT_TRUE(manager()->AddToWorkingSelection(page, n));
    manager()->CommitWorkingSelection(1, 1);
    ASSERT_EQ(manager()->GetSelectionCount(CSelectionManager::kCurrentSlot),
              static_cast<int>(figures.size()));
  }
  std::vector<uint8_t> Figure(int n) {
    std::vector<uint8_t> r(32);
    EXPECT_TRUE(doc()->ReadFigure(page, n, r.data(), 32, FDM_PART_WHOLE));
    return r;
  }
  // The page's lines by their start x / 1000.
  std::vector<int> LineOrder() {
    std::vector<int> order;
    for (int n = 0; n < doc()->GetFigureCount(page); ++n) {
      order.push_back(shared::ReadI32LE(Figure(n).data() + 16) / 1000);
    }
    return order;
  }
  void InstallNoticedMode(int type, ModeNotices* notices) {
    ASSERT_EQ(doc()->SwitchInputMode(
                  type, [&](int t) { return std::make_unique<NoticedMode>(doc(), t, notices); }),
              1);
  }
  const MouseModeSpec& CurrentSpec() const {
    const auto* mode = dynamic_cast<const CStandInMouseMode*>(doc()->GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    static const MouseModeSpec kNone{};
    return mode ? mode->GetSpec() : kNone;
  }
  void OfferExtension(bool offered) {
    if (offered) {
      setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
  }
  void PutOnClipboard(const std::vector<std::pair<UINT, std::vector<uint8_t>>>& formats) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [format, bytes] : formats) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
      std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(GlobalLock(block)));
      GlobalUnlock(block);
      SetClipboardData(format, block);
    }
    CloseClipboard();
  }

  int16_t page = 0;

 private:
  std::optional<std::string> keptPath_;
};

TEST_F(ECRouterTest, NumbersStartTheirModes) {
  struct Case {
    int16_t number;
    int mode;
  };
  const Case cases[] = {{4001, 10}, {4004, 14},  {4011, 51}, {4056, 43}, {6045, 82},  {2042, 68},
                        {2043, 69}, {2044, 70},  {2045, 71}, {2046, 72}, {2047, 73},  {2048, 76},
                        {1110, 96}, {702, 95},   {710, 87},  {3001, 77}, {6006, 5},   {6010, 9},
                        {6049, 64}, {6058, 107}, {6088, 99}, {2014, 4},  {10001, 88}, {10008, 93},
                        {5899, 98}, {2092, 2},   {6046, 83}, {6047, 84}, {6048, 106}, {6076, 49},
                        {6077, 59}, {6078, 60},  {6079, 61}, {6084, 56}, {6085, 57}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ASSERT_EQ(EC(c.number), 0);
    EXPECT_EQ(doc()->GetInputModeType(), c.mode);
    EXPECT_EQ(doc()->GetCurrentCommand(), 0);
  }
}

// The placing modes hold the mouse from their start: parts on the active
// pane, reference figures on the focus pane (here the same pane).
// Each has something to place: a line on the scratch page (parts), a
// group of a line as reference figure 0.
TEST_F(ECRouterTest, ThePlacingModesCaptureTheMouseWhenTheyStart) {
  shared::PageSetRecord scratch{};
  ASSERT_NE(doc()->GetScratchPageSet(&scratch, 1), nullptr);
  std::vector<uint8_t> line = EcLine(0);
  ASSERT_EQ(doc()->AppendFigureTo(&scratch, 1, line.data()), 1);
  std::vector<uint8_t> group(shared::kMaxCompositeBytes);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  ASSERT_TRUE(figures::AppendCompositeChild(doc()->GetStore(), group.data(), line.data()));
  ASSERT_EQ(doc()->AppendFigure(0, group.data()), 1);
  doc()->GetEditSetup()->m_refFigNo = 0;
  const std::pair<int16_t, int> cases[] = {{2053, 66}, {2057, 67}};
  for (const auto& [number, mode] : cases) {
    SCOPED_TRACE(number);
    ReleaseCapture();
    ASSERT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(EC(number), 0);
    EXPECT_EQ(doc()->GetInputModeType(), mode);
    EXPECT_EQ(GetCapture(), doc()->GetActiveViewPane()->m_hWnd);
  }
  ReleaseCapture();
}

TEST_F(ECRouterTest, NumbersWithoutActionChangeNothingAndResetTheCommandWord) {
  AddLines(2);
  ASSERT_EQ(EC(2093), 0);
  // A command's error leaves the number in the word: the word is set
  // while a number runs.
  EXPECT_EQ(EC(4019), kEcImageWithoutSelection);
  EXPECT_EQ(doc()->GetCurrentCommand(), 4019);
  for (int16_t number : {4015, 4041, 4998, 999, 1990, 2999, 7000, 9000, 1001, 1109, 1111, 1989}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(EC(number), 0);
    EXPECT_EQ(doc()->GetCurrentCommand(), 0);
    EXPECT_EQ(doc()->GetInputModeType(), 3);
    EXPECT_EQ(doc()->GetFigureCount(page), 2);
  }
}

TEST_F(ECRouterTest, ANumberBeyondSixteenBitsRaisesOverflowBeforeAnythingRuns) {
  ModeNotices notices;
  InstallNoticedMode(1, &notices);
  shared::OwnedScriptValue result;
  // 70000 would be 4464 (a mode number) cut to 16 bits, 6001 + 65536 the
  // move.
  for (int32_t number : {70000, 6001 + 65536}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(membercalls::Call(doc(), u"EC", kSprInvokeMethod, {L(number)}, &result),
              SprErrOverflow);
    EXPECT_EQ(doc()->GetCurrentCommand(), 0);
    EXPECT_EQ(doc()->GetInputModeType(), 1);
    EXPECT_EQ(notices.prepared, 0);
  }
}

TEST_F(ECRouterTest, LockAndUnlockSetAndClearTheLockedBitOfTheSelectedFigures) {
  AddLines(3);
  Select({0, 2});
  ASSERT_EQ(EC(6027), 0);
  EXPECT_EQ(shared::ReadU16LE(Figure(0).data()) & 0x200, 0x200);
  EXPECT_EQ(shared::ReadU16LE(Figure(1).data()) & 0x200, 0);
  EXPECT_EQ(shared::ReadU16LE(Figure(2).data()) & 0x200, 0x200);
  // Locked figures are what the unlock works on.
  Select({0, 2});
  ASSERT_EQ(EC(6028), 0);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(shared::ReadU16LE(Figure(n).data()) & 0x200, 0);
  }
}

TEST_F(ECRouterTest, TheSpecialFigureKindChoosesTheModeAndItsVariant) {
  struct Case {
    int16_t kind;
    bool twoStage;
    bool constrained;
  };
  const Case cases[] = {{17, false, false}, {30, false, true}, {12, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PutOn(u"InputSetup", u"SpecialFigureKind", S(c.kind));
    ASSERT_EQ(EC(4011), 0);
    EXPECT_EQ(doc()->GetInputModeType(), 51);
    const auto* drag = dynamic_cast<const CSpecialFigureDragMode*>(doc()->GetCurrentMode());
    EXPECT_EQ(dynamic_cast<const CTwoStageSpecialFigureMode*>(doc()->GetCurrentMode()) != nullptr,
              c.twoStage);
    EXPECT_EQ(drag != nullptr, !c.twoStage);
    if (drag) EXPECT_EQ(drag->IsConstrained(), c.constrained);
  }
}

TEST_F(ECRouterTest, TheCurrentModeIsToldBefore6001ButNotBefore6006) {
  ModeNotices notices;
  InstallNoticedMode(1, &notices);
  EXPECT_EQ(EC(6001), kEcEmptySelection);
  EXPECT_EQ(notices.prepared, 1);
  EXPECT_EQ(EC(4015), 0);
  EXPECT_EQ(notices.prepared, 1);
  ModeNotices second;
  InstallNoticedMode(1, &second);
  ASSERT_EQ(EC(6006), 0);
  EXPECT_EQ(second.prepared, 0);
  EXPECT_EQ(doc()->GetInputModeType(), 5);
}

TEST_F(ECRouterTest, ThreeCycleStepsBringTheCycleValueBack) {
  const int16_t start = ec_router::GetCycleValue();
  ASSERT_EQ(EC(5063), 0);
  EXPECT_EQ(ec_router::GetCycleValue(), (start + 1) % 3);
  ASSERT_EQ(EC(5063), 0);
  ASSERT_EQ(EC(5063), 0);
  EXPECT_EQ(ec_router::GetCycleValue(), start);
}

TEST_F(ECRouterTest, DrawingOrderValuesGoToMode64AndAreAnsweredOutsideIt) {
  EXPECT_EQ(doc()->RunCommandGroup6000(6050, nullptr), 1);
  ModeNotices notices;
  InstallNoticedMode(64, &notices);
  ASSERT_EQ(EC(6052, {L(7)}), 0);
  ASSERT_EQ(EC(6050), 0);
  EXPECT_EQ(notices.values, (std::vector<std::pair<int, int32_t>>{{6052, 7}, {6050, 1}}));
}

TEST_F(ECRouterTest, JoinTakesTheEditSetupValuesLessOne) {
  AddLines(2);
  PutOn(u"EditSetup", u"JoinMode", S(2));
  PutOn(u"EditSetup", u"JoinArea", S(4));
  PutOn(u"EditSetup", u"JoinPrecise", S(5));
  PutOn(u"EditSetup", u"JoinSmooth", S(2));
  PutOn(u"EditSetup", u"JoinLength", S(3));
  ASSERT_EQ(EC(2098), 0);
  EC(6074);
  TraceSettingsRecord settings{};
  ASSERT_TRUE(doc()->GetTraceSettings(&settings));
  EXPECT_EQ(settings.unitMode, 1);
  EXPECT_EQ(settings.secondMode, 3);
  EXPECT_EQ(settings.precision, 4);
  EXPECT_EQ(settings.smoothness, 1);
  EXPECT_EQ(settings.length, 2);
}

TEST_F(ECRouterTest, RoadAndRailEffectsAreBuiltWithTheirFixedValues) {
  auto road = ec_router::MakeEffectCommand(doc(), 6100);
  auto* r = dynamic_cast<CRoadEffectCommand*>(road.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetWidth(), 2.0);
  EXPECT_EQ(r->GetColour(), 0x808080);
  EXPECT_EQ(r->GetLineStyle(), 1);
  auto rail = ec_router::MakeEffectCommand(doc(), 6101);
  auto* l = dynamic_cast<CRailEffectCommand*>(rail.get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetWidth(), 2.0);
  EXPECT_EQ(l->GetColour(), 0x808080);
  EXPECT_EQ(l->GetTieRatio(), 3);
  auto privateRail = ec_router::MakeEffectCommand(doc(), 6102);
  auto* p = dynamic_cast<CPrivateRailEffectCommand*>(privateRail.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetWidth(), 2.0);
  EXPECT_EQ(p->GetRailWidth(), 0.0);
  EXPECT_EQ(p->GetColour(), 0x808080);
  EXPECT_EQ(p->GetTieRatio(), 1);
  EXPECT_EQ(ec_router::MakeEffectCommand(doc(), 6103), nullptr);
  // The run replaces the selected line by the road at its number.
  AddLines(1);
  ASSERT_EQ(EC(2098), 0);
  EXPECT_EQ(EC(6100), 0);
  EXPECT_EQ(doc()->GetFigureCount(page), 1);
  std::vector<uint8_t> built(shared::kMaxCompositeBytes);
  ASSERT_TRUE(
      doc()->ReadFigure(page, 0, built.data(), shared::kMaxCompositeBytes, FDM_PART_WHOLE));
  EXPECT_EQ(figures::RecordKindOf(built.data()), shared::FigureKind::Composite);
}

TEST_F(ECRouterTest, MoveTakesTheInputPlaneOnlyWhenSelectMovePlaneIs2) {
  activePane->SetInputPlaneMask(shared::PlaneBit(3));
  ASSERT_EQ(activePane->GetInputPlaneNumber(), 3);
  struct Case {
    int16_t selectMovePlane;
    int plane;
  };
  for (const Case c : {Case{1, 1}, Case{2, 3}}) {
    SCOPED_TRACE(c.selectMovePlane);
    while (doc()->GetFigureCount(page) > 0) doc()->DeleteFigure(page, 0);
    AddLines(1);
    Select({0});
    PutOn(u"EditSetup", u"SelectMovePlane", S(c.selectMovePlane));
    ASSERT_EQ(CallOn(u"EditSetup", u"SetMove", kSprInvokeMethod,
                     {B(false), S(0), S(1), B(false), B(true), D(0), D(0), D(10.0), D(0)}),
              0);
    ASSERT_EQ(EC(6001), 0);
    const std::vector<uint8_t> moved = Figure(0);
    EXPECT_EQ(moved[0], c.plane);
    EXPECT_EQ(shared::ReadI32LE(moved.data() + 16), 400);
  }
}

TEST_F(ECRouterTest, OrderNumbersRunTheirDrawingOrderModes) {
  struct Case {
    int16_t number;
    int32_t error;
    std::vector<int> order;
  };
  // One place forward or backward takes one figure; out of the marked
  // block finds no marked figure; into it the two selected figures go.
  const Case cases[] = {{6041, 0x2020B35, {0, 1, 2, 3, 4}}, {6042, 0x2020B35, {0, 1, 2, 3, 4}},
                        {6043, 0, {0, 2, 4, 1, 3}},         {6044, 0, {1, 3, 0, 2, 4}},
                        {6039, 0x2020D4D, {0, 1, 2, 3, 4}}, {6040, 0, {1, 3, 0, 2, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    while (doc()->GetFigureCount(page) > 0) doc()->DeleteFigure(page, 0);
    AddLines(5);
    Select({1, 3});
    EXPECT_EQ(EC(c.number), c.error);
    EXPECT_EQ(LineOrder(), c.order);
  }
}

TEST_F(ECRouterTest, PendingAttributesWithASelectionAreOnlyDeferred) {
  AddLines(1);
  Select({0});
  AttributeSink* sink = new AttributeSink;
  IOleObject* object = nullptr;
  doc()->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  doc()->SetAttributeNotices(0);
  PutOn(u"Border", u"Color", L(0x123456));
  PutOn(u"Interior", u"FillStyle", S(2));
  ASSERT_EQ(doc()->GetPendingAttributeChanges(), 0x11u);
  ASSERT_EQ(doc()->GetAttributeNotices(), 0);
  const int firedWithSelection = sink->fired;
  ASSERT_EQ(EC(10100), 0);
  EXPECT_EQ(doc()->GetAttributeNotices(), CDravDoc::kNoticeLines | CDravDoc::kNoticeFills);
  EXPECT_EQ(sink->fired, firedWithSelection);
  EXPECT_EQ(doc()->GetPendingAttributeChanges(), 0u);

  manager()->ClearSlot(CSelectionManager::kCurrentSlot);
  doc()->SetAttributeNotices(0);
  PutOn(u"Border", u"Color", L(0x654321));
  PutOn(u"Interior", u"FillStyle", S(1));
  const int firedBefore = sink->fired;
  ASSERT_EQ(EC(10100), 0);
  EXPECT_EQ(sink->fired, firedBefore + 1);
  EXPECT_EQ(doc()->GetChangeBorder()->m_color, 0x654321u);
  EXPECT_EQ(doc()->GetChangeInterior()->m_fillStyle, 1);
  EXPECT_EQ(doc()->GetPendingAttributeChanges(), 0u);
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
}

TEST_F(ECRouterTest, PasteAsPictureChoosesItsCommandByTheClipboard) {
  std::vector<uint8_t> dib(40 + 4, 0);
  shared::PutU32LE(dib.data(), 40);
  shared::PutI32LE(dib.data() + 4, 1);
  shared::PutI32LE(dib.data() + 8, 1);
  shared::PutU16LE(dib.data() + 12, 1);
  shared::PutU16LE(dib.data() + 14, 24);
  const UINT frameData = RegisterClipboardFormatW(u"Dravik枠データ");
  // A bitmap alone is pasted the plain way, which finds nothing to paste
  // and beeps (not built yet: waits for the clipboard data source).
  PutOnClipboard({{CF_DIB, dib}});
  unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(EC(2027), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  // With the frame data the bitmap goes to the snapshot paste, which does
  // not convert a bitmap (not built yet: waits for the graphics library's
  // DIB conversion).
  PutOnClipboard({{frameData, {1, 2, 3, 4}}, {CF_DIB, dib}});
  beeps = BwMessageBeepCount();
  EXPECT_EQ(EC(2027), kEcCommandFailed);
  EXPECT_EQ(BwMessageBeepCount(), beeps);
  // Frame data alone goes the plain way, which reads it as a document:
  // these four bytes are none, so the paste beeps and fails.
  PutOnClipboard({{frameData, {1, 2, 3, 4}}});
  EXPECT_EQ(EC(2027), kEcCommandFailed);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
}

// A paste of the component's own figures (a native document in document
// memory, its line on a page of its own) adds them at the centre of the
// pane's visible area, selected, in one undo group of category 52; with
// nothing it can paste on the clipboard it beeps and opens no group.
TEST_F(ECRouterTest, PasteAddsTheClipboardsOwnFiguresAtTheVisibleCentre) {
  AddLines(1);
  CUndoManager* undo = doc()->GetUndoManager();
  undo->ClearAll();
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(EC(2023), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(undo->GetHistoryCount(), 0);

  shared::PageSetRecord source{};
  ASSERT_EQ(doc()->CreatePageSet(&source, doc()->GetPageCount(), doc()->GetBackPageCount()), 1);
  std::vector<uint8_t> line = EcLine(0);
  shared::PutI32LE(line.data() + 24, 400);
  shared::PutI32LE(line.data() + 28, 200);
  ASSERT_EQ(doc()->AppendFigureTo(&source, doc()->GetFirstPageIndex() + 3, line.data()), 1);
  HGLOBAL block = nullptr;
  ASSERT_EQ(
      FigureRecordTool(doc()->GetStore()).WriteFiguresToGlobal(ToStorePageSet(source), &block), 1);
  doc()->FreePageSet(&source);
  ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(TheDravApp().GetClipboardFormat(DravClipboardFormat::NativeDocument), block);
  CloseClipboard();

  ASSERT_EQ(EC(2023), 0);
  ASSERT_EQ(doc()->GetFigureCount(page), 2);
  const FDMRECT visible = doc()->GetActiveViewPane()->GetVisibleDocRect();
  const int32_t x = (visible.left + visible.right) / 2;
  const int32_t y = (visible.top + visible.bottom) / 2;
  const std::vector<uint8_t> pasted = Figure(1);
  EXPECT_EQ(shared::ReadI32LE(pasted.data() + 16), x - 200);
  EXPECT_EQ(shared::ReadI32LE(pasted.data() + 20), y - 100);
  EXPECT_EQ(shared::ReadI32LE(pasted.data() + 24), x + 200);
  EXPECT_EQ(shared::ReadI32LE(pasted.data() + 28), y + 100);
  EXPECT_EQ(manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  EXPECT_NE(manager()->FindItem(CSelectionManager::kCurrentSlot, 1), nullptr);
  EXPECT_EQ(undo->GetHistoryCount(), 1);
  ASSERT_NE(undo->GetMainList()->GetUndoHead(), nullptr);
  EXPECT_EQ(undo->GetMainList()->GetUndoHead()->GetCategory(), 52);
  undo->Undo(0);
  EXPECT_EQ(doc()->GetFigureCount(page), 1);
}

TEST_F(ECRouterTest, PasteAsPictureRaisesWhenTheClipboardCannotBeOpened) {
  std::mutex lock;
  std::condition_variable changed;
  bool opened = false;
  bool done = false;
  std::thread holder([&] {
    OpenClipboard(nullptr);
    std::unique_lock held(lock);
    opened = true;
    changed.notify_all();
    changed.wait(held, [&] { return done; });
    CloseClipboard();
  });
  {
    std::unique_lock held(lock);
    changed.wait(held, [&] { return opened; });
  }
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(EC(2027), kEcCommandFailed);
  EXPECT_EQ(BwMessageBeepCount(), beeps);
  {
    std::lock_guard held(lock);
    done = true;
  }
  changed.notify_all();
  holder.join();
}

TEST_F(ECRouterTest, DeleteRemovesTheSelectedFiguresAndNeedsASelection) {
  AddLines(3);
  EXPECT_EQ(EC(2011), kEcEmptySelection);
  EXPECT_EQ(doc()->GetFigureCount(page), 3);
  Select({0, 2});
  ASSERT_EQ(EC(2011), 0);
  EXPECT_EQ(LineOrder(), (std::vector<int>{1}));
}

// A rotation (6003) of a stored measure line writes its settings block
// anew; the other attached blocks of the record stay in the store in the
// order they were stored in (3 and 2 before the settings block, 6 after
// it), byte for byte.
TEST_F(ECRouterTest, RotatingAMeasureLineKeepsItsOtherAttachedBlocksInTheirOrder) {
  constexpr int kChainStartAt = 14;
  constexpr int kChainSizeAt = 16;
  constexpr uint16_t kSettingsBlock = 5;
  CMLineSetup setup;
  setup.m_measureLineType = figures::kMeasureHorizontal;
  CMeasureLineFigure figure;
  figure.SetDocument(doc());
  figure.ApplySetup(setup, true);
  figure.SetPoint(0, {0, 0});
  figure.SetPoint(1, {4000, 0});
  figure.ComputeValue({4000, 0});
  figure.SetInputPoint(1, 0, 2000, -2000);
  figure.SetInputPoint(2, 0, 2000, -2000);
  ASSERT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  // The record with blocks 3 and 2 before its settings block and 6 after.
  const uint8_t* built = figure.GetRecord();
  const uint16_t start = shared::ReadU16LE(built + kChainStartAt);
  const uint16_t size = shared::ReadU16LE(built + kChainSizeAt);
  const std::vector<uint8_t> third = {3, 0, 8, 0, 'c', 'c', 'c', 'c'};
  const std::vector<uint8_t> second = {2, 0, 8, 0, 'b', 'b', 'b', 'b'};
  const std::vector<uint8_t> sixth = {6, 0, 8, 0, 'f', 'f', 'f', 'f'};
  std::vector<uint8_t> record(built, built + start);
  for (const auto* block : {&third, &second})
    record.insert(record.end(), block->begin(), block->end());
  record.insert(record.end(), built + start, built + start + size);
  record.insert(record.end(), sixth.begin(), sixth.end());
  shared::PutU16LE(record.data() + kChainSizeAt, static_cast<uint16_t>(size + 24));
  shared::PutU16LE(record.data() + figures::kLengthAt, static_cast<uint16_t>(record.size()));
  ASSERT_EQ(doc()->AppendFigure(page, record.data()), 1);
  Select({0});

  ASSERT_EQ(EC(6003), 0);

  std::vector<uint8_t> stored(CDravDoc::kFigureRecordBytes, 0);
  ASSERT_TRUE(
      doc()->ReadFigure(page, 0, stored.data(), static_cast<int>(stored.size()), FDM_PART_WHOLE));
  const uint16_t storedStart = shared::ReadU16LE(stored.data() + kChainStartAt);
  const uint16_t storedEnd = storedStart + shared::ReadU16LE(stored.data() + kChainSizeAt);
  std::vector<std::vector<uint8_t>> chain;
  for (uint16_t at = storedStart; at + 4 <= storedEnd;) {
    const uint16_t length = shared::ReadU16LE(stored.data() + at + 2);
    ASSERT_GE(length, 4);
    chain.emplace_back(stored.begin() + at, stored.begin() + at + length);
    at = static_cast<uint16_t>(at + length);
  }
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[0], third);
  EXPECT_EQ(chain[1], second);
  EXPECT_EQ(shared::ReadU16LE(chain[2].data()), kSettingsBlock);
  EXPECT_EQ(chain[3], sixth);
}

// An embedded object shown in place in a window of the view: IOleObject
// noting its closes, and IOleInPlaceObject answering that window.
class InPlacePart : public com::SimpleUnknown<IOleInPlaceObject, IID_IOleInPlaceObject> {
 public:
  explicit InPlacePart(HWND window) : window_(window) {}
  HRESULT GetWindow(HWND* window) override {
    *window = window_;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT UIDeactivate() override { return S_OK; }
  HRESULT SetObjectRects(LPCRECT, LPCRECT) override { return S_OK; }

 private:
  HWND window_;
};
class InPlaceObject : public ole_item_test::StandInObject {
 public:
  InPlaceObject(std::function<void()> onClose, HWND window)
      : StandInObject(std::move(onClose)), inPlace_(new InPlacePart(window)) {}
  ~InPlaceObject() override { inPlace_->Release(); }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow) {
      inPlace_->AddRef();
      *object = static_cast<IOleInPlaceObject*>(inPlace_);
      return S_OK;
    }
    return StandInObject::QueryInterface(iid, object);
  }

 private:
  InPlacePart* inPlace_;
};

// Clearing every page (2013) first closes the embedded objects shown in the
// active view, as the view closes them (the item is not being updated at
// the close), and only then marks the items removed; the commit then takes
// the items away with the pages.
TEST_F(ECRouterTest, ClearingAllPagesClosesTheItemsOfTheActiveView) {
  CDravItemContainer* items = doc()->GetItemContainer();
  COleUtlItem* item = items->NewEmbedItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  // The object shows in the active pane, a window of the view.
  HWND shown = activePane->m_hWnd;
  std::vector<bool> updating;
  auto* object =
      new InPlaceObject([&] { updating.push_back(OleItemHasFlags(item, ItemUpdating)); }, shown);
  static_cast<COleUtlClientItem*>(item)->SetObject(object);
  object->Release();
  AddLines(1);
  paste_frame::Record frame = ole_item_test::FrameRecord(item->GetItemNumber());
  ASSERT_EQ(doc()->AppendFigure(page, frame.data()), 1);
  SetOleItemFrameLocation(item, page, 1);

  ASSERT_EQ(EC(2013), 0);

  ASSERT_FALSE(updating.empty());
  EXPECT_FALSE(updating.front()) << "closed by the view's walk before the removal";
  EXPECT_EQ(doc()->GetFigureCount(page), 0);
  // The item is withdrawn; the clearing's undo keeps it until the undo
  // history goes.
  EXPECT_FALSE(OleItemHasFlags(item, ItemPresent));
  ASSERT_TRUE(items->Contains(item));
  doc()->GetUndoManager()->ClearAll();
  EXPECT_FALSE(items->Contains(item));
}

// The select-and-edit numbers set the edit operations that the figure
// press handler allows (1 vertices, 2 Bezier control points, 4 arc ends, 8
// moving figures, 16 the notice after each selection change) and start
// their mode; 6011 outside macro modes 1 and 2 changes neither (it only
// notifies the host of the failure, and outside the host's notify mode
// there is no one to tell).
TEST_F(ECRouterTest, SelectAndEditNumbersSetTheEditOperationsThePressHandlerReads) {
  struct Case {
    int16_t number;
    int32_t macroMode;
    uint16_t operations;
    int mode;
  };
  const Case cases[] = {
      {2091, 1, 16, 1}, {6011, 1, 1, 3}, {6011, 2, 15, 3},
      {6012, 0, 2, 3},  {6013, 0, 4, 3}, {6011, 0, 0, 2},
  };
  const uint16_t kept = GetSelectionModeState();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " in macro mode " << c.macroMode);
    ASSERT_EQ(doc()->SetInputMode(2), 1);
    SetSelectionModeState(0);
    PutOn(u"EditSetup", u"MacroMode", L(c.macroMode));
    ASSERT_EQ(EC(c.number), 0);
    EXPECT_EQ(GetSelectionModeState(), c.operations);
    EXPECT_EQ(doc()->GetInputModeType(), c.mode);
  }
  PutOn(u"EditSetup", u"MacroMode", L(0));
  SetSelectionModeState(kept);
}

TEST_F(ECRouterTest, ImageFromFiguresWithoutASelectionRaises0x2020E94) {
  AddLines(1);
  EXPECT_EQ(EC(4019), kEcImageWithoutSelection);
  EXPECT_EQ(doc()->GetFigureCount(page), 1);
}

TEST_F(ECRouterTest, TheExtensionGetsThePageSetWordsAndIsOptional) {
  using Probe = int (*)(uint32_t*);
  OfferExtension(false);
  EXPECT_EQ(EC(750), 0);
  OfferExtension(true);
  HMODULE held = LoadLibraryW(u"ENLARGE.DLL");
  ASSERT_NE(held, nullptr);
  const auto probe = reinterpret_cast<Probe>(GetProcAddress(held, "BwEnlargeProbe"));
  ASSERT_NE(probe, nullptr);
  const int before = probe(nullptr);
  EXPECT_EQ(EC(750), 0);
  std::array<uint32_t, 4> words{};
  EXPECT_EQ(probe(words.data()), before + 1);
  const shared::PageSetRecord& pageSet = doc()->GetPageSet();
  EXPECT_EQ(words, (std::array<uint32_t, 4>{pageSet.blocks[0], pageSet.blocks[1], pageSet.blocks[2],
                                            pageSet.blocks[3]}));
  FreeLibrary(held);
}

}  // namespace

namespace {

// A sink connected to the document's events for the length of a test.
class ConnectedSink {
 public:
  explicit ConnectedSink(CDravDoc* doc) : sink(new RouteEventSink) {
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    EXPECT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &cookie_), S_OK);
  }
  ~ConnectedSink() {
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink->Release();
  }
  const RouteEvent* Last(DISPID id) const {
    for (auto it = sink->events.rbegin(); it != sink->events.rend(); ++it) {
      if (it->id == id) return &*it;
    }
    return nullptr;
  }

  RouteEventSink* sink;

 private:
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

// A composite holding one line, with the group name, group text and figure
// macro given (an empty value leaves its block out).
std::vector<uint8_t> EcGroup(HFDM store, const std::string& name, const std::string& text,
                             const std::string& figureMacro) {
  std::vector<uint8_t> group(shared::kMaxCompositeBytes);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  std::vector<uint8_t> line = EcLine(0);
  EXPECT_TRUE(figures::AppendCompositeChild(store, group.data(), line.data()));
  std::string paddedName = name;
  paddedName.resize(16, '\0');
  const std::pair<int, std::string> blocks[] = {
      {1, name.empty() ? "" : paddedName}, {2, text}, {3, figureMacro}};
  for (const auto& [key, bytes] : blocks) {
    if (bytes.empty()) continue;
    EXPECT_TRUE(figures::SetAttachedBlock(
        store, group.data(), key, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
  }
  return group;
}

}  // namespace

// 2037 adds the current length to the total, 2038 subtracts it and 2039
// clears the total, each answered with the Measure texts; outside the
// measuring mode (65) they change nothing.
TEST_F(ECRouterTest, MeasuringNumbersActOnTheTotalOnlyInTheMeasuringMode) {
  PutOn(u"EditSetup", u"MeasureMode", S(1));
  ConnectedSink events(doc());
  const MeasureValues& values = doc()->GetApp()->GetMeasureValues();
  ASSERT_EQ(EC(2036), 0);
  ASSERT_EQ(doc()->GetInputModeType(), 65);
  ASSERT_EQ(EC(2039), 0);
  ASSERT_EQ(values.totalLength, 0);
  const std::vector<uint8_t> line = EcLine(0);
  CFigureMeasure measure(doc());
  ASSERT_EQ(measure.MeasureLength(line.data()), 1);
  ASSERT_EQ(values.currentLength, 100);

  ASSERT_EQ(EC(2092), 0);
  events.sink->Clear();
  for (int16_t number : {2037, 2038, 2039}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(EC(number), 0);
    EXPECT_EQ(values.totalLength, 0);
  }
  EXPECT_EQ(events.sink->CountOf(kEventMeasure), 0u);

  // Starting the mode sets the results to 0: the line is measured again.
  ASSERT_EQ(EC(2036), 0);
  ASSERT_EQ(values.currentLength, 0);
  ASSERT_EQ(measure.MeasureLength(line.data()), 1);
  struct Step {
    int16_t number;
    int32_t total;
  };
  for (const Step& step : {Step{2037, 100}, Step{2037, 200}, Step{2038, 100}, Step{2039, 0}}) {
    SCOPED_TRACE(step.number);
    events.sink->Clear();
    EXPECT_EQ(EC(step.number), 0);
    EXPECT_EQ(values.totalLength, step.total);
    ASSERT_EQ(events.sink->CountOf(kEventMeasure), 2u);
    const RouteEvent& total = events.sink->events.back();
    EXPECT_EQ(total.args[0].lVal, 1);
    EXPECT_EQ(total.args[1].lVal, 2);
  }
}

// 2040 reports the current selection with Select and its count.
TEST_F(ECRouterTest, TheSelectionReportFiresSelectWithTheCount) {
  AddLines(3);
  Select({0, 2});
  ConnectedSink events(doc());
  EXPECT_EQ(EC(2040), 0);
  const RouteEvent* select = events.Last(CDravDoc::kEventSelect);
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->args[0].lVal, 2);

  manager()->ClearSlot(CSelectionManager::kCurrentSlot);
  events.sink->Clear();
  EXPECT_EQ(EC(2040), 0);
  select = events.Last(CDravDoc::kEventSelect);
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->args[0].lVal, 0);
}

// 6069 reads the only selected group's name and text into the edit setup.
TEST_F(ECRouterTest, TheGroupNumberReadsTheSelectedGroupsNameAndText) {
  std::vector<uint8_t> group = EcGroup(doc()->GetStore(), "Gate", "North side", "");
  ASSERT_EQ(doc()->AppendFigure(page, group.data()), 1);
  Select({0});
  ASSERT_EQ(EC(6069), 0);
  EXPECT_EQ(doc()->GetEditSetup()->m_groupName, "Gate");
  EXPECT_EQ(doc()->GetEditSetup()->m_groupText, "North side");
}

// 10110 asks the host, figure by figure, to run the figure macros of the
// selected figures that carry one.
TEST_F(ECRouterTest, TheFigureMacroNumberFiresEachSelectedFiguresMacro) {
  const std::string macros[] = {"First", "", "Third"};
  for (const std::string& macro : macros) {
    std::vector<uint8_t> group = EcGroup(doc()->GetStore(), "", "", macro);
    ASSERT_EQ(doc()->AppendFigure(page, group.data()), 1);
  }
  Select({0, 1, 2});
  ConnectedSink events(doc());
  EXPECT_EQ(EC(10110), 0);
  std::vector<std::u16string> fired;
  for (const RouteEvent& event : events.sink->events) {
    if (event.id != kEventXbwRequireFigMacro) continue;
    EXPECT_EQ(event.args[0].lVal, 1);
    fired.emplace_back(com::BstrView(event.args[1].bstrVal));
  }
  // In selection order, which the selection keeps, not the figures'.
  std::sort(fired.begin(), fired.end());
  EXPECT_EQ(fired, (std::vector<std::u16string>{u"First", u"Third"}));
}
