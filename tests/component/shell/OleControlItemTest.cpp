// Control items made from the stand-in controls: their objects, sinks,
// events (passed on to the document's macros) and whether they may be
// activated.
#include <gtest/gtest.h>

#include "files/DravDocMacrosSite.h"
#include "shell/DravEvents.h"
#include "shell/DravOleItems.h"
#include "MacroEngines.h"
#include "shell/MacrosSite.h"
#include "shell/OleItemActivation.h"
#include "OleItemFixture.h"
#include "shell/OleItemFrames.h"
#include "objectmodel/OleObject.h"
#include "RouteEventSink.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSlot.h"
#include "ViewFixture.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "outside/StandInControls.h"
#include "bwdoc/DocProp.h"
#include "files/DravDocFile.h"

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

// The host's side of the document's events: every event is recorded, and
// the document's Delegate event runs the document's macro "Delegate" with
// the event's four arguments, as the host does for a document's macros.
class ControlEventsToMacros : public OleControlItem {
 protected:
  void SetUp() override {
    OleControlItem::SetUp();
    doc().SetMacroHolder(std::make_unique<CDravDocMacrosSite>(&doc(), true));
    engine = doc().GetMacroHolder()->GetSite()->GetEngine();
    ASSERT_NE(engine, nullptr);
    doc().ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&docObject_));
    ASSERT_NE(docObject_, nullptr);
    host = new RouteEventSink;
    host->onEvent = [this](DISPID id) {
      if (id != kEventDelegate) return;
      std::vector<VARIANT> args{testsupport::VariantOfText(u"Delegate")};
      for (const VARIANT& arg : host->events.back().args) {
        VARIANT copy;
        VariantInit(&copy);
        VariantCopy(&copy, &arg);
        args.push_back(copy);
      }
      testsupport::CallMember(engine, u"Run", DISPATCH_METHOD, std::move(args), nullptr);
    };
    ASSERT_EQ(OleUtlConnectSink(docObject_, IID_DDravDocEvents, host, &cookie_), S_OK);
  }
  void TearDown() override {
    OleUtlDisconnectSink(docObject_, IID_DDravDocEvents, cookie_);
    host->Release();
    docObject_->Release();
    SprClearErrorState();
    OleControlItem::TearDown();
  }

  // The Delegate events the host received.
  std::vector<const RouteEvent*> Delegates() const {
    std::vector<const RouteEvent*> delegates;
    for (const RouteEvent& event : host->events) {
      if (event.id == kEventDelegate) delegates.push_back(&event);
    }
    return delegates;
  }
  // Element index (from 1) of a Delegate event's argument collection.
  static VARIANT Argument(const RouteEvent& event, LONG index) {
    VARIANT value;
    VariantInit(&value);
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = index;
    DISPPARAMS params{&at, nullptr, 1, 0};
    event.args[3].pdispVal->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &value,
                                   nullptr, nullptr);
    return value;
  }
  std::u16string Runs() const {
    VARIANT runs;
    EXPECT_EQ(testsupport::CallMember(engine, u"Runs", DISPATCH_PROPERTYGET, {}, &runs), S_OK);
    std::u16string text(com::BstrView(runs.bstrVal));
    VariantClear(&runs);
    return text;
  }

  testsupport::InstalledMacroEngines engines_;
  IScriptObject* engine = nullptr;
  RouteEventSink* host = nullptr;

 private:
  IOleObject* docObject_ = nullptr;
  DWORD cookie_ = 0;
};

