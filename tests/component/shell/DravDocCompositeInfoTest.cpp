// A composite's information through its document: the selected group's
// name and text read into the edit setup and written back, and the
// placement of a composite that carries text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "objectmodel/EditSetup.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

// Deleter for the document pointer. The document is reference counted, so giving back the creation
// reference is what destroys it.
struct ReleaseInfoDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};

// The record is 32 bytes long and states that length itself at offset 4. Callers pass on only its
// address, so the field and the vector size must stay equal. InfoLine(500) writes 500 at offset 16
// and 600 at offset 24; bytes not written stay 0.
std::vector<uint8_t> InfoLine(int32_t x) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 24, x + 100);
  return r;
}

// A text frame that holds its own text (kind 22): its 72-byte head alone.
std::vector<uint8_t> InfoTextFrame() {
  std::vector<uint8_t> r(72, 0);
  r[0] = 1;
  // The low byte, 0x16, is the kind 22 named above. Unlike the line, this record stores its length
  // as a 32-bit number.
  shared::PutU16LE(r.data() + 2, 0x6016);
  shared::PutU32LE(r.data() + 4, 72);
  const int32_t rect[] = {0, 0, 400, 200};
  // Places the four rectangle values one after the other at offsets 8, 12, 16 and 20.
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 8 + 4 * i, rect[i]);
  shared::PutU32LE(r.data() + 26, 0xFFFFFFFF);  // its text in the record
  return r;
}

// A view of the string's bytes without a terminator. It copies nothing, so the string must live
// until the call that uses the span is over.
std::span<const uint8_t> InfoBytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Turns a raised error into its number so that it can be compared; 0 means the action ran through.
uint32_t InfoRaised(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    // The exception also leaves an error state behind, which would otherwise still be set for the
    // code that runs next.
    SprClearErrorState();
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

class CompositeInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.reset(new CDravDoc);
    // This document is never sited in a container, so its data has to be created explicitly before
    // pages and figures can be used.
    doc_->InitializeData();
    page_ = doc_->GetFirstPageIndex();
  }
  void TearDown() override {
    // The edit setup belongs to the application and not to the document, so group texts left in it
    // would be seen by the next test.
    CEditSetup* setup = TheDravApp().GetEditSetup();
    setup->m_groupName.clear();
    setup->m_groupText.clear();
    doc_.reset();
  }

  // Appends a composite of the children given, with the attached blocks
  // given (key, text), selects it and loads its figure object.
  std::unique_ptr<CCompositeFigure> Group(
      const std::vector<std::vector<uint8_t>>& children,
      std::initializer_list<std::pair<int, std::string>> blocks) {
    // The buffer has the largest size a composite may have, because appending children and
    // attaching blocks grow the record in place. The record has to be initialised before the first
    // child goes in.
    std::vector<uint8_t> group(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(group.data());
    group[0] = 1;
    for (const auto& child : children) {
      // EXPECT is used here because ASSERT needs a function that returns void, and this one
      // returns the figure.
      EXPECT_TRUE(figures::AppendCompositeChild(doc_->GetStore(), group.data(), child.data()));
    }
    for (const auto& [key, text] : blocks) {
      EXPECT_TRUE(figures::SetAttachedBlock(doc_->GetStore(), group.data(), key, InfoBytes(text)));
    }
    EXPECT_EQ(doc_->AppendFigure(page_, group.data()), 1);
    // An appended figure goes to the end of the page, so its index is the count less one.
    const int index = doc_->GetFigureCount(page_) - 1;
    CSelectionManager* selection = doc_->GetSelectionManager();
    // The working slot is emptied first, so the committed selection holds the new group alone and
    // not a group from an earlier call in the same test.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->AddToWorkingSelection(page_, index);
    selection->CommitWorkingSelection(0, 0);
    std::unique_ptr<CFigureObject> figure =
        doc_->LoadFigureObject(&doc_->GetPageSet(), page_, index, FDM_PART_WHOLE);
    return std::unique_ptr<CCompositeFigure>(dynamic_cast<CCompositeFigure*>(figure.release()));
  }
  std::string Block(const CCompositeFigure& group, int key) {
    // Returns the bytes exactly as stored, including any zero padding, up to 64 of them. A
    // negative count from the store is treated as an empty block.
    std::vector<char> bytes(64);
    const int n = FdmGetFigureData(doc_->GetStore(), group.GetRecord(), key, bytes.data(),
                                   static_cast<int>(bytes.size()));
    return std::string(bytes.data(), static_cast<size_t>(std::max(n, 0)));
  }

  std::unique_ptr<CDravDoc, ReleaseInfoDoc> doc_;
  int page_ = 0;
};

