// What the file dialog's operations decide on their own: the message a
// failure of the catalog or of a launch shows, the states of the items of
// a menu that opens, and the guard that keeps a toolbar popup from opening
// again on the click that closed it.
#pragma once

#include <cstdint>
#include <string>

#include "win/Menu.h"
#include "win/WinTypes.h"

namespace core::filedialog {

// The engine state word: every set bit makes one command unavailable.
struct EngineStateBits {
  static constexpr uint32_t kStop = 0x1;
  static constexpr uint32_t kListStyle = 0x2;
  static constexpr uint32_t kDetailsStyle = 0x4;
  static constexpr uint32_t kViewerStyle = 0x8;
  static constexpr uint32_t kInfoStyle = 0x10;
  static constexpr uint32_t kFolderTree = 0x20;
  static constexpr uint32_t kParentFolder = 0x40;
  static constexpr uint32_t kNewFolder = 0x400;
  static constexpr uint32_t kRegisterPlace = 0x800;
  static constexpr uint32_t kPaste = 0x2000;
  static constexpr uint32_t kClearSearch = 0x8000;
  static constexpr uint32_t kFoldersByName = 0x10000;
  static constexpr uint32_t kRegisterSelection = 0x20000;
  static constexpr uint32_t kCopy = 0x40000;
  static constexpr uint32_t kCut = 0x80000;
  static constexpr uint32_t kPasteIntoFolder = 0x100000;
  static constexpr uint32_t kRename = 0x200000;
  static constexpr uint32_t kDelete = 0x400000;
  static constexpr uint32_t kCopyNames = 0x1000000;
  static constexpr uint32_t kCopyList = 0x2000000;
  static constexpr uint32_t kFolderHistory = 0x4000000;
};

// The bit of the engine state word that greys a command (0: none).
uint32_t EngineStateBitOf(UINT command);

// A failure the catalog reported, as the message that tells the user.
struct EngineErrorMessage {
  uint32_t id = 0;  // 0: nothing is shown
  int buttonSet = 1;
  // The insert "PLACE01": nothing, the drive of the current folder, or the
  // path operated on (each shortened for display).
  enum Insert { kNoInsert, kDriveInsert, kPathInsert } insert = kNoInsert;
  // Result 5 opens the Myhome change.
  bool offersMyhomeChange = false;
};
// The message of a failure code of an operation (0-5; others keep the
// code's message) in a dialog of the kind; myhomeChange: the dialog offers
// the Myhome change. Codes that are no failures show nothing.
EngineErrorMessage ChooseEngineErrorMessage(uint32_t code, int operation, int kind,
                                            bool myhomeChange);

// The message of a failed shell launch (results up to 32); 0 for a
// success.
uint32_t ShellLaunchMessage(INT_PTR result);

// What the items of a menu that opens depend on.
struct FileMenuContext {
  bool hasEngine = false;
  uint32_t engineState = 0;
  uint32_t flags = 0;  // FileDialogFlags
  bool oldShell = false;
  bool listFocused = false;
  bool treeFocused = false;
  bool treeShown = false;
  bool searchShown = false;
  bool statusBarShown = false;
  int viewStyle = 1;
  int selectedCount = 0;
  // The first selected item is a special item or a folder.
  bool firstSelectedNotFile = false;
  // The first selected item is a special item.
  bool firstSelectedSpecial = false;
  // The engine keeps a folder history.
  bool folderHistory = false;
  bool foldersByName = false;
  // The find utility is installed (60283).
  bool findToolInstalled = false;
  // The outside file view of the outside-view layout: whether there is
  // one, whether the item its selection names may be deleted or renamed
  // (something is selected, the view has the focus, it does not list the
  // drives, and in a folder the selected item still exists), and how many
  // items are selected.
  bool fileView = false;
  bool fileViewItemUsable = false;
  int fileViewSelected = 0;
  // The path of the item 60214 registers (the focused tree item or the
  // single selected list item); empty: none.
  std::string registerPath;
};

// Whether a catalog item's kind (the low four bits of its kind word) is a
// special item (the entry leading up, or one the catalog marks special)
// rather than a file or folder.
bool IsSpecialKind(int kind);

// Sets the state of one item of menu (by command), removing it (and the
// separator that goes with it) when it does not apply.
void UpdateMenuItem(HMENU menu, UINT command, const FileMenuContext& context);
// Every item of the menu, its popups included.
void UpdateFileMenu(HMENU menu, const FileMenuContext& context);

// The guard against reopening a toolbar popup: set when the popup closes,
// cleared by timer 2003 300 ms later or by the next press, which then
// opens nothing.
class CPopupReopenGuard {
 public:
  static constexpr UINT_PTR kTimer = 2003;
  static constexpr UINT kMilliseconds = 300;
  // A press of a popup button: true when the popup may open.
  bool TakePress();
  // The popup closed (window: the dialog, whose timer clears the guard).
  void PopupClosed(HWND window);
  // Timer 2003 fired.
  void Expire() { set_ = false; }

 private:
  bool set_ = false;
};

}  // namespace core::filedialog
