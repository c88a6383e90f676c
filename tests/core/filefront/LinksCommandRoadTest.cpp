// The links command over a real drawing document: the component's document
// control, made in a window as the host makes it, linked twice to one file
// of the stand-in embedding server. The command wraps the document's real
// "OLEObjects" in the core's item list and runs the links dialog, which the
// user drives with fed clicks; its end sends the component method 10004.
//
// The host itself has no way to this command (no command number, menu item
// or macro request runs it), so the road starts at the command's own entry.
// The current document is a thin front over the control: it hands out the
// control's own "OLEObjects" and passes "EC" on to the control, noting the
// numbers it passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../commondialogs/MessageBoxes.h"
#include "../commondialogs/MessageDialogs.h"
#include "../commondialogs/MessageTestSupport.h"
#include "../controls/BWListBox10.h"
#include "../controls/BuiltInCtrl.h"
#include "ControlContainer.h"
#include "CurrentDocumentScope.h"
#include "DrawingComponent.h"
#include "DialogInput.h"
#include "FakeScriptObject.h"
#include "LinksDialog.h"
#include "OleObjectCommands.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "StandInServerFile.h"
#include "WindowPicture.h"
#include "com/ComApi.h"
#include "outside/EmbedServer.h"
#include "shared/ByNameCalls.h"
#include "win/Paths.h"
#include "zidu/Dialog.h"

namespace linkscommandroad {

using coretest::FakeScriptObject;

constexpr int32_t kLinked = 1;
constexpr int32_t kStatic = 3;
constexpr int32_t kLinksDoneMethod = 10004;
// The answer "はい" of the break question's button set.
constexpr INT_PTR kYes = 5;

int32_t LongOf(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(object, name, &value)) << "reading a number";
  return value.ToLong();
}

// The collection's object at a 1-based position (a reference the caller
// releases).
IScriptObject* ItemAt(IScriptObject* objects, int32_t position) {
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(position);
  const shared::ScriptArg* args[] = {&arg};
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::CallMethodByName(objects, u"Item", &value, 1, args));
  IScriptObject* held = value.GetObject();
  return held;
}

class LinksCommandRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(BwResetWindows)
        .Reset(core::messages::FreeMessageModules)
        .Reset([] { BwSetDialogResponder({}); });
    ASSERT_EQ(coretest::RegisterDrawingComponent(), S_OK);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    guard_.AtEnd([] { CoUninitialize(); });
    DWORD cookie = 0;
    ASSERT_EQ(RegisterStandInEmbedServer(&cookie), S_OK);
    guard_.AtEnd([cookie] { CoRevokeClassObject(cookie); });
    // The break question (button set 1: "はい" 5, "いいえ" 6).
    testsupport::TestModule module;
    module.buttons = {1, 2, 2, 1, 2, 0, 0, 0,  //
                      1, 2, 2, 1, 2, 0, 0, 0,  //
                      2, 3, 3, 1, 2, 3, 0, 0};
    module.messages.push_back(testsupport::TestMessage{.number = 0x02EF, .kind = 2, .text = u"?"});
    ASSERT_EQ(core::messages::RegisterMessageModule(
                  folder_.Write("links-road.ira", module.Resources()).c_str()),
              0);
    // The source lives on drive C, so the rows read the same on every run.
    const std::filesystem::path docs = std::filesystem::path(win::DriveCFolder()) / "docs";
    std::filesystem::create_directories(docs);
    const std::string linux = (docs / "plan.sie").string();
    guard_.AtEnd([linux] { std::filesystem::remove(linux); });
    testsupport::WriteObjectFileAt(win::WindowsPathFromLinux(linux), "linked twice");
    file_ = win::WindowsPathFromLinux(linux);
  }

  testsupport::ProcessStateGuard guard_;
  testsupport::ModuleFolder folder_;
  std::u16string file_;
};

// What the user does in the dialog and what the user sees there.
struct Seen {
  UINT dialog = 0;
  size_t rows = 0;
  std::vector<std::u16string> files, updates, afterLock, afterUnlock;
  bool openAndChangeWithBoth = false;
  bool lockDisabledTheRest = false;
  bool unlockRestored = false;
  bool pictureMatches = false;
  size_t rowsAfterBreak = 99;
  int listRowsAfterBreak = 99;
  bool listDisabledAfterBreak = false;
  bool focusOnCloseAfterBreak = false;
  int questions = 0;
};

