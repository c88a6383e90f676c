// Window objects of the outside controls the file dialogs place (file
// view, directory view, drop-down path view, viewer), and the dispatch
// driver of the automation objects the file view hands out (its folder,
// selection state, focused item and selected items).
//
// Like the other control wrappers (AxControlWrapper.h) they only call by
// a fixed dispatch id with fixed types and make no decisions; members are
// named by access, type and dispatch id. An indexed member takes its index
// first. A 16-bit method result comes back as a short.
#pragma once

#include <span>

#include "../proxies/AxControlWrapper.h"
#include "zidu/OleDispatchDriver.h"

// The file view (control 2001 of the file dialogs).
class CxbwFileViewCtrl : public CAxControlWrapper {
  DECLARE_DYNCREATE(CxbwFileViewCtrl)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("145E20B3-03D5-11CF-96D6-0020AFD806F4");
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  // The listing mode (what the view lists).
  void SetLong2(LONG value) { SetProperty(2, VT_I4, value); }
  CString GetText3() const { return Get<CString>(3, VT_BSTR); }
  CString GetText5() const { return Get<CString>(5, VT_BSTR); }
  void SetText5(LPCTSTR value) { SetProperty(5, VT_BSTR, value); }
  // The folder object, the selection state, the focused item and the
  // selected items (with the caller's reference).
  IDispatch* GetObject6() const { return Get<IDispatch*>(6, VT_DISPATCH); }
  IDispatch* GetObject7() const { return Get<IDispatch*>(7, VT_DISPATCH); }
  IDispatch* GetObject8() const { return Get<IDispatch*>(8, VT_DISPATCH); }
  CString GetText9() const { return Get<CString>(9, VT_BSTR); }
  void SetText9(LPCTSTR value) { SetProperty(9, VT_BSTR, value); }
  short GetShort10() const { return Get<short>(10, VT_I2); }
  void SetShort11(short value) { SetProperty(11, VT_I2, value); }
  CString GetText12() const { return Get<CString>(12, VT_BSTR); }
  BOOL Method13() { return Call<BOOL>(13, DISPATCH_METHOD, VT_BOOL, PTS_NONE); }
  short Method14() { return Call<short>(14, DISPATCH_METHOD, VT_I2, PTS_NONE); }
  short Method15() { return Call<short>(15, DISPATCH_METHOD, VT_I2, PTS_NONE); }
  short Method16() { return Call<short>(16, DISPATCH_METHOD, VT_I2, PTS_NONE); }
  short Method17() { return Call<short>(17, DISPATCH_METHOD, VT_I2, PTS_NONE); }
  void SetShort18(short value) { SetProperty(18, VT_I2, value); }
  IDispatch* GetObject19() const { return Get<IDispatch*>(19, VT_DISPATCH); }
  // The columns: the text that describes them and the number the view
  // reports with it, and each column's width (index from 0; -1 unknown).
  CString GetText20() const { return Get<CString>(20, VT_BSTR); }
  void SetText20(LPCTSTR value) { SetProperty(20, VT_BSTR, value); }
  short GetShort21() const { return Get<short>(21, VT_I2); }
  void SetShort21(short value) { SetProperty(21, VT_I2, value); }
  LONG GetLong26(short column) {
    return Call<LONG>(26, DISPATCH_PROPERTYGET, VT_I4, PTS_I2, column);
  }
  void SetLong26(short column, LONG width) {
    Call<void>(26, DISPATCH_PROPERTYPUT, VT_EMPTY, PTS_I2 PTS_I4, column, width);
  }
  CString GetText22() const { return Get<CString>(22, VT_BSTR); }
  CString GetText23() const { return Get<CString>(23, VT_BSTR); }
  void Method24() { Call<void>(24, DISPATCH_METHOD, VT_EMPTY, PTS_NONE); }
  void SetBool25(BOOL value) { SetProperty(25, VT_BOOL, value); }

 private:
  template <typename T>
  T Get(DISPID id, VARTYPE type) const {
    T value{};
    GetProperty(id, type, &value);
    return value;
  }
};

// The directory view (control 2004).
class CxbwDirectoryViewCtrl : public CAxControlWrapper {
  DECLARE_DYNCREATE(CxbwDirectoryViewCtrl)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("145E20E3-03D5-11CF-96D6-0020AFD806F4");
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  void SetLong3(LONG value) { SetProperty(3, VT_I4, value); }
  BOOL Method6() { return Call<BOOL>(6, DISPATCH_METHOD, VT_BOOL, PTS_NONE); }
  // The folder shown.
  CString GetText7() const {
    CString value;
    GetProperty(7, VT_BSTR, &value);
    return value;
  }
  void SetText7(LPCTSTR value) { SetProperty(7, VT_BSTR, value); }
  // A folder operation's report.
  short Method9(short a0, LPCTSTR a1, LPCTSTR a2) {
    return Call<short>(9, DISPATCH_METHOD, VT_I2, PTS_I2 PTS_TEXT PTS_TEXT, a0, a1, a2);
  }
};

