// The OLE-object collection and the OLE object by name: inserting control
// frames with their start-up properties, finding items, verbs, link members
// of items that are not linked, and objects whose document or item is gone.
#include <gtest/gtest.h>

#include "shell/DravItemContainer.h"
#include "shell/DravOleItems.h"
#include "view/EditPane.h"
#include "commands/MacroCommandSet.h"
#include "OleItemFixture.h"
#include "shell/OleItems.h"
#include "objectmodel/OleObject.h"
#include "objectmodel/OleObjects.h"
#include "PageCollectionsFixture.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "bwpre/MacroCommandObjects.h"
#include "com/Storage.h"
#include "outside/StandInControls.h"
#include "win/Input.h"
#include "win/Registry.h"

namespace pagecalls {
namespace {

constexpr int32_t kNoVerbTarget = 0x2020B19;
constexpr int32_t kVerbFailed = 0x2020B1A;
constexpr int32_t kNotLinked = 0x2020B1B;
constexpr int32_t kCommandFailed = 0x2020BC2;
constexpr int32_t kNoFrame = 0x20209BD;
constexpr int32_t kNotMade = 0x2020B18;
constexpr int32_t kArgumentMissing = 0x2020BEC;
// The numbered macro command that inserts an object of a class.
constexpr int32_t kInsertOleObjectCommand = 541;
// The verb that shows an object.
constexpr LONG kShowVerb = -1;

class OleObjectsTest : public PageCollectionsTest {
 protected:
  // The base set-up comes first because it makes the document and view that the next lines use. A
  // failed assertion here keeps the test body from running, so the tests use the collection
  // without checking it.
  void SetUp() override {
    PageCollectionsTest::SetUp();
    SetFocus(view->GetSafeHwnd());
    objects = DocumentObject(u"OLEObjects");
    ASSERT_TRUE(objects);
  }
  // The base tear-down calls this while the document still exists. A derived fixture that holds
  // further references drops them in its own override and then calls this one.
  void ReleaseObjects() override { objects = ObjectRef(); }

  // A call that raises is recorded as a test failure and gives an empty reference, so this suits
  // only insertions that should succeed; callers still assert the reference before using it.
  ObjectRef AddFrame(const char16_t* member, std::vector<ScriptValue> args = {}) {
    return CallForObject(objects.get(), member, std::move(args));
  }
  // The stand-in control behind an OLE object.
  IStandInControl* ControlOf(const ObjectRef& object) {
    // The item is null once it has been removed from the document, so it is looked up on each call
    // and not kept.
    COleUtlItem* item = object.Owner<COLEObject>()->GetItem();
    if (!item) return nullptr;
    IStandInControl* control = nullptr;
    // A successful query adds a reference that the caller must give back with Release. When the
    // query fails the pointer stays null, which is why callers assert it first.
    static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
        IID_IStandInControl, reinterpret_cast<void**>(&control));
    return control;
  }
  // Whether the stand-in control of one of the document's items was last
  // given the verb.
  bool SomeControlGotVerb(LONG verb) {
    // All items are searched, not just the item of the object under test, because the verb may
    // have gone to the edit copy held beside it.
    for (COleUtlItem* item : doc->GetItemContainer()->GetItemList()) {
      auto* client = dynamic_cast<COleUtlClientItem*>(item);
      IStandInControl* control = nullptr;
      // The tests run in this order so that the query is reached only with a client item that has
      // an object. On each of these paths no reference was gained, so skipping needs no Release.
      if (!client || !client->GetObject() ||
          FAILED(client->GetObject()->QueryInterface(IID_IStandInControl,
                                                     reinterpret_cast<void**>(&control)))) {
        continue;
      }
      // The verb is read before the reference is given back, since the control may not outlive the
      // Release.
      const LONG last = control->LastVerb();
      control->Release();
      if (last == verb) return true;
    }
    return false;
  }
  // Runs a numbered macro command through the document's command set: the
  // code it raised, 0 when none.
  uint32_t RunCommand(int32_t number, std::vector<MacroArgValue> values) {
    auto* commands = dynamic_cast<CMacroCommandSet*>(doc->GetMacroCommandSet());
    // The value 1 keeps a missing command set apart from 0, which means that the command ran
    // without raising.
    if (!commands) return kOleObjectsTestNoCommands;
    auto* args = new MacroCommandArgs(std::move(values));
    auto* result = new MacroCommandResult;
    uint32_t code = 0;
    try {
      commands->Execute(number, args, result);
    } catch (const CSprException& e) {
      // The raised error is cleared here so that it does not carry over into the next call of the
      // same test.
      SprClearErrorState();
      code = static_cast<uint32_t>(e.Number());
    }
    // The releases stand after the try block, so they run both when the command succeeds and when
    // it raises a CSprException.
    args->Release();
    result->Release();
    return code;
  }

