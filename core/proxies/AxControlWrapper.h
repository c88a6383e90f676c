// Window objects of the outside ActiveX controls that the core's dialogs
// place: one creatable window class per control, each making its control
// by class id (CWnd::CreateControl) and calling it by fixed dispatch ids
// with fixed argument and result types. The wrappers hold no state and
// make no decisions; the dialogs do.
//
// Members are named by access, type and dispatch id (GetLong2, SetText44,
// Method17); a member with the same id and types is one function in
// the base class, which each wrapper that has it makes public. Indexed
// properties and methods of the parts list take the item they are about as
// a LONG* first. Texts go in as library texts (LPCTSTR) and come back as
// CString; objects come back with the caller's reference. A control that
// fails a call raises the library's dispatch exception, which the wrappers
// let pass to the dialog.
#pragma once

#include <span>
#include <type_traits>

#include "com/Dispatch.h"
#include "com/Guid.h"
#include "zidu/Exceptions.h"
#include "zidu/Wnd.h"
#include "zidu/ZString.h"

// Runs calls on an outside control; a control that fails one raises the
// library's exception, which becomes its code here (S_OK when all went
// through), so that the caller keeps its default.
template <typename Call>
HRESULT GuardedControlCall(Call call) {
  // Only CException pointers are caught; an exception of another type goes on to the caller. The
  // calls run in order, so if the functor reads two properties and the second one fails, the first
  // variable already holds its new value and the second keeps its default.
  try {
    // The functor's own result is dropped, so values it reads have to be stored through its
    // captures.
    call();
    return S_OK;
  } catch (CException* e) {
    // The code is taken before Delete, which may free the exception object.
    const HRESULT hr = COleException::Process(e);
    // The exception was caught by pointer and goes no further, so it is disposed of here. Delete,
    // unlike the delete operator, also suits exception objects that are not on the heap.
    e->Delete();
    return hr;
  }
}

// Makes the getter for one type and id. The names are pasted from Kind, so BW_AX_GET(Long, 2)
// gives LongValue GetLong2() const, which reads property 2 with the tag kLongType. The local
// starts as zero, null or empty and is returned only if GetProperty comes back without raising.
#define BW_AX_GET(Kind, Id)                 \
  Kind##Value Get##Kind##Id() const {       \
    Kind##Value value{};                    \
    GetProperty(Id, k##Kind##Type, &value); \
    return value;                           \
  }
// Makes the setter: BW_AX_PUT(Text, 44) gives SetText44(LPCTSTR), which writes property 44 with
// the tag kTextType. The Value or Arg alias that a macro pastes into a signature must be declared
// earlier in the class.
#define BW_AX_PUT(Kind, Id) \
  void Set##Kind##Id(Kind##Arg value) { SetProperty(Id, k##Kind##Type, value); }

// Common base of the control wrappers. Its property and method helpers are protected, so a wrapper
// has to name one in a using-declaration before a dialog can call it; that list shows which ids
// and types the wrapper takes from here. To reach a further plain property, add its macro line
// here if there is none yet, then the using line in the wrapper.
class CAxControlWrapper : public CWnd {
  // Gives the class a CreateObject that makes an instance without arguments, so a default
  // constructor must remain available.
  DECLARE_DYNCREATE(CAxControlWrapper)

 protected:
  using ShortValue = short;
  using ShortArg = short;
  // Each kind has a Value alias for what a getter returns, a VARTYPE tag and, where it can be set,
  // an Arg alias for what a setter takes. The tag tells the call how to read or fill the memory
  // behind the alias, so the two must change together.
  static constexpr VARTYPE kShortType = VT_I2;
  using LongValue = LONG;
  using LongArg = LONG;
  // LONG and not long, because VT_I4 is 32 bits and long is wider on some 64-bit platforms.
  static constexpr VARTYPE kLongType = VT_I4;
  using DoubleValue = double;
  using DoubleArg = double;
  static constexpr VARTYPE kDoubleType = VT_R8;
  using BoolValue = BOOL;
  using BoolArg = BOOL;
  // Automation's VT_BOOL is a 16-bit value whose true is -1, while BOOL is an int. Test a result
  // for nonzero instead of comparing it with TRUE.
  static constexpr VARTYPE kBoolType = VT_BOOL;
  using TextValue = CString;
  using TextArg = LPCTSTR;
  // A getter returns a CString that owns its characters; a setter takes a bare pointer that must
  // stay valid until the call returns.
  static constexpr VARTYPE kTextType = VT_BSTR;
  using ObjectValue = IDispatch*;
  // There is no ObjectArg, so BW_AX_PUT cannot be used with Object: these macros read objects but
  // do not set them. The pointer returned is a raw one, and nothing in the wrapper releases it.
  static constexpr VARTYPE kObjectType = VT_DISPATCH;

  // One call with the given flags, result type and parameter-type string.
  template <typename Result, typename... Args>
  Result Call(DISPID id, WORD flags, VARTYPE resultType, const char* params, Args... args) {
    // A void call has no variable whose address could be passed, hence the separate branch.
    // VT_EMPTY with a null pointer asks for no result, and resultType is not looked at.
    if constexpr (std::is_void_v<Result>) {
      InvokeHelper(id, flags, VT_EMPTY, nullptr, params, args...);
    } else {
      // Result must be the C++ type that belongs to resultType, such as CString with VT_BSTR or
      // short with VT_I2, because the call is given just an address and the tag.
      Result result{};
      // params holds one PTS code per argument, in the same order. Nothing here compares the two,
      // so a change to a method's signature must change its codes as well. Method6 shows the
      // pattern: two LPCTSTR arguments and two PTS_TEXT codes.
      InvokeHelper(id, flags, resultType, &result, params, args...);
      return result;
    }
  }