// The drop-down path view (control 2003).
class CxbwDropDownPathViewCtrl : public CAxControlWrapper {
  DECLARE_DYNCREATE(CxbwDropDownPathViewCtrl)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("145E2283-03D5-11CF-96D6-0020AFD806F4");
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  // The folder shown; the user may choose another in its list.
  CString GetText6() const {
    CString value;
    GetProperty(6, VT_BSTR, &value);
    return value;
  }
  void SetText6(LPCTSTR value) { SetProperty(6, VT_BSTR, value); }
};

// The viewer (control 2011, and the file viewer window's control).
class CxbwViewerCtrl : public CAxControlWrapper {
  DECLARE_DYNCREATE(CxbwViewerCtrl)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("102DBEB3-0A95-11CF-96E7-0020AFD806F4");
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  // Shows a file; the password is empty or a text.
  LONG Method2(LPCTSTR path, const VARIANT& password) {
    return Call<LONG>(2, DISPATCH_METHOD, VT_I4, PTS_TEXT PTS_VARIANT, path, &password);
  }
  // The path shown.
  CString GetText4() const {
    CString value;
    GetProperty(4, VT_BSTR, &value);
    return value;
  }
  void SetBool14(BOOL value) { SetProperty(14, VT_BOOL, value); }
  void SetLong15(LONG value) { SetProperty(15, VT_I4, value); }
  // TRUE while the caption stands in for a file.
  void SetBool16(BOOL value) { SetProperty(16, VT_BOOL, value); }
  // Stops loading.
  BOOL Method46() { return Call<BOOL>(46, DISPATCH_METHOD, VT_BOOL, PTS_NONE); }
  void SetBool92(BOOL value) { SetProperty(92, VT_BOOL, value); }
  void SetBorderStyle(short value) { SetProperty(DISPID_BORDERSTYLE, VT_I2, value); }
  // A text shown instead of a file.
  void SetCaption(LPCTSTR value) { SetProperty(DISPID_CAPTION, VT_BSTR, value); }
  using CAxControlWrapper::Refresh;

  // Its events: a key pressed in it (short* key code, short shift state)
  // and its loading state (long code, long ignored, long value: 1 start, 2
  // status text reset, 3 end, 4 progress with the value a percentage).
  static constexpr DISPID kKeyDownEvent = -602;
  static constexpr DISPID kLoadingEvent = 79;
};

// The automation objects of the file view, through their dispatch
// interfaces (the caller attaches one).
class CxbwFileViewObject : public COleDispatchDriver {
 public:
  using COleDispatchDriver::COleDispatchDriver;

  LONG GetLong1() { return Get<LONG>(1, VT_I4); }
  void SetLong1(LONG value) { SetProperty(1, VT_I4, value); }
  CString GetText1() { return Get<CString>(1, VT_BSTR); }
  short GetShort2() { return Get<short>(2, VT_I2); }
  LONG GetLong2() { return Get<LONG>(2, VT_I4); }
  // Item index (from 1) of a collection.
  IDispatch* Method2(LONG index) { return CallObject(2, index); }
  CString GetText3() { return Get<CString>(3, VT_BSTR); }
  LONG GetLong4() { return Get<LONG>(4, VT_I4); }
  IDispatch* GetObject5() { return Get<IDispatch*>(5, VT_DISPATCH); }
  short Method5(short a0, LPCTSTR a1) {
    short result = 0;
    InvokeHelper(5, DISPATCH_METHOD, VT_I2, &result, PTS_I2 PTS_TEXT, a0, a1);
    return result;
  }
  IDispatch* Method6(LONG index) { return CallObject(6, index); }
  short Method6(LPCTSTR a0) {
    short result = 0;
    InvokeHelper(6, DISPATCH_METHOD, VT_I2, &result, PTS_TEXT, a0);
    return result;
  }
  void Method7(LPCTSTR a0, short a1) {
    InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_TEXT PTS_I2, a0, a1);
  }

 private:
  template <typename T>
  T Get(DISPID id, VARTYPE type) {
    T value{};
    GetProperty(id, type, &value);
    return value;
  }
  IDispatch* CallObject(DISPID id, LONG index) {
    IDispatch* result = nullptr;
    InvokeHelper(id, DISPATCH_METHOD, VT_DISPATCH, &result, PTS_I4, index);
    return result;
  }
};

namespace core {

// The four file-dialog wrapper classes, for the dialogs that create them
// by class.
std::span<const CRuntimeClass* const> FileDialogControlClasses();

}  // namespace core
