#include "ViewerDocument.h"

#include <utility>

#include "DocumentPasswordDialog.h"
#include "FileAccess.h"
#include "com/Variant.h"
#include "win/Text.h"

namespace {

constexpr char16_t kPasswordCaption[] =
    u"パスワードが設定されています。\n    ! でパスワードが入力できます。";
constexpr char16_t kMissingFileCaption[] = u"ファイルが見つかりません。";
constexpr char16_t kFolderCaption[] = u"フォルダはビューア表示できません。";
// The share code of an open that lets other readers keep the file open.
constexpr int kShareWithReaders = 0;
// The display switches the viewers set on the control.
constexpr LONG kDisplayMode = 1;
constexpr short kSingleBorder = 1;

// The caller's inquiry; empty: the document password dialog asks.
CViewerDocument::PasswordInquiry& Inquiry() {
  static CViewerDocument::PasswordInquiry inquiry;
  return inquiry;
}

// The document password dialog over the waiting file, opened once more for
// reading (sharing it with the readers that hold it) so that the dialog can
// test each entry against it: the accepted password (empty when the file
// turned out unprotected), nothing when cancelled or the file cannot be
// opened.
std::optional<std::string> AskWithPasswordDialog(const std::string& path, CWnd* parent) {
  CBxFileInfo* file = core::files::GetFreeFileInfo();
  if (!file) return std::nullopt;
  std::optional<std::string> accepted;
  if (core::files::OpenFileItem(file, path, 0, kShareWithReaders, 1, nullptr, false, false) == 0) {
    std::string password;
    if (core::files::AskDocumentPassword(file, parent, &password) !=
        core::files::PasswordAnswer::kCancelled) {
      accepted = password;
    }
  }
  file->Close();
  return accepted;
}

}  // namespace

bool CViewerDocument::KeyDownArguments(const DISPPARAMS* params, short* key, short* shift) {
  if (!params || params->cArgs < 2) return false;
  const VARIANT& code = params->rgvarg[1];
  *key = (code.vt & VT_BYREF) ? (code.piVal ? *code.piVal : 0) : code.iVal;
  *shift = params->rgvarg[0].iVal;
  return true;
}

void CViewerDocument::SetPasswordInquiry(PasswordInquiry inquiry) {
  Inquiry() = std::move(inquiry);
}

void CViewerDocument::TurnOnDisplay() {
  if (!viewer_.m_hWnd) return;
  viewer_.SetBool14(TRUE);
  viewer_.SetLong15(kDisplayMode);
  viewer_.SetBorderStyle(kSingleBorder);
  viewer_.SetBool92(TRUE);
}

void CViewerDocument::Show(CBxFileInfo* file, int openResult, const std::string& path) {
  if (!viewer_.m_hWnd) return;
  const std::u16string wide = win::AnsiToWideLenient(path);
  waitingPath_.clear();
  // A file handed to the control replaces a text shown in its caption.
  const bool hadCaption = std::exchange(captionShown_, false);
  auto showFile = [&](const char16_t* file, const VARIANT& password) {
    if (hadCaption) viewer_.SetBool16(FALSE);
    viewer_.Method2(file, password);
  };
  // The library does not open folders as items: a folder counts as opened
  // as one whatever the open answered.
  if (core::files::FolderExists(path)) {
    openResult = kOpenedFolder;
  } else if (openResult != kOpenedFolder && !core::files::ItemExists(path)) {
    openResult = kMissingFile;
  }
  VARIANT noPassword;
  VariantInit(&noPassword);
  if (openResult == 0) {
    const int protection = core::files::CheckItemPassword(file);
    if (protection == 1 || protection == 2) {
      waitingPath_ = path;
      ShowCaption(kPasswordCaption);
    } else if (protection == 0) {
      showFile(wide.c_str(), noPassword);
    }
  } else if (openResult == kMissingFile) {
    ShowCaption(kMissingFileCaption);
  } else if (openResult == kOpenedFolder) {
    ShowCaption(kFolderCaption);
  } else {
    showFile(u"", noPassword);
  }
  viewer_.Refresh();
}

void CViewerDocument::ShowCaption(const char16_t* text) {
  viewer_.SetCaption(text);
  viewer_.SetBool16(TRUE);
  captionShown_ = true;
}

bool CViewerDocument::OnKeyDown(short key, short shift, CWnd* parent) {
  if (waitingPath_.empty() || key != kPasswordKey || shift != kPasswordShift) return false;
  const std::string path = waitingPath_;
  const std::optional<std::string> password =
      Inquiry() ? Inquiry()(path) : AskWithPasswordDialog(path, parent);
  if (!password) return true;
  viewer_.SetBool16(FALSE);
  captionShown_ = false;
  const std::u16string widePassword = win::AnsiToWideLenient(*password);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(widePassword.c_str());
  viewer_.Method2(win::AnsiToWideLenient(path).c_str(), text);
  VariantClear(&text);
  waitingPath_.clear();
  return true;
}
