/*
 * Connects the dialogs' text fields with messages, string resources and the file selection. Field
 * access goes by control id through a CBxAliasWnd bound for the single call, so nothing is kept
 * between calls. PickFileInto builds on the rest: it reads the field for a starting folder, runs
 * the selection modally and writes the first chosen path back. The dialogs hold wide text, while
 * paths and message inserts pass through ANSI here.
 */
#include "GaijiDialogParts.h"

#include "../framework/AliasWnd.h"
#include "../framework/BxDialog.h"
#include "../framework/ResourceModules.h"
#include "FileAccess.h"
#include "FileSelectDialog.h"
#include "MessageBoxes.h"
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
constexpr int kOneButton = 1;
constexpr int kNo = 6;
constexpr int kClosed = -1;

}  // namespace

std::u16string ResourceText(UINT id) {
  CString text;
  return LoadResourceStringW(text, id) ? text.str() : std::u16string();
}

int ShowMessage(uint32_t id, const std::u16string& place) {
  // Must stay a named local: the insert only points into it and is read while the box is shown.
  const std::string value = win::WideToAnsiLenient(place);
  const messages::MessageInsert insert{"PLACE01", value.c_str()};
  return messages::ShowMessageBox(id, place.empty() ? nullptr : &insert, kOneButton, 0, 0,
                                  nullptr);
}

// Any other result counts as agreement, so a new button that should refuse has to be added here.
bool Refused(int answer) { return answer == kNo || answer == kClosed; }

bool FileExists(const std::u16string& path) {
  const std::string ansi = win::WideToAnsiLenient(path);
  return files::ItemExists(ansi) && !files::FolderExists(ansi);
}

// Changes only bits 8 to 15. 0x58 is what survives of the old byte, 0xA5 is forced on and the rest
// goes off: a byte of 0x00 becomes 0xA5, and 0xFF becomes 0xFD.
uint32_t PickerFlags(uint32_t flags) {
  const uint32_t second = (((flags >> 8) & 0x58u) | 0xA5u) & 0xFFu;
  return (flags & ~0xFF00u) | (second << 8);
}

std::u16string FieldText(CBxDialog& dialog, UINT id) {
  CBxAliasWnd field;
  // A missing control gives an empty text, which callers cannot tell from an empty field.
  if (!field.BindControlWindow(::GetDlgItem(dialog.m_hWnd, static_cast<int>(id)))) return {};
  return std::u16string(static_cast<LPCWSTR>(field.GetEditTextDirect()));
}

void SetFieldText(CBxDialog& dialog, UINT id, const std::u16string& text) {
  CBxAliasWnd field;
  if (field.BindControlWindow(::GetDlgItem(dialog.m_hWnd, static_cast<int>(id)))) {
    field.SetEditTextDirect(text.c_str());
  }
}

bool PickFileInto(CBxDialog& dialog, UINT field, const FilePicker& picker) {
  CBxFileSelectDialog selection(&dialog);
  selection.kind = picker.kind;
  // Starts from the flags the selection was constructed with, so the bits outside the second byte
  // keep their defaults.
  selection.flags = PickerFlags(selection.flags);
  selection.SetToolbarMask(picker.toolbarMask);
  selection.filterNames = {std::string("*.") + picker.extension};
  selection.defaultExtensions = {picker.extension};
  std::string caption;
  // If the string cannot be loaded, the selection keeps the caption it already has.
  if (LoadResourceStringA(caption, picker.captionId)) selection.caption = caption;
  selection.recordPath = picker.recordPath;
  selection.initialFolder = paths::ProcessCurrentFolder();
  selection.initialPath = paths::GetFolderPart(win::WideToAnsiLenient(FieldText(dialog, field)));
  selection.SetHelpIds({{kDialogHelp, picker.helpId},
                        {kFileListId, kFileListHelp},
                        {kKindLabelId, 0},
                        {kKindListId, 0}});
  if (selection.DoModal() != IDOK || !selection.GetSelection() ||
      selection.GetSelection()->paths.empty()) {
    return false;
  }
  // Copied before the release below, which gives up the result that the path is read from.
  const std::u16string chosen = win::AnsiToWideLenient(selection.GetSelection()->paths.front());
  // Only the path is kept: the choice and any object it keeps go now.
  selection.ReleaseOpenResult(true);
  SetFieldText(dialog, field, chosen);
  return true;
}

}  // namespace core::gaiji