  // DISPID_ENABLED is a stock id of the automation standard. Stock ids are negative, so they
  // cannot meet the positive ids of the controls' own members below.
  void SetEnabled(BOOL enabled) { SetProperty(DISPID_ENABLED, VT_BOOL, enabled); }
  BOOL GetEnabled() const {
    BOOL enabled = FALSE;
    GetProperty(DISPID_ENABLED, VT_BOOL, &enabled);
    return enabled;
  }
  // Asks the control to repaint, again through a stock id. CbwPrSVG and CbwPsvg make it public.
  void Refresh() { Call<void>(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, PTS_NONE); }

  // One line per access, type and id, sorted by id. Ids belong to the single control, so one
  // number can occur with several types: 4 is a short for CBWARSMP, a LONG for CBwChrAt and an
  // object for CBWCLRSMP. The type in the name keeps them apart, and using the wrong one would
  // send the wrong VARTYPE.
  BW_AX_PUT(Short, 1)
  BW_AX_GET(Text, 1)
  BW_AX_PUT(Text, 1)
  BW_AX_GET(Long, 2)
  BW_AX_PUT(Long, 2)
  BW_AX_PUT(Short, 2)
  BW_AX_GET(Text, 2)
  BW_AX_PUT(Text, 2)
  BW_AX_PUT(Bool, 3)
  BW_AX_GET(Long, 3)
  BW_AX_PUT(Long, 3)
  BW_AX_GET(Short, 3)
  BW_AX_PUT(Short, 3)
  BW_AX_GET(Long, 4)
  BW_AX_PUT(Long, 4)
  BW_AX_GET(Object, 4)
  BW_AX_GET(Short, 4)
  BW_AX_PUT(Short, 4)
  BW_AX_PUT(Bool, 5)
  BW_AX_PUT(Double, 5)
  BW_AX_GET(Object, 5)
  BW_AX_GET(Short, 5)
  BW_AX_PUT(Short, 5)
  BW_AX_GET(Object, 6)
  BW_AX_GET(Short, 6)
  BW_AX_PUT(Short, 6)
  BW_AX_GET(Double, 7)
  BW_AX_PUT(Double, 7)
  BW_AX_PUT(Short, 7)
  BW_AX_GET(Double, 8)
  BW_AX_PUT(Double, 8)
  BW_AX_PUT(Text, 8)
  BW_AX_PUT(Long, 9)
  BW_AX_GET(Double, 9)
  BW_AX_PUT(Double, 9)
  BW_AX_GET(Short, 9)
  BW_AX_PUT(Short, 9)
  BW_AX_GET(Double, 10)
  BW_AX_PUT(Long, 10)
  BW_AX_GET(Short, 10)
  BW_AX_PUT(Short, 10)
  BW_AX_GET(Double, 11)
  BW_AX_PUT(Double, 11)
  BW_AX_GET(Long, 11)
  BW_AX_PUT(Long, 11)
  BW_AX_GET(Double, 12)
  BW_AX_PUT(Double, 12)
  BW_AX_PUT(Long, 12)
  BW_AX_GET(Short, 12)
  BW_AX_PUT(Short, 12)
  BW_AX_GET(Double, 13)
  BW_AX_PUT(Double, 13)
  BW_AX_PUT(Short, 13)
  BW_AX_GET(Double, 14)
  BW_AX_PUT(Double, 14)
  BW_AX_PUT(Long, 14)
  BW_AX_PUT(Short, 14)
  BW_AX_PUT(Bool, 15)
  BW_AX_GET(Double, 15)
  BW_AX_PUT(Double, 15)
  BW_AX_PUT(Long, 15)
  BW_AX_PUT(Bool, 16)
  BW_AX_GET(Double, 16)
  BW_AX_PUT(Double, 16)
  BW_AX_PUT(Long, 16)
  BW_AX_PUT(Long, 17)
  BW_AX_PUT(Long, 18)
  BW_AX_PUT(Double, 21)
  BW_AX_PUT(Double, 23)
  BW_AX_PUT(Double, 24)
  BW_AX_PUT(Long, 25)
  BW_AX_GET(Double, 27)
  BW_AX_PUT(Double, 27)
  BW_AX_PUT(Double, 28)
  BW_AX_PUT(Long, 28)
  BW_AX_PUT(Double, 29)
  BW_AX_PUT(Double, 30)
  BW_AX_PUT(Long, 30)
  BW_AX_GET(Text, 30)
  BW_AX_PUT(Text, 30)
  BW_AX_GET(Double, 31)
  BW_AX_PUT(Double, 31)
  BW_AX_PUT(Long, 31)
  BW_AX_GET(Double, 32)
  BW_AX_PUT(Double, 32)
  BW_AX_PUT(Long, 32)
  BW_AX_GET(Double, 33)
  BW_AX_PUT(Double, 33)
  BW_AX_PUT(Long, 33)
  BW_AX_PUT(Double, 34)
  BW_AX_PUT(Long, 34)
  BW_AX_GET(Double, 35)
  BW_AX_PUT(Double, 35)
  BW_AX_PUT(Long, 35)
  BW_AX_PUT(Double, 36)
  BW_AX_PUT(Long, 36)
  BW_AX_PUT(Double, 37)
  BW_AX_PUT(Long, 37)
  BW_AX_PUT(Double, 38)
  BW_AX_PUT(Long, 38)
  BW_AX_GET(Double, 39)
  BW_AX_PUT(Double, 39)
  BW_AX_PUT(Long, 39)
  BW_AX_PUT(Double, 40)
  BW_AX_PUT(Long, 40)
  BW_AX_GET(Double, 41)
  BW_AX_PUT(Double, 41)
  BW_AX_PUT(Long, 42)
  BW_AX_PUT(Long, 43)
  BW_AX_GET(Double, 44)
  BW_AX_PUT(Double, 44)
  BW_AX_PUT(Text, 44)
  BW_AX_PUT(Short, 45)
  BW_AX_PUT(Text, 45)
  BW_AX_PUT(Short, 46)
  BW_AX_PUT(Text, 46)
  BW_AX_GET(Double, 47)
  BW_AX_PUT(Double, 47)
  BW_AX_PUT(Text, 47)
  BW_AX_GET(Double, 48)
  BW_AX_GET(Text, 48)
  BW_AX_PUT(Text, 48)
  BW_AX_GET(Double, 49)
  BW_AX_PUT(Double, 49)
  BW_AX_GET(Text, 49)
  BW_AX_PUT(Text, 49)
  BW_AX_GET(Bool, 51)
  BW_AX_PUT(Bool, 51)
  BW_AX_PUT(Bool, 53)
  BW_AX_PUT(Bool, 55)
  BW_AX_GET(Long, 57)
  BW_AX_PUT(Long, 57)
  BW_AX_GET(Long, 58)
  BW_AX_PUT(Long, 58)
  BW_AX_GET(Double, 59)
  BW_AX_PUT(Double, 59)
  BW_AX_GET(Double, 60)
  BW_AX_GET(Double, 61)
  BW_AX_PUT(Short, 61)
  BW_AX_PUT(Short, 62)
  BW_AX_GET(Double, 63)
  BW_AX_PUT(Double, 63)
  BW_AX_GET(Double, 64)
  BW_AX_PUT(Bool, 65)
  BW_AX_GET(Double, 65)
  BW_AX_PUT(Double, 65)
  BW_AX_GET(Double, 66)
  BW_AX_PUT(Long, 66)
  BW_AX_PUT(Short, 67)
  BW_AX_PUT(Bool, 68)
  BW_AX_PUT(Double, 68)
  BW_AX_PUT(Short, 86)
  BW_AX_GET(Double, 96)
  BW_AX_PUT(Double, 96)
  BW_AX_GET(Short, 97)
  BW_AX_PUT(Short, 97)
  BW_AX_GET(Double, 99)
  BW_AX_GET(Double, 100)
  BW_AX_PUT(Double, 102)
  BW_AX_PUT(Short, 105)

