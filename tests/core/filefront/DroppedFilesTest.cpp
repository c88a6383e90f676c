// Files dropped on the frame and on a document window: which open, which
// become objects at the drop point, what is reported or asked, the window
// state of a first window, the figure editor's refusal, a click template
// entering replace editing, and dropped lists with unusable items.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../../core/app/CoreErrors.h"
#include "../../../core/filefront/DroppedFiles.h"
#include "../../../core/filefront/ReplaceEditing.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "OpenPathTestSupport.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using openpathtest::OpenPathTest;
using openpathtest::Shown;

constexpr uint32_t kNotOfKind = 0x02030A32;

class DroppedFiles : public OpenPathTest {
 protected:
  void SetUp() override {
    OpenPathTest::SetUp();
    state_.AtEnd([] { core::RecordModeBeforeReplaceEditing(0); });
    AddMessages({core::kFigureEditorDropMessage});
    root.Property(u"Active", BooleanValue(false));
    // The window dropped on: the current window of the document's windows.
    sourceWindows = &Object();
    targetWindow = &Object();
    document->ObjectProperty(u"Windows", sourceWindows);
    sourceWindows->ObjectProperty(u"Current", targetWindow);
    targetWindow->ObjectProperty(u"Parent", document);
    document->Property(u"xbwInplaceServer", BooleanValue(false));
    // The objects of the current page (page 3 of the current pane).
    oleObjects = &Object();
    document->ObjectProperty(u"OLEObjects", oleObjects);
    oleObjects->On(u"AddFromFile",
                   [this](const auto&, SprValue* result) { frametest::AnswerObject(result, made); });
    made = &Object();
    FakeScriptObject& range = Object();
    range.On(u"ClearSelect", [](const auto&, SprValue*) {});
    document->ObjectProperty(u"Range", &range);
    FakeScriptObject& panes = Object();
    FakeScriptObject& pane = Object();
    Global(u"Window").On(u"Panes", [&panes](const auto&, SprValue* r) { frametest::AnswerObject(r, &panes); });
    panes.On(u"Current", [&pane](const auto&, SprValue* r) { frametest::AnswerObject(r, &pane); });
    pane.Property(u"ViewPage", LongValue(3));
  }

  // A dropped list: texts, or any values for the unusable items.
  FakeScriptObject& List(std::vector<shared::ScriptValue> items) {
    FakeScriptObject& list = Object();
    auto held = std::make_shared<frametest::HeldValues>(std::move(items));
    heldValues.push_back(held);
    list.Property(u"Count", LongValue(static_cast<int32_t>(held->values.size())));
    list.On(u"Item", [held](const std::vector<const SprValue*>& args, SprValue* result) {
      const int32_t i = SprToInteger(args.at(0));
      if (i < 1 || static_cast<size_t>(i) > held->values.size()) return;
      static_cast<shared::ScriptValue*>(result)->Copy(held->values[static_cast<size_t>(i - 1)]);
    });
    return list;
  }
  FakeScriptObject& Paths(std::initializer_list<std::u16string> paths) {
    std::vector<shared::ScriptValue> items;
    for (const std::u16string& path : paths) items.push_back(TextValue(path.c_str()));
    return List(std::move(items));
  }
  void DropOnWindow(FakeScriptObject& files, int32_t x = 0, int32_t y = 0) {
    core::OnDropFiles(document, &files, files.Get(u"Count").ToLong(), x, y);
  }
  std::vector<const coretest::FakeCall*> Inserts() const { return oleObjects->CallsOf(u"AddFromFile"); }
  // The style of a message box of a button set, as the message service
  // shows it.
  UINT StyleOfButtonSet(int32_t set) {
    const size_t before = boxes.size();
    core::ReportError(kNotOfKind, set, nullptr);
    const UINT style = boxes.at(before).style;
    boxes.resize(before);
    return style;
  }

  FakeScriptObject* sourceWindows = nullptr;
  FakeScriptObject* targetWindow = nullptr;
  FakeScriptObject* oleObjects = nullptr;
  FakeScriptObject* made = nullptr;
};

TEST_F(DroppedFiles, ALonePictureDroppedOnAWindowBecomesAnObjectAtTheDropPoint) {
  const std::u16string picture = File("photo.png");
  DropOnWindow(Paths({picture}), 1250, 4000);
  EXPECT_TRUE(root.Get(u"Active").ToBoolean());
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(boxes.empty());
  const auto inserts = Inserts();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0]->args.at(0).ToLong(), 3);
  EXPECT_DOUBLE_EQ(inserts[0]->args.at(1).ToReal(), 12.5);
  EXPECT_DOUBLE_EQ(inserts[0]->args.at(2).ToReal(), 40.0);
  EXPECT_EQ(TextOf(inserts[0]->args.at(5)), picture);
}