TEST_F(CompositeInfoTest, Parts0And2ReadTheGroupNameAndTextIntoTheEditSetup) {
  std::unique_ptr<CCompositeFigure> group = Group({InfoLine(0)}, {{1, "Pine"}, {2, "needles"}});
  ASSERT_NE(group, nullptr);
  CEditSetup* setup = TheDravApp().GetEditSetup();
  using Fill = std::function<int(CShapeInfo*, int16_t)>;
  // Both ways of filling the information must treat the group texts alike, so the same checks run
  // over each.
  const Fill fills[] = {
      [&](CShapeInfo* info, int16_t part) { return group->FillInfo(info, part); },
      [&](CShapeInfo* info, int16_t part) { return group->FillReferenceOriginInfo(info, part); },
  };
  for (const Fill& fill : fills) {
    // Parts 0 and 2 replace the marker "old" with the group's texts; part 1 must leave it
    // standing, which shows that it does not touch the edit setup.
    for (int16_t part : {0, 1, 2}) {
      SCOPED_TRACE(part);
      setup->m_groupName = "old";
      setup->m_groupText = "old";
      ASSERT_EQ(fill(doc_->GetShapeInfo(), part), 1);
      const bool read = part != 1;
      EXPECT_EQ(setup->m_groupName, read ? "Pine" : "old");
      EXPECT_EQ(setup->m_groupText, read ? "needles" : "old");
    }
  }
  // A group without them leaves both empty.
  std::unique_ptr<CCompositeFigure> plain = Group({InfoLine(0)}, {});
  // The edit setup still holds texts of the first group here, so finding it empty proves that the
  // fill clears them and does not merely skip missing blocks.
  ASSERT_EQ(plain->FillInfo(doc_->GetShapeInfo(), 0), 1);
  EXPECT_TRUE(setup->m_groupName.empty());
  EXPECT_TRUE(setup->m_groupText.empty());
}

TEST_F(CompositeInfoTest, ApplyInfoWritesTheEditSetupsGroupTextsBack) {
  std::unique_ptr<CCompositeFigure> group = Group({InfoLine(0)}, {{1, "Pine"}});
  ASSERT_EQ(group->FillInfo(doc_->GetShapeInfo(), 0), 1);
  CShapeInfo snapshot;
  // Taken with part 1, which leaves the edit setup alone. ApplyInfo gets the new texts from the
  // edit setup, not from this snapshot.
  ASSERT_EQ(group->FillInfo(&snapshot, 1), 1);
  CEditSetup* setup = TheDravApp().GetEditSetup();
  setup->m_groupName = "Oak";
  setup->m_groupText = "acorn";
  ASSERT_TRUE(group->ApplyInfo(snapshot));
  // The name block has a fixed 16 bytes: "Oak" takes 3 and 13 zeros fill the rest. The text block
  // below is only as long as its text plus one terminator, 6 bytes for "acorn".
  EXPECT_EQ(Block(*group, 1), std::string("Oak", 3) + std::string(13, '\0'));
  EXPECT_EQ(Block(*group, 2), std::string("acorn") + '\0');
  // An empty name removes its block.
  setup->m_groupName.clear();
  ASSERT_TRUE(group->ApplyInfo(snapshot));
  // A null buffer of size 0 only asks for the block's length; 0 means that no such block is
  // attached.
  EXPECT_EQ(FdmGetFigureData(doc_->GetStore(), group->GetRecord(), 1, nullptr, 0), 0);
  // A name the block cannot hold is refused with the writer's error.
  setup->m_groupName = std::string(17, 'x');
  // 17 characters are one more than the 16-byte name block can hold. The error is raised and the
  // name is not cut short.
  EXPECT_EQ(InfoRaised([&] { group->ApplyInfo(snapshot); }), 0x2020BC2u);
}

TEST_F(CompositeInfoTest, PlacingWithoutATextPartAnswers0AndChangesNothing) {
  std::unique_ptr<CCompositeFigure> group = Group({InfoLine(0), InfoLine(500)}, {});
  // A copy of the record's first 200 bytes, so that a partial change made before the refusal would
  // also be noticed.
  const std::vector<uint8_t> before(group->GetRecord(), group->GetRecord() + 200);
  uint8_t placement[24] = {};
  shared::PutI32LE(placement + 10, 1000);  // moved by 1000 to the right
  shared::PutU16LE(placement + 18, 1024);
  shared::PutU16LE(placement + 20, 1024);
  EXPECT_EQ(group->ApplyPlacementEx(placement), 0);
  EXPECT_EQ(std::vector<uint8_t>(group->GetRecord(), group->GetRecord() + 200), before);
}

TEST_F(CompositeInfoTest, PlacingAGroupWithATextFrameMovesIt) {
  std::unique_ptr<CCompositeFigure> group = Group({InfoLine(0), InfoTextFrame()}, {});
  // The same placement as in the test before; only the text frame among the children differs, and
  // it turns the answer from 0 to 1. The left edge is read at offset 20 and must grow by the 1000
  // written at placement offset 10.
  const int32_t left = shared::ReadI32LE(group->GetRecord() + 20);
  uint8_t placement[24] = {};
  shared::PutI32LE(placement + 10, 1000);
  shared::PutU16LE(placement + 18, 1024);
  shared::PutU16LE(placement + 20, 1024);
  EXPECT_EQ(group->ApplyPlacementEx(placement), 1);
  EXPECT_EQ(shared::ReadI32LE(group->GetRecord() + 20), left + 1000);
}

}  // namespace