  void Method4() { return Call<void>(4, DISPATCH_METHOD, VT_EMPTY, PTS_NONE); }
  BOOL Method5() { return Call<BOOL>(5, DISPATCH_METHOD, VT_BOOL, PTS_NONE); }
  // Both texts are handed on as pointers, so they must outlive the call.
  BOOL Method6(LPCTSTR a0, LPCTSTR a1) {
    return Call<BOOL>(6, DISPATCH_METHOD, VT_BOOL, PTS_TEXT PTS_TEXT, a0, a1);
  }
  void Method20() { return Call<void>(20, DISPATCH_METHOD, VT_EMPTY, PTS_NONE); }
  // CBWparts declares a Method21 with two shorts, which hides this one there.
  void Method21() { return Call<void>(21, DISPATCH_METHOD, VT_EMPTY, PTS_NONE); }
  // Answers a BOOL for CBWMovie. CBWparts hides it with a version that has no result, as its id 23
  // is another method.
  BOOL Method23() { return Call<BOOL>(23, DISPATCH_METHOD, VT_BOOL, PTS_NONE); }
  // Used by CBWTextEditor. The same number is a short property, SetShort14, in CBWparts.
  BOOL Method14(LONG a0, LONG a1) {
    return Call<BOOL>(14, DISPATCH_METHOD, VT_BOOL, PTS_I4 PTS_I4, a0, a1);
  }
  void Method15(LPCTSTR a0) { return Call<void>(15, DISPATCH_METHOD, VT_EMPTY, PTS_TEXT, a0); }
};

// Arrow sample.
class CBWARSMP : public CAxControlWrapper {
  // Repeated in each wrapper, since GetRuntimeClass would otherwise report the base class, and
  // creation by class has to make the wrapper itself.
  DECLARE_DYNCREATE(CBWARSMP)

 public:
  // Picks the control that CreateControl makes. Being static, it can be read without an instance,
  // and the text becomes a CLSID at compile time.
  static constexpr CLSID kClsid = com::MakeGuid("789B6003-0770-11CF-96DA-0020AFD806F4");
  // Overrides the virtual Create of CWnd, so code that holds just a CWnd pointer, made from a
  // run-time class, still gets the right control. className is ignored, because the class id and
  // not a window class decides what is made; the other arguments pass through as given. Create has
  // to succeed before properties and methods are used, as they go to the control it makes.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetShort4;
  using CAxControlWrapper::SetDouble5;
  using CAxControlWrapper::SetShort1;
  using CAxControlWrapper::SetShort2;
  using CAxControlWrapper::SetShort3;
  using CAxControlWrapper::SetShort4;
};

// Character-attribute sample.
class CBwChrAt : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBwChrAt)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("145E2223-03D5-11CF-96D6-0020AFD806F4");
  // Ids 2, 4, 48 and 49 can be read back as well as set. The others are set only, so a dialog that
  // needs those values later must keep them itself.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetLong2;
  using CAxControlWrapper::GetLong4;
  using CAxControlWrapper::GetText48;
  using CAxControlWrapper::GetText49;
  using CAxControlWrapper::SetBool55;
  using CAxControlWrapper::SetLong10;
  using CAxControlWrapper::SetLong11;
  using CAxControlWrapper::SetLong12;
  using CAxControlWrapper::SetLong14;
  using CAxControlWrapper::SetLong15;
  using CAxControlWrapper::SetLong16;
  using CAxControlWrapper::SetLong17;
  using CAxControlWrapper::SetLong18;
  using CAxControlWrapper::SetLong2;
  using CAxControlWrapper::SetLong28;
  using CAxControlWrapper::SetLong30;
  using CAxControlWrapper::SetLong31;
  using CAxControlWrapper::SetLong32;
  using CAxControlWrapper::SetLong33;
  using CAxControlWrapper::SetLong34;
  using CAxControlWrapper::SetLong35;
  using CAxControlWrapper::SetLong36;
  using CAxControlWrapper::SetLong37;
  using CAxControlWrapper::SetLong38;
  using CAxControlWrapper::SetLong39;
  using CAxControlWrapper::SetLong4;
  using CAxControlWrapper::SetLong40;
  using CAxControlWrapper::SetLong42;
  using CAxControlWrapper::SetLong43;
  using CAxControlWrapper::SetText44;
  using CAxControlWrapper::SetText45;
  using CAxControlWrapper::SetText46;
  using CAxControlWrapper::SetText47;
  using CAxControlWrapper::SetText48;
  using CAxControlWrapper::SetText49;
};

