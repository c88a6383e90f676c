// A window object standing for an outside control: creation by class id and
// the automation calls by dispatch id, on the recording stand-in control.
#include <gtest/gtest.h>

#include "com/Bstr.h"
#include "com/ComApi.h"
#include "outside/RecordingControl.h"
#include "win/Windows.h"
#include "zidu/Wnd.h"

namespace {

constexpr CLSID kControlClass = com::MakeGuid("5A0C7E11-3B41-4E0B-9C55-0D6F1E2A7B01");
constexpr UINT kControlId = 1044;

// Puts one recording control into a child window for each test. Calls made on wnd arrive at
// control, which keeps their ids, flags and arguments for the test to read and plays back the
// answers or failures it was given.
class ControlCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, u"parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, 0));
    // The class id can be found because registration, a member, is built before SetUp runs.
    ASSERT_TRUE(wnd.CreateControl(kControlClass, u"control", WS_VISIBLE, CRect(5, 6, 55, 36),
                                  &parent, kControlId));
    control = registration.Last();
    ASSERT_NE(control, nullptr);
  }

  // Use it when exactly one call has been recorded since the start or the last ForgetCalls. The
  // EXPECT reports another number but does not stop the test, and back() needs at least one call.
  const outside::RecordedControlCall& OnlyCall() const {
    EXPECT_EQ(control->Calls().size(), 1u);
    return control->Calls().back();
  }

  // Members are destroyed in reverse order: the control's window goes first, then its parent, and
  // the class registration last, so it outlives the control.
  outside::RecordingControlClass registration{kControlClass};
  CWnd parent;
  CWnd wnd;
  outside::RecordingControl* control = nullptr;
};

TEST_F(ControlCalls, CreateControlMakesTheControlOfTheClassInAChildWindow) {
  EXPECT_EQ(registration.Made().size(), 1u);
  EXPECT_EQ(wnd.GetControlUnknown(), static_cast<IDispatch*>(control));
  EXPECT_NE(wnd.GetSafeHwnd(), nullptr);
  EXPECT_EQ(::GetParent(wnd.GetSafeHwnd()), parent.GetSafeHwnd());
  EXPECT_EQ(::GetDlgCtrlID(wnd.GetSafeHwnd()), static_cast<int>(kControlId));
  // A class nobody serves makes nothing.
  CWnd other;
  // This id differs from the registered one in its last digit only.
  EXPECT_FALSE(other.CreateControl(com::MakeGuid("5A0C7E11-3B41-4E0B-9C55-0D6F1E2A7B02"), u"x", 0,
                                   CRect(0, 0, 1, 1), &parent, 1));
  EXPECT_EQ(other.GetSafeHwnd(), nullptr);
  EXPECT_EQ(other.GetControlUnknown(), nullptr);
}

