#include "FileSelectDialog.h"

#include <algorithm>
#include <strings.h>

#include "../framework/BxFileInfo.h"
#include "FileAccess.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "win/Text.h"

namespace {

constexpr int kOneButton = 1;
constexpr uint32_t kNoFileNameMessage = 0x040102C9;
constexpr uint32_t kNoFolderNameMessage = 0x040102DE;
constexpr uint32_t kBadNameMessage = 0x040102C1;
// A name of this many bytes or more is no name a file system takes.
constexpr size_t kLongestName = 1023;
// The name edit of templates that have one instead of the combo.
constexpr UINT kNameEditId = 2008;

// Help contexts of the built-in outside-view templates.
struct HelpPair {
  UINT id;
  DWORD help;
};
constexpr DWORD kOutsideViewDialogHelp = 3000010028u;
constexpr HelpPair kOutsideViewHelp[] = {
    {2001, 3100010081u}, {2005, 0},           {2011, 3100010082u}, {2012, 3100010083u},
    {2006, 3100010084u}, {2007, 3100010084u}, {2008, 3100010084u}, {2009, 3100010085u},
    {2010, 3100010085u}, {2013, 3100010086u}, {2020, 3100010087u}, {2021, 3100010088u},
    {2022, 3100010089u}, {2023, 3100010090u}, {2024, 3100010091u}, {2025, 3100010092u},
    {2026, 3100010093u}, {2027, 3100010094u}, {2002, 3100010095u}, {2003, 3100010095u},
    {2004, 3100010096u},
};
constexpr DWORD kUrlDialogHelp = 3000010008u;
constexpr HelpPair kUrlHelp[] = {
    {2006, 3100010144u}, {2007, 3100010144u}, {2008, 3100010144u}, {2009, 3100010145u},
    {2010, 3100010145u}, {2013, 3100010146u}, {2020, 3100010147u}, {2021, 3100010148u},
    {2022, 3100010149u}, {2023, 3100010150u}, {2024, 3100010151u}, {2014, 3100010152u},
    {2015, 3100010152u}, {2001, 3100010153u},
};

void ShowMessage(uint32_t id) { core::messages::ShowMessageBox(id, nullptr, kOneButton, 0, 0, nullptr); }

// Whether the text ends in the first byte of a two-byte character.
bool EndsInLoneLeadByte(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) at += IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
  return at > text.size();
}

// A name that reads as a folder: it ends in a separator or a drive's colon.
bool EndsLikeAFolder(const std::string& name) {
  const char last = name.back();
  return (last == '\\' && !EndsInLoneLeadByte(name.substr(0, name.size() - 1))) || last == '/' ||
         last == ':';
}

// What SetFilter takes as a pattern: a leading "." of an extension.
bool IsExtensionPattern(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name[1] != '.';
}

}  // namespace

BOOL CBxFileSelectDialog::OnInitDialog() {
  const BOOL result = CBxFileOpenDialog::OnInitDialog();
  ApplyHelpIds();
  // A proposed name cut inside its last character loses that lone byte:
  // the field shows only whole characters.
  if (EndsInLoneLeadByte(fileName)) fileName.pop_back();
  if (!fileName.empty()) SetFileNameText(fileName.c_str());
  return result;
}

void CBxFileSelectDialog::ApplyHelpIds() {
  // The built-in outside-view templates carry their own help contexts.
  if (customTemplate == 0) {
    const bool url = templateId == static_cast<int>(kUrlTemplate);
    if (url || templateId == static_cast<int>(kOutsideViewTemplate)) {
      SetItemHelpId(0xFFFF, url ? kUrlDialogHelp : kOutsideViewDialogHelp);
      const HelpPair* first = url ? std::begin(kUrlHelp) : std::begin(kOutsideViewHelp);
      const HelpPair* last = url ? std::end(kUrlHelp) : std::end(kOutsideViewHelp);
      for (const HelpPair* pair = first; pair != last; ++pair) SetItemHelpId(pair->id, pair->help);
    }
  }
  for (const auto& [id, help] : helpIds_) SetItemHelpId(id == 0 ? 0xFFFF : id, help);
}

void CBxFileSelectDialog::ArrangeControls() {
  // A caller's template left the mask unset: the template choice sets it
  // only for the built-in templates.
  if (toolbarMask == kNoToolbarMask) {
    if (!(flags & FileDialogFlags::PlainLayout))
      toolbarMask = kClassicButtons;
    else
      toolbarMask = kind == 1 ? kPlainFileButtons : kPlainOtherButtons;
  }
  CBxFileOpenDialog::ArrangeControls();
}

