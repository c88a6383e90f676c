// The shadow creation object by name: shadows built on page 1 of its own
// page set, restacked, offset within the work area, and added to the
// document's page.
#include <gtest/gtest.h>

#include <array>

#include "SelectionObjectsFixture.h"
#include "TextFrameMaker.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "objectmodel/CreateShadow.h"
#include "win/PointerHandles.h"

namespace selectioncalls {
namespace {

constexpr int32_t kNoShadowSource = 0x2021253;
constexpr uint32_t kShadowGrey = 0xC0C0C0;
constexpr uint32_t kBlack = 0;

Bytes ShadowImageFrameRecord() {
  Bytes r(30, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6000 | 15);
  shared::PutU16LE(r.data() + 4, 30);
  const int32_t v[] = {100, 200, 500, 400};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 6 + 4 * i, v[i]);
  shared::PutI16LE(r.data() + 24, 1);
  return r;
}

// A fill of one line outline with a gradation (flag bit 2, a gradation
// code and one extra block).
Bytes GradationFillRecord() {
  const Bytes outline = LineRecord(0, 0, 400, 400);
  Bytes fill(46 + outline.size(), 0);
  InitFigureRecordHeader(10, fill.data());
  figures::InitFillRecord(fill.data());
  std::copy(outline.begin(), outline.end(), fill.begin() + 46);
  shared::PutU16LE(fill.data() + 4, static_cast<uint16_t>(fill.size()));
  shared::PutU16LE(fill.data() + 6, 1);
  fill.resize(6500);
  const std::vector<std::vector<uint8_t>> blocks{std::vector<uint8_t>(32, 7)};
  EXPECT_TRUE(figures::SetFillExtraBlocks(fill.data(), blocks));
  const uint16_t flags = shared::ReadU16LE(fill.data() + figures::kFillFlagsAt);
  shared::PutU16LE(fill.data() + figures::kFillFlagsAt,
                   static_cast<uint16_t>(flags | figures::kFillGradation));
  fill[figures::kFillGradationCodeAt] = 5;
  return fill;
}

// A text frame holding its own text (kind 22) with frame style bits set in
// the word at 58; simple or full.
Bytes ShadowTextFrameRecord(bool simple) {
  Bytes r(200, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6016);
  shared::PutU32LE(r.data() + 4, 200);
  const int32_t rect[] = {0, 0, 400, 200};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 8 + 4 * i, rect[i]);
  if (simple) shared::PutU16LE(r.data() + 32, 0x8000);
  shared::PutU16LE(r.data() + 58, 0xFFFF);
  shared::PutU32LE(r.data() + 26, 0xFFFFFFFF);  // its text in the record
  return r;
}

class CreateShadowTest : public SelectionObjectsTest {
 protected:
  void SetUp() override {
    SelectionObjectsTest::SetUp();
    shadow = DocumentObject(u"GetCreateShadow", kSprInvokeMethod);
    ASSERT_TRUE(shadow);
  }
  void TearDown() override {
    shadow = ObjectRef();
    SelectionObjectsTest::TearDown();
  }
  int32_t Run(const char16_t* name, int32_t* answer = nullptr) {
    OwnedScriptValue result;
    const int32_t error = Method(shadow.get(), name, {}, &result);
    if (answer) *answer = result.ToLong();
    return error;
  }
  // The records on page 1 of the object's page set.
  std::vector<Bytes> ShadowPage() {
    const shared::PageSetRecord set = shadow.Owner<CCreateShadow>()->GetScratchPageSet();
    FDMPAGESET store{};
    std::copy(std::begin(set.blocks), std::end(set.blocks), std::begin(store.blocks));
    const int count = FdmGetFigureCount(doc->GetStore(), &store, CCreateShadow::kShadowPage);
    std::vector<Bytes> records;
    for (int i = 0; i < count; ++i) {
      Bytes r(28000, 0);
      EXPECT_EQ(
          doc->ReadFigureFrom(&set, CCreateShadow::kShadowPage, i, r.data(), 28000, FDM_PART_WHOLE),
          1);
      records.push_back(std::move(r));
    }
    return records;
  }
  // Each line record as (colour, start x).
  static std::vector<std::pair<uint32_t, int32_t>> Lines(const std::vector<Bytes>& records) {
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (const Bytes& r : records) {
      out.emplace_back(shared::ReadU32LE(r.data() + 10), shared::ReadI32LE(r.data() + 16));
    }
    return out;
  }