// Character-composition sample.
class CBWCLYOUT : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWCLYOUT)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("F3DDB0C3-BD61-11D1-8C1A-006008A199BE");
  // A single short, id 1, is all that this wrapper publishes, and it is set only.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::SetShort1;
};

// Drawing sample.
class CBwDravSample : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBwDravSample)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("54CA77E3-29F0-11D1-B7B2-0000F824B2FE");
  // Creation is all this wrapper adds: no property or method of the base is made public after it.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
};

// Parts and reference-figure list.
class CBWparts : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWparts)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("789B4EA3-0770-11CF-96DA-0020AFD806F4");
  // Text 2, short 4 and LONG 11 can be read but not set through this class. Ids 7, 14, 15, 16, 61,
  // 65, 66 and 68 are set only, so their values cannot be read back here.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetEnabled;
  using CAxControlWrapper::GetLong11;
  using CAxControlWrapper::GetShort10;
  using CAxControlWrapper::GetShort12;
  using CAxControlWrapper::GetShort3;
  using CAxControlWrapper::GetShort4;
  using CAxControlWrapper::GetText1;
  using CAxControlWrapper::GetText2;
  using CAxControlWrapper::SetBool15;
  using CAxControlWrapper::SetBool16;
  using CAxControlWrapper::SetBool65;
  using CAxControlWrapper::SetBool68;
  using CAxControlWrapper::SetEnabled;
  using CAxControlWrapper::SetLong66;
  using CAxControlWrapper::SetShort10;
  using CAxControlWrapper::SetShort12;
  using CAxControlWrapper::SetShort14;
  using CAxControlWrapper::SetShort3;
  using CAxControlWrapper::SetShort61;
  using CAxControlWrapper::SetShort7;
  using CAxControlWrapper::SetText1;

  // GetProperty and SetProperty have no room for an index, so indexed properties go through Call
  // with DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT. item travels by reference under PTS_PI4: it
  // must point at a LONG that lives for the whole call, and the control is able to write to it.
  short GetShort51(LONG* item) {
    return Call<short>(51, DISPATCH_PROPERTYGET, VT_I2, PTS_PI4, item);
  }
  short GetShort52(LONG* item) {
    return Call<short>(52, DISPATCH_PROPERTYGET, VT_I2, PTS_PI4, item);
  }
  short GetShort54(LONG* item) {
    return Call<short>(54, DISPATCH_PROPERTYGET, VT_I2, PTS_PI4, item);
  }
  short GetShort55(LONG* item) {
    return Call<short>(55, DISPATCH_PROPERTYGET, VT_I2, PTS_PI4, item);
  }
  CString GetText53(LONG* item) {
    return Call<CString>(53, DISPATCH_PROPERTYGET, VT_BSTR, PTS_PI4, item);
  }
  // The item comes first and the new text last, because a property put takes its last argument as
  // the value and the ones before it as the index.
  void SetText53(LONG* item, LPCTSTR value) {
    Call<void>(53, DISPATCH_PROPERTYPUT, VT_EMPTY, PTS_PI4 PTS_TEXT, item, value);
  }
  LONG GetLong56(LONG* item) { return Call<LONG>(56, DISPATCH_PROPERTYGET, VT_I4, PTS_PI4, item); }
  void SetLong56(LONG* item, LONG value) {
    Call<void>(56, DISPATCH_PROPERTYPUT, VT_EMPTY, PTS_PI4 PTS_I4, item, value);
  }
  CString GetText57(LONG* item, short a1) {
    return Call<CString>(57, DISPATCH_PROPERTYGET, VT_BSTR, PTS_PI4 PTS_I2, item, a1);
  }
  // Forms one property with SetText58: the same id and index arguments, with the value added at
  // the end for the put.
  CString GetText58(LONG* item, short a1, short a2) {
    return Call<CString>(58, DISPATCH_PROPERTYGET, VT_BSTR, PTS_PI4 PTS_I2 PTS_I2, item, a1, a2);
  }
  void SetText58(LONG* item, short a1, short a2, LPCTSTR value) {
    Call<void>(58, DISPATCH_PROPERTYPUT, VT_EMPTY, PTS_PI4 PTS_I2 PTS_I2 PTS_TEXT, item, a1, a2,
               value);
  }
  // Indexed by a text after the item, so the second code is PTS_TEXT, though the value that comes
  // back is a LONG.
  LONG GetLong59(LONG* item, LPCTSTR a1) {
    return Call<LONG>(59, DISPATCH_PROPERTYGET, VT_I4, PTS_PI4 PTS_TEXT, item, a1);
  }
  CString GetText60(LONG* item, short a1, short a2) {
    return Call<CString>(60, DISPATCH_PROPERTYGET, VT_BSTR, PTS_PI4 PTS_I2 PTS_I2, item, a1, a2);
  }
  // Three indexes follow the item, two LONGs and a short, and the codes keep that order. Id 75
  // below has the same shape but also a setter.
  CString GetText73(LONG* item, LONG a1, LONG a2, short a3) {
    return Call<CString>(73, DISPATCH_PROPERTYGET, VT_BSTR, PTS_PI4 PTS_I4 PTS_I4 PTS_I2, item, a1,
                         a2, a3);
  }
  CString GetText75(LONG* item, LONG a1, LONG a2, short a3) {
    return Call<CString>(75, DISPATCH_PROPERTYGET, VT_BSTR, PTS_PI4 PTS_I4 PTS_I4 PTS_I2, item, a1,
                         a2, a3);
  }
  void SetText75(LONG* item, LONG a1, LONG a2, short a3, LPCTSTR value) {
    Call<void>(75, DISPATCH_PROPERTYPUT, VT_EMPTY, PTS_PI4 PTS_I4 PTS_I4 PTS_I2 PTS_TEXT, item, a1,
               a2, a3, value);
  }
  // Takes no item: the four LONGs go by value, so the caller's variables cannot be changed by the
  // control.
  BOOL Method17(LONG a0, LONG a1, LONG a2, LONG a3) {
    return Call<BOOL>(17, DISPATCH_METHOD, VT_BOOL, PTS_I4 PTS_I4 PTS_I4 PTS_I4, a0, a1, a2, a3);
  }
  void Method18(short a0) { return Call<void>(18, DISPATCH_METHOD, VT_EMPTY, PTS_I2, a0); }
  // Hides the base's Method21 without arguments. Name lookup stops at the first class that
  // declares the name, so the two are not overloads here.
  void Method21(short a0, short a1) {
    return Call<void>(21, DISPATCH_METHOD, VT_EMPTY, PTS_I2 PTS_I2, a0, a1);
  }
  LONG Method22() { return Call<LONG>(22, DISPATCH_METHOD, VT_I4, PTS_NONE); }
  // Hides the base's BOOL version; this control's id 23 is called without a result.
  void Method23() { return Call<void>(23, DISPATCH_METHOD, VT_EMPTY, PTS_NONE); }
  LONG Method24() { return Call<LONG>(24, DISPATCH_METHOD, VT_I4, PTS_NONE); }
  void Method25(short a0) { return Call<void>(25, DISPATCH_METHOD, VT_EMPTY, PTS_I2, a0); }
  void Method26() { return Call<void>(26, DISPATCH_METHOD, VT_EMPTY, PTS_NONE); }
  void Method27(LONG* item, short a1) {
    return Call<void>(27, DISPATCH_METHOD, VT_EMPTY, PTS_PI4 PTS_I2, item, a1);
  }
  void Method28(LONG* item, short a1) {
    return Call<void>(28, DISPATCH_METHOD, VT_EMPTY, PTS_PI4 PTS_I2, item, a1);
  }
  // a0 is a LONG by value under PTS_I4, not the by-reference item of the calls around it.
  void Method29(LONG a0) { return Call<void>(29, DISPATCH_METHOD, VT_EMPTY, PTS_I4, a0); }
  BOOL Method30(LONG* item) { return Call<BOOL>(30, DISPATCH_METHOD, VT_BOOL, PTS_PI4, item); }
  BOOL Method31(LONG* item) { return Call<BOOL>(31, DISPATCH_METHOD, VT_BOOL, PTS_PI4, item); }
  // Has the same shape as 30 and 31. The dispatch id alone tells the three apart, so a mistyped
  // number would still compile.
  BOOL Method37(LONG* item) { return Call<BOOL>(37, DISPATCH_METHOD, VT_BOOL, PTS_PI4, item); }
  BOOL Method32(LONG* item, short a1, LPCTSTR a2) {
    return Call<BOOL>(32, DISPATCH_METHOD, VT_BOOL, PTS_PI4 PTS_I2 PTS_TEXT, item, a1, a2);
  }
  BOOL Method33(LONG* item, short a1) {
    return Call<BOOL>(33, DISPATCH_METHOD, VT_BOOL, PTS_PI4 PTS_I2, item, a1);
  }
  BOOL Method34(LONG* item, short a1, short a2) {
    return Call<BOOL>(34, DISPATCH_METHOD, VT_BOOL, PTS_PI4 PTS_I2 PTS_I2, item, a1, a2);
  }
  BOOL Method40(LONG* item, short a1, short a2) {
    return Call<BOOL>(40, DISPATCH_METHOD, VT_BOOL, PTS_PI4 PTS_I2 PTS_I2, item, a1, a2);
  }
  LONG Method35(LONG* item, short a1) {
    return Call<LONG>(35, DISPATCH_METHOD, VT_I4, PTS_PI4 PTS_I2, item, a1);
  }
  // Two LONGs go by reference, so a1 as well as item can come back changed, besides the 16-bit
  // result.
  short Method36(LONG* item, LONG* a1) {
    return Call<short>(36, DISPATCH_METHOD, VT_I2, PTS_PI4 PTS_PI4, item, a1);
  }
  BOOL Method38(LONG* item, LPCTSTR a1, LPCTSTR a2) {
    return Call<BOOL>(38, DISPATCH_METHOD, VT_BOOL, PTS_PI4 PTS_TEXT PTS_TEXT, item, a1, a2);
  }
  void Method39(LONG* item, short a1) {
    return Call<void>(39, DISPATCH_METHOD, VT_EMPTY, PTS_PI4 PTS_I2, item, a1);
  }
  short Method41(LONG* item, short a1) {
    return Call<short>(41, DISPATCH_METHOD, VT_I2, PTS_PI4 PTS_I2, item, a1);
  }
  short Method42(LONG* item) { return Call<short>(42, DISPATCH_METHOD, VT_I2, PTS_PI4, item); }
  short Method44(LONG* item, LONG a1, short a2) {
    return Call<short>(44, DISPATCH_METHOD, VT_I2, PTS_PI4 PTS_I4 PTS_I2, item, a1, a2);
  }
  BOOL Method46(LONG* item, LONG a1) {
    return Call<BOOL>(46, DISPATCH_METHOD, VT_BOOL, PTS_PI4 PTS_I4, item, a1);
  }
  // The short comes before the LONG, the other way round from Method44, and the codes follow suit.
  // Since C++ converts between the two types silently, swapped arguments would go unnoticed.
  LONG Method47(LONG* item, short a1, LONG a2) {
    return Call<LONG>(47, DISPATCH_METHOD, VT_I4, PTS_PI4 PTS_I2 PTS_I4, item, a1, a2);
  }
  LONG Method48(LONG* item, LONG a1) {
    return Call<LONG>(48, DISPATCH_METHOD, VT_I4, PTS_PI4 PTS_I4, item, a1);
  }
  // Works from a text alone, without the item its neighbours start with.
  LONG Method49(LPCTSTR a0) { return Call<LONG>(49, DISPATCH_METHOD, VT_I4, PTS_TEXT, a0); }
  LONG Method62(LONG* item, LPCTSTR a1) {
    return Call<LONG>(62, DISPATCH_METHOD, VT_I4, PTS_PI4 PTS_TEXT, item, a1);
  }
  // Eight arguments, of which item, a1, a2 and a4 go by reference and must stay valid until the
  // call returns. a3 and a5 need PTS_BOOL although BOOL is an int in C++, because the code decides
  // which VARIANT type the control receives.
  LONG Method63(LONG* item, LONG* a1, LONG* a2, BOOL a3, LONG* a4, BOOL a5, LONG a6, LPCTSTR a7) {
    return Call<LONG>(63, DISPATCH_METHOD, VT_I4,
                      PTS_PI4 PTS_PI4 PTS_PI4 PTS_BOOL PTS_PI4 PTS_BOOL PTS_I4 PTS_TEXT, item, a1,
                      a2, a3, a4, a5, a6, a7);
  }
  // a4 points at a short, so its code is PTS_PI2. With PTS_PI4 the control would be told it may
  // write four bytes where the caller owns two. item, a2, a3 and a5 point at LONGs, and a1 goes by
  // value.
  BOOL Method64(LONG* item, LONG a1, LONG* a2, LONG* a3, short* a4, LONG* a5) {
    return Call<BOOL>(64, DISPATCH_METHOD, VT_BOOL, PTS_PI4 PTS_I4 PTS_PI4 PTS_PI4 PTS_PI2 PTS_PI4,
                      item, a1, a2, a3, a4, a5);
  }
  // item and a2 go by reference and a1 by value, followed by five shorts, a3 to a7. That makes
  // eight codes for eight arguments; the shorts share one type, so their order is the caller's
  // responsibility.
  BOOL Method67(LONG* item, LONG a1, LONG* a2, short a3, short a4, short a5, short a6, short a7) {
    return Call<BOOL>(67, DISPATCH_METHOD, VT_BOOL,
                      PTS_PI4 PTS_I4 PTS_PI4 PTS_I2 PTS_I2 PTS_I2 PTS_I2 PTS_I2, item, a1, a2, a3,
                      a4, a5, a6, a7);
  }
  BOOL Method69(LONG* item, LONG a1, LONG* a2) {
    return Call<BOOL>(69, DISPATCH_METHOD, VT_BOOL, PTS_PI4 PTS_I4 PTS_PI4, item, a1, a2);
  }
  LONG Method70(LONG* item, LONG* a1) {
    return Call<LONG>(70, DISPATCH_METHOD, VT_I4, PTS_PI4 PTS_PI4, item, a1);
  }
  // a2 is a LONG by reference and the control's LONG result is returned. GetPartName71 calls the
  // same id with a text in that place and drops the result, so one cannot stand in for the other.
  LONG Method71(LONG* item, LONG a1, LONG* a2) {
    return Call<LONG>(71, DISPATCH_METHOD, VT_I4, PTS_PI4 PTS_I4 PTS_PI4, item, a1, a2);
  }
  // Dispatch 71 with the part's name coming back as a text by reference:
  // the control's old 66-byte name buffer has no 32-bit address here.
  CString GetPartName71(LONG* item, LONG a1) {
    // Starts as null so that the cleanup is right even if the control writes nothing;
    // SysFreeString accepts null.
    BSTR name = nullptr;
    try {
      // PTS_PBSTR passes the address of name, so the control allocates the string and this
      // function then owns it. A CString result, by contrast, looks after its own memory.
      Call<void>(71, DISPATCH_METHOD, VT_EMPTY, PTS_PI4 PTS_I4 PTS_PBSTR, item, a1, &name);
    } catch (...) {
      // The control may have set name before it failed, so it is freed on this path too. The bare
      // throw then passes the same exception on, and a GuardedControlCall around the call can
      // still turn it into a code.
      SysFreeString(name);
      throw;
    }
    // The characters are copied before the BSTR is freed. By convention a null BSTR means an empty
    // text, so it is replaced before the conversion.
    CString text(name ? static_cast<LPCTSTR>(name) : u"");
    SysFreeString(name);
    return text;
  }
  LONG Method72(LONG* item, LONG a1) {
    return Call<LONG>(72, DISPATCH_METHOD, VT_I4, PTS_PI4 PTS_I4, item, a1);
  }
  LONG Method74(LONG* item, LONG a1) {
    return Call<LONG>(74, DISPATCH_METHOD, VT_I4, PTS_PI4 PTS_I4, item, a1);
  }
  short Method76(LONG* item, LPCTSTR a1) {
    return Call<short>(76, DISPATCH_METHOD, VT_I2, PTS_PI4 PTS_TEXT, item, a1);
  }
  BOOL Method77(LONG* item) { return Call<BOOL>(77, DISPATCH_METHOD, VT_BOOL, PTS_PI4, item); }
};

