/*
 * Tracks the core's dialogs in one shared state: the open entries in order of opening, the
 * factory's objects by id, and the ids put away for later. RunDialogById registers an entry, then
 * runs the caller's object modally or shows a factory object modeless; CloseDialog takes the entry
 * out again. Entries hold bare pointers, so they must be dropped before a factory object is
 * destroyed. HideModelessDialogs puts dialogs away and notes their ids, from which
 * RestoreHiddenDialogs reopens them.
 */
#include "DialogManager.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <map>
#include <memory>

#include "../commands/DocumentCommands.h"
#include "../commands/OptionCommands.h"
#include "../commondialogs/GaijiConverter.h"
#include "../dialogs/FactoryDialogs.h"
#include "../filefront/FrontEndEvents.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreHelpers.h"
#include "GuardedMembers.h"
#include "ModalState.h"
#include "StatusElements.h"
#include "StdFunctionWait.h"
#include "ViewFocus.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace core {

namespace {

// The dialogs a modal run does not end the component's input mode for.
struct DialogIdRange {
  // Both ends belong to the range, so a single id is written as {120, 120}.
  uint32_t first;
  uint32_t last;
};
constexpr DialogIdRange kKeepInputModeDialogs[] = {
    {110, 112}, {120, 120}, {123, 123},     {160, 160},     {165, 167},    {173, 173}, {180, 180},
    {185, 186}, {219, 223}, {228, 231},     {233, 235},     {243, 243},    {256, 256}, {264, 266},
    {269, 270}, {284, 284}, {31016, 31016}, {31023, 31023}, {31033, 31036}};

// The order in which the factory's objects are destroyed at unload.
constexpr uint32_t kFactoryDestroyOrder[] = {122, 117, 172, 209, 226, 227, 109, 224,
                                             219, 297, 350, 354, 355, 360, 369};

// The dialogs that hiding never touches.
constexpr int32_t kNeverHiddenDialogs[] = {122, 226};
constexpr size_t kMostHiddenDialogs = 20;
constexpr int32_t kPlacePartsPaletteClosed = 2;
constexpr int32_t kPlacePartsPaletteNormal = 1;
constexpr int32_t kPlacePartsPaletteOther = 3;
constexpr int32_t kNormalWindowState = 1;
constexpr int32_t kRestoreFocusToView = kFocusCurrentView;

// The slots own the factory's objects, while the entries only point at those or at a caller's
// object. A list is used because its iterators stay valid when other entries come or go, which
// CloseDialog needs while a window is being destroyed.
struct DialogManagerState {
  std::list<OpenDialogEntry> entries;
  std::map<uint32_t, std::unique_ptr<CBxDialog>> factorySlots;
  int modalDialogDepth = 0;
  bool hiddenListInUse = false;
  // Set while RestoreHiddenDialogs runs, so that a nested call returns at once.
  bool restoring = false;
  bool previewSession = false;
};

DialogManagerState& Manager() {
  static DialogManagerState state;
  return state;
}

bool EndsInputModeFirst(uint32_t id) {
  // Id 111 lies in {110, 112} and answers false; 113 lies in no range and answers true.
  return std::none_of(std::begin(kKeepInputModeDialogs), std::end(kKeepInputModeDialogs),
                      [id](const DialogIdRange& r) { return id >= r.first && id <= r.last; });
}

std::list<OpenDialogEntry>::iterator FindEntry(uint32_t id) {
  auto& entries = Manager().entries;
  return std::find_if(entries.begin(), entries.end(),
                      [id](const OpenDialogEntry& entry) { return entry.id == id; });
}

// Entries of an object about to be destroyed would point at nothing.
void ForgetEntriesOf(const CBxDialog* dialog) {
  Manager().entries.remove_if(
      [dialog](const OpenDialogEntry& entry) { return entry.dialog == dialog; });
}

// The number of ids in the hidden list before its end.
size_t HiddenCount() {
  const auto& ids = HiddenDialogIds();
  return static_cast<size_t>(std::find(ids.begin(), ids.end(), kHiddenDialogListEnd) - ids.begin());
}

bool IsHidden(int32_t id) {
  const auto& ids = HiddenDialogIds();
  // Searches only before the end mark, so the mark itself and the unused tail never count as
  // hidden ids.
  return std::find(ids.begin(), ids.begin() + HiddenCount(), id) != ids.begin() + HiddenCount();
}

// Appends an id, keeping the list ended by -1.
void AppendHidden(int32_t id) {
  auto& ids = HiddenDialogIds();
  const size_t count = HiddenCount();
  // An id needs two places, its own and one for the end mark after it; when only the mark's place
  // is left, the id is not added.
  if (count + 1 >= ids.size()) return;
  ids[count] = id;
  ids[count + 1] = kHiddenDialogListEnd;
}

void RemoveHidden(int32_t id) {
  auto& ids = HiddenDialogIds();
  const auto end = ids.begin() + HiddenCount();
  // Closes the gap and refills the tail with the end mark: 5, 369, 10000 without 369 becomes 5,
  // 10000, -1 and so on.
  const auto kept = std::remove(ids.begin(), end, id);
  std::fill(kept, ids.end(), kHiddenDialogListEnd);
  // Once the last hidden dialog is open again, nothing counts as put away, even when the dialogs
  // were reopened one by one and not by a restore.
  if (HiddenCount() == 0) Manager().hiddenListInUse = false;
}

void ClearHidden() {
  HiddenDialogIds().fill(kHiddenDialogListEnd);
  Manager().hiddenListInUse = false;
}

bool CoordinateWindowShown() {
  CScriptObjectProxy window(u"Window");
  // A property that cannot be read counts as not shown.
  return TryReadBoolean(window.Object(), u"DisplayCoordinate").value_or(false);
}

void ShowCoordinateWindow(bool shown) {
  CScriptObjectProxy window(u"Window");
  TryPutBoolean(window.Object(), u"DisplayCoordinate", shown);
}

// Unregisters a modal run's entry on every way out, so that the list
// never keeps the caller's object past the run.
class ModalEntryScope {
 public:
  explicit ModalEntryScope(uint32_t id) : id_(id) {}
  // A modal entry has callerOwns set, so CloseDialog only removes it from the list and leaves the
  // window to the caller.
  ~ModalEntryScope() { CloseDialog(id_); }
  ModalEntryScope(const ModalEntryScope&) = delete;
  ModalEntryScope& operator=(const ModalEntryScope&) = delete;

