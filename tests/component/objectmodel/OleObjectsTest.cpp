// The OLE-object collection and the OLE object by name: inserting control
// frames with their start-up properties, finding items, verbs, link members
// of items that are not linked, and objects whose document or item is gone.
#include <gtest/gtest.h>

#include "DravItemContainer.h"
#include "OleItems.h"
#include "OleObject.h"
#include "OleObjects.h"
#include "PageCollectionsFixture.h"
#include "outside/StandInControls.h"
#include "win/Input.h"

namespace pagecalls {
namespace {

constexpr int32_t kNoVerbTarget = 0x2020B19;
constexpr int32_t kVerbFailed = 0x2020B1A;
constexpr int32_t kNotLinked = 0x2020B1B;
constexpr int32_t kCommandFailed = 0x2020BC2;

class OleObjectsTest : public PageCollectionsTest {
 protected:
  void SetUp() override {
    PageCollectionsTest::SetUp();
    SetFocus(view->GetSafeHwnd());
    objects = DocumentObject(u"OLEObjects");
    ASSERT_TRUE(objects);
  }
  void ReleaseObjects() override { objects = ObjectRef(); }

  ObjectRef AddFrame(const char16_t* member, std::vector<ScriptValue> args = {}) {
    return CallForObject(objects.get(), member, std::move(args));
  }
  // The stand-in control behind an OLE object.
  IStandInControl* ControlOf(const ObjectRef& object) {
    COleUtlItem* item = object.Owner<COLEObject>()->GetItem();
    if (!item) return nullptr;
    IStandInControl* control = nullptr;
    static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
        IID_IStandInControl, reinterpret_cast<void**>(&control));
    return control;
  }

