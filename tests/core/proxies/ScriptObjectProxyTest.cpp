// The proxy base classes: holding and releasing objects, the document and
// window proxies' own references, and walking a collection.
#include <gtest/gtest.h>

#include <vector>

#include "CurrentDocument.h"
#include "FakeScriptObject.h"
#include "ObjectEnumerator.h"
#include "RecordingScriptObject.h"
#include "ScriptObjectProxy.h"

namespace {

using bindingtest::RecordingScriptObject;
using coretest::ObjectEnumerator;
using coretest::RegisteredGlobal;

TEST(ScriptObjectProxy, AProxyKeepsAUsableObjectAndReleasesOnlyWhatItOwns) {
  RecordingScriptObject live, dead;
  dead.alive = false;
  struct Case {
    const char* what;
    RecordingScriptObject* object;
    BOOL autoRelease;
    bool held;
    LONG refsAfter;  // after a reference was handed over and the proxy ended
  };
  // Each case starts at a count of 1 and is raised to 2 by the reference handed over. An owning
  // proxy brings it back to 1, whether or not the object was live; a borrowing one leaves it at 2.
  const Case cases[] = {
      {"owned", &live, TRUE, true, 1},
      {"borrowed", &live, FALSE, false, 2},
      {"owned, not live", &dead, TRUE, false, 1},
      {"borrowed, not live", &dead, FALSE, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.object->AddRef();
    {
      core::CScriptObjectProxy proxy;
      EXPECT_TRUE(proxy.IsNull());
      // A new proxy is set to release what it holds; InitFromObject replaces this flag along with
      // the object.
      EXPECT_EQ(proxy.AutoRelease(), TRUE);
      proxy.InitFromObject(c.object, c.autoRelease);
      EXPECT_EQ(proxy.Object(), c.object->alive ? c.object : nullptr);
      EXPECT_EQ(proxy.AutoRelease(), c.autoRelease);
    }
    EXPECT_EQ(c.object->refs, c.refsAfter);
    // Undoes the reference left over by the borrowed cases, so the next case starts from 1 again.
    c.object->refs = 1;
  }
  IScriptObject* slot = nullptr;
  // An empty slot is allowed and gives 0. For a filled slot the result is the count that remains
  // after the release, here 1, and the slot is set to null so that it cannot be released twice.
  EXPECT_EQ(core::ReleaseAndClearInterface(slot), 0u);
  live.AddRef();
  slot = &live;
  EXPECT_EQ(core::ReleaseAndClearInterface(slot), 1u);
  EXPECT_EQ(slot, nullptr);
}

TEST(ScriptObjectProxy, TheDocumentProxyBindsTheGlobalDocumentAndOwnsThatReference) {
  RecordingScriptObject document;
  RegisteredGlobal global(u"Document", &document);
  // Read after the registration, so a reference held by the registration itself does not matter to
  // the comparison.
  const LONG before = document.refs;
  {
    core::CDocumentProxy proxy;
    EXPECT_EQ(proxy.Object(), &document);
    // The two flags are separate. The proxy took this reference itself while binding and gives it
    // back at its end, although AutoRelease is FALSE.
    EXPECT_EQ(proxy.OwnsReference(), TRUE);
    EXPECT_EQ(proxy.AutoRelease(), FALSE);
    EXPECT_EQ(document.refs, before + 1);
  }
  EXPECT_EQ(document.refs, before);
  // Not live: no object, and the reference the binding took is given back.
  document.alive = false;
  {
    core::CDocumentProxy proxy;
    EXPECT_TRUE(proxy.IsNull());
  }
  EXPECT_EQ(document.refs, before);
}

TEST(ScriptObjectProxy, ADocumentProxyWithoutADocumentHoldsNothingAndItsMembersRaise) {
  core::CDocumentProxy none;
  EXPECT_TRUE(none.IsNull());
  try {
    // The call fails in the proxy itself, since there is no object to pass it to.
    none.GetNormalPageNumber();
    ADD_FAILURE() << "no exception";
  } catch (CException* e) {
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(COleException)));
    // The value is E_UNEXPECTED. m_sc is signed, so it is cast before it is compared with the
    // unsigned constant.
    EXPECT_EQ(static_cast<uint32_t>(static_cast<COleException*>(e)->m_sc), 0x8000FFFFu);
    // MFC exceptions are thrown by pointer, and the handler that ends them has to free them with
    // Delete.
    e->Delete();
  }
}