// A control's event reaches the document's macros by its name, with the
// item's automation object, the argument count and the arguments in
// declaration order (a by-reference one as its value).
TEST_F(ControlEventsToMacros, AControlsEventReachesTheMacrosByItsName) {
  testsupport::AddMacro(engine, u"Delegate", u"");
  CDravOcxItem* item = Insert(u"BW.Chart.1");
  ASSERT_NE(item, nullptr);
  IStandInControl* control = ControlOf(item);
  SHORT button = 2;
  VARIANT args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_I2 | VT_BYREF;
  args[0].piVal = &button;
  args[1] = testsupport::VariantOfText(u"bar 3");
  host->Clear();
  EXPECT_EQ(control->Fire(kStandInClickEvent, args, 2), S_OK);
  VariantClear(&args[1]);
  control->Release();

  const auto delegates = Delegates();
  ASSERT_EQ(delegates.size(), 1u);
  const RouteEvent& event = *delegates[0];
  ASSERT_EQ(event.args[0].vt, VT_DISPATCH);
  IScriptObject* object = nullptr;
  ASSERT_EQ(
      event.args[0].pdispVal->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&object)),
      S_OK);
  auto* oleObject = static_cast<COLEObject*>(static_cast<CCmdTarget*>(object->GetOwnerObject()));
  object->Release();
  EXPECT_EQ(oleObject->GetItem(), item);
  EXPECT_EQ(com::BstrView(event.args[1].bstrVal), u"Click");
  EXPECT_EQ(event.args[2].lVal, 2);
  ASSERT_EQ(event.args[3].vt, VT_DISPATCH);
  VARIANT first = Argument(event, 1);
  EXPECT_EQ(com::BstrView(first.bstrVal), u"bar 3");
  VariantClear(&first);
  const VARIANT second = Argument(event, 2);
  EXPECT_EQ(second.vt, VT_I2);
  EXPECT_EQ(second.iVal, 2);
  EXPECT_EQ(Runs(), u"Delegate(object, \"Click\", 2, object)\n");
}

// A macro that fails while it handles a control's event: the failure does
// not reach the control; the run time's error goes out as the control's
// "Error" event with the seven arguments of the stock error event, and the
// error state is cleared. The Error event's own failing macro ends it.
TEST_F(ControlEventsToMacros, AFailingMacroBecomesTheErrorEventWithTheRunTimesError) {
  testsupport::AddMacro(engine, u"Delegate",
                        u"Raise 1004, \"Chart failed, try again\", \"chart.hlp\", 77, 3");
  CDravOcxItem* item = Insert(u"BW.Chart.1");
  ASSERT_NE(item, nullptr);
  IStandInControl* control = ControlOf(item);
  host->Clear();
  EXPECT_EQ(control->Fire(kStandInClickEvent, nullptr, 0), S_OK);
  control->Release();
  EXPECT_FALSE(SprGetLastError()->pending);

  const auto delegates = Delegates();
  ASSERT_EQ(delegates.size(), 2u);
  EXPECT_EQ(com::BstrView(delegates[0]->args[1].bstrVal), u"Click");
  const RouteEvent& error = *delegates[1];
  EXPECT_EQ(com::BstrView(error.args[1].bstrVal), u"Error");
  EXPECT_EQ(error.args[2].lVal, kControlErrorArgCount);
  // Number, Description, Scode, Source, HelpFile, HelpContext,
  // CancelDisplay: the declaration order of the stock error event.
  struct Expected {
    VARTYPE vt;
    LONG number;
    const char16_t* text;
  };
  const Expected expected[] = {{VT_I2, 1004, nullptr},     {VT_BSTR, 0, u"Chart failed, try again"},
                               {VT_I4, 1004, nullptr},     {VT_I4, 3, nullptr},
                               {VT_BSTR, 0, u"chart.hlp"}, {VT_I4, 77, nullptr},
                               {VT_I2, -1, nullptr}};
  for (LONG i = 0; i < kControlErrorArgCount; ++i) {
    SCOPED_TRACE(i + 1);
    VARIANT value = Argument(error, i + 1);
    EXPECT_EQ(value.vt, expected[i].vt);
    if (value.vt == VT_BSTR) {
      EXPECT_EQ(com::BstrView(value.bstrVal), expected[i].text);
    } else if (value.vt == VT_I2) {
      EXPECT_EQ(value.iVal, expected[i].number);
    } else {
      EXPECT_EQ(value.lVal, expected[i].number);
    }
    VariantClear(&value);
  }
  EXPECT_EQ(Runs(),
            u"Delegate(object, \"Click\", 0, object)\n"
            u"Delegate(object, \"Error\", 7, object)\n");
}

// The item may go while its own event is passed on (here the host deletes
// it from its Delegate handler): the control, which holds its sinks for
// the length of the event, is left with a sink it may still release.
TEST_F(ControlEventsToMacros, AnItemDeletedByItsOwnEventLeavesTheControlASoundSink) {
  testsupport::AddMacro(engine, u"Delegate", u"");
  CDravOcxItem* item = Insert(u"BW.Chart.1");
  ASSERT_NE(item, nullptr);
  IStandInControl* control = ControlOf(item);
  int deleted = 0;
  host->onEvent = [&](DISPID id) {
    if (id != kEventDelegate || !item) return;
    OleUtlDeleteItem(item, 1);
    item = nullptr;
    ++deleted;
  };
  host->Clear();
  EXPECT_EQ(control->Fire(kStandInClickEvent, nullptr, 0), S_OK);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(control->EventSinkCount(), 0u);
  // Later events reach no item.
  EXPECT_EQ(control->Fire(kStandInClickEvent, nullptr, 0), S_OK);
  EXPECT_EQ(Delegates().size(), 1u);
  control->Release();
}

