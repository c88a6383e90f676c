/*
 * Turns a 32-bit message id into a caption, text lines, buttons and help data read from resource
 * modules, then shows them in a modal dialog and answers the chosen button's result. The high word
 * of the id picks the module and the resource type of the message record, the low word the record
 * itself. PrepareMessageBox does the lookup and fills a MessageBoxInfo; ShowMessageBox calls it
 * first, then either runs a dialog or, while another box is open, answers without showing one. The
 * module list, open flag and main window are process-wide state; the list sets itself up on first
 * use and again after FreeMessageModules.
 */
#include "MessageBoxes.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "../app/RegistryKeys.h"
#include "../framework/ResourceModules.h"
#include "MessageDialogs.h"
#include "win/Files.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "zidu/ModuleState.h"
#include "zidu/WinApp.h"

namespace core::messages {

namespace {

constexpr char kDefaultModuleName[] = "RAREDID.IRA";
constexpr char16_t kSetupFolderKey[] = u"Common\\SETUP\\Folder";
constexpr char16_t kLibraryFolderValue[] = u"Bwlib32";

constexpr UINT kCaptionStringId = 24578;
constexpr UINT kConfirmLabelStringId = 65323;
constexpr UINT kHelpCaptionStringId = 65324;
// The core's own texts of those strings, used when no module replaces them.
constexpr char kConfirmLabel[] = "C\x8a\x6d\x94\x46";  // "C確認"
constexpr char kHelpCaption[] = "\xcd\xd9\xcc\xdf";    // "ﾍﾙﾌﾟ"

// Limits in bytes of the system code page, not characters; CutToBytes applies them after the
// conversion from UTF-16.
constexpr size_t kMaxTextBytes = 1023;
constexpr size_t kMaxNameBytes = 31;
constexpr size_t kMaxHelpNameBytes = 511;

constexpr WORD kHeaderName = 1;
constexpr WORD kResultTableName = 2;
// Nine header words followed by ten key words, 38 bytes; the keys therefore start at byte 18.
constexpr size_t kHeaderBytes = 2 * (9 + 10);
constexpr size_t kRecordBytes = 30;
constexpr size_t kPlaceholderTableBytes = 16;
constexpr size_t kButtonTableBytes = 48;
constexpr size_t kButtonSetBytes = 16;
constexpr int kMaxPlaceholders = 4;
constexpr int kMaxLabels = 5;

// A module is loaded, and its keys read, only when a lookup first reaches it. keyCount 0 means
// that no valid header has been read yet, so such a module is tried again at the next lookup.
struct ModuleEntry {
  std::string path;
  HMODULE module = nullptr;
  uint16_t keyCount = 0;
  uint16_t keys[10] = {};
};

// Entry 0 is the default module, because SetUpRegistry adds it before any caller can register
// another; FindModuleOf relies on that order.
struct Registry {
  ModuleEntry entries[kMaxMessageModules];
  uint16_t count = 0;
  bool setUp = false;
  bool defaultLookedFor = false;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool& OpenFlag() {
  static bool open = false;
  return open;
}

// Reads little-endian byte by byte, so the data needs no alignment: bytes 34 12 give 0x1234.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16); }

struct RawData {
  const uint8_t* data = nullptr;
  DWORD size = 0;
};

// No value means the resource does not exist. A resource that exists but cannot be loaded comes
// back with null data and size 0, so the callers' size checks reject it before reading. The
// pointer leads into the module and holds only until the module is freed.
std::optional<RawData> FindRaw(HMODULE module, WORD type, WORD name) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(name), MAKEINTRESOURCEW(type));
  if (!found) return std::nullopt;
  RawData raw;
  raw.data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  raw.size = SizeofResource(module, found);
  if (!raw.data) raw.size = 0;
  return raw;
}

// Cuts text to at most max bytes without splitting a two-byte character.
void CutToBytes(std::string& text, size_t max) {
  if (text.size() <= max) return;
  size_t end = 0;
  // Walks from the start because a trail byte cannot be told from a single-byte character when
  // seen alone. With max 31 and a two-byte character at offsets 30 and 31, the cut falls at 30.
  while (end < text.size()) {
    size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + step > max) break;
    end += step;
  }
  text.resize(end);
}

