// The command server object: its interfaces, its making and its last
// release.
#include <gtest/gtest.h>

#include <cstddef>

#include "CoreAppTestSupport.h"
#include "CoreCallbacks.h"
#include "CoreIds.h"
#include "DravCom.h"
#include "FakeScriptObject.h"
#include "MacroTimerList.h"
#include "MainLibrary.h"
#include "RunTimeCollections.h"
#include "ScriptCalls.h"
#include "bwvda/VdaLibrary.h"
#include "com/Dispatch.h"

namespace {

using core::RunTimeCollection;
using coretest::FakeScriptObject;
using coretest::RegisteredGlobal;

// Creates the server through its MFC runtime class, as a framework would. The caller holds the
// first reference and ends it with ExternalRelease.
CDravCom* MakeServer() { return static_cast<CDravCom*>(RUNTIME_CLASS(CDravCom)->CreateObject()); }

class DravCom : public coretest::CoreTest {};

TEST_F(DravCom, TheLibrarysInterfacesAreItsPartAndThePrintTargetIsItsOwn) {
  CDravCom* server = MakeServer();
  ASSERT_NE(server, nullptr);
  // All three interface ids lead to the same embedded part, so the addresses are compared and not
  // only the success codes. Each successful query adds a reference, which the release in the loop
  // gives back.
  for (const IID* iid : {&IID_DravMainLibrary, &IID_IDispatch, &IID_IScriptObject}) {
    void* answered = nullptr;
    ASSERT_EQ(server->ExternalQueryInterface(iid, &answered), S_OK);
    EXPECT_EQ(answered, static_cast<void*>(&server->m_xScript));
    server->ExternalRelease();
  }
  void* printTarget = nullptr;
  ASSERT_EQ(server->ExternalQueryInterface(&IID_IDocumentPrintTarget, &printTarget), S_OK);
  EXPECT_EQ(printTarget, static_cast<void*>(&server->m_xPrintTarget));
  server->ExternalRelease();

  EXPECT_EQ(server->m_xScript.descriptor, &core::MainLibraryDescriptor());
  // The part is a member inside the server; its offset is the distance from the start of the
  // object, and GetOwnerObject has to answer that start.
  EXPECT_EQ(server->m_xScript.offset, offsetof(CDravCom, m_xScript));
  EXPECT_EQ(server->m_xScript.flags, 2);
  EXPECT_EQ(server->m_xScript.GetOwnerObject(), static_cast<void*>(server));
  EXPECT_EQ(server->m_xScript.GetWellKnownMember(0), -1);
  EXPECT_EQ(server->m_xScript.GetWellKnownMember(7), -1);
  // An answer of 0 shows that the queries above were all balanced and that this was the last
  // reference.
  EXPECT_EQ(server->ExternalRelease(), 0u);
}

// The newest object takes the place of the one before. Releasing the first must not clear the
// entry, because it already names the second; only the release of the object it names empties it.
TEST_F(DravCom, ASecondObjectBecomesTheCommandServerObject) {
  CDravCom* first = MakeServer();
  EXPECT_EQ(core::CommandServerObject(), first);
  CDravCom* second = MakeServer();
  EXPECT_EQ(core::CommandServerObject(), second);
  first->ExternalRelease();
  EXPECT_EQ(core::CommandServerObject(), second);
  second->ExternalRelease();
  EXPECT_EQ(core::CommandServerObject(), nullptr);
}

TEST_F(DravCom, MakingOneHandsOverTheCallbackNamesAndStartsItsServices) {
  // The library's use count is shared by the process and need not start at 0, so only the change
  // by one is checked.
  const int uses = VdaUseCount();
  CDravCom* server = MakeServer();
  const auto& names = core::CoreCallbackNames();
  ASSERT_EQ(names.size(), 22u);
  EXPECT_EQ(names.front(), u"DRAV_QuerySystemRegDataArray");
  EXPECT_EQ(names[11], u"DRAV_CB_HelpConvertFileIDtoFileName");
  EXPECT_EQ(names.back(), u"DRAV_CB_ExecuteMenuMacro");
  EXPECT_EQ(core::FindInformationFunctionName().View(), u"DRAV_SetCFindInformation");
  EXPECT_EQ(core::MacroTimerList().tag, kSprOwnedRecordTag);
  // The timer list exists from the start as an array with no entries, which is different from
  // having no list.
  EXPECT_EQ(SprArrayCount(&core::MacroTimerList().payload), 0u);
  EXPECT_EQ(VdaUseCount(), uses + 1);
  // The scratch values of the by-name calls go with the last release.
  core::GetScratchValues(2)[1] = coretest::TextValue(u"freed with the server");
  server->ExternalRelease();
  EXPECT_EQ(VdaUseCount(), uses);
  // Asking for the values again makes them anew if need be, which is why they are freed once more
  // below.
  EXPECT_EQ(core::GetScratchValues(2)[1].tag, kSprEmptyTag);
  core::FreeScratchValues();
}

TEST_F(DravCom, TheRunTimesCollectionsAreCachedUntilReleased) {
  FakeScriptObject projects, windows, documents, timers, toolBars, menuBars, workPlace, appLib,
      root;
  // The application library is not a global of its own; it is fetched through "Projects" by the
  // name "APPLIB", and any other name gets no object.
  projects.On(u"GetLoadedObject", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    if (coretest::TextOf(*args[0]) == u"APPLIB") appLib.ToObjectValue(result);
  });
  root.ObjectProperty(u"WorkPlace", &workPlace);
  RegisteredGlobal g1(u"Projects", &projects), g2(u"Windows", &windows),
      g3(u"Documents", &documents), g4(u"Timers", &timers), g5(u"ToolBars", &toolBars),
      g6(u"MenuBars", &menuBars);
  // The globals and the root object have to be in place before the server is made, since making it
  // fills the cache.
  SprSetGlobalObject(&root);
  CDravCom* server = MakeServer();
  // The index is cast to RunTimeCollection below, so this order has to follow that of the
  // enumeration.
  const FakeScriptObject* expected[] = {&projects, &windows,  &documents, &timers,
                                        &toolBars, &menuBars, &workPlace, &appLib};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(core::CachedRunTimeCollection(static_cast<RunTimeCollection>(i)), expected[i]);
  }
  // One reference is the fake's own and the second belongs to the cache; releasing the collections
  // brings it back to 1.
  EXPECT_EQ(appLib.refs, 2);
  core::ReleaseRunTimeCollections();
  EXPECT_EQ(core::CachedRunTimeCollection(RunTimeCollection::Projects), nullptr);
  EXPECT_EQ(appLib.refs, 1);
  EXPECT_EQ(projects.refs, 2);  // the run time's own reference
  server->ExternalRelease();
  // The root is a local object of this test, so the run time must let go of it before it is
  // destroyed.
  SprSetGlobalObject(nullptr);
}

