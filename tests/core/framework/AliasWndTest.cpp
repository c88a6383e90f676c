// The control wrapper: the same dialog code reaches a built-in control and
// an outside (ActiveX) control; direct paths on built-in lists; the
// wrapper leaves its window alone when it goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "AliasWnd.h"
#include "BuiltInControls.h"
#include "ControlRegistry.h"
#include "IconFile.h"
#include "LinePatternList.h"
#include "ProcessStateGuard.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "outside/RecordingControl.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Metafile.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Windows.h"
#include "zidu/ModuleState.h"

namespace {

constexpr UINT kListId = 101;
constexpr UINT kLineStyleListId = 201;
constexpr UINT kLineStyleSelectId = 202;
constexpr char16_t kListBoxClassId[] = u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}";

// The dialog: it takes its controls' events through its event-sink map.
class CRoadDialog : public CWnd {
 public:
  int clicks = 0;
  BOOL OnListClick(DISPPARAMS*) {
    ++clicks;
    return TRUE;
  }
  // The line-style pickers' change of position (old and new), as fired:
  // event 2 of the list, 4 of the select.
  std::vector<std::vector<LONG>> styleChanges;
  BOOL OnStyleChange(DISPPARAMS* params) {
    std::vector<LONG> args;
    for (UINT i = params->cArgs; i-- > 0;) {
      const VARIANT& arg = params->rgvarg[i];
      args.push_back(arg.vt == VT_I4 ? arg.lVal : -999);
    }
    styleChanges.push_back(args);
    return TRUE;
  }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CRoadDialog, CWnd)
ON_EVENT(CRoadDialog, kListId, -600, OnListClick)
ON_EVENT(CRoadDialog, kLineStyleListId, 2, OnStyleChange)
ON_EVENT(CRoadDialog, kLineStyleSelectId, 4, OnStyleChange)
END_EVENTSINK_MAP()

class AliasWndTest : public testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] {
      BwResetWindows();
      BwResetInput();
    });
    ASSERT_TRUE(
        dialog_.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0));
  }
  HWND MakeItem(LPCWSTR cls, UINT id) {
    BxTemplateItem item;
    item.instance = AfxGetInstanceHandle();
    item.className = cls;
    item.style = WS_VISIBLE;
    return BxCreateDialogItem(item, dialog_.m_hWnd, id, RECT{10, 10, 110, 60}, nullptr);
  }

  testsupport::ProcessStateGuard guard_;
  CRoadDialog dialog_;
};

struct RoadResult {
  LONG count = 0;
  LONG before = 0;
  LONG selected = 0;
  std::u16string selectedText;
  LONG found = 0;
  LONG missing = 0;
  std::u16string outside;
  bool operator==(const RoadResult&) const = default;
};

// The dialog code: fills the list, selects its third item and
// reads it back.
RoadResult FillSelectRead(CBxAliasWnd& list) {
  for (LPCWSTR text : {u"直線", u"曲線", u"円弧", u"楕円"}) {
    if (list.AppendListItemObject(text) < 0) list.AddListText(text);
  }
  RoadResult r;
  list.SetListIndex(0);
  r.before = list.GetListIndex();
  r.count = list.GetItemCount();
  list.SetListIndex(3);
  r.selected = list.GetListIndex();
  r.selectedText = list.GetListItemText(r.selected).str();
  r.found = list.FindListText(u"楕円");
  r.missing = list.FindListText(u"点");
  r.outside = list.GetListItemText(9).str();
  return r;
}

// A stand-in outside list box: it keeps its items and answers the list
// box's numbers (6 add, 14 current, 15 count, 20 find, 25 item text).
class OutsideListBox {
 public:
  explicit OutsideListBox(outside::RecordingControl* control) : control_(control) {
    Long(15, 0);
    Long(14, 0);
    control_->Respond(6, [this](std::vector<VARIANT*>& args, VARIANT*) {
      items_.emplace_back(com::BstrView(args[0]->bstrVal));
      Long(15, static_cast<LONG>(items_.size()));
      // The item's text as the indexed property 25.
      VARIANT index, text;
      VariantInit(&index);
      index.vt = VT_I4;
      index.lVal = static_cast<LONG>(items_.size());
      VariantInit(&text);
      text.vt = VT_BSTR;
      text.bstrVal = SysAllocString(items_.back().c_str());
      VARIANT reversed[2] = {text, index};
      DISPID put = DISPID_PROPERTYPUT;
      DISPPARAMS params{reversed, &put, 2, 1};
      control_->Invoke(25, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
      VariantClear(&text);
    });
    control_->Respond(20, [this](std::vector<VARIANT*>& args, VARIANT* result) {
      const std::u16string wanted(com::BstrView(args[0]->bstrVal));
      LONG found = 0;
      for (size_t i = 0; i < items_.size() && !found; ++i) {
        if (items_[i] == wanted) found = static_cast<LONG>(i + 1);
      }
      result->vt = VT_I4;
      result->lVal = found;
    });
  }

 private:
  void Long(DISPID id, LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    control_->SetProperty(id, v);
  }

  outside::RecordingControl* control_;
  std::vector<std::u16string> items_;
};

TEST_F(AliasWndTest, OneDialogCodePathGivesTheSameResultsOnBothKindsOfListBox) {
  // The built-in list box the template's class identifier becomes.
  HWND builtIn = MakeItem(kListBoxClassId, kListId);
  ASSERT_NE(builtIn, nullptr);
  CBxAliasWnd builtInList;
  ASSERT_TRUE(builtInList.BindControlWindow(builtIn));
  // Named only: the control object keeps the window.
  EXPECT_NE(CWnd::FromHandlePermanent(builtIn), &builtInList);
  const RoadResult a = FillSelectRead(builtInList);

  // Where the class is not the core's, the class library hosts the
  // outside list box of that class identifier.
  const CLSID clsid = com::MakeGuid("30B6FFE3-27E8-11D0-A8E8-0020AFD8084B");
  outside::RecordingControlClass registration(clsid);
  CBxAliasWnd outsideList;
  ASSERT_TRUE(outsideList.CreateControl(clsid, u"", WS_VISIBLE, CRect(10, 70, 110, 120), &dialog_,
                                        kListId + 1));
  ASSERT_EQ(FindNativeControl(outsideList.m_hWnd), nullptr);
  OutsideListBox standIn(registration.Last());
  const RoadResult b = FillSelectRead(outsideList);

  const RoadResult expected{4, 0, 3, u"円弧", 4, 0, u""};
  EXPECT_EQ(a, expected);
  EXPECT_EQ(b, expected);
  // The outside control was asked for property 14.
  bool askedCurrent = false;
  for (const auto& call : registration.Last()->Calls()) {
    askedCurrent |= call.id == 14 && call.flags == DISPATCH_PROPERTYGET;
  }
  EXPECT_TRUE(askedCurrent);

  // A click fed on the built-in list reaches the dialog's event sink.
  BwFeedClick(50, 30);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(dialog_.clicks, 1);
}

TEST_F(AliasWndTest, ListIndexOfABuiltInListBox) {
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", kListId)));
  EXPECT_EQ(list.GetListIndex(), 0);  // empty
  list.SetListIndex(1);               // nothing on an empty list
  EXPECT_EQ(list.GetListIndex(), 0);
  for (LPCWSTR text : {u"a", u"b", u"c", u"d"}) list.AppendListItemObject(text);
  EXPECT_EQ(list.GetListIndex(), 1);  // the first item became current
  list.SetListIndex(0);
  EXPECT_EQ(list.GetListIndex(), 0);
  list.SetListIndex(3);
  EXPECT_EQ(list.GetListIndex(), 3);
  for (LONG outside : {LONG{9}, LONG{-1}, LONG{-7}}) {
    SCOPED_TRACE(outside);
    list.SetListIndex(outside);  // no position: unchanged
    EXPECT_EQ(list.GetListIndex(), 3);
    list.SetProperty(14, VT_I4, outside);
    EXPECT_EQ(list.GetListIndex(), 3);
  }
  // Through dispatch numbers the same control answers the same.
  LONG current = 0, count = 0;
  list.GetProperty(14, VT_I4, &current);
  list.GetProperty(15, VT_I4, &count);
  EXPECT_EQ(current, 3);
  EXPECT_EQ(count, 4);
  // A disabled item is not current: disabling the current item moves the
  // current item to the nearer enabled neighbour (the one after when both
  // are as near), and the disabled one cannot become current again; a
  // method number the list lacks is refused.
  list.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 3L, FALSE);
  EXPECT_EQ(list.GetListIndex(), 4);
  list.SetListIndex(3);
  EXPECT_EQ(list.GetListIndex(), 4);
  IBxCtrl* part = FindNativeControl(list.m_hWnd);
  EXPECT_EQ(part->InvokeHelper(22, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE),
            static_cast<HRESULT>(0x80070057));
}

// Selecting by position: a built-in list changes the item its position
// numbers (through a sorted list's order) and repaints it, and nothing at
// all for the item's present state or a position outside the list; an
// outside control gets property 27 with the position and the state.
TEST_F(AliasWndTest, SelectingAnItemByPositionChangesOnlyThatItem) {
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", kListId)));
  list.SetProperty(1, VT_I4, 1);  // sorted
  for (LPCWSTR text : {u"c", u"a", u"b"}) list.AppendListItemObject(text);
  auto* control = dynamic_cast<BWListBox10*>(FindNativeControl(list.m_hWnd)->Control());
  ASSERT_NE(control, nullptr);
  auto selected = [&] {
    std::vector<std::u16string> texts;
    for (const CBxListBoxItem* item : control->View().Selection())
      texts.push_back(control->ItemText(control->View().IndexOf(item))->str());
    return texts;
  };
  ASSERT_EQ(control->ItemText(0)->str(), u"a");
  list.SetItemSelectedAt(1, TRUE);  // the first one added, shown last
  EXPECT_EQ(selected(), std::vector<std::u16string>{u"c"});
  EXPECT_TRUE(control->View().ItemAt(2)->Selected());
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(list.m_hWnd, &update, FALSE));
  ValidateRect(list.m_hWnd, nullptr);
  list.SetItemSelectedAt(1, TRUE);
  list.SetItemSelectedAt(2, FALSE);
  for (LONG outside : {LONG{0}, LONG{4}, LONG{-1}}) list.SetItemSelectedAt(outside, TRUE);
  EXPECT_EQ(selected(), std::vector<std::u16string>{u"c"});
  EXPECT_FALSE(GetUpdateRect(list.m_hWnd, &update, FALSE)) << "nothing repainted";
  list.SetItemSelectedAt(3, TRUE);
  list.SetItemSelectedAt(1, FALSE);
  EXPECT_EQ(selected(), std::vector<std::u16string>{u"b"});
  EXPECT_FALSE(control->View().ItemAt(2)->Selected());

  const CLSID clsid = com::MakeGuid("30B6FFE3-27E8-11D0-A8E8-0020AFD8084B");
  outside::RecordingControlClass registration(clsid);
  CBxAliasWnd outsideList;
  ASSERT_TRUE(outsideList.CreateControl(clsid, u"", WS_VISIBLE, CRect(10, 70, 110, 120), &dialog_,
                                        kListId + 1));
  outsideList.SetItemSelectedAt(2, TRUE);
  const auto& calls = registration.Last()->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().id, 27);
  EXPECT_EQ(calls.back().flags, DISPATCH_PROPERTYPUT);
  ASSERT_EQ(calls.back().args.size(), 2u);
  EXPECT_EQ(calls.back().args[0].vt, VT_I4);
  EXPECT_EQ(calls.back().args[0].value.lVal, 2);
  EXPECT_EQ(calls.back().args[1].vt, VT_BOOL);
  EXPECT_EQ(calls.back().args[1].value.boolVal, VARIANT_TRUE);
}

