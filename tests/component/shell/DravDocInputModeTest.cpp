// The document's input-mode switch: which switches build, keep or refuse a
// mode, the order in which the incoming and outgoing modes are called, the
// operation codes and the selection a switch leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "interaction/MouseModeFactory.h"
#include "shell/OperationCodeQueue.h"
#include "interaction/SelectEditMode.h"
#include "interaction/SelectionManager.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

// Gives up the caller's hold through InternalRelease instead of delete, because the document
// counts its references. A default unique_ptr deleter would destroy it whatever the count.
struct ReleaseInputModeDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using InputModeDocPtr = std::unique_ptr<CDravDoc, ReleaseInputModeDoc>;

// Runs InitializeData before handing the document out. After it the mode of type 1 is installed,
// so the first switch a test makes already has an outgoing mode.
InputModeDocPtr NewInputModeDocument() {
  InputModeDocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// A mode that writes every call the switch makes on it into a shared log
// ("name.Call"); whether it is usable and whether it starts is the test's.
class LoggingMode final : public CStandInMouseMode {
 public:
  // The log is held by reference and must outlive the mode, whose destructor still writes to it.
  // The fixture's member does: documents are locals of a test body and go before the fixture. The
  // two flags choose where a switch stops, at IsValid or at BeginMode.
  LoggingMode(CDravDoc* document, std::vector<std::string>& log, std::string name,
              bool valid = true, bool starts = true)
      : CStandInMouseMode(document, MouseModeSpec{}),
        log_(log),
        name_(std::move(name)),
        valid_(valid),
        starts_(starts) {}
  // Logging the destructor shows when the switch lets go of a mode, and that a refused one is not
  // left behind.
  ~LoggingMode() override { Log("delete"); }

  BOOL IsValid() override {
    Log("IsValid");
    // With valid_ true the base class still has its say, so a logging mode can be installed only
    // where CMouseMode's own check passes too.
    return valid_ && CMouseMode::IsValid();
  }
  BOOL BeginMode() override {
    Log("BeginMode");
    return starts_;
  }
  void Activate() override { Log("Activate"); }
  void ShowGuidance() override { Log("ShowGuidance"); }
  void End() override { Log("End"); }
  // Not logged: the tests compare the whole log, and a question about the state is no step of the
  // switch.
  int GetState() override { return kStateIdle; }

 private:
  void Log(const char* call) { log_.push_back(name_ + "." + call); }

  std::vector<std::string>& log_;
  std::string name_;
  bool valid_;
  bool starts_;
};

class InputModeTest : public ::testing::Test {
 protected:
  // The application object outlives each test, so the setting goes back to its initial value. The
  // active document is cleared because the test's own document has already been released by now.
  void TearDown() override {
    app.SetSelectAfterDraw(kInitialSettings.selectAfterDraw);
    app.SetActiveDocument(nullptr);
  }

  // A builder that makes logging modes named by the test.
  CDravDoc::MouseModeBuilder Logging(CDravDoc* doc, const std::string& name, bool valid = true,
                                     bool starts = true) {
    // The name and the flags are captured by value, since the builder runs later, inside the
    // switch. Counting the builds tells a mode that was built and refused from one that was not
    // built at all.
    return [this, doc, name, valid, starts](int) {
      ++built;
      return std::make_unique<LoggingMode>(doc, log, name, valid, starts);
    };
  }

  CDravControlApp& app = TheDravApp();
  std::vector<std::string> log;
  int built = 0;
};

// The codes a switch decides, as the queue holds them without a view window.
struct ModeCodes {
  // True means that the code is in the queue, which is how a prohibited operation is held.
  bool c58, c4E, c4A, c30;
  bool operator==(const ModeCodes&) const = default;
};
ModeCodes QueuedModeCodes(const CDravDoc& doc) {
  const OperationCodeQueue& q = doc.GetCodeQueue();
  return {q.Contains(0x2020058), q.Contains(0x202004E), q.Contains(0x202004A),
          q.Contains(0x2020030)};
}

// Turns a raised error into its number and gives 0 when the action returns normally. Exceptions of
// other types pass through and fail the test. The number is made unsigned to compare with the
// hexadecimal codes as they are written.
uint32_t InputModeRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

TEST_F(InputModeTest, ANewDocumentRunsTheSelectEditModeOfType1) {
  InputModeDocPtr doc = NewInputModeDocument();
  EXPECT_EQ(doc->GetInputModeType(), 1);
  EXPECT_EQ(doc->GetPreviousInputModeType(), 0);
  auto* mode = dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode());
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetStyle(), 0);
  EXPECT_EQ(mode->GetHandlers().size(), static_cast<size_t>(CSelectEditMode::kHandlerCount));
  // The mode has to work on the document's own managers, so the pointers themselves are compared.
  EXPECT_EQ(mode->GetDocument(), doc.get());
  EXPECT_EQ(mode->GetSelectionManager(), doc->GetSelectionManager());
  EXPECT_EQ(mode->GetOverlayManager(), doc->GetOverlayManager());
  EXPECT_EQ(mode->GetUndoManager(), doc->GetUndoManager());
}

