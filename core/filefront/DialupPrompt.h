// The offer to hang up the dial-up lines after a document was read from or
// written to a remote place: DialupDisconnectPrompt runs the disconnect
// prompt (dialog 329, CDialupDisconnectDialog) once for each active
// connection the data-container library lists, and command 2712 offers it
// on request.
//
// The prompt is shown when forced, or when the shared value
// "KillDialupMsg" of "Common\INet\INetOption2" (the internet options' "show
// the disconnect message", 1 when missing and then written 1) is non-zero
// and either the user has not ticked "do not show again" during this run
// or the occasion is 2 (a cancelled dialog, the command, the quit).
#pragma once

#include <cstdint>
#include <string>

#include "../commondialogs/InternetOptions.h"
#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kDialupDisconnectDialogId = 329;
inline constexpr uint32_t kDialupDisconnectCommand = 2712;
inline constexpr uint32_t kNoDialupConnection = 0x02030F1E;

// Occasions of the prompt.
inline constexpr int32_t kDialupAfterOpen = 0;
inline constexpr int32_t kDialupAfterSave = 1;
inline constexpr int32_t kDialupOnRequest = 2;

// The process-wide "do not show again until the application ends": the
// prompt stores its check box here when it closes.
bool& DialupDoNotShowAgain();

class CDialupDisconnectDialog : public CBxDialog {
 public:
  static constexpr UINT kDoNotShowCheck = 1001;
  static constexpr UINT kDisconnectButton = 1000;
  static constexpr UINT kIcon = 1002;
  static constexpr UINT kFirstLine = 1003;
  static constexpr UINT kSecondLine = 1004;

  CDialupDisconnectDialog() : CBxDialog(kDialupDisconnectDialogId) {}

  uint32_t handle = 0;
  std::u16string entryName;
  int32_t occasion = kDialupAfterOpen;
  // 0 hides the do-not-show-again check box.
  int32_t showCheck = 1;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Hands the connection to the document utility's "DisconnectDialup";
  // a failing call is not reported (the line is the utility's business).
  void Disconnect();
};

// occasion: kDialupAfterOpen, kDialupAfterSave or kDialupOnRequest; value
// is the prompts' show-check; force 1 shows the prompt whatever the
// settings say. The library's list is asked with mode 0 when forced, else
// 1. A listed line without a handle (0) is skipped. Always 1.
int32_t DialupDisconnectPrompt(int32_t occasion, int32_t value, int32_t force);

// Command 2712: the prompt, forced, when the document utility lists a
// connection; else the report kNoDialupConnection. Always 1.
int DialupDisconnectCommand(uint32_t command);

}  // namespace core
