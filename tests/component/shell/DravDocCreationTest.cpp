// The document's data creation: the store it opens, and what a failed
// creation raises and releases.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "shell/DravDoc.h"
#include "edit/EditStateBlock.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmOptions.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"

namespace {

constexpr uint32_t kCreationNotConnected = 0x20209B9;

struct ReleaseCreationDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};

uint32_t CreationRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// The part of the data creation that fails.
enum class Failing { Store, Selection, Undo, EditState };

// A document one of whose parts cannot be made: the store is not there, a
// manager bound to no document does not initialise, an edit state block
// without an undo manager neither.
class FailingDoc final : public CDravDoc {
 public:
  explicit FailingDoc(Failing failing) : failing_(failing) {}

 protected:
  HFDM CreateFigureStore() override {
    return failing_ == Failing::Store ? nullptr : CDravDoc::CreateFigureStore();
  }
  std::unique_ptr<CSelectionManager> CreateSelectionManager() override {
    if (failing_ != Failing::Selection) return CDravDoc::CreateSelectionManager();
    return std::make_unique<CSelectionManager>(nullptr);
  }
  std::unique_ptr<CUndoManager> CreateUndoManager() override {
    if (failing_ != Failing::Undo) return CDravDoc::CreateUndoManager();
    return std::make_unique<CUndoManager>(nullptr);
  }
  bool InitEditState(EditStateBlock& block) override {
    if (failing_ != Failing::EditState) return CDravDoc::InitEditState(block);
    return block.Init(this, nullptr, true);
  }

 private:
  Failing failing_;
};

TEST(DravDocCreationTest, TheDocumentsStoreIsOpenedWithOption1) {
  std::unique_ptr<CDravDoc, ReleaseCreationDoc> doc(new CDravDoc);
  doc->InitializeData();
  EXPECT_EQ(FdmGetStoreOption(doc->GetStore(), 1), 1);
  EXPECT_EQ(FdmGetStoreOption(doc->GetStore(), 0), 0);
}

// What failed creation releases: everything it made up to the failure, and
// the installed mode with it; the tables of the new-document state stay
// until the document goes.
TEST(DravDocCreationTest, AFailedCreationRaisesAndReleasesWhatItBuilt) {
  struct Case {
    Failing failing;
    bool madeTables;  // the new-document state ran before the failure
  };
  const Case cases[] = {{Failing::Store, false},
                        {Failing::Selection, true},
                        {Failing::Undo, true},
                        {Failing::EditState, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failing));
    const uint32_t blocksBefore = MiscBlockCount();
    {
      std::unique_ptr<CDravDoc, ReleaseCreationDoc> doc(new FailingDoc(c.failing));
      EXPECT_EQ(CreationRaisedCode([&] { doc->InitializeData(); }), kCreationNotConnected);
      EXPECT_FALSE(doc->IsDataInitialised());
      EXPECT_EQ(doc->GetFile(), nullptr);
      EXPECT_EQ(doc->GetFileTool(), nullptr);
      EXPECT_EQ(doc->GetStore(), nullptr);
      for (uint32_t block : doc->GetPageSet().blocks) EXPECT_EQ(block, 0u);
      EXPECT_EQ(doc->GetOverlayManager(), nullptr);
      EXPECT_EQ(doc->GetSelectionManager(), nullptr);
      EXPECT_EQ(doc->GetUndoManager(), nullptr);
      EXPECT_EQ(doc->GetEditState(), nullptr);
      EXPECT_EQ(doc->GetCurrentMode(), nullptr);
      // The four blocks of the page set are gone; the two tables are not.
      const uint32_t tables = c.madeTables ? 2 : 0;
      EXPECT_EQ(doc->GetViewObjectTable() != 0, c.madeTables);
      EXPECT_EQ(doc->GetAssistLineTable() != 0, c.madeTables);
      EXPECT_EQ(MiscBlockCount(), blocksBefore + tables);
    }
    EXPECT_EQ(MiscBlockCount(), blocksBefore);
  }
}

TEST(DravDocCreationTest, APageSetTheStoreRefusesRaises) {
  std::unique_ptr<CDravDoc, ReleaseCreationDoc> doc(new CDravDoc);
  doc->InitializeData();
  const uint32_t blocksBefore = MiscBlockCount();
  shared::PageSetRecord pageSet{};
  // No slot at all: -2 pages and no background pages leave 0 slots.
  EXPECT_EQ(CreationRaisedCode([&] { doc->CreatePageSet(&pageSet, -2, 0); }),
            kCreationNotConnected);
  for (uint32_t block : pageSet.blocks) EXPECT_EQ(block, 0u);
  EXPECT_EQ(MiscBlockCount(), blocksBefore);
}

}  // namespace
