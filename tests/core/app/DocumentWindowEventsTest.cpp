// The document window's own events as the host sends them through
// DRAV_ONDOCUMENTSDELEGATE: the first window's layout, closes refused while
// commands are greyed or a window edits reference figures, and the frame of
// a UI-active embedded object.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "DialogManager.h"
#include "DisplayServices.h"
#include "DocumentWindowEvents.h"
#include "FrameTestSupport.h"
#include "win/Registry.h"

namespace windoweventstest {

using frametest::AnswerLong;
using frametest::AnswerObject;
using frametest::BooleanValue;
using frametest::FakeEnumerator;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextOf;
using frametest::TextValue;

// FirstOpen, SetFirstOpen and the clean-up in SetUp and TearDown all use this one key, which has
// to be the key that the window's Load event reads and writes.
constexpr char16_t kStateKey[] = u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\State";

shared::ScriptValue ObjectValue(IScriptObject* object) {
  shared::ScriptValue value;
  shared::MakeObjectValueOrNothing(value, object);
  return value;
}

// Answers nothing both when the key is missing and when only the value is, so a test can tell an
// absent value from a stored 0.
std::optional<DWORD> FirstOpen() {
  DWORD value = 0;
  DWORD size = sizeof value;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kStateKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The status is kept until the key is closed, so that the handle is released whether or not the
  // value was read.
  const LONG status =
      RegQueryValueExW(key, u"FirstOpen", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
}

// Creates the key when it is missing, which is the usual case because SetUp deletes it.
void SetFirstOpen(DWORD value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kStateKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, u"FirstOpen", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof value);
  RegCloseKey(key);
}

// Sends window and document events through Dispatch to fake windows and documents, then reads what
// the handlers left: properties on the fakes, calls to "DravStatus", open dialogs and the stored
// "FirstOpen". A test makes a document with OpenDocument, adds windows with WindowOf and, where
// the run's first window matters, sets the global count with RunTimeWindows before it sends
// "Load".
class DocumentWindowEvents : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The key lives in the user's registry and outlasts a test, so it is removed before as well as
    // after; each test thus starts with "FirstOpen" absent.
    RegDeleteTreeW(HKEY_CURRENT_USER, kStateKey);
    status = &Global(u"DravStatus");
    status->On(u"InformActivate", [](const auto&, SprValue*) {});
    // Answers 0 for a command in "greyed" and 1 for any other: with {14} set, asking for 14 gives
    // 0 and asking for 4 gives 1. The set is read at the time of the call, so a test may change it
    // between events.
    status->On(u"GetGrayoutStatus", [this](const auto& args, SprValue* result) {
      AnswerLong(result, greyed.count(SprToInteger(args.at(0))) ? 0 : 1);
    });
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kStateKey);
    FrameTest::TearDown();
  }

  // A window of the document, its collection "Windows" answering Count,
  // "Current" and an enumeration of the windows made so far.
  FakeScriptObject& WindowOf(FakeScriptObject& document) {
    FakeScriptObject& window = Object();
    window.ObjectProperty(u"Parent", &document);
    window.Property(u"WindowState", LongValue(0));
    window.Property(u"WindowMode", LongValue(0));
    window.Property(u"CanUnload", shared::ScriptValue());
    windowsOf[&document].push_back(&window);
    // A reference to the map's own slot, null at the document's first window, so the assignment
    // below also stores the collection. Later windows skip the block; running it again would put
    // "xbwWindowCount" back to 0 and lose the loads already counted.
    FakeScriptObject*& collection = collections[&document];
    if (!collection) {
      collection = &Object();
      collection->Property(u"Current", shared::ScriptValue());
      document.ObjectProperty(u"Windows", collection);
      document.Property(u"xbwWindowCount", LongValue(0));
      document.Property(u"CanClose", shared::ScriptValue());
      // Entries of a std::map stay in place when others are added, so this pointer remains good
      // while further documents are made. The enumeration copies the list when asked, and so
      // includes windows added after this point.
      std::vector<FakeScriptObject*>* list = &windowsOf[&document];
      collection->On(u"_NewEnum", [this, list](const auto&, SprValue* result) {
        auto enumerator = std::make_shared<FakeEnumerator>(
            std::vector<IScriptObject*>(list->begin(), list->end()));
        enumerators.push_back(enumerator);
        // This reference is the one handed out with the result; the shared pointer in
        // "enumerators" keeps the object itself alive for the rest of the test.
        enumerator->AddRef();
        result->tag = kSprOwnedInterfaceTag;
        result->payload.unknown = enumerator.get();
      });
    }
    // Stands outside the block above because the count changes with each window, not only with the
    // first.
    collection->Property(u"Count", LongValue(static_cast<int32_t>(windowsOf[&document].size())));
    return window;
  }
  // The run time's "Windows" with that many windows.
  void RunTimeWindows(int32_t count) {
    if (!runTimeWindows) runTimeWindows = &Global(u"Windows");
    runTimeWindows->Property(u"Count", LongValue(count));
  }
  void Send(IScriptObject* target, const char16_t* event, std::vector<shared::ScriptValue> args) {
    // Taken before the vector is moved into the arguments object, since its size cannot be relied
    // on afterwards.
    const auto count = static_cast<int32_t>(args.size());
    FakeScriptObject& arguments = EventArguments(std::move(args));
    Dispatch(target, event, count, &arguments);
  }
  size_t InformCalls() const { return status->CallsOf(u"InformActivate").size(); }

  FakeScriptObject* status = nullptr;
  FakeScriptObject* runTimeWindows = nullptr;
  // Numbers of the commands that "GetGrayoutStatus" reports as greyed; empty means that all are
  // available.
  std::set<int32_t> greyed;
  std::map<FakeScriptObject*, std::vector<FakeScriptObject*>> windowsOf;
  std::map<FakeScriptObject*, FakeScriptObject*> collections;
  std::vector<std::shared_ptr<FakeEnumerator>> enumerators;
};

