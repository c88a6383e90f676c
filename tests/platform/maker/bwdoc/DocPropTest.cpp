// The document-property library: the property host found through COM, the
// property object it hands out, and that object's attach, mode, close and
// free, with the failures the test facilities plan.
#include <gtest/gtest.h>

#include <string>

#include "bwdoc/DocProp.h"
#include "bwpre/ScriptObject.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "com/Storage.h"
#include "com/Variant.h"

namespace {

class DocPropTest : public testing::Test {
 protected:
  void SetUp() override {
    BwDocProbe().Reset();
    live_ = BwDocLiveCount();
  }
  void TearDown() override {
    BwDocProbe().Reset();
    EXPECT_EQ(BwDocLiveCount(), live_);
  }

  static IScriptObject* NewHost(HRESULT* hr = nullptr) {
    IScriptObject* host = nullptr;
    const HRESULT result = CoCreateInstance(CLSID_DocPropertyHost, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IScriptObject, reinterpret_cast<void**>(&host));
    if (hr) *hr = result;
    return host;
  }

 private:
  int live_ = 0;
};

TEST_F(DocPropTest, TheHostIsFoundThroughComAndHandsOutAPropertyObjectFromSlot21) {
  IScriptObject* host = NewHost();
  ASSERT_NE(host, nullptr) << "registered as the library loaded, no registry entry needed";
  auto properties = static_cast<HDOCPROP>(host->GetOwnerObject());
  ASSERT_NE(properties, nullptr);
  EXPECT_TRUE(BwDocPropStateOf(properties).live);
  host->Release();
  EXPECT_TRUE(BwDocPropStateOf(properties).live) << "handed out: the caller frees it";
  EXPECT_EQ(DocPropFree(properties), 0);
  EXPECT_FALSE(BwDocPropStateOf(properties).live);
  EXPECT_EQ(DocPropFree(properties), kDocPropErrBadObject);

  IScriptObject* unused = NewHost();
  ASSERT_NE(unused, nullptr);
  unused->Release();  // frees the property object it never handed out
}

// A host object stands for its property object: the library finds it from
// the object (also after it was handed out, while it lives), and that
// object carries the name of the file it describes until it is cleared.
// An object of another kind, and a host whose property object was freed,
// stand for none.
TEST_F(DocPropTest, AHostObjectStandsForItsPropertyObjectAndItsFileName) {
  IScriptObject* host = NewHost();
  ASSERT_NE(host, nullptr);
  const HDOCPROP found = DocPropOfHostObject(host);
  ASSERT_NE(found, nullptr);
  auto properties = static_cast<HDOCPROP>(host->GetOwnerObject());
  EXPECT_EQ(DocPropOfHostObject(host), properties);
  EXPECT_EQ(found, properties);

  std::u16string name = u"untouched";
  EXPECT_EQ(DocPropGetFileName(properties, &name), kDocPropNotPresent);
  EXPECT_EQ(name, u"untouched");
  ASSERT_EQ(DocPropSetFileName(properties, u"C:\\plans\\plan.bdd"), 0);
  ASSERT_EQ(DocPropSetText(properties, 9, u"title"), 0);
  EXPECT_EQ(DocPropGetFileName(properties, &name), 0);
  EXPECT_EQ(name, u"C:\\plans\\plan.bdd");
  ASSERT_EQ(DocPropClear(properties), 0);
  EXPECT_EQ(DocPropGetFileName(properties, &name), kDocPropNotPresent);

  IDispatch* other = nullptr;
  ASSERT_EQ(DocPropGetDispatch(properties, &other), S_OK);
  EXPECT_EQ(DocPropOfHostObject(other), nullptr);
  other->Release();
  EXPECT_EQ(DocPropOfHostObject(nullptr), nullptr);

  EXPECT_EQ(DocPropFree(properties), 0);
  EXPECT_EQ(DocPropOfHostObject(host), nullptr);
  EXPECT_EQ(DocPropSetFileName(properties, u"x"), kDocPropErrBadObject);
  host->Release();
}

TEST_F(DocPropTest, APropertyObjectIsAttachedSwitchedClosedAndAttachedAgain) {
  IScriptObject* host = NewHost();
  ASSERT_NE(host, nullptr);
  auto properties = static_cast<HDOCPROP>(host->GetOwnerObject());
  host->Release();
  ASSERT_EQ(DocPropAttach(properties, 7), 0);
  ASSERT_EQ(DocPropSetMode(properties, 1), 0);
  BwDocPropState state = BwDocPropStateOf(properties);
  EXPECT_EQ(state.element, 7);
  EXPECT_EQ(state.mode, 1);
  EXPECT_FALSE(state.closed);
  ASSERT_EQ(DocPropClose(properties), 0);
  state = BwDocPropStateOf(properties);
  EXPECT_EQ(state.element, kVdaNoHandle);
  EXPECT_EQ(state.mode, 0);
  EXPECT_TRUE(state.closed);
  ASSERT_EQ(DocPropAttach(properties, 9), 0);
  EXPECT_FALSE(BwDocPropStateOf(properties).closed);
  EXPECT_EQ(DocPropFree(properties), 0);
  EXPECT_EQ(DocPropAttach(properties, 9), kDocPropErrBadObject);
}

TEST_F(DocPropTest, PlannedFailuresOfTheHostAndTheEntries) {
  BwDocProbe().PlanFailure("CreateInstance", E_OUTOFMEMORY);
  HRESULT hr = S_OK;
  EXPECT_EQ(NewHost(&hr), nullptr);
  EXPECT_EQ(hr, E_OUTOFMEMORY);

  BwDocProbe().PlanFailure("GetOwnerObject", -1);
  IScriptObject* host = NewHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetOwnerObject(), nullptr);
  auto properties = static_cast<HDOCPROP>(host->GetOwnerObject());
  host->Release();
  ASSERT_NE(properties, nullptr);
  BwDocProbe().PlanFailure("DocPropAttach", -5);
  EXPECT_EQ(DocPropAttach(properties, 3), -5);
  EXPECT_EQ(BwDocPropStateOf(properties).element, kVdaNoHandle) << "nothing attached";
  // The item getters answer a planned failure and leave their output.
  ASSERT_EQ(DocPropSetText(properties, 9, u"title"), 0);
  std::u16string text = u"kept";
  BwDocProbe().PlanFailure("DocPropGetText", -3);
  EXPECT_EQ(DocPropGetText(properties, 9, &text), -3);
  EXPECT_EQ(text, u"kept");
  EXPECT_EQ(DocPropGetText(properties, 9, &text), 0) << "the plan is used up";
  EXPECT_EQ(text, u"title");
  DocPropDate date;
  int64_t number = 0;
  DocPropDuration duration;
  BwDocProbe().PlanFailure("DocPropGetDate", -4);
  BwDocProbe().PlanFailure("DocPropGetNumber", -6);
  BwDocProbe().PlanFailure("DocPropGetDuration", -7);
  EXPECT_EQ(DocPropGetDate(properties, 10, &date), -4);
  EXPECT_EQ(DocPropGetNumber(properties, 33, &number), -6);
  EXPECT_EQ(DocPropGetDuration(properties, 12, &duration), -7);
  EXPECT_EQ(DocPropFree(properties), 0);
}