// String id of the module in the system code page; empty when missing.
std::string ModuleString(HMODULE module, UINT id, size_t max) {
  if (id == 0) return {};
  const WCHAR* text = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the string inside the resource
  // instead of copying it. That string is not null-terminated, so the returned length has to be
  // used.
  int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return {};
  std::string out = win::WideToAnsiLenient(std::u16string_view(text, static_cast<size_t>(length)));
  CutToBytes(out, max);
  return out;
}

// A string of the core's resources (a resource module may replace it), or
// the core's own text.
std::string CoreString(UINT id, const char* fallback) {
  std::string text;
  if (LoadResourceStringA(text, id) && !text.empty()) return text;
  return fallback ? std::string(fallback) : std::string();
}

std::string LibraryFolder() {
  CBxCommonKey key;
  if (!key.Open(kSetupFolderKey)) return {};
  std::u16string text;
  if (key.ReadText(nullptr, kLibraryFolderValue, text) != ERROR_SUCCESS) return {};
  std::string folder = win::WideToAnsiLenient(text);
  CutToBytes(folder, 259);
  return folder;
}

// Answers 0 when added, 1 when the same path is already listed, -1 when the list is full and -10
// for a null or empty path. Paths are compared byte for byte, so another spelling of the same file
// counts as a new module. Nothing is loaded here.
int AddModule(Registry& registry, const char* path) {
  if (!path || !*path) return -10;
  for (int i = 0; i < registry.count; ++i) {
    if (registry.entries[i].path == path) return 1;
  }
  if (registry.count >= kMaxMessageModules) return -1;
  registry.entries[registry.count] = ModuleEntry{};
  registry.entries[registry.count].path = path;
  ++registry.count;
  return 0;
}

void SetUpRegistry() {
  Registry& registry = TheRegistry();
  if (registry.setUp) return;
  registry.setUp = true;
  registry.count = 0;
  registry.defaultLookedFor = false;
  std::string path = LibraryFolder() + "\\" + kDefaultModuleName;
  AddModule(registry, path.c_str());
}

// Accepts a module only if the fixed header words match and it lists at least one key. The count
// is capped at 10, the size of the key array, whatever the header says.
bool ReadHeader(ModuleEntry& entry) {
  auto raw = FindRaw(entry.module, 10, kHeaderName);
  if (!raw || raw->size < kHeaderBytes) return false;
  const uint8_t* p = raw->data;
  if (U16(p) != 0x1967 || U16(p + 2) != 0x0328 || U16(p + 4) != 0x0802 || U16(p + 6) != 0 ||
      U16(p + 12) != 1 || U16(p + 14) != 1) {
    return false;
  }
  uint16_t count = U16(p + 16);
  for (int i = 0; i < 10; ++i) entry.keys[i] = U16(p + 18 + 2 * i);
  entry.keyCount = std::min<uint16_t>(count, 10);
  return entry.keyCount != 0;
}

// Finds the module that lists the id's high word among its keys, loading modules on the way. Null
// when none does; a module that fails to load or has no valid header is passed over.
HMODULE FindModuleOf(uint32_t id) {
  Registry& registry = TheRegistry();
  if (registry.count == 0) return nullptr;
  // Done once, before the first load: when the default module cannot be read in the library
  // folder, its bare name is used, which leaves finding it to the system's library search order.
  if (!registry.defaultLookedFor) {
    registry.defaultLookedFor = true;
    ModuleEntry& first = registry.entries[0];
    const std::u16string wide = win::AnsiToWideLenient(first.path);
    if (!BwCanOpenFileForReading(reinterpret_cast<LPCWSTR>(wide.c_str())))
      first.path = kDefaultModuleName;
  }
  const uint16_t key = static_cast<uint16_t>(id >> 16);
  // Runs from the newest entry to the oldest, so a module registered later takes precedence over
  // the default for a key both list.
  for (int i = registry.count - 1; i >= 0; --i) {
    ModuleEntry& entry = registry.entries[i];
    if (!entry.module) {
      // Loaded as data: only the resources are used and no code of the module runs.
      entry.module = LoadLibraryExA(entry.path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
      if (!entry.module) continue;
    }
    if (entry.keyCount == 0 && !ReadHeader(entry)) {
      entry.keyCount = 0;
      continue;
    }
    for (int k = 0; k < entry.keyCount; ++k) {
      if (entry.keys[k] == key) return entry.module;
    }
  }
  return nullptr;
}

// Equality without regard to case of ASCII letters; the two bytes of a
// double-byte character compare exactly.
bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  const size_t bn = std::strlen(b);
  // Equal lengths are also what allows the loop to read b[i + 1] after checking only a's size.
  if (a.size() != bn) return false;
  while (i < a.size()) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (IsDBCSLeadByte(ca) && i + 1 < a.size()) {
      if (ca != cb || a[i + 1] != b[i + 1]) return false;
      i += 2;
      continue;
    }
    if (std::tolower(ca) != std::tolower(cb)) return false;
    ++i;
  }
  return true;
}

