// The pages, the current page, the page setups and the slide setup: their
// binding, the walk through the page-setup collection, and their members.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CoreAppTestSupport.h"
#include "CurrentDocumentScope.h"
#include "FakeScriptObject.h"
#include "ObjectEnumerator.h"
#include "PageProxies.h"
#include "ProcessHandles.h"
#include "ProxyMemberTable.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::ArgumentsOf;
using coretest::CurrentDocumentScope;
using coretest::ObjectEnumerator;
using coretest::RegisteredGlobal;
using coretest::SentArgument;
using coretest::SentCall;
using namespace core::proxykind;

// Makes a member succeed and yet hand back no object: the handler writes an object value built
// from a null pointer. That differs from a name listed in `unknown`, where the read itself fails,
// and the tests below expect different results from the two.
void AnswerNothing(RecordingScriptObject& owner, const char16_t* name) {
  owner.handlers[name] = [](const RecordedCall&, SprValue* result) {
    shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), nullptr);
  };
}

// Links three recording objects the way the bindings walk them: the document answers "Pages" with
// `pages`, and `pages` answers "Current" with `page`. A test replaces one handler to break the
// chain at that link.
class PageProxies : public ::testing::Test {
 protected:
  PageProxies() {
    AnswerObject(document, u"Pages", pages);
    AnswerObject(pages, u"Current", page);
  }
  // The error state is shared by the process and not owned by the fixture, so an error raised on
  // purpose in one test would otherwise still be there for the next.
  void TearDown() override { SprClearErrorState(); }

  // As fixture members these outlive the proxies, which are locals of the test bodies. Each object
  // starts with one reference of its own, so a count of 1 means that nobody else holds it.
  RecordingScriptObject document, pages, page;
};

// A default-constructed page proxy binds itself in its constructor. The test follows that walk
// through the recorded calls and then uses the reference counts to tell what the proxy keeps from
// what it merely passed through.
TEST_F(PageProxies, TheCurrentPageIsTheCurrentOfTheWholePageCollection) {
  {
    // The document has to be current before the proxy is constructed, because the constructor does
    // the lookup and the accessors below just show its result.
    CurrentDocumentScope current(&document);
    const core::CPageProxy proxy;
    EXPECT_EQ(proxy.Object(), &page);
    EXPECT_EQ(proxy.AutoRelease(), TRUE);
    // Asking for "Pages" with its argument omitted gives the whole collection and not a single
    // page, which is why "Current" can be read from the answer.
    coretest::ExpectOnlyCallWithOmittedArgument(document, u"Pages");
    ASSERT_EQ(pages.calls.size(), 1u);
    EXPECT_EQ(pages.calls[0].name, u"Current");
    // Here "Current" is read as a property. The pane collection has a member of the same name that
    // is called as a method, so the two flags must not be swapped.
    EXPECT_EQ(pages.calls[0].flags, kSprInvokeGetByName);
    EXPECT_EQ(pages.refs, 1);  // the temporary page collection is gone
    // One reference is the object's own and one belongs to the live proxy; after the block the
    // proxy's is gone and the count is back to 1.
    EXPECT_EQ(page.refs, 2);
  }
  EXPECT_EQ(page.refs, 1);
}