// Alignment sample.
class CBWPGUIDE : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWPGUIDE)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("5239FFF3-BD5A-11D1-8C1A-006008A199BE");
  // Ids 1 to 6 are shorts that can be set but not read back through this class.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::SetShort1;
  using CAxControlWrapper::SetShort2;
  using CAxControlWrapper::SetShort3;
  using CAxControlWrapper::SetShort4;
  using CAxControlWrapper::SetShort5;
  using CAxControlWrapper::SetShort6;
};

// Reference-position picker.
class CBWPositionMark : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWPositionMark)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("E06E5424-2F49-11D1-8146-0000F824B2F9");
  // LONG 4 and the enabled state go both ways, so a dialog can put a value in and later fetch what
  // the control holds.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetEnabled;
  using CAxControlWrapper::GetLong4;
  using CAxControlWrapper::SetEnabled;
  using CAxControlWrapper::SetLong4;
};

// Print-style engine (a hidden control).
class CbwPrSty : public CAxControlWrapper {
  DECLARE_DYNCREATE(CbwPrSty)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("145E2213-03D5-11CF-96D6-0020AFD806F4");
  // Hidden or not, the control needs a parent and has to be created before the first get or set,
  // since its values live in the control and not in this object. Doubles 10, 12, 32, 48, 60, 61,
  // 64, 66, 99 and 100 can be read here but not set.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetDouble10;
  using CAxControlWrapper::GetDouble100;
  using CAxControlWrapper::GetDouble11;
  using CAxControlWrapper::GetDouble12;
  using CAxControlWrapper::GetDouble31;
  using CAxControlWrapper::GetDouble32;
  using CAxControlWrapper::GetDouble33;
  using CAxControlWrapper::GetDouble41;
  using CAxControlWrapper::GetDouble44;
  using CAxControlWrapper::GetDouble47;
  using CAxControlWrapper::GetDouble48;
  using CAxControlWrapper::GetDouble49;
  using CAxControlWrapper::GetDouble59;
  using CAxControlWrapper::GetDouble60;
  using CAxControlWrapper::GetDouble61;
  using CAxControlWrapper::GetDouble63;
  using CAxControlWrapper::GetDouble64;
  using CAxControlWrapper::GetDouble65;
  using CAxControlWrapper::GetDouble66;
  using CAxControlWrapper::GetDouble9;
  using CAxControlWrapper::GetDouble96;
  using CAxControlWrapper::GetDouble99;
  using CAxControlWrapper::GetShort97;
  using CAxControlWrapper::SetDouble102;
  using CAxControlWrapper::SetDouble11;
  using CAxControlWrapper::SetDouble21;
  using CAxControlWrapper::SetDouble28;
  using CAxControlWrapper::SetDouble31;
  using CAxControlWrapper::SetDouble33;
  using CAxControlWrapper::SetDouble38;
  using CAxControlWrapper::SetDouble41;
  using CAxControlWrapper::SetDouble44;
  using CAxControlWrapper::SetDouble47;
  using CAxControlWrapper::SetDouble49;
  using CAxControlWrapper::SetDouble59;
  using CAxControlWrapper::SetDouble63;
  using CAxControlWrapper::SetDouble65;
  using CAxControlWrapper::SetDouble68;
  using CAxControlWrapper::SetDouble9;
  using CAxControlWrapper::SetDouble96;
  using CAxControlWrapper::SetLong18;
  using CAxControlWrapper::SetLong25;
  using CAxControlWrapper::SetLong34;
  using CAxControlWrapper::SetShort105;
  using CAxControlWrapper::SetShort13;
  using CAxControlWrapper::SetShort62;
  using CAxControlWrapper::SetShort67;
  using CAxControlWrapper::SetShort86;
  using CAxControlWrapper::SetShort97;
};

