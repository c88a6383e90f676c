// The user's registered text-frame styles: up to ten styles kept under
// names of their own, one persisted slot record each (ids 5008 to 5017 in
// slot order). The frame-style dialogs fill a FrameStyle from the current
// text-frame settings and apply a fetched one; the store copies the values
// without looking at them.
//
// Slots are packed: the used slots come first, and the first slot with an
// empty name ends the list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "DialogValueRecord.h"
#include "shared/ScriptString.h"
#include "win/WinTypes.h"
#include "zidu/ZString.h"

namespace core {

inline constexpr uint16_t kFirstFrameStyleRecord = 5008;
inline constexpr int kFrameStyleSlots = 10;

// The fields of a slot record: 1 the used flag, 2-26 the style values,
// 27 the registered name. The style values keep their record kinds.
inline constexpr int kFrameStyleShortValues = 14;  // fields 2, 4-11, 13-15, 24, 26
inline constexpr int kFrameStyleLongValues = 6;    // fields 3, 12, 16-18, 23
inline constexpr int kFrameStyleTexts = 4;         // fields 19-22

struct FrameStyle {
  BOOL used = FALSE;
  std::array<int16_t, kFrameStyleShortValues> shortValues{};
  std::array<int32_t, kFrameStyleLongValues> longValues{};
  std::array<CString, kFrameStyleTexts> texts;
  shared::CScriptString wideText;  // field 25
  shared::CScriptString name;      // field 27
};

class FrameStyleStore {
 public:
  // Builds the ten slot records and loads each; a record missing from the
  // registry loads as an empty, unnamed slot.
  FrameStyleStore();
  // Saves all ten slot records, changed or not.
  ~FrameStyleStore();
  FrameStyleStore(const FrameStyleStore&) = delete;
  FrameStyleStore& operator=(const FrameStyleStore&) = delete;

  // The slot whose name equals name exactly (case counts), searching from
  // slot 0 up to the first slot with an empty name; -1 when none. An empty
  // name is never found.
  int Find(const char16_t* name) const;
  // Stores style under name: in the slot of that name even when free slots
  // exist, else in the first slot not used. FALSE when all ten are used
  // or the name is empty (an unnamed used slot would end the list and hide
  // the styles after it).
  BOOL Store(const char16_t* name, const FrameStyle& style);
  // Copies the slot of name (used flag, values, texts and name) to out;
  // FALSE when there is none.
  BOOL Fetch(const char16_t* name, FrameStyle& out) const;
  // Removes the style of name and moves the used slots after it one place
  // down, emptying the last one; FALSE when there is none.
  BOOL Remove(const char16_t* name);
  // Gives a slot a new name. A slot outside 0-9 or an empty name changes
  // nothing, for the same reason as in Store.
  void Rename(int slot, const char16_t* newName);

 private:
  class SlotRecord;
  void EmptySlot(int slot);
  FrameStyle& SlotStyle(int slot);
  const FrameStyle& SlotStyle(int slot) const;

  std::array<std::unique_ptr<SlotRecord>, kFrameStyleSlots> slots_;
};

}  // namespace core