// Tells two kinds of empty proxy apart. When the last read succeeds and gives no object,
// autoRelease stays TRUE; when a step on the way raises, the binding swallows the error and
// autoRelease ends as FALSE. Neither may leave an error behind.
TEST_F(PageProxies, APageProxyOnADocumentWithoutPagesStaysEmptyWithoutAnError) {
  struct Case {
    const char* what;
    bool documentOpen;
    std::function<void()> arrange;
    BOOL autoRelease;
  };
  // The rows run in this order on the same objects and nothing is reset between them, so changes
  // add up. That does no harm here: the second row cuts the chain before `pages` is reached, and
  // the third has no current document at all.
  const Case cases[] = {
      {"no current page", true, [&] { AnswerNothing(pages, u"Current"); }, TRUE},
      // "Current" of the empty collection proxy raises, which the binding
      // catches, clearing autoRelease.
      {"no page collection", true, [&] { AnswerNothing(document, u"Pages"); }, FALSE},
      {"no document", false, [] {}, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    // The pointer makes the scope optional for each row. It is declared before the proxy, so the
    // proxy is destroyed first, while the document is still current.
    std::unique_ptr<CurrentDocumentScope> current;
    if (c.documentOpen) current = std::make_unique<CurrentDocumentScope>(&document);
    const core::CPageProxy proxy;
    EXPECT_EQ(proxy.Object(), nullptr);
    EXPECT_EQ(proxy.AutoRelease(), c.autoRelease);
    // Both the flag and the number are checked, since a caught error that left its number behind
    // could be mistaken for a new one by later code.
    EXPECT_FALSE(SprGetLastError()->pending);
    EXPECT_EQ(SprGetLastError()->number, 0);
    // Checked while the page proxy is still alive: the temporary collection has let go of `pages`
    // on the failing paths too.
    EXPECT_EQ(pages.refs, 1);
  }
}

// Covers the constructor that takes an object from the caller. `Item` returns a pointer that
// already carries a reference, and the page proxy takes that reference over without adding
// another.
TEST_F(PageProxies, APageFromTheCollectionsItemIsHeldWithTheCallersReference) {
  RecordingScriptObject second;
  AnswerObject(pages, u"Item", second);
  CurrentDocumentScope current(&document);
  {
    const core::CPagesProxy collection;
    const core::CPageProxy chosen(collection.Item(shared::ScriptArg::InitLong(2)));
    EXPECT_EQ(chosen.Object(), &second);
    // The count is the object's own reference plus the one from `Item`. A proxy that added its own
    // would show 3 here and leave 1 too many after the block.
    EXPECT_EQ(second.refs, 2);
  }
  EXPECT_EQ(second.refs, 1);
}

// First checks the arguments that reach the collection, by order, type and value, then compares
// how the page and the document convert the same numeric answer.
TEST_F(PageProxies, PageMembersSendTheCallersPagesAsBuiltAndAPageReadsGifValuesAs32Bits) {
  CurrentDocumentScope current(&document);
  const core::CPagesProxy collection;
  // The three page arguments have different types on purpose: short -7, long 12 and double 3.0. A
  // call that swapped two of them, or converted one to a common type, would not match the expected
  // list.
  const shared::ScriptArg first = shared::ScriptArg::InitShort(-7);
  const shared::ScriptArg last = shared::ScriptArg::InitLong(12);
  const shared::ScriptArg destination = shared::ScriptArg::InitDouble(3.0);
  // Each row gives the member name, the invoke flag, the call to make and the arguments expected
  // in the caller's order. The count 70000 in the Delete row does not fit 16 bits, so it also
  // shows that this parameter travels as a 32-bit value.
  const SentCall cases[] = {
      {u"Delete",
       kSprInvokeMethod,
       [&] { collection.Delete(first, int32_t{70000}, true); },
       {{kSprTypeShort, -7}, {kSprTypeLong, 70000}, {kSprTypeBoolean, 1}}},
      {u"Copy",
       kSprInvokeMethod,
       [&] { collection.Copy(destination, first, last, false, int32_t{4}); },
       {{kSprTypeDouble, 3},
        {kSprTypeShort, -7},
        {kSprTypeLong, 12},
        {kSprTypeBoolean, 0},
        {kSprTypeLong, 4}}},
      {u"Insert",
       kSprInvokeMethod,
       [&] { collection.Insert(last, int32_t{2}); },
       {{kSprTypeLong, 12}, {kSprTypeLong, 2}}},
      {u"Move",
       kSprInvokeMethod,
       [&] { collection.Move(destination, first, last); },
       {{kSprTypeDouble, 3}, {kSprTypeShort, -7}, {kSprTypeLong, 12}}},
  };
  for (const SentCall& c : cases) coretest::ExpectSent(pages, c);
  // 70000 is a page's width; the document's member of that name is 16-bit.
  const core::CPageProxy shown;
  // The answer is set once the proxy is bound, and 70000 must come back unchanged. Cut to 16 bits
  // it would read 4464.
  page.Answer(bindingtest::LongValue(70000));
  EXPECT_EQ(shown.GetAGifWidth(), 70000);
  document.Answer(bindingtest::LongValue(70000));
  const core::CDocumentProxy drawing;
  try {
    drawing.GetAGifWidth();
    ADD_FAILURE() << "the document's 16-bit width took 70000";
  } catch (const CSprException& e) {
    // A signed 16-bit result ends at 32767, so 70000 must raise the overflow error and not return
    // a shortened number.
    EXPECT_EQ(e.Number(), SprErrOverflow);
  }
}

// Runs the member tables over both proxies. In a row the result kind comes first and the argument
// kinds follow, so Delete returns nothing and takes any value, a long and a boolean, as in the
// call list of the test before.
TEST_F(PageProxies, MembersOfThePagesAndThePage) {
  CurrentDocumentScope current(&document);
  const core::CPagesProxy collection;
  const core::CPageProxy shown;
  // Both proxies must be bound before this line, since the page is found through the "Current"
  // handler. Left in place, that handler would go on answering `page` when the table checks
  // `Current` itself.
  pages.handlers.clear();
  using C = core::CPagesProxy;
  coretest::CheckMemberTable<C>(collection, pages,
                                {
                                    METHOD(C, Item, kObject, kAny),
                                    GET(C, Current, kObject),
                                    METHOD(C, Insert, kNone, kAny, kLong),
                                    METHOD(C, Delete, kNone, kAny, kLong, kBool),
                                    METHOD(C, Move, kNone, kAny, kAny, kAny),
                                    METHOD(C, Copy, kNone, kAny, kAny, kAny, kBool, kLong),
                                });
  using P = core::CPageProxy;
  // The AGif members are listed as long, which matches the 32-bit width read above. Changing a
  // kind here means the proxy's own conversion has to change with it.
  coretest::CheckMemberTable<P>(shown, page,
                                {
                                    GET(P, InputPlane, kText),
                                    PUT(P, InputPlane, kText),
                                    GET(P, ViewPlane, kText),
                                    PUT(P, ViewPlane, kText),
                                    GET(P, SelectPlane, kText),
                                    PUT(P, SelectPlane, kText),
                                    GET(P, ViewBackPages, kText),
                                    PUT(P, ViewBackPages, kText),
                                    GET(P, Index, kShort),
                                    GET(P, DrawAssistLineGroup, kLong),
                                    METHOD(P, DrawAssistLineGroupNumber, kNone, kBool, kShort),
                                    GET(P, AGifWidth, kLong),
                                    GET(P, AGifHeight, kLong),
                                    GET(P, AGifXPOS, kLong),
                                    GET(P, AGifYPOS, kLong),
                                    GET(P, AGifDelay, kLong),
                                });
}

// Goes from binding to reading bytes, then to a failed read into the same holder, then through the
// member table, and ends with a proxy built when no document is current.
TEST_F(PageProxies, ThePageSetupIsTheDocumentsThroughItsPath) {
  RecordingScriptObject setup;
  AnswerObject(document, u"PageSetup", setup);
  {
    CurrentDocumentScope current(&document);
    const core::CPageSetupProxy proxy;
    EXPECT_EQ(proxy.Object(), &setup);
    EXPECT_EQ(proxy.AutoRelease(), TRUE);
    // A single read of the document is enough: there is no collection in between, as there is for
    // the current page.
    ASSERT_EQ(document.calls.size(), 1u);
    EXPECT_EQ(document.calls[0].name, u"PageSetup");
    EXPECT_EQ(document.calls[0].flags, kSprInvokeGetByName);
    // Its settings as a byte block, handed to the caller's holder.
    setup.handlers[u"xbwBinaryData"] = [](const RecordedCall&, SprValue* result) {
      // The length is passed explicitly because the third byte is zero. Taken as a C string the
      // block would end after 0x10 and 0x20, and the 0xFF behind the zero would be lost.
      SprValueFromBytes(result, "\x10\x20\x00\xFF", 4);
    };
    shared::CScriptBuffer bytes;
    proxy.GetxbwBinaryData(bytes);
    EXPECT_EQ(coretest::Bytes(bytes.Data(), bytes.Data() + bytes.Length()),
              (coretest::Bytes{0x10, 0x20, 0x00, 0xFF}));
    // An answer that is no byte block is the type mismatch; the holder's
    // earlier bytes are gone and it holds nothing.
    setup.Answer(bindingtest::TextValue(u"not bytes"));
    // The byte handler has to go, or it would keep answering this name and the text set as the
    // general answer would never be read.
    setup.handlers.clear();
    try {
      proxy.GetxbwBinaryData(bytes);
      ADD_FAILURE() << "text went into the byte holder";
    } catch (const CSprException& e) {
      EXPECT_EQ(e.Number(), SprErrTypeMismatch);
    }
    // The type mismatch was raised on purpose. It is cleared here because the end of the test
    // expects that no error is pending.
    SprClearErrorState();
    EXPECT_EQ(bytes.Length(), 0u);
    EXPECT_EQ(bytes.Data(), nullptr);
    using P = core::CPageSetupProxy;
    // The table relies on the handlers having been cleared above, so that `xbwBinaryData` gets the
    // table's answer and not the fixed four bytes.
    coretest::CheckMemberTable<P>(proxy, setup,
                                  {
                                      GET(P, Name, kText),
                                      GETVALUE(P, TextDrawingStyle, u"TextDrawingStyle"),
                                      PUT(P, TextDrawingStyle, kAny),
                                      GET(P, xbwDialogMarginUnit, kShort),
                                      PUT(P, xbwDialogMarginUnit, kShort),
                                      GET(P, xbwDialogCharSizeUnit, kShort),
                                      PUT(P, xbwDialogCharSizeUnit, kShort),
                                      GET(P, xbwDialogSpacingUnit, kShort),
                                      PUT(P, xbwDialogSpacingUnit, kShort),
                                      GETBYTES(P, xbwBinaryData),
                                  });
  }
  // The block has ended both the proxy and the scope, so the setup is back at its own reference
  // and there is no current document for the next proxy.
  EXPECT_EQ(setup.refs, 1);
  // Without a document the path names nothing.
  const core::CPageSetupProxy none;
  EXPECT_EQ(none.Object(), nullptr);
  EXPECT_FALSE(SprGetLastError()->pending);
}

// The page setup is bound through its path, which reports a failed read
// itself (once, as the general message) and leaves the proxy empty; the
// slide setup, bound through the document proxy, stays silent.
class PageSetupPath : public coretest::CoreTest {};

TEST_F(PageSetupPath, AFailedReadIsReportedOnceWhereTheSlideSetupStaysSilent) {
  RecordingScriptObject document;
  // Names listed here make the read fail, where AnswerNothing would let it succeed without an
  // object. Both names are listed so that the two proxies meet the same failure and differ just in
  // how they report it.
  document.unknown = {u"PageSetup", u"SlideSetup"};
  CurrentDocumentScope current(&document);
  const core::CPageSetupProxy setup;
  EXPECT_EQ(setup.Object(), nullptr);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"general"});
  // Emptied between the two proxies, so that a message found afterwards could have come from
  // nothing but the slide setup.
  boxes.clear();
  const core::CSlideSetupProxy slides;
  EXPECT_EQ(slides.Object(), nullptr);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(SprGetLastError()->pending);
  // Both proxies are still alive at this point, so the count also shows that an empty proxy keeps
  // no hold on the document it was looked up in.
  EXPECT_EQ(document.refs, 2);  // its own and the current document's
}

