// CBxMoveMyhomeDialog: "Myhomeの変更", where the user changes the folder
// the file dialogs use as Myhome. The file dialogs run it modally with
// their catalog browser, when they have one, as its owner browser.
//
// The dialog keeps a location: a path and its own copy of the folder's
// identifier list. Three buttons fill it and the location box (2096):
// "参照..." from the folder selection, "初期値(&D)" with the default
// Myhome of the typed-data library, "現在の場所(&C)" with the owner
// browser's current folder. Each button's handler only calls the dialog's
// operation of the same purpose, so a derived dialog's version is the one
// reached.
//
// Not built yet: the dialog's start (the current Myhome, its picture and
// its heading) and the checks of OK wait for the file dialog family.
#pragma once

#include <string>

#include "../framework/AliasWnd.h"
#include "../framework/BxDialog.h"
#include "win/ShellIdList.h"

class CCatalogBrowser;

class CBxMoveMyhomeDialog : public CBxDialog {
  DECLARE_DYNAMIC(CBxMoveMyhomeDialog)

 public:
  static constexpr UINT kTemplateId = 31052;
  static constexpr UINT kPictureId = 2093;
  static constexpr UINT kHeadingId = 2094;
  static constexpr UINT kLocationLabelId = 2095;
  static constexpr UINT kLocationBoxId = 2096;
  static constexpr UINT kBrowseId = 2097;
  static constexpr UINT kDefaultId = 2098;
  static constexpr UINT kCurrentId = 2099;
  // The folder selection's title and where it keeps its settings.
  static constexpr UINT kSelectionTitleId = 65360;
  static constexpr const char* kSelectionSettings = "Common\\MoveMyhome\\FileSelect";

  // owner: the opening file dialog's browser (borrowed), or null.
  CBxMoveMyhomeDialog(CCatalogBrowser* owner, CWnd* parent);
  ~CBxMoveMyhomeDialog() override;

  const std::u16string& LocationPath() const { return path_; }
  // The dialog's own identifier list of the location; null when none.
  LPCITEMIDLIST LocationIdList() const { return idList_; }

  // Runs the folder selection; on OK its folder becomes the location, its
  // path as the selection gives it; otherwise nothing changes.
  virtual void BrowseLocation();
  // The typed-data library's default Myhome becomes the location (with a
  // final "\") when the library gives its path and list; in every case the
  // box then shows the location path.
  virtual void SetDefaultLocation();
  // Without an owner browser nothing; else the browser's current folder
  // becomes the location (with a final "\"), "\" when none can be had.
  virtual void SetCurrentLocation();

 protected:
  BOOL OnInitDialog() override;

  void OnBrowse();
  void OnDefault();
  void OnCurrentLocation();
  DECLARE_MESSAGE_MAP()

 private:
  // Replaces the dialog's list by a copy of list (none for null).
  void TakeIdListCopy(LPCITEMIDLIST list);
  void ShowLocation();

  std::u16string path_;
  LPITEMIDLIST idList_ = nullptr;
  CCatalogBrowser* owner_;
  CBxAliasWnd locationBox_;
};
