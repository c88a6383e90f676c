// The file list's notification that the engine accepted items
// (CATN_RESULT: the items' file-use handles and their count), sent to a
// file dialog as the engine sends it.
#pragma once

#include "../../core/controls/CatalogBrowser.h"
#include "FileBaseDialog.h"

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

}  // namespace catalogresult
