// Sending the current document as a file (command 13): the send dialog of a
// document, which adds the save formats of the document utility and the
// range (the whole drawing or pages) to the target and keeps the choice in
// record 172; and the send step, which writes the document into the working
// folder under the format's recommended suffix and hands that file to the
// chosen target.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "../app/DialogValueRecord.h"
#include "../commondialogs/SendDialog.h"

namespace core {

inline constexpr uint32_t kSendCommand = 13;
// No send target: the SendTo folder or the shell's objects are missing.
inline constexpr uint32_t kNoSendTargetMessage = 0x02030A30;
// The written file could not be handed to the target.
inline constexpr uint32_t kSendFailedMessage = 0x02030A2F;
// The document utility's style list of the current save formats.
inline constexpr char16_t kSendStyleList[] = u"DravikV11.0Save";
inline constexpr uint16_t kSendRecordId = 172;
inline constexpr DWORD kSendDialogHelpContext = 20222;

// Record 172: the target's name, the format index and the range (1 whole
// drawing, 2 pages).
class SendRecord : public DialogValueRecord {
 public:
  SendRecord() : DialogValueRecord(kSendRecordId) {}
  CString target;
  int32_t format = 0;
  int32_t range = 1;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;
};

class CSendDocumentDialog : public CSendDialog {
  DECLARE_DYNAMIC(CSendDocumentDialog)

 public:
  static constexpr int kWholeDrawing = 1;
  static constexpr int kPages = 2;

  explicit CSendDocumentDialog(int sendCommand, CSendToList* targets = nullptr);
  ~CSendDocumentDialog() override;

  int SendCommand() const { return sendCommand_; }
  // The display text of the chosen format, filled on OK.
  const std::u16string& FormatText() const { return formatText_; }
  // What OK stored: kWholeDrawing or kPages.
  int ChosenRange() const { return record_.range; }

  // Writes the document and sends it: 0, or the error code, which it has
  // reported.
  uint32_t SendStep(const std::u16string& formatText, int range);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int sendCommand_;
  std::u16string formatText_;
  SendRecord record_;
};

// The page range pane's start when the current pane shows viewPage: that
// page as first and last, on the normal pages; below page 1, that page + 8
// on the background pages.
struct SendPageRange {
  int32_t first = 0;
  int32_t last = 0;
  bool background = false;
  bool operator==(const SendPageRange&) const = default;
};
SendPageRange SendPageRangeStart(int32_t viewPage);

// Runs the save range pane 312 in the send command's mode from start and,
// on OK, saves the chosen pages into path in the style: nothing when the
// pane was cancelled, else 0 or the save's error code (not reported).
std::optional<uint32_t> SavePageRangeForSend(int sendCommand, const SendPageRange& start,
                                             const std::u16string& path,
                                             const std::u16string& style);

// The send command: the dialog, then the send step. A shared command result.
int RunSendCommand(uint32_t command);

}  // namespace core
