// Paste frames: their rectangles, the one-pixel rule of a transform, the
// information they give about their OLE item and the opening of the item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/FigureObjectFactory.h"
#include "figures/FrameItem.h"
#include "figures/PasteFrameFigure.h"
#include "RecordBuilders.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using namespace figtest;

constexpr uint32_t kItemNumber = 7;

// An OLE item as a paste frame sees it, recording what it is asked to do.
// Its active pane shows 10 document units a pixel.
class TestItem : public IFrameItem {
 public:
  int32_t GetItemKind() const override { return kind; }
  int GetFrameKind() const override { return frameKind; }
  bool IsLinkItem() const override { return frameKind == kFrameOleItemType16; }
  bool IsLinkLocked() const override { return linkLocked; }
  std::u16string GetLinkFileName() const override { return linkFile; }
  std::u16string GetUserTypeName() const override { return u"図面ドキュメント"; }
  bool GetPropertyText(std::u16string_view name, std::u16string* out) override {
    asked.emplace_back(name);
    if (name == u"FileName") *out = u"Z:\\movies\\clip.avi";
    if (name == u"PICTURE") *out = u"photo.bmp";
    return true;
  }
  bool QueryPictureControlState(int32_t* value, int32_t* answer) override {
    if (!pictureInterface) return false;
    *value = pictureValue;
    *answer = 0;
    return true;
  }
  bool GetNaturalSize(int32_t* width, int32_t* height) override {
    *width = 2500;  // 1000 document units
    *height = 5000;
    return true;
  }
  void DoVerb(int verb) override { verbs.push_back(verb); }
  bool Activate(int verb) override {
    activations.push_back(verb);
    return activates;
  }
  bool DocToClientX(int32_t x, int32_t* client) override { return Pixel(x, client); }
  bool DocToClientY(int32_t y, int32_t* client) override { return Pixel(y, client); }
  bool ClientToDocLengthX(int32_t pixels, int32_t* length) override {
    *length = pixels * kUnitsPerPixel;
    return true;
  }
  bool ClientToDocLengthY(int32_t pixels, int32_t* length) override {
    *length = pixels * kUnitsPerPixel;
    return true;
  }

  static constexpr int32_t kUnitsPerPixel = 10;
  int32_t kind = 256;
  int frameKind = kFrameOleOther;
  bool linkLocked = false;
  std::u16string linkFile;
  bool pictureInterface = true;
  int32_t pictureValue = 2;
  bool activates = true;
  std::vector<std::u16string> asked;
  std::vector<int> verbs;
  std::vector<int> activations;

 private:
  static bool Pixel(int32_t v, int32_t* client) {
    *client = v / kUnitsPerPixel;
    return true;
  }
};

// A document whose item 7 is the test item, selected, with an active view.
class PasteDocument : public TestFigureDocument {
 public:
  IFrameItem* FindFrameItem(uint32_t number) override {
    return number == kItemNumber && hasItem ? &item : nullptr;
  }
  IFrameItem* GetSelectedFrameItem() override { return hasItem ? &item : nullptr; }
  bool HasActiveView() override { return hasView; }
  bool IsViewCommandProhibited(uint32_t operation) override {
    return prohibited && operation == 0x202003F;
  }
  bool IsSlideShowOn() override { return slideShow; }
  int GetEmbeddedControlsWord() override { return controlsWord; }
  void UpdateEmbeddedControls(int flag) override { controlUpdates.push_back(flag); }
  void SetSlidePlayState(int state) override { playState = state; }
  void HideSelection() override { ++selectionHidden; }

  TestItem item;
  bool hasItem = true;
  bool hasView = true;
  bool prohibited = false;
  bool slideShow = false;
  int controlsWord = 0;
  std::vector<int> controlUpdates;
  int playState = 0;
  int selectionHidden = 0;
};

class PasteFrameFigureTest : public testing::Test {
 protected:
  // Frame rectangle 1000-3000 x 2000-2600 at 14, bounds wider at 30.
  std::unique_ptr<CFigureObject> Frame(FDMRECT frame = {1000, 2000, 3000, 2600},
                                       FDMRECT bounds = {900, 1900, 3100, 2700}) {
    Bytes r = Raw(13, 92);
    const int32_t sides[] = {frame.left,  frame.top,  frame.right,  frame.bottom,
                             bounds.left, bounds.top, bounds.right, bounds.bottom};
    for (int i = 0; i < 8; ++i) shared::PutI32LE(r.data() + 14 + 4 * i, sides[i]);
    shared::PutU32LE(r.data() + 84, kItemNumber);
    auto figure = CreateFigureObjectFromRecord(&document_, r.data());
    EXPECT_NE(figure, nullptr);
    return figure;
  }
  CPasteFrameFigure* Paste(const std::unique_ptr<CFigureObject>& f) {
    return static_cast<CPasteFrameFigure*>(f.get());
  }
  // The error an activation raises, 0 when none.
  uint32_t ActivationError(CFigureObject* frame) {
    try {
      frame->Activate();
    } catch (const CSprException& e) {
      return static_cast<uint32_t>(e.Number());
    }
    return 0;
  }

