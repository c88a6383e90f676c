/*
 * Calls automation objects through IDispatch with C-style variable arguments. A parameter string
 * holds one type code per byte; COleCallArguments turns the arguments into VARIANTs by it,
 * InvokeHelperV makes the call, and AfxStoreDispatchResult converts the answer to the type asked
 * for. Property access goes the same way, with a single value for a put. Failed calls come out as
 * exceptions.
 */
#include "zidu/OleDispatchDriver.h"

#include <vector>

#include "com/Bstr.h"
#include "zidu/ZString.h"

COleCallArguments::~COleCallArguments() {
  for (BSTR text : texts_) SysFreeString(text);
}

void COleCallArguments::Read(const char* paramInfo, va_list given) {
  va_list args;
  // Works on a copy, so the caller's list is not advanced and the caller still ends it.
  va_copy(args, given);
  try {
    for (const char* code = paramInfo; code && *code; ++code) {
      values_.push_back(ReadOne(static_cast<BYTE>(*code), args));
    }
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

VARIANT COleCallArguments::ReadOne(BYTE type, va_list& args) {
  VARIANT v;
  VariantInit(&v);
  if (type & VT_MFCBYREF) {
    // By reference the pointer is passed on as given, so the called object writes into the
    // caller's variable.
    v.vt = static_cast<VARTYPE>((type & ~VT_MFCBYREF) | VT_BYREF);
    v.byref = va_arg(args, void*);
    return v;
  }
  v.vt = type;
  switch (type) {
    case VT_I2:
      // A short is promoted to int when passed through an ellipsis.
      v.iVal = static_cast<SHORT>(va_arg(args, int));
      return v;
    case VT_I4:
      v.lVal = va_arg(args, LONG);
      return v;
    case VT_R8:
      v.dblVal = va_arg(args, double);
      return v;
    case VT_BOOL:
      // Any non-zero BOOL becomes VARIANT_TRUE, which is -1 and not 1.
      v.boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
      return v;
    case VT_DISPATCH:
      v.pdispVal = va_arg(args, IDispatch*);
      return v;
    case VT_CY:
      v.cyVal = *va_arg(args, const CY*);
      return v;
    case VT_VARIANT:
      // The caller's value, shared for the call.
      return *va_arg(args, const VARIANT*);
    case VT_LIBTEXT: {
      LPCTSTR text = va_arg(args, LPCTSTR);
      v.vt = VT_BSTR;
      v.bstrVal = SysAllocString(text ? text : u"");
      if (!v.bstrVal) AfxThrowMemoryException();
      // The VARIANT only borrows the string; the destructor frees it.
      texts_.push_back(v.bstrVal);
      return v;
    }
    default:
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
}

namespace {

// Clears the value on every way out.
struct VariantHolder {
  VariantHolder() { VariantInit(&v); }
  ~VariantHolder() { VariantClear(&v); }
  VARIANT v;
};

[[noreturn]] void ThrowCallFailure(HRESULT hr, EXCEPINFO& info) {
  // Only DISP_E_EXCEPTION comes with a filled EXCEPINFO; other codes are thrown as they are.
  if (hr != DISP_E_EXCEPTION) AfxThrowOleException(hr);
  // The object may put off filling in the texts until they are wanted, so this runs before they
  // are read.
  if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
  auto* e = new COleDispatchException(
      info.bstrDescription ? static_cast<LPCTSTR>(info.bstrDescription) : u"", info.dwHelpContext,
      info.wCode);
  e->m_scError = info.scode;
  if (info.bstrSource) e->m_strSource = info.bstrSource;
  if (info.bstrHelpFile) e->m_strHelpFile = info.bstrHelpFile;
  // The receiver of an EXCEPINFO must free its strings; SysFreeString accepts null.
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  throw e;
}

}  // namespace

// result must point to storage that fits type: a LONG for VT_I4, a CString for VT_BSTR, a void*
// for VT_BYREF. A VARIANT or object reference handed over is taken out of answer, so that clearing
// answer later does not release it.
void AfxStoreDispatchResult(VARIANT& answer, VARTYPE type, void* result) {
  if (type == VT_VARIANT) {
    *static_cast<VARIANT*>(result) = answer;
    VariantInit(&answer);
    return;
  }
  if (type == VT_BYREF) {
    // A pointer-sized value: what a reference carries, null for nothing.
    if (answer.vt == VT_EMPTY) {
      *static_cast<void**>(result) = nullptr;
    } else if (answer.vt & VT_BYREF) {
      *static_cast<void**>(result) = answer.byref;
    } else {
      AfxThrowOleException(DISP_E_TYPEMISMATCH);
    }
    return;
  }
  if (answer.vt != type) {
    // Converted in place: a VT_I2 answer of 7 asked for as VT_I4 becomes lVal 7.
    const HRESULT hr = VariantChangeType(&answer, &answer, 0, type);
    if (FAILED(hr)) AfxThrowOleException(hr);
  }
  switch (type) {
    case VT_I2:
      *static_cast<short*>(result) = answer.iVal;
      return;
    case VT_I4:
      *static_cast<LONG*>(result) = answer.lVal;
      return;
    case VT_R8:
      *static_cast<double*>(result) = answer.dblVal;
      return;
    case VT_BOOL:
      *static_cast<BOOL*>(result) = answer.boolVal != VARIANT_FALSE;
      return;
    case VT_CY:
      *static_cast<CY*>(result) = answer.cyVal;
      return;
    case VT_DISPATCH:
      *static_cast<IDispatch**>(result) = answer.pdispVal;
      answer.vt = VT_EMPTY;  // the reference is the caller's now
      return;
    // The text is copied; the BSTR stays with answer and is freed with it.
    case VT_BSTR:
      *static_cast<CString*>(result) = CString(com::BstrView(answer.bstrVal));
      return;
    default:
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
}

void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL autoRelease) {
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

IDispatch* COleDispatchDriver::DetachDispatch() {
  IDispatch* dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  // Detached first, so a call back into this driver during Release finds no object.
  IDispatch* dispatch = DetachDispatch();
  if (dispatch && m_bAutoRelease) dispatch->Release();
}

void COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                                      const char* paramInfo, ...) {
  va_list args;
  va_start(args, paramInfo);
  try {
    InvokeHelperV(id, flags, resultType, result, paramInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result,
                                       const char* paramInfo, va_list args) {
  if (!m_lpDispatch) AfxThrowOleException(E_UNEXPECTED);
  // Must outlive the Invoke call, as the reversed VARIANTs share its strings.
  COleCallArguments arguments;
  arguments.Read(paramInfo, args);
  std::vector<VARIANT> reversed = arguments.Reversed();
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A put's value is the named argument DISPID_PROPERTYPUT.
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !reversed.empty()) {
    // DISPPARAMS lists arguments last first, with named ones at the front. For a put of (index,
    // value) the value is at 0, and the single name refers to it.
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  EXCEPINFO info{};
  UINT argError = 0;
  // Cleared on leaving the scope, also when storing the result throws.
  VariantHolder answer;
  const HRESULT hr =
      m_lpDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                           resultType == VT_EMPTY ? nullptr : &answer.v, &info, &argError);
  if (FAILED(hr)) ThrowCallFailure(hr, info);
  if (resultType != VT_EMPTY) AfxStoreDispatchResult(answer.v, resultType, result);
}

void COleDispatchDriver::GetProperty(DISPID id, VARTYPE type, void* value) {
  InvokeHelper(id, DISPATCH_PROPERTYGET, type, value, PTS_NONE);
}

void COleDispatchDriver::SetProperty(DISPID id, VARTYPE type, ...) {
  va_list args;
  va_start(args, type);
  try {
    SetPropertyV(id, type, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::SetPropertyV(DISPID id, VARTYPE type, va_list value) {
  // The value's code: a text is the library's text pointer.
  const char info[2] = {AfxPropertyParamCode(type), 0};
  // The code string holds one code and its terminator, so Read takes exactly one argument.
  InvokeHelperV(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, value);
}