// The caption resource wins; otherwise the application's name up to its first blank, so "Viewer
// Pro" gives "Viewer". Empty when there is no application object either.
std::string ApplicationCaption() {
  std::string caption;
  if (LoadResourceStringA(caption, kCaptionStringId) && !caption.empty()) return caption;
  if (CWinApp* app = AfxGetApp()) {
    std::u16string name(static_cast<LPCWSTR>(app->m_strAppName));
    size_t blank = name.find(u' ');
    if (blank != std::u16string::npos) name.resize(blank);
    return win::WideToAnsiLenient(name);
  }
  return {};
}

}  // namespace

// Sets the list up first so that the default module keeps entry 0. The answer is AddModule's.
int RegisterMessageModule(const char* path) {
  SetUpRegistry();
  return AddModule(TheRegistry(), path);
}

// Also clears the set-up flag, so the next registration or message builds the list anew with the
// default module alone; modules registered by callers must be registered again.
void FreeMessageModules() {
  Registry& registry = TheRegistry();
  for (int i = 0; i < registry.count; ++i) {
    if (registry.entries[i].module) FreeLibrary(registry.entries[i].module);
    registry.entries[i] = ModuleEntry{};
  }
  registry.count = 0;
  registry.setUp = false;
  registry.defaultLookedFor = false;
}

bool IsMessageBoxOpen() { return OpenFlag(); }

namespace {
HWND& MainWindowSlot() {
  static HWND window = nullptr;
  return window;
}
}  // namespace

void SetMessageBoxMainWindow(HWND window) { MainWindowSlot() = window; }
HWND MessageBoxMainWindow() { return MainWindowSlot(); }

void ReleaseMessageData() { MainWindowSlot() = nullptr; }