  StandInControls controls_;
  ObjectRef objects;
};

TEST_F(OleObjectsTest, TheClassesHaveTheirIdentifiersAndMembers) {
  EXPECT_TRUE(IsEqualGUID(*objects.Descriptor().iid,
                          com::MakeGuid("205228DD-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(objects.Descriptor().indexCount, 15u);
  EXPECT_EQ(objects.Descriptor().memberCount, 18u);
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  EXPECT_TRUE(
      IsEqualGUID(*chart.Descriptor().iid, com::MakeGuid("205228DF-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(chart.Descriptor().indexCount, 41u);
}

TEST_F(OleObjectsTest, OwnProgIDsAndOleFormats) {
  const std::pair<const char16_t*, bool> progIds[] = {{u"DRAVIK.Document.9", true},
                                                      {u"DRAV.Document.3", true},
                                                      {u"DRAVIK.Document.10", false},
                                                      {u"BW.Chart.1", false}};
  for (const auto& [progId, own] : progIds) {
    EXPECT_EQ(CallForBool(objects.get(), u"IsOwnProgID", {Text(progId)}), own);
  }
  for (int32_t format = 0; format <= 15; ++format) {
    const bool expected = format == 0 || format == 2 || format == 3 || format == 8 || format == 14;
    EXPECT_EQ(CallForBool(objects.get(), u"xbwIsOLEObject", {Long(format)}), expected) << format;
  }
}

TEST_F(OleObjectsTest, AddFromFileInReplaceEditingOnlyBeeps) {
  doc->SetInputMode(99);
  ASSERT_EQ(doc->GetInputModeType(), 99);
  const unsigned beeps = BwMessageBeepCount();
  OwnedScriptValue result;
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
  VARIANT value{};
  ASSERT_EQ(control->GetProperty(u"Delay", &value), S_OK);
  EXPECT_EQ(value.vt, VT_R8);
  EXPECT_DOUBLE_EQ(value.dblVal, 90.0);
  VariantClear(&value);
  const std::pair<const char16_t*, LONG> longs[] = {{u"Behavior", 0},  {u"Direction", -1},
                                                    {u"Loop", -1},     {u"ScrollAmount", 6},
                                                    {u"ForeColor", 0}, {u"BackColor", 16777215}};
  for (const auto& [name, expected] : longs) {
    ASSERT_EQ(control->GetProperty(name, &value), S_OK);
    EXPECT_EQ(value.lVal, expected);
    VariantClear(&value);
  }
  ASSERT_EQ(control->GetProperty(u"MaqText", &value), S_OK);
  EXPECT_EQ(std::u16string(value.bstrVal), u"news");
  VariantClear(&value);
  EXPECT_EQ(control->LastVerb(), 0);
  control->Release();
}

TEST_F(OleObjectsTest, ItemCountsFromOneAndLeavesOtherIndexesUnset) {
  ASSERT_TRUE(AddFrame(u"AddChartFrame"));
  // The run time hands the handler an empty result, which stays so.
  for (int32_t index : {0, 2}) {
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
  ASSERT_EQ(Method(chart.get(), u"DoVerb", {Short(0)}, &none), 0);
  EXPECT_EQ(control->LastVerb(), -2);
  ASSERT_EQ(Method(chart.get(), u"DoVerb", {Short(-3)}, &none), 0);
  EXPECT_EQ(control->LastVerb(), 0);
  EXPECT_EQ(Method(chart.get(), u"DoVerb", {Text(u"NoSuchVerb")}, &none), kVerbFailed);
  OwnedScriptValue status;
  ASSERT_EQ(Method(chart.get(), u"xbwDoVerb", {Text(u"NoSuchVerb")}, &status), 0);
  EXPECT_EQ(status.ToLong(), 6);
  control->Release();
}

TEST_F(OleObjectsTest, ConvertToFigureWithAnUnknownOperationDoesNothing) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  const int before = Figures(page);
  EXPECT_TRUE(CallForBool(chart.get(), u"ConvertToFigure", {Long(4)}));
  EXPECT_EQ(Figures(page), before);
  EXPECT_EQ(GetLong(objects.get(), u"Count"), 1);
}

TEST_F(OleObjectsTest, LinkMembersOfAnItemThatIsNotLinkedRaise) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  for (const char16_t* name : {u"AutoUpdate", u"LinkLock", u"LinkFileName", u"LinkItemName"}) {
    EXPECT_EQ(ErrorOf(chart.get(), name, kSprInvokeGet, {}), kNotLinked)
        << std::string(name, name + 4);
  }
  EXPECT_EQ(ErrorOf(chart.get(), u"AutoUpdate", kSprInvokePut, {Bool(true)}), kNotLinked);
  EXPECT_EQ(ErrorOf(chart.get(), u"BreakLink", kSprInvokeMethod, {}), kNotLinked);
}

TEST_F(OleObjectsTest, TheFrameRectangleInTheUserUnit) {
  const ObjectRef chart = AddFrame(u"AddChartFrame", {Long(1), Real(20.0), Real(30.0)});
  ASSERT_TRUE(chart);
  EXPECT_NEAR(GetReal(chart.get(), u"left"), 20.0, 0.5);
  EXPECT_NEAR(GetReal(chart.get(), u"top"), 30.0, 0.5);
  Put(chart.get(), u"Width", Real(40.0));
  EXPECT_NEAR(GetReal(chart.get(), u"Width"), 40.0, 0.05);
  Put(chart.get(), u"left", Real(50.0));
  EXPECT_NEAR(GetReal(chart.get(), u"left"), 50.0, 0.05);
  EXPECT_NEAR(GetReal(chart.get(), u"Width"), 40.0, 0.05);
}

TEST_F(OleObjectsTest, AnObjectWhoseItemWasRemovedActsAsOneWithoutItem) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  COleUtlItem* item = chart.Owner<COLEObject>()->GetItem();
  ASSERT_NE(item, nullptr);
  OleUtlDeleteItem(item, 1);
  EXPECT_EQ(chart.Owner<COLEObject>()->GetItem(), nullptr);
  EXPECT_EQ(ErrorOf(chart.get(), u"OLEType", kSprInvokeGet, {}), kCommandFailed);
  EXPECT_EQ(ErrorOf(chart.get(), u"DoVerb", kSprInvokeMethod, {Short(0)}), kNoVerbTarget);
  OwnedScriptValue status;
  ASSERT_EQ(Method(chart.get(), u"xbwDoVerb", {}, &status), 0);
  EXPECT_EQ(status.ToLong(), 2);
  // A new item made afterwards is not taken for the removed one.
  ASSERT_TRUE(AddFrame(u"AddChartFrame"));
  EXPECT_EQ(chart.Owner<COLEObject>()->GetItem(), nullptr);
}

TEST_F(OleObjectsTest, ObjectsAndTheCollectionRaiseNotConnectedOnceTheDocumentIsGone) {
  const ObjectRef chart = AddFrame(u"AddChartFrame");
  ASSERT_TRUE(chart);
  doc_.reset();
  doc = nullptr;
  EXPECT_EQ(ErrorOf(chart.get(), u"ProgID", kSprInvokeGet, {}), kNotConnected);
  EXPECT_EQ(ErrorOf(chart.get(), u"DoVerb", kSprInvokeMethod, {}), kNotConnected);
  EXPECT_EQ(ErrorOf(objects.get(), u"Count", kSprInvokeGet, {}), kNotConnected);
}

}  // namespace
}  // namespace pagecalls
