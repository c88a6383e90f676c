// The container's automation object as the document finds it: custom
// ambient 2 from a container with the custom ambient interface, else the
// site's extended control.
#include <gtest/gtest.h>

#include "Border.h"
#include "ComponentIds.h"
#include "ControlContainer.h"
#include "DravDoc.h"
#include "com/ComApi.h"
#include "com/OleControl.h"

namespace {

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

// The document sited at site for the test's length.
class SitedAt {
 public:
  explicit SitedAt(IOleClientSite* site) : doc_(new CDravDoc) {
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    object_->SetClientSite(site);
  }
  ~SitedAt() {
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    doc_->InternalRelease();
  }
  CDravDoc* get() const { return doc_; }

 private:
  CDravDoc* doc_;
  IOleObject* object_ = nullptr;
};

class DravDocHostObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    border_ = CreateBorderObject(nullptr);
  }
  void TearDown() override {
    border_->ExternalRelease();
    CoUninitialize();
  }
  IScriptObject* Script() const { return &border_->m_xScript; }

 private:
  CBorder* border_ = nullptr;
};

TEST_F(DravDocHostObjectTest, WithoutTheCustomInterfaceTheExtendedControlIsTheContainersObject) {
  HostObjectStandIn extended(Script());
  ExtendedControlSite site(&extended);
  {
    SitedAt doc(&site);
    IDispatch* found = doc.get()->GetHostDispatch();
    EXPECT_EQ(found, &extended);
    if (found) found->Release();

    IScriptObject* object = GetHostDispatchObject(doc.get());
    EXPECT_EQ(object, Script());
    if (object) object->Release();

    shared::OwnedScriptValue value;
    EXPECT_TRUE(doc.get()->GetHostObjectValue(&value));
  }
  EXPECT_EQ(extended.refs, 1u);
}

// A plain automation object is wrapped as a run-time object that reaches it.
TEST_F(DravDocHostObjectTest, APlainAutomationObjectIsWrappedAsARunTimeObject) {
  HostObjectStandIn extended(nullptr);
  ExtendedControlSite site(&extended);
  {
    SitedAt doc(&site);
    IScriptObject* object = GetHostDispatchObject(doc.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetOwnerObject(), static_cast<IDispatch*>(&extended));
    object->Release();
    shared::OwnedScriptValue value;
    EXPECT_TRUE(doc.get()->GetHostObjectValue(&value));
    EXPECT_EQ(shared::TypeOfTag(value.tag), shared::ScriptType::Object);
    EXPECT_EQ(value.payload.object->GetOwnerObject(), static_cast<IDispatch*>(&extended));
  }
  EXPECT_EQ(extended.refs, 1u);
}

TEST_F(DravDocHostObjectTest, NoExtendedControlAndNoDocumentGiveNothing) {
  ExtendedControlSite site(nullptr);
  SitedAt doc(&site);
  EXPECT_EQ(doc.get()->GetHostDispatch(), nullptr);
  EXPECT_EQ(GetHostDispatchObject(doc.get()), nullptr);
  EXPECT_EQ(GetHostDispatchObject(nullptr), nullptr);
}

TEST_F(DravDocHostObjectTest, AContainerWithTheCustomInterfaceAnswersThroughAmbient2) {
  HostObjectStandIn hostObject(Script());
  host::ControlContainer container(300, 200);
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  object.pdispVal = &hostObject;
  container.SetCustomAmbient(kBwAmbientHostObject, object);
  {
    auto* site = new host::ControlSite(container, RECT{0, 0, 100, 100});
    {
      SitedAt doc(site);
      IScriptObject* found = GetHostDispatchObject(doc.get());
      EXPECT_EQ(found, Script());
      if (found) found->Release();
    }
    site->Release();
  }
}

TEST_F(DravDocHostObjectTest, OnlyAnInterfaceCustomAmbientIsGivenAsAnInterface) {
  constexpr DISPID kUnknownAmbient = 40;
  constexpr DISPID kNumberAmbient = 41;
  constexpr DISPID kUnsetAmbient = 42;
  HostObjectStandIn hostObject(nullptr);
  host::ControlContainer container(300, 200);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_UNKNOWN;
  value.punkVal = &hostObject;
  container.SetCustomAmbient(kUnknownAmbient, value);
  value.vt = VT_I4;
  value.lVal = 5;
  container.SetCustomAmbient(kNumberAmbient, value);
  {
    auto* site = new host::ControlSite(container, RECT{0, 0, 100, 100});
    {
      SitedAt doc(site);
      const ULONG before = hostObject.refs;
      IUnknown* found = doc.get()->GetCustomAmbientUnknown(kUnknownAmbient);
      EXPECT_EQ(found, static_cast<IUnknown*>(&hostObject));
      EXPECT_EQ(hostObject.refs, before + 1);  // the caller's reference
      if (found) found->Release();
      EXPECT_EQ(doc.get()->GetCustomAmbientUnknown(kNumberAmbient), nullptr);
      EXPECT_EQ(doc.get()->GetCustomAmbientUnknown(kUnsetAmbient), nullptr);
    }
    site->Release();
  }
  ExtendedControlSite plain(nullptr);
  SitedAt doc(&plain);
  EXPECT_EQ(doc.get()->GetCustomAmbientUnknown(kUnknownAmbient), nullptr);
}

}  // namespace