// A live object identifies its file for any purpose named with its
// application; a missing purpose or application, a dead object and a
// planned answer (a file of another program) fail.
TEST_F(DocPropTest, IdentificationNeedsAPurposeAnApplicationAndALiveObject) {
  HDOCPROP properties = DocPropCreate();
  EXPECT_EQ(DocPropIdentify(properties, u"DravikV11.0Load", u"Dravik"), 0);
  EXPECT_EQ(DocPropIdentify(properties, u"", u"Dravik"), kDocPropErrBadObject);
  EXPECT_EQ(DocPropIdentify(properties, u"DravikV11.0Load", nullptr), kDocPropErrBadObject);
  BwDocProbe().PlanFailure("DocPropIdentify", kDocPropErrOtherProgram);
  EXPECT_EQ(DocPropIdentify(properties, u"DravikV11.0TextLoad", u"Dravik"), -36);
  EXPECT_EQ(DocPropFree(properties), 0);
  EXPECT_EQ(DocPropIdentify(properties, u"DravikV11.0Load", u"Dravik"), kDocPropErrBadObject);
}

// A password protects the properties; the questions answer a planned
// failure as it was planned.
TEST_F(DocPropTest, APasswordProtectsThePropertiesOfAnObject) {
  HDOCPROP properties = DocPropCreate();
  EXPECT_EQ(DocPropIsProtected(properties), 0);
  EXPECT_EQ(DocPropCheckPassword(properties, u"any"), 1);
  ASSERT_EQ(DocPropSetPassword(properties, u"pw"), 0);
  EXPECT_EQ(DocPropIsProtected(properties), 1);
  EXPECT_EQ(DocPropCheckPassword(properties, u"any"), 0);
  EXPECT_EQ(DocPropCheckPassword(properties, u"pw"), 1);
  BwDocProbe().PlanFailure("DocPropIsProtected", -3);
  EXPECT_EQ(DocPropIsProtected(properties), -3);
  BwDocProbe().PlanFailure("DocPropSetPassword", -6);
  EXPECT_EQ(DocPropSetPassword(properties, u""), -6);
  EXPECT_EQ(DocPropIsProtected(properties), 1) << "the failed change changed nothing";
  // Clearing forgets the items and the password.
  ASSERT_EQ(DocPropSetText(properties, 9, u"title"), 0);
  ASSERT_EQ(DocPropClear(properties), 0);
  std::u16string text;
  EXPECT_EQ(DocPropGetText(properties, 9, &text), kDocPropNotPresent);
  EXPECT_EQ(DocPropIsProtected(properties), 0);
  EXPECT_EQ(DocPropFree(properties), 0);
  EXPECT_EQ(DocPropIsProtected(properties), kDocPropErrBadObject);
}