TEST_F(InputModeTest, SwitchingToTheCurrentType10KeepsTheModeAndReturns1) {
  InputModeDocPtr doc = NewInputModeDocument();
  ASSERT_EQ(doc->SwitchInputMode(10, Logging(doc.get(), "a")), 1);
  CMouseMode* installed = doc->GetCurrentMode();
  log.clear();
  // Both records of the first switch are emptied, so anything found afterwards comes from the
  // second one.
  built = 0;
  EXPECT_EQ(doc->SwitchInputMode(10, Logging(doc.get(), "b")), 1);
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(log.empty());  // no End, no BeginMode
  EXPECT_EQ(doc->GetCurrentMode(), installed);
  // Keeping the mode does not count as a change: the previous type is still 1, from the switch 1
  // to 10, and has not become 10.
  EXPECT_EQ(doc->GetPreviousInputModeType(), 1);
  EXPECT_EQ(doc->GetLastReportedEditMode(), doc->GetEditModeOf(10));
}

// Type 77 (the zoom mode) needs a pane: its rebuild is the zoom mode's test.
TEST_F(InputModeTest, Types1_14_15_48And77AreRebuiltWhenCurrent) {
  InputModeDocPtr doc = NewInputModeDocument();
  // The align mode (48) starts only on a selection: a logging mode stands
  // in for it, the switch's rule being the same.
  auto set = [&](int type) {
    return type == 48 ? doc->SwitchInputMode(type, Logging(doc.get(), "align"))
                      : doc->SetInputMode(type);
  };
  // Each type is set twice. For 14 the first call leaves 1 as the previous type, and the second,
  // which rebuilds the mode, leaves 14 as both the current and the previous type.
  for (int type : {1, 14, 15, 48}) {
    SCOPED_TRACE(type);
    ASSERT_EQ(set(type), 1);
    const CMouseMode* first = doc->GetCurrentMode();
    ASSERT_EQ(set(type), 1);
    // The pointers can be compared because the new mode is built while the old one still exists,
    // so the two cannot share an address.
    EXPECT_NE(doc->GetCurrentMode(), first);
    EXPECT_EQ(doc->GetInputModeType(), type);
    EXPECT_EQ(doc->GetPreviousInputModeType(), type);
    EXPECT_EQ(doc->GetIncomingInputModeType(), type);
  }
}

TEST_F(InputModeTest, TheNewModeStartsBeforeTheOldEndsAndIsActivatedThenGuides) {
  InputModeDocPtr doc = NewInputModeDocument();
  // Type 14 is used for both switches because it is rebuilt when current. With type 10 the second
  // call would keep the old mode and log nothing.
  ASSERT_EQ(doc->SwitchInputMode(14, Logging(doc.get(), "old")), 1);
  log.clear();
  ASSERT_EQ(doc->SwitchInputMode(14, Logging(doc.get(), "new")), 1);
  // The old mode is ended only once the new one has started, so a refusal up to that point can
  // still leave it in place. It is deleted before the new mode is activated, so the two are not
  // active together.
  EXPECT_EQ(log, (std::vector<std::string>{"new.IsValid", "new.BeginMode", "old.End", "old.delete",
                                           "new.Activate", "new.ShowGuidance"}));
}