 private:
  uint32_t id_;
};

int RunModal(uint32_t id, CBxDialog* dialog) {
  // The scopes end in reverse order: the entry goes first, then the modal state.
  const ModalStateScope modal;
  const ModalEntryScope entry(id);
  if (EndsInputModeFirst(id)) ExecuteCommandNumber(kEndInputModeMethod);
  int result = 0;
  // The converter has its own run routine, so the dialog object is not used for this id and the
  // result is 1 whatever happened in it.
  if (id == kGaijiConverterDialogId) {
    RunGaijiConverter();
    result = 1;
  } else {
    result = static_cast<int>(dialog->DoModal());
  }
  return result;
}

int ShowModeless(uint32_t id, CBxDialog* dialog, HWND parent) {
  const int result = dialog->CreateFromTemplate(id, parent);
  dialog->ShowWindow(SW_SHOW);
  // A dialog that is open again must leave the hidden list, or the next restore would open it a
  // second time.
  RemoveHidden(static_cast<int32_t>(id));
  return result;
}

}  // namespace

CBxDialog* CreateDialogById(uint32_t id) {
  if (!IsFactoryDialogId(id)) return nullptr;
  // Creates an empty slot on first use. References into a map stay valid when other ids are added.
  std::unique_ptr<CBxDialog>& slot = Manager().factorySlots[id];
  // The entries go before the object they point at, and the old object goes before the new one is
  // made, so one id never has two objects in its slot.
  ForgetEntriesOf(slot.get());
  slot.reset();
  slot = MakeFactoryDialog(id);
  return slot.get();
}

