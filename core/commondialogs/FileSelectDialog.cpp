#include "FileSelectDialog.h"

#include <strings.h>

#include <algorithm>

#include "FileAccess.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "win/SystemInfo.h"
#include "win/Text.h"

namespace {

constexpr int kOneButton = 1;
constexpr uint32_t kBadNameMessage = 0x040102C1;

// Help contexts of the built-in outside-view templates.
using HelpPair = CBxFileCommonDialog::TemplateHelpId;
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

}  // namespace

BOOL CBxFileSelectDialog::OnInitDialog() {
  const BOOL result = CBxFileOpenDialog::OnInitDialog();
  // A proposed name cut inside its last character loses that lone byte:
  // the field shows only whole characters.
  if (EndsInLoneLeadByte(fileName)) fileName.pop_back();
  if (!fileName.empty()) SetFileNameText(fileName.c_str());
  return result;
}

void CBxFileSelectDialog::SetHelpIds(const std::vector<std::pair<UINT, DWORD>>& helpIds) {
  std::vector<HelpIdPair> pairs;
  for (const auto& [id, help] : helpIds) pairs.push_back({id == 0 ? 0xFFFFFFFFu : id, help});
  CBxFileBaseDialog::SetHelpIds(pairs.data(), static_cast<int>(pairs.size()));
}

INT_PTR CBxFileSelectDialog::DoModal() {
  accepted_ = false;
  const INT_PTR answer = CBxFileOpenDialog::DoModal();
  accepted_ = answer == IDOK && GetOpenResult();
  return answer;
}

void CBxFileSelectDialog::SetTemplateHelpIds() {
  // A caller's template keeps the help it has.
  if (!BuiltInTemplate()) return;
  if (GetTemplateId() == kOutsideViewTemplate)
    ApplyTemplateHelpIds(kOutsideViewDialogHelp, std::begin(kOutsideViewHelp),
                         std::end(kOutsideViewHelp));
  else if (GetTemplateId() == kUrlTemplate)
    ApplyTemplateHelpIds(kUrlDialogHelp, std::begin(kUrlHelp), std::end(kUrlHelp));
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

void CBxFileSelectDialog::ScaleInitialSize() {
  CBxFileCommonDialog::ScaleInitialSize();
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) return;
  if (width <= screenWidth && height <= screenHeight) return;
  // One factor for both sides, the smaller of the two that would fit each.
  const double scale = std::min(static_cast<double>(screenWidth) / width,
                                static_cast<double>(screenHeight) / height);
  ResizeInitialWindow({std::min(screenWidth, static_cast<int>(width * scale)),
                       std::min(screenHeight, static_cast<int>(height * scale))});
}

bool CBxFileSelectDialog::CheckName(const std::string& name) {
  // A name ending inside a two-byte character, or holding a character no
  // path takes ("<", "|", a control character ...), is never tried. Its
  // length and its code page were checked with the typed name. The names
  // of a quoted list are looked at one by one.
  const std::vector<std::string> names =
      (flags & FileDialogFlags::MultiSelect) && name.find('"') != std::string::npos
          ? core::opennames::SplitTypedNames(name)
          : std::vector<std::string>{name};
  const bool broken = std::any_of(names.begin(), names.end(), [](const std::string& one) {
    return !one.empty() && (EndsInLoneLeadByte(one) ||
                            (one.find_first_of("*?") == std::string::npos &&
                             core::paths::GetPathKind(one) == 7));
  });
  if (!broken) return true;
  ShowMessage(kBadNameMessage);
  SelectNameField();
  return false;
}

bool CBxFileSelectDialog::CompleteNewFileName(std::string* name, const std::string& folder) const {
  if (name->empty() || name->find_first_of("*?") != std::string::npos ||
      !core::paths::IsPathLikeKind(*name, true) || core::paths::IsExtensionPattern(*name)) {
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

void CBxFileSelectDialog::OnOK() {
  if (!CheckTypedName()) return;
  std::string name = NameFieldText();
  if (!CheckName(name)) return;
  if (name.empty() && (flags & FileDialogFlags::EmptyNameTakesFolder)) {
    GetCurrentFolder(name);
    SetFileNameText(name.c_str());
  }
  if (name.empty()) {
    // The plain layout's engine would open whatever the list selects; a
    // selection asks for the name instead.
    ShowMessage(kind == 11 ? kNoFolderNameMessage : CBxFileCommonDialog::kNoNameMessage);
    SelectNameField();
    return;
  }
  // Not built yet: kind 11 in UrlMode going to a typed address while the
  // URL field is empty waits for the file dialogs' internet access.
  // A pattern filters the list; the dialog stays.
  if (name.find_first_of("*?") != std::string::npos || core::paths::IsExtensionPattern(name)) {
    SetFilter(name.c_str());
    return;
  }
  if (kind == 2 || kind == 3) {
    std::string folder;
    GetCurrentFolder(folder);
    if (CompleteNewFileName(&name, folder)) SetFileNameText(name.c_str());
  }
  // The open dialog's OK builds the selection and ends the dialog.
  OpenTypedChoice();
}
