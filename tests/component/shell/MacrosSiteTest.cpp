// The macro engine site over the outside engine's stand-in: its kinds, its
// saves into a document's storage (replacing the engine's elements, and
// keeping them when the copy fails), macros through a compound file on
// disk, and the engine left behind when the site goes; and the document's
// macro holder that makes "Document" the engine's parent.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/DravDocMacrosSite.h"
#include "MacroEngines.h"
#include "shell/MacrosSite.h"
#include "PassThroughStorage.h"
#include "TestSupport.h"
#include "bwpre/ScriptObject.h"
#include "com/Storage.h"
#include "win/Paths.h"
#include "zidu/Exceptions.h"

namespace {

// The COM error of the framework's exception a construction throws; S_OK
// when it throws none.
HRESULT SiteConstructionError(const std::function<void()>& make) {
  try {
    // Only exceptions derived from CException and thrown by pointer are turned into a code; others
    // pass on to the test.
    make();
  } catch (CException* e) {
    // The code is read before Delete frees the exception.
    const HRESULT hr = COleException::Process(e);
    e->Delete();
    return hr;
  }
  return S_OK;
}

// The caller owns the one reference. STGM_DELETEONRELEASE removes the file behind the storage when
// it is let go, so the tests leave nothing on disk.
IStorage* NewSiteTempStorage() {
  IStorage* storage = nullptr;
  EXPECT_EQ(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, &storage),
            S_OK);
  return storage;
}

// An element may be a storage or a stream, so both ways of opening are tried. What opens is
// released at once, because an exclusive opening would stand in the way of a later one. Each
// failure counts as absent, so the element must not be held open by the caller.
bool SiteStorageHasElement(IStorage* storage, const char16_t* name) {
  IStorage* sub = nullptr;
  if (SUCCEEDED(storage->OpenStorage(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                     &sub))) {
    sub->Release();
    return true;
  }
  IStream* stream = nullptr;
  if (SUCCEEDED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    stream->Release();
    return true;
  }
  return false;
}

class MacrosSiteTest : public testing::Test {
 protected:
  // Built before and destroyed after each test body, so the engine classes can be found for as
  // long as the test uses its sites.
  testsupport::InstalledMacroEngines engines;
};

TEST_F(MacrosSiteTest, EngineKindsOneAndTwoAreMadeAndAnyOtherFailsAtTheClassLookup) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    CMacrosSite* site = nullptr;
    // The pointer is set only when the constructor returns; after a throw it stays null and the
    // assertion ends the test.
    ASSERT_EQ(SiteConstructionError([&] { site = new CMacrosSite(kind); }), S_OK);
    CLSID clsid{};
    ASSERT_NE(site->GetEnginePersistence(), nullptr);
    site->GetEnginePersistence()->GetClassID(&clsid);
    EXPECT_EQ(clsid, kind == 1 ? outside::kMacroEngine1Clsid : outside::kMacroEngine2Clsid);
    EXPECT_EQ(testsupport::MacroCount(site->GetEngine()), 0) << "a new engine starts empty";
    // The site is counted, so its creator gives up its reference here and does not call delete.
    site->InternalRelease();
  }
  // The constructor throws before delete is reached, and the language itself frees the memory of
  // the unfinished object.
  EXPECT_EQ(SiteConstructionError([] { delete new CMacrosSite(3); }), CO_E_CLASSSTRING);
  // The run-time creation has no argument for a kind, so the class identifier below shows which
  // one it picked.
  auto* made = static_cast<CMacrosSite*>(RUNTIME_CLASS(CMacrosSite)->CreateObject());
  ASSERT_NE(made, nullptr) << "the run-time creation makes kind 1";
  CLSID clsid{};
  made->GetEnginePersistence()->GetClassID(&clsid);
  EXPECT_EQ(clsid, outside::kMacroEngine1Clsid);
  made->InternalRelease();
}

