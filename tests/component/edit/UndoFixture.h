// Documents in a view for the undo tests: figures drawn and changed through
// the document's own steps, a record whose answers a test scripts, and
// snapshots of a page's records and of the page set's memory blocks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "shell/DravView.h"
#include "shell/OleItems.h"
#include "shared/FigureKind.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FrameRecord.h"
#include "geometry/PlaneMasks.h"
#include "SelectionFixture.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace undotest {

using seltest::Bytes;

// What happened to a ScriptedRecord, kept outside it so that a test can
// read it after the record was deleted. The record shares it: the document
// may delete the record after the test body has ended (when the fixture
// releases it), and its last entry must land in a log that still exists.
struct RecordLog {
  int attaches = 0;
  int closes = 0;
  int undos = 0;
  int redos = 0;
  bool deleted = false;
};

// A record whose answers and changes the test sets.
class ScriptedRecord final : public CUndoRecord {
 public:
  ScriptedRecord(int category, std::shared_ptr<RecordLog> log)
      : category_(category), log_(std::move(log)) {}
  ~ScriptedRecord() override { log_->deleted = true; }

  int GetCategory() override { return category_; }
  int Attach(CDravDoc*) override {
    ++log_->attaches;
    return attachAnswer;
  }
  int Close(CDravDoc*) override {
    ++log_->closes;
    return closeAnswer;
  }
  int GetUndoRedrawMode() override { return undoRedrawMode; }
  int RestoresPage() override { return pageToShow > 0 ? 1 : CUndoRecord::RestoresPage(); }
  short GetPageToShow(int afterRedo) override {
    return pageToShow > 0 ? pageToShow : CUndoRecord::GetPageToShow(afterRedo);
  }
  int Undo(CDravDoc*, short* firstPage, FDMRECT* firstArea, short*, FDMRECT*) override {
    ++log_->undos;
    if (change) change();
    *firstPage = areaPage;
    *firstArea = area;
    return undoAnswer;
  }
  int Redo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override {
    ++log_->redos;
    if (change) change();
    return redoAnswer;
  }

  int attachAnswer = 1;
  int closeAnswer = 1;
  int undoAnswer = 1;
  int redoAnswer = 1;
  std::function<void()> change;
  // What Undo reports as its first page and area, and the redraw mode.
  int undoRedrawMode = kRedrawNothing;
  short areaPage = -1;
  FDMRECT area{};
  // The page undo and redo show; 0 leaves the base's answers.
  short pageToShow = 0;

 private:
  int category_;
  std::shared_ptr<RecordLog> log_;
};

// A paste frame over (0, 0)-(100, 100) showing OLE item number item.
inline Bytes PasteFrameRecord(int32_t item) {
  paste_frame::Record frame{};
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    shared::PutI32LE(frame.data() + at + 8, 100);
    shared::PutI32LE(frame.data() + at + 12, 100);
  }
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, item);
  return Bytes(frame.begin(), frame.end());
}

// The figure-list category, which always goes to the main list.
inline constexpr int kFigureListCategory = 62;

// The content of the four memory blocks of a page set.
using BlockContents = std::array<Bytes, 4>;

inline BlockContents BlocksOf(const shared::PageSetRecord& pageSet) {
  BlockContents contents;
  for (size_t i = 0; i < contents.size(); ++i) {
    contents[i].resize(MiscBlockSize(pageSet.blocks[i]));
    MiscBlockRead(pageSet.blocks[i], 0, static_cast<uint32_t>(contents[i].size()),
                  contents[i].data());
  }
  return contents;
}

class UndoViewTest : public seltest::SelectionViewTest {
 protected:
  CUndoManager* Manager() const { return doc->GetUndoManager(); }

  // Every record of a page, whole, in figure order.
  std::vector<Bytes> PageRecords(int16_t onPage) const {
    std::vector<Bytes> records;
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    const int count = doc->GetFigureCount(onPage);
    for (int n = 0; n < count; ++n) {
      int kind = 0;
      int size = 0;
      EXPECT_TRUE(FdmGetFigureInfo(doc->GetStore(), &set, onPage, n, &kind, &size));
      Bytes record(static_cast<size_t>(size));
      EXPECT_EQ(doc->ReadFigure(onPage, n, record.data(), size, FDM_PART_WHOLE), 1);
      records.push_back(record);
    }
    return records;
  }

  // Draws the record as the user's new figure: one group of category 2.
  void Draw(const Bytes& record) {
    auto figure = CreateFigureObjectFromRecord(doc, record.data());
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(doc->AddNewFigure(page, figure.get()), 1);
  }

  // Makes the figures the working selection.
  void SelectWorking(std::initializer_list<int> figures) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) ASSERT_EQ(selection->AddToWorkingSelection(page, figure), 1);
  }

  bool Prohibited(uint32_t code) const { return view->IsCommandProhibited(code); }

  // The image of the test image frames: a head and some bytes counting up.
  static constexpr uint32_t kImageBytes = figures::kImageHeadBytes + 24;
  static Bytes ImageContent() {
    Bytes content(kImageBytes);
    std::iota(content.begin(), content.end(), uint8_t{3});
    return content;
  }
  static Bytes ContentOf(MISCBLOCK block) {
    Bytes content(MiscBlockSize(block));
    MiscBlockRead(block, 0, static_cast<uint32_t>(content.size()), content.data());
    return content;
  }
  // An image frame whose image lies in a block of its own, appended; its
  // figure number.
  int AppendImageFrame(MISCBLOCK* block) {
    *block = MiscBlockCreate(kImageBytes, 1);
    const Bytes content = ImageContent();
    MiscBlockOverwrite(*block, 0, kImageBytes, content.data());
    Bytes frame = seltest::ImageFrame(0, 0, 400, 300);
    shared::PutU32LE(frame.data() + figures::kImageBlockAt, *block);
    return Append(frame);
  }
};

}  // namespace undotest