  static constexpr uint32_t kOleObjectsTestNoCommands = 1;
  // As a member it is constructed before SetUp runs and destroyed after TearDown, so it spans the
  // whole life of the objects a test makes.
  StandInControls controls_;
  ObjectRef objects;
};

TEST_F(OleObjectsTest, TheClassesHaveTheirIdentifiersAndMembers) {
  EXPECT_TRUE(IsEqualGUID(*objects.Descriptor().iid,
                          com::MakeGuid("205228DD-F42D-11D3-BBF9-00E0290F0CA4")));
  // The index count and the member count are separate figures, 15 and 18 for the collection. A
  // change to the class's members that alters either one has to be matched here.
  EXPECT_EQ(objects.Descriptor().indexCount, 15u);
  EXPECT_EQ(objects.Descriptor().memberCount, 18u);
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  EXPECT_TRUE(
      IsEqualGUID(*chart.Descriptor().iid, com::MakeGuid("205228DF-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(chart.Descriptor().indexCount, 41u);
}

TEST_F(OleObjectsTest, OwnProgIDsAndOleFormats) {
  // The first and third names differ only in the trailing number, 9 against 10, and only the first
  // counts as own, so the number takes part in the match.
  const std::pair<const char16_t*, bool> progIds[] = {{u"DRAVIK.Document.9", true},
                                                      {u"DRAV.Document.3", true},
                                                      {u"DRAVIK.Document.10", false},
                                                      {u"BW.Chart.1", false}};
  for (const auto& [progId, own] : progIds) {
    EXPECT_EQ(CallForBool(objects.get(), u"IsOwnProgID", {Text(progId)}), own);
  }
  // The range covers the neighbours of the accepted formats as well: 2 and 3 answer true, while 1
  // and 4 answer false.
  for (int32_t format = 0; format <= 15; ++format) {
    const bool expected = format == 0 || format == 2 || format == 3 || format == 8 || format == 14;
    EXPECT_EQ(CallForBool(objects.get(), u"xbwIsOLEObject", {Long(format)}), expected) << format;
  }
}

// Showing a new object runs the show verb on it (on the edit copy its
// activation makes, which the container holds beside it).
TEST_F(OleObjectsTest, AddMakesAnObjectOfTheNamedClassAndShowsIt) {
  const int before = Figures(page);
  // The class name is the sixth argument, so the four optional ones between it and the page number
  // have to be held open with Missing().
  const ObjectRef chart =
      AddFrame(u"Add", {Long(1), Missing(), Missing(), Missing(), Missing(), Text(u"BW.Chart.1")});
  ASSERT_TRUE(chart);
  EXPECT_EQ(GetText(chart.get(), u"ProgID"), u"BW.Chart.1");
  EXPECT_TRUE(SomeControlGotVerb(kShowVerb));
  EXPECT_EQ(Figures(page), before + 1);
  // The count is taken as it stands, not expected to be 1. What matters is that the failed
  // insertion below leaves it, and the number of figures, unchanged.
  const int32_t count = GetLong(objects.get(), u"Count");
  EXPECT_EQ(
      ErrorOf(objects.get(), u"Add", kSprInvokeMethod,
              {Long(1), Missing(), Missing(), Missing(), Missing(), Text(u"BW.NoSuchClass.1")}),
      kNotMade);
  EXPECT_EQ(GetLong(objects.get(), u"Count"), count);
  EXPECT_EQ(Figures(page), before + 1);
}

// The numbered command inserts through the collection's insertion, on the
// active pane's page, and shows the new object.
TEST_F(OleObjectsTest, CommandInsertOleObjectAddsThroughTheCollection) {
  // With no argument the command raises a different error than with an unknown class. Neither
  // attempt leaves an object in the collection, as the count of 0 afterwards shows.
  EXPECT_EQ(RunCommand(kInsertOleObjectCommand, {}), static_cast<uint32_t>(kArgumentMissing));
  EXPECT_EQ(RunCommand(kInsertOleObjectCommand, {u"BW.NoSuchClass.1"}),
            static_cast<uint32_t>(kNotMade));
  EXPECT_EQ(GetLong(objects.get(), u"Count"), 0);
  // The command is given no page, so the page is read from the pane before the call and the
  // figures are counted there.
  const int shown = pane->GetCurrentPage();
  const int before = Figures(shown);
  ASSERT_EQ(RunCommand(kInsertOleObjectCommand, {u"BW.Chart.1"}), 0u);
  // Only a lower bound is checked, because showing the object may add its edit copy to the
  // container. The figure count below is exact.
  EXPECT_GE(GetLong(objects.get(), u"Count"), 1);
  EXPECT_EQ(Figures(shown), before + 1);
  const ObjectRef added = CallForObject(objects.get(), u"Item", {Long(1)});
  ASSERT_TRUE(added);
  EXPECT_EQ(GetText(added.get(), u"ProgID"), u"BW.Chart.1");
  EXPECT_TRUE(SomeControlGotVerb(kShowVerb));
}

TEST_F(OleObjectsTest, AddFromFileInReplaceEditingOnlyBeeps) {
  doc->SetInputMode(99);
  // This confirms that the mode took effect; otherwise the checks below would say nothing about
  // replace editing.
  ASSERT_EQ(doc->GetInputModeType(), 99);
  // The beep counter keeps running across calls, so the test compares against its value before the
  // call.
  const unsigned beeps = BwMessageBeepCount();
  OwnedScriptValue result;
  // No file name is passed and the call still answers 0 with an empty result, so the mode is
  // tested before the arguments are needed.
  ASSERT_EQ(Method(objects.get(), u"AddFromFile", {}, &result), 0);
  EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(GetLong(objects.get(), u"Count"), 0);
}

TEST_F(OleObjectsTest, TheTelopFrameHandsTheControlItsPropertiesAfterPlacing) {
  const int before = Figures(page);
  const ObjectRef telop = AddFrame(
      u"AddTelopFrame", {Long(1), Missing(), Missing(), Missing(), Missing(), Text(u"news")});
  ASSERT_TRUE(telop);
  EXPECT_EQ(Figures(page), before + 1);
  EXPECT_EQ(GetLong(objects.get(), u"Count"), 1);
  IStandInControl* control = ControlOf(telop);
  ASSERT_NE(control, nullptr);
  // One VARIANT serves all the reads. It starts as VT_EMPTY and is cleared after each read, since
  // GetProperty may store a string that would otherwise leak when the next value overwrites it.
  VARIANT value{};
  ASSERT_EQ(control->GetProperty(u"Delay", &value), S_OK);
  EXPECT_EQ(value.vt, VT_R8);
  EXPECT_DOUBLE_EQ(value.dblVal, 90.0);
  VariantClear(&value);
  // These are start-up values that the caller did not pass; only the text came from the arguments.
  // As colours, 0 is black and 16777215, which is 0xFFFFFF, is white.
  const std::pair<const char16_t*, LONG> longs[] = {{u"Behavior", 0},  {u"Direction", -1},
                                                    {u"Loop", -1},     {u"ScrollAmount", 6},
                                                    {u"ForeColor", 0}, {u"BackColor", 16777215}};
  for (const auto& [name, expected] : longs) {
    ASSERT_EQ(control->GetProperty(name, &value), S_OK);
    EXPECT_EQ(value.lVal, expected);
    VariantClear(&value);
  }
  ASSERT_EQ(control->GetProperty(u"MaqText", &value), S_OK);
  // The characters are copied into a string of their own for the comparison, before VariantClear
  // frees the BSTR.
  EXPECT_EQ(std::u16string(value.bstrVal), u"news");
  VariantClear(&value);
  // Unlike an object made by Add, whose control ends with the show verb -1, this one does not have
  // show as its last verb.
  EXPECT_EQ(control->LastVerb(), 0);
  control->Release();
}

// The frame's appended-figures group is sealed, so that the next
// insertion makes an undo step of its own.
TEST_F(OleObjectsTest, AnInsertionSealsItsUndoGroup) {
  ASSERT_TRUE(AddFrame(u"AddChartFrame"));
  CUndoList* list = doc->GetUndoManager()->GetActiveList();
  ASSERT_NE(list, nullptr);
  // The insertion is the last edit the test makes, so the head of the undo list is its record. A
  // second edit before this line would put another record there.
  CUndoRecord* newest = list->GetUndoHead();
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->GetCategory(), 3);
  EXPECT_TRUE(newest->HasFlags(CUndoRecord::kReopened));
}

TEST_F(OleObjectsTest, ItemCountsFromOneAndLeavesOtherIndexesUnset) {
  ASSERT_TRUE(AddFrame(u"AddChartFrame"));
  // The run time hands the handler an empty result, which stays so.
  for (int32_t index : {0, 2}) {
    // With one object the valid range is 1 to 1, so 0 and 2 lie just outside it on either side. A
    // fresh result for each index makes sure that Empty is not left over from the call before.
    OwnedScriptValue result;
    ASSERT_EQ(Method(objects.get(), u"Item", {Long(index)}, &result), 0);
    EXPECT_EQ(result.Type(), shared::ScriptType::Empty) << index;
  }
  const ObjectRef first = CallForObject(objects.get(), u"Item", {Long(1)});
  ASSERT_TRUE(first);
  EXPECT_EQ(GetText(first.get(), u"ProgID"), u"BW.Chart.1");
}

TEST_F(OleObjectsTest, VerbsByNumberAndByName) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  IStandInControl* control = ControlOf(chart);
  ASSERT_NE(control, nullptr);
  OwnedScriptValue none;
  // The member's numbers are not OLE's own: 0 reaches the control as -2, which is OLEIVERB_OPEN,
  // and -3 below reaches it as 0, OLEIVERB_PRIMARY.
  ASSERT_EQ(Method(chart.get(), u"DoVerb", {Short(0)}, &none), 0);
  EXPECT_EQ(control->LastVerb(), -2);
  ASSERT_EQ(Method(chart.get(), u"DoVerb", {Short(-3)}, &none), 0);
  EXPECT_EQ(control->LastVerb(), 0);
  EXPECT_EQ(Method(chart.get(), u"DoVerb", {Text(u"NoSuchVerb")}, &none), kVerbFailed);
  OwnedScriptValue status;
  // For the same unknown verb DoVerb raises, while xbwDoVerb succeeds as a call and reports the
  // failure as status 6 in its result.
  ASSERT_EQ(Method(chart.get(), u"xbwDoVerb", {Text(u"NoSuchVerb")}, &status), 0);
  EXPECT_EQ(status.ToLong(), 6);
  control->Release();
}

TEST_F(OleObjectsTest, ConvertToFigureWithAnUnknownOperationDoesNothing) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  const int before = Figures(page);
  // An operation number the member does not know still answers true, so a true result alone does
  // not prove that anything was converted. The figure and object counts show that nothing was.
  EXPECT_TRUE(CallForBool(chart.get(), u"ConvertToFigure", {Long(4)}));
  EXPECT_EQ(Figures(page), before);
  EXPECT_EQ(GetLong(objects.get(), u"Count"), 1);
  // The picture conversions are not available: they fail, not answer true.
  EXPECT_EQ(ErrorOf(chart.get(), u"ConvertToFigure", kSprInvokeMethod, {Long(1)}), kCommandFailed);
  EXPECT_EQ(Figures(page), before);
}

TEST_F(OleObjectsTest, LinkMembersOfAnItemThatIsNotLinkedRaise) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  for (const char16_t* name : {u"AutoUpdate", u"LinkLock", u"LinkFileName", u"LinkItemName"}) {
    // The label for a failure is the first four characters of the name, "Auto" or "Link", narrowed
    // to char so that the stream can print them.
    EXPECT_EQ(ErrorOf(chart.get(), name, kSprInvokeGet, {}), kNotLinked)
        << std::string(name, name + 4);
  }
  // Writing the property and breaking the link raise the same error as reading, so callers can
  // test for one number whichever link member they use.
  EXPECT_EQ(ErrorOf(chart.get(), u"AutoUpdate", kSprInvokePut, {Bool(true)}), kNotLinked);
  EXPECT_EQ(ErrorOf(chart.get(), u"BreakLink", kSprInvokeMethod, {}), kNotLinked);
}

