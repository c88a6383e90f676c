// The document's object getters: the application's shared objects lent to
// the document that asks last, the document's own sub-objects, and what a
// new document takes from the application (page setup, slide setup).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "AppFixture.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/AsLines.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/CoordinateUnit.h"
#include "DocumentMemberCalls.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "interaction/DropTargetHelper.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/OleObjects.h"
#include "objectmodel/PageSetup.h"
#include "objectmodel/Pages.h"
#include "objectmodel/Range.h"
#include "objectmodel/SlideSetup.h"
#include "objectmodel/attributes/StringSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "objectmodel/ViewObjs.h"
#include "zidu/Exceptions.h"

namespace {

// Drops the test's reference through InternalRelease, as the document is reference counted and
// must not be deleted directly.
struct ReleaseSubObjectsDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using SubObjectsDocPtr = std::unique_ptr<CDravDoc, ReleaseSubObjectsDoc>;

// Runs InitializeData as well as the constructor, because the constructor alone leaves parts such
// as the item container unmade. Tests that look at the state before that step create the document
// themselves.
SubObjectsDocPtr NewSubObjectsDocument() {
  SubObjectsDocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// A getter of the document and the document its object names.
struct SubObjectGetter {
  // Shown through SCOPED_TRACE, so a failure inside a loop over the getters tells which one it
  // was.
  const char* name;
  std::function<void*(CDravDoc*)> get;
  // Casts the untyped pointer back to the type its getter returned, so it may be given only a
  // pointer that came from the same entry's get.
  std::function<CDravDoc*(void*)> boundTo;
};

// The setup, style and attribute objects keep their document as the
// services they ask of it.
CDravDoc* BoundDocument(CDravDoc* document) { return document; }
// Goes from the interface back to the whole document, which is valid because the objects in these
// tests are bound to a CDravDoc. The cast also adjusts the address where the interface is not at
// the start of the document, so the result can be compared with doc.get(); null stays null.
CDravDoc* BoundDocument(ISetupDocument* document) { return static_cast<CDravDoc*>(document); }
CDravDoc* BoundDocument(IAttributeDocument* document) { return static_cast<CDravDoc*>(document); }

// Builds an entry from a getter without arguments. T is deduced from the getter, so the cast to
// void* and the cast back use the same type, and the type of T's m_pDocument picks the matching
// BoundDocument overload.
template <typename T>
SubObjectGetter MakeSubObjectGetter(const char* name, T* (CDravDoc::*getter)()) {
  return {name, [getter](CDravDoc* doc) -> void* { return (doc->*getter)(); },
          [](void* object) { return BoundDocument(static_cast<T*>(object)->m_pDocument); }};
}

// Lists the getters whose object belongs to the application and is rebound on each request.
// GetBorder takes an index and so does not fit MakeSubObjectGetter; its entry is written out. A
// new shared getter added here is covered by both the binding test and the distinctness test.
const std::vector<SubObjectGetter>& SharedGetters() {
  static const std::vector<SubObjectGetter> getters = {
      MakeSubObjectGetter("InputSetup", &CDravDoc::GetInputSetup),
      MakeSubObjectGetter("EditSetup", &CDravDoc::GetEditSetup),
      MakeSubObjectGetter("Interior", &CDravDoc::GetInterior),
      MakeSubObjectGetter("ChangeInterior", &CDravDoc::GetChangeInterior),
      MakeSubObjectGetter("SearchInterior", &CDravDoc::GetSearchInterior),
      MakeSubObjectGetter("ReplaceInterior", &CDravDoc::GetReplaceInterior),
      MakeSubObjectGetter("DotAppearance", &CDravDoc::GetDotAppearance),
      MakeSubObjectGetter("ArrowStyle", &CDravDoc::GetArrowStyle),
      MakeSubObjectGetter("MLineSetup", &CDravDoc::GetMLineSetup),
      MakeSubObjectGetter("ChangeBorder", &CDravDoc::GetChangeBorder),
      MakeSubObjectGetter("ChangeDotAppearance", &CDravDoc::GetChangeDotAppearance),
      MakeSubObjectGetter("ChangeArrowStyle", &CDravDoc::GetChangeArrowStyle),
      MakeSubObjectGetter("ChangeMLineSetup", &CDravDoc::GetChangeMLineSetup),
      MakeSubObjectGetter("GetAtrMLineSetup", &CDravDoc::GetAtrMLineSetup),
      MakeSubObjectGetter("SearchBorder", &CDravDoc::GetSearchBorder),
      MakeSubObjectGetter("ReplaceBorder", &CDravDoc::GetReplaceBorder),
      MakeSubObjectGetter("SearchDotAppearance", &CDravDoc::GetSearchDotAppearance),
      MakeSubObjectGetter("ReplaceDotAppearance", &CDravDoc::GetReplaceDotAppearance),
      MakeSubObjectGetter("CharStyle", &CDravDoc::GetCharStyle),
      MakeSubObjectGetter("ChangeCharStyle", &CDravDoc::GetChangeCharStyle),
      MakeSubObjectGetter("TextFrameStyle", &CDravDoc::GetTextFrameStyle),
      MakeSubObjectGetter("ChangeTextFrameStyle", &CDravDoc::GetChangeTextFrameStyle),
      MakeSubObjectGetter("StringSetup", &CDravDoc::GetStringSetup),
      {"Border", [](CDravDoc* doc) -> void* { return doc->GetBorder(1); },
       [](void* object) { return BoundDocument(static_cast<CBorder*>(object)->m_pDocument); }},
  };
  return getters;
}

// Lists the getters whose object belongs to one document. The range and the drop handler are
// written out because they tell their document through GetDocument() instead of a public
// m_pDocument.
const std::vector<SubObjectGetter>& OwnGetters() {
  static const std::vector<SubObjectGetter> getters = {
      MakeSubObjectGetter("PageSetup", &CDravDoc::GetPageSetup),
      MakeSubObjectGetter("ShapeInfo", &CDravDoc::GetShapeInfo),
      MakeSubObjectGetter("SlideSetup", &CDravDoc::GetSlideSetup),
      MakeSubObjectGetter("OLEObjects", &CDravDoc::GetOLEObjects),
      MakeSubObjectGetter("ViewObjs", &CDravDoc::GetViewObjs),
      MakeSubObjectGetter("AssistLines", &CDravDoc::GetAssistLines),
      MakeSubObjectGetter("Pages", &CDravDoc::GetPages),
      MakeSubObjectGetter("CoordinateUnit", &CDravDoc::GetCoordinateUnit),
      {"Range", [](CDravDoc* doc) -> void* { return doc->GetRange(); },
       [](void* object) { return static_cast<CRange*>(object)->GetDocument(); }},
      {"DropHandler", [](CDravDoc* doc) -> void* { return doc->GetDropHandler(); },
       [](void* object) { return static_cast<CDropTargetHelper*>(object)->GetDocument(); }},
  };
  return getters;
}

class DravDocSubObjectsTest : public AppTest {};

// Asks through A and then through B. The order matters, as the request itself moves the binding: a
// pointer kept from an earlier request follows whichever document asked last, so code working for
// A has to fetch the object again after B has used it.
TEST_F(DravDocSubObjectsTest, SharedObjectsAreOneInstanceBoundToTheDocumentThatAskedLast) {
  SubObjectsDocPtr a = NewSubObjectsDocument();
  SubObjectsDocPtr b = NewSubObjectsDocument();
  for (const SubObjectGetter& getter : SharedGetters()) {
    SCOPED_TRACE(getter.name);
    void* fromA = getter.get(a.get());
    ASSERT_NE(fromA, nullptr);
    EXPECT_EQ(getter.boundTo(fromA), a.get());
    void* fromB = getter.get(b.get());
    EXPECT_EQ(fromB, fromA);
    // The object fetched through A now acts on B.
    EXPECT_EQ(getter.boundTo(fromA), b.get());
  }
}

TEST_F(DravDocSubObjectsTest, EverySharedRoleIsItsOwnObject) {
  SubObjectsDocPtr doc = NewSubObjectsDocument();
  std::set<void*> objects;
  // A set keeps one copy of equal pointers, so two roles sharing an object would make it smaller
  // than the list of getters.
  for (const SubObjectGetter& getter : SharedGetters()) objects.insert(getter.get(doc.get()));
  EXPECT_EQ(objects.size(), SharedGetters().size());

  // Distinct addresses alone would not show separate state, so a colour written in the change role
  // is looked for in the current and the search role, which must keep their default.
  doc->GetChangeBorder()->m_color = 0x123456;
  EXPECT_EQ(doc->GetBorder(1)->m_color, CBorder::kDefaultColor);
  EXPECT_EQ(doc->GetSearchBorder()->m_color, CBorder::kDefaultColor);
}

TEST_F(DravDocSubObjectsTest, OwnSubObjectsAreMadeOncePerDocumentAndBoundToIt) {
  SubObjectsDocPtr a = NewSubObjectsDocument();
  SubObjectsDocPtr b = NewSubObjectsDocument();
  for (const SubObjectGetter& getter : OwnGetters()) {
    SCOPED_TRACE(getter.name);
    void* first = getter.get(a.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getter.get(a.get()), first);
    EXPECT_EQ(getter.boundTo(first), a.get());
    void* other = getter.get(b.get());
    EXPECT_NE(other, first);
    EXPECT_EQ(getter.boundTo(other), b.get());
    // Repeated after B has made its own object: unlike a shared object, A's stays bound to A.
    EXPECT_EQ(getter.boundTo(first), a.get());
  }
}

TEST_F(DravDocSubObjectsTest, SubObjectsAMacroStillHoldsLetGoOfTheDocumentThatWent) {
  SubObjectsDocPtr doc = NewSubObjectsDocument();
  CPages* pages = doc->GetPages();
  CPageSetup* setup = doc->GetPageSetup();
  CSlideSetup* slides = doc->GetSlideSetup();
  ASSERT_NE(pages, nullptr);
  ASSERT_NE(setup, nullptr);
  ASSERT_NE(slides, nullptr);
  // These references stand for the macro's. They keep the three objects alive when the document
  // drops its own, which makes it valid to read m_pDocument after doc.reset(); the matching
  // ExternalRelease calls at the end give them back.
  pages->ExternalAddRef();
  setup->ExternalAddRef();
  slides->ExternalAddRef();
  doc.reset();
  EXPECT_EQ(pages->m_pDocument, nullptr);
  EXPECT_EQ(setup->m_pDocument, nullptr);
  EXPECT_EQ(slides->m_pDocument, nullptr);
  pages->ExternalRelease();
  setup->ExternalRelease();
  slides->ExternalRelease();
}

// A macro that keeps the slide setup's gradation after it let go of the
// setup and the document went: the gradation refuses its members, as the
// setup does without a document, and never reaches the document that went.
TEST_F(DravDocSubObjectsTest, TheSlideSetupsGradationLetsGoOfTheDocumentThatWent) {
  constexpr int32_t kRefusedWithoutDocument = 0x20209B9;
  SubObjectsDocPtr doc = NewSubObjectsDocument();
  shared::OwnedScriptValue setupAnswer;
  ASSERT_EQ(membercalls::Call(doc.get(), u"SlideSetup", kSprInvokeGet, {}, &setupAnswer), 0);
  IScriptObject* slides = setupAnswer.GetObject();
  ASSERT_NE(slides, nullptr);
  // Drops the reference held by the answer. The one obtained from GetObject stays until
  // slides->Release().
  setupAnswer.Clear();
  shared::OwnedScriptValue gradationAnswer;
  ASSERT_EQ(membercalls::CallOn(slides, u"Gradation", kSprInvokeGet, {}, &gradationAnswer), 0);
  // The setup is let go while the document still lives, so from here the test holds the gradation
  // alone, without a reference of its own to the setup it came from.
  slides->Release();
  IScriptObject* gradation = gradationAnswer.GetObject();
  ASSERT_NE(gradation, nullptr);
  gradationAnswer.Clear();
  auto putBorderColour = [gradation](int32_t colour) {
    shared::OwnedScriptValue none;
    return membercalls::CallOn(gradation, u"BorderColor", kSprInvokePut, {membercalls::L(colour)},
                               &none);
  };
  // The same call succeeds while the document lives, so the refusal after doc.reset() is due to
  // the missing document and not to a wrong member name or argument.
  ASSERT_EQ(putBorderColour(0x123456), 0);

  doc.reset();
  EXPECT_EQ(putBorderColour(0x654321), kRefusedWithoutDocument);
  gradation->Release();
}

// Both helpers must use the very manager the document returns; with separate ones, a range and a
// drop could work on different selections. No drag has been started, so the drop handler reports
// no self drag.
TEST_F(DravDocSubObjectsTest, RangeAndDropHandlerWorkWithTheDocumentsSelectionManager) {
  SubObjectsDocPtr doc = NewSubObjectsDocument();
  ASSERT_NE(doc->GetSelectionManager(), nullptr);
  EXPECT_EQ(doc->GetRange()->GetSelectionManager(), doc->GetSelectionManager());
  EXPECT_EQ(doc->GetDropHandler()->GetSelectionManager(), doc->GetSelectionManager());
  EXPECT_FALSE(doc->GetDropHandler()->IsSelfDrag());
}

TEST_F(DravDocSubObjectsTest, AnInteriorIsLentWithItsPatternAndGradation) {
  SubObjectsDocPtr a = NewSubObjectsDocument();
  SubObjectsDocPtr b = NewSubObjectsDocument();
  CInterior* interior = a->GetInterior();
  EXPECT_EQ(interior->Pattern().m_pDocument, a.get());
  EXPECT_EQ(interior->Gradation().m_pDocument, a.get());
  // The result is not needed: the request alone rebinds the shared interior together with its
  // pattern and gradation, though the test's pointer was fetched through A.
  b->GetInterior();
  EXPECT_EQ(interior->Pattern().m_pDocument, b.get());
  EXPECT_EQ(interior->Gradation().m_pDocument, b.get());
  b.reset();
  // The binding does not fall back to A, which is still alive and had asked before B. A has to ask
  // again before the interior serves it.
  EXPECT_EQ(interior->m_pDocument, nullptr);
  EXPECT_EQ(interior->Pattern().m_pDocument, nullptr);
  EXPECT_EQ(interior->Gradation().m_pDocument, nullptr);
}

TEST_F(DravDocSubObjectsTest, TheChangeMeasureLineSetupStartsUnsetTheOthersWithTheirDefaults) {
  SubObjectsDocPtr doc = NewSubObjectsDocument();
  // The value -40 marks a height nobody has set, while the two setups below start with the usable
  // default of 600.
  EXPECT_EQ(doc->GetChangeMLineSetup()->m_measureLineHeight, -40);
  EXPECT_EQ(doc->GetMLineSetup()->m_measureLineHeight, 600);
  EXPECT_EQ(doc->GetAtrMLineSetup()->m_measureLineHeight, 600);
}

TEST_F(DravDocSubObjectsTest, TheInputSetupTakesTheApplicationsInputSetupWordWhenMade) {
  // Written before the first request for the input setup, because the word is taken over when that
  // object is made.
  app.MutableSettings().inputSetupWord = 3;
  SubObjectsDocPtr doc = NewSubObjectsDocument();
  EXPECT_EQ(doc->GetInputSetup()->m_inputSetupWord, 3);
}

// Which document a shared object serves once the one that asked last has
// gone is ours to settle: none, so that it never acts on a destroyed one.
TEST_F(DravDocSubObjectsTest, ADocumentThatGoesLeavesNoSharedObjectBoundToIt) {
  SubObjectsDocPtr keep = NewSubObjectsDocument();
  SubObjectsDocPtr gone = NewSubObjectsDocument();
  // Each document is the last to ask for two of the objects: keep for the edit setup and the dot
  // appearance, gone for the two borders. Releasing gone must clear just the bindings that point
  // to it and leave those of keep alone.
  CEditSetup* edit = keep->GetEditSetup();
  CBorder* border = gone->GetBorder(1);
  CBorder* taskBorder = gone->GetBorder(0);
  CDotAppearance* dots = keep->GetDotAppearance();
  gone.reset();
  EXPECT_EQ(edit->m_pDocument, keep.get());
  EXPECT_EQ(dots->m_pDocument, keep.get());
  EXPECT_EQ(border->m_pDocument, nullptr);
  EXPECT_EQ(taskBorder->m_pDocument, nullptr);
}

TEST_F(DravDocSubObjectsTest, ShutdownReleasesTheSharedObjectsAndTheNextRequestMakesNewOnes) {
  CBorder* change = app.GetChangeBorder();
  change->m_color = 0x112233;
  // The change pointer must not be used after this call, which releases the shared objects. The
  // application is then started again, and the next request makes a border with the default
  // colour, without the 0x112233 written above.
  app.ExitInstance();
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
  EXPECT_EQ(app.GetChangeBorder()->m_color, CBorder::kDefaultColor);
}

TEST_F(DravDocSubObjectsTest, ANewDocumentWithoutTheApplicationsBlockTakesTheBuiltInPageSetup) {
  // A precondition: with a page setup block present the document would take its values from there,
  // and the built-in ones below would not be tested.
  ASSERT_EQ(app.GetPageSetupBlock(), nullptr);
  SubObjectsDocPtr doc = NewSubObjectsDocument();
  const CPageSetup* setup = doc->GetPageSetup();
  // Lengths are in hundredths of a millimetre: the top margin of 2000 is 20 mm, and A4 paper of
  // 210 by 297 mm gives the printer area of 21000 by 29700.
  EXPECT_EQ(setup->m_values.topMargin, 2000);
  EXPECT_EQ(setup->m_values.leftMargin, 1000);
  EXPECT_EQ(setup->Decoration(), u"- ? -");
  // The printer area was refreshed from the default printer (A4 portrait).
  EXPECT_EQ(setup->m_printerArea.right, 21000);
  EXPECT_EQ(setup->m_printerArea.bottom, 29700);
}

TEST_F(DravDocSubObjectsTest, ANewDocumentTakesTheApplicationsPageSetupBlock) {
  // This setup belongs to no document and serves only to fill the application's block through
  // WriteBlock. It is released before the document is created, so the values found there can have
  // come only through the block.
  CPageSetup* source = CreatePageSetupObject(nullptr);
  source->m_values.topMargin = 1234;
  // Orientation 2 is landscape, which swaps the printer area checked below to 29700 by 21000.
  source->m_values.paper.orientation = 2;
  source->SetDecoration(u"p.?");
  source->WriteBlock(*app.MakePageSetupBlock());
  source->ExternalRelease();

  SubObjectsDocPtr doc = NewSubObjectsDocument();
  const CPageSetup* setup = doc->GetPageSetup();
  EXPECT_EQ(setup->m_values.topMargin, 1234);
  EXPECT_EQ(setup->Decoration(), u"p.?");
  EXPECT_EQ(setup->m_printerArea.right, 29700);  // landscape A4
  EXPECT_EQ(setup->m_printerArea.bottom, 21000);
  // Running the new state again starts over from the same block.
  doc->GetPageSetup()->m_values.topMargin = 1;
  // Replaces the top margin of 1 just written with the block's 1234, so calling this on a document
  // in use discards changes to its page setup.
  doc->InitNewDocumentState();
  EXPECT_EQ(doc->GetPageSetup()->m_values.topMargin, 1234);
}

TEST_F(DravDocSubObjectsTest, ANewDocumentCopiesTheApplicationsSlideSetupTemplate) {
  // The template is filled in before the document is created, since its values are copied at that
  // point. The document gets an object of its own, bound to itself, and the template stays with
  // the application.
  CSlideSetup* slides = app.GetSlideSetupTemplate();
  slides->m_values.inputMode = 1;
  slides->m_values.displayType = 2;
  slides->m_values.clickChangeable = 1;
  slides->m_values.runAnimation = 1;
  slides->m_values.baseColorWhite = 0;

  SubObjectsDocPtr doc = NewSubObjectsDocument();
  const CSlideSetup* own = doc->GetSlideSetup();
  EXPECT_NE(own, slides);
  EXPECT_EQ(own->m_pDocument, doc.get());
  EXPECT_EQ(own->m_values.inputMode, 1);
  EXPECT_EQ(own->m_values.displayType, 2);
  EXPECT_EQ(own->m_values.clickChangeable, 1);
  EXPECT_EQ(own->GetRunAnimation(), 1);
  EXPECT_EQ(own->m_values.baseColorWhite, 0);
}

TEST_F(DravDocSubObjectsTest, TheItemContainerComesWithTheDataAndServesTheDocument) {
  SubObjectsDocPtr doc(new CDravDoc);
  // The container is made by InitializeData and not by the constructor, so a caller that comes
  // earlier gets null.
  EXPECT_EQ(doc->GetItemContainer(), nullptr);
  doc->InitializeData();
  CDravItemContainer* items = doc->GetItemContainer();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->GetDocument(), doc.get());
  EXPECT_EQ(items->GetSavingWord(), 0);
  // No item is active in a new document, and the call then answers 0 instead of failing.
  EXPECT_EQ(items->DeactivateActiveItem(), 0);
  // The second call must keep the existing container, or pointers taken after the first one would
  // be left behind.
  doc->InitializeData();  // once only
  EXPECT_EQ(doc->GetItemContainer(), items);
}

// A document whose view-creation hook a test may call.
class ViewHookDocument : public CDravDoc {
 public:
  using CDravDoc::CreateEditView;
};

TEST_F(DravDocSubObjectsTest, NoViewIsMadeForADocumentNoContainerSites) {
  std::unique_ptr<ViewHookDocument, ReleaseSubObjectsDoc> doc(new ViewHookDocument);
  doc->InitializeData();
  // Starts as success, so the test also fails when CreateEditView returns without throwing.
  SCODE refused = S_OK;
  try {
    doc->CreateEditView();
  } catch (COleException* e) {
    refused = e->m_sc;
    // MFC exceptions are thrown and caught as pointers, and the catcher frees them with Delete.
    e->Delete();
  }
  EXPECT_EQ(refused, E_UNEXPECTED);
  // The refusal must come without leaving a view counted in the document.
  EXPECT_EQ(doc->GetViewCount(), 0);
}

TEST_F(DravDocSubObjectsTest, EveryDocumentCountsItselfInWithTheApplication) {
  // Taken as a starting value so that the check does not depend on documents already counted.
  // InitializeData is not called on either document, which shows that the constructor does the
  // counting.
  const int before = app.GetDocumentCount();
  SubObjectsDocPtr a(new CDravDoc);
  SubObjectsDocPtr b(new CDravDoc);
  EXPECT_EQ(app.GetDocumentCount(), before + 2);
}

TEST_F(DravDocSubObjectsTest, ThePrinterSetUpDialogIsAskedForThePageSetupsPrinter) {
  SubObjectsDocPtr doc = NewSubObjectsDocument();
  doc->GetPageSetup()->m_values.paper.paperSize = 8;
  EXPECT_EQ(doc->StockPrinterInformation(), kPrinterDialogCancelled);
  // The dialog reports that it was cancelled, and the paper size set before the call must come
  // through unchanged.
  EXPECT_EQ(doc->GetPageSetup()->m_values.paper.paperSize, 8);
}

}  // namespace