TEST_F(MacrosSiteTest, SavingReplacesTheEngineElementsOfTheTarget) {
  IStorage* target = NewSiteTempStorage();
  // One element has exactly the engine's name and the other only begins with it; both must be gone
  // or replaced after the save.
  for (const char16_t* name : {u"BaseStorage", u"BaseStorage0"}) {
    IStorage* stale = nullptr;
    ASSERT_EQ(target->CreateStorage(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                    &stale),
              S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(stale->CreateStream(u"Stale", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                  0, &stream),
              S_OK);
    // The stream and its storage are closed again so that Save does not meet elements still held
    // exclusively.
    stream->Release();
    stale->Release();
  }
  auto* site = new CMacrosSite(2);
  testsupport::AddMacro(site->GetEngine(), u"Hello", u"MsgBox 1");
  ASSERT_EQ(site->Save(target), S_OK);
  site->InternalRelease();

  EXPECT_FALSE(SiteStorageHasElement(target, u"BaseStorage0"))
      << "every storage named BaseStorage...";
  IStorage* base = nullptr;
  ASSERT_EQ(target->OpenStorage(u"BaseStorage", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                0, &base),
            S_OK);
  EXPECT_FALSE(SiteStorageHasElement(base, u"Stale")) << "replaced, not merged";
  EXPECT_TRUE(SiteStorageHasElement(base, outside::kMacroEngineStream));
  base->Release();
  CLSID clsid{};
  ASSERT_EQ(ReadClassStg(target, &clsid), S_OK);
  EXPECT_EQ(clsid, outside::kMacroEngine2Clsid) << "the target had no class of its own";

  constexpr CLSID kDocumentClass = com::MakeGuid("205228B0-F42D-11D3-BBF9-00E0290F0CA4");
  // From here on the target has a class of its own, and the second save must leave it alone.
  ASSERT_EQ(WriteClassStg(target, kDocumentClass), S_OK);
  auto* again = new CMacrosSite(2);
  ASSERT_EQ(again->Save(target), S_OK);
  again->InternalRelease();
  ASSERT_EQ(ReadClassStg(target, &clsid), S_OK);
  EXPECT_EQ(clsid, kDocumentClass) << "a target keeps the class it has";
  target->Release();
}

TEST_F(MacrosSiteTest, AFailedCopyKeepsTheMacrosSavedBefore) {
  IStorage* target = NewSiteTempStorage();
  auto* first = new CMacrosSite(2);
  testsupport::AddMacro(first->GetEngine(), u"Old", u"Keep me");
  ASSERT_EQ(first->Save(target), S_OK);
  first->InternalRelease();

  auto* second = new CMacrosSite(2);
  testsupport::AddMacro(second->GetEngine(), u"New", u"Never saved");
  // The engine's storage cannot be made: the copy fails part way.
  PassThroughStorage refusing(target);
  // Refuses just the creation of the storage with the engine's name; other names get S_OK, so the
  // save gets under way before it fails.
  refusing.createStorage = [](const char16_t* name) {
    return std::u16string_view(name) == CMacrosSite::kBaseStorageName ? STG_E_MEDIUMFULL : S_OK;
  };
  EXPECT_EQ(second->Save(&refusing), STG_E_MEDIUMFULL);
  second->InternalRelease();

  IEnumSTATSTG* elements = nullptr;
  ASSERT_EQ(target->EnumElements(0, nullptr, 0, &elements), S_OK);
  std::vector<std::u16string> names;
  STATSTG stat{};
  while (elements->Next(1, &stat, nullptr) == S_OK) {
    names.emplace_back(stat.pwcsName);
    // The enumerator allocates each name and leaves it to the caller, so it is copied first and
    // then freed.
    CoTaskMemFree(stat.pwcsName);
  }
  elements->Release();
  // Exactly one element: the old macros are still there and no half-made copy lies beside them.
  EXPECT_EQ(names, std::vector<std::u16string>{u"BaseStorage"}) << "nothing else left behind";
  auto* loaded = new CMacrosSite(target, FALSE, 2);
  EXPECT_EQ(testsupport::MacroCount(loaded->GetEngine()), 1);
  // Macros are counted from 1, so this is the only one, with the text of the first save.
  EXPECT_EQ(testsupport::MacroScript(loaded->GetEngine(), testsupport::VariantOfLong(1)),
            u"Keep me");
  loaded->InternalRelease();
  target->Release();
}

TEST_F(MacrosSiteTest, MacrosSurviveACompoundFileOnDiskAndAReload) {
  const std::string path = testsupport::TempRoot() + "/macros.bdd";
  const std::u16string name = win::WindowsPathFromLinux(path);
  IStorage* file = nullptr;
  ASSERT_EQ(
      StgCreateDocfile(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &file),
      S_OK);
  auto* site = new CMacrosSite(2);
  // Quotes and Japanese characters show that the text is stored without loss.
  testsupport::AddMacro(site->GetEngine(), u"Hello", u"MsgBox \"図面\"");
  testsupport::AddMacro(site->GetEngine(), u"Other", u"Beep");
  ASSERT_EQ(site->Save(file), S_OK);
  site->InternalRelease();
  ASSERT_EQ(file->Commit(STGC_DEFAULT), S_OK);
  // Committed and let go, so the reload below reads the file on disk and not the storage still
  // open here.
  file->Release();

  const std::string gsf = "/usr/bin/gsf";
  // An outside reader of compound files confirms the layout where it is installed; elsewhere this
  // step is passed over.
  if (std::filesystem::exists(gsf)) {
    const auto listed = testsupport::RunProgram({gsf, "list", path});
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_NE(listed.output.find("BaseStorage/Macros"), std::string::npos) << listed.output;
  }

  ASSERT_EQ(
      StgOpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &file),
      S_OK);
  // Both rounds load from the same open storage, so the first site must not keep its elements open
  // once released.
  for (BOOL readOnly : {FALSE, TRUE}) {
    SCOPED_TRACE(readOnly);
    auto* loaded = new CMacrosSite(file, readOnly, 2);
    EXPECT_EQ(testsupport::MacroCount(loaded->GetEngine()), 2);
    EXPECT_EQ(testsupport::MacroScript(loaded->GetEngine(), testsupport::VariantOfLong(1)),
              u"MsgBox \"図面\"");
    // Looked up as "other" although it was added as "Other", so names match regardless of case.
    EXPECT_EQ(testsupport::MacroScript(loaded->GetEngine(), testsupport::VariantOfText(u"other")),
              u"Beep");
    VARIANT value;
    ASSERT_EQ(
        testsupport::CallMember(loaded->GetEngine(), u"ReadOnly", DISPATCH_PROPERTYGET, {}, &value),
        S_OK);
    // VARIANT_TRUE is -1 while TRUE is 1, so the two are compared as truth values and not
    // directly.
    EXPECT_EQ(value.boolVal != VARIANT_FALSE, readOnly != FALSE);
    // S_FALSE means unchanged: loading alone must not make the macros look unsaved.
    EXPECT_EQ(loaded->GetEnginePersistence()->IsDirty(), S_FALSE);
    loaded->InternalRelease();
  }
  file->Release();
}