// The picture control's picture is 80 x 40 mm; the frame takes that size
// from its top left corner.
TEST_F(OleObjectsTest, SetDefaultRatioGivesAPictureFrameItsPicturesSize) {
  // The frame starts with equal values for its two extents, so the 2 to 1 shape checked at the end
  // can only come from SetDefaultRatio.
  const ObjectRef picture =
      AddFrame(u"AddPictureFrame",
               {Long(1), Real(10.0), Real(10.0), Real(20.0), Real(20.0), Text(u"photo.bmp")});
  ASSERT_TRUE(picture);
  // The corner is read back after the insertion instead of being taken as 10.0, because placing
  // may round it. That allows the exact comparison at the end.
  const double left = GetReal(picture.get(), u"left");
  const double top = GetReal(picture.get(), u"top");
  OwnedScriptValue none;
  ASSERT_EQ(Method(picture.get(), u"SetDefaultRatio", {}, &none), 0);
  EXPECT_NEAR(GetReal(picture.get(), u"Width"), 80.0, 0.05);
  EXPECT_NEAR(GetReal(picture.get(), u"Height"), 40.0, 0.05);
  EXPECT_DOUBLE_EQ(GetReal(picture.get(), u"left"), left);
  EXPECT_DOUBLE_EQ(GetReal(picture.get(), u"top"), top);
}

