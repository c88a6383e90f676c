// The plane commands: the input plane picked by letter (and spread over
// the catalog display's windows), the plane dialogs filled from the pane
// and the document (answered for the user), the plane moved and deleted
// with the component's failure reported, the plane settings put on the
// pane or on the pages the user chose, the document marked changed only
// by what changes it, and the plane change refused without a selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationViewMode.h"
#include "ChangePlaneDialog.h"
#include "CommandLayer.h"
#include "D11ComApp.h"
#include "DeletePlaneDialog.h"
#include "FrameTestSupport.h"
#include "MovePlaneDialog.h"
#include "PageNumbering.h"
#include "PlaneCommands.h"
#include "PlaneSettingsDialog.h"
#include "RunTimeCollections.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::IntegersOf;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerObject;

// SetPlanes and Planes both walk this array, so a four-text vector in the tests reads as input
// plane, select planes, view planes and background pages shown, in that order.
constexpr const char16_t* kPlaneMembers[] = {u"InputPlane", u"SelectPlane", u"ViewPlane",
                                             u"ViewBackPages"};

// Runs the commands against script fakes instead of the real component. The handlers read the
// fixture's fields when they are called, so a test that changes planeNames, planeCallAnswer or a
// property affects the next command without installing the handler again.
class PlaneCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The display mode belongs to the application object, which outlives the test, so the value
    // found here is kept and TearDown puts it back.
    keptDisplayMode = TheCoreApp().m_nAppMode;
    const core::MessageRecord records[] = {
        // The codes as the commands must report them.
        {0x02030F82, 4, u"Error", u"plane failed", 0xF82, 1, u"", 0},
        {0x02030DAF, 4, u"Error", u"no figure for plane", 0xDAF, 2, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    window = &Global(u"Window");
    pane = &PaneOf(*window);
    SetPlanes(*pane, u"A", u"A", u"A", u"");
    Show(1, 1);
    // Serves as a property with a parameter: one argument reads the name of that letter, two
    // arguments put it. A put lands in planeNames, where the test and later reads find it.
    document->On(u"PlaneName", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const std::u16string letter = TextOf(*args.at(0));
      if (args.size() == 2) {
        planeNames[letter] = TextOf(*args.at(1));
        return;
      }
      static_cast<shared::ScriptValue*>(result)->InitFromScriptString(
          shared::CScriptString(planeNames[letter].c_str()));
    });
    // Works as "PlaneName" does, but the key is a number, the background page in dialog numbering
    // (1 to 8).
    document->On(u"BackPageName",
                 [this](const std::vector<const SprValue*>& args, SprValue* result) {
                   const int32_t n = SprToInteger(args.at(0));
                   if (args.size() == 2) {
                     backPageNames[n] = TextOf(*args.at(1));
                     return;
                   }
                   static_cast<shared::ScriptValue*>(result)->InitFromScriptString(
                       shared::CScriptString(backPageNames[n].c_str()));
                 });
    // A to N makes 14 planes, the count behind the 14 labels and the 28 name calls expected
    // further down.
    for (char16_t letter = u'A'; letter <= u'N'; ++letter) {
      planeNames[std::u16string(1, letter)] = std::u16string(u"plane ") + letter;
    }
    for (int32_t n = 1; n <= 8; ++n) backPageNames[n] = u"back " + Digits(n);
    document->Property(u"PageRegist", BooleanValue(false));
    document->Property(u"Saved", BooleanValue(true));
    // The answer is looked up at the time of the call, so setting planeCallAnswer to false later
    // makes both methods refuse.
    for (const char16_t* method : {u"MovePlane", u"DeletePlane"}) {
      document->On(method, [this](const auto&, SprValue* result) {
        static_cast<shared::ScriptValue*>(result)->SetBoolean(planeCallAnswer);
      });
    }
    document->On(u"Redraw", [](const auto&, SprValue*) {});
    // A count of 0 means nothing is selected, which is the state a test starts in; the plane
    // change test raises it.
    range = &Object();
    range->Property(u"Count", LongValue(0));
    document->ObjectProperty(u"Range", range);
    MakePages();
    document->On(u"Pages", [this](const auto&, SprValue* result) { AnswerObject(result, pages); });
    // The document's windows: the current one and a page window.
    otherWindow = &Object();
    otherPane = &PaneOf(*otherWindow);
    SetPlanes(*otherPane, u"B", u"B", u"B", u"");
    document->ObjectProperty(u"Windows", &Collection({window, otherWindow}));
    // The catalog display finds its layout set-up in a window of the run
    // time's "Windows" that displays pages.
    layout = &Object();
    // One layout object is hung on both windows, so a test changes the mode for both by setting
    // this single property.
    layout->Property(u"Mode", LongValue(1));
    window->ObjectProperty(u"LayoutSetup", layout);
    otherWindow->ObjectProperty(u"LayoutSetup", layout);
    otherWindow->Property(u"xbwPageDisplayView", BooleanValue(true));
    FakeScriptObject& windows = Global(u"Windows");
    windows.Property(u"Count", LongValue(1));
    windows.On(u"Item",
               [this](const auto&, SprValue* result) { AnswerObject(result, otherWindow); });
    // Comes after the fake global "Windows" has its members, and is paired with
    // ReleaseRunTimeCollections in TearDown.
    core::CacheRunTimeCollections();
    // Notes the template id first, so cancelled dialogs are counted too. With no reply set the
    // answer is IDCANCEL, which is how the tests play a user who cancels.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it has to go before the fixture does.
    BwSetDialogResponder(nullptr);
    core::ReleaseRunTimeCollections();
    TheCoreApp().m_nAppMode = keptDisplayMode;
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The digits and the minus sign are ASCII, so widening them one by one gives the right UTF-16
  // text, for example 8 becomes u"8".
  static std::u16string Digits(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  }
  // A window whose "Panes" answers a collection whose "Current" is a new
  // pane.
  FakeScriptObject& PaneOf(FakeScriptObject& owner) {
    // The handlers below hold these two objects by reference, so they must live on after this
    // function returns; a local object would not do.
    FakeScriptObject& panes = Object();
    FakeScriptObject& made = Object();
    owner.On(u"Panes", [&panes](const auto&, SprValue* result) { AnswerObject(result, &panes); });
    panes.On(u"Current", [&made](const auto&, SprValue* result) { AnswerObject(result, &made); });
    return made;
  }
  static void SetPlanes(FakeScriptObject& object, const char16_t* input, const char16_t* select,
                        const char16_t* view, const char16_t* backPages) {
    // The order must stay that of kPlaneMembers, because the loop pairs the two arrays by index.
    const char16_t* values[] = {input, select, view, backPages};
    for (size_t i = 0; i < 4; ++i) object.Property(kPlaneMembers[i], TextValue(values[i]));
  }
  static std::vector<std::u16string> Planes(FakeScriptObject& object) {
    std::vector<std::u16string> texts;
    for (const char16_t* member : kPlaneMembers) texts.push_back(TextOf(object.Get(member)));
    return texts;
  }
  // A collection walked through its enumerator (and by "Count"/"Item").
  FakeScriptObject& Collection(std::vector<FakeScriptObject*> items) {
    FakeScriptObject& collection = Object();
    std::vector<IScriptObject*> objects(items.begin(), items.end());
    auto enumerator = std::make_shared<frametest::FakeEnumerator>(objects);
    // The script value carries a bare pointer, so the fixture shares ownership and keeps the
    // enumerator alive until the test ends.
    enumerators.push_back(enumerator);
    // The same enumerator is handed out for each walk. Reset puts it back to the start, otherwise
    // a second walk would find nothing; two walks at once would share one position. AddRef gives
    // the receiver a reference of its own, as the result is tagged as owned.
    collection.On(u"_NewEnum", [enumerator](const auto&, SprValue* result) {
      enumerator->Reset();
      enumerator->AddRef();
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = enumerator.get();
    });
    collection.Property(u"Count", LongValue(static_cast<int32_t>(items.size())));
    return collection;
  }
  // Normal pages 1 to 4 ("P1"...) and the background pages ("B1" to "B8",
  // component pages -7 to 0), each with its planes and "Index".
  void MakePages() {
    std::vector<FakeScriptObject*> all;
    // Makes one page with empty planes and files it twice: by name for "Item" and the tests, and
    // in the list for the enumerator.
    const auto add = [&](const std::u16string& name, int32_t index) {
      FakeScriptObject& page = Object();
      SetPlanes(page, u"", u"", u"", u"");
      page.Property(u"Index", LongValue(index));
      pageByName[name] = &page;
      all.push_back(&page);
    };
    for (int32_t n = 1; n <= 4; ++n) add(u"P" + Digits(n), n);
    // Dialog number minus 8 gives the component's number: B1 has -7, B5 has -3 and B8 has 0.
    for (int32_t n = 1; n <= 8; ++n) add(u"B" + Digits(n), n - 8);
    pages = &Collection(all);
    // Finds pages by name. A name that is not in the map leaves the result untouched rather than
    // raising an error.
    pages->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      auto it = pageByName.find(TextOf(*args.at(0)));
      if (it != pageByName.end()) AnswerObject(result, it->second);
    });
  }
  // The pane shows page (component numbering) of the kind 1 or 2.
  void Show(int32_t page, int32_t kind) {
    pane->Property(u"ViewPage", LongValue(page));
    pane->Property(u"EditPageMode", LongValue(kind));
  }
  // Sets the answer for the following dialogs: fill reads or edits the dialog's fields, then OK is
  // returned. It stays in force until replaced or set to null. A dialog of another type than the
  // one named makes the reference cast throw, so a wrong dialog cannot pass unnoticed.
  template <typename Dialog, typename Fill>
  void Reply(Fill fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      fill(dynamic_cast<Dialog&>(dialog));
      return IDOK;
    };
  }
  // Gives the integer arguments of each call of the member, in call order, so one comparison
  // checks both the number of calls and what they carried.
  static std::vector<std::vector<int32_t>> Calls(const FakeScriptObject& object,
                                                 const char16_t* member) {
    std::vector<std::vector<int32_t>> all;
    for (const coretest::FakeCall* call : object.CallsOf(member)) all.push_back(IntegersOf(*call));
    return all;
  }
  // Forgets the calls made so far (their text arguments released).
  static void ClearCalls(FakeScriptObject& object) {
    for (coretest::FakeCall& call : object.calls) {
      for (shared::ScriptValue& arg : call.args) arg.Clear();
    }
    object.calls.clear();
    object.puts.clear();
  }
  bool Saved() { return document->Get(u"Saved").ToBoolean(); }

  LONG keptDisplayMode = 0;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* pane = nullptr;
  FakeScriptObject* otherWindow = nullptr;
  FakeScriptObject* otherPane = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* pages = nullptr;
  FakeScriptObject* layout = nullptr;
  std::map<std::u16string, FakeScriptObject*> pageByName;
  // Keyed by the single plane letter. Reading a letter that is not there adds it with an empty
  // name.
  std::map<std::u16string, std::u16string> planeNames;
  std::map<int32_t, std::u16string> backPageNames;
  std::vector<std::shared_ptr<frametest::FakeEnumerator>> enumerators;
  // What "MovePlane" and "DeletePlane" answer; false plays the component's refusal.
  bool planeCallAnswer = true;
  std::function<INT_PTR(CDialog&)> reply;
  // Template ids in the order the dialogs came up, over the whole test; nothing clears them
  // between commands.
  std::vector<UINT> shownIds;
};

