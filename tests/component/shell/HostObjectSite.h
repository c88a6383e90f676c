// A container's side for the document's automation object in tests: an
// automation object that is a given run-time object, and a client site
// without the custom ambient interface that offers it as the extended
// control.
#pragma once

#include "bwpre/ScriptObject.h"
#include "com/ComApi.h"
#include "com/OleControl.h"

// An automation object that is a run-time object when given one.
class HostObjectStandIn final : public IDispatch {
 public:
  explicit HostObjectStandIn(IScriptObject* script) : script_(script) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
    } else if (iid == IID_IScriptObject && script_) {
      *object = script_;
    } else {
      return E_NOINTERFACE;
    }
    static_cast<IUnknown*>(*object)->AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  ULONG refs = 1;

 private:
  IScriptObject* script_;
};

// A client site without the custom ambient interface that offers an
// extended control.
class ExtendedControlSite final : public IOleClientSite, public IOleControlSite {
 public:
  explicit ExtendedControlSite(IDispatch* extended) : extended_(extended) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
      *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleControlSite) {
      *object = static_cast<IOleControlSite*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }
  HRESULT SaveObject() override { return S_OK; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT GetExtendedControl(IDispatch** object) override {
    *object = extended_;
    if (!extended_) return E_NOTIMPL;
    extended_->AddRef();
    return S_OK;
  }

 private:
  IDispatch* extended_;
  ULONG refs_ = 1;
};