std::string CBxFileSelectDialog::TypedName() const {
  HWND field = ::GetDlgItem(m_hWnd, static_cast<int>(kNameFieldId));
  if (!field || !::IsWindowVisible(field)) field = ::GetDlgItem(m_hWnd, kNameEditId);
  if (!field) {
    std::string text;
    GetFileNameText(text);
    return text;
  }
  const int length = ::GetWindowTextLengthW(field);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  const int got = ::GetWindowTextW(field, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return win::WideToAnsiLenient(text);
}

void CBxFileSelectDialog::SelectName() {
  HWND field = ::GetDlgItem(m_hWnd, static_cast<int>(kNameFieldId));
  if (!field || !::IsWindowVisible(field)) field = ::GetDlgItem(m_hWnd, kNameEditId);
  if (!field) return;
  ::SendMessageW(field, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  ::SetFocus(field);
}

bool CBxFileSelectDialog::CheckName(const std::string& name) {
  const bool tooLong = name.size() > kLongestName;
  // A name the system code page cannot hold whole, or holding a character
  // no path takes ("<", "|", a control character ...), is never tried.
  const bool broken = !name.empty() && (EndsInLoneLeadByte(name) ||
                                        (name.find_first_of("*?") == std::string::npos &&
                                         core::paths::GetPathKind(name) == 7));
  if (!tooLong && !broken) return true;
  ShowMessage(kBadNameMessage);
  SelectName();
  return false;
}

std::string CBxFileSelectDialog::PathOfName(const std::string& name) const {
  if (core::paths::IsFullPath(name)) return name;
  std::string folder;
  GetCurrentFolder(folder);
  return core::paths::CombinePath(name, folder);
}

bool CBxFileSelectDialog::CompleteNewFileName(std::string* name, const std::string& folder) const {
  if (name->empty() || name->find_first_of("*?") != std::string::npos ||
      EndsLikeAFolder(*name) || IsExtensionPattern(*name)) {
    return false;
  }
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  const std::string path = core::paths::CombinePath(*name, folder);
  if (url) {
    // Not built yet: an address that opens ends the completion, and one of
    // the address kind is first written back resolved; waits for the
    // internet file access of the file dialogs.
    if (core::files::CanOpenFile(path, false)) return false;
  } else if (core::files::FolderExists(path)) {
    return false;
  }
  constexpr std::string_view kFtp = "ftp://";
  if (name->compare(0, kFtp.size(), kFtp) == 0 &&
      !core::paths::IsPathLikeKind(name->substr(kFtp.size()), false)) {
    return false;
  }
  if (defaultExtensions.empty()) return false;
  const std::string extension = core::paths::GetExtension(*name);
  if (std::any_of(defaultExtensions.begin(), defaultExtensions.end(),
                  [&](const std::string& e) { return strcasecmp(e.c_str(), extension.c_str()) == 0; })) {
    return false;
  }
  *name += "." + defaultExtensions.front();
  return true;
}

void CBxFileSelectDialog::Accept(const std::string& path) {
  if (!ActOnChoice(path)) return;
  selection_.paths = {path};
  accepted_ = true;
  // The selection opens nothing: the base's OK ends the dialog.
  CBxFileBaseDialog::OnOK();
}

void CBxFileSelectDialog::OnOK() {
  std::string name = TypedName();
  if (!CheckName(name)) return;
  std::string folder;
  GetCurrentFolder(folder);
  if (name.empty()) {
    if (flags & FileDialogFlags::EmptyNameTakesFolder) return Accept(folder);
    ShowMessage(kind == 11 ? kNoFolderNameMessage : kNoFileNameMessage);
    SelectName();
    return;
  }
  // A pattern filters the list; the dialog stays.
  if (name.find_first_of("*?") != std::string::npos || IsExtensionPattern(name)) {
    SetFilter(name.c_str());
    return;
  }
  if ((kind == 2 || kind == 3) && CompleteNewFileName(&name, folder)) {
    SetFileNameText(name.c_str());
  }
  const std::string path = PathOfName(name);
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  if (kind == 11) {
    if (!url && !core::files::FolderExists(path)) {
      ShowMessage(kBadNameMessage);
      SelectName();
      return;
    }
    // Another folder is gone into first and the dialog stays; OK there
    // accepts it.
    if (!core::paths::SameTextIgnoringCase(core::paths::ResolveNameInFolder(path, folder),
                                           core::paths::ResolveNameInFolder(folder, folder))) {
      GoToFolder(path.c_str());
      SetFileNameText("");
      return;
    }
    return Accept(path);
  }
  // A folder typed where a file is wanted is gone into.
  if (!url && core::files::FolderExists(path)) {
    GoToFolder(path.c_str());
    SetFileNameText("");
    return;
  }
  if (kind != 1) return Accept(path);
  // An existing file: opened once (with the default extensions tried when
  // the name has none there) and closed again; the library shows why one
  // cannot be.
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  const int opened = core::files::OpenFileItem(
      info, path, static_cast<int>(1 - openFiles), 1, 1, defaultExtensions.empty() ? nullptr : &defaultExtensions, true, url);
  const std::string found =
      win::WideToAnsiLenient(std::u16string(static_cast<LPCWSTR>(info->Path())));
  info->Close();
  if (opened != 0 && opened != -1) {
    SelectName();
    return;
  }
  Accept(found.empty() ? path : found);
}