// The command number picks the letter by its distance from 2206: 2206 is A, 2207 is B, 2210 is E
// and 2219 is N.
TEST_F(PlaneCommands, ALetterBecomesTheInputPlaneAndIsAddedOnceToTheOtherSets) {
  struct Case {
    uint32_t command;
    const char16_t *select, *view;
    std::vector<std::u16string> after;
  };
  // A letter already in a set is not added again, so "CA" stays "CA" for A. A new one goes to the
  // end and is not sorted in: "BC" becomes "BCA". An empty set becomes just the letter.
  const Case cases[] = {
      {2210, u"A", u"A", {u"E", u"AE", u"AE", u""}},
      {2206, u"CA", u"BC", {u"A", u"CA", u"BCA", u""}},
      {2219, u"", u"N", {u"N", u"N", u"N", u""}},
      {2207, u"B", u"B", {u"B", u"B", u"B", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The command changes the pane, so the starting planes are set again for each case.
    SetPlanes(*pane, u"A", c.select, c.view, u"");
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Planes(*pane), c.after);
  }
  // Outside the catalog display no other window follows.
  EXPECT_EQ(Planes(*otherPane), (std::vector<std::u16string>{u"B", u"B", u"B", u""}));
  EXPECT_TRUE(document->CallsOf(u"Redraw").empty());
  EXPECT_TRUE(shownIds.empty());
}

// The other window starts with B everywhere and must end with the pane's own result, C and AC. A
// set extended from its own planes would read BC, so this tells copying from adding.
TEST_F(PlaneCommands, OnlyTheCatalogDisplayWithoutLayoutModeThreeSpreadsThePlanes) {
  struct Case {
    int32_t displayMode, layoutMode;
    bool spread;
  };
  const Case cases[] = {
      {core::kCatalogDisplay, 3, false},     {core::kCatalogDisplay, 1, true},
      {core::kCatalogDisplay, 2, true},      {core::kLayoutDisplay, 1, false},
      {core::kEditingViewDisplay, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.displayMode << " / " << c.layoutMode);
    TheCoreApp().m_nAppMode = c.displayMode;
    layout->Property(u"Mode", LongValue(c.layoutMode));
    SetPlanes(*pane, u"A", u"A", u"A", u"");
    SetPlanes(*otherPane, u"B", u"B", u"B", u"");
    // Redraws are counted per case, so those of the case before must be forgotten.
    ClearCalls(*document);
    EXPECT_EQ(core::RunCommand(2208), shared::kCommandDone);
    EXPECT_EQ(Planes(*pane), (std::vector<std::u16string>{u"C", u"AC", u"AC", u""}));
    EXPECT_EQ(Planes(*otherPane), c.spread ? (std::vector<std::u16string>{u"C", u"AC", u"AC", u""})
                                           : (std::vector<std::u16string>{u"B", u"B", u"B", u""}));
    EXPECT_EQ(document->CallsOf(u"Redraw").size(), c.spread ? 1u : 0u);
  }
}

// The component's page -3 is dialog page 5 (-3 + 8), and all three dialogs must show 5.
TEST_F(PlaneCommands, TheDialogsShowABackgroundPageAsItsDialogNumber) {
  Show(-3, 2);
  SetPlanes(*pane, u"D", u"AD", u"AD", u"");
  // The start values differ from the expected 5, so a dialog that never came up fails the checks
  // below.
  int32_t moveShown = 0, deleteShown = 0, settingsFirst = 0, settingsLast = 0;
  std::u16string backPagesShown;
  Reply<core::CMovePlaneDialog>([&](core::CMovePlaneDialog& d) { moveShown = d.m_page; });
  EXPECT_EQ(core::RunCommand(2648), shared::kCommandDone);
  Reply<core::CDeletePlaneDialog>([&](core::CDeletePlaneDialog& d) {
    deleteShown = d.m_firstPage;
    EXPECT_EQ(d.m_lastPage, 5);
  });
  EXPECT_EQ(core::RunCommand(2649), shared::kCommandDone);
  Reply<core::CPlaneSettingsDialog>([&](core::CPlaneSettingsDialog& d) {
    settingsFirst = d.m_firstPage;
    settingsLast = d.m_lastPage;
    backPagesShown = d.m_viewBackPages;
    EXPECT_EQ(d.m_rangeChoice, core::kPlaneRangeCurrentPage);
  });
  EXPECT_EQ(core::RunCommand(2650), shared::kCommandDone);
  EXPECT_EQ(moveShown, 5);
  EXPECT_EQ(deleteShown, 5);
  EXPECT_EQ(settingsFirst, 5);
  EXPECT_EQ(settingsLast, 5);
  // A background page shows itself behind it.
  EXPECT_EQ(backPagesShown, u"5");
  EXPECT_EQ(shownIds, (std::vector<UINT>{285, 286, 287}));
}

// Follows the choices from the dialogs into the component's arguments, where planes count from 0:
// A is 0, C is 2 and N is 13.
TEST_F(PlaneCommands, MovingAndDeletingSendTheChoicesAndReportARefusal) {
  Show(7, 1);
  SetPlanes(*pane, u"C", u"C", u"C", u"");
  // The labels must come from the document's present names, so one name is changed from what SetUp
  // gave it.
  planeNames[u"B"] = u"roads";
  std::vector<std::u16string> labels;
  int32_t offeredSource = -1, offeredTarget = -1, offeredMode = 0, offeredPlane = -1;
  Reply<core::CMovePlaneDialog>([&](core::CMovePlaneDialog& d) {
    labels.assign(d.m_planeLabels.begin(), d.m_planeLabels.end());
    offeredSource = d.m_sourcePlane;
    offeredTarget = d.m_targetPlane;
    offeredMode = d.m_editPageMode;
    // Only the target is changed. The source stays at the offered 2, the input plane C, which
    // gives the arguments kind 1, page 7, from 2, to 9.
    d.m_targetPlane = 9;
  });
  EXPECT_EQ(core::RunCommand(2648), shared::kCommandDone);
  ASSERT_EQ(labels.size(), 14u);
  EXPECT_EQ(labels[0], u"A：plane A");
  EXPECT_EQ(labels[1], u"B：roads");
  EXPECT_EQ(labels[13], u"N：plane N");
  EXPECT_EQ(offeredSource, 2);
  EXPECT_EQ(offeredTarget, 2);
  EXPECT_EQ(offeredMode, 1);
  EXPECT_EQ(Calls(*document, u"MovePlane"), (std::vector<std::vector<int32_t>>{{1, 7, 2, 9}}));
  EXPECT_TRUE(boxes.empty());

  // The delete range is put in order; the plane choice starts at A.
  Reply<core::CDeletePlaneDialog>([&](core::CDeletePlaneDialog& d) {
    offeredPlane = d.m_plane;
    // Entered as 9 to 4, the range becomes first page 4 and a count of 6 (9 - 4 + 1); the third
    // argument is the number of pages, not the last page.
    d.m_firstPage = 9;
    d.m_lastPage = 4;
    d.m_plane = 3;
  });
  EXPECT_EQ(core::RunCommand(2649), shared::kCommandDone);
  EXPECT_EQ(offeredPlane, 0);
  EXPECT_EQ(Calls(*document, u"DeletePlane"), (std::vector<std::vector<int32_t>>{{1, 4, 6, 3}}));
  EXPECT_TRUE(boxes.empty());

  // The component's refusal is reported once, and the command is done.
  planeCallAnswer = false;
  for (uint32_t command : {2648u, 2649u}) {
    SCOPED_TRACE(command);
    boxes.clear();
    if (command == 2648) {
      Reply<core::CMovePlaneDialog>([](core::CMovePlaneDialog&) {});
    } else {
      Reply<core::CDeletePlaneDialog>([](core::CDeletePlaneDialog&) {});
    }
    // A refusal still answers done, not cancelled; the message is the sole sign of it.
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"plane failed"});
  }
  // A cancelled dialog calls nothing.
  ClearCalls(*document);
  // With no reply the responder answers IDCANCEL.
  reply = nullptr;
  boxes.clear();
  EXPECT_EQ(core::RunCommand(2648), shared::kCommandCancelled);
  EXPECT_EQ(core::RunCommand(2649), shared::kCommandCancelled);
  EXPECT_TRUE(document->CallsOf(u"MovePlane").empty());
  EXPECT_TRUE(document->CallsOf(u"DeletePlane").empty());
  EXPECT_TRUE(boxes.empty());
}

