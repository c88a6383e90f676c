// COleDispatchDriver: the class library's caller of an automation object
// (IDispatch) by dispatch id, with fixed result and argument types.
//
//   driver.InvokeHelper(17, DISPATCH_METHOD, VT_BOOL, &answer,
//                       PTS_I4 PTS_PI4 PTS_TEXT, 3L, &item, u"name");
//
// The parameter-type string lists one code per argument, in order; the
// arguments follow as C variadic values of these types:
//   VT_I2 short, VT_I4 LONG, VT_R8 double, VT_BOOL BOOL, VT_DISPATCH
//   IDispatch*, VT_CY const CY*, VT_VARIANT const VARIANT*, and the
//   library text code 0x0E a LPCTSTR (sent as VT_BSTR); a code with the
//   by-reference bit 0x40 (0x42 short*, 0x43 LONG*) sends the pointer, so
//   the object may change the caller's value.
// The result is converted to the result type and stored at the result
// address: short, LONG, double, BOOL, CY, IDispatch* (the caller's
// reference), VARIANT (the caller's to clear) or a CString for VT_BSTR;
// VT_EMPTY drops it.
//
// Failures: an object that fails the call raises COleDispatchException
// (DISP_E_EXCEPTION, with the object's description and code) or
// COleException with the failure; a result that cannot be converted raises
// COleException with the conversion's failure; calling without an object
// raises COleException(E_UNEXPECTED).
#pragma once

#include <cstdarg>
#include <vector>

#include "com/Dispatch.h"
#include "zidu/Exceptions.h"

// The library's parameter codes beyond the variant types, and the
// parameter-type strings built from them (PTS_, apart from the dispatch
// maps' VTS_ codes of the OLE utility library).
inline constexpr BYTE VT_MFCBYREF = 0x40;
inline constexpr BYTE VT_LIBTEXT = 0x0E;

#define PTS_I2 "\x02"
#define PTS_I4 "\x03"
#define PTS_R8 "\x05"
#define PTS_CY "\x06"
#define PTS_TEXT "\x0E"
#define PTS_DISPATCH "\x09"
#define PTS_BOOL "\x0B"
#define PTS_VARIANT "\x0C"
#define PTS_PI2 "\x42"
#define PTS_PI4 "\x43"
// A text by reference (BSTR*): the control may put a new text there.
#define PTS_PBSTR "\x48"
#define PTS_NONE ""
// A pointer-sized value (VT_BYREF alone).
#define PTS_BYREF "\x40"

// The parameter code of a property's value type: a text is the library's
// text pointer, VT_BYREF alone a pointer-sized value.
inline char AfxPropertyParamCode(VARTYPE type) {
  if (type == VT_BSTR) return static_cast<char>(VT_LIBTEXT);
  if (type == VT_BYREF) return static_cast<char>(VT_MFCBYREF);
  return static_cast<char>(type);
}

// The arguments of one call read from a parameter-type string and its
// variadic values, by the rules above, as variants in the order given; the
// texts made for them are freed with the object. A code it does not know
// raises COleException(DISP_E_BADVARTYPE).
class COleCallArguments {
 public:
  COleCallArguments() = default;
  ~COleCallArguments();
  COleCallArguments(const COleCallArguments&) = delete;
  COleCallArguments& operator=(const COleCallArguments&) = delete;

  void Read(const char* paramInfo, va_list args);
  const std::vector<VARIANT>& InOrder() const { return values_; }
  // DISPPARAMS holds the arguments last first.
  std::vector<VARIANT> Reversed() const { return {values_.rbegin(), values_.rend()}; }

 private:
  VARIANT ReadOne(BYTE type, va_list& args);

  std::vector<VARIANT> values_;
  std::vector<BSTR> texts_;
};

// Stores answer at result as the result type says (see above); a
// VT_VARIANT result takes the answer over. Raises COleException when the
// answer does not convert.
void AfxStoreDispatchResult(VARIANT& answer, VARTYPE type, void* result);

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(IDispatch* dispatch, BOOL autoRelease = TRUE)
      : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}
  virtual ~COleDispatchDriver() { ReleaseDispatch(); }
  COleDispatchDriver(const COleDispatchDriver&) = delete;
  COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

  // Holds dispatch (the previous object released first); autoRelease: the
  // driver owns one reference and releases it.
  void AttachDispatch(IDispatch* dispatch, BOOL autoRelease = TRUE);
  // Gives up the object without releasing it.
  IDispatch* DetachDispatch();
  // Releases the object when it is owned, and forgets it.
  void ReleaseDispatch();

  void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, const char* paramInfo,
                    ...);
  void InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result, const char* paramInfo,
                     va_list args);
  void GetProperty(DISPID id, VARTYPE type, void* value);
  // The value follows as one variadic argument of type's kind.
  void SetProperty(DISPID id, VARTYPE type, ...);
  void SetPropertyV(DISPID id, VARTYPE type, va_list value);

  IDispatch* m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};