// The slide setup is declared first and the proxy last. Locals are destroyed in reverse order, so
// the proxy gives its reference back while the object still exists.
TEST_F(PageProxies, TheSlideSetupsMembers) {
  RecordingScriptObject slides;
  AnswerObject(document, u"SlideSetup", slides);
  CurrentDocumentScope current(&document);
  const core::CSlideSetupProxy proxy;
  using P = core::CSlideSetupProxy;
  // Members with a GET row and no PUT row, such as `IsSlideMode`, `DisplayType`, `EffectCount` and
  // `Gradation`, are checked for reading alone. `EnterSlideMode` answers a boolean and takes a
  // short, while `EffectName` turns a long into text.
  coretest::CheckMemberTable<P>(proxy, slides,
                                {
                                    GET(P, BackgroundColor, kLong),
                                    PUT(P, BackgroundColor, kLong),
                                    GET(P, IsSlideMode, kBool),
                                    GET(P, InputMode, kLong),
                                    PUT(P, InputMode, kLong),
                                    GET(P, DisplayType, kLong),
                                    GET(P, EffectType, kLong),
                                    PUT(P, EffectType, kLong),
                                    GET(P, EffectFramesCount, kLong),
                                    PUT(P, EffectFramesCount, kLong),
                                    GET(P, EffectCompleteTime, kLong),
                                    PUT(P, EffectCompleteTime, kLong),
                                    GET(P, EffectCount, kLong),
                                    GET(P, MarkerType, kLong),
                                    PUT(P, MarkerType, kLong),
                                    GET(P, MarkerSize, kLong),
                                    PUT(P, MarkerSize, kLong),
                                    GET(P, MarkerColor, kLong),
                                    PUT(P, MarkerColor, kLong),
                                    GET(P, BackgroundType, kLong),
                                    PUT(P, BackgroundType, kLong),
                                    GET(P, Gradation, kObject),
                                    GET(P, BitmapArrangeType, kLong),
                                    PUT(P, BitmapArrangeType, kLong),
                                    GET(P, BitmapPathName, kText),
                                    PUT(P, BitmapPathName, kText),
                                    GET(P, BaseColorWhite, kBool),
                                    PUT(P, BaseColorWhite, kBool),
                                    GET(P, xbwRunAnimation, kBool),
                                    PUT(P, xbwRunAnimation, kBool),
                                    METHOD(P, EnterSlideMode, kBool, kShort),
                                    METHOD(P, ExitSlideMode, kBool),
                                    METHOD(P, EffectName, kText, kLong),
                                    METHOD(P, xbwEffectNumberToDefine, kLong, kLong),
                                    METHOD(P, ApplyNow, kNone),
                                });
}

