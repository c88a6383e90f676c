// The core's global objects, resolved through the current document, and
// dotted object paths.
#include <gtest/gtest.h>

#include "CoreAppTestSupport.h"
#include "CurrentDocumentScope.h"
#include "FakeScriptObject.h"
#include "RecordingScriptObject.h"
#include "ScriptCalls.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::CurrentDocumentScope;
using coretest::RegisteredGlobal;

// A document with its collections: Windows.Current.Panes.Current and
// Pages.Current.
struct DocumentTree {
  DocumentTree() {
    // Links each parent to its child by member name. The document itself has no "Page", "Pane" or
    // "Panes" member, so these global names can be found only by walking through Pages or Windows.
    AnswerObject(document, u"Border", border);
    AnswerObject(document, u"Interior", interior);
    AnswerObject(document, u"Range", range);
    AnswerObject(document, u"Pages", pages);
    AnswerObject(pages, u"Current", page);
    AnswerObject(document, u"Windows", windows);
    AnswerObject(windows, u"Current", window);
    AnswerObject(window, u"Panes", panes);
    AnswerObject(panes, u"Current", pane);
  }
  RecordingScriptObject document, border, interior, range, pages, page, windows, window, panes,
      pane;
};

class ScriptCalls : public coretest::CoreTest {};

TEST_F(ScriptCalls, GlobalNamesResolveThroughTheCurrentDocument) {
  DocumentTree tree;
  CurrentDocumentScope current(&tree.document);
  struct Case {
    const char16_t* name;
    IScriptObject* expected;
  };
  // The names are written in mixed case on purpose of the check: "BORDER" and "pane" must find the
  // members Border and Panes.Current, so the comparison of global names ignores case.
  const Case cases[] = {
      {u"document", &tree.document}, {u"BORDER", &tree.border}, {u"Interior", &tree.interior},
      {u"Range", &tree.range},       {u"Pages", &tree.pages},   {u"Page", &tree.page},
      {u"Panes", &tree.panes},       {u"pane", &tree.pane},
  };
  for (const Case& c : cases) {
    // The trace shows the length of the name, because a narrow stream does not print char16_t
    // text.
    SCOPED_TRACE(std::u16string_view(c.name).size());
    IScriptObject* object = core::GetGlobalObject(c.name);
    EXPECT_EQ(object, c.expected);
    if (object) object->Release();
  }
  // Every object went back; the document keeps the current reference only.
  for (RecordingScriptObject* object :
       {&tree.border, &tree.interior, &tree.range, &tree.pages, &tree.page, &tree.windows,
        &tree.window, &tree.panes, &tree.pane}) {
    // Windows and the window are in the list although no case returns them: they are passed on the
    // way to the panes, and the references taken for those steps must be given back as well.
    EXPECT_EQ(object->refs, 1);
  }
  EXPECT_EQ(tree.document.refs, 2);
}

TEST_F(ScriptCalls, APaneIsReachedThroughWindowsCurrentPanesWithOneMissingArgumentAndCurrent) {
  DocumentTree tree;
  CurrentDocumentScope current(&tree.document);
  IScriptObject* pane = core::GetGlobalObject(u"Pane");
  ASSERT_EQ(pane, &tree.pane);
  pane->Release();
  struct Step {
    RecordingScriptObject* object;
    const char16_t* member;
    DWORD flags;
    size_t args;
  };
  // The steps in the order of the walk. Panes differs from the others: it is invoked as a method
  // and carries one argument with the empty tag, while the rest are property reads without
  // arguments.
  const Step steps[] = {
      {&tree.document, u"Windows", kSprInvokeGetByName, 0},
      {&tree.windows, u"Current", kSprInvokeGetByName, 0},
      {&tree.window, u"Panes", kSprInvokeMethod, 1},
      {&tree.panes, u"Current", kSprInvokeGetByName, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::u16string_view(step.member).size());
    // Exactly one call for each object, so no step is repeated or tried in a second form. It is
    // asserted because the next line takes the first element.
    ASSERT_EQ(step.object->calls.size(), 1u);
    const RecordedCall& call = step.object->calls[0];
    EXPECT_EQ(call.name, step.member);
    EXPECT_EQ(call.flags, step.flags);
    ASSERT_EQ(call.args.size(), step.args);
    if (step.args == 1) {
      EXPECT_EQ(call.args[0].tag, kSprEmptyTag);
    }
  }
}