// The list box's view operation scrolls its focus item into the page it
// shows: up to the top from above, down to the bottom from below.
// Positions at the ends of the 32-bit range are outside every list: each
// accessor and number leaves the list as it was.
TEST_F(AliasWndTest, ExtremePositionsChangeNothing) {
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", kListId)));
  for (LPCWSTR text : {u"一", u"二"}) list.AppendListItemObject(text);
  list.SetListIndex(2);
  for (LONG position : {INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
    SCOPED_TRACE(position);
    list.SetListIndex(position);
    list.SetTopIndexProp12(position);
    list.EnsureListItemVisible(position);
    list.SetListItemText(position, u"x");
    list.SetListCellText(position, 1, u"x");
    list.InsertListTextAt(u"x", position);
    EXPECT_EQ(list.GetListItemText(position).str(), u"");
    list.SetProperty(14, VT_I4, position);
    list.SetProperty(12, VT_I4, position);
    list.InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, position);
    LONG at = 0;
    list.InvokeHelper(19, DISPATCH_METHOD, VT_I4, &at, PTS_I4, position);
    EXPECT_EQ(at, -1);
    BOOL flag = TRUE;
    list.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, position,
                      FALSE);
    list.InvokeHelper(24, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4 PTS_TEXT, position,
                      position, u"x");
    list.InvokeHelper(25, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_TEXT, position, u"x");
    list.InvokeHelper(29, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4, position, 5L);
    list.InvokeHelper(27, DISPATCH_PROPERTYGET, VT_BOOL, &flag, PTS_I4, position);
  }
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetListIndex(), 2);
  EXPECT_EQ(list.GetListItemText(1).str(), u"一");
  EXPECT_EQ(list.GetListItemText(2).str(), u"二");
  LONG top = 0;
  list.GetProperty(12, VT_I4, &top);
  EXPECT_EQ(top, 1);

  CBxAliasWnd drop;
  ASSERT_TRUE(drop.BindControlWindow(MakeItem(u"BWDropDownList10", kListId + 1)));
  drop.InsertListText(u"一");
  for (LONG position : {INT32_MIN, INT32_MAX}) {
    drop.SetCurrentListItem(position);
    drop.DeleteListItem(position);
    EXPECT_EQ(drop.GetListItemTextProp10(position).str(), u"");
    EXPECT_EQ(drop.InsertDropListTextAt(u"x", position), position > 0 ? 2 : 0);
    drop.DeleteListItem(2);
  }
  EXPECT_EQ(drop.GetDropListCount(), 1);
  EXPECT_EQ(drop.GetCurrentListPosition(), 1);
}

TEST_F(AliasWndTest, TheListViewOperationShowsTheFocusItem) {
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", kListId)));
  for (int i = 0; i < 10; ++i) list.AppendListItemObject(u"項目");
  // Three fixed lines of one column (as many as the item's height fits):
  // a page of three items.
  list.SetLongProp9(1);
  list.SetLongProp3(3);
  list.RunListViewOperation();  // no focus item yet: nothing moves
  LONG top = 0;
  list.GetProperty(12, VT_I4, &top);
  EXPECT_EQ(top, 1);
  list.EnsureListItemVisible(8);
  struct Step {
    LONG topBefore;
    LONG topAfter;
  };
  // The top stops at the last page's top (item 8).
  const Step steps[] = {{1, 6}, {9, 8}, {6, 6}, {8, 8}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.topBefore);
    list.SetTopIndexProp12(s.topBefore);
    list.RunListViewOperation();
    list.GetProperty(12, VT_I4, &top);
    EXPECT_EQ(top, s.topAfter);
  }
}

WNDPROC gListProc = nullptr;
int gListPaints = 0;

LRESULT CountingListPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++gListPaints;
  return CallWindowProcW(gListProc, hwnd, message, wParam, lParam);
}

// The list accessors with a direct path work on the built-in list box as on
// the drop-down list: current position, removal by position, reset.
TEST_F(AliasWndTest, ListBoxPositionsRemovalsAndReset) {
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", kListId)));
  EXPECT_EQ(list.GetCurrentListPosition(), -1);  // no items
  for (LPCWSTR text : {u"一", u"二", u"三", u"四"}) list.AppendListItemObject(text);
  EXPECT_EQ(list.GetCurrentListPosition(), 1);
  list.SetListIndex(0);
  EXPECT_EQ(list.GetCurrentListPosition(), 0);  // items, none current
  list.SetListIndex(3);
  for (LONG position : {LONG{0}, LONG{5}, LONG{-1}}) {
    SCOPED_TRACE(position);
    list.DeleteListItem(position);
    EXPECT_EQ(list.GetItemCount(), 4);
  }
  for (LONG position : {LONG{0}, LONG{5}}) {
    const CString text = list.GetListItemTextProp10(position);
    EXPECT_EQ(text.str(), u"");
    EXPECT_NE(static_cast<LPCWSTR>(text), nullptr);
  }
  EXPECT_EQ(list.GetListItemTextProp10(4).str(), u"四");
  list.DeleteListItem(1);  // before the current item: it moves up with its item
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetCurrentListPosition(), 2);
  EXPECT_EQ(list.GetListItemText(2).str(), u"三");
  list.DeleteListItem(2);  // the current item itself
  EXPECT_EQ(list.GetCurrentListPosition(), 0);
  EXPECT_EQ(list.GetListItemText(2).str(), u"四");

  // Removing the items down to none from the top of the view leaves the
  // view's top on the first item that comes after.
  list.SetTopIndexProp12(2);
  list.DeleteListItem(2);
  list.DeleteListItem(1);
  list.AppendListItemObject(u"五");
  LONG top = 0;
  list.GetProperty(12, VT_I4, &top);
  EXPECT_EQ(top, 1);

  ValidateRect(list.m_hWnd, nullptr);
  list.ResetList();
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(list.m_hWnd, &update, FALSE));
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetCurrentListPosition(), -1);
  ValidateRect(list.m_hWnd, nullptr);
  list.ResetList();  // an empty list still repaints
  EXPECT_TRUE(GetUpdateRect(list.m_hWnd, &update, FALSE));
  // Exactly once: one paint follows the reset, and nothing is left to paint.
  ValidateRect(list.m_hWnd, nullptr);
  gListPaints = 0;
  gListProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      list.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingListPaints)));
  list.ResetList();
  UpdateWindow(list.m_hWnd);
  UpdateWindow(list.m_hWnd);
  SetWindowLongPtrW(list.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gListProc));
  EXPECT_EQ(gListPaints, 1);
  EXPECT_FALSE(GetUpdateRect(list.m_hWnd, &update, FALSE));
}

TEST_F(AliasWndTest, DropDownListTextsPositionsAndRemovals) {
  CBxAliasWnd drop;
  ASSERT_TRUE(drop.BindControlWindow(MakeItem(u"BWDropDownList10", kListId)));
  EXPECT_EQ(drop.GetCurrentListPosition(), -1);  // no items
  EXPECT_EQ(drop.InsertListText(u"一"), 1);
  EXPECT_EQ(drop.InsertListText(u"二"), 2);
  drop.AddListText(u"三");
  EXPECT_EQ(drop.GetDropListCount(), 3);
  EXPECT_EQ(drop.GetCurrentListPosition(), 1);
  drop.SetCurrentListItem(0);
  EXPECT_EQ(drop.GetCurrentListPosition(), 0);  // items, none current

  const LONG count = drop.GetDropListCount();
  for (LONG position : {LONG{0}, count + 1, LONG{-3}}) {
    SCOPED_TRACE(position);
    const CString text = drop.GetListItemTextProp10(position);
    EXPECT_EQ(text.str(), u"");
    EXPECT_NE(static_cast<LPCWSTR>(text), nullptr);
    drop.DeleteListItem(position);
    EXPECT_EQ(drop.GetDropListCount(), 3);
  }
  EXPECT_EQ(drop.GetListItemTextProp10(2).str(), u"二");
  drop.DeleteListItem(2);
  EXPECT_EQ(drop.GetDropListCount(), 2);
  EXPECT_EQ(drop.GetListItemTextProp10(2).str(), u"三");

  ValidateRect(drop.m_hWnd, nullptr);
  drop.ResetList();
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(drop.m_hWnd, &update, FALSE));
  EXPECT_EQ(drop.GetDropListCount(), 0);
  EXPECT_EQ(drop.GetCurrentListPosition(), -1);
  // An empty list still repaints.
  ValidateRect(drop.m_hWnd, nullptr);
  drop.ResetList();
  EXPECT_TRUE(GetUpdateRect(drop.m_hWnd, &update, FALSE));
}

TEST_F(AliasWndTest, FurtherDropDownListAccessors) {
  CBxAliasWnd drop;
  ASSERT_TRUE(drop.BindControlWindow(MakeItem(u"BWDropDownList10", kListId)));
  EXPECT_EQ(drop.GetListIndexProp4(), 0);  // empty: 0, not -1
  EXPECT_EQ(drop.GetItemCountProp6(), 0);
  struct Insert {
    LONG position;
    LONG made;  // 0: nothing
  };
  // Within the list before the position, one past it or further appended,
  // below 1 nothing.
  const Insert inserts[] = {{1, 1}, {1, 1}, {5, 3}, {2, 2}, {0, 0}, {-1, 0}};
  const char16_t* texts[] = {u"c", u"a", u"d", u"b", u"x", u"y"};
  for (size_t i = 0; i < std::size(inserts); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drop.InsertDropListTextAt(texts[i], inserts[i].position), inserts[i].made);
  }
  ASSERT_EQ(drop.GetItemCountProp6(), 4);
  std::u16string order;
  for (LONG p = 1; p <= 4; ++p) order += drop.GetListItemTextProp10(p).str();
  EXPECT_EQ(order, u"abcd");
  EXPECT_EQ(drop.GetListIndexProp4(), 3);  // the first item made, "c", stays current

  auto* control = dynamic_cast<BWDropDownList10*>(CWnd::FromHandlePermanent(drop.m_hWnd));
  ASSERT_NE(control, nullptr);
  for (LONG count : {LONG{6}, LONG{0}, LONG{-2}}) drop.SetDropListCount(count);
  EXPECT_EQ(control->GetDropLines(), 6);

  ValidateRect(drop.m_hWnd, nullptr);
  drop.ClearList();
  EXPECT_EQ(drop.GetItemCountProp6(), 0);
  EXPECT_EQ(drop.GetListIndexProp4(), 0);
  EXPECT_EQ(drop.GetCurrentListPosition(), -1);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(drop.m_hWnd, &update, FALSE));
}