// An event the control's class does not name reaches no macro.
TEST_F(ControlEventsToMacros, AnEventTheControlsClassDoesNotNameReachesNoMacro) {
  testsupport::AddMacro(engine, u"Delegate", u"");
  CDravOcxItem* item = Insert(u"BW.Chart.1");
  ASSERT_NE(item, nullptr);
  IStandInControl* control = ControlOf(item);
  host->Clear();
  constexpr DISPID kUnnamedEvent = 77;
  EXPECT_EQ(control->Fire(kUnnamedEvent, nullptr, 0), S_OK);
  EXPECT_TRUE(Delegates().empty());
  control->Release();
  EXPECT_EQ(Runs(), u"");
}

// The control asks its client site for the container's custom ambient
// interface, as a control does when it starts.
TEST_F(OleControlItem, TheControlsClientSiteGivesTheCustomAmbientInterface) {
  CDravOcxItem* control = Insert(u"BW.Chart.1");
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->GetObject(), nullptr);
  IOleObject* object = nullptr;
  ASSERT_EQ(control->GetObject()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)),
            S_OK);
  IOleClientSite* site = nullptr;
  ASSERT_EQ(object->GetClientSite(&site), S_OK);
  ASSERT_NE(site, nullptr);
  IBwCustomAmbient* ambient = nullptr;
  ASSERT_EQ(site->QueryInterface(IID_IBwCustomAmbient, reinterpret_cast<void**>(&ambient)), S_OK);
  VARIANT flag{};
  EXPECT_EQ(ambient->GetCustomAmbient(8, IID_NULL, 0, 0, nullptr, &flag, nullptr, nullptr), S_OK);
  EXPECT_EQ(flag.vt, VT_BOOL);
  ambient->Release();
  IUnknown* none = nullptr;
  EXPECT_EQ(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  site->Release();
  object->Release();
}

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