TEST_F(DocumentWindowEvents, TheRunsFirstWindowLaysOutThePalettesOnceAndEveryLoadCounts) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& first = WindowOf(document);
  FakeScriptObject& mapModeItem = ToolboxElement(3228);
  // Starts at 3 so that the value 1 after the load is a visible change.
  mapModeItem.Property(u"Mode", LongValue(3));
  RunTimeWindows(1);
  ASSERT_EQ(FirstOpen(), std::nullopt);  // absent reads as 1
  Send(&first, u"Load", {});
  EXPECT_EQ(first.Get(u"WindowState").ToLong(), 1);
  EXPECT_EQ(mapModeItem.Get(u"Mode").ToLong(), 1);
  std::vector<int32_t> open;
  core::GetModelessDialogIds(open);
  // The list of open dialogs ends with -1, which is not a dialog of its own: three palettes are
  // open here.
  EXPECT_EQ(open, (std::vector<int32_t>{172, 227, 224, -1}));
  // The layout leaves 0 behind, which is what keeps a later run from laying the palettes out
  // again.
  EXPECT_EQ(FirstOpen(), 0u);
  EXPECT_EQ(document.Get(u"xbwWindowCount").ToLong(), 1);

  // A second window while the document is open: "FirstOpen" is not read.
  core::DestroyAllDialogs();
  // A stored 1 would bring the layout back if it were looked at; that it is still 1 after the load
  // shows it was neither used nor reset.
  SetFirstOpen(1);
  FakeScriptObject& second = WindowOf(document);
  RunTimeWindows(2);
  Send(&second, u"Load", {});
  EXPECT_EQ(second.Get(u"WindowState").ToLong(), 0);
  EXPECT_EQ(FirstOpen(), 1u);
  EXPECT_EQ(core::FindDialogWindow(172), nullptr);
  EXPECT_EQ(document.Get(u"xbwWindowCount").ToLong(), 2);
}

// A window the loads never counted is the document's last: its unload
// never takes the count below zero.
// "FirstOpen" stored as 1 lays the palettes out as an absent one does;
// stored as 0 it leaves them to the ones of the last quit.
TEST_F(DocumentWindowEvents, AStoredFirstOpenDecidesTheFirstWindowsLayout) {
  for (const DWORD stored : {1u, 0u}) {
    SCOPED_TRACE(stored);
    FakeScriptObject& document = OpenDocument();
    FakeScriptObject& window = WindowOf(document);
    RunTimeWindows(1);
    SetFirstOpen(stored);
    Send(&window, u"Load", {});
    EXPECT_EQ(window.Get(u"WindowState").ToLong(), stored == 1 ? 1 : 0);
    EXPECT_EQ(core::FindDialogWindow(172) != nullptr, stored == 1);
    EXPECT_EQ(FirstOpen(), 0u);
    // Closes the palettes of the pass with 1, which would otherwise still be found in the pass
    // with 0, where none may open.
    core::DestroyAllDialogs();
  }
}