TEST_F(AliasWndTest, FurtherTextEditAndComboAccessors) {
  CBxAliasWnd edit;
  ASSERT_TRUE(edit.BindControlWindow(MakeItem(u"BWEditText10", 6)));
  edit.SetProperty(1, VT_BOOL, TRUE);  // multi-line: the breaks stay
  LPCWSTR given = u"一\r\n二";
  edit.SetEditTextByRef(&given);
  EXPECT_EQ(edit.GetEditTextDirect().str(), u"一\r\n二");
  edit.SetEditPair(1, u"三四");
  EXPECT_EQ(edit.GetEditTextDirect().str(), u"一\r\n三四");
  EXPECT_TRUE(edit.GetEditPair(0, -1));
  EXPECT_FALSE(edit.GetEditPair(2, 99));
  edit.SetEditTextChecked(u"新");
  EXPECT_EQ(edit.GetEditState(), 1);
  ASSERT_NE(edit.GetEditorObject(), nullptr);
  EXPECT_TRUE(edit.GetEditorObject()->IsModified());
  // The numeric setting, taken up to 0xFFFF, read back by number 2.
  for (auto [value, kept] : {std::pair<LONG, LONG>{300, 300}, {0x10000, 300}, {-1, 300}}) {
    edit.SetEditLongDirect(value);
    EXPECT_EQ(edit.GetLongProp2(), kept);
  }
  edit.SetLongProp1Direct(0xFFFF);
  EXPECT_EQ(edit.GetLongProp2(), 0xFFFF);
  ValidateRect(edit.m_hWnd, nullptr);
  edit.SetEditModeB(2);
  EXPECT_EQ(edit.GetShortProp3(), 2);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(edit.m_hWnd, &update, FALSE));
  ValidateRect(edit.m_hWnd, nullptr);
  edit.SetEditModeB(2);  // unchanged: no repaint
  EXPECT_FALSE(GetUpdateRect(edit.m_hWnd, &update, FALSE));

  // Sized to show three lines of its font, with its borders and 2 pixels.
  SetWindowLongW(edit.m_hWnd, GWL_STYLE, GetWindowLongW(edit.m_hWnd, GWL_STYLE) | WS_BORDER);
  SetWindowPos(edit.m_hWnd, nullptr, 0, 0, 80, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  LOGFONTW description{};
  description.lfHeight = -20;
  HFONT font = CreateFontIndirectW(&description);
  SendMessageW(edit.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  HDC dc = GetDC(edit.m_hWnd);
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(edit.m_hWnd, dc);
  RECT window{}, client{};
  GetWindowRect(edit.m_hWnd, &window);
  GetClientRect(edit.m_hWnd, &client);
  const LONG borders = (window.bottom - window.top) - client.bottom;
  ASSERT_GT(borders, 0);
  edit.SetVisibleLines(3);
  GetWindowRect(edit.m_hWnd, &window);
  EXPECT_EQ(window.bottom - window.top, 3 * metrics.tmHeight + borders + 2);
  EXPECT_EQ(window.right - window.left, 80);
  edit.SetVisibleLines(INT32_MAX);  // no window shows that many: unchanged
  GetWindowRect(edit.m_hWnd, &window);
  EXPECT_EQ(window.bottom - window.top, 3 * metrics.tmHeight + borders + 2);
  DestroyWindow(edit.m_hWnd);
  DeleteObject(font);

  // A combo's text field takes texts from both accessors.
  CBxAliasWnd combo;
  ASSERT_TRUE(combo.BindControlWindow(MakeItem(u"BWCombo10", 7)));
  EXPECT_TRUE(combo.SelectListText(u"選択"));
  EXPECT_EQ(combo.GetComboText().str(), u"選択");
  combo.SetEditorTextProp21(u"編集");
  EXPECT_EQ(combo.GetComboText().str(), u"編集");
  // On another built-in control they change nothing.
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", 8)));
  EXPECT_FALSE(list.SelectListText(u"x"));
  EXPECT_EQ(list.GetEditorObject(), nullptr);
  EXPECT_EQ(list.InsertDropListTextAt(u"x", 1), 0);
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(AliasWndTest, EditTextAndRoutingWithoutAControl) {
  CBxAliasWnd edit;
  ASSERT_TRUE(edit.BindControlWindow(MakeItem(u"{9D1E8628-ACF6-11D0-8930-00C04FDD6BD4}", 5)));
  edit.SetProperty(1, VT_BOOL, TRUE);  // multi-line: the breaks stay
  edit.SetEditTextDirect(u"一行目\r\n二行目");
  EXPECT_EQ(edit.GetEditTextDirect().str(), u"一行目\r\n二行目");
  EXPECT_EQ(edit.GetEditState(), 8);
  LONG lines = 0;
  edit.InvokeHelper(15, DISPATCH_METHOD, VT_I4, &lines, PTS_NONE);
  EXPECT_EQ(lines, 2);
  CString second;
  edit.InvokeHelper(24, DISPATCH_METHOD, VT_BSTR, &second, PTS_I4, 1L);
  EXPECT_EQ(second.str(), u"二行目");
  CString first;
  edit.InvokeHelper(24, DISPATCH_METHOD, VT_BSTR, &first, PTS_I4, 0L);
  EXPECT_EQ(first.str(), u"一行目\r\n");
  BOOL selected = TRUE;
  edit.InvokeHelper(19, DISPATCH_METHOD, VT_BOOL, &selected, PTS_I4 PTS_I4, 3L, 99L);
  EXPECT_FALSE(selected);
  // Read-only, the selection is not replaced.
  EXPECT_TRUE(edit.GetEditPair(0, -1));
  edit.SetEditModeA(TRUE);
  VARIANT replacement;
  VariantInit(&replacement);
  replacement.vt = VT_BSTR;
  replacement.bstrVal = SysAllocString(u"別");
  edit.InvokeHelper(20, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_VARIANT, &replacement);
  EXPECT_EQ(edit.GetEditTextDirect().str(), u"一行目\r\n二行目");
  edit.SetEditModeA(FALSE);
  edit.InvokeHelper(20, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_VARIANT, &replacement);
  EXPECT_EQ(edit.GetEditTextDirect().str(), u"別");
  VariantClear(&replacement);

  // A wrapper of neither kind does nothing and keeps the defaults.
  CBxAliasWnd none;
  LONG value = 5;
  none.GetProperty(14, VT_I4, &value);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(none.GetListIndex(), 0);
  EXPECT_EQ(none.GetListItemTextProp10(1).str(), u"");
  EXPECT_EQ(none.SetProperty(1, VT_I4, 3), E_POINTER);
  // Direct accessors on a window that is no built-in control change nothing.
  EXPECT_EQ(none.AppendListItemObject(u"x"), -1);
  EXPECT_EQ(none.GetEditTextDirect().str(), u"");
}

// The icon display's picture comes through the pointer accessor as a copy
// the caller owns; null while it has none.
TEST_F(AliasWndTest, TheIconPictureComesAsAPointerSizedValue) {
  CBxAliasWnd icon;
  ASSERT_TRUE(icon.BindControlWindow(MakeItem(u"{145E2333-03D5-11CF-96D6-0020AFD806F4}", 4)));
  EXPECT_EQ(icon.GetPointerProp9(), nullptr);
  auto* control = dynamic_cast<CBxDispIcon*>(CWnd::FromHandlePermanent(icon.m_hWnd));
  ASSERT_NE(control, nullptr);
  const std::string file = testsupport::TempRoot() + "/wrapper.ico";
  test_support::WriteIconFile(file, 1);
  icon.SetProperty(3, VT_BSTR, std::u16string(file.begin(), file.end()).c_str());
  HGLOBAL held = control->Picture();
  ASSERT_NE(held, nullptr);
  void* copy = icon.GetPointerProp9();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, held);
  auto* copied = static_cast<METAFILEPICT*>(GlobalLock(copy));
  auto* own = static_cast<METAFILEPICT*>(GlobalLock(held));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->mm, MM_ANISOTROPIC);
  EXPECT_EQ(copied->xExt, own->xExt);
  EXPECT_EQ(copied->yExt, own->yExt);
  EXPECT_NE(copied->hMF, nullptr);
  EXPECT_NE(copied->hMF, own->hMF);
  GlobalUnlock(held);
  DeleteMetaFile(copied->hMF);
  GlobalUnlock(copy);
  GlobalFree(copy);
  std::remove(file.c_str());
}