TEST_F(InputModeTest, BeginModeFailingRaises0x2020BC2AndKeepsTheOldMode) {
  InputModeDocPtr doc = NewInputModeDocument();
  ASSERT_EQ(doc->SwitchInputMode(10, Logging(doc.get(), "old")), 1);
  CMouseMode* installed = doc->GetCurrentMode();
  // The four codes and the length of the queue are both noted: the length would also betray a code
  // outside these four.
  const ModeCodes codes = QueuedModeCodes(*doc);
  const uint16_t queued = doc->GetCodeQueue().GetCount();
  log.clear();
  EXPECT_EQ(InputModeRaisedCode(
                [&] { doc->SwitchInputMode(47, Logging(doc.get(), "new", true, false)); }),
            0x2020BC2u);
  // A mode that did not start is deleted without End, and the old mode gets no call at all.
  EXPECT_EQ(log, (std::vector<std::string>{"new.IsValid", "new.BeginMode", "new.delete"}));
  EXPECT_EQ(doc->GetCurrentMode(), installed);
  EXPECT_EQ(doc->GetInputModeType(), 10);
  EXPECT_EQ(doc->GetPreviousInputModeType(), 1);
  EXPECT_EQ(QueuedModeCodes(*doc), codes);
  EXPECT_EQ(doc->GetCodeQueue().GetCount(), queued);
}

TEST_F(InputModeTest, AnUnusableModeIsDeletedAndChangesNothing) {
  InputModeDocPtr doc = NewInputModeDocument();
  CMouseMode* installed = doc->GetCurrentMode();
  // An unusable mode makes the switch return 0, whereas a failing BeginMode raises an error. The
  // log needs no clearing first, as the initial mode does not write to it.
  EXPECT_EQ(doc->SwitchInputMode(14, Logging(doc.get(), "new", false)), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"new.IsValid", "new.delete"}));
  EXPECT_EQ(doc->GetCurrentMode(), installed);
  EXPECT_EQ(doc->GetInputModeType(), 1);
}

TEST_F(InputModeTest, TypesWithoutAModeReturn0AndChangeNothing) {
  InputModeDocPtr doc = NewInputModeDocument();
  // Starting from 14 with 1 before it makes the two types differ, so a refused switch that moved
  // either of them would show.
  ASSERT_EQ(doc->SetInputMode(14), 1);
  CMouseMode* installed = doc->GetCurrentMode();
  const uint16_t queued = doc->GetCodeQueue().GetCount();
  const ModeCodes codes = QueuedModeCodes(*doc);
  for (int type : {58, 81, 86, 0, 110}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(doc->SetInputMode(type), 0);
    EXPECT_EQ(doc->GetCurrentMode(), installed);
    EXPECT_EQ(doc->GetInputModeType(), 14);
    EXPECT_EQ(doc->GetPreviousInputModeType(), 1);
    EXPECT_EQ(doc->GetCodeQueue().GetCount(), queued);
    EXPECT_EQ(QueuedModeCodes(*doc), codes);
  }
}

TEST_F(InputModeTest, EverySwitchProhibits0x202004EAnd0x2020030IsAllowedOnlyForType3) {
  InputModeDocPtr doc = NewInputModeDocument();
  struct Case {
    int type;
    ModeCodes codes;  // prohibited: 0x2020058, 0x202004E, 0x202004A, 0x2020030
  };
  // One document runs through all rows in order, so they also show codes being withdrawn: 16
  // queues 0x2020058, 47 adds 0x202004A to it and 48 takes 0x2020058 out again. Type 3 comes a
  // second time after 100 to show 0x2020030 leaving the queue.
  const Case cases[] = {
      {3, {false, true, false, false}}, {16, {true, true, false, true}},
      {47, {true, true, true, true}},   {48, {false, true, true, true}},
      {2, {false, true, false, true}},
      {100, {false, true, true, true}}, {3, {false, true, false, false}},
      {107, {true, true, false, true}}, {89, {false, true, true, true}},
  };
  // The add vertex (47) and align (48) modes start only on a selection:
  // logging modes stand in for them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(c.type == 47 || c.type == 48
                  ? doc->SwitchInputMode(c.type, Logging(doc.get(), "stand-in"))
                  : doc->SetInputMode(c.type),
              1);
    EXPECT_EQ(QueuedModeCodes(*doc), c.codes);
  }
}

