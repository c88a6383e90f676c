// Paste frames of a document reach its OLE items by item number: the
// item's kind decides what activating the frame does, and its extent is
// the frame's natural size.
#include <gtest/gtest.h>

#include "shell/DravOleItems.h"
#include "OleItemFixture.h"
#include "figures/PasteFrameFigure.h"
#include "bwpre/Errors.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "com/Dispatch.h"
#include "com/OleRegistry.h"

namespace {

using namespace ole_item_test;

// A control's object: its short user type, and one text property
// "FileName" and one number property "Volume" on its automation
// interface.
class FramedControlObject : public StandInObject, public IDispatch {
 public:
  FramedControlObject() : StandInObject([] {}) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      StandInObject::AddRef();
      return S_OK;
    }
    return StandInObject::QueryInterface(iid, out);
  }
  ULONG AddRef() override { return StandInObject::AddRef(); }
  ULONG Release() override { return StandInObject::Release(); }
  HRESULT GetUserType(DWORD form, LPOLESTR* text) override {
    const std::u16string name = form == USERCLASSTYPE_SHORT ? u"動画" : u"動画コントロール";
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    std::copy(name.begin(), name.end(), *text);
    (*text)[name.size()] = u'\0';
    return S_OK;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    const std::u16string name = names[0];
    if (name != u"FileName" && name != u"Volume") return DISP_E_UNKNOWNNAME;
    *ids = name == u"FileName" ? 1 : 2;
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (id == 1) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(u"Z:\\media\\clip.avi");
    } else {
      result->vt = VT_I4;
      result->lVal = 7;
    }
    return S_OK;
  }
};

class DravFrameItemTest : public testing::Test {
 protected:
  // A paste frame of the document naming item `number`.
  std::unique_ptr<CPasteFrameFigure> Frame(int32_t number) {
    auto frame = std::make_unique<CPasteFrameFigure>();
    frame->SetDocument(doc.get());
    const paste_frame::Record record = FrameRecord(number);
    std::copy(record.begin(), record.end(), frame->GetRecord());
    return frame;
  }
  COleUtlItem* Add(COleUtlItem* item, int32_t number) {
    item->SetItemNumber(number);
    return item;
  }
  uint32_t ActivationError(CPasteFrameFigure& frame) {
    try {
      frame.Activate();
    } catch (const CSprException& e) {
      return static_cast<uint32_t>(e.Number());
    }
    return 0;
  }

  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
};

TEST_F(DravFrameItemTest, ItemsAreFoundByTheirNumber) {
  COleUtlItem* movie = Add(items.NewControlItem(), 7);
  SetOleItemProgIDText(movie, u"BW.MovieCtrl.1");
  auto* link = static_cast<CDravLinkItem*>(Add(items.NewLinkItem(), 8));

  IFrameItem* found = doc->FindFrameItem(7);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetItemKind(), OleItemKindControl);
  EXPECT_EQ(found->GetFrameKind(), '8');
  EXPECT_FALSE(found->IsLinkItem());

  found = doc->FindFrameItem(8);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetFrameKind(), '.');
  EXPECT_TRUE(found->IsLinkItem());
  EXPECT_FALSE(found->IsLinkLocked());
  link->SetLinkLock(1);
  EXPECT_TRUE(found->IsLinkLocked());

  EXPECT_EQ(doc->FindFrameItem(9), nullptr);
  // Without an active view no frame is selected.
  EXPECT_EQ(doc->GetSelectedFrameItem(), nullptr);
}

// The frame item answers its server's short user type name and reads a
// control's text properties by name; other properties count as none.
TEST_F(DravFrameItemTest, AControlsUserTypeAndTextPropertiesAreAnsweredByName) {
  COleUtlItem* movie = Add(items.NewControlItem(), 11);
  auto* object = new FramedControlObject;
  static_cast<COleUtlClientItem*>(movie)->SetObject(static_cast<StandInObject*>(object));
  object->StandInObject::Release();
  IFrameItem* found = doc->FindFrameItem(11);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetUserTypeName(), u"動画");
  std::u16string text = u"kept";
  EXPECT_TRUE(found->GetPropertyText(u"FileName", &text));
  EXPECT_EQ(text, u"Z:\\media\\clip.avi");
  text = u"kept";
  EXPECT_FALSE(found->GetPropertyText(u"Volume", &text));
  EXPECT_FALSE(found->GetPropertyText(u"Nothing", &text));
  EXPECT_EQ(text, u"kept");
  EXPECT_EQ(found->GetLinkFileName(), u"") << "not a link";
  // An item without an object has neither.
  Add(items.NewControlItem(), 12);
  found = doc->FindFrameItem(12);
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(found->GetPropertyText(u"FileName", &text));
}

// A static picture and a compound document are refused before anything
// else is looked at; the frame's record stays as it was.
TEST_F(DravFrameItemTest, StaticAndCompoundItemsRefuseActivation) {
  Add(items.NewStaticItem(), 3);
  Add(items.NewKXItem(), 4);
  for (int32_t number : {3, 4}) {
    auto frame = Frame(number);
    const paste_frame::Record before = FrameRecord(number);
    EXPECT_EQ(ActivationError(*frame), CPasteFrameFigure::kErrNotActivatable) << number;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), frame->GetRecord())) << number;
  }
  // A frame whose item is gone cannot be activated.
  auto orphan = Frame(12);
  EXPECT_EQ(ActivationError(*orphan), CPasteFrameFigure::kErrActivationFailed);
}

// The natural size of an embedded object is its stored extent: 1000 x 500
// HIMETRIC is 10 x 5 mm.
TEST_F(DravFrameItemTest, NaturalSizeIsTheItemsExtent) {
  COleUtlItem* object = Add(items.NewEmbedItem(), 5);
  SetOleItemExtent(object, 1000, 500);
  auto frame = Frame(5);
  frame->SetNaturalSize();
  EXPECT_DOUBLE_EQ(doc->GetShapeInfo()->m_width, 10.0);
  EXPECT_DOUBLE_EQ(doc->GetShapeInfo()->m_height, 5.0);
}

}  // namespace
