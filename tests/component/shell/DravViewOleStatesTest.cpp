// The view states 10 to 12 that the command host asks the view: the user
// type name, the verb count and a verb's name of the OLE item that the
// single selected paste frame shows.
#include <gtest/gtest.h>

#include <string>

#include "OleItemFixture.h"
#include "ProcessStateGuard.h"
#include "ViewFixture.h"
#include "interaction/SelectionManager.h"
#include "com/Guid.h"
#include "com/OleRegistry.h"
#include "win/Registry.h"

namespace {

using namespace ole_item_test;

constexpr CLSID kSheetClass = com::MakeGuid("6E11A000-0000-4000-8000-0000000093A0");
constexpr int32_t kSheetItemNumber = 5;

std::u16string SheetClassKey() { return u"CLSID\\" + com::GuidToString(kSheetClass); }

// An item's object that names its own short user type and lists the verbs
// the registry gives its class.
class SheetObject : public StandInObject {
 public:
  SheetObject() : StandInObject([] {}) {}
  HRESULT GetUserType(DWORD form, LPOLESTR* text) override {
    const std::u16string name = form == USERCLASSTYPE_SHORT ? u"表" : u"表計算シート";
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    std::copy(name.begin(), name.end(), *text);
    (*text)[name.size()] = u'\0';
    return S_OK;
  }
  HRESULT EnumVerbs(IEnumOLEVERB** verbs) override { return OleRegEnumVerbs(kSheetClass, verbs); }
};

class ViewOleStatesTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    state_.AtEnd([] { RegDeleteTreeW(HKEY_CLASSES_ROOT, SheetClassKey().c_str()); });
    for (const auto& [number, value] :
         {std::pair{u"0", u"編集,0,2"}, std::pair{u"1", u"開く,0,2"}}) {
      ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, SheetClassKey() + u"\\Verb\\" + number,
                                      nullptr, value));
    }
    doc = doc_->get();
    COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
    item->SetItemNumber(kSheetItemNumber);
    auto* object = new SheetObject;
    static_cast<COleUtlClientItem*>(item)->SetObject(object);
    object->Release();
  }
  void TearDown() override {
    ActiveViewTest::TearDown();
    state_.Release();
  }
  // A paste frame on the focus pane's page naming item number, selected.
  void SelectFrameOf(int32_t number) {
    const int page = focusPane->GetCurrentPage();
    paste_frame::Record frame = FrameRecord(number);
    ASSERT_EQ(doc->AppendFigure(page, frame.data()), 1);
    CSelectionManager* selection = doc->GetSelectionManager();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    ASSERT_EQ(selection->AddToWorkingSelection(static_cast<int16_t>(page),
                                               static_cast<int16_t>(doc->GetFigureCount(page) - 1)),
              1);
    selection->CommitWorkingSelection(1, 0);
  }
  std::u16string Text(int code, int argument = 0) {
    VARIANT answer;
    VariantInit(&answer);
    EXPECT_EQ(view->QueryViewState(code, argument, &answer), 0);
    EXPECT_EQ(answer.vt, VT_BSTR);
    std::u16string text = answer.vt == VT_BSTR && answer.bstrVal ? answer.bstrVal : u"(none)";
    VariantClear(&answer);
    return text;
  }
  LONG Long(int code) {
    VARIANT answer;
    VariantInit(&answer);
    EXPECT_EQ(view->QueryViewState(code, 0, &answer), 0);
    EXPECT_EQ(answer.vt, VT_I4);
    return answer.lVal;
  }

  CDravDoc* doc = nullptr;
  testsupport::ProcessStateGuard state_;
};

TEST_F(ViewOleStatesTest, TheSelectedFramesItemGivesItsShortTypeNameAndVerbs) {
  SelectFrameOf(kSheetItemNumber);
  EXPECT_EQ(Text(10), u"表");
  EXPECT_EQ(Long(11), 2);
  EXPECT_EQ(Text(12, 0), u"編集");
  EXPECT_EQ(Text(12, 1), u"開く");
  EXPECT_EQ(Text(12, 2), u"");
}

TEST_F(ViewOleStatesTest, WithoutASelectedFramesItemTheStatesAreEmpty) {
  EXPECT_EQ(Text(10), u"");
  EXPECT_EQ(Long(11), 0);
  EXPECT_EQ(Text(12, 0), u"");
  // A frame naming no item of the container refers to none either.
  SelectFrameOf(kSheetItemNumber + 1);
  EXPECT_EQ(Text(10), u"");
  EXPECT_EQ(Long(11), 0);
  EXPECT_EQ(Text(12, 0), u"");
}

}  // namespace
