// Reference figures through the host, as a user makes and places them: a
// line of the sample page becomes reference figure 1 (the component's EC
// 2054 prepares it, EC 2055 registers it); EC 2057 and a click place a
// reference to it on the free paper, which the shape information reads as
// a reference to master 0; the spacing mode (EC 6081) and a band dragged
// above it push the reference down; three undos (EC 2031) take the space,
// the reference and the master away again. The window is written as
// PNGs and read back with libpng.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HostCore.h"
#include "HostRoad.h"
#include "ReferencePicture.h"
#include "win/Window.h"

namespace {

// A reference figure's shape type in the shape information.
constexpr int32_t kReferenceShapeType = 11;
// A reference figure's kind (the low 5 bits of the kind word at byte 2),
// and where its record keeps its master's number.
constexpr int kReferenceKind = 12;
constexpr size_t kReferenceMasterAt = 8;

// The records of the document's master list (page slot 0), in list order.
std::vector<std::vector<uint8_t>> MasterFigures() {
  HFDM store = nullptr;
  FDMPAGESET pageSet{};
  int page = 0;
  if (!BwFdmSamplePage(&store, &pageSet, &page)) return {};
  return hosttest::PageFigures(-page);
}

// The figures of the page that are reference figures.
std::vector<std::vector<uint8_t>> ReferenceFigures() {
  std::vector<std::vector<uint8_t>> references;
  for (const auto& record : hosttest::PageFigures()) {
    if (record.size() > kReferenceMasterAt + 1 && (record[2] & 0x1F) == kReferenceKind) {
      references.push_back(record);
    }
  }
  return references;
}

using ReferenceRoad = hosttest::RoadTest;

// A property of one of the drawing's objects (EditSetup, ShapeInfo).
int32_t ObjectLong(IScriptObject* drawing, const char16_t* object, const char16_t* name) {
  shared::OwnedScriptValue holder;
  EXPECT_TRUE(shared::GetPropertyByName(drawing, object, &holder));
  IScriptObject* target = holder.GetObject();
  if (!target) return -1;
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(target, name, &value));
  target->Release();
  return value.ToLong();
}

void PutSetup(IScriptObject* drawing, const char16_t* name, const shared::ScriptArg& value) {
  shared::OwnedScriptValue holder;
  ASSERT_TRUE(shared::GetPropertyByName(drawing, u"EditSetup", &holder));
  IScriptObject* setup = holder.GetObject();
  ASSERT_NE(setup, nullptr);
  const shared::ScriptArg* args[] = {&value};
  const BOOL put = shared::PutPropertyByName(setup, name, 1, args);
  setup->Release();
  EXPECT_TRUE(put) << "EditSetup." << static_cast<int>(name[0]);
}

struct Extent {
  int left = INT32_MAX;
  int top = INT32_MAX;
  int right = -1;
  int bottom = -1;
};

// The extent of the pixels in the rows from `from` to before `to`.
Extent ExtentOf(const std::vector<POINT>& pixels, int from, int to) {
  Extent e;
  for (POINT p : pixels) {
    if (p.y < from || p.y >= to) continue;
    e.left = std::min(e.left, static_cast<int>(p.x));
    e.top = std::min(e.top, static_cast<int>(p.y));
    e.right = std::max(e.right, static_cast<int>(p.x));
    e.bottom = std::max(e.bottom, static_cast<int>(p.y));
  }
  return e;
}