TEST_F(DravCom, AFailingWorkPlaceOrLibraryLeavesItsReferenceEmpty) {
  FakeScriptObject projects, root;
  // "Projects" itself can be reached and is cached; only the library fetched through it fails, so
  // one failure does not empty the other entries.
  projects.On(u"GetLoadedObject", [](const std::vector<const SprValue*>&, SprValue*) {
    SprRaiseError(SprErrIllegalCall);
  });
  root.On(u"WorkPlace", [](const std::vector<const SprValue*>&, SprValue*) {
    SprRaiseError(SprErrObjectRequired);
  });
  RegisteredGlobal global(u"Projects", &projects);
  SprSetGlobalObject(&root);
  CDravCom* server = MakeServer();
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(core::CachedRunTimeCollection(RunTimeCollection::Projects), &projects);
  EXPECT_EQ(core::CachedRunTimeCollection(RunTimeCollection::WorkPlace), nullptr);
  EXPECT_EQ(core::CachedRunTimeCollection(RunTimeCollection::AppLibrary), nullptr);
  // "Windows" was never registered here: a missing global leaves its entry empty just as a raised
  // error does.
  EXPECT_EQ(core::CachedRunTimeCollection(RunTimeCollection::Windows), nullptr);
  // The errors raised by the two fakes are dealt with while the server is made and must not be
  // left for the next caller to find.
  EXPECT_FALSE(SprGetLastError()->pending);
  core::ReleaseRunTimeCollections();
  server->ExternalRelease();
  SprSetGlobalObject(nullptr);
}

}  // namespace
