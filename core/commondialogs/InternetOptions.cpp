/*
 * Shows the internet settings in the controls of four tabbed pages and a separate manual proxy
 * dialog, and writes them back on OK. While a page is open its controls hold the working state:
 * OnInitDialog loads them, a radio click updates the group and the fields that depend on it, and
 * the save methods read them again. The outer dialog drives the saving and settles the cache
 * folder first, because that step can be refused. The manual proxy dialog's own OK and the two
 * cache buttons take effect at once, without waiting for the outer OK.
 */
#include "InternetOptions.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "../app/DialogManager.h"
#include "../app/NameCompare.h"
#include "../app/RegistryKeys.h"
#include "../controls/ControlHelpers.h"
#include "../framework/BxDlgItem.h"
#include "FileSelectDialog.h"
#include "InternetSettingsLibrary.h"
#include "MessageBoxes.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr int kQuestionButtons = 2;
constexpr int kNoticeButtons = 1;
// The answer of ShowMessageBox that lets an action go ahead; any other result counts as a refusal.
constexpr int kYes = 5;
// The position of a radio in its array is the number stored for it, so 1127 stands for proxy use
// 1. Reordering an array would change the meaning of settings already saved.
constexpr UINT kProxyRadios[] = {1126, 1127, 1128};
constexpr UINT kProxyAutoItems[] = {1130, 1131, 1132, 1133};
constexpr UINT kCacheRadios[] = {1108, 1109, 1110};
constexpr UINT kConnectionRadios[] = {1120, 1121};
// Positions in the radio arrays above, tested where a choice decides which other fields are
// usable.
constexpr int kManualProxy = 1;
constexpr int kAutomaticProxy = 2;
constexpr int kCacheForDays = 2;
constexpr int kAutomaticDialup = 0;
constexpr int kNeverDialup = 1;

// The folder selection of the cache folder.
constexpr int kSelectFolderKind = 11;
// Browse adds these to the flags the file dialog starts with and takes SearchEnabled away.
constexpr uint32_t kFolderSelectFlagsSet =
    FileDialogFlags::StateInNamedValue | FileDialogFlags::PlainLayout |
    FileDialogFlags::NoDocumentViews | 0x2000;
constexpr uint32_t kFolderSelectCommandMask = 0x43DF0000;
constexpr UINT kFolderSelectCaption = 65389;
constexpr char kFolderSelectRecordPath[] = "Common\\INet\\INetOption2\\FileSelect";