TEST_F(AliasWndTest, DestroyingAWrapperLeavesItsWindow) {
  HWND builtIn = MakeItem(u"BWListBox10", 7);
  HWND standard = CreateWindowExW(0, u"ListBox", u"", WS_CHILD, 0, 0, 50, 50, dialog_.m_hWnd,
                                  reinterpret_cast<HMENU>(uintptr_t{8}), nullptr, nullptr);
  {
    CBxAliasWnd a, b;
    ASSERT_TRUE(a.BindControlWindow(builtIn));
    ASSERT_TRUE(b.BindControlWindow(standard));  // subclassed
    EXPECT_EQ(CWnd::FromHandlePermanent(standard), &b);
  }
  EXPECT_TRUE(IsWindow(builtIn));
  EXPECT_TRUE(IsWindow(standard));
  EXPECT_NE(FindNativeControl(builtIn), nullptr);
  // The standard window answers through its own procedure again.
  EXPECT_EQ(CWnd::FromHandlePermanent(standard), nullptr);
  SendMessageW(standard, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x"));
  EXPECT_EQ(SendMessageW(standard, LB_GETCOUNT, 0, 0), 1);
}

TEST_F(AliasWndTest, AccessorsByNumberCallTheirNumbersWithTheirTypes) {
  const CLSID clsid = com::MakeGuid("6B1D0A44-0C52-4E7A-8F21-3C4D5E6F7A81");
  outside::RecordingControlClass registration(clsid);
  CBxAliasWnd w;
  ASSERT_TRUE(w.CreateControl(clsid, u"", 0, CRect(0, 0, 10, 10), &dialog_, 9));
  outside::RecordingControl* control = registration.Last();
  struct Case {
    const char* name;
    std::function<void()> call;
    DISPID id;
    WORD flags;
    std::vector<VARTYPE> args;  // the value of a put is its last argument
  };
  const WORD get = DISPATCH_PROPERTYGET, put = DISPATCH_PROPERTYPUT, method = DISPATCH_METHOD;
  const Case cases[] = {
      {"GetEnabled", [&] { w.GetEnabled(); }, -514, get, {}},
      {"SetEnabled", [&] { w.SetEnabled(TRUE); }, -514, put, {VT_BOOL}},
      {"GetValue", [&] { w.GetValue(); }, 1, get, {}},
      {"SetLongProp1", [&] { w.SetLongProp1(5); }, 1, put, {VT_I4}},
      {"SetDispatchProp1", [&] { w.SetDispatchProp1(nullptr); }, 1, put, {VT_DISPATCH}},
      {"GetLongProp2", [&] { w.GetLongProp2(); }, 2, get, {}},
      {"SetTextProp2", [&] { w.SetTextProp2(u"t"); }, 2, put, {VT_BSTR}},
      {"GetShortProp3", [&] { w.GetShortProp3(); }, 3, get, {}},
      {"SetTextProp3", [&] { w.SetTextProp3(u"t"); }, 3, put, {VT_BSTR}},
      {"GetTextProp3",
       [&] {
         CString t;
         w.GetTextProp3(t);
       },
       3,
       get,
       {}},
      {"SetLongProp3", [&] { w.SetLongProp3(3); }, 3, put, {VT_I4}},
      {"SetShortProp4", [&] { w.SetShortProp4(4); }, 4, put, {VT_I2}},
      {"SetLongProp5", [&] { w.SetLongProp5(5); }, 5, put, {VT_I4}},
      {"SetShortProp6", [&] { w.SetShortProp6(6); }, 6, put, {VT_I2}},
      {"SetLongProp6", [&] { w.SetLongProp6(6); }, 6, put, {VT_I4}},
      {"SetBoolProp7", [&] { w.SetBoolProp7(TRUE); }, 7, put, {VT_BOOL}},
      {"SetLongProp9", [&] { w.SetLongProp9(9); }, 9, put, {VT_I4}},
      {"SetShortProp24", [&] { w.SetShortProp24(24); }, 24, put, {VT_I2}},
      {"SetShortProp25", [&] { w.SetShortProp25(25); }, 25, put, {VT_I2}},
      {"GetPointerProp1", [&] { w.GetPointerProp1(); }, 1, get, {}},
      {"GetPointerProp4", [&] { w.GetPointerProp4(); }, 4, get, {}},
      {"SetPointerProp4", [&] { w.SetPointerProp4(&w); }, 4, put, {VT_BYREF}},
      {"GetPointerProp6", [&] { w.GetPointerProp6(); }, 6, get, {}},
      {"GetPointerProp7", [&] { w.GetPointerProp7(); }, 7, get, {}},
      {"SetPointerProp7", [&] { w.SetPointerProp7(&w); }, 7, put, {VT_BYREF}},
      {"GetPointerProp8", [&] { w.GetPointerProp8(); }, 8, get, {}},
      {"SetPointerProp8", [&] { w.SetPointerProp8(&w); }, 8, put, {VT_BYREF}},
      {"GetPointerProp9", [&] { w.GetPointerProp9(); }, 9, get, {}},
      {"SetPointerProp9", [&] { w.SetPointerProp9(&w); }, 9, put, {VT_BYREF}},
      {"SetForeColor", [&] { w.SetForeColor(0x123456); }, -513, put, {VT_I4}},
      {"SetBackColor", [&] { w.SetBackColor(0x654321); }, -501, put, {VT_I4}},
      {"Refresh", [&] { w.Refresh(); }, -550, method, {}},
      {"CallShortMethod4", [&] { w.CallShortMethod4(); }, 4, method, {}},
      {"CallBoolMethod6", [&] { w.CallBoolMethod6(2); }, 6, method, {VT_I2}},
      {"CallBoolMethod8", [&] { w.CallBoolMethod8(2); }, 8, method, {VT_I4}},
      {"CallLongMethod9", [&] { w.CallLongMethod9(); }, 9, method, {}},
      {"CallBoolMethod10", [&] { w.CallBoolMethod10(2); }, 10, method, {VT_I4}},
      {"CallLongMethod11", [&] { w.CallLongMethod11(); }, 11, method, {}},
      {"GetItemCount", [&] { w.GetItemCount(); }, 15, get, {}},
      {"GetListIndex", [&] { w.GetListIndex(); }, 14, get, {}},
      {"SetListIndex", [&] { w.SetListIndex(2); }, 14, put, {VT_I4}},
      {"SetTopIndexProp12", [&] { w.SetTopIndexProp12(2); }, 12, put, {VT_I4}},
      {"EnsureListItemVisible", [&] { w.EnsureListItemVisible(2); }, 17, method, {VT_I4}},
      {"RedrawList", [&] { w.RedrawList(); }, 16, method, {}},
      {"GetListItemText", [&] { w.GetListItemText(2); }, 25, get, {VT_I4}},
      {"SetListItemText", [&] { w.SetListItemText(2, u"x"); }, 25, put, {VT_I4, VT_BSTR}},
      {"SetListCellText", [&] { w.SetListCellText(2, 3, u"x"); }, 24, put, {VT_I4, VT_I4, VT_BSTR}},
      {"FindListText", [&] { w.FindListText(u"x"); }, 20, method, {VT_BSTR}},
      {"GetListItemTextProp10", [&] { w.GetListItemTextProp10(2); }, 10, get, {VT_I4}},
      {"InsertListText", [&] { w.InsertListText(u"x"); }, 9, method, {VT_BSTR, VT_ERROR}},
      {"AddListText", [&] { w.AddListText(u"x"); }, 6, method, {VT_BSTR}},
      {"SetCurrentListItem", [&] { w.SetCurrentListItem(2); }, 11, method, {VT_I4}},
      {"GetDropListCount", [&] { w.GetDropListCount(); }, 9, get, {}},
      {"DeleteListItem", [&] { w.DeleteListItem(2); }, 7, method, {VT_I4}},
      {"ResetList", [&] { w.ResetList(); }, 7, method, {}},
      {"GetCurrentListPosition", [&] { w.GetCurrentListPosition(); }, 10, method, {}},
      {"RunListViewOperation", [&] { w.RunListViewOperation(); }, 18, method, {}},
      {"AddListColumnKey", [&] { w.AddListColumnKey(4); }, 21, method, {VT_I4}},
      {"RemoveListColumnKeys", [&] { w.RemoveListColumnKeys(); }, 30, method, {}},
      {"GetComboText", [&] { w.GetComboText(); }, 16, method, {}},
      {"ClearList", [&] { w.ClearList(); }, 8, method, {}},
      {"SelectListText", [&] { w.SelectListText(u"x"); }, 14, method, {VT_BSTR}},
      {"GetListIndexProp4", [&] { w.GetListIndexProp4(); }, 4, get, {}},
      {"GetItemCountProp6", [&] { w.GetItemCountProp6(); }, 6, get, {}},
      {"SetEditorTextProp21", [&] { w.SetEditorTextProp21(u"x"); }, 21, put, {VT_BSTR}},
      {"SetLongProp1Direct", [&] { w.SetLongProp1Direct(7); }, 1, put, {VT_I4}},
      {"SetComboText", [&] { w.SetComboText(u"x"); }, 17, method, {VT_BSTR}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control->ForgetCalls();
    c.call();
    ASSERT_EQ(control->Calls().size(), 1u);
    const auto& call = control->Calls().back();
    EXPECT_EQ(call.id, c.id);
    EXPECT_EQ(call.flags, c.flags);
    std::vector<VARTYPE> types;
    for (const auto& arg : call.args) types.push_back(arg.vt);
    EXPECT_EQ(types, c.args);
  }
  // Values come back through the routing: a put followed by a get.
  w.SetShortProp5(-12);
  EXPECT_EQ(w.GetShortProp5(), -12);
  w.SetLongProp4(70000);
  EXPECT_EQ(w.GetLongProp4(), 70000);
  w.SetTextProp2(u"日本");
  CString text;
  w.GetTextProp2(text);
  EXPECT_EQ(text.str(), u"日本");
  // A pointer-sized answer comes back as the pointer it carries.
  static int target = 0;
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_I4;
  reference.byref = &target;
  control->SetProperty(7, reference);
  EXPECT_EQ(w.GetPointerProp7(), &target);
  // The icon file of an icon control, read back as a text.
  w.SetTextProp3(u"C:\\アイコン\\shell32.dll");
  CString iconFile;
  w.GetTextProp3(iconFile);
  EXPECT_EQ(iconFile.str(), u"C:\\アイコン\\shell32.dll");
}

TEST_F(AliasWndTest, WideStringCellTextReachesOnlyABuiltInListBox) {
  HWND builtIn = MakeItem(kListBoxClassId, kListId);
  ASSERT_NE(builtIn, nullptr);
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(builtIn));
  // Two columns, two rows.
  list.AddListColumnKey(1);
  list.AddListColumnKey(2);
  ASSERT_GE(list.AppendListItemObject(u"リンク1"), 0);
  ASSERT_GE(list.AppendListItemObject(u"リンク2"), 0);
  const auto cell = [&](LONG row, LONG column) {
    CString text;
    list.InvokeHelper(24, DISPATCH_PROPERTYGET, VT_BSTR, &text, PTS_I4 PTS_I4, row, column);
    return text.str();
  };
  // The cell property counts the sub-columns from 1; the item's own text
  // is not one of them.
  // Row 1-based, column 0-based: column 0 is the item's own text.
  list.SetListCellText(2, 0, CBxWString(u"名前"));
  list.SetListCellText(2, 1, CBxWString(u"自動"));
  list.SetListCellText(1, 1, CBxWString(u"手動"));
  EXPECT_EQ(list.GetListItemText(2).str(), u"名前");
  EXPECT_EQ(cell(2, 1), u"自動");
  EXPECT_EQ(cell(1, 1), u"手動");
  EXPECT_EQ(list.GetListItemText(1).str(), u"リンク1");
  // Out of the list: nothing changes and nothing breaks.
  for (auto [row, column] :
       {std::pair<LONG, LONG>{0, 0}, {3, 0}, {1, 2}, {1, -1}, {-5, 0}, {1, 0x7fffffff}}) {
    list.SetListCellText(row, column, CBxWString(u"外"));
  }
  EXPECT_EQ(list.GetListItemText(1).str(), u"リンク1");
  EXPECT_EQ(list.GetListItemText(2).str(), u"名前");
  EXPECT_EQ(cell(1, 1), u"手動");

  // An outside control is left alone: no call reaches it.
  const CLSID clsid = com::MakeGuid("6B1D0A44-0C52-4E7A-8F21-3C4D5E6F7A82");
  outside::RecordingControlClass registration(clsid);
  CBxAliasWnd outsideList;
  ASSERT_TRUE(outsideList.CreateControl(clsid, u"", 0, CRect(0, 0, 10, 10), &dialog_, 12));
  registration.Last()->ForgetCalls();
  outsideList.SetListCellText(1, 0, CBxWString(u"x"));
  EXPECT_TRUE(registration.Last()->Calls().empty());
  // And so is a wrapper without any control.
  CBxAliasWnd none;
  none.SetListCellText(1, 0, CBxWString(u"x"));
}

}  // namespace