void DestroyFactoryDialogs() {
  // The listed ids go first, in this fixed order; clear() then removes the emptied slots and
  // whatever else is left.
  for (uint32_t id : kFactoryDestroyOrder) {
    auto it = Manager().factorySlots.find(id);
    if (it == Manager().factorySlots.end()) continue;
    ForgetEntriesOf(it->second.get());
    it->second.reset();
  }
  Manager().factorySlots.clear();
}

int RunDialogById(uint32_t id, CBxDialog* dialog, HWND parent) {
  // Must be taken before dialog is replaced by the factory's object below; afterwards the pointer
  // is set in both cases and the modeless one would run modally.
  const BOOL callerOwns = dialog ? TRUE : FALSE;
  if (!dialog) {
    // Only the factory's dialogs can be made here; running on without an
    // object would use none.
    if (!IsFactoryDialogId(id)) return kDialogRefused;
    NoteDialogOpened(static_cast<int32_t>(id));
    dialog = CreateDialogById(id);
    if (!dialog) return kDialogRefused;
  }
  // Registered before the run, so that the lookups find the dialog while its modal loop is
  // working.
  RegisterDialog(id, dialog, callerOwns);
  const StatusBarLockScope lock(callerOwns);
  return callerOwns ? RunModal(id, dialog) : ShowModeless(id, dialog, parent);
}

int FindModeOneDialog(uint32_t& id) {
  return FindWorkingDialog(&id, nullptr) ? 1 : 0;
}

void RegisterDialog(uint32_t id, CBxDialog* dialog, BOOL callerOwns) {
  // One id may be registered more than once; the lookups by id take the oldest entry.
  Manager().entries.push_back({id, callerOwns, dialog, FALSE});
}

CBxDialog* FindDialogWindow(uint32_t id) {
  auto it = FindEntry(id);
  return it == Manager().entries.end() ? nullptr : it->dialog;
}

BOOL FindWorkingDialog(uint32_t* id, CBxDialog** dialog) {
  for (const OpenDialogEntry& entry : Manager().entries) {
    // Skips the modeless entries. With nested modal runs the outermost is answered, as it was
    // opened first. Either output pointer may be null.
    if (!entry.callerOwns) continue;
    if (id) *id = entry.id;
    if (dialog) *dialog = entry.dialog;
    return TRUE;
  }
  return FALSE;
}

int CloseDialog(uint32_t id) {
  auto it = FindEntry(id);
  if (it == Manager().entries.end() || it->closing) return 1;
  if (!it->callerOwns) {
    // Destroying the window runs its handlers, which may ask to close the same id again; the flag
    // makes that nested call return without touching the entry.
    it->closing = TRUE;
    // Only the window goes here; a factory object stays in its slot until the id is created anew
    // or the factory is emptied.
    it->dialog->DestroyWindow();
    NoteDialogClosed(static_cast<int32_t>(id), 0);
  }
  Manager().entries.erase(it);
  return 1;
}

void GetDialogPosition(uint32_t id, int32_t& top, int32_t& left) {
  CBxDialog* dialog = FindDialogWindow(id);
  if (!dialog) return;
  RECT rect{};
  dialog->GetWindowRect(&rect);
  top = rect.top;
  left = rect.left;
}

BOOL MoveDialog(uint32_t id, int32_t top, int32_t left) {
  CBxDialog* dialog = FindDialogWindow(id);
  if (!dialog) return FALSE;
  RECT rect{};
  dialog->GetWindowRect(&rect);
  // Keeps the size: a window from 100 to 400 moved to left 50 spans 50 to 350 before it is held on
  // the screen.
  RECT moved{left, top, left + (rect.right - rect.left), top + (rect.bottom - rect.top)};
  ClampRectToScreen(moved);
  return ::MoveWindow(dialog->GetSafeHwnd(), moved.left, moved.top, moved.right - moved.left,
                      moved.bottom - moved.top, TRUE);
}