TEST_F(ControlCalls, PropertiesTravelWithTheirVariantTypes) {
  // The property functions take the value by a type code, so each case wraps its calls in
  // functions that use the matching C++ type. The type field is what the recorded argument must
  // carry.
  struct Case {
    VARTYPE type;
    std::function<void(CWnd&)> put;
    std::function<void(CWnd&)> getAndCheck;
  };
  const Case cases[] = {
      {VT_I2, [](CWnd& w) { w.SetProperty(3, VT_I2, short{-7}); },
       [](CWnd& w) {
         short v = 0;
         w.GetProperty(3, VT_I2, &v);
         EXPECT_EQ(v, -7);
       }},
      {VT_I4, [](CWnd& w) { w.SetProperty(4, VT_I4, LONG{70001}); },
       [](CWnd& w) {
         LONG v = 0;
         w.GetProperty(4, VT_I4, &v);
         // 70001 does not fit in 16 bits, so a value cut to a short would show here.
         EXPECT_EQ(v, 70001);
       }},
      {VT_R8, [](CWnd& w) { w.SetProperty(5, VT_R8, 2.25); },
       [](CWnd& w) {
         double v = 0;
         w.GetProperty(5, VT_R8, &v);
         // 2.25 is exact in binary, which allows a plain comparison.
         EXPECT_EQ(v, 2.25);
       }},
      {VT_BOOL, [](CWnd& w) { w.SetProperty(6, VT_BOOL, BOOL{TRUE}); },
       [](CWnd& w) {
         BOOL v = FALSE;
         w.GetProperty(6, VT_BOOL, &v);
         // A variant's true is -1 while TRUE is 1, so the value has to be converted on the way
         // back.
         EXPECT_EQ(v, TRUE);
       }},
      {VT_BSTR, [](CWnd& w) { w.SetProperty(7, VT_BSTR, static_cast<LPCTSTR>(u"矢印")); },
       [](CWnd& w) {
         CString v;
         w.GetProperty(7, VT_BSTR, &v);
         EXPECT_EQ(v.str(), u"矢印");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Clears the record so that OnlyCall sees just the put; the same is done again before the get.
    control->ForgetCalls();
    c.put(wnd);
    const outside::RecordedControlCall& put = OnlyCall();
    EXPECT_EQ(put.flags, DISPATCH_PROPERTYPUT);
    ASSERT_EQ(put.args.size(), 1u);
    EXPECT_EQ(put.args[0].vt, c.type);
    control->ForgetCalls();
    c.getAndCheck(wnd);
    EXPECT_EQ(OnlyCall().flags, DISPATCH_PROPERTYGET);
    EXPECT_TRUE(OnlyCall().args.empty());
  }
}

TEST_F(ControlCalls, CurrencyIsPassedThroughItsPointer) {
  CY size;
  // A CY counts ten-thousandths, so this stands for 13.
  size.int64 = 130000;
  // The currency is handed over by address, yet it must arrive as a plain VT_CY value without
  // VT_BYREF.
  wnd.SetProperty(2, VT_CY, &size);
  const outside::RecordedControlCall& call = OnlyCall();
  EXPECT_EQ(call.id, 2);
  ASSERT_EQ(call.args.size(), 1u);
  EXPECT_EQ(call.args[0].vt, VT_CY);
  EXPECT_EQ(call.args[0].value.cyVal.int64, 130000);
}

TEST_F(ControlCalls, InvokeHelperSendsArgumentsInOrderAndByReference) {
  VARIANT answer;
  VariantInit(&answer);
  answer.vt = VT_I4;
  // The answer is a VT_I4 of 1 while the call below asks for VT_BOOL, so done becomes TRUE only
  // through a conversion.
  answer.lVal = 1;
  control->SetAnswer(64, answer);
  LONG item = 12;
  short kind = 3;
  BOOL done = FALSE;
  // The PTS_ pieces join into one string that describes the variable arguments. These carry no
  // types of their own, so each must match its piece in order and type: LONG{-5} for PTS_I4,
  // short{9} for PTS_I2.
  wnd.InvokeHelper(64, DISPATCH_METHOD, VT_BOOL, &done,
                   PTS_PI4 PTS_I4 PTS_PI2 PTS_R8 PTS_TEXT PTS_BOOL PTS_I2, &item, LONG{-5}, &kind,
                   0.5, static_cast<LPCTSTR>(u"name"), BOOL{FALSE}, short{9});
  EXPECT_EQ(done, TRUE);
  const outside::RecordedControlCall& call = OnlyCall();
  EXPECT_EQ(call.id, 64);
  EXPECT_EQ(call.flags, DISPATCH_METHOD);
  ASSERT_EQ(call.args.size(), 7u);
  // The record lists the arguments in the order they were written, though IDispatch itself passes
  // them last first. For a by-reference argument it holds the value pointed to, here 12.
  EXPECT_EQ(call.args[0].vt, VT_BYREF | VT_I4);
  EXPECT_EQ(call.args[0].value.lVal, 12);
  EXPECT_EQ(call.args[1].vt, VT_I4);
  EXPECT_EQ(call.args[1].value.lVal, -5);
  EXPECT_EQ(call.args[2].vt, VT_BYREF | VT_I2);
  EXPECT_EQ(call.args[2].value.iVal, 3);
  EXPECT_EQ(call.args[3].vt, VT_R8);
  EXPECT_EQ(call.args[4].vt, VT_BSTR);
  EXPECT_EQ(com::BstrView(call.args[4].value.bstrVal), u"name");
  EXPECT_EQ(call.args[5].vt, VT_BOOL);
  EXPECT_EQ(call.args[5].value.boolVal, VARIANT_FALSE);
  EXPECT_EQ(call.args[6].vt, VT_I2);
  EXPECT_EQ(call.args[6].value.iVal, 9);
}

TEST_F(ControlCalls, ATextByReferenceIsPassedThroughItsPointer) {
  LONG item = 0;
  BSTR name = SysAllocString(u"before");
  wnd.InvokeHelper(71, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_PI4 PTS_I4 PTS_PBSTR, &item, LONG{2},
                   &name);
  const outside::RecordedControlCall& call = OnlyCall();
  ASSERT_EQ(call.args.size(), 3u);
  EXPECT_EQ(call.args[2].vt, VT_BYREF | VT_BSTR);
  EXPECT_EQ(com::BstrView(call.args[2].value.bstrVal), u"before");
  // The text stays the caller's after the call, so it is freed here.
  SysFreeString(name);
}

TEST_F(ControlCalls, AnIndexedPutSendsTheValueLastAsThePutArgument) {
  LONG item = 4;
  // The first three arguments say which item is meant and the fourth is its new value. The get
  // below repeats the same three and must find the text stored under them.
  wnd.InvokeHelper(58, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_PI4 PTS_I2 PTS_I2 PTS_TEXT,
                   &item, short{1}, short{2}, static_cast<LPCTSTR>(u"部品"));
  CString text;
  wnd.InvokeHelper(58, DISPATCH_PROPERTYGET, VT_BSTR, &text, PTS_PI4 PTS_I2 PTS_I2, &item, short{1},
                   short{2});
  EXPECT_EQ(text.str(), u"部品");
}

TEST_F(ControlCalls, AnObjectResultIsTheCallersReference) {
  outside::RecordingControlClass otherClass(com::MakeGuid("5A0C7E11-3B41-4E0B-9C55-0D6F1E2A7B03"));
  CWnd other;
  ASSERT_TRUE(other.CreateControl(com::MakeGuid("5A0C7E11-3B41-4E0B-9C55-0D6F1E2A7B03"), u"o", 0,
                                  CRect(0, 0, 1, 1), &parent, 2));
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  // Borrows the pointer without AddRef, so this variant must not be cleared: VariantClear would
  // release a reference it does not own.
  object.pdispVal = otherClass.Last();
  control->SetProperty(4, object);  // the stand-in copies it: one more reference
  IDispatch* got = nullptr;
  wnd.GetProperty(4, VT_DISPATCH, &got);
  ASSERT_EQ(got, static_cast<IDispatch*>(otherClass.Last()));
  // AddRef returns the new count, which makes the number of holders visible; the Release that
  // follows takes this one back.
  const ULONG held = got->AddRef();
  EXPECT_EQ(got->Release(), held - 1);
  EXPECT_EQ(held, 5u);  // creation, the window, the stand-in's copy, ours, this AddRef
  // Gives up the reference that GetProperty handed to the caller.
  got->Release();
}

// VT_BYREF alone is a pointer-sized value: put as the reference it is, and
// read back as the pointer a reference answer carries (null for none); an
// answer that carries no reference does not make one.
TEST_F(ControlCalls, APointerSizedValueTravelsAsAReference) {
  static LONG target = 0;
  wnd.SetProperty(12, VT_BYREF, static_cast<void*>(&target));
  const outside::RecordedControlCall& put = OnlyCall();
  ASSERT_EQ(put.args.size(), 1u);
  EXPECT_EQ(put.args[0].vt, VT_BYREF);

  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_I4;
  reference.plVal = &target;
  control->SetProperty(13, reference);
  void* got = nullptr;
  wnd.GetProperty(13, VT_BYREF, &got);
  EXPECT_EQ(got, &target);
  // Any non-null value will do here, so that the null below can only come from the call.
  got = &got;
  wnd.GetProperty(14, VT_BYREF, &got);  // nothing stored: the empty value
  EXPECT_EQ(got, nullptr);

  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 5;
  control->SetProperty(15, number);
  try {
    // Property 15 holds a plain number, so there is no pointer to hand out and the call must throw
    // rather than return 5 as an address.
    wnd.GetProperty(15, VT_BYREF, &got);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    e->Delete();
  }
}

TEST_F(ControlCalls, FailuresRaiseTheLibrarysExceptions) {
  // Scripts a failure for id 17. The exception must carry both the code and the description given
  // here.
  control->Fail(17, 0x80040201, u"部品がありません");
  try {
    BOOL ok = FALSE;
    wnd.InvokeHelper(17, DISPATCH_METHOD, VT_BOOL, &ok, PTS_I4, LONG{1});
    ADD_FAILURE() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_scError, static_cast<SCODE>(0x80040201));
    EXPECT_EQ(e->m_strDescription.str(), u"部品がありません");
    // The library throws its exceptions by pointer, so the handler that catches one has to delete
    // it.
    e->Delete();
  }
  // A result that does not convert.
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"abc");
  control->SetAnswer(22, text);
  VariantClear(&text);
  try {
    LONG n = 0;
    // "abc" cannot be read as a number, so the conversion to VT_I4 fails although the call itself
    // succeeds.
    wnd.InvokeHelper(22, DISPATCH_METHOD, VT_I4, &n, PTS_NONE);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    e->Delete();
  }
  // A window that is no control.
  try {
    short v = 0;
    // parent is an ordinary window without a control behind it, which gives E_UNEXPECTED instead
    // of a dispatch error.
    parent.GetProperty(1, VT_I2, &v);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, E_UNEXPECTED);
    e->Delete();
  }
}

