// Control items made from the stand-in controls: their objects, sinks,
// events and whether they may be activated.
#include <gtest/gtest.h>

#include "DravOleItems.h"
#include "OleItemFixture.h"
#include "ViewFixture.h"
#include "outside/StandInControls.h"

namespace {

using namespace ole_item_test;

class OleControlItem : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    SetFocus(view->GetSafeHwnd());
  }
  CDravDoc& doc() { return *doc_->get(); }
  CDravOcxItem* Insert(const char16_t* progId, int show = 0) {
    return dynamic_cast<CDravOcxItem*>(doc().GetItemContainer()->InsertControl(progId, show));
  }
  static IStandInControl* ControlOf(COleUtlItem* item) {
    IStandInControl* control = nullptr;
    static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
        IID_IStandInControl, reinterpret_cast<void**>(&control));
    return control;
  }

  StandInControls controls_;
};

TEST_F(OleControlItem, InsertedControlsAreSetUpConnectedAndKnowTheirFrameKinds) {
  struct Case {
    const char16_t* progId;
    int32_t frameKind;
  };
  const Case cases[] = {{u"BW.PictureCtrl.1", '2'},
                        {u"BW.Chart.1", '6'},
                        {u"BW.MovieCtrl.1", '8'},
                        {u"BW.ImitateMarqueeCtrl.1", ':'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<char>(c.frameKind));
    CDravOcxItem* item = Insert(c.progId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(GetOleItemKind(item), OleItemKindControl);
    EXPECT_EQ(GetOleItemFrameKind(item), c.frameKind);
    EXPECT_EQ(item->GetState(), kOleUtlStateLoaded);
    EXPECT_EQ(item->GetDirtyWord(), 1);
    int32_t width = 0;
    GetOleItemExtent(item, &width, nullptr);
    EXPECT_EQ(width, kStandInControlExtent);
    IStandInControl* control = ControlOf(item);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->EventSinkCount(), 1u);
    EXPECT_EQ(control->HostApplication(), u"Dravik１１");
    control->Release();
  }
}

// The item's sinks go with it: the control fires into no freed item.
TEST_F(OleControlItem, ADeletedItemLeavesTheControlWithoutSinks) {
  CDravOcxItem* item = Insert(u"BW.Chart.1");
  ASSERT_NE(item, nullptr);
  IStandInControl* control = ControlOf(item);
  OleUtlDeleteItem(item, 1);
  EXPECT_EQ(control->EventSinkCount(), 0u);
  EXPECT_EQ(control->Fire(kStandInClickEvent, nullptr, 0), S_OK);
  control->Release();
}

// The stock error event's first argument tells the control not to show
// its own message; other events pass untouched.
TEST_F(OleControlItem, TheControlsErrorEventIsKeptFromShowingItsMessage) {
  CDravOcxItem* item = Insert(u"BW.PictureCtrl.1");
  ASSERT_NE(item, nullptr);
  IStandInControl* control = ControlOf(item);
  for (DISPID id : {kStandInClickEvent, kStandInErrorEvent}) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[2] = {};
    args[0].vt = VT_I4;  // the last argument
    args[0].lVal = 7;
    args[1].vt = VT_BOOL | VT_BYREF;  // the first argument
    args[1].pboolVal = &cancel;
    EXPECT_EQ(control->Fire(id, args, 2), S_OK);
    EXPECT_EQ(cancel, id == kStandInErrorEvent ? -1 : VARIANT_FALSE);
  }
  EXPECT_EQ(item->GetEventCount(), 2);
  control->Release();
}

TEST_F(OleControlItem, KnownControlsActivateUnlessShownAsIconsOthersNeedTheView) {
  CDravOcxItem* picture = Insert(u"BW.PictureCtrl.1");
  CDravOcxItem* other = Insert(u"BW.Chart.1");
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(other, nullptr);
  // An unknown control: as an embedded item.
  SetOleItemProgIDText(other, u"BW.OtherCtrl.1");
  view->SetActivationWord(0);
  EXPECT_EQ(picture->CanActivate(), 1);
  EXPECT_EQ(other->CanActivate(), 0);
  view->SetActivationWord(1);
  EXPECT_EQ(other->CanActivate(), 1);
  picture->SetDrawAspect(kOleUtlAspectIcon);
  EXPECT_EQ(picture->CanActivate(), 0);
}

TEST_F(OleControlItem, AShownControlGetsTheShowVerbAndTheOthersHide) {
  CDravOcxItem* first = Insert(u"BW.Chart.1");
  ASSERT_NE(first, nullptr);
  CDravOcxItem* shown = Insert(u"BW.MovieCtrl.1", 1);
  ASSERT_NE(shown, nullptr);
  IStandInControl* a = ControlOf(first);
  IStandInControl* b = ControlOf(shown);
  EXPECT_EQ(a->LastVerb(), -3);
  EXPECT_EQ(b->LastVerb(), -1);
  a->Release();
  b->Release();
}

}  // namespace
