/*
 * Keeps a fixed set of named styles in memory, each inside its own record: the constructor loads
 * the records and the destructor writes them back, so a change made in between lasts only once the
 * store is destroyed. One exchange routine per record serves both directions, with a table sending
 * each field number to its place in the style. Store, Fetch and Remove all begin with a lookup by
 * name, and that lookup relies on the used slots standing without gaps at the front.
 */
#include "FrameStyles.h"

#include <cstdint>
#include <string_view>

namespace core {

namespace {

constexpr uint16_t kFrameStyleUsedField = 1;
constexpr uint16_t kFrameStyleWideTextField = 25;
constexpr uint16_t kFrameStyleNameField = 27;

// Where each style value of fields 2-26 lives in a FrameStyle.
enum class FrameStyleValueKind : uint8_t { kShort, kLong, kText, kWideText };
struct FrameStyleValueField {
  uint16_t index;
  FrameStyleValueKind kind;
  uint8_t position;
};

constexpr auto kFsShort = FrameStyleValueKind::kShort;
constexpr auto kFsLong = FrameStyleValueKind::kLong;
constexpr auto kFsText = FrameStyleValueKind::kText;
constexpr auto kFsWide = FrameStyleValueKind::kWideText;
// Positions count up separately for each kind, in field order: field 3 is the first long and field
// 12 the second, so 12 goes to longValues[1]. A position must stay below the size of its array in
// FrameStyle, since ExchangeField indexes with it unchecked.
constexpr FrameStyleValueField kFrameStyleValueFields[] = {
    {2, kFsShort, 0}, {3, kFsLong, 0},   {4, kFsShort, 1},   {5, kFsShort, 2},   {6, kFsShort, 3},
    {7, kFsShort, 4}, {8, kFsShort, 5},  {9, kFsShort, 6},   {10, kFsShort, 7},  {11, kFsShort, 8},
    {12, kFsLong, 1}, {13, kFsShort, 9}, {14, kFsShort, 10}, {15, kFsShort, 11}, {16, kFsLong, 2},
    {17, kFsLong, 3}, {18, kFsLong, 4},  {19, kFsText, 0},   {20, kFsText, 1},   {21, kFsText, 2},
    {22, kFsText, 3}, {23, kFsLong, 5},  {24, kFsShort, 12}, {25, kFsWide, 0},   {26, kFsShort, 13},
};

// Null for a number outside the table, which includes 1 and 27: ExchangeField handles those two
// before it asks here.
const FrameStyleValueField* FrameStyleFieldOf(uint16_t index) {
  for (const FrameStyleValueField& field : kFrameStyleValueFields) {
    if (field.index == index) return &field;
  }
  return nullptr;
}

}  // namespace

// One slot: a persisted record holding one style inline.
class FrameStyleStore::SlotRecord : public DialogValueRecord {
 public:
  explicit SlotRecord(uint16_t id) : DialogValueRecord(id) {}
  FrameStyle style;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index == kFrameStyleUsedField) {
      // The flag travels through a local int32_t because ExchangeLong works on a pointer to one;
      // without the copy back, a loaded flag would never reach the style.
      int32_t used = style.used;
      ExchangeLong(index, &used, type, direction);
      style.used = used;
      return;
    }
    if (index == kFrameStyleNameField) {
      ExchangeWideText(index, &style.name, type, direction);
      return;
    }
    const FrameStyleValueField* field = FrameStyleFieldOf(index);
    if (!field) return;
    switch (field->kind) {
      case FrameStyleValueKind::kShort:
        ExchangeShort(index, &style.shortValues[field->position], type, direction);
        break;
      case FrameStyleValueKind::kLong:
        ExchangeLong(index, &style.longValues[field->position], type, direction);
        break;
      case FrameStyleValueKind::kText:
        ExchangeText(index, &style.texts[field->position], type, direction);
        break;
      case FrameStyleValueKind::kWideText:
        // A style has a single wide text, so the position in the table is not used for this kind.
        ExchangeWideText(index, &style.wideText, type, direction);
        break;
    }
  }
};