// An automation client puts a password on the object ("Password"); the
// library's caller takes it once; the object answers nothing else, and
// after the property object is freed its automation object refuses.
TEST_F(DocPropTest, AHandlerOffersAPasswordThroughTheAutomationObject) {
  HDOCPROP properties = DocPropCreate();
  IDispatch* object = nullptr;
  ASSERT_EQ(DocPropGetDispatch(properties, &object), S_OK);
  ASSERT_NE(object, nullptr);
  std::u16string taken = u"kept";
  EXPECT_EQ(DocPropTakeOfferedPassword(properties, &taken), kDocPropNotPresent);
  EXPECT_EQ(taken, u"kept");

  OLECHAR passwordName[] = u"Password";
  OLECHAR otherName[] = u"Title";
  LPOLESTR names[] = {passwordName};
  DISPID member = 0;
  ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &member), S_OK);
  names[0] = otherName;
  DISPID other = 0;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &other), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(other, DISPID_UNKNOWN);
  const auto put = [&](DISPID id, WORD flags, const char16_t* text) {
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    const HRESULT hr = object->Invoke(id, IID_NULL, 0, flags, &params, nullptr, nullptr, nullptr);
    VariantClear(&value);
    return hr;
  };
  EXPECT_EQ(put(member, DISPATCH_PROPERTYGET, u"x"), DISP_E_MEMBERNOTFOUND) << "put only";
  EXPECT_EQ(put(member + 1, DISPATCH_PROPERTYPUT, u"x"), DISP_E_MEMBERNOTFOUND);
  ASSERT_EQ(put(member, DISPATCH_PROPERTYPUT, u"first"), S_OK);
  ASSERT_EQ(put(member, DISPATCH_PROPERTYPUT, u"second"), S_OK);
  ASSERT_EQ(DocPropTakeOfferedPassword(properties, &taken), 0);
  EXPECT_EQ(taken, u"second") << "the last one offered";
  EXPECT_EQ(DocPropTakeOfferedPassword(properties, &taken), kDocPropNotPresent) << "taken once";
  EXPECT_EQ(DocPropIsProtected(properties), 0) << "an offer sets no password";

  EXPECT_EQ(DocPropFree(properties), 0);
  EXPECT_EQ(put(member, DISPATCH_PROPERTYPUT, u"late"), E_UNEXPECTED);
  object->Release();
  IDispatch* none = nullptr;
  EXPECT_EQ(DocPropGetDispatch(properties, &none), E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
}