// Page -6 is shown, yet all eight background pages are reached. The last text is each page's own
// dialog number, so B3 gets "3" whichever page was shown.
TEST_F(PlaneCommands, AllBackgroundPagesGetThePlanesAndShowThemselves) {
  Show(-6, 2);
  document->Property(u"PageRegist", BooleanValue(true));
  Reply<core::CPlaneSettingsDialog>([](core::CPlaneSettingsDialog& d) {
    EXPECT_EQ(d.m_pageRegist, 1);
    d.m_inputPlane = u"F";
    d.m_selectPlane = u"AF";
    d.m_viewPlane = u"ABF";
    d.m_rangeChoice = core::kPlaneRangeAllPages;
  });
  EXPECT_EQ(core::RunCommand(2650), shared::kCommandDone);
  for (int32_t n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Planes(*pageByName.at(u"B" + Digits(n))),
              (std::vector<std::u16string>{u"F", u"AF", u"ABF", Digits(n)}));
  }
  // The normal pages and the pane keep theirs.
  EXPECT_EQ(Planes(*pageByName.at(u"P1")), (std::vector<std::u16string>{u"", u"", u"", u""}));
  EXPECT_EQ(Planes(*pane), (std::vector<std::u16string>{u"A", u"A", u"A", u""}));
  EXPECT_TRUE(document->Get(u"PageRegist").ToBoolean());
}

