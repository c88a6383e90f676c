// The operations of the outside-view layout, through the file view's own
// events and the dialog's commands: the states of the file view's context
// menu, the dialog's agreement before a popup opens, the file view's
// question before it acts on an item and its reports of operations, the
// keys of the file view, the location list and the folder tree, deleting
// the file view's selection and the new folder button's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DocumentInfoDialog.h"
#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogDownload.h"
#include "FileDialogRun.h"
#include "FileViewerWindow.h"
#include "OutsideViewStandIns.h"
#include "com/Bstr.h"
#include "outside/RecordingControl.h"
#include "win/Menu.h"
#include "win/Process.h"
#include "win/Registry.h"

namespace filedialogfileviewoperations_test {

using filedialogcommandtest::Asked;
using filedialogcommandtest::MessageOf;
using filedialogtest::FireEventWith;
using filedialogtest::FireFileViewEvent;
using filedialogtest::MethodCalls;
using filedialogtest::RunModal;
using filedialogtest::SetNumber;
using filedialogtest::SetObject;
using filedialogtest::SetText;
using filedialogtest::TempFolder;
using outside::RecordingControl;

VARIANT Short(short value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}

// A text argument; the caller clears it.
VARIANT Text(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

// The file view lists folder (2: a folder's content, 3: the drives) with
// the names selected (none: nothing), the first one focused as a file
// (type 1) or a folder (2).
void Show(RecordingControl* view, const std::u16string& folder, short listing,
          const std::vector<std::u16string>& names, short firstType = 1) {
  SetText(view, 9, folder.c_str());
  SetNumber(view, 10, VT_I2, listing);
  SetNumber(SetObject(view, 7), 2, VT_I4, static_cast<int32_t>(names.size()));
  SetNumber(SetObject(view, 8), 2, VT_I2, firstType);
  SetText(view, 3, names.empty() ? u"" : names.front().c_str());
  RecordingControl* items = SetObject(view, 19);
  SetNumber(items, 1, VT_I4, static_cast<int32_t>(names.size()));
  items->Respond(2, [names](std::vector<VARIANT*>& args, VARIANT* result) {
    const LONG index = args.empty() ? 0 : args[0]->lVal;
    if (index < 1 || index > static_cast<LONG>(names.size())) return;
    auto* item = new RecordingControl;
    SetText(item, 1, names[static_cast<size_t>(index - 1)].c_str());
    result->vt = VT_DISPATCH;
    result->pdispVal = item;
  });
}

// The names the file view's folder object was asked to delete.
std::vector<std::u16string> DeletedNames(RecordingControl* view) {
  std::vector<std::u16string> names;
  const VARIANT* folder = view->Property(6);
  if (!folder || folder->vt != VT_DISPATCH) return names;
  for (const auto& call : static_cast<RecordingControl*>(folder->pdispVal)->Calls()) {
    if (call.id == 6 && !call.args.empty() && call.args[0].value.vt == VT_BSTR) {
      names.emplace_back(com::BstrView(call.args[0].value.bstrVal));
    }
  }
  return names;
}

// Every message box is recorded and answered with the button whose result
// is answer (closed without one when none has it).
void AnswerBoxes(std::vector<Asked>& asked, int answer) {
  BwSetDialogResponder([&asked, answer](CDialog& dialog) -> INT_PTR {
    if (auto* box = dynamic_cast<core::messages::CMessageDialogBase*>(&dialog)) {
      asked.push_back({box->Info().lines[0], box->Info().buttonCount});
    }
    if (auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog)) {
      for (int i = 0; i < box->Info().buttonCount; ++i) {
        if (box->Info().buttons[i].result == answer) {
          box->ClickButton(core::messages::kFirstButtonControl + i);
          break;
        }
      }
    }
    return IDOK;
  });
}

class FileDialogFileViewOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset([] {
      BwSetPopupMenuResponder({});
      BwSetDialogResponder({});
    });
  }
  testsupport::ProcessStateGuard guard_;
};

