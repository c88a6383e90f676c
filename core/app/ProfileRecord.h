// Records persisted field by field under a numbered registry key and
// described by a resource.
//
// A record's fields, their types and defaults are data: the custom
// resource of type 0x7C01 named by the record id, a sequence of u16 words
// (little-endian): per field its index, its type code and its default;
// 0xFFFF ends, 0xFFFE in place of an index is skipped. A field is stored
// as the registry value named by its index in decimal:
//
//   type  member                 default in the resource       registry value
//   1     16-bit integer         i16                           32-bit integer (sign-extended)
//   2     32-bit integer         i32                           32-bit integer
//   3     text                   UTF-16 text and a 0 unit      string
//   4     UTF-16 text            UTF-16 text and a 0 unit      binary: u16 4, the units
//   5     data block             {u16 n, n bytes} even-padded  binary: u16 5, u16 n, n bytes
//   6     double                 {u16 decimals d, i32 scaled}  binary: u16 6, u16 d, i32 scaled
//   8     32-bit integer list    {u16 count, i32 x count}      binary: u16 8, u16 count, i32 x
//   count 9     text list              {u16 count, texts with 0s}    binary: u16 9, u16 count,
//   system
//                                                              code page texts with 0 bytes
//   other 16-bit integer list    {u16 count, i16 x count}      binary: u16 type, u16 count, i16 x
//   count
//
// A derived class maps each field index to a member in ExchangeField by
// calling the typed exchange of the member; loading (direction 0) fills the
// member from the registry, or from the default when the value is missing
// or unreadable (a missing key gives every default); saving (direction 1)
// writes the member. The key is open only during one exchange; write
// failures are ignored and nothing is reported.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "RegistryKeys.h"
#include "shared/ScriptString.h"
#include "zidu/ZString.h"

namespace core {

inline constexpr uint16_t kProfileRecordResourceType = 0x7C01;
inline constexpr uint16_t kDescriptorEnd = 0xFFFF;
inline constexpr uint16_t kDescriptorSkip = 0xFFFE;

inline constexpr int kExchangeLoad = 0;
inline constexpr int kExchangeSave = 1;

enum ProfileFieldType : uint16_t {
  kFieldShort = 1,
  kFieldLong = 2,
  kFieldText = 3,
  kFieldWideText = 4,
  kFieldBlock = 5,
  kFieldScaled = 6,
  kFieldLongList = 8,
  kFieldTextList = 9,
};

// The key path of records without a base path, followed by the id.
inline constexpr char16_t kDefaultProfileBasePath[] = u"BfexVsaSample\\1.0\\USER\\VSA\\";

class CBxProfileRecord {
 public:
  explicit CBxProfileRecord(uint16_t id);
  virtual ~CBxProfileRecord() = default;
  CBxProfileRecord(const CBxProfileRecord&) = delete;
  CBxProfileRecord& operator=(const CBxProfileRecord&) = delete;

  // Loads (0) or saves (1) every field of the descriptor.
  void Exchange(int direction);

  uint16_t RecordId() const { return id_; }
  // Built by the first exchange: the base path (without a leading
  // backslash), or the default one, followed by the id.
  const std::u16string& KeyPath() const { return keyPath_; }
  // While set, loads take the defaults and leave the registry alone.
  void SetDefaultsOnly(bool only) { defaultsOnly_ = only; }

 protected:
  void SetBasePath(const char16_t* path) { basePath_ = path; }

  // Maps the field of index to a member through a typed exchange; every
  // index of the descriptor must be handled. The base handles none.
  virtual void ExchangeField(uint16_t index, uint16_t type, int direction);

  // The typed exchanges: each moves the member one way and the descriptor
  // cursor past the field's default, and answers the default's size in
  // bytes.
  uint32_t ExchangeShort(uint16_t index, int16_t* member, uint16_t type, int direction);
  uint32_t ExchangeLong(uint16_t index, int32_t* member, uint16_t type, int direction);
  uint32_t ExchangeText(uint16_t index, CString* member, uint16_t type, int direction);
  uint32_t ExchangeWideText(uint16_t index, shared::CScriptString* member, uint16_t type,
                            int direction);
  // A UTF-16 text field held in a framework string.
  uint32_t ExchangeTextAsWide(uint16_t index, CString* member, uint16_t type, int direction);
  // The member holds the n bytes of the block.
  uint32_t ExchangeBlock(uint16_t index, std::vector<uint8_t>* member, uint16_t type,
                         int direction);
  uint32_t ExchangeScaled(uint16_t index, double* member, uint16_t type, int direction);
  // Loads append to the lists.
  uint32_t ExchangeLongList(uint16_t index, std::vector<int32_t>* member, uint16_t type,
                            int direction);
  uint32_t ExchangeShortList(uint16_t index, std::vector<int16_t>* member, uint16_t type,
                             int direction);
  uint32_t ExchangeTextList(uint16_t index, std::vector<CString>* member, uint16_t type,
                            int direction);

 private:
  // The registry value of a field, when it is a binary value whose first
  // word is tag.
  std::optional<std::vector<uint8_t>> ReadTagged(uint16_t index, uint16_t tag);
  // The default's size in bytes (from the cursor) of a field of type.
  uint32_t DefaultSize(uint16_t type) const;
  // Moves the cursor past size bytes; answers size.
  uint32_t Advance(uint32_t size);
  std::u16string DefaultText() const;
  bool Loading(int direction) const { return direction == kExchangeLoad; }
  bool UseRegistry(int direction) const { return direction != kExchangeLoad || !defaultsOnly_; }

  uint16_t id_;
  std::span<const uint8_t> descriptor_;
  size_t cursor_ = 0;
  std::u16string keyPath_;
  CBxProfileKey key_;
  std::u16string basePath_;
  bool defaultsOnly_ = false;
};

}  // namespace core
