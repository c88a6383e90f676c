// Bringing a selection manager into being and taking its slots down: the
// four slots and the hidden selection overlay on the first normal page,
// releasing the slots, and the failures on the way.
#include <gtest/gtest.h>

#include <array>
#include <new>
#include <vector>

#include "shell/DravDoc.h"
#include "FailingAllocations.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSlot.h"
#include "bwpre/Errors.h"

namespace {

// Builds selection managers over real documents and checks the state that construction, Initialize
// and ReleaseSlots each leave behind. One test reads the manager the document made for itself; the
// others put a second manager on the same document or on a bare one, so they can drive each step
// themselves. Constructing a manager makes no slots and no overlay; Initialize makes both, and
// ReleaseSlots turns every slot back to null. Documents are held by a pointer that gives up its
// reference through InternalRelease instead of deleting.
struct ReleaseDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using DocPtr = std::unique_ptr<CDravDoc, ReleaseDoc>;

// InitializeData gives the document its overlay manager and its own selection manager; a test that
// needs a document without them constructs CDravDoc directly.
DocPtr NewDocument() {
  DocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

void ExpectNoSlots(const CSelectionManager& manager) {
  for (int i = 0; i < CSelectionManager::kSlotCount; ++i) EXPECT_EQ(manager.GetSlot(i), nullptr);
}

// A manager whose slot allocation fails at one index; it records the
// indices it was asked for.
class FailingSlotManager : public CSelectionManager {
 public:
  FailingSlotManager(CDravDoc* document, int failAt)
      : CSelectionManager(document), failAt_(failAt) {}
  std::vector<int> asked;

 protected:
  // The index is noted before the throw, so the failing index is the last entry in asked.
  // Initialize reaches this override because the base constructor allocates no slots; a virtual
  // call made there would not get here.
  std::unique_ptr<CSelectionSlot> AllocateSlot(int index) override {
    asked.push_back(index);
    if (index == failAt_) throw std::bad_alloc();
    return CSelectionManager::AllocateSlot(index);
  }

 private:
  int failAt_;
};

TEST(SelectionManagerInit, TheDocumentsManagerHasFourEmptySlotsAndAHiddenSelectionOverlay) {
  DocPtr doc = NewDocument();
  const CSelectionManager* manager = doc->GetSelectionManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetOverlayManager(), doc->GetOverlayManager());
  for (int i = 0; i < CSelectionManager::kSlotCount; ++i) {
    const CSelectionSlot* slot = manager->GetSlot(i);
    ASSERT_NE(slot, nullptr) << i;
    EXPECT_EQ(slot->GetDocument(), doc.get());
    EXPECT_EQ(slot->GetManager(), manager);
    EXPECT_EQ(slot->GetSelection(), nullptr);
  }
  const CModeOverlay* overlay = manager->GetSelectionOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->IsShown());
  // Back pages are numbered first, so the first normal page is the back page count plus one.
  EXPECT_EQ(overlay->GetPage(), doc->GetBackPageCount() + 1);
  EXPECT_EQ(manager->GetFeedbackState(), CSelectionManager::kWholeFigureState);
}

TEST(SelectionManagerInit, TheSelectionOverlayLiesOnTheFirstNormalPage) {
  DocPtr doc = NewDocument();
  shared::PageSetRecord set{};
  // Four normal and two back pages put the first normal page at 2 + 1 = 3. The set must be in
  // place before Initialize, which makes the overlay and chooses its page.
  doc->CreatePageSet(&set, 4, 2);
  doc->ChangePageSet({int32_t(set.blocks[0]), int32_t(set.blocks[1]), int32_t(set.blocks[2]),
                      int32_t(set.blocks[3])},
                     4, 2);
  {
    CSelectionManager manager(doc.get());
    ExpectNoSlots(manager);
    EXPECT_EQ(manager.GetSelectionOverlay(), nullptr);
    // Releasing before Initialize meets only null slots and must do no harm.
    manager.ReleaseSlots();
    ASSERT_TRUE(manager.Initialize());
    ASSERT_NE(manager.GetSelectionOverlay(), nullptr);
    EXPECT_EQ(manager.GetSelectionOverlay()->GetPage(), 3);
    EXPECT_FALSE(manager.GetSelectionOverlay()->IsShown());
    // The slots reach the document's manager through the document.
    EXPECT_EQ(manager.GetSlot(0)->GetManager(), doc->GetSelectionManager());
    manager.ReleaseSlots();
    ExpectNoSlots(manager);
    manager.ReleaseSlots();
    ExpectNoSlots(manager);
  }
  doc->FreePageSet(&set);
}

// Each slot and the selection a slot holds are freed by the first release;
// the second finds null slots and frees nothing.
TEST(SelectionManagerInit, ReleasingTheSlotsTwiceFreesThemOnce) {
  DocPtr doc = NewDocument();
  CSelectionManager manager(doc.get());
  ASSERT_TRUE(manager.Initialize());
  // Gives the working slot a selection, so five objects are watched: four slots and this one.
  manager.ResetSlotToPage(CSelectionManager::kWorkingSlot, 1);
  const CSelection* selection = manager.GetSelection(CSelectionManager::kWorkingSlot);
  ASSERT_NE(selection, nullptr);
  // The addresses must be collected before the release, since GetSlot gives null afterwards.
  const WatchedFrees frees{manager.GetSlot(0), manager.GetSlot(1), manager.GetSlot(2),
                           manager.GetSlot(3), selection};
  manager.ReleaseSlots();
  EXPECT_EQ(frees.Count(), 5);
  ExpectNoSlots(manager);
  manager.ReleaseSlots();
  EXPECT_EQ(frees.Count(), 5);
}

TEST(SelectionManagerInit, AFailedSlotAllocationReleasesTheSlotsMadeAndPassesTheExceptionOn) {
  DocPtr doc = NewDocument();
  FailingSlotManager manager(doc.get(), CSelectionManager::kWorkingSlot);
  // Counted beforehand because the document's own manager already has an overlay here; an equal
  // count afterwards shows that the failed run left none behind.
  const size_t overlays = doc->GetOverlayManager()->GetCount();
  EXPECT_THROW(manager.Initialize(), std::bad_alloc);
  EXPECT_EQ(manager.asked, (std::vector<int>{0, 1, 2}));
  ExpectNoSlots(manager);
  EXPECT_EQ(manager.GetSelectionOverlay(), nullptr);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays);
}

TEST(SelectionManagerInit, WithoutAnOverlayManagerTheSlotsGoAndTheCommandFails) {
  DocPtr bare(new CDravDoc);  // no data: no overlay manager
  ASSERT_EQ(bare->GetOverlayManager(), nullptr);
  CSelectionManager manager(bare.get());
  // Stays 0 if nothing is thrown, so the comparison below fails in that case too.
  int32_t error = 0;
  try {
    manager.Initialize();
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = e.Number();
  }
  EXPECT_EQ(error, 0x2020BC2);
  ExpectNoSlots(manager);
}

}  // namespace