// The file view's context menu on a file: delete and rename need a
// selection in the focused view of a folder whose item still exists; with
// several items chosen rename, viewer and document information are grey;
// the folder tree item is grey in the document views.
TEST_F(FileDialogFileViewOperations, TheFileMenuGreysWhatTheSelectionCannotDo) {
  TempFolder folder;
  struct Case {
    const char* name;
    uint32_t flags;
    short listing;
    std::vector<std::u16string> names;
    bool focused;
    UINT style;              // the view style command given first (0: none)
    std::vector<bool> grey;  // 60160, 60161, 60162, 60164, 60165
  };
  const Case cases[] = {
      {"one existing file", 0, 2, {u"plan.bdd"}, true, 0, {false, false, false, false, false}},
      {"the view not focused", 0, 2, {u"plan.bdd"}, false, 0, {true, true, false, false, false}},
      {"the drives", 0, 3, {u"plan.bdd"}, true, 0, {true, true, false, false, false}},
      {"a file gone", 0, 2, {u"gone.bdd"}, true, 0, {true, true, false, false, false}},
      {"several chosen",
       FileDialogFlags::MultiSelect,
       2,
       {u"plan.bdd", u"memo.txt"},
       true,
       0,
       {false, true, true, false, true}},
      {"the document view", 0, 2, {u"plan.bdd"}, true, 60204, {false, false, false, true, false}},
  };
  const UINT items[] = {60160, 60161, 60162, 60164, 60165};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= c.flags | FileDialogFlags::NoSavedLayout;
    dialog.initialFolder = folder.Windows();
    std::vector<bool> grey;
    BwSetPopupMenuResponder([&](HMENU menu, POINT) -> UINT {
      for (UINT id : items) grey.push_back(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED);
      return 0;
    });
    RunModal(dialog,
             {{USER_TIMER_MINIMUM, [&](HWND window) {
                 if (c.style) SendMessageW(window, WM_COMMAND, c.style, 0);
                 Show(standIns.fileView.Last(), folder.Wide(), c.listing, c.names);
                 HWND view = GetDlgItem(window, CBxFileBaseDialog::kFileViewId);
                 ASSERT_NE(view, nullptr);
                 SetFocus(c.focused ? view : GetDlgItem(window, IDCANCEL));
                 FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewContextMenuEvent, {40, 60});
                 filedialogtest::Key(VK_ESCAPE);
               }}});
    EXPECT_EQ(grey, c.grey);
  }
}

// A dialog that records the kinds it is asked about, moves the point and
// agrees or refuses.
class AskingDialog : public CBxFileCommonDialog {
 public:
  BOOL OnBeforePopupMenu(int menuKind, POINT* at) override {
    kinds.push_back(menuKind);
    at->x += 7;
    return agree;
  }
  std::vector<int> kinds;
  bool agree = true;
};