  PasteDocument document_;
};

TEST_F(PasteFrameFigureTest, HandlesAreTheBoundsAndSnappingTheFrame) {
  auto frame = Frame();
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(frame->GetHandlePoints(&points, &count));
  ASSERT_EQ(count, 4);
  EXPECT_EQ(points[0].x, 900);
  EXPECT_EQ(points[0].y, 1900);
  EXPECT_EQ(points[2].x, 3100);
  EXPECT_EQ(points[2].y, 2700);
  EXPECT_EQ(frame->IsDrawnShape(), 0);
  // At the exact centre the left/top corner of the frame rectangle.
  FDMPOINT out{};
  ASSERT_TRUE(frame->GetNearestEndPoint(&out, {2000, 2300}));
  EXPECT_EQ(out.x, 1000);
  EXPECT_EQ(out.y, 2000);
  ASSERT_TRUE(frame->GetNearestEndPoint(&out, {2001, 2301}));
  EXPECT_EQ(out.x, 3000);
  EXPECT_EQ(out.y, 2600);
  // The middle of the nearer side, a foot on the side, a corner beyond it.
  ASSERT_TRUE(frame->GetMidPoint(&out, {2900, 2590}));
  EXPECT_EQ(out.x, 2000);
  EXPECT_EQ(out.y, 2600);
  ASSERT_TRUE(frame->GetNearestPoint(&out, {2900, 2590}));
  EXPECT_EQ(out.x, 2900);
  EXPECT_EQ(out.y, 2600);
  ASSERT_TRUE(frame->GetNearestPoint(&out, {3500, 2620}));
  EXPECT_EQ(out.x, 3000);
  EXPECT_EQ(out.y, 2600);
}

// A stored frame near the ends of the coordinate range: centres and
// distances are taken without overflowing.
TEST_F(PasteFrameFigureTest, FramesAtTheEdgeOfTheRangeSnapWithoutOverflow) {
  constexpr int32_t kHigh = 2147483000;
  auto frame = Frame({kHigh, kHigh, kHigh + 600, kHigh + 600});
  FDMPOINT out{};
  ASSERT_TRUE(frame->GetNearestEndPoint(&out, {kHigh + 400, kHigh + 100}));
  EXPECT_EQ(out.x, kHigh + 600);
  EXPECT_EQ(out.y, kHigh);
  ASSERT_TRUE(frame->GetMidPoint(&out, {kHigh + 10, kHigh + 200}));
  EXPECT_EQ(out.x, kHigh);
  EXPECT_EQ(out.y, kHigh + 300);
  // Far on the other side of the range the distances exceed 32 bits: the
  // top side is nearer, its foot lies beyond it, so the corner answers.
  ASSERT_TRUE(frame->GetNearestPoint(&out, {-2147483000, kHigh + 200}));
  EXPECT_EQ(out.x, kHigh);
  EXPECT_EQ(out.y, kHigh);
}

TEST_F(PasteFrameFigureTest, SqueezedFrameKeepsOnePixel) {
  auto frame = Frame({1000, 2000, 3000, 2600}, {1000, 2000, 3000, 2600});
  // Squeezed to 2 units wide: less than one pixel of 10 units.
  FDMMATRIX squeeze{0.001, 0, 999, 0, 1, 0, 0.001, 1, 0};
  ASSERT_TRUE(frame->Transform(&squeeze));
  const uint8_t* r = frame->GetRecord();
  const int32_t left = shared::ReadI32LE(r + 30), right = shared::ReadI32LE(r + 38);
  EXPECT_EQ(shared::ReadI32LE(r + 14), left);
  EXPECT_GT(right - left, 0);
  EXPECT_NE(left / TestItem::kUnitsPerPixel, right / TestItem::kUnitsPerPixel);
  EXPECT_EQ(shared::ReadI32LE(r + 22), right);
  // The height was not squeezed and keeps its size.
  EXPECT_EQ(shared::ReadI32LE(r + 42) - shared::ReadI32LE(r + 34), 600);
}