FrameStyleStore::FrameStyleStore() {
  // The record id is the base plus the slot, so slot 3 is record 5011. Changing the base or the
  // order would attach saved styles to other slots.
  for (int slot = 0; slot < kFrameStyleSlots; ++slot) {
    slots_[slot] =
        std::make_unique<SlotRecord>(static_cast<uint16_t>(kFirstFrameStyleRecord + slot));
    slots_[slot]->Load();
  }
}

FrameStyleStore::~FrameStyleStore() {
  for (std::unique_ptr<SlotRecord>& slot : slots_) slot->Save();
}

// Neither overload checks the range or the pointer: callers pass 0 to 9, and the constructor has
// filled every slot.
FrameStyle& FrameStyleStore::SlotStyle(int slot) { return slots_[slot]->style; }
const FrameStyle& FrameStyleStore::SlotStyle(int slot) const { return slots_[slot]->style; }

int FrameStyleStore::Find(const char16_t* name) const {
  // A null name is turned into an empty one first, because a string view must not be built from
  // null; both then answer -1.
  const std::u16string_view wanted = name ? name : u"";
  if (wanted.empty()) return -1;
  for (int slot = 0; slot < kFrameStyleSlots; ++slot) {
    const std::u16string_view slotName = SlotStyle(slot).name.View();
    if (slotName.empty()) return -1;
    if (slotName == wanted) return slot;
  }
  return -1;
}

BOOL FrameStyleStore::Store(const char16_t* name, const FrameStyle& style) {
  if (!name || !*name) return FALSE;
  int slot = Find(name);
  // The loop is skipped when the name was found and ends at the first free slot. With slots 0 to 2
  // used and a new name, slot becomes 3.
  for (int free = 0; slot < 0 && free < kFrameStyleSlots; ++free) {
    if (!SlotStyle(free).used) slot = free;
  }
  if (slot < 0) return FALSE;
  FrameStyle& target = SlotStyle(slot);
  // The copy also brings the caller's flag and name along, so both have to be set after it, not
  // before.
  target = style;
  target.used = TRUE;
  target.name.SetText(name);
  return TRUE;
}

BOOL FrameStyleStore::Fetch(const char16_t* name, FrameStyle& out) const {
  const int slot = Find(name);
  if (slot < 0) return FALSE;
  out = SlotStyle(slot);
  return TRUE;
}

// Clears only the name and the flag. The old values and texts stay in the slot, and are saved with
// it, until a whole style is copied over them.
void FrameStyleStore::EmptySlot(int slot) {
  FrameStyle& style = SlotStyle(slot);
  style.name.SetText(u"");
  style.used = FALSE;
}

BOOL FrameStyleStore::Remove(const char16_t* name) {
  int slot = Find(name);
  if (slot < 0) return FALSE;
  // With A, B and C in slots 0 to 2, removing A copies B to 0 and empties 1, copies C to 1 and
  // empties 2, then finds slot 3 unused and ends. The bound keeps slot + 1 within the array.
  for (; slot < kFrameStyleSlots - 1; ++slot) {
    if (!SlotStyle(slot + 1).used) {
      EmptySlot(slot);
      return TRUE;
    }
    SlotStyle(slot) = SlotStyle(slot + 1);
    EmptySlot(slot + 1);
  }
  // Reached when the used slots ran through to the last one, or when the last one itself was
  // removed.
  EmptySlot(kFrameStyleSlots - 1);
  return TRUE;
}

void FrameStyleStore::Rename(int slot, const char16_t* newName) {
  if (slot < 0 || slot >= kFrameStyleSlots || !newName || !*newName) return;
  SlotStyle(slot).name.SetText(newName);
}

}  // namespace core