// Before a popup opens the dialog is asked with the menu's kind: the file
// view's menu on a file 1, on a folder 2, the favourite folders' button 4
// and the clip folders 16. A refusal keeps the menu closed; the point the
// dialog moved is where the menu opens.
TEST_F(FileDialogFileViewOperations, ThePopupsOpenOnlyWhenTheDialogAgrees) {
  TempFolder folder;
  for (const bool agree : {true, false}) {
    SCOPED_TRACE(agree ? "agreeing" : "refusing");
    filedialogtest::OutsideViewStandIns standIns;
    AskingDialog dialog;
    dialog.agree = agree;
    dialog.flags |= FileDialogFlags::NoSavedLayout;
    dialog.initialFolder = folder.Windows();
    std::vector<LONG> shownAt;
    BwSetPopupMenuResponder([&](HMENU, POINT at) -> UINT {
      shownAt.push_back(at.x);
      return 0;
    });
    RunModal(dialog,
             {{USER_TIMER_MINIMUM, [&](HWND window) {
                 RecordingControl* view = standIns.fileView.Last();
                 Show(view, folder.Wide(), 2, {u"plan.bdd"}, 1);
                 FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewContextMenuEvent, {40, 60});
                 Show(view, folder.Wide(), 2, {u"資料"}, 2);
                 FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewContextMenuEvent, {40, 60});
                 SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kFolderListButton, 0);
                 // The press that closed a popup reopens none: the guard ends first.
                 SendMessageW(window, WM_TIMER, core::filedialog::CPopupReopenGuard::kTimer, 0);
                 SendMessageW(window, WM_COMMAND, 60276, 0);
                 filedialogtest::Key(VK_ESCAPE);
               }}});
    EXPECT_EQ(dialog.kinds, (std::vector<int>{1, 2, 4, 16}));
    if (agree) {
      ASSERT_EQ(shownAt.size(), 4u);
      EXPECT_EQ(shownAt[0], 47);
    } else {
      EXPECT_TRUE(shownAt.empty());
    }
  }
}

// The favourite folders' button: the press that closes its popup does not
// open it again, the next one does; once the 300 ms guard ran out a press
// opens it at once.
TEST_F(FileDialogFileViewOperations, TheClickThatClosesTheFolderListDoesNotReopenIt) {
  TempFolder folder;
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = folder.Windows();
  int opened = 0;
  BwSetPopupMenuResponder([&](HMENU, POINT) -> UINT {
    ++opened;
    return 0;
  });
  std::vector<int> counts;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       auto press = [&] {
                         SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kFolderListButton, 0);
                         counts.push_back(opened);
                       };
                       press();
                       press();
                       press();
                       SendMessageW(window, WM_TIMER, core::filedialog::CPopupReopenGuard::kTimer,
                                    0);
                       press();
                       filedialogtest::Key(VK_ESCAPE);
                     }}});
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 3}));
}

// Event 4: an address item (type 3) is refused in UrlMode, any other item
// and any item outside UrlMode allowed.
TEST_F(FileDialogFileViewOperations, TheFileViewIsToldNotToActOnAddressItems) {
  struct Case {
    const char* name;
    uint32_t flags;
    short type;
    VARIANT_BOOL answer;
  };
  const Case cases[] = {
      {"an address item in UrlMode", FileDialogFlags::UrlMode, 3, VARIANT_FALSE},
      {"a file in UrlMode", FileDialogFlags::UrlMode, 1, VARIANT_TRUE},
      {"an address item of files", 0, 3, VARIANT_TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= c.flags | FileDialogFlags::NoSavedLayout;
    VARIANT_BOOL answer = 7;
    BOOL handled = FALSE;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND) {
                         VARIANT out;
                         VariantInit(&out);
                         out.vt = VT_BOOL | VT_BYREF;
                         out.pboolVal = &answer;
                         VARIANT flag;
                         VariantInit(&flag);
                         flag.vt = VT_BOOL;
                         VARIANT first = Text(u"a"), second = Text(u"b");
                         handled = FireEventWith(dialog, CBxFileBaseDialog::kFileViewId,
                                                 CBxFileBaseDialog::kFileViewQueryEvent,
                                                 {out, flag, Short(c.type), first, second});
                         VariantClear(&first);
                         VariantClear(&second);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    EXPECT_TRUE(handled);
    EXPECT_EQ(answer, c.answer);
  }
}

// Event 5: a failed delete, new folder or rename tells the user (the
// rename naming the item); a failure of another operation tells nothing;
// a folder operation that went through is passed on to the folder tree.
TEST_F(FileDialogFileViewOperations, TheFileViewsOperationReportsAreToldOrPassedOn) {
  TempFolder folder;
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = folder.Windows();
  std::vector<Asked> asked;
  RunModal(
      dialog,
      {{USER_TIMER_MINIMUM, [&](HWND) {
          AnswerBoxes(asked, 0);
          auto report = [&](short operation, short type, const char16_t* path, short result) {
            VARIANT where = Text(path), other = Text(u"新しい名前");
            EXPECT_TRUE(FireEventWith(
                dialog, CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewOperationEvent,
                {Short(operation), Short(type), where, other, Short(result)}));
            VariantClear(&where);
            VariantClear(&other);
          };
          report(1, 1, u"C:\\Data\\plan.bdd", -1);
          report(2, 2, u"C:\\Data\\新規", -1);
          report(3, 1, u"C:\\Data\\plan.bdd", -1);
          report(4, 1, u"C:\\Data\\plan.bdd", -1);
          report(2, 2, u"C:\\Data\\新規", 0);
          BwSetDialogResponder({});
          filedialogtest::Key(VK_ESCAPE);
        }}});
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], MessageOf(0x040102F1));
  EXPECT_EQ(asked[1], MessageOf(0x040102F4));
  EXPECT_NE(asked[2].line.find("plan.bdd"), std::string::npos) << asked[2].line;
  EXPECT_EQ(asked[2].line.find("Data"), std::string::npos) << "the name part only";
  RecordingControl* tree = standIns.directoryView.Last();
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(MethodCalls(tree, 9), 1u);
  const auto& call = tree->Calls().back();
  ASSERT_EQ(call.args.size(), 3u);
  EXPECT_EQ(call.args[0].value.iVal, 2);
  EXPECT_EQ(com::BstrView(call.args[1].value.bstrVal), u"C:\\Data\\新規");
}