// A file keeps its properties in its own storage, the password only as a
// salted hash: the stream holds neither the password's UTF-16 nor its
// UTF-8 bytes, two files with one password hash differently, and a reader
// of the storage checks the password as the writer set it.
TEST_F(DocPropTest, AStorageKeepsTheTextsAndOnlyASaltedHashOfThePassword) {
  const auto storageBytes = [](IStorage* storage) {
    IStream* stream = nullptr;
    std::string bytes;
    if (FAILED(storage->OpenStream(kDocPropStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   &stream))) {
      return bytes;
    }
    char buffer[512];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) {
      bytes.append(buffer, read);
    }
    stream->Release();
    return bytes;
  };
  const auto newStorage = [](ILockBytes** bytes) {
    IStorage* storage = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes), S_OK);
    EXPECT_EQ(StgCreateDocfileOnILockBytes(
                  *bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    return storage;
  };
  std::string hashes[2];
  for (std::string& hash : hashes) {
    ILockBytes* lockBytes = nullptr;
    IStorage* storage = newStorage(&lockBytes);
    ASSERT_NE(storage, nullptr);
    HDOCPROP writer = DocPropCreate();
    ASSERT_EQ(DocPropSetText(writer, 9, u"plan"), 0);
    ASSERT_EQ(DocPropSetPassword(writer, u"secret"), 0);
    ASSERT_EQ(DocPropWriteToStorage(writer, storage), 0);
    hash = storageBytes(storage);
    EXPECT_EQ(hash.find("secret"), std::string::npos);
    EXPECT_EQ(hash.find(std::string("s\0e\0c\0r\0e\0t", 11)), std::string::npos);

    HDOCPROP reader = DocPropCreate();
    ASSERT_EQ(DocPropReadFromStorage(reader, storage), 0);
    std::u16string text;
    ASSERT_EQ(DocPropGetText(reader, 9, &text), 0);
    EXPECT_EQ(text, u"plan");
    EXPECT_EQ(DocPropIsProtected(reader), 1);
    EXPECT_EQ(DocPropCheckPassword(reader, u"Secret"), 0);
    EXPECT_EQ(DocPropCheckPassword(reader, nullptr), 0);
    EXPECT_EQ(DocPropCheckPassword(reader, u"secret"), 1);
    // An empty password takes the protection away.
    ASSERT_EQ(DocPropSetPassword(reader, u""), 0);
    EXPECT_EQ(DocPropIsProtected(reader), 0);
    EXPECT_EQ(DocPropFree(writer), 0);
    EXPECT_EQ(DocPropFree(reader), 0);
    storage->Release();
    lockBytes->Release();
  }
  EXPECT_NE(hashes[0], hashes[1]) << "each hash has its own salt";

  // A storage without the stream reads as no items; a cut stream is damaged.
  ILockBytes* lockBytes = nullptr;
  IStorage* storage = newStorage(&lockBytes);
  HDOCPROP reader = DocPropCreate();
  ASSERT_EQ(DocPropSetPassword(reader, u"old"), 0);
  EXPECT_EQ(DocPropReadFromStorage(reader, storage), 0);
  EXPECT_EQ(DocPropIsProtected(reader), 0);
  IStream* stream = nullptr;
  ASSERT_EQ(
      storage->CreateStream(kDocPropStreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                            0, 0, &stream),
      S_OK);
  const char cut[] = {1, 0, 0, 0, 9, 0};
  ULONG written = 0;
  stream->Write(cut, sizeof cut, &written);
  stream->Release();
  EXPECT_EQ(DocPropReadFromStorage(reader, storage), kDocPropErrDamaged);
  EXPECT_EQ(DocPropFree(reader), 0);
  storage->Release();
  lockBytes->Release();
}

}  // namespace