TEST_F(InputModeTest, ThePendingNoticeOfTheOutgoingModeIsFiredAfterTheSwitch) {
  InputModeDocPtr doc = NewInputModeDocument();
  EXPECT_EQ(doc->FirePendingModeNotice(), 0);  // nothing pending
  PendingPointNotice notice;
  notice.code = PendingPointNotice::kNoticePointStatus;
  notice.a = 4;
  notice.b = 1;
  notice.c = 3;
  // The notice is placed on the outgoing mode of type 1. The switch must move it to the incoming
  // mode, because the outgoing one is deleted.
  doc->GetCurrentMode()->CarryState(notice);
  // A pick mode ends with its notice and the document returns to type 2.
  ASSERT_EQ(doc->SetInputMode(2), 1);
  ASSERT_TRUE(doc->GetCurrentMode()->IsCarryingState());
  EXPECT_EQ(doc->GetCurrentMode()->GetCarriedState().c, 3);
  EXPECT_EQ(doc->FirePendingModeNotice(), 1);
  EXPECT_FALSE(doc->GetCurrentMode()->IsCarryingState());
  EXPECT_EQ(doc->FirePendingModeNotice(), 0);  // fired once
  // A notice that has been fired must not come back with the next switch.
  ASSERT_EQ(doc->SetInputMode(4), 1);
  EXPECT_FALSE(doc->GetCurrentMode()->IsCarryingState());
}

TEST_F(InputModeTest, DrawingModesClearTheSelectionBySelectAfterDraw) {
  struct Case {
    int type;
    int32_t selectAfterDraw;
    bool cleared;
  };
  // The intersection fill mode (55) empties the selection at its own start
  // whatever SelectAfterDraw says.
  const Case cases[] = {{12, 0, true}, {12, 1, false}, {55, 1, true},  {55, 0, true},
                        {51, 0, true}, {22, 0, true},  {23, 0, false}, {5, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    app.SetSelectAfterDraw(c.selectAfterDraw);
    // A new document for each row keeps the selection of one row out of the next.
    InputModeDocPtr doc = NewInputModeDocument();
    // The smallest record this test needs: plane 1 in byte 0, the figure type at offset 2 and the
    // record's length at offset 4, which matches the 32 bytes of the buffer.
    std::vector<uint8_t> line(32, 0);
    line[0] = 1;
    shared::PutU16LE(line.data() + 2, 0x6001);
    shared::PutU16LE(line.data() + 4, 32);
    ASSERT_EQ(doc->AppendFigure(9, line.data()), 1);
    CSelectionManager* selection = doc->GetSelectionManager();
    selection->AddToWorkingSelection(9, 0);
    selection->CommitWorkingSelection(1, 1);
    // Without this check the rows that expect an empty selection would pass even if nothing had
    // been selected.
    ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
    ASSERT_EQ(doc->SetInputMode(c.type), 1);
    EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), c.cleared ? 0 : 1);
  }
}

TEST_F(InputModeTest, ReleasingTheDocumentEndsTheInstalledMode) {
  InputModeDocPtr doc = NewInputModeDocument();
  ASSERT_EQ(doc->SwitchInputMode(4, Logging(doc.get(), "last")), 1);
  log.clear();
  // Runs the deleter, and with it the release of the document. The installed mode must get its End
  // before it is deleted, as in a switch.
  doc.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"last.End", "last.delete"}));
}

class InputModeCoordinateWindowTest : public AppTest {};

// A switch that installs a mode passes the new type to the coordinate window
// while it is shown; a switch that keeps the installed mode passes nothing.
TEST_F(InputModeCoordinateWindowTest, AnInstallingSwitchPassesTheNewTypeToTheShownWindow) {
  InputModeDocPtr doc = NewInputModeDocument();
  app.ShowCoordinateWindow(1);
  CCoordinateWindow* window = app.GetCoordinateWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetHwnd(), nullptr);
  ASSERT_EQ(doc->SetInputMode(12), 1);
  EXPECT_EQ(window->GetLastValue(), 12);
  // Overwrites the 12 left by the first switch. If the second call, which keeps the mode, passed
  // its type again, the window would show 12 instead of 0.
  window->TakeValue(0);
  ASSERT_EQ(doc->SetInputMode(12), 1);
  EXPECT_EQ(window->GetLastValue(), 0);
}

}  // namespace