namespace {

// A picker on a standard window: the dialog keeps its control object.
class PickerAccessorsTest : public AliasWndTest {
 protected:
  HWND MakePicker(LPCWSTR name, UINT id) {
    BxTemplateItem item;
    item.instance = AfxGetInstanceHandle();
    item.className = name;
    item.style = WS_VISIBLE;
    built_.emplace_back();
    return BxCreateDialogItem(item, dialog_.m_hWnd, id, RECT{10, 10, 110, 90}, &built_.back());
  }
  void TearDown() override {
    dialog_.DestroyWindow();
    built_.clear();
  }
  std::vector<std::unique_ptr<CBxBuiltInCtrl>> built_;
};

struct StandardPickerCase {
  LPCWSTR name;
  UINT add, getCurrent;
  LONG (CBxAliasWnd::*getIndex)();
  void (CBxAliasWnd::*setIndex)(LONG);
  LONG (CBxAliasWnd::*count)();
};

// The list-box pickers and the combo-box pickers answer their standard
// window's positions 1-based; other accessors' windows are left alone.
TEST_F(PickerAccessorsTest, StandardWindowPickersAnswerTheirPositionsOneBased) {
  const StandardPickerCase cases[] = {
      {u"BWDecorationPatternList10", LB_ADDSTRING, LB_GETCURSEL, &CBxAliasWnd::GetListIndexLB,
       &CBxAliasWnd::SetListIndexLB, &CBxAliasWnd::GetListCountLB},
      {u"BWFontInformationSelect10", CB_ADDSTRING, CB_GETCURSEL, &CBxAliasWnd::GetComboIndexDirect,
       &CBxAliasWnd::SetComboIndexDirect, &CBxAliasWnd::GetComboCount},
  };
  UINT id = kListId;
  for (const StandardPickerCase& c : cases) {
    SCOPED_TRACE(&c - cases);
    HWND hwnd = MakePicker(c.name, ++id);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_NE(FindNativeControl(hwnd), nullptr);
    CBxAliasWnd picker;
    ASSERT_TRUE(picker.BindControlWindow(hwnd));
    EXPECT_EQ((picker.*c.count)(), 0);
    EXPECT_EQ((picker.*c.getIndex)(), 0);
    for (LPCWSTR text : {u"一", u"二", u"三"})
      ::SendMessageW(hwnd, c.add, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ((picker.*c.count)(), 3);
    EXPECT_EQ((picker.*c.getIndex)(), 0);  // none selected
    (picker.*c.setIndex)(3);
    EXPECT_EQ((picker.*c.getIndex)(), 3);
    EXPECT_EQ(::SendMessageW(hwnd, c.getCurrent, 0, 0), 2);
    (picker.*c.setIndex)(0);
    EXPECT_EQ((picker.*c.getIndex)(), 0);
    EXPECT_EQ(::SendMessageW(hwnd, c.getCurrent, 0, 0), -1);
  }
}

TEST_F(PickerAccessorsTest, ClearingAListPickerEmptiesOnlyAPickersList) {
  CBxAliasWnd picker;
  ASSERT_TRUE(picker.BindControlWindow(MakePicker(u"BWFontInformationList10", kListId)));
  for (LPCWSTR text : {u"a", u"b"})
    picker.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  picker.ClearListLB();
  EXPECT_EQ(picker.SendMessage(LB_GETCOUNT, 0, 0), 0);

  // A standard list box that is no built-in control, and a built-in list
  // box that is not a picker on a standard window: nothing changes.
  HWND plain = ::CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                 dialog_.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  for (LPCWSTR text : {u"a", u"b"})
    ::SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  ::SendMessageW(plain, LB_SETCURSEL, 1, 0);
  CBxAliasWnd other;
  ASSERT_TRUE(other.BindControlWindow(plain));
  EXPECT_EQ(other.GetListCountLB(), 0);
  EXPECT_EQ(other.GetListIndexLB(), 0);
  other.SetListIndexLB(1);
  other.ClearListLB();
  EXPECT_EQ(::SendMessageW(plain, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(::SendMessageW(plain, LB_GETCURSEL, 0, 0), 1);

  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", kListId + 5)));
  list.AppendListItemObject(u"x");
  EXPECT_EQ(list.GetListCountLB(), 0);
  list.ClearListLB();
  EXPECT_EQ(list.GetItemCount(), 1);
}

// The bitmap button takes its state bitmaps from the bitmap resources the
// framework's resource search finds.
TEST_F(PickerAccessorsTest, TheBitmapButtonTakesStateBitmapsFromResources) {
  HMODULE module = LoadLibraryW(u"bwtesttoolbar.dll");
  ASSERT_NE(module, nullptr);
  guard_.AtEnd([module] { FreeLibrary(module); });
  guard_.Keep(AfxGetModuleState()->m_hCurrentResourceHandle);
  AfxSetResourceHandle(module);

  CBxAliasWnd wrapper;
  ASSERT_TRUE(wrapper.BindControlWindow(MakeItem(u"BWBitmapButton10", kListId)));
  auto* button = dynamic_cast<BWBitmapButton10*>(FindNativeControl(wrapper.m_hWnd)->Control());
  ASSERT_NE(button, nullptr);

  ValidateRect(wrapper.m_hWnd, nullptr);
  wrapper.CallDirect3(101, 2, FALSE);
  HGDIOBJ second = button->Image(2);
  ASSERT_NE(second, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObjectW(second, sizeof(info), &info), 0);
  EXPECT_GT(info.bmWidth, 0);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(wrapper.m_hWnd, &update, FALSE));
  for (int index : {-1, 4}) wrapper.CallDirect3(102, index, TRUE);
  EXPECT_FALSE(GetUpdateRect(wrapper.m_hWnd, &update, FALSE));
  EXPECT_EQ(button->Image(0), nullptr);
  wrapper.CallDirect3(999, 2, FALSE);  // no such bitmap: the old one stays
  EXPECT_EQ(button->Image(2), second);
  wrapper.CallDirect3(0x10065, 2, FALSE);  // no resource id
  EXPECT_EQ(button->Image(2), second);
  wrapper.CallDirect3(0, 2, TRUE);
  EXPECT_EQ(button->Image(2), nullptr);
  EXPECT_TRUE(GetUpdateRect(wrapper.m_hWnd, &update, FALSE));

  wrapper.SetBitmapIds4(101, 102, 0, 103, FALSE);
  EXPECT_NE(button->Image(0), nullptr);
  EXPECT_NE(button->Image(1), nullptr);
  EXPECT_EQ(button->Image(2), nullptr);
  EXPECT_NE(button->Image(3), nullptr);
  EXPECT_NE(button->Image(0), button->Image(1));
}

TEST_F(PickerAccessorsTest, TheMultiBitmapLabelShowsOnlyImagesItHas) {
  CBxAliasWnd wrapper;
  ASSERT_TRUE(wrapper.BindControlWindow(MakeItem(u"BWMultiBitmapLabel10", kListId)));
  auto* label = dynamic_cast<BWMultiBitmapLabel10*>(FindNativeControl(wrapper.m_hWnd)->Control());
  ASSERT_NE(label, nullptr);
  for (int i = 0; i < 3; ++i) label->AddImage(CreateBitmap(4, 4, 1, 32, nullptr), true, 0);
  wrapper.SetCurrentImage(3, TRUE);
  EXPECT_EQ(label->ShownImage(), 3);
  for (int number : {0, 4, -1}) {
    wrapper.SetCurrentImage(number, TRUE);
    EXPECT_EQ(label->ShownImage(), 3) << number;
  }
  // Another control is left alone.
  CBxAliasWnd button;
  ASSERT_TRUE(button.BindControlWindow(MakeItem(u"BWBitmapButton10", kListId + 1)));
  button.SetCurrentImage(1, TRUE);
  wrapper.SetCurrentImage(1, FALSE);
  EXPECT_EQ(label->ShownImage(), 1);
}

}  // namespace

namespace {

// The wrapper of a picker on a standard window makes the picker itself:
// the picker subclasses the window, names the wrapper as its owner, and
// goes with its window; the wrapper never takes the window along.
TEST_F(AliasWndTest, APickerWrapperMakesItsPickerOnAStandardWindow) {
  HWND hwnd = ::CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 80,
                                dialog_.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  for (LPCWSTR text : {u"一", u"二"})
    ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));

  CBxAliasWnd plain;
  EXPECT_FALSE(plain.AttachStandardWindow(hwnd));
  EXPECT_EQ(FindNativeControl(hwnd), nullptr);

  auto wrapper = std::make_unique<CBxPickerAliasWnd<BWDecorationPatternList10>>();
  ASSERT_TRUE(wrapper->AttachStandardWindow(hwnd));
  EXPECT_EQ(wrapper->m_hWnd, hwnd);
  IBxCtrl* part = FindNativeControl(hwnd);
  ASSERT_NE(part, nullptr);
  auto* picker = dynamic_cast<BWDecorationPatternList10*>(part->Control());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->m_pOwnerWrapper, wrapper.get());
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), picker);
  // The wrapper reaches the window through its picker.
  EXPECT_EQ(wrapper->GetListCountLB(), 2);
  wrapper->SetListIndexLB(2);
  EXPECT_EQ(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0), 1);

  // Neither a second window nor a window that has an object is taken.
  CBxPickerAliasWnd<BWDecorationPatternList10> other;
  EXPECT_FALSE(wrapper->AttachStandardWindow(hwnd));
  EXPECT_FALSE(other.AttachStandardWindow(hwnd));
  EXPECT_FALSE(other.AttachStandardWindow(nullptr));
  EXPECT_EQ(other.m_hWnd, nullptr);

  // The wrapper goes first: the window and its picker stay, unowned.
  wrapper.reset();
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(FindNativeControl(hwnd), part);
  EXPECT_EQ(picker->m_pOwnerWrapper, nullptr);
  EXPECT_EQ(::SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 2);

  // The picker goes with its window (the leak check sees it freed).
  ::DestroyWindow(hwnd);
  EXPECT_EQ(FindNativeControl(hwnd), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

}  // namespace

namespace {

template <typename T>
T* ControlOf(CBxAliasWnd& wrapper) {
  IBxCtrl* part = FindNativeControl(wrapper.m_hWnd);
  return part ? dynamic_cast<T*>(part->Control()) : nullptr;
}

}  // namespace