// A control that FindItem does not give is passed over, here and in the helpers below; the reading
// ones then answer false or an empty text.
void Check(CBxDialog& page, UINT id, bool checked) {
  if (CBxDlgItem* item = page.FindItem(id))
    item->SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(CBxDialog& page, UINT id) {
  CBxDlgItem* item = page.FindItem(id);
  return item && item->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Enable(CBxDialog& page, UINT id, bool enabled) {
  if (CBxDlgItem* item = page.FindItem(id)) item->EnableWindow(enabled ? TRUE : FALSE);
}

std::u16string Text(CBxDialog& page, UINT id) {
  CBxDlgItem* item = page.FindItem(id);
  return item ? item->GetWindowText() : std::u16string();
}

void SetText(CBxDialog& page, UINT id, const std::u16string& text) {
  if (CBxDlgItem* item = page.FindItem(id)) item->SetWindowText(text.c_str());
}

void SetNumber(CBxDialog& page, UINT id, int32_t value) {
  const std::string digits = std::to_string(value);
  SetText(page, id, std::u16string(digits.begin(), digits.end()));
}

// The field's number kept within its range; a field that holds no number
// gives the range's low end.
int32_t Number(CBxDialog& page, UINT id, NumberRange range) {
  const std::string digits = win::WideToAnsiLenient(Text(page, id));
  int32_t value = range.low;
  // The reading stops at the first character that is no digit, so "12ab" gives 12, while an empty
  // text or a leading space is an error.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A failed conversion leaves value as it was, so the two errors are told apart here. For a port,
  // "99999999999" overflows and gives 65535 on this line, "70000" is read and cut to 65535 by the
  // clamp, and an empty field gives 0.
  if (error != std::errc()) value = error == std::errc::result_out_of_range ? range.high : range.low;
  return std::clamp(value, range.low, range.high);
}

// The radio of the group to check: choice within the group, else the last.
template <size_t N>
void CheckRadio(CBxDialog& page, const UINT (&radios)[N], int choice) {
  // A negative choice is raised to 0 before the cast, which would otherwise make it a huge index.
  // With three radios, -1 checks the first and 7 the last.
  const size_t chosen = std::min(static_cast<size_t>(std::max(choice, 0)), N - 1);
  // Each radio of the group is set, so the others are unchecked here and not left to the controls.
  for (size_t i = 0; i < N; ++i) Check(page, radios[i], i == chosen);
}

// The position of the first checked radio. A group with none checked reads as 0, the same as its
// first radio.
template <size_t N>
int CheckedRadio(CBxDialog& page, const UINT (&radios)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (IsChecked(page, radios[i])) return static_cast<int>(i);
  return 0;
}

// The radio of the group a click hit, or -1.
template <size_t N>
int ClickedRadio(WPARAM wParam, const UINT (&radios)[N]) {
  // WM_COMMAND carries the notification code in the high word and the control's id in the low
  // word.
  if (HIWORD(wParam) != BN_CLICKED) return -1;
  for (size_t i = 0; i < N; ++i)
    if (LOWORD(wParam) == radios[i]) return static_cast<int>(i);
  return -1;
}

bool Clicked(WPARAM wParam, UINT id) { return HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == id; }

// Empty when getcwd fails, which includes a path too long for the buffer.
std::u16string CurrentDirectory() {
  char folder[1024];
  return ::getcwd(folder, sizeof folder) ? win::WindowsPathFromLinux(folder) : std::u16string();
}

}  // namespace

// The default is written back only when the key opens but the value cannot be read; when the key
// does not open, the answer is 1 and nothing is stored.
int32_t ReadKillDialupMessage() {
  CBxCommonKey key;
  LONG value = 1;
  if (key.Open(kInternetOptionsKey, kKeyWriteCreate) &&
      key.QueryValue(nullptr, kKillDialupMessageValue, &value) != ERROR_SUCCESS) {
    // Set again, since the failed query may have changed it.
    value = 1;
    key.SetValue(nullptr, kKillDialupMessageValue, value);
  }
  return value;
}

// --- Proxy page ---

BOOL CProxyPage::OnInitDialog() {
  CBxTabbedPage::OnInitDialog();
  CheckRadio(*this, kProxyRadios, inet::LoadUseProxy());
  SetText(*this, kUrlEdit, inet::LoadAutoProxyUrl());
  // Has to follow CheckRadio, because ApplyEnables reads the choice back from the radios.
  ApplyEnables();
  return TRUE;
}

// Gives each choice its own fields: manual use enables the settings button, automatic use the
// group of the configuration address, and no proxy neither.
void CProxyPage::ApplyEnables() {
  const int use = CheckedRadio(*this, kProxyRadios);
  Enable(*this, kManualButton, use == kManualProxy);
  for (UINT id : kProxyAutoItems) Enable(*this, id, use == kAutomaticProxy);
}

LRESULT CProxyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (const int radio = ClickedRadio(wParam, kProxyRadios); radio >= 0) {
      CheckRadio(*this, kProxyRadios, radio);
      ApplyEnables();
    } else if (Clicked(wParam, kManualButton)) {
      // This dialog stores its fields itself on OK, so they stay saved even when the options
      // dialog is cancelled afterwards.
      CManualProxyDialog manual;
      RunDialogById(kManualProxyDialogId, &manual, GetSafeHwnd());
    }
  }
  return CBxTabbedPage::WindowProc(message, wParam, lParam);
}

// The address is written whatever the radio says, so choosing another proxy use does not lose it.
void CProxyPage::Save() {
  inet::SaveUseProxy(CheckedRadio(*this, kProxyRadios));
  inet::SaveAutoProxyUrl(Text(*this, kUrlEdit));
}

// --- Manual proxy dialog ---

BOOL CManualProxyDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  const inet::ProxyServer http = inet::LoadProtocolData("http");
  const inet::ProxyServer ftp = inet::LoadProtocolData("ftp");
  SetText(*this, kHttpServerEdit, http.server);
  SetNumber(*this, kHttpPortEdit, http.port);
  SetText(*this, kFtpServerEdit, ftp.server);
  SetNumber(*this, kFtpPortEdit, ftp.port);
  SetText(*this, kNoProxyEdit, inet::LoadNoProxy());
  return TRUE;
}

// Ports are brought into 0 to 65535 on the way out, while the server texts are passed on as typed.
void CManualProxyDialog::OnOK() {
  inet::SaveProtocolData(
      "http", {Text(*this, kHttpServerEdit), Number(*this, kHttpPortEdit, kPortRange)});
  inet::SaveProtocolData("ftp",
                         {Text(*this, kFtpServerEdit), Number(*this, kFtpPortEdit, kPortRange)});
  inet::SaveNoProxy(Text(*this, kNoProxyEdit));
  CBxDialog::OnOK();
}

// --- Cache page ---