// A control learns the document's title as its container object: the
// title the document-property library keeps, or the client document's
// drawing while the document edits a figure for it.
TEST_F(OleControlItem, TheControlIsToldTheDocumentsTitle) {
  constexpr int kLibraryTitle = 29;
  ASSERT_EQ(DocPropSetText(doc().GetFile()->GetDocumentProperties(), kLibraryTitle, u"plan.BDD"),
            0);
  struct Case {
    bool figureEdit;
    const char16_t* title;
  };
  const Case cases[] = {{false, u"plan.BDD"}, {true, u"Hollen文書１の図面"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figureEdit);
    doc().SetFigureEditExecution(c.figureEdit ? CDravDoc::kFigureEditForClient : 0);
    CDravOcxItem* item = Insert(u"BW.Chart.1");
    ASSERT_NE(item, nullptr);
    IStandInControl* control = ControlOf(item);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->HostApplication(), u"Dravik１１");
    EXPECT_EQ(control->HostObject(), c.title);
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
TEST_F(ControlEventsToMacros, TheControlsErrorEventIsKeptFromShowingItsMessage) {
  testsupport::AddMacro(engine, u"Delegate", u"");
  CDravOcxItem* item = Insert(u"BW.PictureCtrl.1");
  ASSERT_NE(item, nullptr);
  IStandInControl* control = ControlOf(item);
  // The stock error event's seven arguments, its cancel-display boolean
  // (declared last) first in the array.
  SprSetErrorInfo(0, u"failed", E_FAIL, 0, 1004, u"", 0, 0);
  host->Clear();
  for (DISPID id : {kStandInClickEvent, kStandInErrorEvent}) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[kControlErrorArgCount] = {};
    FillControlErrorArgs(args);
    args[0].vt = VT_BOOL | VT_BYREF;
    args[0].pboolVal = &cancel;
    EXPECT_EQ(control->Fire(id, args, kControlErrorArgCount), S_OK);
    EXPECT_EQ(cancel, id == kStandInErrorEvent ? -1 : VARIANT_FALSE);
    for (VARIANT& arg : args) VariantClear(&arg);
  }
  SprClearErrorState();
  control->Release();
  // Both events reached the macros; the error event already with its
  // display cancelled (the last argument in declaration order).
  const auto delegates = Delegates();
  ASSERT_EQ(delegates.size(), 2u);
  EXPECT_EQ(com::BstrView(delegates[0]->args[1].bstrVal), u"Click");
  EXPECT_EQ(com::BstrView(delegates[1]->args[1].bstrVal), u"Error");
  for (size_t i = 0; i < delegates.size(); ++i) {
    const VARIANT cancel = Argument(*delegates[i], kControlErrorArgCount);
    EXPECT_EQ(cancel.vt, VT_BOOL);
    EXPECT_EQ(cancel.boolVal, i == 1 ? -1 : VARIANT_FALSE);
  }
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

// The item's automation object: bound to its document, view, item and the
// document's collection; the control gets one as custom ambient 2; the end
// of a UI activation is told with one.
TEST_F(OleControlItem, AutomationObjectsOfTheItemAreBoundToIt) {
  CDravOcxItem* item = Insert(u"BW.Chart.1");
  ASSERT_NE(item, nullptr);
  COLEObject* object = NewOleObjectForItem(item);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetDocument(), &doc());
  EXPECT_EQ(object->GetItem(), item);
  EXPECT_EQ(object->GetCollection(), doc().GetOLEObjects());
  object->InternalRelease();

  VARIANT ambient{};
  ASSERT_EQ(item->GetSiteInterface()->GetCustomAmbient(2, IID_NULL, 0, 0, nullptr, &ambient,
                                                       nullptr, nullptr),
            S_OK);
  EXPECT_EQ(ambient.vt, VT_DISPATCH);
  EXPECT_NE(ambient.pdispVal, nullptr);
  VariantClear(&ambient);

  view->SetFrameUIActive(true);
  FireOleItemUIDeactivated(item);
  EXPECT_FALSE(view->IsFrameUIActive());
}

TEST_F(OleControlItem, InPlaceItemsTakeTheirFramesClientRectangle) {
  CDravOcxItem* active = Insert(u"BW.Chart.1");
  CDravOcxItem* loaded = Insert(u"BW.MovieCtrl.1");
  for (CDravOcxItem* item : {active, loaded}) {
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(PlaceOleItemOnPage(item, doc().GetFirstPageIndex(), nullptr), 0u);
  }
  active->SetState(kOleUtlStateInPlaceActive);
  const RECT before = loaded->Position();
  doc().GetItemContainer()->SyncInPlaceRects();
  RECT expected{};
  ASSERT_EQ(GetOleItemFrameClientRect(active, &expected), 1);
  EXPECT_EQ(active->Position().left, expected.left);
  EXPECT_EQ(active->Position().bottom, expected.bottom);
  EXPECT_EQ(loaded->Position().right, before.right);
}

// When one item leaves its UI activation, another in-place embedded item
// is brought up to date and closed, and a UI-active inside-out control only
// leaves its UI activation.
TEST_F(OleControlItem, DeactivatingAnItemUpdatesTheOtherInPlaceItems) {
  DWORD cookie = 0;
  ASSERT_EQ(RegisterStandInEmbedServer(&cookie), S_OK);
  CDravItemContainer& items = *doc().GetItemContainer();
  ASSERT_EQ(OleUtlCreateNewItem(&items, CLSID_StandInEmbed), S_OK);
  COleUtlItem* other = items.GetMostRecentItem();
  ASSERT_EQ(OleUtlCreateNewItem(&items, CLSID_StandInEmbed), S_OK);
  COleUtlItem* leaving = items.GetMostRecentItem();
  CDravOcxItem* control = Insert(u"BW.Chart.1");
  ASSERT_NE(control, nullptr);
  other->SetState(kOleUtlStateInPlaceActive);
  leaving->SetState(kOleUtlStateInPlaceActive);
  control->SetState(kOleUtlStateUIActive);

  items.CloseInPlaceItems(leaving);
  EXPECT_EQ(other->GetState(), kOleUtlStateLoaded);
  EXPECT_EQ(other->GetDirtyWord(), 1);
  EXPECT_EQ(leaving->GetState(), kOleUtlStateInPlaceActive);
  EXPECT_EQ(leaving->GetDirtyWord(), 0);
  EXPECT_EQ(control->GetState(), kOleUtlStateInPlaceActive);
  CoRevokeClassObject(cookie);
}