TEST_F(DroppedFiles, ADocumentThenAPictureOpensTheDocumentAndReportsThePicture) {
  const std::u16string plan = File("plan.bdd");
  DropOnWindow(Paths({plan, File("photo.png")}), 100, 100);
  ASSERT_EQ(Loads().size(), 1u);
  EXPECT_EQ(Loads()[0][0], plan);
  EXPECT_TRUE(Inserts().empty());
  ASSERT_EQ(Texts(), std::vector<std::u16string>{Shown(kNotOfKind)});
  EXPECT_EQ(boxes[0].style, StyleOfButtonSet(2));
  EXPECT_NE(StyleOfButtonSet(2), StyleOfButtonSet(1));
}

TEST_F(DroppedFiles, UnreadableDocumentsAskWhetherToGoOnAndTheLastIsReported) {
  // The helper finds none of the files (its answer -103).
  recorder.AnswerLong(outside::kMacroDocumentProgId, u"OpenFile", -103);
  FakeScriptObject& three = Paths({File("a.bdd"), File("b.bdd"), File("c.bdd")});
  answer = 6;
  DropOnWindow(three);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{Shown(kNotOfKind), Shown(kNotOfKind),
                                                  Shown(0x02030A1E)}));
  EXPECT_EQ(boxes[0].style, StyleOfButtonSet(1));
  // Answer 4 ends the drop at the first question.
  boxes.clear();
  answer = 4;
  DropOnWindow(three);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(kNotOfKind)});
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(Inserts().empty());
}

TEST_F(DroppedFiles, AFrameDropWithNoDocumentOpensInTheNormalStateAndPutsTheStateBack) {
  documents->Property(u"Count", LongValue(0));
  windows->Property(u"WindowState", LongValue(2));
  std::vector<int32_t> statesWhileLoading;
  document->On(u"Load", [&](const auto&, SprValue*) {
    statesWhileLoading.push_back(windows->Get(u"WindowState").ToLong());
  });
  core::OnFrameDropFiles(&Paths({File("plan.bdd")}));
  EXPECT_EQ(statesWhileLoading, std::vector<int32_t>{1});
  EXPECT_EQ(windows->Get(u"WindowState").ToLong(), 2);
  EXPECT_EQ(documents->CallsOf(u"Add").size(), 1u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(root.Get(u"Active").ToBoolean());
}

TEST_F(DroppedFiles, TheFrameTakesEveryFileInANewWindowAndTheWindowTheOneItCanReuse) {
  struct Case {
    const char* what;
    bool onWindow;
    bool saved;
    size_t added;
  };
  const Case cases[] = {
      {"frame, new empty document", false, true, 1},
      {"window, new empty document", true, true, 0},
      {"window, changed document", true, false, 1},
  };
  const std::u16string plan = File("plan.bdd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    documents->Property(u"Count", LongValue(1));
    document->Property(u"Saved", BooleanValue(c.saved));
    const size_t before = documents->CallsOf(u"Add").size();
    const size_t loads = Loads().size();
    if (c.onWindow) {
      DropOnWindow(Paths({plan}));
    } else {
      core::OnFrameDropFiles(&Paths({plan}));
    }
    EXPECT_EQ(Loads().size(), loads + 1);
    EXPECT_EQ(documents->CallsOf(u"Add").size() - before, c.added);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(DroppedFiles, FrameDropFailuresAreReportedAndLeaveNoWindow) {
  loadFails = 0x02020C01;
  core::OnFrameDropFiles(&Paths({File("notes.txt"), File("damaged.bdd")}));
  // Not loadable; then a load the component refused, which the drop
  // reports as no document of the product.
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{Shown(0x02030A31), Shown(kNotOfKind)}));
  EXPECT_EQ(boxes[0].style, StyleOfButtonSet(1));
  EXPECT_EQ(boxes[1].style, StyleOfButtonSet(2));
  EXPECT_EQ(Loads().size(), 1u);
  // The window made for the failed load was closed again.
  EXPECT_EQ(documents->CallsOf(u"Add").size(), 1u);
  EXPECT_EQ(documents->Get(u"Count").ToLong(), 1);
}

TEST_F(DroppedFiles, AFigureEditorRunTakesNoDrops) {
  document->Property(u"xbwBAM", BooleanValue(true));
  const std::u16string plan = File("plan.bdd");
  for (bool onWindow : {false, true}) {
    SCOPED_TRACE(onWindow);
    boxes.clear();
    if (onWindow) {
      DropOnWindow(Paths({plan, File("photo.png")}));
    } else {
      core::OnFrameDropFiles(&Paths({plan}));
    }
    EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(core::kFigureEditorDropMessage)});
    EXPECT_TRUE(Loads().empty());
    EXPECT_TRUE(Inserts().empty());
  }
}