// The pressed state of the picture buttons and the pop-up menu button; a
// change runs the button's state-change handling (its repaint and the
// accessibility event), whatever the repaint flag. A control of another
// kind answers 0 and is left alone.
TEST_F(PickerAccessorsTest, ThePressedStateOfTheButtonsThroughTheWrapper) {
  struct Case {
    LPCWSTR name;
    std::function<bool(CBxAliasWnd&)> pressed;  // read on the control itself
  };
  const Case cases[] = {
      {u"BWBitmapButton10",
       [](CBxAliasWnd& w) { return ControlOf<BWBitmapButton10>(w)->Pressed() != 0; }},
      {u"BWDIBButton10",
       [](CBxAliasWnd& w) { return ControlOf<BWDIBButton10>(w)->Pressed() != 0; }},
      {u"BWPopupMenuButton10",
       [](CBxAliasWnd& w) { return ControlOf<BWPopupMenuButton10>(w)->Pressed(); }},
  };
  UINT id = kListId;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.name)));
    CBxAliasWnd button;
    ASSERT_TRUE(button.BindControlWindow(MakeItem(c.name, id++)));
    EXPECT_FALSE(button.IsPressed());
    const auto stateChanges = [&button] {
      size_t count = 0;
      for (const BwWinEvent& e : BwWinEventLog())
        count += e.hwnd == button.m_hWnd && e.event == EVENT_OBJECT_STATECHANGE ? 1 : 0;
      return count;
    };
    BwClearWinEventLog();
    ValidateRect(button.m_hWnd, nullptr);
    button.SetPressed(1, TRUE);
    EXPECT_TRUE(c.pressed(button));
    EXPECT_TRUE(button.IsPressed());
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(button.m_hWnd, &update, FALSE));
    EXPECT_EQ(stateChanges(), 1u);
    button.SetPressed(1, FALSE);  // no change: nothing
    EXPECT_EQ(stateChanges(), 1u);
    ValidateRect(button.m_hWnd, nullptr);
    button.SetPressed(2, FALSE);  // only 1 presses
    EXPECT_FALSE(c.pressed(button));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(GetUpdateRect(button.m_hWnd, &update, FALSE));
    EXPECT_EQ(stateChanges(), 2u);
  }
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", id++)));
  list.SetPressed(1, TRUE);
  EXPECT_FALSE(list.IsPressed());
}

// The picture buttons' style words: each accessor takes the values below
// its limit for its own button, the window's low style bits follow, and a
// change of the toggle bit unchecks the button.
TEST_F(PickerAccessorsTest, StyleWordsOfThePictureButtonsThroughTheWrapper) {
  CBxAliasWnd bitmapButton, dibButton;
  ASSERT_TRUE(bitmapButton.BindControlWindow(MakeItem(u"BWBitmapButton10", kListId)));
  ASSERT_TRUE(dibButton.BindControlWindow(MakeItem(u"BWDIBButton10", kListId + 1)));
  auto* bitmap = ControlOf<BWBitmapButton10>(bitmapButton);
  auto* dib = ControlOf<BWDIBButton10>(dibButton);
  struct Case {
    CBxAliasWnd* wrapper;
    void (CBxAliasWnd::*set)(DWORD, BOOL);
    DWORD style;
    DWORD bitmapAfter, dibAfter;
  };
  const Case cases[] = {
      {&bitmapButton, &CBxAliasWnd::SetStyleBits128, 127, 127, 0},
      {&bitmapButton, &CBxAliasWnd::SetStyleBits128, 128, 127, 0},  // at the limit: refused
      {&bitmapButton, &CBxAliasWnd::SetStyleBits32, 5, 127, 0},     // not its accessor
      {&dibButton, &CBxAliasWnd::SetStyleBits32, 31, 127, 31},
      {&dibButton, &CBxAliasWnd::SetStyleBits32, 32, 127, 31},
      {&dibButton, &CBxAliasWnd::SetStyleBits128, 64, 127, 31},
      {&dibButton, &CBxAliasWnd::SetStyleBits32, 2, 127, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    (c.wrapper->*c.set)(c.style, FALSE);
    EXPECT_EQ(bitmap->ButtonStyle(), c.bitmapAfter);
    EXPECT_EQ(dib->ButtonStyle(), c.dibAfter);
  }
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(bitmapButton.m_hWnd, GWL_STYLE)) & 127u, 127u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(dibButton.m_hWnd, GWL_STYLE)) & 31u, 2u);
  EXPECT_NE(static_cast<DWORD>(GetWindowLongW(dibButton.m_hWnd, GWL_STYLE)) & WS_VISIBLE, 0u);

  // A checked toggle button is unchecked when the toggle bit goes.
  bitmapButton.SetStyleBits128(kImageButtonToggle, FALSE);
  bitmap->SetCheck(1, FALSE);
  ASSERT_TRUE(bitmap->Checked());
  ValidateRect(bitmapButton.m_hWnd, nullptr);
  bitmapButton.SetStyleBits128(0, TRUE);
  EXPECT_FALSE(bitmap->Checked());
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(bitmapButton.m_hWnd, &update, FALSE));
}

// The pop-up menu button takes a caller's menu and answers the one before;
// a menu it loaded itself is its own and is not handed back.
TEST_F(PickerAccessorsTest, ThePopupMenuOfTheMenuButtonThroughTheWrapper) {
  guard_.Keep(AfxGetModuleState()->m_hCurrentResourceHandle);
  AfxSetResourceHandle(GetModuleHandleW(nullptr));
  CBxAliasWnd wrapper;
  ASSERT_TRUE(wrapper.BindControlWindow(MakeItem(u"BWPopupMenuButton10", kListId)));
  auto* button = ControlOf<BWPopupMenuButton10>(wrapper);
  ASSERT_NE(button, nullptr);
  HMENU first = CreatePopupMenu();
  HMENU second = CreatePopupMenu();
  guard_.AtEnd([first, second] {
    DestroyMenu(first);
    DestroyMenu(second);
  });

  EXPECT_EQ(wrapper.SetPopupMenu(first, 0), nullptr);
  EXPECT_EQ(button->PopupMenu(), first);
  EXPECT_EQ(wrapper.SetPopupMenu(first, 0), nullptr);  // the same: ignored
  EXPECT_EQ(wrapper.SetPopupMenu(reinterpret_cast<HMENU>(0x7777), 0), nullptr);  // no menu
  EXPECT_EQ(button->PopupMenu(), first);
  EXPECT_EQ(wrapper.SetPopupMenu(second, 0), first);
  EXPECT_EQ(button->PopupMenu(), second);

  // Loaded from a resource: its first sub-menu.
  wrapper.LoadPopupMenu(4300);
  HMENU loaded = button->PopupMenu();
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, second);
  EXPECT_EQ(GetMenuItemCount(loaded), 2);
  EXPECT_EQ(GetMenuItemID(loaded, 1), 102u);
  wrapper.LoadPopupMenu(4301);  // no sub-menu: the loaded one stays
  wrapper.LoadPopupMenu(4999);  // no such menu
  EXPECT_EQ(button->PopupMenu(), loaded);
  // Replacing the loaded menu answers none and frees it.
  EXPECT_EQ(wrapper.SetPopupMenu(first, 0), nullptr);
  EXPECT_EQ(button->PopupMenu(), first);
  EXPECT_FALSE(IsMenu(loaded));
  wrapper.LoadPopupMenu(4300);
  loaded = button->PopupMenu();
  wrapper.LoadPopupMenu(0);
  EXPECT_EQ(button->PopupMenu(), nullptr);
  EXPECT_FALSE(IsMenu(loaded));
  EXPECT_TRUE(IsMenu(first));
}

// SetPopupMenu's second argument says whether the button owns the menu: an
// owned menu is destroyed when it is replaced, cleared or the button goes,
// and never handed back; a caller's menu is handed back and never
// destroyed.
TEST_F(PickerAccessorsTest, TheMenuButtonDestroysOnlyTheMenusItOwns) {
  guard_.Keep(AfxGetModuleState()->m_hCurrentResourceHandle);
  AfxSetResourceHandle(GetModuleHandleW(nullptr));
  HWND hwnd = MakeItem(u"BWPopupMenuButton10", kListId);
  CBxAliasWnd wrapper;
  ASSERT_TRUE(wrapper.BindControlWindow(hwnd));
  auto* button = ControlOf<BWPopupMenuButton10>(wrapper);
  ASSERT_NE(button, nullptr);
  std::vector<HMENU> menus;
  for (int i = 0; i < 4; ++i) menus.push_back(CreatePopupMenu());
  guard_.AtEnd([menus] {
    for (HMENU menu : menus)
      if (IsMenu(menu)) DestroyMenu(menu);
  });

  EXPECT_EQ(wrapper.SetPopupMenu(menus[0], 1), nullptr);
  EXPECT_EQ(wrapper.SetPopupMenu(menus[0], 0), nullptr);  // the same: ignored, still owned
  EXPECT_TRUE(IsMenu(menus[0]));
  EXPECT_EQ(wrapper.SetPopupMenu(menus[1], 0), nullptr);  // the owned one is not handed back
  EXPECT_FALSE(IsMenu(menus[0]));
  EXPECT_EQ(button->PopupMenu(), menus[1]);
  EXPECT_EQ(wrapper.SetPopupMenu(menus[2], 1), menus[1]);  // a caller's one is
  EXPECT_TRUE(IsMenu(menus[1]));

  // Clearing destroys an owned menu and keeps a caller's.
  wrapper.LoadPopupMenu(0);
  EXPECT_EQ(button->PopupMenu(), nullptr);
  EXPECT_FALSE(IsMenu(menus[2]));
  EXPECT_EQ(wrapper.SetPopupMenu(menus[1], 0), nullptr);
  wrapper.LoadPopupMenu(0);
  EXPECT_EQ(button->PopupMenu(), nullptr);
  EXPECT_TRUE(IsMenu(menus[1]));

  // An owned menu goes with the button.
  EXPECT_EQ(wrapper.SetPopupMenu(menus[3], 1), nullptr);
  DestroyWindow(hwnd);
  EXPECT_FALSE(IsMenu(menus[3]));
  EXPECT_TRUE(IsMenu(menus[1]));
}

