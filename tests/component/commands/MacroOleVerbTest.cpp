// Command 1 runs a verb of the OLE object of the one selected paste frame:
// the verb number counts the object's verbs from 1 (0 standing for the
// first).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "MacroViewFixture.h"
#include "OleItemFixture.h"
#include "shell/OleItemFrames.h"
#include "ProcessStateGuard.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "com/Guid.h"
#include "com/OleRegistry.h"
#include "win/Registry.h"

namespace {

using namespace ole_item_test;

constexpr CLSID kRecordingVerbClass = com::MakeGuid("6E11A000-0000-4000-8000-0000000093A1");

std::u16string RecordingVerbClassKey() {
  return u"CLSID\\" + com::GuidToString(kRecordingVerbClass);
}

// An object that lists its class's verbs from the registry and notes each
// verb it is asked to run.
class RecordingVerbObject : public StandInObject {
 public:
  RecordingVerbObject() : StandInObject([] {}) {}
  HRESULT EnumVerbs(IEnumOLEVERB** verbs) override {
    return OleRegEnumVerbs(kRecordingVerbClass, verbs);
  }
  HRESULT DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, LPCRECT) override {
    ran.push_back(verb);
    if (onVerb) onVerb();
    return S_OK;
  }
  std::vector<LONG> ran;
  std::function<void()> onVerb;
};

class MacroOleVerbTest : public MacroViewTest {
 protected:
  void SetUp() override {
    MacroViewTest::SetUp();
    state_.AtEnd([] { RegDeleteTreeW(HKEY_CLASSES_ROOT, RecordingVerbClassKey().c_str()); });
    // Verbs 0, 3 and 5: the third object verb is number 5.
    for (const auto& [number, value] : {std::pair{u"0", u"編集,0,2"}, std::pair{u"3", u"開く,0,2"},
                                        std::pair{u"5", u"再生,0,2"}}) {
      ASSERT_TRUE(win::RegWriteString(
          HKEY_CLASSES_ROOT, RecordingVerbClassKey() + u"\\Verb\\" + number, nullptr, value));
    }
    COleUtlItem* item = Doc()->GetItemContainer()->NewEmbedItem();
    object = new RecordingVerbObject;
    static_cast<COleUtlClientItem*>(item)->SetObject(object);
    object->Release();
    item->SetServerExtent(2000, 1000);
    ApplyServerExtentToItem(item);
    OleItemSetUpdateFlags(item, ItemAdded);
    ASSERT_EQ(PlaceOleItemOnPage(item, pane->GetCurrentPage(), nullptr), 0u);
    int32_t page = 0, index = 0;
    GetOleItemFrameLocation(item, &page, &index);
    framePage = static_cast<int16_t>(page);
    frameNumber = index;
    CSelectionManager* selection = Doc()->GetSelectionManager();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    ASSERT_EQ(selection->AddToWorkingSelection(framePage, frameNumber), 1);
    selection->CommitWorkingSelection(1, 0);
  }
  void TearDown() override {
    MacroViewTest::TearDown();
    state_.Release();
  }

  RecordingVerbObject* object = nullptr;
  int16_t framePage = 0;
  int frameNumber = 0;
  testsupport::ProcessStateGuard state_;
};

TEST_F(MacroOleVerbTest, VerbNumbersCountTheObjectsVerbsFromOne) {
  struct Case {
    int32_t number;
    uint32_t code;
    LONG ran;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 0, 3}, Case{3, 0, 5},
                        Case{4, 0x2020BE9, -1}, Case{-1, 0x2020BE9, -1}}) {
    SCOPED_TRACE(c.number);
    object->ran.clear();
    EXPECT_EQ(Run(1, {int32_t{c.number}}), c.code);
    EXPECT_EQ(object->ran, c.ran < 0 ? std::vector<LONG>{} : std::vector<LONG>{c.ran});
  }
}

// Running a verb selects the frame anew first: when the object runs, the
// selection that was current has moved to the previous slot.
TEST_F(MacroOleVerbTest, TheFrameIsSelectedAnewBeforeTheVerbRuns) {
  CSelectionManager* selection = Doc()->GetSelectionManager();
  const CSelection* before = selection->GetSelection(CSelectionManager::kCurrentSlot);
  const CSelection* previousAtVerb = nullptr;
  object->onVerb = [&] {
    previousAtVerb = selection->GetSelection(CSelectionManager::kPreviousSlot);
  };
  ASSERT_EQ(Run(1, {int32_t{2}}), 0u);
  EXPECT_EQ(object->ran, std::vector<LONG>{3});
  EXPECT_EQ(previousAtVerb, before);
}

}  // namespace