// Keys of the file view: Delete asks before deleting, Ctrl+D and Ctrl+L
// choose the details and list styles, F2 renames a selection, Backspace
// goes up only in UrlMode; Backspace in the location list or the folder
// tree goes up.
TEST_F(FileDialogFileViewOperations, TheOutsideViewsKeysRunTheirOperations) {
  TempFolder folder;
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = folder.Windows();
  std::vector<Asked> asked;
  std::vector<int> styles;
  std::vector<size_t> renames, ups;
  RunModal(dialog,
           {{USER_TIMER_MINIMUM, [&](HWND) {
               AnswerBoxes(asked, 0);
               RecordingControl* view = standIns.fileView.Last();
               auto press = [&](UINT control, short key, short modifiers) {
                 short code = key;
                 VARIANT keyArg;
                 VariantInit(&keyArg);
                 keyArg.vt = VT_I2 | VT_BYREF;
                 keyArg.piVal = &code;
                 EXPECT_TRUE(FireEventWith(dialog, control, CBxFileBaseDialog::kOutsideKeyDownEvent,
                                           {keyArg, Short(modifiers)}));
               };
               Show(view, folder.Wide(), 2, {u"plan.bdd"});
               press(CBxFileBaseDialog::kFileViewId, VK_DELETE, 0);
               press(CBxFileBaseDialog::kFileViewId, 'D', 2);
               styles.push_back(dialog.ViewStyle());
               press(CBxFileBaseDialog::kFileViewId, 'L', 2);
               styles.push_back(dialog.ViewStyle());
               press(CBxFileBaseDialog::kFileViewId, VK_F2, 0);
               renames.push_back(MethodCalls(view, 14));
               press(CBxFileBaseDialog::kFileViewId, VK_F2, 1);
               renames.push_back(MethodCalls(view, 14));
               press(CBxFileBaseDialog::kFileViewId, VK_BACK, 0);
               ups.push_back(MethodCalls(view, 13));
               press(CBxFileBaseDialog::kPathViewId, VK_BACK, 0);
               ups.push_back(MethodCalls(view, 13));
               press(CBxFileBaseDialog::kDirectoryViewId, VK_BACK, 0);
               ups.push_back(MethodCalls(view, 13));
               press(CBxFileBaseDialog::kDirectoryViewId, VK_BACK, 2);
               ups.push_back(MethodCalls(view, 13));
               Show(view, folder.Wide(), 2, {});
               press(CBxFileBaseDialog::kFileViewId, VK_F2, 0);
               renames.push_back(MethodCalls(view, 14));
               BwSetDialogResponder({});
               filedialogtest::Key(VK_ESCAPE);
             }}});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].buttons, MessageOf(0x040102D3).buttons);
  EXPECT_NE(asked[0].line.find("plan.bdd"), std::string::npos) << asked[0].line;
  EXPECT_EQ(styles, (std::vector<int>{2, 1}));
  EXPECT_EQ(renames, (std::vector<size_t>{1, 1, 1}));
  EXPECT_EQ(ups, (std::vector<size_t>{0, 1, 2, 2}));
}