// The OLE library keeps an item's storage; the server records its format
// there.
TEST_F(OleObjectsTest, DocFormatReadsTheFormatTheItemsStorageRecords) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  // The format is 0 in two different states: here with no storage set by the test, and again below
  // with a storage in which no format has been written.
  EXPECT_EQ(GetLong(chart.get(), u"DocFormat"), 0);
  auto* client = dynamic_cast<COleUtlClientItem*>(chart.Owner<COLEObject>()->GetItem());
  ASSERT_NE(client, nullptr);
  ILockBytes* bytes = nullptr;
  // The storage lives in global memory, so no file is left behind. TRUE makes the memory go with
  // the last reference to the byte array.
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                         0, &storage),
            S_OK);
  // The storage holds its own reference to the bytes, so the test can give its reference up at
  // once.
  bytes->Release();
  client->SetStorage(storage);
  EXPECT_EQ(GetLong(chart.get(), u"DocFormat"), 0);
  // The value has its top bit set on purpose: it must come back as 49443, whereas reading the 16
  // bits as signed would give -16093.
  constexpr CLIPFORMAT kServerFormat = 0xC123;
  ASSERT_EQ(WriteFmtUserTypeStg(storage, kServerFormat, u"Chart"), S_OK);
  // The test gives up its reference before the last read, so that read depends on the item keeping
  // the storage alive.
  storage->Release();
  EXPECT_EQ(GetLong(chart.get(), u"DocFormat"), kServerFormat);
}