TEST_F(MacrosSiteTest, AnEngineKeptByAnotherHolderIsLeftWithoutParentAndHandsOffItsStorage) {
  auto* site = new CMacrosSite(2);
  IScriptObject* parent = nullptr;
  {
    auto* other = new CMacrosSite(1);
    parent = other->GetEngine();
    // The engine serves only as some object to be the parent; the added reference keeps it alive
    // after its own site is gone.
    parent->AddRef();
    other->InternalRelease();
  }
  site->SetParent(parent);
  IScriptObject* engine = site->GetEngine();
  // This second holder lets the engine outlive the site, so that its state can still be asked for
  // afterwards.
  engine->AddRef();
  VARIANT value;
  ASSERT_EQ(testsupport::CallMember(engine, u"Parent", DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_NE(value.vt, VT_EMPTY);
  // Gives back the reference that reading the property handed out, before value is used again.
  VariantClear(&value);
  // The last reference to the site goes here; its end has to detach the engine from its parent and
  // its storage.
  site->InternalRelease();

  ASSERT_EQ(testsupport::CallMember(engine, u"Parent", DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY) << "no parent";
  ASSERT_EQ(testsupport::CallMember(engine, u"HandsOff", DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_NE(value.boolVal, VARIANT_FALSE) << "its storage handed off";
  engine->Release();
  parent->Release();
}

TEST_F(MacrosSiteTest, TheDocumentHolderMakesDocumentTheParentAndReportsUnsavedMacros) {
  auto* document = new CMacrosSite(1);  // any run-time object stands for "Document"
  // Registered before the holder is built, because the holder's engine is expected to have this
  // object as its parent from the start.
  SprRegisterGlobalObject(u"Document", document->GetEngine());
  {
    CDravDocMacrosSite holder(nullptr, true);
    ASSERT_NE(holder.GetSite(), nullptr);
    VARIANT parent;
    ASSERT_EQ(testsupport::CallMember(holder.GetSite()->GetEngine(), u"Parent",
                                      DISPATCH_PROPERTYGET, {}, &parent),
              S_OK);
    ASSERT_EQ(parent.vt, VT_UNKNOWN);
    IUnknown* expected = nullptr;
    // The same COM object may give out different interface pointers, but always the same one for
    // IUnknown, so that is what is compared.
    document->GetEngine()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&expected));
    EXPECT_EQ(parent.punkVal, expected);
    expected->Release();
    VariantClear(&parent);
    CLSID clsid{};
    holder.GetSite()->GetEnginePersistence()->GetClassID(&clsid);
    EXPECT_EQ(clsid, outside::kMacroEngine2Clsid);
    EXPECT_FALSE(holder.IsDirty());
    testsupport::AddMacro(holder.GetSite()->GetEngine(), u"M", u"Beep");
    EXPECT_TRUE(holder.IsDirty());
  }
  // Revoked only after the block has destroyed the holder, and before the object's site is
  // released.
  SprRevokeGlobalObject(u"Document");
  document->InternalRelease();
  // With neither a storage nor the wish for a new site the holder stays empty, and IsDirty must
  // cope with that.
  CDravDocMacrosSite empty(nullptr, false);
  EXPECT_EQ(empty.GetSite(), nullptr);
  EXPECT_FALSE(empty.IsDirty());
}

}  // namespace