  ObjectRef shadow;
};

TEST_F(CreateShadowTest, TheObjectHasItsIdentifierTwelveMembersAndItsDefaults) {
  EXPECT_EQ(*shadow.Descriptor().iid, com::MakeGuid("BA2260D0-61C3-11D4-8E2B-0060089D07C8"));
  EXPECT_EQ(shadow.Descriptor().memberCount, 12u);
  EXPECT_EQ(GetLong(shadow.get(), u"Color"), 0xC0C0C0);
  EXPECT_EQ(GetLong(shadow.get(), u"ZOption"), 0);
  EXPECT_DOUBLE_EQ(GetReal(shadow.get(), u"xpos"), 0.0);
  // Offsets truncate toward zero and stop at the 32-bit limits.
  Put(shadow.get(), u"xpos", Real(-12.9));
  EXPECT_DOUBLE_EQ(GetReal(shadow.get(), u"xpos"), -12.0);
  Put(shadow.get(), u"ypos", Real(1e12));
  EXPECT_DOUBLE_EQ(GetReal(shadow.get(), u"ypos"), 2147483647.0);
  int32_t answer = -1;
  OwnedScriptValue result;
  ASSERT_EQ(Method(shadow.get(), u"GetFigData", {Long(1), Long(2)}, &result), 0);
  EXPECT_FALSE(result.ToBoolean());
  ASSERT_EQ(Run(u"GetShadowNum", &answer), 0);
  EXPECT_EQ(answer, 0);
}

TEST_F(CreateShadowTest, ShadowsStackBelowTheirOwnSourceOrAllBelowAllSources) {
  FDMRECT area{};
  doc->GetWorkArea(&area);
  const int32_t x1 = area.left + 1000;
  const int32_t x2 = area.left + 2000;
  Select({Add(LineRecord(x1, area.top + 1000, x1 + 400, area.top + 1000)),
          Add(LineRecord(x2, area.top + 1000, x2 + 400, area.top + 1000))});
  ASSERT_EQ(Run(u"Initialize"), 0);
  int32_t count = 0;
  ASSERT_EQ(Run(u"GetShadowNum", &count), 0);
  EXPECT_EQ(count, 2);
  using Order = std::vector<std::pair<uint32_t, int32_t>>;
  EXPECT_EQ(Lines(ShadowPage()),
            (Order{{kShadowGrey, x1}, {kBlack, x1}, {kShadowGrey, x2}, {kBlack, x2}}));
  Put(shadow.get(), u"ZOption", Long(1));
  ASSERT_EQ(Run(u"ModifyShadow"), 0);
  EXPECT_EQ(Lines(ShadowPage()),
            (Order{{kShadowGrey, x1}, {kShadowGrey, x2}, {kBlack, x1}, {kBlack, x2}}));
  // Colour and offsets reach the shadows only, at the next ModifyShadow.
  Put(shadow.get(), u"Color", Long(0x0000FF));
  Put(shadow.get(), u"xpos", Real(40));
  EXPECT_EQ(Lines(ShadowPage())[0], (std::pair<uint32_t, int32_t>{kShadowGrey, x1}));
  ASSERT_EQ(Run(u"ModifyShadow"), 0);
  EXPECT_EQ(Lines(ShadowPage()),
            (Order{{0x0000FF, x1 + 40}, {0x0000FF, x2 + 40}, {kBlack, x1}, {kBlack, x2}}));
}

TEST_F(CreateShadowTest, AnOffsetKeepsTheShadowInsideTheWorkArea) {
  FDMRECT area{};
  doc->GetWorkArea(&area);
  const int32_t left = area.right - 1000;
  Select({Add(LineRecord(left, 0, left + 400, 0))});
  ASSERT_EQ(Run(u"Initialize"), 0);
  Put(shadow.get(), u"xpos", Real(100000));
  EXPECT_DOUBLE_EQ(GetReal(shadow.get(), u"xpos"), area.right - left - 39);
  ASSERT_EQ(Run(u"ModifyShadow"), 0);
  EXPECT_EQ(Lines(ShadowPage())[0].second, area.right - 39);
}

TEST_F(CreateShadowTest, FiguresThatCannotCastAShadowAreRefused) {
  EXPECT_EQ(Run(u"Initialize"), kNoShadowSource);
  Select({Add(ShadowImageFrameRecord())});
  EXPECT_EQ(Run(u"Initialize"), kNoShadowSource);
  int32_t added = -1;
  ASSERT_EQ(Run(u"AddShadow", &added), 0);
  EXPECT_EQ(added, 0);
}