// Print-style sample view.
class CbwPrSVG : public CAxControlWrapper {
  DECLARE_DYNCREATE(CbwPrSVG)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("145E2243-03D5-11CF-96D6-0020AFD806F4");
  // Doubles 27, 31, 35 and 39 can be read as well as set; the other properties are set only. Id 28
  // is a double here, while CBwChrAt sets its own 28 as a LONG.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetDouble27;
  using CAxControlWrapper::GetDouble31;
  using CAxControlWrapper::GetDouble35;
  using CAxControlWrapper::GetDouble39;
  using CAxControlWrapper::Refresh;
  using CAxControlWrapper::SetBool3;
  using CAxControlWrapper::SetDouble23;
  using CAxControlWrapper::SetDouble24;
  using CAxControlWrapper::SetDouble27;
  using CAxControlWrapper::SetDouble28;
  using CAxControlWrapper::SetDouble29;
  using CAxControlWrapper::SetDouble30;
  using CAxControlWrapper::SetDouble31;
  using CAxControlWrapper::SetDouble32;
  using CAxControlWrapper::SetDouble33;
  using CAxControlWrapper::SetDouble34;
  using CAxControlWrapper::SetDouble35;
  using CAxControlWrapper::SetDouble36;
  using CAxControlWrapper::SetDouble37;
  using CAxControlWrapper::SetDouble39;
  using CAxControlWrapper::SetDouble40;
  using CAxControlWrapper::SetDouble41;
  using CAxControlWrapper::SetDouble47;
  using CAxControlWrapper::SetShort45;
  using CAxControlWrapper::SetShort46;
  using CAxControlWrapper::SetText8;
};

