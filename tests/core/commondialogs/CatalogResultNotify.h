// The file list's notification that the engine accepted items
// (CATN_RESULT: the items' file-use handles and their count), sent to a
// file dialog as the engine sends it.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "FileBaseDialog.h"
#include "FileDialogRun.h"
#include "bwvda/VdaFileUse.h"
#include "win/Paths.h"

namespace catalogresult {

inline void SendCatalogResult(HWND dialog, const VdaHandle* handles, LONG_PTR count) {
  CatalogNotify notify{};
  notify.hdr.hwndFrom = GetDlgItem(dialog, CBxFileBaseDialog::kFileListId);
  notify.hdr.idFrom = CBxFileBaseDialog::kFileListId;
  notify.hdr.code = static_cast<UINT>(CATN_RESULT);
  notify.values[0] = reinterpret_cast<LONG_PTR>(handles);
  notify.values[1] = count;
  SendMessageW(dialog, WM_NOTIFY, CBxFileBaseDialog::kFileListId,
               reinterpret_cast<LPARAM>(&notify));
}

// Makes a file at the Windows path, runs the dialog (through run, which
// takes the steps) with the engine accepting that one file, and answers
// the message shown; the dialog is cancelled after it.
inline std::u16string MessageForAcceptedFile(
    const std::u16string& path, const std::function<void(std::vector<filedialogtest::Step>)>& run) {
  std::ofstream(win::LinuxPathFromWindows(path).value_or("/none")) << "x";
  VdaHandle use = kVdaNoHandle;
  if (VdaOpenFileUse(path.c_str(), kVdaAccessRead, kVdaShareReading, &use) < 0) return u"(no use)";
  std::u16string message;
  run({{USER_TIMER_MINIMUM, [&](HWND w) { SendCatalogResult(w, &use, 1); }},
       {USER_TIMER_MINIMUM,
        [&](HWND) {
          message = filedialogtest::MessageShown();
          filedialogtest::Key(VK_RETURN);
        }},
       {USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
  VdaCloseFileUse(use);
  return message;
}

}  // namespace catalogresult