TEST_F(OleObjectsTest, TheFrameRectangleInTheUserUnit) {
  const ObjectRef chart = AddFrame(u"AddChartFrame", {Long(1), Real(20.0), Real(30.0)});
  ASSERT_TRUE(chart);
  // The position after an insertion is checked to within 0.5, ten times more loosely than after a
  // direct write to the property below.
  EXPECT_NEAR(GetReal(chart.get(), u"left"), 20.0, 0.5);
  EXPECT_NEAR(GetReal(chart.get(), u"top"), 30.0, 0.5);
  Put(chart.get(), u"Width", Real(40.0));
  EXPECT_NEAR(GetReal(chart.get(), u"Width"), 40.0, 0.05);
  // Moving the left side must carry the whole frame along. It spans about 20 to 60 before and 50
  // to 90 after; if only the left edge moved, the width would shrink to 10.
  Put(chart.get(), u"left", Real(50.0));
  EXPECT_NEAR(GetReal(chart.get(), u"left"), 50.0, 0.05);
  EXPECT_NEAR(GetReal(chart.get(), u"Width"), 40.0, 0.05);
}

// Objects from files of the stand-in server, embedded or linked.
class OleObjectsFromFileTest : public OleObjectsTest {
 protected:
  void SetUp() override {
    OleObjectsTest::SetUp();
    // The server has to be registered before a test inserts from a file, since the object in the
    // file is read through it.
    ASSERT_EQ(RegisterStandInEmbedServer(&cookie_), S_OK);
  }
  void TearDown() override {
    OleObjectsTest::TearDown();
    // The registration is withdrawn after the base tear-down, so the server stays available while
    // the objects and the document are let go.
    CoRevokeClassObject(cookie_);
  }
  DWORD cookie_ = 0;
};