BOOL GetModelessDialogIds(std::vector<int32_t>& ids) {
  ids.clear();
  for (const OpenDialogEntry& entry : Manager().entries) {
    if (!entry.callerOwns) ids.push_back(static_cast<int32_t>(entry.id));
  }
  // Taken before the end mark is added, since the list is never empty after that.
  const BOOL any = ids.empty() ? FALSE : TRUE;
  ids.push_back(kHiddenDialogListEnd);
  return any;
}

void DestroyAllDialogs() {
  std::list<OpenDialogEntry> entries;
  // The shared list is emptied first, so a CloseDialog call from a window being destroyed finds no
  // entry and cannot disturb this loop.
  entries.swap(Manager().entries);
  for (OpenDialogEntry& entry : entries) entry.dialog->DestroyWindow();
}

void ActivateDialog(uint32_t id) {
  if (CBxDialog* dialog = FindDialogWindow(id)) ::SetActiveWindow(dialog->GetSafeHwnd());
}

void RaiseModalDialogDepth() { ++Manager().modalDialogDepth; }
void LowerModalDialogDepth() {
  // Stops at 0, so an unmatched call cannot make the depth negative and hide a later dialog from
  // HasOpenModalDialog.
  if (Manager().modalDialogDepth > 0) --Manager().modalDialogDepth;
}
bool HasOpenModalDialog() { return Manager().modalDialogDepth > 0; }

void CenterRectOnApplicationWindow(RECT& rect) {
  CScriptObjectProxy application(u"Application");
  // A value that cannot be read counts as 0.
  const int32_t left = TryReadLong(application.Object(), u"Left").value_or(0);
  const int32_t top = TryReadLong(application.Object(), u"Top").value_or(0);
  const int32_t width = TryReadLong(application.Object(), u"Width").value_or(0);
  const int32_t height = TryReadLong(application.Object(), u"Height").value_or(0);
  const int32_t rectWidth = rect.right - rect.left;
  const int32_t rectHeight = rect.bottom - rect.top;
  // With Left 100, Width 800 and a rectangle 300 wide, left becomes 100 + 400 - 150 = 350 and
  // right 650.
  rect.left = left + width / 2 - rectWidth / 2;
  rect.top = top + height / 2 - rectHeight / 2;
  rect.right = rect.left + rectWidth;
  rect.bottom = rect.top + rectHeight;
}