// A chart takes its frame's size as its extent and the item takes the
// extent the chart then reports.
TEST_F(OleControlItem, AChartFollowsItsFramesSize) {
  CDravOcxItem* chart = Insert(u"BW.Chart.1");
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(PlaceOleItemOnPage(chart, doc().GetFirstPageIndex(), nullptr), 0u);
  // The user made the frame 800 x 400 document units: 2000 x 1000 HIMETRIC.
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  ASSERT_EQ(ReadOleItemFrameRecord(chart, &record, &page, &index), 1);
  PutFrameRects(record, RECT{100, 100, 900, 500});
  ASSERT_EQ(doc().ReplaceFigure(page, index, record), 1);

  SyncOleItemExtents(chart);
  int32_t itemWidth = 0;
  int32_t itemHeight = 0;
  GetOleItemExtent(chart, &itemWidth, &itemHeight);
  EXPECT_EQ(itemWidth, 2000);
  EXPECT_EQ(itemHeight, 1000);
  IStandInControl* control = ControlOf(chart);
  IOleObject* ole = nullptr;
  control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole));
  SIZE reported{};
  ole->GetExtent(1, &reported);
  EXPECT_EQ(reported.cx, 2000);
  EXPECT_EQ(reported.cy, 1000);
  ole->Release();
  control->Release();
  EXPECT_EQ(GetOleItemFrameInfo(chart)->resizeMode, kResizeToExtent);
}

TEST_F(OleControlItem, EndingAUIActivationSelectsTheFrameAndKeepsTheControlsWord) {
  CDravOcxItem* item = Insert(u"BW.Chart.1");
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(PlaceOleItemOnPage(item, doc().GetFirstPageIndex(), nullptr), 0u);
  view->SetEmbeddedControlsWord(5);
  UIDeactivateOleItem(item);
  EXPECT_EQ(view->GetEmbeddedControlsWord(), 0);
  EXPECT_EQ(GetSavedEmbeddedControlsWord(), 5);
  int32_t page = 0;
  int32_t index = 0;
  GetOleItemFrameLocation(item, &page, &index);
  CSelectionManager* selection = doc().GetSelectionManager();
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  EXPECT_EQ(
      selection->GetSlot(CSelectionManager::kCurrentSlot)->GetSelection()->GetNthFigureNumber(1),
      index);
}

}  // namespace

namespace {

// The stock error event's seven arguments come from the run time's pending
// error, last declared first; a source word is given only when the error
// has one.
TEST(ControlErrorArgs, TheErrorEventsArgumentsComeFromThePendingError) {
  const struct {
    uint32_t source;
    int32_t number;
    SHORT lowBits;
  } cases[] = {{0, 1004, 1004}, {9, 0x12345, 0x2345}, {3, 0x1FFFF, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    SprSetErrorInfo(c.source, u"壊れた", MakeHResult(0x800A0000u | 5), 0, c.number, u"help.hlp", 77,
                    0);
    VARIANT args[kControlErrorArgCount] = {};
    FillControlErrorArgs(args);
    EXPECT_EQ(args[0].vt, VT_I2);
    EXPECT_EQ(args[0].iVal, -1);
    EXPECT_EQ(args[1].vt, VT_I4);
    EXPECT_EQ(args[1].lVal, 77);
    ASSERT_EQ(args[2].vt, VT_BSTR);
    EXPECT_EQ(std::u16string(args[2].bstrVal), u"help.hlp");
    if (c.source) {
      EXPECT_EQ(args[3].vt, VT_I4);
      EXPECT_EQ(args[3].lVal, static_cast<LONG>(c.source));
    } else {
      EXPECT_EQ(args[3].vt, VT_EMPTY);
    }
    EXPECT_EQ(args[4].vt, VT_I4);
    EXPECT_EQ(args[4].lVal, c.number);
    ASSERT_EQ(args[5].vt, VT_BSTR);
    EXPECT_EQ(std::u16string(args[5].bstrVal), u"壊れた");
    EXPECT_EQ(args[6].vt, VT_I2);
    EXPECT_EQ(args[6].iVal, c.lowBits);
    for (VARIANT& arg : args) VariantClear(&arg);
  }
  SprClearErrorState();
}

}  // namespace