// Fills info without showing anything. On false, info may be partly filled and must not be used. A
// buttonSet of -1 asks for a single confirm button, 1 to 3 choose a set of the record's button
// table, and any other number counts as 1. When inserts is given, it must have at least as many
// entries as the message has placeholders, since that many are read.
bool PrepareMessageBox(uint32_t id, const MessageInsert* inserts, int buttonSet,
                       uint32_t helpContext, const char* helpFile, MessageBoxInfo* info) {
  SetUpRegistry();
  *info = MessageBoxInfo{};
  if (buttonSet != -1 && (buttonSet < 1 || buttonSet > 3)) buttonSet = 1;
  HMODULE module = FindModuleOf(id);
  if (!module) return false;

  // For id 0x00050012 the module must list key 5, and the record is resource 18 of type 261 (5 +
  // 256).
  auto record = FindRaw(module, static_cast<WORD>((id >> 16) + 256), static_cast<WORD>(id));
  if (!record || record->size < kRecordBytes) return false;
  const uint8_t* rec = record->data;
  const int placeholderCount = U16(rec + 16);
  if (placeholderCount > kMaxPlaceholders) return false;

  // Placeholders: names and positions, then the values the caller gives.
  uint16_t names[kMaxPlaceholders] = {};
  uint16_t positions[kMaxPlaceholders] = {};
  if (uint16_t table = U16(rec + 18)) {
    auto raw = FindRaw(module, 10, table);
    if (!raw || raw->size < kPlaceholderTableBytes) return false;
    // The table holds four name string ids, then from byte 8 the four positions.
    for (int i = 0; i < kMaxPlaceholders; ++i) {
      names[i] = U16(raw->data + 2 * i);
      positions[i] = U16(raw->data + 8 + 2 * i);
    }
  }
  std::string placeholderNames[kMaxPlaceholders];
  std::optional<std::string> values[kMaxPlaceholders];
  for (int i = 0; i < placeholderCount; ++i) {
    placeholderNames[i] = ModuleString(module, names[i], kMaxNameBytes);
    // A placeholder that no insert names shows its own name. One whose insert has a null or empty
    // value is left unset here and shows its name in angle brackets.
    std::string value = placeholderNames[i];
    if (inserts) {
      for (int k = 0; k < placeholderCount; ++k) {
        if (inserts[k].name && EqualNoCase(placeholderNames[i], inserts[k].name)) {
          value = inserts[k].value ? inserts[k].value : "";
          break;
        }
      }
    }
    if (!value.empty()) values[i] = value;
  }

  // The text with the values inserted before their byte positions.
  const std::string text = ModuleString(module, U16(rec + 4), kMaxTextBytes);
  if (text.empty()) return false;
  // A position equal to the text's length is allowed and puts the value at the end.
  for (int i = 0; i < placeholderCount; ++i) {
    if (positions[i] > text.size()) return false;
  }
  std::string built;
  // Runs one step past the last byte to serve such end positions. Positions refer to the text
  // before insertion, so earlier values do not shift later ones; values at the same position
  // follow in table order.
  for (size_t p = 0; p <= text.size(); ++p) {
    for (int i = 0; i < placeholderCount; ++i) {
      if (positions[i] != p) continue;
      built += values[i] ? *values[i] : "<" + placeholderNames[i] + ">";
    }
    if (p < text.size()) built.push_back(text[p]);
  }

  // Lines: CRs dropped, split at LFs, an empty line ends the text.
  std::string current;
  bool ended = false;
  // Once ended is set, nothing more is stored: "A\n\nB" gives the single line "A". A full line
  // array ends the text in the same way.
  auto endLine = [&]() {
    if (ended) return;
    if (current.empty() || info->lineCount == kMaxMessageLines) {
      ended = true;
      return;
    }
    info->lines[info->lineCount++] = current;
    current.clear();
  };
  for (char c : built) {
    if (c == '\r') continue;
    if (c == '\n') {
      endLine();
      continue;
    }
    current.push_back(c);
  }
  endLine();
  if (info->lineCount == 0) return false;

  info->kind = U16(rec + 14);
  info->caption = ApplicationCaption();

  // Help: the caller's context and file replace the record's.
  const uint32_t recordContext = U32(rec + 20);
  info->helpContext = helpContext ? helpContext : recordContext;
  // The record's help file is read only when the record has a context of its own. A window name is
  // appended after ">", so "MAIN.HLP" and "Top" give "MAIN.HLP>Top".
  if (recordContext) {
    info->helpFile = ModuleString(module, U16(rec + 6), kMaxHelpNameBytes);
    std::string window = ModuleString(module, U16(rec + 10), kMaxHelpNameBytes);
    if (!window.empty()) info->helpFile += ">" + window;
  }
  // Replaces the whole string, including any window part taken from the record.
  if (helpFile && *helpFile) info->helpFile = helpFile;
  info->helpCommand = info->helpContext ? 1 : 0;

  // Buttons and their results.
  auto resultTable = FindRaw(module, 10, kResultTableName);
  // Looks up a button's result by its label's string id, counted from 1: label 3 reads the word at
  // byte 4 and needs a table of at least 6 bytes. Without a result table the results are 0; an id
  // outside an existing table makes the whole message fail.
  auto resultOf = [&](uint16_t label, int* result) {
    if (!resultTable || !resultTable->data) {
      *result = 0;
      return true;
    }
    if (label == 0 || static_cast<size_t>(label) * 2 > resultTable->size) return false;
    *result = U16(resultTable->data + 2 * (label - 1));
    return true;
  };
  int nestedButton = 0;
  bool hasButtonTable = false;
  if (buttonSet == -1) {
    std::string label = CoreString(kConfirmLabelStringId, kConfirmLabel);
    // The first byte of a label is the mnemonic and the rest the caption, so "C確認" splits into 'C'
    // and "確認". The labels of the button table are split the same way.
    info->buttons[0].mnemonic = label.empty() ? 0 : label[0];
    info->buttons[0].caption = label.empty() ? label : label.substr(1);
    info->buttons[0].result = 1;
    info->buttonCount = 1;
    info->defaultButton = 1;
  } else if (uint16_t table = U16(rec + 12)) {
    hasButtonTable = true;
    auto raw = FindRaw(module, 10, table);
    if (!raw || raw->size < kButtonTableBytes) return false;
    // Sets lie 16 bytes apart, so set 2 starts at byte 16: default button, nested button, label
    // count, then up to five label ids.
    const uint8_t* set = raw->data + (buttonSet - 1) * kButtonSetBytes;
    const int defaultButton = U16(set);
    nestedButton = U16(set + 2);
    const int labelCount = U16(set + 4);
    if (labelCount > kMaxLabels) return false;
    for (int j = 0; j < labelCount; ++j) {
      const uint16_t labelId = U16(set + 6 + 2 * j);
      std::string label = ModuleString(module, labelId, kMaxNameBytes);
      // The first missing label ends the set, so buttonCount can be lower than labelCount; the
      // button numbers below are checked against buttonCount.
      if (label.empty()) break;
      MessageButton& button = info->buttons[info->buttonCount];
      if (!resultOf(labelId, &button.result)) return false;
      button.mnemonic = label[0];
      button.caption = label.substr(1);
      ++info->buttonCount;
    }
    info->defaultButton =
        defaultButton >= 1 && defaultButton <= info->buttonCount ? defaultButton : 1;
  }

  // What a request answers while another box is open: the result of a
  // button of the set, which is 0 when the message has no button table.
  switch (info->kind) {
    case 3:
      if (!hasButtonTable)
        info->nestedAnswer = 0;
      else
        info->nestedAnswer = nestedButton >= 1 && nestedButton <= info->buttonCount
                                 ? info->buttons[nestedButton - 1].result
                                 : -1;
      break;
    case 4:
      info->nestedAnswer = 1;
      break;
    case 5:
      info->nestedAnswer = -1;
      break;
    default:
      if (!hasButtonTable)
        info->nestedAnswer = 0;
      else
        info->nestedAnswer =
            info->buttonCount ? info->buttons[info->defaultButton - 1].result : -1;
      break;
  }
  // The lone confirm button has result 1, so a nested request answers the same, whatever the kind.
  if (buttonSet == -1) info->nestedAnswer = 1;

  // Added after the default and nested answers are settled, so the help button can be neither. It
  // is the last button, which ShowMessageBox relies on to recognise it.
  if (info->helpContext) {
    MessageButton& help = info->buttons[info->buttonCount++];
    help.caption = CoreString(kHelpCaptionStringId, kHelpCaption);
    help.mnemonic = 'H';
    help.result = -1;
    info->hasHelpButton = true;
  }
  return true;
}