// The DIB button's state images come packed from the bitmap resources;
// the hatching pattern view's display value and the bitmap list's display
// mode are the controls' own.
TEST_F(PickerAccessorsTest, DibImagesDisplayValueAndDisplayModeThroughTheWrapper) {
  guard_.Keep(AfxGetModuleState()->m_hCurrentResourceHandle);
  AfxSetResourceHandle(GetModuleHandleW(nullptr));
  CBxAliasWnd dibButton, view, list, other;
  ASSERT_TRUE(dibButton.BindControlWindow(MakeItem(u"BWDIBButton10", kListId)));
  ASSERT_TRUE(view.BindControlWindow(MakeItem(u"BWHatchingPatternView10", kListId + 1)));
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWBitmapList10", kListId + 2)));
  ASSERT_TRUE(other.BindControlWindow(MakeItem(u"BWListBox10", kListId + 3)));
  auto* dib = ControlOf<BWDIBButton10>(dibButton);
  ASSERT_NE(dib, nullptr);

  // While pressed the button shows its state-1 image, or slot 0 when it
  // has none.
  dib->SetPressed(TRUE);
  for (int index : {-1, 4}) dibButton.LoadBitmapSet(4201, index, FALSE);
  dibButton.LoadBitmapSet(4999, 1, FALSE);  // no such bitmap
  EXPECT_EQ(dib->ShownImage(), 0);
  ValidateRect(dibButton.m_hWnd, nullptr);
  dibButton.LoadBitmapSet(4201, 1, TRUE);
  EXPECT_EQ(dib->ShownImage(), 1);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(dibButton.m_hWnd, &update, FALSE));
  dibButton.LoadBitmapSet(0, 1, FALSE);
  EXPECT_EQ(dib->ShownImage(), 0);
  // Resources whose header asks for more than they hold are refused: the
  // button would read past them when it paints.
  struct BadImage {
    UINT id;
    const char* what;
  };
  for (const BadImage& bad :
       {BadImage{4202, "16x16x24 header without bits"}, BadImage{4203, "biSize 0x7FFFFFF0"},
        BadImage{4204, "8 bits deep, colour table missing"}, BadImage{4205, "one row short"}}) {
    SCOPED_TRACE(bad.what);
    dibButton.LoadBitmapSet(bad.id, 1, FALSE);
    EXPECT_EQ(dib->ShownImage(), 0);
  }
  dibButton.LoadBitmapSet(4206, 1, FALSE);  // exactly whole: taken
  EXPECT_EQ(dib->ShownImage(), 1);
  dibButton.LoadBitmapSet(0, 1, FALSE);
  other.LoadBitmapSet(4201, 1, FALSE);  // not a DIB button: nothing

  auto* hatch = ControlOf<CBxHatchingPatternView>(view);
  ASSERT_NE(hatch, nullptr);
  view.SetDisplayValue(3, FALSE);
  EXPECT_EQ(hatch->DisplayValue(), 3);
  other.SetDisplayValue(5, FALSE);
  EXPECT_EQ(hatch->DisplayValue(), 3);

  auto* bitmaps = ControlOf<BWBitmapList10>(list);
  ASSERT_NE(bitmaps, nullptr);
  list.SetDisplayMode(5);
  EXPECT_EQ(bitmaps->DisplayOption(), 5);
  view.SetDisplayMode(1);
  EXPECT_EQ(bitmaps->DisplayOption(), 5);
}

namespace {

// The line-style list and select through the wrapper: the accessors of
// one kind of window leave the other kind, and any other control, alone.
struct LineStyleCase {
  LPCWSTR name;
  UINT id;
  UINT getCurrent;
  void (CBxAliasWnd::*entry)(BxEntryValues&, LONG);
  BOOL (CBxAliasWnd::*add)(LONG, LONG);
  // The same accessors of the other kind.
  void (CBxAliasWnd::*otherEntry)(BxEntryValues&, LONG);
  BOOL (CBxAliasWnd::*otherAdd)(LONG, LONG);
  bool newStyleItem;  // the list ends its mode 1 with the new-style item
};

const LineStyleCase kLineStyleCases[] = {
    {u"BWLineStyleList10", kLineStyleListId, LB_GETCURSEL, &CBxAliasWnd::GetListItemData,
     &CBxAliasWnd::AddListEntry, &CBxAliasWnd::GetComboItemData, &CBxAliasWnd::AddComboEntry, true},
    {u"BWLineStyleSelect10", kLineStyleSelectId, CB_GETCURSEL, &CBxAliasWnd::GetComboItemData,
     &CBxAliasWnd::AddComboEntry, &CBxAliasWnd::GetListItemData, &CBxAliasWnd::AddListEntry, false},
};

}  // namespace

TEST_F(PickerAccessorsTest, LineStyleEntriesListsAndModesThroughTheWrapper) {
  for (const LineStyleCase& c : kLineStyleCases) {
    SCOPED_TRACE(&c - kLineStyleCases);
    dialog_.styleChanges.clear();
    HWND hwnd = MakePicker(c.name, c.id);
    ASSERT_NE(hwnd, nullptr);
    CBxAliasWnd picker;
    ASSERT_TRUE(picker.BindControlWindow(hwnd));
    const auto entry = [&](LONG position) {
      BxEntryValues values{-1, -1};
      (picker.*c.entry)(values, position);
      return values;
    };
    const auto count = [&] { return picker.GetProperty(4, VT_I4); };
    const auto current = [&] {
      return static_cast<LONG>(::SendMessageW(hwnd, c.getCurrent, 0, 0)) + 1;
    };

    // Mode 0: the none item, then the five stock styles.
    ASSERT_EQ(count(), 6);
    EXPECT_EQ(entry(1), (BxEntryValues{1, 0}));
    EXPECT_EQ(entry(2), (BxEntryValues{1, 128}));
    EXPECT_EQ(entry(4), (BxEntryValues{4, 192}));
    EXPECT_EQ(entry(6), (BxEntryValues{20, 0xA0FEFF}));
    EXPECT_EQ(entry(0), (BxEntryValues{}));
    EXPECT_EQ(entry(7), (BxEntryValues{}));
    BxEntryValues other{-1, -1};
    (picker.*c.otherEntry)(other, 2);
    EXPECT_EQ(other, (BxEntryValues{}));

    core::LinePatternList user;
    // Mode 0 takes no new style, nor does a picker without the user's list.
    EXPECT_FALSE((picker.*c.add)(8, 0xF0));
    picker.SetListMode(2);
    EXPECT_EQ(picker.GetProperty(3, VT_I4), 2);
    EXPECT_FALSE((picker.*c.add)(8, 0xF0));
    picker.SetListSource(nullptr);  // ignored
    EXPECT_FALSE((picker.*c.add)(8, 0xF0));
    EXPECT_TRUE(user.Patterns().empty());

    picker.SetListSource(&user);
    EXPECT_FALSE((picker.*c.otherAdd)(8, 0xF0));
    dialog_.styleChanges.clear();
    ASSERT_TRUE((picker.*c.add)(8, 0xF0));
    ASSERT_EQ(user.Patterns().size(), 1u);
    EXPECT_EQ(count(), 7);
    EXPECT_EQ(current(), 7);
    EXPECT_EQ(entry(7), (BxEntryValues{8, 0xF0}));
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 7);
    EXPECT_EQ(dialog_.styleChanges, (std::vector<std::vector<LONG>>{{1, 7}}));
    // Refused: held already, lengths outside 1 to 32.
    for (const auto& [length, word] :
         std::vector<std::pair<LONG, LONG>>{{8, 0xF0}, {0, 1}, {33, 1}, {-1, 1}, {0x10008, 0xF0}}) {
      SCOPED_TRACE(length);
      EXPECT_FALSE((picker.*c.add)(length, word));
    }
    EXPECT_EQ(user.Patterns().size(), 1u);
    EXPECT_EQ(count(), 7);

    // Mode 1: the none item and the user's styles (and the list's
    // new-style item after them); the new style is selected, not the
    // new-style item.
    picker.SetListMode(1);
    EXPECT_EQ(count(), c.newStyleItem ? 3 : 2);
    ASSERT_TRUE((picker.*c.add)(4, 0x3));
    EXPECT_EQ(count(), c.newStyleItem ? 4 : 3);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(entry(3), (BxEntryValues{4, 0x3}));
    if (c.newStyleItem) EXPECT_EQ(entry(4), (BxEntryValues{16, 0xFFFF}));
    // Another mode changes nothing.
    picker.SetListMode(3);
    picker.SetListMode(-1);
    EXPECT_EQ(picker.GetProperty(3, VT_I4), 1);
    EXPECT_EQ(count(), c.newStyleItem ? 4 : 3);
    // Back to the stock styles: the user's styles stay in their list.
    picker.SetListMode(0);
    EXPECT_EQ(count(), 6);
    EXPECT_FALSE((picker.*c.add)(16, 0xFF));
    EXPECT_EQ(user.Patterns().size(), 2u);
  }
}

// The accessors of the line-style pickers on a control of another kind
// answer nothing and change nothing.
TEST_F(PickerAccessorsTest, LineStyleAccessorsLeaveOtherControlsAlone) {
  const std::pair<LPCWSTR, UINT> cases[] = {{u"BWDecorationPatternList10", LB_ADDSTRING},
                                            {u"BWFontInformationSelect10", CB_ADDSTRING}};
  UINT id = kListId;
  for (const auto& [name, add] : cases) {
    SCOPED_TRACE(id);
    HWND hwnd = MakePicker(name, ++id);
    CBxAliasWnd picker;
    ASSERT_TRUE(picker.BindControlWindow(hwnd));
    for (LPCWSTR text : {u"a", u"b"}) ::SendMessageW(hwnd, add, 0, reinterpret_cast<LPARAM>(text));
    core::LinePatternList user;
    picker.SetListSource(&user);
    picker.SetListMode(2);
    for (auto get : {&CBxAliasWnd::GetListItemData, &CBxAliasWnd::GetComboItemData}) {
      BxEntryValues values{-1, -1};
      (picker.*get)(values, 1);
      EXPECT_EQ(values, (BxEntryValues{}));
    }
    EXPECT_FALSE(picker.AddListEntry(8, 0xF0));
    EXPECT_FALSE(picker.AddComboEntry(8, 0xF0));
    EXPECT_FALSE(picker.SetComboMode(0));
    EXPECT_TRUE(user.Patterns().empty());
    EXPECT_EQ(picker.GetListCountLB() + picker.GetComboCount(), 2);
  }
}

// The select's display option: the none item first or not; the same
// style stays selected, one position further up or down.
TEST_F(PickerAccessorsTest, TheLineStyleSelectsDisplayOptionKeepsTheSelectedStyle) {
  CBxAliasWnd select;
  ASSERT_TRUE(select.BindControlWindow(MakePicker(u"BWLineStyleSelect10", kLineStyleSelectId)));
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakePicker(u"BWLineStyleList10", kLineStyleListId)));
  select.SetComboIndexDirect(4);  // the third stock style
  BxEntryValues values;
  select.GetComboItemData(values, select.GetComboIndexDirect());
  EXPECT_EQ(values, (BxEntryValues{4, 192}));

  EXPECT_TRUE(select.SetComboMode(0));
  EXPECT_EQ(select.GetComboCount(), 5);
  EXPECT_EQ(select.GetComboIndexDirect(), 3);
  select.GetComboItemData(values, 3);
  EXPECT_EQ(values, (BxEntryValues{4, 192}));
  EXPECT_EQ(select.GetProperty(2, VT_I4), 3);
  EXPECT_FALSE(select.SetComboMode(0));  // unchanged
  EXPECT_EQ(select.GetComboIndexDirect(), 3);

  EXPECT_TRUE(select.SetComboMode(7));  // any other value shows the none item
  EXPECT_EQ(select.GetComboCount(), 6);
  EXPECT_EQ(select.GetComboIndexDirect(), 4);
  EXPECT_NE(select.GetProperty(6, VT_BOOL), 0);
  EXPECT_FALSE(select.SetComboMode(1));

  // The list is no select: its option stays.
  EXPECT_FALSE(list.SetComboMode(0));
  EXPECT_EQ(list.GetListCountLB(), 6);
}

