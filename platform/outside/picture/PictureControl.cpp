/*
 * Serves an automation control that callers drive by member number. Invoke stores and returns the
 * members as variants, and putting the file member also makes the view load that picture. Size
 * queries and IViewObject drawing then work on what the view holds, so they follow the last file
 * put. The view forwards its reference counting to the control, so both live and die together.
 * Class objects make the controls, either through the module's entry points or through a
 * registration held for the life of a PictureControlClass.
 */
#include "outside/PictureControl.h"

#include <string>

#include "PictureView.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"
#include "outside/PictureControlClass.h"
#include "standin/NamelessDispatch.h"
#include "standin/ServerRegistration.h"

namespace outside {

namespace {

// HIMETRIC units in an inch, and the dots an inch a picture pixel stands
// for.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;
constexpr LONG kReadyForCopy = 1;

// Multiplies before dividing to keep precision, and drops the fraction: 96 pixels give 2540, 10
// pixels give 264.
LONG Himetric(LONG pixels) { return pixels * kHimetricPerInch / kPixelsPerInch; }

class Control final
    : public standin::NamelessDispatch<
          com::SimpleUnknown<IBwPictureControl, IID_IBwPictureControl, IID_IDispatch>> {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    VARIANT* member = Member(id);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    // Put is tested first, so a call flagged as both put and get stores the value.
    if (flags & DISPATCH_PROPERTYPUT) {
      if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      return Put(id, *member, params->rgvarg[0]);
    }
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    return result ? VariantCopy(result, member) : S_OK;
  }

  HRESULT GetImageWidth(LONG* width) override {
    if (!width) return E_POINTER;
    *width = Himetric(view_.Width());
    return S_OK;
  }
  HRESULT GetImageHeight(LONG* height) override {
    if (!height) return E_POINTER;
    *height = Himetric(view_.Height());
    return S_OK;
  }
  HRESULT PrepareCopy(LONG flag) override { return flag == kReadyForCopy ? S_OK : E_INVALIDARG; }

  // The control draws itself through its view.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // The view's own QueryInterface comes back here, so a caller can go from either interface to
    // the other.
    if (object && iid == IID_IViewObject) {
      *object = static_cast<IViewObject*>(&view_);
      AddRef();
      return S_OK;
    }
    return SimpleUnknown::QueryInterface(iid, object);
  }

 private:
  ~Control() override {
    for (VARIANT& member : members_) VariantClear(&member);
  }

  static bool IsText(DISPID id) { return id == kPictureFileMember || id == kPictureClipFileMember; }

  VARIANT* Member(DISPID id) {
    // The array is sized by the highest member number, so the index stays inside it as long as the
    // first number is at least 1.
    if (id < kPictureFileMember || id > kPictureStretchMember) return nullptr;
    return &members_[id - kPictureFileMember];
  }

  HRESULT Put(DISPID id, VARIANT& member, const VARIANT& given) {
    VARIANT value;
    VariantInit(&value);
    const VARTYPE wanted = IsText(id) ? VT_BSTR : VT_I4;
    // Numbers convert among themselves (a VT_I2 3 is stored as VT_I4), but text and numbers never
    // mix: "5" is refused for a numeric member though it would convert. Working on a temporary
    // leaves the old member untouched on failure.
    if (FAILED(VariantChangeType(&value, &given, 0, wanted)) ||
        (IsText(id) != (given.vt == VT_BSTR))) {
      VariantClear(&value);
      return DISP_E_TYPEMISMATCH;
    }
    VariantClear(&member);
    // A plain struct copy hands the string over to the member, so value must not be cleared
    // afterwards.
    member = value;
    if (id == kPictureFileMember) {
      view_.Show(member.bstrVal ? std::u16string(member.bstrVal, SysStringLen(member.bstrVal))
                                : std::u16string());
    }
    return S_OK;
  }

  VARIANT members_[kPictureStretchMember] = {};
  PictureView view_{static_cast<IBwPictureControl*>(this)};
};

class Factory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object, [&] { return NewPictureControl(); });
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IUnknown* NewPictureControl() { return static_cast<IBwPictureControl*>(new Control); }

IClassFactory* NewPictureControlFactory() { return new Factory; }

PictureControlClass::PictureControlClass() {
  // The local reference is released once COM has taken its own; the cookie is what the destructor
  // revokes by.
  IClassFactory* factory = NewPictureControlFactory();
  CoRegisterClassObject(CLSID_PictureControl, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                        &cookie_);
  factory->Release();
}

PictureControlClass::~PictureControlClass() { CoRevokeClassObject(cookie_); }

}  // namespace outside