TEST_F(CreateShadowTest, AGradationFillCastsAPlainFill) {
  Select({Add(GradationFillRecord())});
  ASSERT_EQ(Run(u"Initialize"), 0);
  const std::vector<Bytes> page1 = ShadowPage();
  ASSERT_EQ(page1.size(), 2u);
  const Bytes& cast = page1[0];
  EXPECT_EQ(shared::ReadU16LE(cast.data() + figures::kFillFlagsAt) & figures::kFillGradation, 0);
  EXPECT_EQ(cast[figures::kFillGradationCodeAt], 0);
  EXPECT_EQ(cast[figures::kFillExtraCountAt], 0);
  EXPECT_EQ(shared::ReadU32LE(cast.data() + figures::kFillColourAt), kShadowGrey);
  EXPECT_EQ(shared::ReadU32LE(cast.data() + figures::kFillSecondColourAt), kShadowGrey);
  const uint8_t* outline = FillOutlineAt(cast.data(), 0);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(shared::ReadU32LE(outline + 10), kShadowGrey);
  // The source keeps its gradation.
  EXPECT_NE(shared::ReadU16LE(page1[1].data() + figures::kFillFlagsAt) & figures::kFillGradation,
            0);
}

// A simple frame's characters share the attribute its record holds; the
// shadow takes the colour there.
TEST_F(CreateShadowTest, ASimpleTextFramesShadowTakesTheColourInItsSharedAttribute) {
  Select({Add(ShadowTextFrameRecord(true))});
  ASSERT_EQ(Run(u"Initialize"), 0);
  const Bytes cast = ShadowPage()[0];
  EXPECT_EQ(shared::ReadU32LE(cast.data() + 62), kShadowGrey);
  EXPECT_EQ(shared::ReadU32LE(cast.data() + 66), kShadowGrey);
  // Every kind-22 shadow loses bits 8-11 of the word at 58.
  EXPECT_EQ(shared::ReadU16LE(cast.data() + 58), 0xF0FF);
}

// A full-form frame keeps a colour pair in each character's attributes:
// the shadow's frame is opened on the object's page set and every
// position's character and decoration colour set; the record's own bytes
// stay the source's. A later colour recolours the text again.
TEST_F(CreateShadowTest, AFullFormTextFramesShadowTakesTheColourInEachCharactersAttributes) {
  const int source = textmaker::AddFrame(doc, page, {u"影Ab\rcd"});
  const Bytes original = Read(source);
  Select({source});
  ASSERT_EQ(Run(u"Initialize"), 0);
  for (uint32_t colour : {kShadowGrey, uint32_t{0x00FF00}}) {
    SCOPED_TRACE(colour);
    if (colour != kShadowGrey) {
      Put(shadow.get(), u"Color", Long(static_cast<int32_t>(colour)));
      ASSERT_EQ(Run(u"ModifyShadow"), 0);
    }
    const Bytes cast = ShadowPage()[0];
    EXPECT_TRUE(std::equal(cast.begin() + 60, cast.begin() + 72, original.begin() + 60));
    CTextFrameEditor text(doc);
    const uint32_t length = shared::ReadU32LE(cast.data() + 4);
    ASSERT_LE(length, cast.size());
    ASSERT_EQ(text.LoadFrameTextFrom(cast.data(), cast.data(), length), 0);
    const int positions = text.CharCount() + 2;
    ASSERT_EQ(positions, 6 + 3);
    std::vector<uint8_t> attrs(static_cast<size_t>(positions) * textstore::kAttributeBytes);
    text.ReadRange(0, positions, nullptr, attrs.data(), nullptr);
    for (int p = 0; p < positions; ++p) {
      const uint8_t* a = attrs.data() + p * textstore::kAttributeBytes;
      EXPECT_EQ(shared::ReadU32LE(a + textstore::kAttrColourAt), colour) << p;
      EXPECT_EQ(shared::ReadU32LE(a + textstore::kAttrDecoColourAt), colour) << p;
    }
  }
  // The source keeps its black text.
  CTextFrameEditor text(doc);
  const Bytes now = Read(source);
  ASSERT_EQ(text.LoadFrameTextFrom(now.data(), now.data(), shared::ReadU32LE(now.data() + 4)), 0);
  std::vector<uint8_t> attr(textstore::kAttributeBytes);
  text.ReadRange(1, 1, nullptr, attr.data(), nullptr);
  EXPECT_EQ(shared::ReadU32LE(attr.data() + textstore::kAttrColourAt), 0u);
}