TEST_F(DroppedFiles, ADroppedClickTemplateEntersReplaceEditing) {
  MakeStatusBar({u"BW_MENU_HELP", u"InputMode", u"RIGHT"});
  editMode = 140;
  // The component marks a click template when it has read one.
  document->On(u"Load", [this](const auto&, SprValue*) {
    document->Property(u"xbwSaveTemplate", BooleanValue(true));
  });
  core::OnFrameDropFiles(&Paths({File("form.bdt")}));
  EXPECT_EQ(std::count(methods.begin(), methods.end(), 6088), 1);
  EXPECT_EQ(Caption(u"InputMode"), u"置換編集");
  EXPECT_EQ(core::ModeBeforeReplaceEditing(), 140);
  // It was not opened as a form: the mark goes.
  EXPECT_FALSE(document->Get(u"xbwSaveTemplate").ToBoolean());
}

TEST_F(DroppedFiles, AnInPlaceServerInsertsTheFirstFileAsAnObject) {
  document->Property(u"xbwInplaceServer", BooleanValue(true));
  const std::u16string plan = File("plan.bdd");
  DropOnWindow(Paths({plan, File("other.bdd")}), 200, 300);
  EXPECT_TRUE(Loads().empty());
  const auto inserts = Inserts();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(TextOf(inserts[0]->args.at(5)), plan);
  EXPECT_DOUBLE_EQ(inserts[0]->args.at(1).ToReal(), 2.0);
  EXPECT_DOUBLE_EQ(inserts[0]->args.at(2).ToReal(), 3.0);
}

// Items that are no texts, or empty ones, are skipped: nothing is opened,
// inserted or reported for them, and the usable items still go.
TEST_F(DroppedFiles, UnusableItemsOfADroppedListAreSkipped) {
  const auto bad = [] {
    std::vector<shared::ScriptValue> items;
    items.push_back(LongValue(5));
    items.push_back(TextValue(u""));
    items.push_back(shared::ScriptValue());
    return items;
  };
  core::OnFrameDropFiles(&List(bad()));
  FakeScriptObject& onWindow = List(bad());
  DropOnWindow(onWindow);
  // A count beyond the list's items finds nothing more.
  core::OnDropFiles(document, &onWindow, 9, 0, 0);
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(Inserts().empty());
  EXPECT_TRUE(boxes.empty());

  std::vector<shared::ScriptValue> mixed = bad();
  const std::u16string plan = File("plan.bdd");
  mixed.push_back(TextValue(plan.c_str()));
  core::OnFrameDropFiles(&List(std::move(mixed)));
  ASSERT_EQ(Loads().size(), 1u);
  EXPECT_EQ(Loads()[0][0], plan);
  EXPECT_TRUE(boxes.empty());
}

// A password prompt the user cancels ends the whole drop quietly.
TEST_F(DroppedFiles, ACancelledPasswordPromptEndsTheDrop) {
  const std::u16string locked = ProtectedDocument("locked.bdd", u"pw");
  const std::u16string plan = File("plan.bdd");
  ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { dialogkeys::Key(VK_ESCAPE); }}));
  core::OnFrameDropFiles(&Paths({locked, plan}));
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(boxes.empty());

  ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { dialogkeys::Key(VK_ESCAPE); }}));
  DropOnWindow(Paths({locked, plan}));
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(Inserts().empty());
  EXPECT_TRUE(boxes.empty());
}

// The component's event reaches the window drop with its count and point.
TEST_F(DroppedFiles, TheComponentsDropEventReachesTheWindowDrop) {
  const auto send = [this](FakeScriptObject& files, int32_t count, int32_t x, int32_t y) {
    shared::ScriptValue list;
    shared::MakeObjectValueOrNothing(list, &files);
    std::vector<shared::ScriptValue> values;
    values.push_back(LongValue(count));
    values.push_back(list);
    values.push_back(LongValue(x));
    values.push_back(LongValue(y));
    Dispatch(document, u"xbwDropFiles", 4, &EventArguments(std::move(values)));
  };
  // Only the first of the two files is dropped.
  const std::u16string plan = File("plan.bdd");
  send(Paths({plan, File("photo.png")}), 1, 0, 0);
  EXPECT_EQ(Loads().size(), 1u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Inserts().empty());

  const std::u16string picture = File("photo.png");
  send(Paths({picture}), 1, 1250, 4000);
  const auto inserts = Inserts();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(TextOf(inserts[0]->args.at(5)), picture);
  EXPECT_DOUBLE_EQ(inserts[0]->args.at(1).ToReal(), 12.5);
  EXPECT_DOUBLE_EQ(inserts[0]->args.at(2).ToReal(), 40.0);
}

}  // namespace
