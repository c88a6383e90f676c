// The application, window and collection proxies, and the proxies bound to
// a member of the current document or its window.
#include <gtest/gtest.h>

#include <functional>

#include "CurrentDocumentScope.h"
#include "FakeScriptObject.h"
#include "PageProxies.h"
#include "ProxyMemberTable.h"
#include "RunTimeCollections.h"
#include "ScriptCalls.h"
#include "ShapeInfoProxy.h"
#include "TextProxies.h"
#include "WellKnownProxies.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::CurrentDocumentScope;
using coretest::RegisteredGlobal;
using namespace core::proxykind;

// Checks that the application, window, collection and component proxies reach the right object,
// pass their calls on and leave reference counts as they found them. This scope installs a root
// object for the application tests and removes it again, so no later test sees a pointer to a
// local that has gone. The collection tests register globals and then cache them, in that order,
// because the proxies read the cache. The component proxies share one table of cases, which is run
// once with usable objects and once with objects that fail or are absent.
class RootScope {
 public:
  explicit RootScope(IScriptObject* root) { SprSetGlobalObject(root); }
  ~RootScope() { SprSetGlobalObject(nullptr); }
  RootScope(const RootScope&) = delete;
  RootScope& operator=(const RootScope&) = delete;
};

class WellKnownProxies : public ::testing::Test {
 protected:
  void TearDown() override { SprClearErrorState(); }
};

TEST_F(WellKnownProxies, TheApplicationProxyReachesTheRootObjectsMembers) {
  RecordingScriptObject root;
  RootScope scope(&root);
  // Read after the scope is open, so a reference held for the global root is already part of the
  // baseline.
  const LONG before = root.refs;
  {
    const core::CApplicationProxy application;
    EXPECT_EQ(application.Object(), &root);
    using P = core::CApplicationProxy;
    // GET_NAMED is for members whose script name differs from the C++ one: HWnd is asked for as
    // "hWnd".
    coretest::CheckMemberTable<P>(application, root,
                                  {
                                      GET_NAMED(P, HWnd, u"hWnd", kLong),
                                      PUT(P, Active, kBool),
                                      GET(P, Path, kText),
                                      GET(P, DisplayFullScreen, kBool),
                                      GET(P, ToolBars, kObject),
                                      GET(P, WorkPlace, kObject),
                                      GET(P, CommandSet, kObject),
                                      METHOD(P, Quit, kNone, kLong),
                                      GET(P, IsQuitFromUI, kBool),
                                      PUT(P, IsQuitFromUI, kBool),
                                      GET(P, IsQuitFromMacro, kBool),
                                      METHOD(P, RegisterMessage, kLong, kText),
                                  });
  }
  EXPECT_EQ(root.refs, before);
}

// Walks through the ways the property can fail: no root, a root that lacks the member, and a
// member that raises. Each must read as false, so callers need no error handling of their own.
TEST_F(WellKnownProxies, RunEmbeddedIsFalseWhenItCannotBeRead) {
  EXPECT_FALSE(core::GetRunEmbedded());  // no root object
  RecordingScriptObject root;
  RootScope scope(&root);
  // -1 is the script languages' usual number for true.
  root.Answer(bindingtest::LongValue(-1));
  EXPECT_TRUE(core::GetRunEmbedded());
  root.unknown = {u"RunEmbedded"};
  EXPECT_FALSE(core::GetRunEmbedded());
  // The name has to be known again, or the handler set next would not be what makes the read fail.
  root.unknown.clear();
  root.handlers[u"RunEmbedded"] = [](const RecordedCall&, SprValue*) {
    SprRaiseError(SprErrIllegalCall);
  };
  EXPECT_FALSE(core::GetRunEmbedded());
  // The error is swallowed inside GetRunEmbedded. Left pending, it could be taken for the failure
  // of some later call.
  EXPECT_FALSE(SprGetLastError()->pending);
}

TEST_F(WellKnownProxies, TheWindowProxysMembers) {
  RecordingScriptObject window;
  // FALSE leaves the reference with the test, so no AddRef is needed before the proxy is built on
  // a local object.
  const core::CWindowProxy proxy(&window, FALSE);
  using P = core::CWindowProxy;
  coretest::CheckMemberTable<P>(proxy, window,
                                {
                                    GET(P, WindowMode, kShort),
                                    GET_NAMED(P, XbwPageDisplayView, u"xbwPageDisplayView", kBool),
                                    GETVALUE(P, XbwWindowHandle, u"xbwWindowHandle"),
                                    PUT(P, Visible, kBool),
                                    METHOD_OMITTED(P, Panes, kObject),
                                    GET(P, Parent, kObject),
                                    GET(P, LayoutSetup, kObject),
                                    PUT(P, xbwRunAnimation, kBool),
                                    PUT(P, JointH, kBool),
                                    PUT(P, JointV, kBool),
                                    METHOD(P, xbwTrackPopupMenu, kBool),
                                    METHOD(P, ChangeVariationView, kShort, kShort, kShort, kShort),
                                    PUT(P, xbwViewStyle, kShort),
                                });
}