TEST(OleDispatchDriver, AttachedObjectIsReleasedOnlyWhenOwned) {
  outside::RecordingControlClass cls(com::MakeGuid("5A0C7E11-3B41-4E0B-9C55-0D6F1E2A7B04"));
  IDispatch* object = nullptr;
  ASSERT_EQ(
      CoCreateInstance(com::MakeGuid("5A0C7E11-3B41-4E0B-9C55-0D6F1E2A7B04"), nullptr,
                       CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)),
      S_OK);
  {
    // With FALSE the driver uses the object but leaves its count alone when it goes out of scope.
    COleDispatchDriver borrowed(object, FALSE);
    CY amount;
    amount.int64 = 5;
    borrowed.SetProperty(9, VT_CY, &amount);
  }
  EXPECT_EQ(cls.Last()->Calls().size(), 1u);
  // Adds the reference that the owning driver below releases at the end of its scope, so the count
  // is level again afterwards.
  object->AddRef();
  { COleDispatchDriver owned(object, TRUE); }
  // Reads the count through the value AddRef returns. A release by the borrowing driver, or none
  // by the owning one, would make it differ from 3.
  const ULONG refs = object->AddRef();
  object->Release();
  EXPECT_EQ(refs, 3u);  // the class's, ours from the creation, this AddRef
  object->Release();
}

}  // namespace
