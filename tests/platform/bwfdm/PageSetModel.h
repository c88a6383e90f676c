// A plain model of a page set: its figures as lists of records per slot, and
// the bytes of its slot table and entry block laid out from the documented
// layout alone (bwfdm/FdmStore.h), for comparing the store's blocks with
// byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fdmtest {

struct ModelFigure {
  std::vector<uint8_t> record;
  uint8_t mark = 0;
};

struct ModelSlot {
  std::vector<ModelFigure> figures;
  uint16_t flags = 0;
};

struct PageSetModel {
  std::vector<ModelSlot> slots;  // slot 0 to the slot count

  explicit PageSetModel(int slotCount) : slots(static_cast<size_t>(slotCount) + 1) {}

  static void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  }

  static uint32_t EntryBytes(const ModelFigure& f) {
    return 8 + ((static_cast<uint32_t>(f.record.size()) + 3) & ~3u);
  }

  // u32 slot count, then per slot {u32 figures, u32 entry bytes, u16 flags,
  // u16 0}.
  std::string TableBytes() const {
    std::string out;
    PutU32(out, static_cast<uint32_t>(slots.size() - 1));
    for (const ModelSlot& slot : slots) {
      uint32_t bytes = 0;
      for (const ModelFigure& f : slot.figures) bytes += EntryBytes(f);
      PutU32(out, static_cast<uint32_t>(slot.figures.size()));
      PutU32(out, bytes);
      out.push_back(static_cast<char>(slot.flags));
      out.push_back(static_cast<char>(slot.flags >> 8));
      out.append(2, '\0');
    }
    return out;
  }

  // Slot after slot, figure after figure: u32 length, u8 mark, 3 zero
  // bytes, the record, zeros to a multiple of 4.
  std::string EntryBlockBytes() const {
    std::string out;
    for (const ModelSlot& slot : slots) {
      for (const ModelFigure& f : slot.figures) {
        PutU32(out, static_cast<uint32_t>(f.record.size()));
        out.push_back(static_cast<char>(f.mark));
        out.append(3, '\0');
        out.append(f.record.begin(), f.record.end());
        out.append(EntryBytes(f) - 8 - f.record.size(), '\0');
      }
    }
    return out;
  }
};

}  // namespace fdmtest