TEST_F(WellKnownProxies, TheRunTimesCollectionsAreTheCachedOnesWithTheirMembers) {
  RecordingScriptObject windows, documents, projects;
  RegisteredGlobal w(u"Windows", &windows), d(u"Documents", &documents), p(u"Projects", &projects);
  // Caching looks the globals up, so all three must be registered by now.
  core::CacheRunTimeCollections();
  // Taken after caching, so it includes the cache's hold. A proxy adds exactly one to this number
  // and takes it away again when the block ends.
  const LONG windowsRefs = windows.refs;
  {
    const core::CWindowsProxy windowsProxy;
    EXPECT_EQ(windowsProxy.Object(), &windows);
    EXPECT_EQ(windows.refs, windowsRefs + 1);
    coretest::CheckMemberTable<core::CWindowsProxy>(windowsProxy, windows,
                                                    {GET(core::CWindowsProxy, Current, kObject)});
    const core::CDocumentsProxy documentsProxy;
    coretest::CheckMemberTable<core::CDocumentsProxy>(documentsProxy, documents,
                                                      {GET(core::CDocumentsProxy, Count, kLong)});
    const core::CProjectsProxy projectsProxy;
    using P = core::CProjectsProxy;
    coretest::CheckMemberTable<P>(projectsProxy, projects,
                                  {
                                      METHOD(P, GetLoadedObject, kObject, kText),
                                      GET(P, SystemCurrent, kObject),
                                  });
    RecordingScriptObject system;
    // Set after the table check, because that check has SystemCurrent among its own rows.
    AnswerObject(projects, u"SystemCurrent", system);
    {
      const core::CSystemProjectProxy systemProject;
      EXPECT_EQ(systemProject.Object(), &system);
      EXPECT_EQ(systemProject.AutoRelease(), TRUE);
    }
    EXPECT_EQ(system.refs, 1);
  }
  EXPECT_EQ(windows.refs, windowsRefs);
  // The cached objects are locals of this test, so the cache must let go of them before they are
  // destroyed.
  core::ReleaseRunTimeCollections();
}

// Three failures in turn: no collection to ask, a collection that raises, and a project that is
// not live. In each case the constructor must leave an empty proxy and throw nothing.
TEST_F(WellKnownProxies, TheSystemProjectIsEmptyWhenItCannotBeReached) {
  // No Projects collection at all.
  core::ReleaseRunTimeCollections();
  {
    const core::CSystemProjectProxy none;
    EXPECT_EQ(none.Object(), nullptr);
    EXPECT_EQ(none.AutoRelease(), FALSE);
  }
  RecordingScriptObject projects, dead;
  dead.alive = false;
  RegisteredGlobal p(u"Projects", &projects);
  // The cache was emptied at the start of the test; it is filled again here, now that Projects is
  // registered.
  core::CacheRunTimeCollections();
  // The collection raises: no object, the error state clear.
  projects.handlers[u"SystemCurrent"] = [](const RecordedCall&, SprValue*) {
    SprRaiseError(SprErrTypeMismatch);
  };
  {
    const core::CSystemProjectProxy failed;
    EXPECT_EQ(failed.Object(), nullptr);
    EXPECT_EQ(failed.AutoRelease(), FALSE);
    EXPECT_FALSE(SprGetLastError()->pending);
  }
  // A project that is not live: no object, its reference given back.
  AnswerObject(projects, u"SystemCurrent", dead);
  {
    const core::CSystemProjectProxy unusable;
    EXPECT_EQ(unusable.Object(), nullptr);
  }
  // The proxy was given a reference together with the dead project and must have released it.
  EXPECT_EQ(dead.refs, 1);
  core::ReleaseRunTimeCollections();
}

// A proxy bound to a member of the document or window, and what it must
// have sent to get it.
struct BindingCase {
  // Shown in the failure trace, as the cases run through one shared loop.
  const char* what;
  bool fromWindow;
  const char16_t* member;
  DWORD flags;
  bool omittedArgument;
  // Binds a proxy and answers its object and flag.
  std::function<std::pair<IScriptObject*, BOOL>()> bind;
};

// Hides the proxy's type behind one signature, so proxies of different classes fit in one table.
// The proxy is destroyed before the function returns: the pointer serves for comparison alone, and
// the reference has already been given back when the caller looks at the counts.
template <typename Proxy>
std::function<std::pair<IScriptObject*, BOOL>()> Binder() {
  return [] {
    const Proxy proxy;
    return std::pair{proxy.Object(), proxy.AutoRelease()};
  };
}