// Shows that the order of the two entered pages does not matter and that the kind of the shown
// page decides which pages a number means: 4 to 6 reaches B4 to B6 while page -5, dialog page 3,
// is shown.
TEST_F(PlaneCommands, ARangeEnteredBackwardsIsPutInOrder) {
  struct Case {
    int32_t shown, kind, first, last;
    std::vector<std::u16string> reached;
  };
  const Case cases[] = {
      // Normal pages are found by their "Index" among all pages.
      {2, 1, 3, 2, {u"P2", u"P3"}},
      {2, 1, 2, 3, {u"P2", u"P3"}},
      // Background pages by name, in dialog numbering.
      {-5, 2, 6, 4, {u"B4", u"B5", u"B6"}},
      // The current page only.
      {4, 1, 0, 0, {u"P4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "-" << c.last);
    // Pages reached by the case before still hold G, so all are emptied first.
    for (auto& [name, page] : pageByName) SetPlanes(*page, u"", u"", u"", u"");
    Show(c.shown, c.kind);
    SetPlanes(*pane, u"A", u"A", u"A", u"-7");
    document->Property(u"PageRegist", BooleanValue(false));
    Reply<core::CPlaneSettingsDialog>([&c](core::CPlaneSettingsDialog& d) {
      d.m_pageRegist = 1;
      d.m_inputPlane = u"G";
      // A first page of 0 leaves the range choice as the dialog offers it, the current page.
      if (c.first != 0) {
        d.m_rangeChoice = core::kPlaneRangeFromTo;
        d.m_firstPage = c.first;
        d.m_lastPage = c.last;
      }
    });
    EXPECT_EQ(core::RunCommand(2650), shared::kCommandDone);
    std::vector<std::u16string> reached;
    // The map is walked in name order, so the reached names come out sorted; the expected list is
    // sorted below to match.
    for (auto& [name, page] : pageByName) {
      if (TextOf(page->Get(u"InputPlane")) == u"G") reached.push_back(name);
    }
    std::vector<std::u16string> expected = c.reached;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reached, expected);
    EXPECT_TRUE(document->Get(u"PageRegist").ToBoolean());
  }
}

// A new input plane alone leaves "Saved" true, while changed select planes, view planes,
// background pages or names set it to false.
TEST_F(PlaneCommands, OnlyNamesAndShownPlanesMarkTheDocumentChanged) {
  struct Case {
    const char* what;
    std::function<void(core::CPlaneSettingsDialog&)> edit;
    bool saved;
  };
  const Case cases[] = {
      {"nothing", [](core::CPlaneSettingsDialog&) {}, true},
      {"input plane", [](core::CPlaneSettingsDialog& d) { d.m_inputPlane = u"K"; }, true},
      {"select plane", [](core::CPlaneSettingsDialog& d) { d.m_selectPlane = u"AK"; }, false},
      {"view plane", [](core::CPlaneSettingsDialog& d) { d.m_viewPlane = u"K"; }, false},
      {"back pages", [](core::CPlaneSettingsDialog& d) { d.m_viewBackPages = u"-2"; }, false},
      {"plane name", [](core::CPlaneSettingsDialog& d) { d.m_planeNames[13] = u"x"; }, false},
      {"page name", [](core::CPlaneSettingsDialog& d) { d.m_backPageNames[0] = u"y"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The edits of a case stay in the fakes, so "Saved", both edited names and the pane are put
    // back to the state in which nothing has changed.
    document->Property(u"Saved", BooleanValue(true));
    planeNames[u"N"] = u"plane N";
    backPageNames[1] = u"back 1";
    SetPlanes(*pane, u"A", u"A", u"A", u"");
    Reply<core::CPlaneSettingsDialog>(c.edit);
    EXPECT_EQ(core::RunCommand(2650), shared::kCommandDone);
    EXPECT_EQ(Saved(), c.saved);
  }
  // Every name is put back, and the pane gets the plane texts.
  EXPECT_EQ(document->CallsOf(u"PlaneName").size(), 7u * 28u);
  // Left by the last case. Index 0 of the dialog's page names is background page 1, as index 13 of
  // its plane names is N.
  EXPECT_EQ(backPageNames[1], u"y");
  EXPECT_EQ(Planes(*pane), (std::vector<std::u16string>{u"A", u"A", u"A", u""}));
  // A cancelled dialog puts nothing.
  ClearCalls(*document);
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(2650), shared::kCommandCancelled);
  // Filling the dialog still reads from the document, so the calls are checked for puts instead of
  // being expected to be absent.
  for (const coretest::FakeCall& call : document->calls) EXPECT_NE(call.flags, kSprInvokePut);
}

// The same edit is made in each case; the display mode and the layout mode alone decide which
// windows take it, whether "PageRegist" is put and whether the document is redrawn.
TEST_F(PlaneCommands, TheSettingsGoWhereTheDisplayShowsThem) {
  struct Case {
    int32_t displayMode, layoutMode;
    std::vector<std::u16string> pane, other;
    bool pageRegistPut;
    size_t redraws;
  };
  const std::vector<std::u16string> kept = {u"A", u"A", u"A", u"1"};
  // Differs from the starting planes in all four texts, so a partial update shows: in the layout
  // display with mode 3 just the last one, "2", reaches the pane.
  const std::vector<std::u16string> edited = {u"H", u"AH", u"AH", u"2"};
  const std::vector<std::u16string> otherKept = {u"B", u"B", u"B", u""};
  const Case cases[] = {
      {core::kEditingViewDisplay, 3, edited, otherKept, true, 0},
      // The layout display in mode 3 takes only the background pages shown.
      {core::kLayoutDisplay, 3, {u"A", u"A", u"A", u"2"}, otherKept, false, 0},
      {core::kLayoutDisplay, 1, edited, otherKept, true, 0},
      {core::kCatalogDisplay, 1, edited, edited, true, 1},
      {core::kCatalogDisplay, 3, edited, otherKept, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.displayMode << " / " << c.layoutMode);
    TheCoreApp().m_nAppMode = c.displayMode;
    layout->Property(u"Mode", LongValue(c.layoutMode));
    SetPlanes(*pane, u"A", u"A", u"A", u"1");
    SetPlanes(*otherPane, u"B", u"B", u"B", u"");
    ClearCalls(*document);
    Reply<core::CPlaneSettingsDialog>([](core::CPlaneSettingsDialog& d) {
      d.m_inputPlane = u"H";
      d.m_selectPlane = u"AH";
      d.m_viewPlane = u"AH";
      d.m_viewBackPages = u"2";
    });
    EXPECT_EQ(core::RunCommand(2650), shared::kCommandDone);
    EXPECT_EQ(Planes(*pane), c.pane);
    EXPECT_EQ(Planes(*otherPane), c.other);
    size_t registPuts = 0;
    // The list holds reads as well as puts, so the puts are picked out by their flag.
    for (const coretest::FakeCall* call : document->CallsOf(u"PageRegist")) {
      if (call->flags == kSprInvokePut) ++registPuts;
    }
    EXPECT_EQ(registPuts, c.pageRegistPut ? 1u : 0u);
    EXPECT_EQ(document->CallsOf(u"Redraw").size(), c.redraws);
    EXPECT_FALSE(Saved());
    // Set back to true so that the next case's false comes from its own command.
    document->Property(u"Saved", BooleanValue(true));
  }
}

// With a count of 0 the command reports the message, opens no dialog and still answers done. With
// 3 selected the dialog opens and its end decides: cancelled without a reply, done after OK.
TEST_F(PlaneCommands, ChangingThePlaneNeedsASelection) {
  EXPECT_EQ(core::RunCommand(3751), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no figure for plane"});
  EXPECT_TRUE(shownIds.empty());
  boxes.clear();
  range->Property(u"Count", LongValue(3));
  EXPECT_EQ(core::RunCommand(3751), shared::kCommandCancelled);
  Reply<core::CChangePlaneDialog>([](core::CChangePlaneDialog&) {});
  EXPECT_EQ(core::RunCommand(3751), shared::kCommandDone);
  // Two entries, one for the cancelled dialog and one for the confirmed one; the refused first run
  // added none.
  EXPECT_EQ(shownIds, (std::vector<UINT>{398, 398}));
  EXPECT_TRUE(boxes.empty());
}

// Without a document every plane command reports the failure once and
// shows no dialog.
class PlaneCommandsWithoutDocument : public frametest::FrameTest {
 protected:
  // The test's responder refers to a local variable of the test body, which is gone by now, so it
  // is removed before the rest of the clean-up.
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }
};

TEST_F(PlaneCommandsWithoutDocument, EachCommandReportsOnce) {
  int shown = 0;
  // Answers OK and counts, so a dialog opened in spite of the missing document would show up in
  // the count.
  BwSetDialogResponder([&shown](CDialog&) -> INT_PTR {
    ++shown;
    return IDOK;
  });
  // Takes the first and the last letter command along with the four dialog commands. The boxes are
  // cleared for each, so one command reporting twice cannot hide another that stays silent.
  for (uint32_t command : {2206u, 2219u, 2648u, 2649u, 2650u, 3751u}) {
    SCOPED_TRACE(command);
    boxes.clear();
    core::RunCommand(command);
    EXPECT_EQ(boxes.size(), 1u);
  }
  EXPECT_EQ(shown, 0);
}

}  // namespace
