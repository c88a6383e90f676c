// The internet options (dialog 31017): a tabbed dialog of four pages over
// the settings the internet settings library keeps (InternetSettingsLibrary.h)
// and two values of its own under "Common\INet\INetOption2": "TabNO", the
// 1-based page shown when the dialog last closed (it opens there), and
// "KillDialupMsg", whether the disconnect prompt follows automatic dial-up.
//
// OK saves only the pages that were shown: a page never opened keeps the
// library's values as they are. A changed cache folder is confirmed
// (0x04010299) and handed to the library's ChangeCacheDir first; a refusal
// or a failure (0x04010379) keeps the dialog open on the cache page. The
// dialog's numbers are kept within the ranges of their fields.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxTabbedDialog.h"

namespace core {

inline constexpr uint32_t kInternetOptionsDialogId = 31017;
inline constexpr uint32_t kManualProxyDialogId = 31022;
inline constexpr char16_t kInternetOptionsKey[] = u"Common\\INet\\INetOption2";
inline constexpr char16_t kTabNumberValue[] = u"TabNO";
inline constexpr char16_t kKillDialupMessageValue[] = u"KillDialupMsg";
inline constexpr uint32_t kDeleteCacheQuestion = 0x04010297;
inline constexpr uint32_t kTidyCacheQuestion = 0x04010298;
inline constexpr uint32_t kChangeCacheFolderQuestion = 0x04010299;
inline constexpr uint32_t kCacheFolderFailed = 0x04010379;

// A numeric field's range.
struct NumberRange {
  int32_t low;
  int32_t high;
};
inline constexpr NumberRange kCacheDaysRange{1, 1000};
inline constexpr NumberRange kMaxCacheSizeRange{1, 1000};
inline constexpr NumberRange kMinFreeSpaceRange{0, 1000};
inline constexpr NumberRange kPortRange{0, 65535};

// The dialog's value "KillDialupMsg": 1 when missing, and then written 1.
int32_t ReadKillDialupMessage();

// 31018 "ﾌﾟﾛｸｼ": proxy use (radios 1126-1128), the manual settings button
// 1129 (dialog 31022) and the automatic configuration address 1132.
class CProxyPage : public CBxTabbedPage {
 public:
  static constexpr UINT kTemplateId = 31018;
  static constexpr UINT kNoProxyRadio = 1126;
  static constexpr UINT kManualButton = 1129;
  static constexpr UINT kAutoGroup = 1130;
  static constexpr UINT kUrlEdit = 1132;
  static constexpr UINT kReloadButton = 1133;
  CProxyPage() : CBxTabbedPage(kTemplateId) {}
  void Save();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ApplyEnables();
};

// 31019 "ｷｬｯｼｭ": cache mode (radios 1108-1110), days 1111, the folder
// 1112 with its browse button 1113, the sizes 1114 and 1115, and the
// buttons deleting (1116) and tidying (1117) the cached data.
class CCachePage : public CBxTabbedPage {
 public:
  static constexpr UINT kTemplateId = 31019;
  static constexpr UINT kNoCacheRadio = 1108;
  static constexpr UINT kDaysEdit = 1111;
  static constexpr UINT kFolderEdit = 1112;
  static constexpr UINT kBrowseButton = 1113;
  static constexpr UINT kMaxSizeEdit = 1114;
  static constexpr UINT kMinFreeEdit = 1115;
  static constexpr UINT kDeleteButton = 1116;
  static constexpr UINT kTidyButton = 1117;
  static constexpr UINT kDaysLabel = 1123;
  static constexpr UINT kDaysRangeLabel = 1139;
  CCachePage() : CBxTabbedPage(kTemplateId) {}
  // The folder as read, and as the user has it now in the folder field.
  const std::u16string& ReadFolder() const { return readFolder_; }
  std::u16string CurrentFolder();
  void SaveNumbers();
  void FocusFolder();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ApplyEnables();
  void Browse();
  std::u16string readFolder_;
};

// 31020 "ﾒｰﾙｱﾄﾞﾚｽ": the mail address 1118.
class CMailAddressPage : public CBxTabbedPage {
 public:
  static constexpr UINT kTemplateId = 31020;
  static constexpr UINT kAddressEdit = 1118;
  CMailAddressPage() : CBxTabbedPage(kTemplateId) {}
  void Save();

 protected:
  BOOL OnInitDialog() override;
};

// 31021 "接続": automatic dial-up (1120) or not (1121), and the disconnect
// message check 1148, usable only with automatic dial-up.
class CConnectionPage : public CBxTabbedPage {
 public:
  static constexpr UINT kTemplateId = 31021;
  static constexpr UINT kAutomaticRadio = 1120;
  static constexpr UINT kNeverRadio = 1121;
  static constexpr UINT kMessageCheck = 1148;
  CConnectionPage() : CBxTabbedPage(kTemplateId) {}
  void Save();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// 31022 "ﾌﾟﾛｸｼの手動設定": the HTTP and FTP proxy servers and ports and the
// servers reached without proxy; OK saves them, Cancel nothing.
class CManualProxyDialog : public CBxDialog {
 public:
  static constexpr UINT kHttpServerEdit = 1102;
  static constexpr UINT kHttpPortEdit = 1103;
  static constexpr UINT kFtpServerEdit = 1104;
  static constexpr UINT kFtpPortEdit = 1105;
  static constexpr UINT kNoProxyEdit = 1106;
  CManualProxyDialog() : CBxDialog(kManualProxyDialogId) {}

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CInternetOptionsDialog : public CBxTabbedDialog {
 public:
  // Page indexes.
  static constexpr int kProxyPage = 0;
  static constexpr int kCachePage = 1;
  static constexpr int kMailPage = 2;
  static constexpr int kConnectionPage = 3;

  CInternetOptionsDialog();

 protected:
  int GetInitialPage() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Whether the cache folder may be taken; false keeps the dialog open on
  // the cache page.
  bool TakeCacheFolder();
  CProxyPage* proxy_;
  CCachePage* cache_;
  CMailAddressPage* mail_;
  CConnectionPage* connection_;
};

}  // namespace core