// The server a file's object was read with is closed once the object is
// placed: the object lets go of its item's site.
TEST_F(OleObjectsFromFileTest, AddFromFileClosesTheObjectItStarted) {
  const std::u16string file = ole_item_test::WriteObjectFile("ole-objects-close.bin", "closed");
  // The last argument decides the kind of object: false embeds the file's data, true makes a link
  // to the file.
  const ObjectRef embedded = AddFrame(u"AddFromFile", {Long(1), Missing(), Missing(), Missing(),
                                                       Missing(), Text(file.c_str()), Bool(false)});
  ASSERT_TRUE(embedded);
  IOleObject* object = GetOleItemObject(embedded.Owner<COLEObject>()->GetItem());
  ASSERT_NE(object, nullptr);
  IOleClientSite* site = nullptr;
  // The call itself must succeed and yet hand back no site. Checking the pointer alone would not
  // tell a closed object from a failed call.
  EXPECT_EQ(object->GetClientSite(&site), S_OK);
  EXPECT_EQ(site, nullptr);
  if (site) site->Release();
  object->Release();
}

// The drop command's insertion places the file's object with its frame
// centred on the client point, on the page given, and closes the object;
// for a file that gives no object, or without an active pane, it raises.
TEST_F(OleObjectsFromFileTest, AnObjectInsertedAtAPointIsCentredThereAndClosed) {
  const std::u16string file = ole_item_test::WriteObjectFile("ole-objects-point.bin", "dropped");
  CEditPane* pane = doc->GetActiveViewPane();
  ASSERT_NE(pane, nullptr);
  RECT client{};
  pane->GetClientRect(&client);
  // The point lies a third across and a quarter down, away from the pane's centre, so a frame
  // placed at the centre or with the two axes exchanged would not pass.
  const POINT point{client.right / 3, client.bottom / 4};
  const int before = Figures(page);
  auto* collection = objects.Owner<COLEObjects>();
  COleUtlItem* item = collection->InsertObjectAtPoint(nullptr, file.c_str(), page, point);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(Figures(page), before + 1);
  EXPECT_EQ(GetLong(objects.get(), u"Count"), 1);
  RECT frame{};
  ASSERT_EQ(GetOleItemFrameRect(item, &frame), 1);
  // The frame is in document coordinates and the point in client coordinates, so the point is
  // converted first. The margin of 2 allows for rounding in the conversion and in halving the sum.
  EXPECT_NEAR((frame.left + frame.right) / 2, pane->ClientToDocX(point.x), 2);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, pane->ClientToDocY(point.y), 2);
  IOleObject* object = GetOleItemObject(item);
  ASSERT_NE(object, nullptr);
  IOleClientSite* site = nullptr;
  EXPECT_EQ(object->GetClientSite(&site), S_OK);
  EXPECT_EQ(site, nullptr);
  if (site) site->Release();
  object->Release();

  // Gives the number of the raised error, or 0 when the insertion succeeds, and clears the error
  // state so that the second use starts afresh.
  const auto raised = [&](const char16_t* name) -> int32_t {
    try {
      collection->InsertObjectAtPoint(nullptr, name, page, point);
    } catch (const CSprException& e) {
      SprClearErrorState();
      return e.Number();
    }
    return 0;
  };
  EXPECT_EQ(raised(u"/no/such/file.bin"), kNotMade);
  EXPECT_EQ(Figures(page), before + 1);
  // Without an active view the document has no active pane. The same file that was inserted above
  // now raises kNoFrame, so the pane and not the file is the cause.
  doc->SetActiveView(nullptr);
  EXPECT_EQ(raised(file.c_str()), kNoFrame);
  // The view is made active again so that the tear-down finds the document as the set-up left it.
  doc->SetActiveView(view);
}