// Deleting the file view's selection: one file or folder is asked about
// by name and, confirmed, deleted by the file view's folder object; an
// item that is gone is told; three items are asked about once and deleted
// one after another, stopping at the first failure; nothing happens while
// the drives are listed.
TEST_F(FileDialogFileViewOperations, DeletingTheSelectionAsksAndTheFileViewDeletes) {
  TempFolder folder;
  const std::u16string sub = u"資料";
  struct Case {
    const char* name;
    short listing;
    std::vector<std::u16string> names;
    short failingCall;  // the delete call (from 1) that fails; 0: none
    std::vector<uint32_t> asked;
    std::vector<std::u16string> deleted;
  };
  const Case cases[] = {
      {"a file", 2, {u"plan.bdd"}, 0, {0x040102D3}, {u"plan.bdd"}},
      {"a folder", 2, {sub}, 0, {0x040102D4}, {sub}},
      {"a file gone", 2, {u"gone.bdd"}, 0, {0x040102F1}, {}},
      {"three items",
       2,
       {u"plan.bdd", u"memo.txt", sub},
       0,
       {0x040102D2},
       {u"plan.bdd", u"memo.txt", sub}},
      {"three items, the second failing",
       2,
       {u"plan.bdd", u"memo.txt", sub},
       2,
       {0x040102D2},
       {u"plan.bdd", u"memo.txt"}},
      {"the drives", 3, {u"plan.bdd"}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::NoSavedLayout | FileDialogFlags::MultiSelect;
    dialog.initialFolder = folder.Windows();
    std::vector<Asked> asked;
    std::vector<std::u16string> deleted;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         RecordingControl* view = standIns.fileView.Last();
                         Show(view, folder.Wide(), c.listing, c.names);
                         RecordingControl* folderObject = SetObject(view, 6);
                         int calls = 0;
                         folderObject->Respond(6, [&](std::vector<VARIANT*>&, VARIANT* result) {
                           result->vt = VT_I2;
                           result->iVal = ++calls == c.failingCall ? -1 : 0;
                         });
                         AnswerBoxes(asked, 5);
                         SendMessageW(window, WM_COMMAND, 60160, 0);
                         BwSetDialogResponder({});
                         deleted = DeletedNames(view);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    std::vector<Asked> expected;
    for (uint32_t id : c.asked) expected.push_back(MessageOf(id));
    ASSERT_EQ(asked.size(), expected.size());
    for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i].buttons, expected[i].buttons);
    if (c.asked == std::vector<uint32_t>{0x040102D2} ||
        c.asked == std::vector<uint32_t>{0x040102F1}) {
      EXPECT_EQ(asked, expected);
    } else if (!c.asked.empty()) {
      EXPECT_NE(asked[0].line.find(win::WideToAnsiLenient(c.names[0].c_str())), std::string::npos)
          << asked[0].line;
    }
    EXPECT_EQ(deleted, c.deleted);
  }
}