TEST_F(ScriptCalls, WithoutACurrentDocumentTheRunTimeBindsEveryName) {
  coretest::FakeScriptObject registered;
  RegisteredGlobal global(u"Document", &registered);
  EXPECT_FALSE(core::HasCurrentDocument());
  // The object was registered as "Document" and is found as "DOCUMENT", so case does not matter on
  // this way either. "Pane" is not registered, and the answer is null instead of an error.
  IScriptObject* document = core::GetGlobalObject(u"DOCUMENT");
  EXPECT_EQ(document, &registered);
  if (document) document->Release();
  EXPECT_EQ(core::GetGlobalObject(u"Pane"), nullptr);
  // A name the root object answers by raising: null, the error state clear.
  RecordingScriptObject root;
  root.handlers[u"Broken"] = [](const RecordedCall&, SprValue*) {
    SprRaiseError(SprErrTypeMismatch);
  };
  SprSetGlobalObject(&root);
  EXPECT_EQ(core::GetGlobalObject(u"Broken"), nullptr);
  EXPECT_FALSE(SprGetLastError()->pending);
  // The root object is a local of this test, so it is detached before it goes out of scope.
  SprSetGlobalObject(nullptr);
  // With a current document the table wins over the run time's binding.
  RecordingScriptObject current;
  CurrentDocumentScope scope(&current);
  EXPECT_TRUE(core::HasCurrentDocument());
  document = core::GetGlobalObject(u"Document");
  EXPECT_EQ(document, &current);
  document->Release();
}

TEST_F(ScriptCalls, ErrorsOfADocumentLookupPassButTheGuardedLookupGivesNull) {
  RecordingScriptObject document;
  document.unknown = {u"Border"};
  CurrentDocumentScope current(&document);
  EXPECT_THROW(core::GetGlobalObject(u"Border"), CSprException);
  // The exception leaves the error state set. It is cleared so that the check after the guarded
  // lookup speaks for that lookup alone.
  SprClearErrorState();
  EXPECT_EQ(core::TryGetGlobalObject(u"Border"), nullptr);
  EXPECT_FALSE(SprGetLastError()->pending);
}

TEST_F(ScriptCalls, ACurrentDocumentThatIsNoLongerLiveGivesNoDocument) {
  RecordingScriptObject document;
  document.alive = false;
  CurrentDocumentScope current(&document);
  EXPECT_EQ(core::GetGlobalObject(u"Document"), nullptr);
  EXPECT_EQ(core::TryGetGlobalObject(u"Border"), nullptr);
  // No member was asked for, "Border" included: whether the document is live is tested before any
  // call is made on it.
  EXPECT_TRUE(document.calls.empty());
  EXPECT_EQ(document.refs, 2);
}

TEST_F(ScriptCalls, DottedPathsWalkPropertiesAndReportAFailedReadOnce) {
  RecordingScriptObject document, inputSetup, grid;
  document.unknown = {u"Nope"};
  AnswerObject(document, u"InputSetup", inputSetup);
  AnswerObject(inputSetup, u"Grid", grid);
  CurrentDocumentScope current(&document);
  struct Case {
    const char16_t* path;
    IScriptObject* expected;
    size_t reports;
  };
  // A first part that names no global object, or is empty, gives null without a message. Only a
  // read that fails further along the path is reported, and then once. The failing path must stay
  // last, because the checks after the loop look at its message box.
  const Case cases[] = {
      {u"D.x", nullptr, 0},
      {u".x", nullptr, 0},
      {u"Document", &document, 0},
      {u"Document.InputSetup", &inputSetup, 0},
      {u"Document.InputSetup.Grid", &grid, 0},
      {u"Document.Nope", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string_view(c.path).size());
    // Emptied for each path, so the number of boxes belongs to that path alone.
    boxes.clear();
    IScriptObject* object = core::GetObjectByPath(c.path);
    EXPECT_EQ(object, c.expected);
    if (object) object->Release();
    EXPECT_EQ(boxes.size(), c.reports);
  }
  // The unknown member's code 1 has no message of its own: the general one.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"general");
  EXPECT_EQ(boxes[0].style, 1u);  // reported with button style 1
  // The document was the start of four of the paths, including the one that failed, and each walk
  // gave back the reference it had taken.
  EXPECT_EQ(document.refs, 2);
  EXPECT_EQ(inputSetup.refs, 1);
  EXPECT_EQ(grid.refs, 1);
}

TEST_F(ScriptCalls, APathEndsSilentlyAtAMemberThatHoldsNoLiveObject) {
  RecordingScriptObject document, dead;
  dead.alive = false;
  AnswerObject(document, u"Gone", dead);
  CurrentDocumentScope current(&document);
  // The dead object is reached by a successful read, so there is no error to report; the walk
  // stops there and "Below" is not looked up.
  EXPECT_EQ(core::GetObjectByPath(u"Document.Gone.Below"), nullptr);
  EXPECT_TRUE(boxes.empty());
  // The read handed over a reference to the dead object, and the walk returned it even though the
  // object could not be used.
  EXPECT_EQ(dead.refs, 1);
  EXPECT_EQ(document.refs, 2);
}

}  // namespace