// With the count at 0 an unload leaves it at 0; with the count set to 2 the same unload takes it
// to 1.
TEST_F(DocumentWindowEvents, UnloadingAnUncountedWindowLeavesTheCountAlone) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& window = WindowOf(document);
  Send(&window, u"UnLoad", {});
  EXPECT_EQ(document.Get(u"xbwWindowCount").ToLong(), 0);
  document.Property(u"xbwWindowCount", LongValue(2));
  Send(&window, u"UnLoad", {});
  EXPECT_EQ(document.Get(u"xbwWindowCount").ToLong(), 1);
}

// The status object is informed only for a window that has "xbwWindowHandle". The bare window gets
// the same two events as the other one and causes no call.
TEST_F(DocumentWindowEvents, DeactivateAndResizeNeedTheWindowsHandleMember) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& bare = WindowOf(document);
  Send(&bare, u"DeActivate", {});
  Send(&bare, u"ReSize", {LongValue(2), LongValue(300), LongValue(200)});
  EXPECT_EQ(InformCalls(), 0u);
  FakeScriptObject& window = WindowOf(document);
  window.Property(u"xbwWindowHandle", LongValue(77));
  Send(&window, u"DeActivate", {});
  Send(&window, u"ReSize", {LongValue(2), LongValue(300), LongValue(200)});
  const auto calls = status->CallsOf(u"InformActivate");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(coretest::IntegersOf(*calls[0]), (std::vector<int32_t>{2, 0, 77}));
  // The last number is the window's handle and the middle one matches the first resize argument,
  // 2; the width 300 and height 200 are not passed on.
  EXPECT_EQ(coretest::IntegersOf(*calls[1]), (std::vector<int32_t>{3, 2, 77}));
}