// The user at the dialog, in its own modal loop: a timer that fires once
// the loop runs hands the user the dialog's window.
class DialogUser {
 public:
  explicit DialogUser(Seen* seen) : seen_(seen) { Current() = this; }
  ~DialogUser() {
    Current() = nullptr;
    // A wait that never fired goes, and so does the quit that ended a
    // loop without the dialog, so neither reaches the next test.
    if (timer_) KillTimer(nullptr, timer_);
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  // Starts the wait for the dialog.
  void Expect() {
    timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Act);
    ASSERT_NE(timer_, 0u);
  }

 private:
  static DialogUser*& Current() {
    static DialogUser* user = nullptr;
    return user;
  }
  static void Act(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (Current()) Current()->timer_ = 0;
    auto* dialog =
        dynamic_cast<core::CBxLinksDialog*>(CWnd::FromHandlePermanent(GetActiveWindow()));
    if (!dialog) {
      // Nobody would end the modal loop that runs: a quit ends it, so the
      // test fails instead of waiting for ever.
      ADD_FAILURE() << "the links dialog is not the active window";
      PostQuitMessage(0);
      return;
    }
    if (Current()) Current()->Use(*dialog);
  }

  void Use(core::CBxLinksDialog& dialog) {
    dialog_ = &dialog;
    seen_->dialog = dialog.GetTemplateId();
    dialoginput::Pump();
    seen_->rows = dialog.Rows().size();
    for (int row = 0; row < static_cast<int>(seen_->rows); ++row) {
      seen_->files.push_back(Cell(row, 0));
      seen_->updates.push_back(Cell(row, 3));
      ToggleRow(row);
    }
    seen_->openAndChangeWithBoth = Enabled(3016) && Enabled(3017);
    const HWND hwnd = dialog.GetSafeHwnd();
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    dialoginput::Pump();
    seen_->pictureMatches = testsupport::MatchesReferencePicture(
        testsupport::WrittenWindowPicture(hwnd, "links_road.png"), "dialogs/links_road.png");
    Click(3014);
    for (int row = 0; row < 2; ++row) seen_->afterLock.push_back(Cell(row, 3));
    seen_->lockDisabledTheRest = true;
    for (UINT id : {3012, 3013, 3015, 3018})
      seen_->lockDisabledTheRest = seen_->lockDisabledTheRest && !Enabled(id);
    Click(3014);
    for (int row = 0; row < 2; ++row) seen_->afterUnlock.push_back(Cell(row, 3));
    seen_->unlockRestored = true;
    for (UINT id : {3012, 3013, 3015, 3018, 3016, 3017})
      seen_->unlockRestored = seen_->unlockRestored && Enabled(id);
    // The break question is answered "はい".
    BwSetDialogResponder([this](CDialog& box) -> INT_PTR {
      ++seen_->questions;
      SendMessageW(box.GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(1007 + 1), 0);
      return kYes;
    });
    Click(3018);
    BwSetDialogResponder({});
    seen_->rowsAfterBreak = dialog.Rows().size();
    seen_->listRowsAfterBreak = List() ? List()->Count() : -1;
    seen_->listDisabledAfterBreak = !Enabled(3011) && !Enabled(3019);
    seen_->focusOnCloseAfterBreak = BxFocusItem() == dialog.FindItem(IDCANCEL);
    Click(IDCANCEL);
  }

 private:
  BWListBox10* List() {
    IBxCtrl* part = FindNativeControl(GetDlgItem(dialog_->GetSafeHwnd(), 3011));
    return part ? dynamic_cast<BWListBox10*>(part->Control()) : nullptr;
  }
  std::u16string Cell(int row, int column) {
    BWListBox10* list = List();
    const CString* text = list ? list->View().ItemAt(row)->Text(static_cast<size_t>(column)) : nullptr;
    return text ? text->str() : u"";
  }
  void ToggleRow(int row) {
    const HWND list = GetDlgItem(dialog_->GetSafeHwnd(), 3011);
    RECT r{};
    SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    r.right = r.left + 12;
    dialoginput::ClickClient(list, r);
  }
  void Click(UINT id) { dialoginput::ClickItem(*dialog_, id); }
  bool Enabled(UINT id) { return dialoginput::ItemEnabled(*dialog_, id); }

  Seen* seen_;
  core::CBxLinksDialog* dialog_ = nullptr;
  UINT_PTR timer_ = 0;
};