BOOL CCachePage::OnInitDialog() {
  CBxTabbedPage::OnInitDialog();
  CheckRadio(*this, kCacheRadios, inet::LoadNumber("CacheMode"));
  // The numbers are shown as stored, even outside their ranges; SaveNumbers brings them into
  // range.
  SetNumber(*this, kDaysEdit, inet::LoadNumber("CacheDays"));
  // Kept apart from the edit so that TakeCacheFolder can tell whether the user changed the folder.
  readFolder_ = inet::LoadCacheDir();
  SetText(*this, kFolderEdit, readFolder_);
  SetNumber(*this, kMaxSizeEdit, inet::LoadNumber("MaxCacheSize"));
  SetNumber(*this, kMinFreeEdit, inet::LoadNumber("MinCacheFreeSpace"));
  ApplyEnables();
  return TRUE;
}

// The days field and its two labels are usable only with the third radio, whose position is
// kCacheForDays.
void CCachePage::ApplyEnables() {
  const bool days = CheckedRadio(*this, kCacheRadios) == kCacheForDays;
  for (UINT id : {kDaysEdit, kDaysLabel, kDaysRangeLabel}) Enable(*this, id, days);
}

LRESULT CCachePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (const int radio = ClickedRadio(wParam, kCacheRadios); radio >= 0) {
      CheckRadio(*this, kCacheRadios, radio);
      ApplyEnables();
    } else if (Clicked(wParam, kBrowseButton)) {
      Browse();
    } else if (Clicked(wParam, kDeleteButton)) {
      // The cached data is deleted as soon as the question is confirmed, and cancelling the dialog
      // does not bring it back. Tidying below works the same way.
      if (messages::ShowMessageBox(kDeleteCacheQuestion, nullptr, kQuestionButtons, 0, 0,
                                   nullptr) == kYes)
        inet::CallCacheFunction("DeleteAllCacheData");
    } else if (Clicked(wParam, kTidyButton)) {
      if (messages::ShowMessageBox(kTidyCacheQuestion, nullptr, kQuestionButtons, 0, 0, nullptr) ==
          kYes)
        inet::CallCacheFunction("RestoreCacheData");
    }
  }
  return CBxTabbedPage::WindowProc(message, wParam, lParam);
}

// Puts a chosen folder into the edit only. Nothing is moved or stored until OK runs
// TakeCacheFolder, and a cancelled or empty selection leaves the edit as it was.
void CCachePage::Browse() {
  auto narrow = [](const std::u16string& text) { return win::WideToAnsiLenient(text); };
  CBxFileSelectDialog dialog;
  dialog.kind = kSelectFolderKind;
  dialog.flags = (dialog.flags | kFolderSelectFlagsSet) & ~FileDialogFlags::SearchEnabled;
  dialog.SetToolbarMask(kFolderSelectCommandMask);
  dialog.initialPath = narrow(CurrentFolder());
  dialog.initialFolder = narrow(CurrentDirectory());
  dialog.caption = narrow(BxResourceText(kFolderSelectCaption));
  dialog.recordPath = kFolderSelectRecordPath;
  dialog.SetHelpIds({{0, 3000010031u}, {2051, 3100000002u}, {2006, 3100000003u},
                     {2007, 3100000003u}});
  if (dialog.DoModal() != IDOK || !dialog.GetSelection() || dialog.GetSelection()->paths.empty())
    return;
  // The path is converted into a string of its own first, so nothing reads the selection once the
  // result is released.
  const std::u16string chosen = win::AnsiToWideLenient(dialog.GetSelection()->paths.front());
  dialog.ReleaseOpenResult(true);
  SetText(*this, kFolderEdit, chosen);
}

std::u16string CCachePage::CurrentFolder() { return Text(*this, kFolderEdit); }

// Leaves out the folder, which TakeCacheFolder has already stored by then. The days are saved even
// while their field is disabled; a typed 0 is saved as 1 and 5000 as 1000.
void CCachePage::SaveNumbers() {
  inet::SaveNumber("CacheMode", CheckedRadio(*this, kCacheRadios));
  inet::SaveNumber("CacheDays", Number(*this, kDaysEdit, kCacheDaysRange));
  inet::SaveNumber("MaxCacheSize", Number(*this, kMaxSizeEdit, kMaxCacheSizeRange));
  inet::SaveNumber("MinCacheFreeSpace", Number(*this, kMinFreeEdit, kMinFreeSpaceRange));
}

void CCachePage::FocusFolder() {
  if (CBxDlgItem* edit = FindItem(kFolderEdit)) edit->SetFocus();
}

// --- Mail address page ---

BOOL CMailAddressPage::OnInitDialog() {
  CBxTabbedPage::OnInitDialog();
  SetText(*this, kAddressEdit, inet::LoadMailAddress());
  return TRUE;
}

void CMailAddressPage::Save() { inet::SaveMailAddress(Text(*this, kAddressEdit)); }

// --- Connection page ---