// In UrlMode the selection is deleted as addresses: a name that does not
// make an address is told and nothing is asked; an address is asked about
// by name, and one the library cannot delete is told; the file view's
// folder object deletes nothing.
TEST_F(FileDialogFileViewOperations, InUrlModeTheSelectionIsDeletedAsAddresses) {
  struct Case {
    const char* name;
    std::u16string folder;
    std::vector<uint32_t> asked;
  };
  const Case cases[] = {
      {"a folder on the disk", u"C:\\Data", {0x040102F1}},
      {"an address", u"http://example.com/docs/", {0x040102D3, 0x040102F1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::NoSavedLayout | FileDialogFlags::UrlMode;
    std::vector<Asked> asked;
    std::vector<std::u16string> deleted;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         RecordingControl* view = standIns.fileView.Last();
                         Show(view, c.folder, 2, {u"plan.bdd"});
                         SetObject(view, 6);
                         AnswerBoxes(asked, 5);
                         SendMessageW(window, WM_COMMAND, 60160, 0);
                         BwSetDialogResponder({});
                         deleted = DeletedNames(view);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    ASSERT_EQ(asked.size(), c.asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
      EXPECT_EQ(asked[i].buttons, MessageOf(c.asked[i]).buttons);
    }
    if (c.asked.size() > 1) {
      EXPECT_NE(asked[0].line.find("plan.bdd"), std::string::npos) << asked[0].line;
    }
    EXPECT_EQ(asked.back(), MessageOf(0x040102F1));
    EXPECT_TRUE(deleted.empty());
  }
}

// The new folder button refuses where no folder can be made: while the
// file view lists the drives, and in UrlMode in a folder that is no
// address.
TEST_F(FileDialogFileViewOperations, TheNewFolderButtonRefusesWhereNoFolderCanBeMade) {
  TempFolder folder;
  struct Case {
    const char* name;
    uint32_t flags;
    short listing;
    uint32_t told;
  };
  const Case cases[] = {
      {"the drives", 0, 3, 0x040102CA},
      {"a local folder in UrlMode", FileDialogFlags::UrlMode, 2, 0x04010368},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= c.flags | FileDialogFlags::NoSavedLayout;
    dialog.initialFolder = folder.Windows();
    std::vector<Asked> asked;
    size_t prepared = 99;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         RecordingControl* view = standIns.fileView.Last();
                         Show(view, folder.Wide(), c.listing, {});
                         AnswerBoxes(asked, 0);
                         SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kNewFolderPushButton,
                                      0);
                         BwSetDialogResponder({});
                         prepared = MethodCalls(view, 15);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    EXPECT_EQ(asked, (std::vector<Asked>{MessageOf(c.told)}));
    EXPECT_EQ(prepared, 0u);
  }
}

// Every text the control was given, by a method or a property.
std::vector<std::u16string> TextsGiven(const RecordingControl* control) {
  std::vector<std::u16string> texts;
  for (const outside::RecordedControlCall& call : control->Calls()) {
    for (const auto& arg : call.args) {
      if (arg.value.vt == VT_BSTR) texts.emplace_back(com::BstrView(arg.value.bstrVal));
    }
  }
  return texts;
}

// The rename commands without the catalog: the file view renames its
// focused item while it has a selection, and is not asked without one.
TEST_F(FileDialogFileViewOperations, TheRenameCommandsRenameThroughTheFileView) {
  TempFolder folder;
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = folder.Windows();
  std::vector<size_t> renames;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       RecordingControl* view = standIns.fileView.Last();
                       Show(view, folder.Wide(), 2, {u"plan.bdd"});
                       for (UINT command : {60161u, 60196u}) {
                         SendMessageW(window, WM_COMMAND, command, 0);
                         renames.push_back(MethodCalls(view, 14));
                       }
                       Show(view, folder.Wide(), 2, {});
                       SendMessageW(window, WM_COMMAND, 60161, 0);
                       renames.push_back(MethodCalls(view, 14));
                       filedialogtest::Key(VK_ESCAPE);
                     }}});
  EXPECT_EQ(renames, (std::vector<size_t>{1, 2, 2}));
}