// The lock keeps the automatic-update switch but stops the link from
// following its source until it is unlocked.
TEST_F(OleObjectsFromFileTest, LinkLockAndAutoUpdateOfALinkedObject) {
  const std::u16string file = ole_item_test::WriteObjectFile("ole-objects-link.bin", "linked");
  const ObjectRef linked = AddFrame(u"AddFromFile", {Long(1), Missing(), Missing(), Missing(),
                                                     Missing(), Text(file.c_str()), Bool(true)});
  ASSERT_TRUE(linked);
  // The cast gives null for an embedded item, so it also proves that the insertion made a link.
  auto* link = dynamic_cast<CDravLinkItem*>(linked.Owner<COLEObject>()->GetItem());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(GetText(linked.get(), u"LinkFileName"), file);
  EXPECT_FALSE(GetLong(linked.get(), u"LinkLock"));
  EXPECT_TRUE(GetLong(linked.get(), u"AutoUpdate"));

  Put(linked.get(), u"LinkLock", Bool(true));
  EXPECT_TRUE(GetLong(linked.get(), u"LinkLock"));
  // While locked, the link's option is update on call, yet AutoUpdate still reads true. The switch
  // therefore cannot be derived from the option alone.
  EXPECT_EQ(link->GetUpdateOption(), kOleUtlUpdateOnCall);
  EXPECT_TRUE(GetLong(linked.get(), u"AutoUpdate"));

  Put(linked.get(), u"LinkLock", Bool(false));
  EXPECT_FALSE(GetLong(linked.get(), u"LinkLock"));
  // Unlocking brings back automatic updating because the switch stayed on. With the switch turned
  // off below, the unlocked link goes to update on call.
  EXPECT_EQ(link->GetUpdateOption(), kOleUtlUpdateAlways);
  Put(linked.get(), u"AutoUpdate", Bool(false));
  EXPECT_FALSE(GetLong(linked.get(), u"AutoUpdate"));
  EXPECT_EQ(link->GetUpdateOption(), kOleUtlUpdateOnCall);
}

// A second server that reads the stand-in server's data, under its own
// ProgID.
class OleObjectsConversionTest : public OleObjectsFromFileTest {
 protected:
  static constexpr CLSID kNextClass = com::MakeGuid("5B1E4C20-7A3D-4E11-9C51-2F0A6B7D8E78");
  void SetUp() override {
    OleObjectsFromFileTest::SetUp();
    ASSERT_EQ(RegisterStandInEmbedServerAs(kNextClass, &next_), S_OK);
    const std::u16string guid = com::GuidToString(kNextClass);
    // The default value of a ProgID's CLSID key is what turns the name into a class, so the tests
    // can name the second server by its ProgID.
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u"BW.StandInLater.1\\CLSID", nullptr, guid));
    const std::u16string file = ole_item_test::WriteObjectFile("ole-objects-convert.bin", "data");
    // The object is embedded last, once the base set-up has registered the first server. It
    // therefore starts with that server's class, and the tests change it from there.
    embedded = AddFrame(u"AddFromFile", {Long(1), Missing(), Missing(), Missing(), Missing(),
                                         Text(file.c_str()), Bool(false)});
    ASSERT_TRUE(embedded);
  }
  void TearDown() override {
    // Passing the null CLSID removes the treat-as entry that ActivateAs makes. The entry is kept
    // in the registry and would otherwise redirect the first class in later tests.
    CoTreatAsClass(CLSID_StandInEmbed, CLSID{});
    CoRevokeClassObject(next_);
    OleObjectsFromFileTest::TearDown();
  }
  void ReleaseObjects() override {
    embedded = ObjectRef();
    OleObjectsFromFileTest::ReleaseObjects();
  }
  // The pointer is borrowed from the object and looked up anew on each call, so it is not held
  // across a conversion.
  COleUtlItem* Item() { return embedded.Owner<COLEObject>()->GetItem(); }
  CLSID ClassOf() { return OleUtlGetItemClsid(static_cast<COleUtlClientItem*>(Item())); }

  ObjectRef embedded;
  DWORD next_ = 0;
};