BOOL CConnectionPage::OnInitDialog() {
  CBxTabbedPage::OnInitDialog();
  const bool automatic = inet::LoadNumber("DialupConnect") == kAutomaticDialup;
  // Any stored number but 0 shows as no automatic dial-up. Passed on directly, -1 would be raised
  // to the first radio by CheckRadio and disagree with the disabled message check.
  CheckRadio(*this, kConnectionRadios, automatic ? kAutomaticDialup : kNeverDialup);
  Check(*this, kMessageCheck, ReadKillDialupMessage() != 0);
  Enable(*this, kMessageCheck, automatic);
  return TRUE;
}

LRESULT CConnectionPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (const int radio = ClickedRadio(wParam, kConnectionRadios); radio >= 0) {
      CheckRadio(*this, kConnectionRadios, radio);
      Enable(*this, kMessageCheck, radio == kAutomaticDialup);
    }
  }
  return CBxTabbedPage::WindowProc(message, wParam, lParam);
}

// The message check is stored from its checked state even while it is disabled, so it comes back
// when automatic dial-up is chosen again.
void CConnectionPage::Save() {
  inet::SaveNumber("DialupConnect", CheckedRadio(*this, kConnectionRadios));
  CBxCommonKey key;
  if (key.Open(kInternetOptionsKey, kKeyWriteCreate))
    key.SetValue(nullptr, kKillDialupMessageValue, IsChecked(*this, kMessageCheck) ? 1 : 0);
}

// --- The dialog ---

CInternetOptionsDialog::CInternetOptionsDialog()
    : CBxTabbedDialog(kInternetOptionsDialogId),
      proxy_(new CProxyPage),
      cache_(new CCachePage),
      mail_(new CMailAddressPage),
      connection_(new CConnectionPage) {
  // The order has to match the page index constants, since OnOK activates kCachePage by number and
  // the stored tab number counts in this order.
  AddPage(proxy_);
  AddPage(cache_);
  AddPage(mail_);
  AddPage(connection_);
}

// Turns the stored 1-based number into an index: 3 opens index 2, while 0, 9 or an unreadable
// value opens index 0.
int CInternetOptionsDialog::GetInitialPage() {
  CBxCommonKey key;
  LONG tab = 1;
  if (!key.Open(kInternetOptionsKey) ||
      key.QueryValue(nullptr, kTabNumberValue, &tab) != ERROR_SUCCESS)
    tab = 1;
  // A number of no page shows the first.
  return tab >= 1 && tab <= PageCount() ? static_cast<int>(tab) - 1 : 0;
}

BOOL CInternetOptionsDialog::OnInitDialog() {
  // Comes before the base class's initialisation; the matching TerminateCacheData is called on
  // WM_DESTROY.
  inet::CallCacheFunction("InitCacheData");
  return CBxTabbedDialog::OnInitDialog();
}

bool CInternetOptionsDialog::TakeCacheFolder() {
  // Asks only when the folder differs by more than letter case. An unchanged folder skips the
  // question but still goes to ChangeCacheDir.
  if (!SameNameIgnoringCase(cache_->CurrentFolder(), cache_->ReadFolder()) &&
      messages::ShowMessageBox(kChangeCacheFolderQuestion, nullptr, kQuestionButtons, 0, 0,
                               nullptr) != kYes)
    return false;
  if (!inet::ChangeCacheDir(cache_->CurrentFolder())) {
    messages::ShowMessageBox(kCacheFolderFailed, nullptr, kNoticeButtons, 0, 0, nullptr);
    return false;
  }
  // Stored only after the library has accepted the folder, so a failed change leaves the old
  // setting in place.
  inet::SaveCacheDir(cache_->CurrentFolder());
  return true;
}

void CInternetOptionsDialog::OnOK() {
  // Comes before the other saves, so that a refused folder returns with no page's settings
  // written. A page that was not initialised has no controls to read and is skipped.
  if (cache_->Initialised() && !TakeCacheFolder()) {
    SetActivePage(kCachePage);
    cache_->FocusFolder();
    return;
  }
  if (proxy_->Initialised()) proxy_->Save();
  if (cache_->Initialised()) cache_->SaveNumbers();
  if (mail_->Initialised()) mail_->Save();
  if (connection_->Initialised()) connection_->Save();
  CBxTabbedDialog::OnOK();
}

LRESULT CInternetOptionsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Reached on OK and Cancel alike, so the tab number is remembered either way. The active index
  // is read before the base class handles the message.
  if (message == WM_DESTROY) {
    inet::CallCacheFunction("TerminateCacheData");
    CBxCommonKey key;
    if (key.Open(kInternetOptionsKey, kKeyWriteCreate))
      key.SetValue(nullptr, kTabNumberValue, GetActiveIndex() + 1);
  }
  return CBxTabbedDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core