// The sample page: a navy line at the top left, a navy circle in the
// purple box in the lower half, free paper below the box.
TEST_F(ReferenceRoad, AMasterIsRegisteredPlacedAndShiftedAndThreeUndosTakeItAllBack) {
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartSampleRoad(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;

  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "reference-road-before.png");
  const std::vector<std::vector<uint8_t>> pageBefore = hosttest::PageFigures();
  const std::vector<std::vector<uint8_t>> listBefore = MasterFigures();
  ASSERT_FALSE(pageBefore.empty());
  ASSERT_TRUE(ReferenceFigures().empty());
  const std::vector<POINT> navy = hosttest::PixelsOf(before, hosttest::kSampleNavy);
  ASSERT_GT(navy.size(), 40u);
  const int half = before.height / 2;
  const Extent line = ExtentOf(navy, 0, half);
  const Extent lower = ExtentOf(navy, half, before.height);
  ASSERT_GT(line.bottom - line.top, 20);

  // The user picks the line and makes it reference figure 1.
  hosttest::Click(hosttest::OnScreen(window, navy.front()));
  ASSERT_EQ(hosttest::SelectedCount(drawing), 1);
  hosttest::ComponentCommand(drawing, 2054);
  PutSetup(drawing, u"RefFigNo", shared::ScriptArg::InitShort(0));
  PutSetup(drawing, u"RefFigRegistMode", shared::ScriptArg::InitShort(1));
  PutSetup(drawing, u"RefFigName", shared::ScriptArg::InitWideString(u"Road"));
  hosttest::ComponentCommand(drawing, 2055);
  ASSERT_EQ(ObjectLong(drawing, u"EditSetup", u"RefFigCount"), 1);

  // A click below the box places a reference to it with its top-left
  // corner there.
  const int gap = 10;
  const int free = lower.bottom + 2 * gap;
  const POINT at{line.left, free + gap};
  ASSERT_LT(at.y + (line.bottom - line.top), before.height - 2 * gap);
  hosttest::ComponentCommand(drawing, 2057);
  hosttest::Click(hosttest::OnScreen(window, at));
  const testsupport::Picture placed =
      hosttest::RedrawnWindowPicture(window, "reference-road-placed.png");
  const std::vector<POINT> placedNavy = hosttest::PixelsOf(placed, hosttest::kSampleNavy);
  const Extent reference = ExtentOf(placedNavy, free, before.height);
  EXPECT_NEAR(reference.left, at.x, 2);
  EXPECT_NEAR(reference.top, at.y, 2);
  EXPECT_NEAR(reference.right - reference.left, line.right - line.left, 2);
  EXPECT_NEAR(reference.bottom - reference.top, line.bottom - line.top, 2);

  // The placed figure is selected: the shape information reads a reference
  // figure showing master 0.
  const std::vector<std::vector<uint8_t>> references = ReferenceFigures();
  ASSERT_EQ(references.size(), 1u);
  EXPECT_EQ(references[0][kReferenceMasterAt] | references[0][kReferenceMasterAt + 1] << 8, 0);
  ASSERT_EQ(hosttest::SelectedCount(drawing), 1);
  hosttest::ComponentCommand(drawing, 6094);
  EXPECT_EQ(ObjectLong(drawing, u"ShapeInfo", u"ShapeType"), kReferenceShapeType);
  EXPECT_EQ(ObjectLong(drawing, u"ShapeInfo", u"ReferOriginNo"), 0);

  // A band 6 pixels high between the box and the reference pushes the
  // reference down by its height and leaves everything above it.
  constexpr int kBandPixels = 6;
  hosttest::ComponentCommand(drawing, 6081);
  const int bandTop = free + gap / 2 - kBandPixels;
  hosttest::Drag(hosttest::OnScreen(window, POINT{before.width / 4, bandTop}),
                 hosttest::OnScreen(window, POINT{before.width * 7 / 10, bandTop + kBandPixels}));
  const testsupport::Picture spaced =
      hosttest::RedrawnWindowPicture(window, "reference-road-spaced.png");
  const std::vector<POINT> spacedNavy = hosttest::PixelsOf(spaced, hosttest::kSampleNavy);
  const Extent above = ExtentOf(spacedNavy, 0, free);
  EXPECT_EQ(above.top, line.top);
  EXPECT_EQ(above.bottom, lower.bottom);
  const Extent shifted = ExtentOf(spacedNavy, free, before.height);
  EXPECT_GE(shifted.top, reference.top + kBandPixels - 1);
  EXPECT_LE(shifted.top, reference.top + kBandPixels + 1);

  for (int undo = 0; undo < 3; ++undo) hosttest::ComponentCommand(drawing, 2031);
  hosttest::ExpectWindowShows(window, before, "reference-road-undone.png");
  EXPECT_EQ(ObjectLong(drawing, u"EditSetup", u"RefFigCount"), 0);
  EXPECT_EQ(hosttest::PageFigures(), pageBefore) << "the page back byte for byte";
  EXPECT_EQ(MasterFigures(), listBefore) << "the master list back byte for byte";

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