TEST_F(OleObjectsConversionTest, ConvertGivesTheItemTheClassAndSelectsItsFrame) {
  OwnedScriptValue result;
  ASSERT_EQ(Method(embedded.get(), u"Convert", {Text(u"BW.StandInLater.1")}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
  EXPECT_EQ(ClassOf(), kNextClass);
  // The bytes written to the file in the set-up must survive: the conversion changes the class and
  // leaves the native data as it was.
  EXPECT_EQ(ole_item_test::NativeOf(Item()), "data");
  int32_t page = 0;
  int32_t index = 0;
  // The selection is checked by page and figure index, so the item's frame is located after the
  // conversion.
  GetOleItemFrameLocation(Item(), &page, &index);
  EXPECT_TRUE(doc->GetSelectionManager()->IsFigureSelected(CSelectionManager::kCurrentSlot,
                                                           static_cast<int16_t>(page), index));

  // The failed attempt comes after a successful one, so the class must stay the one from the first
  // conversion and not fall back to the original.
  EXPECT_EQ(ErrorOf(embedded.get(), u"Convert", kSprInvokeMethod, {Text(u"BW.NoSuchClass.1")}),
            kCommandFailed);
  EXPECT_EQ(ClassOf(), kNextClass);
}

TEST_F(OleObjectsConversionTest, ActivateAsTreatsTheItemsClassAsTheOther) {
  // The unknown class is tried first, while the item still has its original class, to show that a
  // failure changes nothing.
  EXPECT_EQ(ErrorOf(embedded.get(), u"ActivateAs", kSprInvokeMethod, {Text(u"BW.NoSuchClass.1")}),
            kVerbFailed);
  EXPECT_EQ(ClassOf(), CLSID_StandInEmbed);
  OwnedScriptValue result;
  ASSERT_EQ(Method(embedded.get(), u"ActivateAs", {Text(u"BW.StandInLater.1")}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
  CLSID treatAs{};
  // CoGetTreatAsClass answers S_OK only when another class is registered for this one; with no
  // such entry it answers S_FALSE. The result therefore shows that ActivateAs redirected the class
  // itself.
  EXPECT_EQ(CoGetTreatAsClass(CLSID_StandInEmbed, &treatAs), S_OK);
  EXPECT_EQ(treatAs, kNextClass);
  EXPECT_EQ(ClassOf(), kNextClass);
  EXPECT_EQ(ole_item_test::NativeOf(Item()), "data");
}

TEST_F(OleObjectsTest, AnObjectWhoseItemWasRemovedActsAsOneWithoutItem) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  COleUtlItem* item = chart.Owner<COLEObject>()->GetItem();
  ASSERT_NE(item, nullptr);
  OleUtlDeleteItem(item, 1);
  // The script object outlives its item and must answer null here, not keep a pointer to the
  // deleted item.
  EXPECT_EQ(chart.Owner<COLEObject>()->GetItem(), nullptr);
  EXPECT_EQ(ErrorOf(chart.get(), u"OLEType", kSprInvokeGet, {}), kCommandFailed);
  EXPECT_EQ(ErrorOf(chart.get(), u"DoVerb", kSprInvokeMethod, {Short(0)}), kNoVerbTarget);
  OwnedScriptValue status;
  // Without an item the status is 2, distinct from the 6 for an unknown verb, and again the call
  // itself does not raise although DoVerb does.
  ASSERT_EQ(Method(chart.get(), u"xbwDoVerb", {}, &status), 0);
  EXPECT_EQ(status.ToLong(), 2);
  EXPECT_EQ(ErrorOf(chart.get(), u"SetDefaultRatio", kSprInvokeMethod, {}), kNoFrame);
  // A new item made afterwards is not taken for the removed one.
  ASSERT_TRUE(AddFrame(u"AddChartFrame"));
  // The new item may be given the memory of the deleted one, so recognising an item by its address
  // alone could fail here.
  EXPECT_EQ(chart.Owner<COLEObject>()->GetItem(), nullptr);
}

TEST_F(OleObjectsTest, ObjectsAndTheCollectionRaiseNotConnectedOnceTheDocumentIsGone) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  // The document goes first here, while both objects are still held, which reverses the usual
  // order. The plain pointer is set to null as well so that it does not dangle.
  doc_.reset();
  doc = nullptr;
  EXPECT_EQ(ErrorOf(chart.get(), u"ProgID", kSprInvokeGet, {}), kNotConnected);
  // DoVerb is called without its argument and still raises kNotConnected, so the connection is
  // tested before the arguments.
  EXPECT_EQ(ErrorOf(chart.get(), u"DoVerb", kSprInvokeMethod, {}), kNotConnected);
  EXPECT_EQ(ErrorOf(objects.get(), u"Count", kSprInvokeGet, {}), kNotConnected);
}

}  // namespace
}  // namespace pagecalls