TEST_F(DocumentWindowEvents, QueryUnloadWhileCloseIsGreyedRefusesWithoutAskingToSave) {
  FakeScriptObject& document = OpenDocument();
  // An unsaved document is what makes the save question possible, so its absence in the greyed
  // cases comes from the refusal and not from a document with nothing to save.
  document.Property(u"Saved", BooleanValue(false));
  document.Property(u"Name", TextValue(u"plan"));
  FakeScriptObject& window = WindowOf(document);
  struct Case {
    std::set<int32_t> greyed;
    bool canUnload;
    uint32_t code;
    size_t asked;
  };
  // The save question is answered OK here: no answer to close unsaved.
  const Case cases[] = {{{14}, false, core::kCommandsGreyedRefusal, 0},
                        {{4}, false, core::kCommandsGreyedRefusal, 0},
                        {{}, false, core::kSaveRefused, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    greyed = c.greyed;
    // Boxes add up over the test, so they are cleared to count only those of this case.
    boxes.clear();
    Send(&window, u"QueryUnLoad", {LongValue(1)});
    EXPECT_EQ(window.Get(u"CanUnload").ToBoolean(), c.canUnload);
    EXPECT_EQ(core::QuitRefusalCode(), c.code);
    EXPECT_EQ(boxes.size(), c.asked);
  }
}

TEST_F(DocumentWindowEvents, QueryCloseRefusesForAWindowInReferenceEditingAndMakesItCurrent) {
  FakeScriptObject& document = OpenDocument();
  document.Property(u"Saved", BooleanValue(true));
  WindowOf(document);
  FakeScriptObject& editing = WindowOf(document);
  // Only the second of the two windows is in mode 3, so the check of "Current" shows that the
  // refusing window was picked and not simply the first.
  editing.Property(u"WindowMode", LongValue(3));
  Send(&document, u"QueryClose", {LongValue(1)});
  EXPECT_FALSE(document.Get(u"CanClose").ToBoolean());
  EXPECT_EQ(collections[&document]->Get(u"Current").payload.object, &editing);
  EXPECT_EQ(Texts().size(), 1u);  // the refusal was shown
  // Once the window leaves reference editing the saved document closes.
  editing.Property(u"WindowMode", LongValue(0));
  Send(&document, u"QueryClose", {LongValue(1)});
  EXPECT_TRUE(document.Get(u"CanClose").ToBoolean());
  EXPECT_EQ(core::QuitRefusalCode(), 0u);
}

TEST_F(DocumentWindowEvents, AChartFrameHidesThePalettesAndLeavesTheKeysToTheChartLibrary) {
  MakeStatusBar({});
  OpenDocument();
  struct Case {
    const char16_t* progId;
    bool keysHidden;
  };
  // The program id is compared with regard to case: "bw.chart.1" is treated like any foreign
  // object and has its function keys hidden, while "BW.Chart.1" keeps them.
  const Case cases[] = {{u"BW.Chart.1", false}, {u"bw.chart.1", true}, {u"Sheet.Other.1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.progId).size());
    // The palette is opened anew in each pass, so that its absence after the event is the event's
    // doing.
    core::RunDialogById(227, nullptr, nullptr);
    ASSERT_NE(core::FindDialogWindow(227), nullptr);
    FakeScriptObject& frame = Object();
    frame.Property(u"ProgID", TextValue(c.progId));
    access.sets.clear();
    // Calls add up over the passes, so the number before the event is kept and only a difference
    // counts as hiding the keys.
    const size_t keyCalls = statusBar->CallsOf(u"SetUseFunctionKey").size();
    Send(nullptr, u"FrameUIActiveChanged", {BooleanValue(true), ObjectValue(&frame)});
    EXPECT_EQ(core::FindDialogWindow(227), nullptr);
    EXPECT_TRUE(core::InplaceUIActive());
    EXPECT_EQ(statusBar->CallsOf(u"SetUseFunctionKey").size() != keyCalls, c.keysHidden);
    EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
    Send(nullptr, u"FrameUIActiveChanged", {BooleanValue(false), ObjectValue(&frame)});
    EXPECT_FALSE(core::InplaceUIActive());
    core::DestroyAllDialogs();
  }
}

// An in-place server's window going leaves the saved layout to be
// restored: the next window of an embedded document opened on its own
// gets the normal window state and hands the saved window layout to the
// component (code 11) before the palettes come back.
TEST_F(DocumentWindowEvents, AnEmbeddedWindowAfterInPlaceEditingGetsTheSavedLayoutBack) {
  FakeScriptObject& document = OpenDocument();
  document.Property(u"xbwInplaceServer", BooleanValue(true));
  FakeScriptObject& inPlace = WindowOf(document);
  // This unload has to come while "xbwInplaceServer" is still true, as that marks the layout for
  // restoring. The flags are changed only afterwards, for the window that opens on its own.
  Send(&inPlace, u"UnLoad", {});
  document.Property(u"xbwInplaceServer", BooleanValue(false));
  document.Property(u"xbwRunEmbedded", BooleanValue(true));
  FakeScriptObject& own = WindowOf(document);
  access.sets.clear();
  Send(&own, u"Load", {});
  EXPECT_EQ(own.Get(u"WindowState").ToLong(), 1);
  const std::vector<LONG> codes = access.Codes();
  // Looks for 11 anywhere among the codes, since the load may send others as well.
  EXPECT_NE(std::find(codes.begin(), codes.end(), 11), codes.end());
  // The layout is restored once: a further window keeps its state.
  FakeScriptObject& further = WindowOf(document);
  access.sets.clear();
  Send(&further, u"Load", {});
  EXPECT_EQ(further.Get(u"WindowState").ToLong(), 0);
  // With nothing left to restore, the load sends the component no code whatever, not merely no 11.
  EXPECT_TRUE(access.Codes().empty());
}

// The request is remembered when no document is open: the call answers 0, the font box stays
// unwritten and the pending mark is set. The next "Load" carries it out from the document's text
// frame style and clears the mark.
TEST_F(DocumentWindowEvents, DisplayInformationWithoutADocumentRunsAgainAtTheNextLoad) {
  FakeScriptObject& fontBox = ToolboxElement(2268);
  ASSERT_EQ(Run(u"DRAV_CB_DISPLAYINFORMATION", {}), 0);
  EXPECT_TRUE(core::DisplayInformationPending());
  EXPECT_TRUE(fontBox.Get(u"Text").IsMissing());
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& style = Object();
  style.Property(u"FontFaceName", TextValue(u"IPAMincho"));
  document.ObjectProperty(u"TextFrameStyle", &style);
  FakeScriptObject& window = WindowOf(document);
  RunTimeWindows(1);
  Send(&window, u"Load", {});
  EXPECT_FALSE(core::DisplayInformationPending());
  EXPECT_EQ(TextOf(fontBox.Get(u"Text")), u"IPAMincho");
}

}  // namespace windoweventstest