TEST_F(PasteFrameFigureTest, SubKindsAndNamesByTheItem) {
  struct Case {
    int frameKind;
    int16_t subKind;
    const char16_t* name;
    const char16_t* app;
    const char16_t* file;
  } cases[] = {
      {'0', 1, u"ｵﾌﾞｼﾞｪｸﾄ枠", u"図面ドキュメント", u"なし"},
      {'4', 1, u"ｵﾌﾞｼﾞｪｸﾄ枠", u"図面ドキュメント", u"なし"},
      {'.', 1, u"ｵﾌﾞｼﾞｪｸﾄ枠", u"図面ドキュメント", u"plan.bdd"},
      {'2', 2, u"画像枠", u"", u"photo.bmp"},
      {'6', 3, u"ｸﾞﾗﾌ枠", u"", u""},
      {':', 4, u"ﾃﾛｯﾌﾟ枠", u"", u""},
      {'8', 5, u"ﾋﾞﾃﾞｵ枠", u"", u"Z:\\movies\\clip.avi"},
  };
  auto frame = Frame();
  document_.item.linkFile = u"C:\\work\\drawings\\plan.bdd";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.frameKind));
    document_.item.frameKind = c.frameKind;
    CShapeInfo info;
    ASSERT_EQ(frame->FillInfo(&info, CFigureObject::kInfoAll), 1);
    EXPECT_EQ(info.m_shapeType, 12);
    EXPECT_EQ(info.m_embedType, c.subKind);
    EXPECT_EQ(info.m_embedTypeName, c.name);
    EXPECT_EQ(info.m_embedAppName, c.app);
    EXPECT_EQ(info.m_embedFileName, c.file);
  }
  // The movie control's file is its property "FileName".
  EXPECT_EQ(document_.item.asked.back(), u"FileName");
  // Without an item: -1 and no name; without a view no application.
  document_.hasItem = false;
  CShapeInfo info;
  ASSERT_EQ(frame->FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_embedType, -1);
  EXPECT_TRUE(info.m_embedTypeName.empty());
  document_.hasView = false;
  EXPECT_EQ(Paste(frame)->GetEmbedAppName(), u"なし");
}

TEST_F(PasteFrameFigureTest, StaticAndCompoundItemsAreNotActivated) {
  auto frame = Frame();
  const std::vector<uint8_t> before(frame->GetRecord(), frame->GetRecord() + 92);
  for (int32_t kind : {1, 2}) {
    document_.item.kind = kind;
    EXPECT_EQ(ActivationError(frame.get()), 0x2020B19u) << kind;
  }
  EXPECT_TRUE(document_.item.activations.empty());
  EXPECT_EQ(document_.selectionHidden, 0);
  EXPECT_EQ(std::vector<uint8_t>(frame->GetRecord(), frame->GetRecord() + 92), before);
}

TEST_F(PasteFrameFigureTest, ActivationPaths) {
  auto frame = Frame();
  // An embedded object opens with verb 0, a chart with -1.
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  document_.item.frameKind = '6';
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  EXPECT_EQ(document_.item.activations, (std::vector<int>{0, -1}));
  EXPECT_EQ(document_.selectionHidden, 2);
  // A failed activation is 0x2020B1A.
  document_.item.activates = false;
  EXPECT_EQ(ActivationError(frame.get()), 0x2020B1Au);
  document_.item.activates = true;
  // A prohibiting view and a locked link stop before activating.
  document_.prohibited = true;
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  document_.prohibited = false;
  document_.item.frameKind = '.';
  document_.item.linkLocked = true;
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  EXPECT_EQ(document_.item.activations.size(), 3u);
  // A picture control opens only in its ready state, and needs its
  // interface.
  document_.item.frameKind = '2';
  document_.item.pictureValue = 1;
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  EXPECT_EQ(document_.item.activations.size(), 3u);
  document_.item.pictureValue = 2;
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  EXPECT_EQ(document_.item.activations.size(), 4u);
  document_.item.pictureInterface = false;
  EXPECT_EQ(ActivationError(frame.get()), 0x20209BDu);
}

TEST_F(PasteFrameFigureTest, SlideShowShowsControlsInPlace) {
  auto frame = Frame();
  document_.slideShow = true;
  document_.item.frameKind = '8';
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  EXPECT_EQ(document_.controlUpdates, (std::vector<int>{0}));
  EXPECT_EQ(document_.item.verbs, (std::vector<int>{-3, -5}));
  EXPECT_EQ(document_.playState, 1);
  // Another item, or a view whose controls word is set, is left alone.
  document_.item.verbs.clear();
  document_.item.frameKind = '0';
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  document_.item.frameKind = ':';
  document_.controlsWord = 1;
  EXPECT_EQ(ActivationError(frame.get()), 0u);
  EXPECT_TRUE(document_.item.verbs.empty());
  EXPECT_TRUE(document_.item.activations.empty());
}

TEST_F(PasteFrameFigureTest, TransparencyAndNaturalSizeThroughTheInformation) {
  auto frame = Frame();
  CShapeInfo snapshot;
  ASSERT_EQ(frame->FillInfo(&snapshot, CFigureObject::kInfoGeometry), 1);
  ASSERT_EQ(frame->FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry), 1);
  document_.shapeInfo.m_embedTransparent = 1;
  ASSERT_TRUE(frame->ApplyInfo(snapshot));
  EXPECT_EQ(shared::ReadU16LE(frame->GetRecord() + 50) & 1, 1);
  document_.shapeInfo.m_embedTransparent = 0;
  ASSERT_TRUE(frame->ApplyInfo(snapshot));
  EXPECT_EQ(shared::ReadU16LE(frame->GetRecord() + 50) & 1, 0);

  Paste(frame)->SetNaturalSize();
  EXPECT_EQ(document_.shapeInfo.m_width, document_.LengthToUser(HimetricToDoc(2500)));
  EXPECT_EQ(document_.shapeInfo.m_height, 50.0);
}

}  // namespace
