// The outside file list service behind the file dialogs' list and tree
// views, and its recording stand-in.
//
// The service hands out its rows as typed objects of the data-container
// library (bwvda) and takes lists of them ('LST' objects) back:
// - a file item (tag "FLI"): u32 flags word (bits 0-3 the kind; 15 the
//   entry that stands for the parent folder, 14 another entry of the
//   service's own), u32 capability flags, then the display text (UTF-16,
//   NUL-terminated);
// - a column description (tag "FLC"): i32 width, then the title (UTF-16,
//   NUL-terminated).
// Each member below names its slot, the number callers and the stand-in's
// record know it by. Results are HRESULTs: negative is a failure.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bwvda/VdaContainer.h"
#include "com/SimpleUnknown.h"

namespace outside {

inline constexpr uint32_t kFileItemTag = VdaTag("FLI");
inline constexpr uint32_t kFileColumnTag = VdaTag("FLC");
inline constexpr uint32_t kFileItemTextOffset = 8;
inline constexpr uint32_t kFileColumnTitleOffset = 4;
inline constexpr uint32_t kFileItemKindMask = 0x0F;

inline constexpr IID IID_IFileListService = com::MakeGuid("0B3F6A20-5C71-4E8A-9D41-7A2E61C0F139");

struct IFileListService : IUnknown {
  // Slot 6: the notification after a message was shown (code 0xFB00).
  virtual HRESULT Notify(LONG code, const void* data) = 0;
  // Slot 7: the update after the layout changed.
  virtual HRESULT UpdateLayout(LONG reserved, LONG value) = 0;
  // Slot 8: the text of the message to show (a "STR" object).
  virtual HRESULT SetMessageText(LONG reserved, VdaObject text) = 0;
  // Slot 10: the column widths (an 'LST' of column descriptions) and the
  // columns' order from left to right (one entry per column).
  virtual HRESULT SetColumnLayout(LONG reserved, LONG context, VdaObject columns,
                                  const int* order) = 0;
  // Slot 19: carries out file operation code on the items ('LST', or null).
  virtual HRESULT RunOperation(LONG code, VdaObject items) = 0;
  // Slot 23: the data block of the current selection (the caller frees it)
  // and its length in bytes.
  virtual HRESULT GetSelectionData(LONG reserved, VdaObject* data, LONG* length) = 0;
  // Slot 26: the current folder as a new "STR" object.
  virtual HRESULT GetCurrentFolder(LONG reserved, VdaObject* text) = 0;
  // Slot 27: the flags of an item of the list (selector 0) or tree (256).
  virtual HRESULT GetItemFlags(LONG selector, VdaObject item, DWORD* flags) = 0;
  // Slot 31: the text of a row as a new "STR" object.
  virtual HRESULT GetRowText(LONG reserved, LONG row, VdaObject* text) = 0;
  // Slot 32: sets a mode.
  virtual HRESULT SetMode(LONG reserved, LONG value) = 0;
  // Slot 33: sets a text (a "STR" object) with a value.
  virtual HRESULT SetText(LONG reserved, VdaObject text, LONG value) = 0;
};

inline constexpr int kServiceNotifySlot = 6;
inline constexpr int kServiceUpdateLayoutSlot = 7;
inline constexpr int kServiceMessageTextSlot = 8;
inline constexpr int kServiceColumnLayoutSlot = 10;
inline constexpr int kServiceRunOperationSlot = 19;
inline constexpr int kServiceSelectionDataSlot = 23;
inline constexpr int kServiceCurrentFolderSlot = 26;
inline constexpr int kServiceItemFlagsSlot = 27;
inline constexpr int kServiceRowTextSlot = 31;
inline constexpr int kServiceSetModeSlot = 32;
inline constexpr int kServiceSetTextSlot = 33;

// Makes a file item object (the caller holds its one reference).
VdaObject MakeFileItem(uint32_t flags, uint32_t capabilities, const std::u16string& text);
// Makes a column description object.
VdaObject MakeFileColumn(int32_t width, const std::u16string& title);

// One call the stand-in took: its slot, its integer arguments in order,
// the texts of the text objects it was given, and what an item list held
// at the time of the call (the objects and their texts).
struct RecordedServiceCall {
  int slot;
  std::vector<int64_t> args;
  std::u16string text;
  std::vector<VdaObject> items;
  std::vector<int32_t> widths;  // slot 10: each column's width
  std::vector<int> order;       // slot 10: the order array
};

// The stand-in: records every call and answers what the test set.
class RecordingFileListService final
    : public com::SimpleUnknown<IFileListService, IID_IFileListService> {
 public:
  RecordingFileListService() = default;

  HRESULT Notify(LONG code, const void* data) override;
  HRESULT UpdateLayout(LONG reserved, LONG value) override;
  HRESULT SetMessageText(LONG reserved, VdaObject text) override;
  HRESULT SetColumnLayout(LONG reserved, LONG context, VdaObject columns,
                          const int* order) override;
  HRESULT RunOperation(LONG code, VdaObject items) override;
  HRESULT GetSelectionData(LONG reserved, VdaObject* data, LONG* length) override;
  HRESULT GetCurrentFolder(LONG reserved, VdaObject* text) override;
  HRESULT GetItemFlags(LONG selector, VdaObject item, DWORD* flags) override;
  HRESULT GetRowText(LONG reserved, LONG row, VdaObject* text) override;
  HRESULT SetMode(LONG reserved, LONG value) override;
  HRESULT SetText(LONG reserved, VdaObject text, LONG value) override;

  // Slot 27's answer for an item (0 for items not set).
  void SetItemFlags(VdaObject item, DWORD flags) { itemFlags_[item] = flags; }
  void SetCurrentFolder(const std::u16string& folder) { folder_ = folder; }
  void SetRowText(LONG row, const std::u16string& text) { rowTexts_[row] = text; }
  // Slot 23's block (made anew at each call); failure answers E_FAIL.
  void SetSelectionData(const std::vector<uint8_t>& bytes) { selection_ = bytes; }
  // Makes every call of the slot fail with E_FAIL.
  void FailSlot(int slot) { failing_.push_back(slot); }
  const std::vector<RecordedServiceCall>& Calls() const { return calls_; }
  void ForgetCalls() { calls_.clear(); }

 private:
  ~RecordingFileListService() override = default;
  HRESULT Answer(int slot) const;
  RecordedServiceCall& Record(int slot, std::vector<int64_t> args);

  std::vector<RecordedServiceCall> calls_;
  std::map<VdaObject, DWORD> itemFlags_;
  std::map<LONG, std::u16string> rowTexts_;
  std::u16string folder_;
  std::vector<uint8_t> selection_;
  std::vector<int> failing_;
};

}  // namespace outside