// Without the catalog the viewer window, the document information and the
// launch take the file view's selected item: the window shows its path,
// the information dialog runs, and the program of the file's type starts
// with its path.
TEST_F(FileDialogFileViewOperations, TheViewerInformationAndLaunchTakeTheFileViewsItem) {
  // The file types registered here go again: a later launch must find
  // no program.
  guard_.Reset([] {
    BwSetProcessStartResponder({});
    for (const char16_t* key : {u".bdd", u".txt", u"BwTestDocument"}) {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }
  });
  ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u".bdd", u"", u"BwTestDocument"));
  ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u"BwTestDocument\\shell\\open\\command", u"",
                                  u"C:\\Tools\\viewer.exe \"%1\""));
  std::vector<std::vector<std::u16string>> started;
  BwSetProcessStartResponder(
      [&started](const std::u16string&,
                 const std::vector<std::u16string>& arguments) -> std::optional<DWORD> {
        started.push_back(arguments);
        return 77;
      });
  TempFolder folder;
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = folder.Windows();
  std::vector<std::u16string> viewerTexts;
  int informationShown = 0;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       Show(standIns.fileView.Last(), folder.Wide(), 2, {u"plan.bdd"});
                       SendMessageW(window, WM_COMMAND, 60162, 0);
                       if (CFileViewerWindow* viewer = dialog.Download().ViewerWindow()) {
                         viewerTexts = TextsGiven(standIns.viewer.Last());
                         viewer->DestroyWindow();
                       }
                       BwSetDialogResponder([&](CDialog& shown) -> INT_PTR {
                         informationShown += dynamic_cast<CDocumentInfoDialog*>(&shown) != nullptr;
                         return IDCANCEL;
                       });
                       SendMessageW(window, WM_COMMAND, 60165, 0);
                       BwSetDialogResponder({});
                       SendMessageW(window, WM_COMMAND, 60166, 0);
                       filedialogtest::Key(VK_ESCAPE);
                     }}});
  EXPECT_TRUE(std::any_of(viewerTexts.begin(), viewerTexts.end(), [](const std::u16string& text) {
    return text.find(u"plan.bdd") != std::u16string::npos;
  })) << "the viewer window is given the selected file";
  EXPECT_EQ(informationShown, 1);
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(started[0].size(), 1u);
  EXPECT_EQ(started[0][0], folder.Wide() + u"\\plan.bdd");
}

// An open viewer window follows the selection: once the selection rests
// (timer 2002) the window is given the newly selected file.
TEST_F(FileDialogFileViewOperations, TheViewerWindowFollowsTheSelection) {
  TempFolder folder;
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = folder.Windows();
  std::vector<std::u16string> before, after;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       RecordingControl* view = standIns.fileView.Last();
                       Show(view, folder.Wide(), 2, {u"plan.bdd"});
                       SendMessageW(window, WM_COMMAND, 60162, 0);
                       CFileViewerWindow* viewer = dialog.Download().ViewerWindow();
                       ASSERT_NE(viewer, nullptr);
                       RecordingControl* control = standIns.viewer.Last();
                       Show(view, folder.Wide(), 2, {u"memo.txt"});
                       before = TextsGiven(control);
                       SendMessageW(window, WM_TIMER, CBxFileBaseDialog::kInfoPaneTimer, 0);
                       after = TextsGiven(control);
                       viewer->DestroyWindow();
                       filedialogtest::Key(VK_ESCAPE);
                     }}});
  auto names = [](const std::vector<std::u16string>& texts, const char16_t* name) {
    return std::count_if(texts.begin(), texts.end(), [name](const std::u16string& text) {
      return text.find(name) != std::u16string::npos;
    });
  };
  EXPECT_EQ(names(before, u"memo.txt"), 0);
  EXPECT_GT(names(after, u"memo.txt"), 0);
}

}  // namespace filedialogfileviewoperations_test