// Three shapes of request occur. The setups, the shape information and the unit are property
// reads; Range and GetCreateShadow are methods without arguments; OLEObjects, Pages, AssistLines
// and ViewObjs are methods with one omitted argument. LayoutSetup is the one row that goes through
// the window. A new proxy of this sort needs just a row here to be covered by both tests below.
std::vector<BindingCase> BindingCases() {
  return {
      {"edit setup", false, u"EditSetup", kSprInvokeGetByName, false,
       Binder<core::CEditSetupProxy>()},
      {"input setup", false, u"InputSetup", kSprInvokeGetByName, false,
       Binder<core::CInputSetupProxy>()},
      {"layout setup", true, u"LayoutSetup", kSprInvokeGetByName, false,
       Binder<core::CLayoutSetupProxy>()},
      {"range", false, u"Range", kSprInvokeMethod, false, Binder<core::CRangeProxy>()},
      {"embedded objects", false, u"OLEObjects", kSprInvokeMethod, true,
       Binder<core::COLEObjectsProxy>()},
      {"shadow", false, u"GetCreateShadow", kSprInvokeMethod, false,
       Binder<core::CCreateShadowProxy>()},
      {"pages", false, u"Pages", kSprInvokeMethod, true, Binder<core::CPagesProxy>()},
      {"assist lines", false, u"AssistLines", kSprInvokeMethod, true,
       Binder<core::CAsLinesProxy>()},
      {"view objects", false, u"ViewObjs", kSprInvokeMethod, true, Binder<core::CViewObjsProxy>()},
      {"slide setup", false, u"SlideSetup", kSprInvokeGetByName, false,
       Binder<core::CSlideSetupProxy>()},
      {"shape information", false, u"ShapeInfo", kSprInvokeGetByName, false,
       Binder<core::CShapeInfoProxy>()},
      {"string setup", false, u"StringSetup", kSprInvokeGetByName, false,
       Binder<core::CStringSetupProxy>()},
      {"coordinate unit", false, u"CoordinateUnit", kSprInvokeGetByName, false,
       Binder<core::CCoordinateUnitProxy>()},
  };
}

TEST_F(WellKnownProxies, ComponentObjectsAreBoundThroughTheDocumentOrWindowMember) {
  RecordingScriptObject document, window, child;
  CurrentDocumentScope current(&document);
  RegisteredGlobal global(u"Window", &window);
  // Both counts are read once the scope and the global are set up, so what those hold is not
  // mistaken for a leak by a proxy.
  const LONG documentRefs = document.refs, windowRefs = window.refs;
  for (const BindingCase& c : BindingCases()) {
    SCOPED_TRACE(c.what);
    RecordingScriptObject& source = c.fromWindow ? window : document;
    // Twelve of the cases share the document, so its record must be emptied before each bind for
    // entry 0 to belong to this case.
    source.ForgetCalls();
    AnswerObject(source, c.member, child);
    const auto [object, autoRelease] = c.bind();
    EXPECT_EQ(object, &child);
    EXPECT_EQ(autoRelease, TRUE);
    ASSERT_EQ(source.calls.size(), 1u);
    EXPECT_EQ(source.calls[0].name, c.member);
    EXPECT_EQ(source.calls[0].flags, c.flags);
    // The collections are bound whole: exactly the omitted argument.
    ASSERT_EQ(source.calls[0].args.size(), c.omittedArgument ? 1u : 0u);
    if (c.omittedArgument) {
      // An omitted argument is still sent, as a value with the empty tag. A call with no arguments
      // at all would fail the size check above.
      EXPECT_EQ(source.calls[0].args[0].tag, kSprEmptyTag);
    }
    EXPECT_EQ(child.refs, 1);
    // The proxy passes through the document or window on its way to the component and may keep no
    // reference to either.
    EXPECT_EQ(document.refs, documentRefs);
    EXPECT_EQ(window.refs, windowRefs);
  }
}

TEST_F(WellKnownProxies, AnUnusableOrUnreachableObjectLeavesTheProxyEmpty) {
  RecordingScriptObject document, child;
  child.alive = false;
  for (const BindingCase& c : BindingCases()) {
    SCOPED_TRACE(c.what);
    // The window's row is left out, since this test registers no window.
    if (c.fromWindow) continue;
    {
      // Not live: empty, autoRelease kept, the reference given back.
      CurrentDocumentScope current(&document);
      AnswerObject(document, c.member, child);
      const auto [object, autoRelease] = c.bind();
      EXPECT_EQ(object, nullptr);
      // The flag stays TRUE although there is no object, so it cannot be used to tell whether the
      // binding worked; the object pointer can.
      EXPECT_EQ(autoRelease, TRUE);
      EXPECT_EQ(child.refs, 1);
      // An error of the member: empty, autoRelease clear, the error state clear.
      document.handlers[c.member] = [](const RecordedCall&, SprValue*) {
        SprRaiseError(SprErrTypeMismatch);
      };
      // The same case is bound a second time, now that the member raises where it answered before.
      const auto [failed, failedFlag] = c.bind();
      EXPECT_EQ(failed, nullptr);
      EXPECT_EQ(failedFlag, FALSE);
      EXPECT_FALSE(SprGetLastError()->pending);
    }
    // No document at all.
    const auto [none, noneFlag] = c.bind();
    // The scope above has closed, so there is no current document to ask. The result matches that
    // of a raising member: no object and a clear flag.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(noneFlag, FALSE);
  }
}

}  // namespace