// Paper sample view.
class CbwPsvg : public CAxControlWrapper {
  DECLARE_DYNCREATE(CbwPsvg)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("78593093-1D84-11CF-9713-0020AFD806F4");
  // Each property published here has both a getter and a setter, so a dialog can set a value, such
  // as short 9, and read back what the control made of it.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetDouble11;
  using CAxControlWrapper::GetDouble12;
  using CAxControlWrapper::GetDouble13;
  using CAxControlWrapper::GetDouble14;
  using CAxControlWrapper::GetDouble15;
  using CAxControlWrapper::GetDouble16;
  using CAxControlWrapper::GetDouble7;
  using CAxControlWrapper::GetDouble8;
  using CAxControlWrapper::GetShort10;
  using CAxControlWrapper::GetShort4;
  using CAxControlWrapper::GetShort5;
  using CAxControlWrapper::GetShort6;
  using CAxControlWrapper::GetShort9;
  using CAxControlWrapper::Refresh;
  using CAxControlWrapper::SetDouble11;
  using CAxControlWrapper::SetDouble12;
  using CAxControlWrapper::SetDouble13;
  using CAxControlWrapper::SetDouble14;
  using CAxControlWrapper::SetDouble15;
  using CAxControlWrapper::SetDouble16;
  using CAxControlWrapper::SetDouble7;
  using CAxControlWrapper::SetDouble8;
  using CAxControlWrapper::SetShort10;
  using CAxControlWrapper::SetShort4;
  using CAxControlWrapper::SetShort5;
  using CAxControlWrapper::SetShort6;
  using CAxControlWrapper::SetShort9;
};