// The process-wide page-setup collection, made by the macro engine.
class PageSetupCollection : public ::testing::Test {
 protected:
  // Stands in for the engine's object creation. The collection is handed out for this one class
  // name; for another name the result is left as it came, so a proxy asking for the wrong class
  // would not get this object.
  PageSetupCollection() {
    engine.handlers[u"CreateObject"] = [this](const RecordedCall& call, SprValue* result) {
      if (bindingtest::TextOf(call.args.at(0)) == u"Bw.DrawingPageSetups.2") {
        collection.ToObjectValue(result);
      }
    };
  }
  // The process keeps its own reference to the collection after the proxies are gone. It must be
  // dropped here, before the fixture's members are destroyed, or the next test would meet a handle
  // to an object that no longer exists.
  void TearDown() override {
    core::ReleaseProcessHandles();
    SprClearErrorState();
  }

  RecordingScriptObject engine, collection;
  // Declared after `engine` because it takes its address, and so destroyed before it: the global
  // name never outlives the object it points to.
  RegisteredGlobal global{u"MacroEngine", &engine};
};

// The first `Next` asks the collection for an enumerator and fetches once; the second keeps that
// enumerator and fetches again. So `asked` stays at 1 while `fetches` goes from 1 to 2, and
// reaching the end does not start the walk over.
TEST_F(PageSetupCollection, AnEmptyCollectionEndsAtOnceAndAsksTheSameEnumeratorAgain) {
  ObjectEnumerator enumerator({});
  enumerator.ServeFrom(collection);
  {
    core::CPageSetupsProxy setups;
    EXPECT_EQ(setups.Object(), &collection);
    EXPECT_EQ(setups.Next(), nullptr);
    EXPECT_EQ(enumerator.asked, 1);
    EXPECT_EQ(enumerator.fetches, 1);
    EXPECT_EQ(setups.Next(), nullptr);
    EXPECT_EQ(enumerator.asked, 1);
    EXPECT_EQ(enumerator.fetches, 2);
    EXPECT_EQ(collection.refs, 3);  // its own, the process's and the proxy's
  }
  // The proxy held the enumerator between the calls and gave it back when it was destroyed.
  EXPECT_EQ(enumerator.refs, 1u);
  // The proxy's reference is gone but the process's remains, 3 less 1, until TearDown releases the
  // process handles.
  EXPECT_EQ(collection.refs, 2);
}

