/*
 * Holds the library's process-wide settings in one LibraryState, which the accessors here read and
 * write. Most are plain values; the stationary-manager answer is fetched from the root object on
 * demand and cached, and recent files are kept as owned copies. No lock guards the state.
 */
#include "AppLibraryState.h"

#include "../proxies/ScriptCalls.h"

namespace core {

namespace {

struct LibraryState {
  bool inplaceServer = false;
  bool dialogOption = false;
  int waitCursors = 0;
  shared::CScriptString lineStockPath;
  int stationaryManager = -1;  // -1 until read
  int32_t functionKeyBar = 0;
  std::vector<std::unique_ptr<shared::OwnedScriptValue>> recentFiles;
};

LibraryState& LibraryStateOf() {
  // Built on first use, so the order of static initialisation does not matter.
  static LibraryState state;
  return state;
}

}  // namespace

void SetInplaceServerFlag(bool on) { LibraryStateOf().inplaceServer = on; }
bool IsInplaceServerFlag() { return LibraryStateOf().inplaceServer; }

void SetDialogOptionFlag(bool on) { LibraryStateOf().dialogOption = on; }
bool DialogOptionFlag() { return LibraryStateOf().dialogOption; }

void CreateWaitCursor() { ++LibraryStateOf().waitCursors; }
void ReleaseWaitCursor() {
  // Stops at 0, so an unmatched release cannot cancel a later CreateWaitCursor.
  if (LibraryStateOf().waitCursors > 0) --LibraryStateOf().waitCursors;
}
bool IsWaitCursorShown() { return LibraryStateOf().waitCursors > 0; }

void SetLineStockPath(const shared::CScriptString& path) {
  LibraryStateOf().lineStockPath.Assign(path);
}
const shared::CScriptString& LineStockPath() { return LibraryStateOf().lineStockPath; }

bool GetIsStationaryManager() {
  int& known = LibraryStateOf().stationaryManager;
  if (known < 0) {
    IScriptObject* root = TryGetRootObject();
    shared::OwnedScriptValue value;
    const bool read = TryGetPropertyByName(root, u"IsStationaryManager", &value) == kCallDone;
    if (root) root->Release();
    // A failed read is kept as 0 too: later calls answer false without asking again until
    // ForgetIsStationaryManager.
    known = read && value.ToBoolean() ? 1 : 0;
  }
  return known == 1;
}

void ForgetIsStationaryManager() { LibraryStateOf().stationaryManager = -1; }

void SetFunctionKeyBarSetting(int32_t value) { LibraryStateOf().functionKeyBar = value; }
int32_t GetFunctionKeyBarSetting() { return LibraryStateOf().functionKeyBar; }

void AddRecentFileRecord(const shared::ScriptValue& record) {
  auto copy = std::make_unique<shared::OwnedScriptValue>();
  copy->Copy(record);
  auto& list = LibraryStateOf().recentFiles;
  // The newest goes first, so older records each move up one index; references to the list stay
  // valid, iterators into it do not.
  list.insert(list.begin(), std::move(copy));
}

const std::vector<std::unique_ptr<shared::OwnedScriptValue>>& RecentFileRecords() {
  return LibraryStateOf().recentFiles;
}

void EraseRecentFileRecord(size_t index) {
  auto& list = LibraryStateOf().recentFiles;
  if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace core
