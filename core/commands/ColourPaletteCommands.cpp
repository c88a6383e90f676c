#include "ColourPaletteCommands.h"

#include "../app/DialogManager.h"
#include "../app/RegistryKeys.h"
#include "../commondialogs/ColorPaletteStore.h"
#include "../dialogs/FactoryDialogs.h"
#include "PaletteRoutines.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr int32_t kEditColourPalettes = 150;
constexpr int32_t kEditLineStyles = 1795;
constexpr int32_t kEditFillPatterns = 1796;
constexpr int32_t kEditGradations = 1797;
constexpr int32_t kFillPaletteCommand = 2588;
constexpr int32_t kLinePaletteCommand = 2589;
constexpr int32_t kToggleSlot = 3188;
constexpr int32_t kSlot1 = 3248;
constexpr int32_t kSlot2 = 3250;
constexpr int32_t kFillPaletteMenuCommand = 3391;
constexpr int32_t kLinePaletteMenuCommand = 3392;
constexpr int32_t kEditorStart = 1;

constexpr LONG kSlot1InUse = 0;
constexpr LONG kSlot2InUse = 1;

// What the slot commands read before they change anything, with the two
// keys they write to.
struct SlotState {
  CBxColorPalette before;
  CAppRegistryKey product;
  CBxCommonKey store;
  std::u16string slot1;
  std::u16string slot2;
  std::u16string inUse;
  LONG type = kSlot1InUse;
};

bool IsShortEnough(const std::u16string& name) {
  const int bytes = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(name.c_str()),
                                        static_cast<int>(name.size()), nullptr, 0, nullptr,
                                        nullptr);
  return static_cast<size_t>(bytes) <= kLongestPaletteNameBytes;
}

bool ReadName(LONG status, const std::u16string& name) {
  return status == ERROR_SUCCESS && IsShortEnough(name);
}

// Keeps the palette in use and reads both slots and the name in use;
// false when a key or a value cannot be had.
bool StartSlotCommand(SlotState& state) {
  CBxColorPalette* current = nullptr;
  SelectCurrentColorPalette(&current);
  if (current) state.before = *current;
  if (state.product.Open(kPaletteSlotKey, kKeyWriteCreate) != S_OK ||
      !state.store.Open(kColorPaletteKey, kKeyWriteCreate)) {
    return false;
  }
  return ReadName(state.product.ReadText(nullptr, u"Current", state.slot1), state.slot1) &&
         ReadName(state.product.ReadText(nullptr, u"Current2", state.slot2), state.slot2) &&
         state.product.QueryValue(nullptr, u"PaletteType", &state.type) == ERROR_SUCCESS &&
         ReadName(state.store.ReadText(nullptr, u"Current2", state.inUse), state.inUse);
}

// The slot left keeps the palette in use when it differs from its own,
// and the other slot's palette becomes the one in use; false when a
// write failed.
bool LeaveSlot(SlotState& state, const char16_t* leftValue, const std::u16string& left,
               const std::u16string& entered) {
  if (left != state.inUse &&
      state.product.WriteText(nullptr, leftValue, state.inUse.c_str()) != ERROR_SUCCESS) {
    return false;
  }
  return state.store.WriteText(nullptr, u"Current2", entered.c_str()) == ERROR_SUCCESS;
}

bool LeaveSlot2(SlotState& state) {
  return LeaveSlot(state, u"Current2", state.slot2, state.slot1);
}

bool LeaveSlot1(SlotState& state) {
  return LeaveSlot(state, u"Current", state.slot1, state.slot2);
}

// The slot in use is written; then everything showing colours follows
// the palette in use when it changed.
void FinishSlotCommand(SlotState& state, LONG type) {
  if (state.product.SetValue(nullptr, u"PaletteType", type) != ERROR_SUCCESS) return;
  state.product.Close();
  state.store.Close();
  ApplyColourPalette(std::move(state.before));
}

// A slot whose palette is gone takes the name in use; false when that
// cannot be written.
bool RenewSlot(SlotState& state, const char16_t* value, std::u16string& slot) {
  if (ColorPaletteNameExists(slot)) return true;
  slot = state.inUse;
  return state.product.WriteText(nullptr, value, slot.c_str()) == ERROR_SUCCESS;
}

void ToggleWindow(uint32_t id) {
  if (FindDialogWindow(id)) {
    CloseDialog(id);
  } else {
    RunDialogById(id, nullptr, nullptr);
  }
}

}  // namespace

int ColorPaletteNameExists(const std::u16string& name) {
  const int count = GetColorPaletteCount();
  for (int n = 1; n <= count; ++n) {
    if (ColorPaletteName(n) == name) return 1;
  }
  return 0;
}

int TogglePaletteSlot() {
  SlotState state;
  if (!StartSlotCommand(state) || !RenewSlot(state, u"Current", state.slot1) ||
      !RenewSlot(state, u"Current2", state.slot2)) {
    return 1;
  }
  if (state.type != kSlot1InUse) {
    if (LeaveSlot2(state)) FinishSlotCommand(state, kSlot1InUse);
  } else {
    if (LeaveSlot1(state)) FinishSlotCommand(state, kSlot2InUse);
  }
  return 1;
}

int SelectPaletteSlot1() {
  SlotState state;
  if (StartSlotCommand(state) && state.type != kSlot1InUse && LeaveSlot2(state)) {
    FinishSlotCommand(state, kSlot1InUse);
  }
  return 1;
}

int SelectPaletteSlot2() {
  SlotState state;
  if (StartSlotCommand(state) && state.type == kSlot1InUse && LeaveSlot1(state)) {
    FinishSlotCommand(state, kSlot2InUse);
  }
  return 1;
}

int PaletteCommand(uint32_t command) {
  switch (static_cast<int32_t>(command)) {
    case kToggleSlot:
      return TogglePaletteSlot();
    case kSlot1:
      return SelectPaletteSlot1();
    case kSlot2:
      return SelectPaletteSlot2();
    case kFillPaletteCommand:
    case kFillPaletteMenuCommand:
      ToggleWindow(kFillPaletteId);
      return 1;
    case kLinePaletteCommand:
    case kLinePaletteMenuCommand:
      ToggleWindow(kAttributePaletteId);
      return 1;
    case kEditFillPatterns:
      EditUserFillPatterns(kEditorStart);
      return 1;
    case kEditLineStyles:
      EditUserLineStyles(kEditorStart);
      return 1;
    case kEditGradations:
      EditGradations(kEditorStart);
      return 1;
    case kEditColourPalettes:
      return EditColourPalette();
    default:
      return 1;
  }
}

}  // namespace core