// Slide-transition sample.
class CBwSlideBmp : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBwSlideBmp)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("E03E8683-9DB1-11CF-A1FE-00A024229D6B");
  // Methods 5 and 6 answer a BOOL, while 4 has no result, so a failure of 4 can show only as an
  // exception.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::Method4;
  using CAxControlWrapper::Method5;
  using CAxControlWrapper::Method6;
  using CAxControlWrapper::SetShort1;
  using CAxControlWrapper::SetShort2;
};

// Slider.
class CBWSlider1 : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWSlider1)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("FF37F723-CC67-11D0-954E-0020AFD8084B");
  // Double 11 can be set and read; doubles 5 and 9 are set only.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetDouble11;
  using CAxControlWrapper::GetEnabled;
  using CAxControlWrapper::SetDouble11;
  using CAxControlWrapper::SetDouble5;
  using CAxControlWrapper::SetDouble9;
  using CAxControlWrapper::SetEnabled;
};

// Text editor.
class CBWTextEditor : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWTextEditor)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("45E924B0-CAD2-11CE-81B2-0020AF73B5FF");
  // Bool 51, LONGs 57 and 58 and text 30 go both ways; bool 53 is set only. Ids 57 and 58 are
  // plain properties here, unlike the indexed texts with the same numbers in CBWparts.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetBool51;
  using CAxControlWrapper::GetLong57;
  using CAxControlWrapper::GetLong58;
  using CAxControlWrapper::GetText30;
  using CAxControlWrapper::Method14;
  using CAxControlWrapper::Method15;
  using CAxControlWrapper::SetBool51;
  using CAxControlWrapper::SetBool53;
  using CAxControlWrapper::SetLong57;
  using CAxControlWrapper::SetLong58;
  using CAxControlWrapper::SetText30;
};

// Spacing sample.
class CBWSPACE : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWSPACE)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("1145A063-BCAC-11D1-8C1A-006008A199BE");
  // Shorts 1 to 3 are set only.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::SetShort1;
  using CAxControlWrapper::SetShort2;
  using CAxControlWrapper::SetShort3;
};

// Drawing-method figure sample.
class CBWOBJFIG : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWOBJFIG)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("1A64B9C3-BD51-11D1-8C1A-006008A199BE");
  // The published ids start at 3: shorts 3 to 6, set only.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::SetShort3;
  using CAxControlWrapper::SetShort4;
  using CAxControlWrapper::SetShort5;
  using CAxControlWrapper::SetShort6;
};

// Line and point attribute sample.
class CBWCLRSMP : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWCLRSMP)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("4EC435B3-B245-11D1-8C0E-006008A199BE");
  // GetObject4, GetObject5 and GetObject6 each return a reference that the dialog must release or
  // hand to an owner. LONG 3 goes both ways.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetLong3;
  using CAxControlWrapper::GetObject4;
  using CAxControlWrapper::GetObject5;
  using CAxControlWrapper::GetObject6;
  using CAxControlWrapper::SetLong3;
};

#undef BW_AX_GET
#undef BW_AX_PUT

// Picture control (image-frame dialogs): 1 the picture file; 2 the clip
// file, a metafile whose outline clips the picture; 3 set before every
// preview; 4 the clip style (0 by the clip file, 1 along the picture's
// contour); 5 stretch the picture to the clip outline.
class CBWPicture : public CAxControlWrapper {
  // The getter and setter macros are already undefined here, so a property that the base lacks has
  // to be added there and then named below.
  DECLARE_DYNCREATE(CBWPicture)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("C1D69033-0852-11CF-96E0-0020AFD806F4");
  // Of the five ids, only the clip file, 2, can be read back.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::GetText2;
  using CAxControlWrapper::SetBool3;
  using CAxControlWrapper::SetBool5;
  using CAxControlWrapper::SetLong4;
  using CAxControlWrapper::SetText1;
  using CAxControlWrapper::SetText2;
};

// Movie control (video-frame dialog): 1 the movie file, 9 the window size,
// 11 the play count, 16 start by itself; methods 20 play, 21 stop and 23
// whether the control can play at all.
class CBWMovie : public CAxControlWrapper {
  DECLARE_DYNCREATE(CBWMovie)

 public:
  static constexpr CLSID kClsid = com::MakeGuid("721AFAE3-B0B0-11D0-BFD6-0020AFF611E4");
  // The four properties are set only. Method23 is the one call that answers with a value; 20 and
  // 21 can report a failure only by an exception.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CreateControl(kClsid, windowName, style, rect, parent, id);
  }
  using CAxControlWrapper::Method20;
  using CAxControlWrapper::Method21;
  using CAxControlWrapper::Method23;
  using CAxControlWrapper::SetBool16;
  using CAxControlWrapper::SetLong11;
  using CAxControlWrapper::SetLong9;
  using CAxControlWrapper::SetText1;
};

// A standard font object's size, set through its dispatch interface (the
// caller attaches it): property 2, a currency of points (13 points is
// 130000).
class CFontDriver : public COleDispatchDriver {
 public:
  // The id that the standard font dispatch interface gives to its Size property.
  static constexpr DISPID kSizeId = 2;
  // The amount is handed over by pointer because CY is a structure; VT_CY is not a by-reference
  // type, so the font receives the amount itself. A CY counts ten-thousandths, so fractions work
  // too: 10.5 points is 105000.
  void SetSize(const CY* points) { SetProperty(kSizeId, VT_CY, points); }
};

namespace core {

// The eighteen wrapper classes, for the dialogs that create them by class.
std::span<const CRuntimeClass* const> AxControlWrapperClasses();

}  // namespace core
