// The container's automation object as the document finds it: custom
// ambient 2 from a container with the custom ambient interface, else the
// site's extended control.
#include <gtest/gtest.h>

#include "objectmodel/attributes/Border.h"
#include "shell/ComponentIds.h"
#include "ControlContainer.h"
#include "shell/DravDoc.h"
#include "HostObjectSite.h"
#include "com/ComApi.h"
#include "com/OleControl.h"

namespace {

// The document sited at site for the test's length.
class SitedAt {
 public:
  // The document starts with the reference that the destructor gives back through InternalRelease;
  // the IOleObject pointer is a second one, released separately.
  explicit SitedAt(IOleClientSite* site) : doc_(new CDravDoc) {
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    object_->SetClientSite(site);
  }
  // Close comes first, while the interface is still held; then that reference goes, and the
  // document's own goes last. The site has to outlive this object, so tests declare it earlier or
  // release it after an inner block.
  ~SitedAt() {
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    doc_->InternalRelease();
  }
  // Lends the pointer without adding a reference; it is good only as long as this object lives.
  CDravDoc* get() const { return doc_; }

 private:
  CDravDoc* doc_;
  IOleObject* object_ = nullptr;
};

// Keeps COM initialized around each test and lends it a border object, whose run-time object
// serves as the one a container's object offers.
class DravDocHostObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    border_ = CreateBorderObject(nullptr);
  }
  void TearDown() override {
    // The border goes before COM is shut down, the reverse of SetUp.
    border_->ExternalRelease();
    CoUninitialize();
  }
  // Points into the border object and adds no reference, so callers don't release it.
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
  // A null document is a permitted argument and gives null.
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
    // The site is reference counted and lives on the heap. Its release comes after the inner
    // block, once the document sited in it is gone.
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
  // The same VARIANT is filled again; lVal shares its storage with punkVal, so the type has to
  // change along with the value.
  value.vt = VT_I4;
  value.lVal = 5;
  container.SetCustomAmbient(kNumberAmbient, value);
  {
    auto* site = new host::ControlSite(container, RECT{0, 0, 100, 100});
    {
      SitedAt doc(site);
      // The container and site may hold references of their own, so the count is compared with the
      // one just before the call and not with a fixed number.
      const ULONG before = hostObject.refs;
      IUnknown* found = doc.get()->GetCustomAmbientUnknown(kUnknownAmbient);
      EXPECT_EQ(found, static_cast<IUnknown*>(&hostObject));
      EXPECT_EQ(hostObject.refs, before + 1);  // the caller's reference
      if (found) found->Release();
      // A number is set but is no interface, and ambient 42 was never set; both give null.
      EXPECT_EQ(doc.get()->GetCustomAmbientUnknown(kNumberAmbient), nullptr);
      EXPECT_EQ(doc.get()->GetCustomAmbientUnknown(kUnsetAmbient), nullptr);
    }
    site->Release();
  }
  // This site has no custom ambient interface, so even the ambient number that worked above gives
  // null.
  ExtendedControlSite plain(nullptr);
  SitedAt doc(&plain);
  EXPECT_EQ(doc.get()->GetCustomAmbientUnknown(kUnknownAmbient), nullptr);
}

}  // namespace