void ClampRectToScreen(RECT& rect) {
  RECT area{};
  HDC screen = GetDC(nullptr);
  const int kind = screen ? GetClipBox(screen, &area) : ERROR;
  if (screen) ReleaseDC(nullptr, screen);
  // Without a usable clip box the primary monitor's size is taken, starting at 0, 0.
  if (kind == ERROR || kind == NULLREGION || area.right <= area.left || area.bottom <= area.top) {
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  if (rect.left < area.left) rect.left = area.left;
  // On an area from 0 to 1920, a rectangle 300 wide at 1800 moves to 1620; one 2000 wide ends at
  // -80, with its right edge at 1920.
  if (rect.left + width > area.right) rect.left = area.right - width;
  if (rect.top + height > area.bottom) rect.top = area.bottom - height;
  if (rect.top < area.top) rect.top = area.top;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
}

void HideModelessDialogs(bool keepParts) {
  if (OpenDocumentCount() == 0) return;
  std::vector<int32_t> ids;
  // Works on a copy of the ids, because CloseDialog removes entries from the manager's list during
  // the loop.
  GetModelessDialogIds(ids);
  // Drops the end mark, which would otherwise be handled as a dialog id.
  ids.pop_back();
  if (CoordinateWindowShown()) ids.push_back(kCoordinateWindowId);
  if (ids.empty()) return;
  if (ids.size() > kMostHiddenDialogs) ids.resize(kMostHiddenDialogs);
  for (int32_t id : ids) {
    if (std::find(std::begin(kNeverHiddenDialogs), std::end(kNeverHiddenDialogs), id) !=
        std::end(kNeverHiddenDialogs)) {
      continue;
    }
    if (id == static_cast<int32_t>(kPartsPaletteId) && keepParts) continue;
    // Already noted by an earlier call; a second note would reopen it twice.
    if (IsHidden(id)) continue;
    if (id == kCoordinateWindowId) {
      ShowCoordinateWindow(false);
    } else if (id == static_cast<int32_t>(kPartsPaletteId)) {
      // The parts palette and the coordinate window are put away by calls of their own; the other
      // ids go through CloseDialog.
      PlacePartsPalette(kPlacePartsPaletteClosed, 0, nullptr);
    } else {
      CloseDialog(static_cast<uint32_t>(id));
    }
    AppendHidden(id);
  }
  Manager().hiddenListInUse = true;
}

void RestoreHiddenDialogs(bool keepParts) {
  DialogManagerState& manager = Manager();
  // Leaves the list as it is, so a later call can still restore the dialogs once these conditions
  // have passed.
  if (OpenDocumentCount() == 0 || HiddenCount() == 0 || manager.restoring ||
      FirstDocumentCreating() || PreviewSessionActive()) {
    return;
  }
  // Every path from here must reach the reset at the end; a return in between would block all
  // later restores.
  manager.restoring = true;
  const auto& list = HiddenDialogIds();
  // A copy is needed because ShowModeless takes each reopened id out of the live list.
  const std::vector<int32_t> ids(list.begin(), list.begin() + HiddenCount());
  // Read once, so that the loop and the clean-up after it follow the same answer.
  const bool palettesHidden = PalettesKeptHidden();
  for (int32_t id : ids) {
    if (id == kCoordinateWindowId) {
      CScriptObjectProxy application(u"Application");
      TryPutBoolean(application.Object(), u"Active", true);
      ShowCoordinateWindow(true);
    } else if (id == static_cast<int32_t>(kPartsPaletteId)) {
      if (keepParts) continue;
      CScriptObjectProxy window(u"Window");
      // Window state 1 gives placement 1; other states, or one that cannot be read, give placement
      // 3.
      const bool normal =
          TryReadLong(window.Object(), u"WindowState").value_or(0) == kNormalWindowState;
      PlacePartsPalette(normal ? kPlacePartsPaletteNormal : kPlacePartsPaletteOther, 0, nullptr);
    } else if (!palettesHidden) {
      // With no object given, this takes the factory route and shows the dialog modeless; an id
      // the factory does not know is refused.
      RunDialogById(static_cast<uint32_t>(id), nullptr, nullptr);
    }
  }
  // While the palettes are to stay hidden, their ids are kept for a later restore.
  if (!palettesHidden) {
    RestoreViewFocus(kRestoreFocusToView);
    ClearHidden();
  }
  manager.restoring = false;
}

bool ArePalettesHidden() { return Manager().hiddenListInUse; }

void SetPreviewSessionActive(bool active) { Manager().previewSession = active; }
bool PreviewSessionActive() { return Manager().previewSession; }

std::array<int32_t, kHiddenDialogIdCount>& HiddenDialogIds() {
  static std::array<int32_t, kHiddenDialogIdCount> ids = [] {
    std::array<int32_t, kHiddenDialogIdCount> empty{};
    // The array starts as zeros, which would read as ids; filling it with the end mark makes the
    // list empty.
    empty.fill(kHiddenDialogListEnd);
    return empty;
  }();
  return ids;
}

bool PartsPaletteUsesSecondList() { return false; }

}  // namespace core
