/*
 * Lets the user choose one file for an edit item. PickFileInto sets up the selection from a
 * FilePicker description, runs it modally and, on OK, copies the first path into the item. A
 * cancelled or empty selection leaves the item's text alone and returns false.
 */
#include "GaijiFilePicker.h"

#include "../framework/BxDlgItem.h"
#include "../framework/ResourceModules.h"
#include "FileSelectDialog.h"
#include "PathUtilities.h"
#include "win/Text.h"

namespace core::gaiji {

namespace {

// The dialog's context help goes under this id; the file list and the two
// kind rows get theirs.
constexpr UINT kDialogHelp = 0xFFFFFFFFu;
constexpr UINT kFileListId = 2051;
constexpr UINT kKindLabelId = 2006;
constexpr UINT kKindListId = 2007;
constexpr DWORD kFileListHelp = 3100000001u;

}  // namespace

// Keeps 0x58 of the second byte, forces 0xA5 on and clears 0x02; the other three bytes pass
// unchanged. For example 0x00015A00 gives 0x0001FD00.
uint32_t PickerFlags(uint32_t flags) {
  const uint32_t second = (((flags >> 8) & 0x58u) | 0xA5u) & 0xFFu;
  return (flags & ~0xFF00u) | (second << 8);
}

bool PickFileInto(CWnd* parent, CBxDlgItem* edit, const FilePicker& picker) {
  // Without an item there is nowhere to put a path, so no selection is opened.
  if (!edit) return false;
  CBxFileSelectDialog selection(parent);
  selection.kind = picker.kind;
  selection.flags = PickerFlags(selection.flags);
  selection.SetToolbarMask(picker.toolbarMask);
  selection.filterNames = {std::string("*.") + picker.extension};
  selection.defaultExtensions = {picker.extension};
  std::string caption;
  if (LoadResourceStringA(caption, picker.captionId)) selection.caption = caption;
  selection.recordPath = picker.recordPath;
  selection.initialFolder = paths::ProcessCurrentFolder();
  // Only the folder of the present text is used; the file name in it is not proposed.
  selection.initialPath = paths::GetFolderPart(win::WideToAnsiLenient(edit->GetWindowText()));
  selection.SetHelpIds({{kDialogHelp, picker.helpId},
                        {kFileListId, kFileListHelp},
                        {kKindLabelId, 0},
                        {kKindListId, 0}});
  if (selection.DoModal() != IDOK || !selection.GetSelection() ||
      selection.GetSelection()->paths.empty()) {
    return false;
  }
  // Has to be taken before ReleaseOpenResult, because the path belongs to the selection's result.
  const std::u16string chosen = win::AnsiToWideLenient(selection.GetSelection()->paths.front());
  // Only the path is kept: the choice and any object it keeps go now.
  selection.ReleaseOpenResult(true);
  edit->SetWindowText(chosen.c_str());
  return true;
}

}  // namespace core::gaiji
