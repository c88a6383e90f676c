// Records of the core's dialogs and settings, persisted under
// "Dravik\11.0\USER\Dialog2\" followed by the record id, one registry value
// per field. A dialog or settings block derives a small class that maps
// field indexes to its members (ExchangeField) and loads or saves through
// it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ProfileRecord.h"

namespace core {

inline constexpr char16_t kDialogRecordBasePath[] = u"\\Dravik\\11.0\\USER\\Dialog2\\";

class DialogValueRecord : public CBxProfileRecord {
 public:
  explicit DialogValueRecord(uint16_t id);

  void Load() { Exchange(kExchangeLoad); }
  void Save() { Exchange(kExchangeSave); }

  // Set by records that live as long as the library when they are loaded
  // or given a new value; such records are saved at unload only when set.
  bool IsLoaded() const { return loaded_; }
  void SetLoaded() { loaded_ = true; }

 private:
  bool loaded_ = false;
};

// A record of 32-bit values (fields 1..N; 16-bit fields are held widened).
template <size_t N>
class NumbersRecord : public DialogValueRecord {
 public:
  explicit NumbersRecord(uint16_t id) : DialogValueRecord(id) {}
  std::array<int32_t, N> values{};

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index < 1 || index > N) return;
    int32_t& value = values[index - 1];
    if (type == kFieldShort) {
      auto narrow = static_cast<int16_t>(value);
      ExchangeShort(index, &narrow, type, direction);
      value = narrow;
    } else {
      ExchangeLong(index, &value, type, direction);
    }
  }
};

}  // namespace core