TEST_F(LinksCommandRoad, TwoLinksToOneFileAreLockedUnlockedAndBrokenThroughTheDialog) {
  host::ControlContainer container(640, 480);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"BW.Dravik.Ctrl.3", &clsid), S_OK);
  RECT client{};
  GetClientRect(container.Window(), &client);
  host::ControlSite* site = container.CreateControl(clsid, client);
  ASSERT_NE(site, nullptr);
  IScriptObject* drawing = nullptr;
  ASSERT_EQ(site->Object()->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing)),
            S_OK);
  // The user clicks into the document: its view becomes the active one.
  SetFocus(GetWindow(container.Window(), GW_CHILD));
  dialoginput::Pump();
  shared::OwnedScriptValue objectsValue;
  ASSERT_TRUE(shared::GetPropertyByName(drawing, u"OLEObjects", &objectsValue));
  IScriptObject* objects = objectsValue.GetObject();
  ASSERT_NE(objects, nullptr);

  // The user inserts the file twice as a link.
  for (int n = 0; n < 2; ++n) {
    const shared::ScriptArg page = shared::ScriptArg::InitLong(1);
    const shared::ScriptArg& missing = shared::GetMissingArg();
    const shared::ScriptArg name = shared::ScriptArg::InitWideString(file_.c_str());
    const shared::ScriptArg link = shared::ScriptArg::InitBool(true);
    const shared::ScriptArg* args[] = {&page, &missing, &missing, &missing, &missing, &name, &link};
    shared::OwnedScriptValue made;
    ASSERT_EQ(shared::TryCallMethodByName(objects, u"AddFromFile", &made, 7, args),
              shared::kCallDone);
  }
  ASSERT_EQ(LongOf(objects, u"Count"), 2);

  // The current document: the control's objects, its EC passed on.
  FakeScriptObject front;
  std::vector<int32_t> sent;
  front.ObjectProperty(u"OLEObjects", objects);
  front.On(u"EC", [&sent, drawing](const std::vector<const SprValue*>& args, SprValue*) {
    const int32_t number = SprToInteger(args.at(0));
    sent.push_back(number);
    const shared::ScriptArg arg = shared::ScriptArg::InitLong(number);
    const shared::ScriptArg* passed[] = {&arg};
    shared::OwnedScriptValue none;
    EXPECT_TRUE(shared::CallMethodByName(drawing, u"EC", &none, 1, passed));
  });
  FakeScriptObject documents;
  documents.Property(u"Count", coretest::LongValue(1));
  const coretest::RegisteredGlobal documentsGlobal(u"Documents", &documents);

  Seen seen;
  DialogUser user(&seen);
  user.Expect();
  int result = 0;
  {
    const coretest::CurrentDocumentScope current(&front);
    result = core::EditLinks();
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(seen.dialog, 30998u);
  EXPECT_EQ(sent, std::vector<int32_t>{kLinksDoneMethod});

  // Two rows, upper case, updated automatically.
  EXPECT_EQ(seen.rows, 2u);
  EXPECT_EQ(seen.files, (std::vector<std::u16string>{u"C:\\DOCS\\PLAN.SIE", u"C:\\DOCS\\PLAN.SIE"}));
  EXPECT_EQ(seen.updates, (std::vector<std::u16string>{u"自動", u"自動"}));
  EXPECT_TRUE(seen.openAndChangeWithBoth) << "one file for both rows";
  EXPECT_TRUE(seen.pictureMatches);
  EXPECT_EQ(seen.afterLock, (std::vector<std::u16string>{u"ロック中", u"ロック中"}));
  EXPECT_TRUE(seen.lockDisabledTheRest);
  EXPECT_EQ(seen.afterUnlock, (std::vector<std::u16string>{u"自動", u"自動"}));
  EXPECT_TRUE(seen.unlockRestored);
  EXPECT_EQ(seen.questions, 1);
  EXPECT_EQ(seen.rowsAfterBreak, 0u);
  EXPECT_EQ(seen.listRowsAfterBreak, 0) << "the list control shows no row";
  EXPECT_TRUE(seen.listDisabledAfterBreak);
  EXPECT_TRUE(seen.focusOnCloseAfterBreak);

  // The document itself: each link was broken into a static copy, and the
  // links were unlocked again.
  const int32_t count = LongOf(objects, u"Count");
  int32_t copies = 0;
  for (int32_t n = 1; n <= count; ++n) {
    IScriptObject* object = ItemAt(objects, n);
    ASSERT_NE(object, nullptr);
    const int32_t type = LongOf(object, u"OLEType");
    if (type == kLinked) EXPECT_FALSE(LongOf(object, u"LinkLock"));
    if (type == kStatic) ++copies;
    object->Release();
  }
  EXPECT_EQ(copies, 2);

  front.ReleaseValues();
  objects->Release();
  drawing->Release();
}

}  // namespace linkscommandroad
