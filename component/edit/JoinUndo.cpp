/*
 * Packs the join settings into one word and, on redo, runs the join again from it. Packing and
 * unpacking walk the same field list, so they are inverses for values that fit the masks. Redo
 * fails with 0 at the first step that fails.
 */
#include "edit/JoinUndo.h"

#include <array>

#include "edit/JoinCommand.h"

namespace {

struct PackedField {
  int shift;
  uint32_t mask;
};

// Where each setting lies in the packed word, in the settings' order.
constexpr std::array<PackedField, 5> kPackedFields{
    {{0, 0x3}, {2, 0x7}, {5, 0x7}, {8, 0x7}, {11, 0x7}}};

std::array<uint16_t*, 5> Fields(JoinSettings& s) {
  return {&s.mode, &s.area, &s.precision, &s.smoothing, &s.length};
}

}  // namespace

uint32_t CJoinUndo::Pack(const JoinSettings& settings) {
  JoinSettings copy = settings;
  const std::array<uint16_t*, 5> fields = Fields(copy);
  uint32_t packed = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    // A value wider than its mask loses its high bits. Area 4 and smoothing 4 with the rest zero
    // give 4 << 2 | 4 << 8 = 0x410.
    packed |= (*fields[i] & kPackedFields[i].mask) << kPackedFields[i].shift;
  }
  return packed;
}

JoinSettings CJoinUndo::Unpack(uint32_t packed) {
  JoinSettings settings;
  const std::array<uint16_t*, 5> fields = Fields(settings);
  for (size_t i = 0; i < fields.size(); ++i) {
    *fields[i] = static_cast<uint16_t>(packed >> kPackedFields[i].shift & kPackedFields[i].mask);
  }
  return settings;
}

int CJoinUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // The figures are saved first, because the join below changes what the next undo has to restore.
  if (!SaveBefore(document)) return 0;
  CJoinCommand command(document, Unpack(packed_));
  if (!command.SetTarget(selection)) return 0;
  return command.Run(nullptr, 1) == 1 ? 1 : 0;
}
