/*
 * Saves a copy of the document as a web page and then offers to open it. The command takes path,
 * title and format from the dialog and passes them to SaveDocumentAsHtml, which sets up the
 * document before it asks for the copy. Only a finished copy leads to the question, and the
 * opening itself goes through OpenWithShell.
 */
#include "WebPageSaveCommand.h"

#include <array>
#include <string_view>

#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/StatusElements.h"
#include "../app/SystemHelpers.h"
#include "../dialogs/HtmlDetailsDialog.h"
#include "../dialogs/SaveAsWebPageDialog.h"
#include "../proxies/ScriptObjectProxy.h"
#include "WebLinks.h"
#include "bwvda/VdaProgress.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

constexpr int kAnswerYes = 5;
constexpr int32_t kCopyKind = 1;
constexpr int32_t kPathProgressKind = 1;
constexpr char16_t kHtmlSaveType[] = u"HTML";
constexpr char16_t kLocalAddressPrefix[] = u"file://";
// Targets on servers are not opened from here.
constexpr std::array<std::u16string_view, 2> kServerPrefixes = {u"http://", u"ftp://"};

// Folds only the letters A to Z, which is enough for the prefixes: u'F' (70) becomes 70 - 65 + 97
// = 102, u'f'.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  // The length check keeps text[i] in range in the loop below.
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

bool IsOnServer(std::u16string_view path) {
  for (std::u16string_view prefix : kServerPrefixes) {
    if (StartsWithIgnoringCase(path, prefix)) return true;
  }
  return false;
}

void OfferToOpenPage(const std::u16string& path) {
  if (IsOnServer(path)) return;
  const std::u16string address = kLocalAddressPrefix + path;
  CString viewer;
  const bool hasViewer = GetHtmlOpenCommand(viewer) != 0;
  // Any answer other than yes, a closed question included, leaves the page unopened.
  if (ReportError(kOpenSavedPageQuestion, 1, nullptr) != kAnswerYes) return;
  if (hasViewer) {
    OpenWithShell(static_cast<const char16_t*>(viewer), address);
  } else {
    OpenWithShell(address);
  }
}

}  // namespace

void ApplyHtmlExportOptions() {
  CHtmlDetailsRecord record;
  // The record is loaded afresh for each save, so details changed since the last one take effect.
  record.Load();
  CDocumentProxy document;
  document.SetxbwHtmlWordCode(record.Option(0));
  document.SetxbwHtmlBackImage(record.Option(1) != 0);
  document.SetxbwHtmlPageStart(record.Option(2));
  document.SetxbwHtmlPageEnd(record.Option(3));
  document.SetxbwHtmlImageType(record.Option(4));
  document.SetxbwHtmlImageSize(record.Option(5));
}

int SaveDocumentAsHtml(const std::u16string& path, const std::u16string& title, int32_t format) {
  // Lives until the function is left, also when a call on the document throws.
  CBusyState busy;
  AutoBackupSettings backup{};
  GetAutoBackupSettings(backup);
  CDocumentProxy document;
  // SaveCopyAs has no arguments for the back-up flag and the HTML details, so they must be on the
  // document before the call. They are put on the open document itself and are not restored here.
  document.SetxbwMakeBackFile(backup[0] != 0);
  document.SetTitle(title.c_str());
  ApplyHtmlExportOptions();
  document.SaveCopyAs(shared::ScriptArg::InitWideString(path.c_str()),
                      shared::ScriptArg::InitWideString(title.c_str()),
                      shared::ScriptArg::InitMissing(), shared::ScriptArg::InitMissing(), kCopyKind,
                      shared::ScriptArg::InitWideString(kHtmlSaveType), format != 0);
  return shared::kCommandDone;
}

int OnSaveAsWebPage(uint32_t) {
  // Starting as cancelled gives an OK without a chosen file the same answer as a cancelled dialog.
  int result = shared::kCommandCancelled;
  CSaveAsWebPageDialog dialog;
  if (RunDialogById(kSaveAsWebPageDialogId, &dialog, nullptr) == IDOK && dialog.m_fileChosen) {
    result = SaveDocumentAsHtml(dialog.m_path, dialog.m_title, dialog.m_format);
  }
  // Whatever follows the path's progress (a transfer window) is told that
  // it has ended; the library's answer changes nothing here.
  VdaSendProgress(kVdaProgressEnded, kPathProgressKind, dialog.m_path.c_str());
  // Not built yet: waits for the file front end's transfer of saved pages;
  // until then the dialog's send option sends nothing.
  if (result == shared::kCommandDone) OfferToOpenPage(dialog.m_path);
  return result;
}

}  // namespace core
