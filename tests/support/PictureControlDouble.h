// The outside picture control ({C1D69033-0852-11CF-96E0-0020AFD806F4}) as
// dialogs that show a picture in it meet it: while the object lives the
// class is registered in the process, and every control made keeps the
// picture path put as its property 1 for the test to read back. Other
// members are unknown to it.
#pragma once

#include <string>

#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"

namespace testsupport {

class PictureControlDouble {
 public:
  static constexpr CLSID kClass = com::MakeGuid("C1D69033-0852-11CF-96E0-0020AFD806F4");
  static constexpr DISPID kPictureFile = 1;

  PictureControlDouble() : factory_(new Factory(this)) {
    CoRegisterClassObject(kClass, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  }
  ~PictureControlDouble() {
    CoRevokeClassObject(cookie_);
    factory_->Release();
  }
  PictureControlDouble(const PictureControlDouble&) = delete;
  PictureControlDouble& operator=(const PictureControlDouble&) = delete;

  // The last picture path any control was given; empty before any.
  const std::u16string& ShownPicture() const { return shown_; }
  int PictureCount() const { return pictures_; }

 private:
  class Control : public com::SimpleUnknown<IDispatch, IID_IDispatch> {
   public:
    explicit Control(PictureControlDouble* owner) : owner_(owner) {}
    HRESULT GetTypeInfoCount(UINT* count) override {
      *count = 0;
      return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
      return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT*) override {
      if (id != kPictureFile || !(flags & DISPATCH_PROPERTYPUT)) return DISP_E_MEMBERNOTFOUND;
      if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
      const BSTR text = params->rgvarg[0].bstrVal;
      owner_->shown_ = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
      ++owner_->pictures_;
      return S_OK;
    }

   private:
    PictureControlDouble* owner_;
  };

  class Factory : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
   public:
    explicit Factory(PictureControlDouble* owner) : owner_(owner) {}
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
      if (outer) return CLASS_E_NOAGGREGATION;
      auto* control = new Control(owner_);
      const HRESULT answer = control->QueryInterface(iid, object);
      control->Release();
      return answer;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

   private:
    PictureControlDouble* owner_;
  };

  Factory* factory_;
  DWORD cookie_ = 0;
  std::u16string shown_;
  int pictures_ = 0;
};

}  // namespace testsupport