// Answers the chosen button's result, or -1 when the message cannot be prepared, is of kind 5, or
// ends without a valid choice or on the help button.
int ShowMessageBox(uint32_t id, const MessageInsert* inserts, int buttonSet, int /*reserved*/,
                   uint32_t helpContext, const char* helpFile) {
  MessageBoxInfo info;
  if (!PrepareMessageBox(id, inserts, buttonSet, helpContext, helpFile, &info)) return -1;
  // Comes after the preparation because the nested answer depends on the message's kind and
  // buttons.
  if (OpenFlag()) return info.nestedAnswer;

  // Clears the flag on every way out of the function, exceptions included; if it stayed set, later
  // messages would be answered without being shown.
  struct OpenScope {
    OpenScope() { OpenFlag() = true; }
    ~OpenScope() { OpenFlag() = false; }
  } open;
  if (info.kind == 5) {
    CMessageNotifyDialog dialog(info);
    dialog.DoModal();
    return -1;
  }
  CMessageBoxDialog dialog(info);
  dialog.DoModal();
  const int chosen = dialog.ChosenButton();
  // ChosenButton counts from 1, so button 2 is buttons[1]; numbers outside the list count as no
  // choice.
  if (chosen < 1 || chosen > info.buttonCount) return -1;
  if (info.hasHelpButton && chosen == info.buttonCount) return -1;
  return info.buttons[chosen - 1].result;
}

}  // namespace core::messages