TEST_F(PageSetupCollection, ACollectionOfTwoGivesBothInOrderAddRefd) {
  RecordingScriptObject first, second;
  ObjectEnumerator enumerator({&first, &second});
  enumerator.ServeFrom(collection);
  core::CPageSetupsProxy setups;
  // `Next` returns bare pointers that each carry a reference for the caller, so the test has to
  // release them itself.
  IScriptObject* a = setups.Next();
  IScriptObject* b = setups.Next();
  EXPECT_EQ(a, &first);
  EXPECT_EQ(b, &second);
  EXPECT_EQ(first.refs, 2);
  EXPECT_EQ(second.refs, 2);
  EXPECT_EQ(setups.Next(), nullptr);
  a->Release();
  b->Release();
  // The proxy and the enumerator are still alive here, so the counts show that neither keeps a
  // hold on an object already handed out.
  EXPECT_EQ(first.refs, 1);
  EXPECT_EQ(second.refs, 1);
}

TEST_F(PageSetupCollection, TheCollectionsMembersTakeOneText) {
  const core::CPageSetupsProxy setups;
  using P = core::CPageSetupsProxy;
  // The proxy binds through the fixture's engine, and no enumerator is needed because `Next` is
  // not called. The results differ although the argument is the same: objects from `Item` and
  // `Add`, a boolean from `Delete`, longs from `Load` and `Save`.
  coretest::CheckMemberTable<P>(setups, collection,
                                {
                                    METHOD(P, Item, kObject, kText),
                                    METHOD(P, Add, kObject, kText),
                                    METHOD(P, Delete, kBool, kText),
                                    METHOD(P, Load, kLong, kText),
                                    METHOD(P, Save, kLong, kText),
                                });
}

}  // namespace