// A shadow frame whose text cannot be read is not coloured in silence:
// building the shadows fails with the general failure.
TEST_F(CreateShadowTest, AShadowFrameWhoseTextCannotBeReadFailsTheBuild) {
  const int source = textmaker::AddFrame(doc, page, {u"影Ab"});
  Bytes damaged = Read(source);
  damaged.resize(shared::ReadU32LE(damaged.data() + 4));
  // The text claims more characters than its data area holds.
  shared::PutI16LE(damaged.data() + 34, 15000);
  Select({Add(damaged)});
  EXPECT_EQ(Run(u"Initialize"), 0x20209B9);
}

// The preview reaches the page set through a handle of the process's
// pointer table, not through an address cut to 32 bits.
TEST_F(CreateShadowTest, GetHWMMAnswersAHandleOfTheScratchPageSet) {
  OwnedScriptValue result;
  ASSERT_EQ(Method(shadow.get(), u"GetHWMM", {}, &result), 0);
  const auto handle = static_cast<DWORD>(result.ToLong());
  EXPECT_EQ(BwPointerFromHandle(handle), &shadow.Owner<CCreateShadow>()->GetScratchPageSet());
  OwnedScriptValue again;
  ASSERT_EQ(Method(shadow.get(), u"GetHWMM", {}, &again), 0);
  EXPECT_EQ(static_cast<DWORD>(again.ToLong()), handle);
  shadow = ObjectRef();
  EXPECT_EQ(BwPointerFromHandle(handle), nullptr);
}

TEST_F(CreateShadowTest, AddShadowInsertsTheShadowsAsABlockBelowTheFirstSource) {
  for (int i = 0; i < 9; ++i) Add(LineRecord(500 * i, 0, 500 * i + 400, 0));
  Select({3, 7});
  Put(shadow.get(), u"ZOption", Long(1));
  ASSERT_EQ(Run(u"Initialize"), 0);
  int32_t added = 0;
  ASSERT_EQ(Run(u"AddShadow", &added), 0);
  EXPECT_NE(added, 0);
  ASSERT_EQ(doc->GetFigureCount(page), 11);
  const std::array<std::pair<int, std::pair<uint32_t, int32_t>>, 4> expected{{
      {3, {kShadowGrey, 1500}},
      {4, {kShadowGrey, 3500}},
      {5, {kBlack, 1500}},
      {9, {kBlack, 3500}},
  }};
  for (const auto& [number, line] : expected) {
    const Bytes r = Read(number);
    EXPECT_EQ(shared::ReadU32LE(r.data() + 10), line.first) << number;
    EXPECT_EQ(shared::ReadI32LE(r.data() + 16), line.second) << number;
  }
  std::vector<int> selected;
  for (const auto& item : selection->GetSelection(CSelectionManager::kCurrentSlot)->Items()) {
    selected.push_back(item->GetNumber());
  }
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (std::vector<int>{3, 4, 5, 9}));
}

// Selected against figure order, each shadow still goes right below the
// figure it was made from.
TEST_F(CreateShadowTest, EachShadowGoesBelowItsOwnSourceWhateverTheSelectionOrder) {
  for (int i = 0; i < 9; ++i) Add(LineRecord(500 * i, 0, 500 * i + 400, 0));
  Select({7, 3});
  ASSERT_EQ(Run(u"Initialize"), 0);
  int32_t added = 0;
  ASSERT_EQ(Run(u"AddShadow", &added), 0);
  EXPECT_NE(added, 0);
  ASSERT_EQ(doc->GetFigureCount(page), 11);
  const std::array<std::pair<int, std::pair<uint32_t, int32_t>>, 4> expected{{
      {3, {kShadowGrey, 1500}},
      {4, {kBlack, 1500}},
      {8, {kShadowGrey, 3500}},
      {9, {kBlack, 3500}},
  }};
  for (const auto& [number, line] : expected) {
    const Bytes r = Read(number);
    EXPECT_EQ(shared::ReadU32LE(r.data() + 10), line.first) << number;
    EXPECT_EQ(shared::ReadI32LE(r.data() + 16), line.second) << number;
  }
}

}  // namespace
}  // namespace selectioncalls
