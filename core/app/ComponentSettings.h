// The drawing component's settings blocks, persisted by the core: each
// block (shared/SettingsBlocks.h) has one record; at start the core loads
// the records into blocks and hands them to the component through the
// document access object (SetByCode), at unload it reads most of them back
// (GetByCode) and saves them.
//
// Stored values longer than their target are cut to it: the hidden-dialog
// list to 20 integers, the user pattern to 242 bytes, the transition
// colours of the gradation to 101 items of 8 bytes, each fixed text of the
// measure-line setup to its array with its 0 byte, the page-setup block to
// its 1936 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "DialogValueRecord.h"
#include "shared/ScriptString.h"
#include "shared/SettingsBlocks.h"
#include "win/PointerHandles.h"
#include "win/WinTypes.h"

namespace core {

inline constexpr uint16_t kHiddenDialogsRecord = 5019;
inline constexpr uint16_t kLineStockPathRecord = 5021;
inline constexpr uint16_t kPageSetupRecord = 5022;
inline constexpr uint16_t kSecondStockPathRecord = 5023;
inline constexpr size_t kHiddenDialogIdCount = 20;
inline constexpr int32_t kHiddenDialogListEnd = -1;
inline constexpr LONG kPageSetupCode = shared::settings::PageSetupBlock::kCode;
inline constexpr LONG kToggleSettingsCode = shared::settings::MiscEditBlock::kCode;
inline constexpr LONG kDisplayStateCode = shared::settings::FirstPaneDefaultsBlock::kCode;

// The stock files' names in the common profile folder.
inline constexpr char16_t kLineStockFileName[] = u"Dr11_stk.ulp";
inline constexpr char16_t kSecondStockFileName[] = u"Dr11_stk.uhp";

// The blocks handed over at start, in order (25 is the toggle settings
// record, handed by the start sequence).
inline constexpr LONG kStartHandOverCodes[] = {12, 13, 15, 17, 16, 14, 18, 19, 20, 21, 23,
                                               24, 25, 26, 9,  8,  27, 28, 11, 29, 30};
// The blocks read back and saved at unload, in order.
inline constexpr LONG kUnloadReadBackCodes[] = {12, 13, 15, 17, 16, 14, 18, 19,
                                                20, 21, 23, 24, 26, 9,  8};

// One block with its record. The block is memory of the record object;
// the texts and arrays its slots name by handle are kept by the object too,
// so the block stays valid while the object lives.
class SettingsBlockRecord : public DialogValueRecord {
 public:
  // code: one of the codes of kStartHandOverCodes but 25.
  explicit SettingsBlockRecord(LONG code);
  ~SettingsBlockRecord() override;

  LONG Code() const { return code_; }
  uint8_t* Block() { return block_.data(); }
  size_t BlockSize() const { return block_.size(); }

  // The record's values into the block.
  void LoadBlock();
  // The block into the record.
  void SaveBlock();
  // Makes the block ready for the component's get: its string-holder
  // slots name texts of this object, the gradation's count word gives the
  // room for its transition colours.
  void PrepareForGet();

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;

 private:
  const shared::settings::BlockField* FieldOf(uint16_t index) const;
  int32_t ReadInteger(const shared::settings::BlockField& field, bool asShort) const;
  void StoreInteger(const shared::settings::BlockField& field, int32_t value);
  double ReadReal(const shared::settings::BlockField& field) const;
  void StoreReal(const shared::settings::BlockField& field, double value);
  void ExchangeWideField(uint16_t index, const shared::settings::BlockField& field, uint16_t type,
                         int direction);
  void ExchangeFixedText(uint16_t index, const shared::settings::BlockField& field, uint16_t type,
                         int direction);
  bool ExchangeSpecialField(uint16_t index, uint16_t type, int direction);
  void PutHandle(size_t offset, void* address);
  void PutTextBlockHandle(size_t offset, const shared::ScriptTextBlock* block);
  void FinishSlideColours();

  LONG code_;
  std::span<const shared::settings::BlockField> fields_;
  std::vector<uint8_t> block_;
  std::map<uint16_t, shared::CScriptString> texts_;  // by field index
  std::vector<std::unique_ptr<win::ScopedPointerHandle>> handles_;
  // The slide defaults' transition colours as the record keeps them and as
  // the block's arrays hand them over.
  std::vector<int32_t> positions_;
  std::vector<int32_t> colours_;
  std::vector<uint8_t> positionBytes_;
  std::vector<uint8_t> colourBytes_;
};

// Loads the record of code and hands its block to the component (25: the
// first twelve words of the toggle settings).
void HandComponentSettingsBlock(LONG code);
// Reads the block of code back from the component and saves it; a block
// the component does not answer leaves the record as stored (codes 8
// and 9: the component answers the address of its own copy).
void SaveComponentSettingsBlock(LONG code);
// Saves a caller's block into the record of code and hands it to the
// component (the dialogs that change the display state, the slide
// defaults, the work-space lengths, the second pane defaults and the
// coordinate defaults). The arrays a slide-defaults block names must hold
// its count of entries.
void SaveAndHandOverBlock(LONG code, uint8_t* block);

// The unload step: the flagged application-wide records in their order,
// then the blocks of kUnloadReadBackCodes, then the macro assignments.
void SaveComponentSettings();

// The hidden-dialog list of record 5019: its integers (20 at most), ended
// by -1 when fewer.
void LoadHiddenDialogIds(std::array<int32_t, kHiddenDialogIdCount>& ids);
// Saves the bytes as record 5019's block.
void SaveHiddenDialogBlock(const std::vector<uint8_t>& bytes);

// The path of a stock-file record (5021 or 5023); an empty path becomes
// the common profile folder followed by the record's file name and is
// saved at once.
void LoadStockFilePath(uint16_t recordId, shared::CScriptString& path);
void SaveStockFilePath(uint16_t recordId, const shared::CScriptString& path);

// Record 5022: hands its bytes to the component as a binary run-time value
// (code 10) unless it holds the 4-byte default or its first word is
// 0xFFFF; true when handed over.
bool HandPageSetupBlock();
// Asks the component for its page-setup block (code 10) and saves it in
// record 5022.
void SavePageSetupBlock();

}  // namespace core