// Setting a line-style picker's position through the wrapper runs the
// picker's own selection handling: the dialog hears of the change once.
TEST_F(PickerAccessorsTest, SettingALineStylePickersPositionTellsTheDialog) {
  CBxAliasWnd select;
  ASSERT_TRUE(select.BindControlWindow(MakePicker(u"BWLineStyleSelect10", kLineStyleSelectId)));
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakePicker(u"BWLineStyleList10", kLineStyleListId)));
  dialog_.styleChanges.clear();
  select.SetComboIndexDirect(3);
  list.SetListIndexLB(5);
  list.SetListIndexLB(5);  // no change, no event
  EXPECT_EQ(dialog_.styleChanges, (std::vector<std::vector<LONG>>{{1, 3}, {1, 5}}));
  EXPECT_EQ(select.GetProperty(2, VT_I4), 3);
  EXPECT_EQ(list.GetProperty(2, VT_I4), 5);
}

namespace {

// A picker on a dialog's standard list box: the dialog code adds the
// entries the list lacks, single texts, and selects and reads items by
// text.
TEST_F(AliasWndTest, AListPickerTakesMissingEntriesAndSelectsByText) {
  HWND hwnd = ::CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 80,
                                dialog_.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  CBxPickerAliasWnd<BWFontInformationList10> picker;
  ASSERT_TRUE(picker.AttachStandardWindow(hwnd));
  const auto data = [hwnd](WPARAM index) { return ::SendMessageW(hwnd, LB_GETITEMDATA, index, 0); };

  EXPECT_EQ(picker.AddListString(u"明朝"), 1);
  EXPECT_EQ(data(0), 0);
  // Held already (the list's exact search ignores case), or twice in the
  // entries: added once; an entry without a text is passed over.
  const BxListEntry entries[] = {{u"ゴシック", 7}, {u"明朝", 9}, {u"Arial", 3},
                                 {u"ゴシック", 8}, {nullptr, 5}, {u"ARIAL", 4}};
  EXPECT_EQ(picker.AddMissingListEntries(entries), 1);
  ASSERT_EQ(::SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(data(1), 7);
  EXPECT_EQ(data(2), 3);

  CString text(u"前の");
  picker.GetSelectedListText(text);
  EXPECT_EQ(text.str(), u"");  // none selected
  EXPECT_EQ(picker.SelectListString(u"ゴ"), 2);
  picker.GetSelectedListText(text);
  EXPECT_EQ(text.str(), u"ゴシック");
  EXPECT_EQ(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(picker.SelectListString(u"無い"), 0);
  EXPECT_EQ(picker.SelectListString(nullptr), 0);

  // A standard list box without a picker, and a built-in list box, are
  // left alone.
  HWND plain = ::CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                 dialog_.m_hWnd, nullptr, nullptr, nullptr);
  ::SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"a"));
  ::SendMessageW(plain, LB_SETCURSEL, 0, 0);
  CBxAliasWnd other;
  ASSERT_TRUE(other.BindControlWindow(plain));
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", kListId)));
  for (CBxAliasWnd* wrapper : {&other, &list}) {
    EXPECT_EQ(wrapper->AddListString(u"b"), 0);
    EXPECT_EQ(wrapper->AddMissingListEntries(entries), 0);
    EXPECT_EQ(wrapper->SelectListString(u"a"), 0);
    CString kept(u"kept");
    wrapper->GetSelectedListText(kept);
    EXPECT_EQ(kept.str(), u"kept");
  }
  EXPECT_EQ(::SendMessageW(plain, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(list.GetItemCount(), 0);
}

// The list box's switches by number reach a built-in list box and an
// outside control alike, and never another built-in control.
TEST_F(AliasWndTest, ListBoxSwitchesReachEitherKindOfListBox) {
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(kListBoxClassId, kListId)));
  list.SetListSelectionMode(1);
  EXPECT_EQ(list.GetProperty(8, VT_I4), 1);
  list.SetListSelectionMode(4);  // no such mode
  EXPECT_EQ(list.GetProperty(8, VT_I4), 1);
  for (auto [set, id] : {std::pair{&CBxAliasWnd::SetListFlag5, 5},
                         {&CBxAliasWnd::SetListFlag4, 4},
                         {&CBxAliasWnd::SetListFlag7, 7}}) {
    SCOPED_TRACE(id);
    (list.*set)(TRUE);
    EXPECT_NE(list.GetProperty(id, VT_BOOL), 0);
    (list.*set)(FALSE);
    EXPECT_EQ(list.GetProperty(id, VT_BOOL), 0);
  }
  // Check boxes (mode 1): the second item checked.
  for (LPCWSTR text : {u"一", u"二", u"三"}) list.AppendListItemObject(text);
  list.InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 2L, TRUE);
  EXPECT_FALSE(list.GetListItemFlag2(1));
  EXPECT_TRUE(list.GetListItemFlag2(2));
  EXPECT_FALSE(list.GetListItemFlag2(9));
  // Widening to the items is refused while the list shows two columns.
  list.SetProperty(2, VT_I4, 2);
  list.SetListFlag7(TRUE);
  EXPECT_EQ(list.GetProperty(7, VT_BOOL), 0);

  // Number 5 of the colour grid is its own (its scroll bar): untouched.
  CBxAliasWnd grid;
  ASSERT_TRUE(grid.BindControlWindow(MakeItem(u"BWColorSelect10", kListId + 1)));
  const int32_t bar = grid.GetProperty(5, VT_BOOL);
  grid.SetListFlag5(!bar);
  grid.SetListSelectionMode(2);
  EXPECT_EQ(grid.GetProperty(5, VT_BOOL), bar);
  EXPECT_FALSE(grid.GetListItemFlag2(1));

  // An outside control is called by number with the types of the table.
  const CLSID clsid = com::MakeGuid("0E4C5B2A-7D19-4F63-9A8E-51C2D3B4A697");
  outside::RecordingControlClass registration(clsid);
  CBxAliasWnd w;
  ASSERT_TRUE(w.CreateControl(clsid, u"", 0, CRect(0, 0, 10, 10), &dialog_, 9));
  outside::RecordingControl* control = registration.Last();
  struct Case {
    std::function<void()> call;
    DISPID id;
    WORD flags;
    std::vector<VARTYPE> args;
  };
  const WORD get = DISPATCH_PROPERTYGET, put = DISPATCH_PROPERTYPUT;
  const Case cases[] = {
      {[&] { w.SetListFlag5(TRUE); }, 5, put, {VT_BOOL}},
      {[&] { w.SetListFlag4(TRUE); }, 4, put, {VT_BOOL}},
      {[&] { w.SetListFlag7(TRUE); }, 7, put, {VT_BOOL}},
      {[&] { w.SetListSelectionMode(3); }, 8, put, {VT_I4}},
      {[&] { w.GetListItemFlag2(2); }, 27, get, {VT_I4}},
      {[&] { w.SetShortProp1(1); }, 1, put, {VT_I2}},
      {[&] { w.SetShortProp2(2); }, 2, put, {VT_I2}},
      {[&] { w.SetShortProp3(3); }, 3, put, {VT_I2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    control->ForgetCalls();
    c.call();
    ASSERT_EQ(control->Calls().size(), 1u);
    const auto& call = control->Calls().back();
    EXPECT_EQ(call.id, c.id);
    EXPECT_EQ(call.flags, c.flags);
    std::vector<VARTYPE> types;
    for (const auto& arg : call.args) types.push_back(arg.vt);
    EXPECT_EQ(types, c.args);
  }
  // Without a built-in control the direct accessors answer nothing.
  CString text(u"x");
  w.GetControlTextW(text);
  EXPECT_EQ(text.str(), u"");
  EXPECT_EQ(w.RgbToComponents(0, 0, 255), 0);
  EXPECT_EQ(w.SetRgbDirect(0x00FF00), FALSE);
}

// The colour edit converts between colours and its three components for
// dialog code, and takes a colour directly.
TEST_F(AliasWndTest, TheColourEditsModelThroughTheWrapper) {
  CBxAliasWnd edit;
  ASSERT_TRUE(edit.BindControlWindow(MakeItem(u"BWColorEdit10", kListId)));
  EXPECT_EQ(edit.RgbToComponents(0, 0, 255), (240 * 256 + 255) * 256 + 255);
  EXPECT_EQ(edit.RgbToComponents(255, 255, 255), 255);
  EXPECT_EQ(edit.ComponentsToRgb(60, 255, 255), RGB(255, 255, 0));
  EXPECT_EQ(edit.ComponentsToRgb(120, 255, 128), RGB(0, 128, 0));
  // Components no number of the edit takes make no colour.
  struct Out {
    LONG first, second, third;
  };
  for (const Out& o : {Out{360, 0, 0}, Out{-1, 255, 255}, Out{0, 256, 0}, Out{0, 0, -1},
                       Out{INT32_MAX, INT32_MAX, INT32_MAX}, Out{INT32_MIN, 5, 5}}) {
    EXPECT_EQ(edit.ComponentsToRgb(o.first, o.second, o.third), 0u) << o.first;
  }
  EXPECT_FALSE(edit.SetRgbDirect(0x1000000));
  ValidateRect(edit.m_hWnd, nullptr);
  EXPECT_TRUE(edit.SetRgbDirect(RGB(0, 255, 0)));
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 120);
  EXPECT_EQ(edit.GetProperty(2, VT_I2), 255);
  EXPECT_EQ(edit.GetProperty(3, VT_I2), 255);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(edit.m_hWnd, &update, FALSE));

  // Another built-in control converts nothing.
  CBxAliasWnd list;
  ASSERT_TRUE(list.BindControlWindow(MakeItem(u"BWListBox10", kListId + 1)));
  EXPECT_EQ(list.RgbToComponents(0, 0, 255), 0);
  EXPECT_EQ(list.ComponentsToRgb(60, 255, 255), 0u);
  EXPECT_FALSE(list.SetRgbDirect(0x00FF00));
}

// The single-line text fields of the combos answer their text; other
// controls an empty text.
TEST_F(AliasWndTest, TheComboTextComesAsAWideText) {
  CBxAliasWnd combo;
  ASSERT_TRUE(combo.BindControlWindow(MakeItem(u"BWCombo10", kListId)));
  CString text(u"x");
  combo.GetControlTextW(text);
  EXPECT_EQ(text.str(), u"");
  combo.SetComboText(u"文字列");
  combo.GetControlTextW(text);
  EXPECT_EQ(text.str(), u"文字列");
  // The standard combo's field, typed into by the user.
  CBxAliasWnd standard;
  ASSERT_TRUE(standard.BindControlWindow(MakeItem(u"BWStandardCombo10", kListId + 2)));
  ::SetFocus(standard.m_hWnd);
  for (char16_t c : std::u16string_view(u"abc")) ::SendMessageW(standard.m_hWnd, WM_CHAR, c, 0);
  standard.GetControlTextW(text);
  EXPECT_EQ(text.str(), u"abc");
  CBxAliasWnd edit;
  ASSERT_TRUE(edit.BindControlWindow(MakeItem(u"BWEditText10", kListId + 1)));
  edit.SetEditTextDirect(u"本文");
  edit.GetControlTextW(text);
  EXPECT_EQ(text.str(), u"");
}

}  // namespace
