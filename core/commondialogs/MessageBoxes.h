// The message-box service of the common dialogs and the file commands.
//
// A message is named by a 32-bit id: its high word is the group key that
// selects a message module, its low word the message number inside it. The
// texts, the icon kind, the buttons with their result codes and the help
// reference come from message modules: resource-only libraries loaded as
// data files. The registry of modules holds eleven; the first is
// "RAREDID.IRA" in the maker's library folder (value "Bwlib32" of the
// shared key "Common\SETUP\Folder"), registered on first use.
//
// Module format (numbers little-endian):
// - header, RT_RCDATA 1: u16 0x1967, 0x0328, 0x0802, 0, any, any, 1, 1, key
//   count, keys[10] (only the first key-count keys match);
// - one 30-byte record per message, type (group key + 256), name the low
//   word: text string id at 4, help file at 6, help window at 10, button
//   table at 12, kind at 14, placeholder count at 16, placeholder table at
//   18, help context (u32) at 20;
// - placeholder table (RT_RCDATA, 16 bytes): name string ids[4], byte
//   positions[4] in the text before which each is inserted;
// - button table (RT_RCDATA, 48 bytes): three sets of default button,
//   nested-answer button, label count (at most 5), label string ids[5];
// - result table, RT_RCDATA 2: u16 codes, entry (label string id - 1) is a
//   label's result.
// A label is its mnemonic character followed by its caption ("C確認").
//
// Texts at this interface are in the system code page (932). Everything
// here runs on the window thread; the registry and the open flag are
// process-wide.
#pragma once

#include <cstdint>
#include <string>

#include "win/Gdi.h"

namespace core::messages {

// A placeholder value given by name.
struct MessageInsert {
  const char* name;
  const char* value;
};

inline constexpr int kMaxMessageModules = 11;
inline constexpr int kMaxMessageLines = 8;
inline constexpr int kMaxMessageButtons = 6;
inline constexpr uint32_t kMessageBoxDialog = 30994;
inline constexpr uint32_t kMessageNotifyDialog = 30995;
// The notice box (kind 5) closes after this many milliseconds.
inline constexpr unsigned kNoticeMilliseconds = 2000;

struct MessageButton {
  std::string caption;
  char mnemonic = 0;
  int result = 0;  // what pressing it answers
};

// What a message box shows.
struct MessageBoxInfo {
  int kind = 0;
  std::string lines[kMaxMessageLines];
  int lineCount = 0;
  MessageButton buttons[kMaxMessageButtons];
  int buttonCount = 0;
  int defaultButton = 1;  // 1-based
  std::string caption;
  uint32_t helpContext = 0;
  std::string helpFile;
  unsigned helpCommand = 0;  // 1 (HELP_CONTEXT) when there is a help context
  bool hasHelpButton = false;
  int nestedAnswer = -1;  // the answer while another box is open
};

// Shows message id and answers the result code of the pressed button.
// inserts: null or at least as many {name, value} pairs as the message has
// placeholders. buttonSet: 1 to 3, or -1 for one "確認(&C)" answering 1;
// any other value acts as 1. reserved is ignored. A non-zero helpContext
// and a non-empty helpFile replace the message's. -1 when the box was
// closed without a button, for the notice kind 5, and when the message
// cannot be found or shown. While a box of this service is open, nothing
// is shown and the message's nested answer is given.
int ShowMessageBox(uint32_t id, const MessageInsert* inserts, int buttonSet, int reserved,
                   uint32_t helpContext, const char* helpFile);

// Adds a module: 1 when the path is registered already (case-sensitive), 0
// when added, -1 when the table is full, -10 for an empty path.
int RegisterMessageModule(const char* path);
// Frees every module and empties the table; the next use sets it up again.
void FreeMessageModules();
// The same, by the name the core's unload uses.
inline void ReleaseMessageModules() { FreeMessageModules(); }
// Forgets the service's other kept data (the main window it centres on);
// the main frame names itself again when it is created.
void ReleaseMessageData();

// What ShowMessageBox would show, without showing it: false when the
// message cannot be found or its data does not hold together.
bool PrepareMessageBox(uint32_t id, const MessageInsert* inserts, int buttonSet,
                       uint32_t helpContext, const char* helpFile, MessageBoxInfo* info);

// The application's main window, over which the boxes are centred (null:
// on the screen). The main frame names itself when it is created.
void SetMessageBoxMainWindow(HWND window);
HWND MessageBoxMainWindow();

// Whether a box of this service is shown now.
bool IsMessageBoxOpen();

// Pixel layout of the two dialogs, in client coordinates.
struct MessageDialogLayout {
  int avg = 0;     // average character width
  int lineH = 0;   // text height
  int cap = 0;     // caption height + 4
  int width = 0;   // window width W
  int height = 0;  // window height Ht
  int textLeft = 0;
  int textWidth = 0;  // the widest line
  RECT icon{};
  RECT lines[kMaxMessageLines]{};
  RECT buttons[kMaxMessageButtons]{};
  POINT position{};  // the window's screen position
};

// Lays dialog 30994 (notice false) or 30995 (notice true) out for info,
// measuring with dc's selected font; fontHeight is the absolute height of
// the dialog font (0 when it cannot be read). mainWindow (may be null) is
// the window to centre over.
MessageDialogLayout LayoutMessageDialog(HDC dc, int fontHeight, const MessageBoxInfo& info,
                                        bool notice, HWND mainWindow);

}  // namespace core::messages