TEST(ScriptObjectProxy, ABorrowedDocumentKeepsItsReferenceCount) {
  RecordingScriptObject document;
  {
    core::CDocumentProxy borrowed(&document, FALSE);
    EXPECT_EQ(borrowed.Object(), &document);
    // A second borrower of the same object: neither proxy adds a reference or releases one, so the
    // count is still 1 after both have ended.
    core::CWindowProxy window(&document, FALSE);
    EXPECT_EQ(window.Object(), &document);
  }
  EXPECT_EQ(document.refs, 1);
  // Given with its reference: released when the proxy ends.
  document.AddRef();
  { core::CDocumentProxy owned(&document, TRUE); }
  EXPECT_EQ(document.refs, 1);
}

TEST(ScriptObjectProxy, TheWindowProxyBindsTheGlobalWindow) {
  RecordingScriptObject window;
  RegisteredGlobal global(u"Window", &window);
  const LONG before = window.refs;
  {
    core::CWindowProxy proxy;
    EXPECT_EQ(proxy.Object(), &window);
  }
  // The proxy takes a reference through the global name and returns it when it ends, so the count
  // is back where it was.
  EXPECT_EQ(window.refs, before);
}

TEST(ScriptObjectProxy, ACollectionIsWalkedThroughItsEnumeratorTakenOnTheFirstFetch) {
  RecordingScriptObject collection, first, second;
  ObjectEnumerator enumerator({&first, &second});
  enumerator.ServeFrom(collection);
  {
    collection.AddRef();  // the reference the proxy takes over
    core::CScriptCollectionProxy proxy(&collection);
    // The caller gets a reference of its own and releases it below. Asking for the enumerator does
    // not move the walk: the first Next still gives the first object.
    IUnknown* newEnum = proxy.GetNewEnum();
    EXPECT_EQ(newEnum, &enumerator);
    newEnum->Release();
    IScriptObject* item = proxy.Next();
    EXPECT_EQ(item, &first);
    item->Release();
    item = proxy.Next();
    EXPECT_EQ(item, &second);
    item->Release();
    EXPECT_EQ(proxy.Next(), nullptr);
    // One reference is the enumerator's own and one is the proxy's. Reaching the end of the walk
    // does not release it; that happens when the proxy ends.
    EXPECT_EQ(enumerator.refs, 2u);  // the proxy's enumerator holds it
  }
  EXPECT_EQ(enumerator.refs, 1u);
  EXPECT_EQ(collection.refs, 1);
  EXPECT_EQ(first.refs, 1);
  EXPECT_EQ(second.refs, 1);
}

TEST(ScriptObjectProxy, AResetCollectionWalkStartsAgainWithTheSameEnumerator) {
  RecordingScriptObject collection, first, second;
  ObjectEnumerator enumerator({&first, &second});
  enumerator.ServeFrom(collection);
  {
    collection.AddRef();
    core::CScriptCollectionProxy proxy(&collection);
    // Before the walk there is nothing to reset.
    proxy.Reset();
    EXPECT_EQ(enumerator.resets, 0);
    // The reset follows the second object, so the third fetch has to give the first one again and
    // not the end of the walk.
    for (IScriptObject* expected : {&first, &second, &first}) {
      IScriptObject* item = proxy.Next();
      EXPECT_EQ(item, expected);
      if (item) item->Release();
      if (expected == &second) proxy.Reset();
    }
    // Only the reset made during the walk reached the enumerator; the early one had no enumerator
    // to go to.
    EXPECT_EQ(enumerator.resets, 1);
    EXPECT_EQ(enumerator.asked, 1);  // the one enumerator kept
  }
  EXPECT_EQ(enumerator.refs, 1u);
  EXPECT_EQ(first.refs, 1);
}

TEST(ScriptObjectProxy, ANullMemberEndsTheCollectionWalk) {
  RecordingScriptObject collection, first, second;
  // The null stands between two objects, so a walk that skipped it would return the second one.
  ObjectEnumerator enumerator({&first, nullptr, &second});
  enumerator.ServeFrom(collection);
  {
    collection.AddRef();
    core::CScriptCollectionProxy proxy(&collection);
    IScriptObject* item = proxy.Next();
    EXPECT_EQ(item, &first);
    if (item) item->Release();
    EXPECT_EQ(proxy.Next(), nullptr);
  }
  // No reference to the object behind the null was left outstanding.
  EXPECT_EQ(second.refs, 1);
  EXPECT_EQ(enumerator.refs, 1u);
}

}  // namespace
