// CMyhomeChangeDialog: "Myhomeの変更", where the user changes the folder
// the file dialogs use as Myhome. A file dialog's command runs it modally
// with its catalog browser (the engine), when it has one.
//
// The dialog keeps a location: a path (always with a final "\") and its
// own copy of the folder's identifier list. It starts at the Myhome in use;
// three buttons fill it and the location box (2096): "参照..." from the
// folder selection, "初期値(&D)" with the default Myhome of the typed-data
// library, "現在の場所(&C)" with the engine's current folder. Each button's
// handler only calls the dialog's operation of the same purpose, so a
// derived dialog's version is the one reached.
//
// OK takes the box's text as the new folder (a final "\" added), refuses a
// text that is no folder path, tests that the folder can be written by
// opening a probe file in it, offers to make a missing folder, and hands
// the folder to the engine.
#pragma once

#include <string>

#include "../framework/BxDialog.h"
#include "win/ShellIdList.h"

class CCatalogBrowser;

class CMyhomeChangeDialog : public CBxDialog {
  DECLARE_DYNAMIC(CMyhomeChangeDialog)

 public:
  static constexpr UINT kTemplateId = 31052;
  static constexpr UINT kPictureId = 2093;
  static constexpr UINT kHeadingId = 2094;
  static constexpr UINT kLocationLabelId = 2095;
  static constexpr UINT kLocationBoxId = 2096;
  static constexpr UINT kBrowseId = 2097;
  static constexpr UINT kDefaultId = 2098;
  static constexpr UINT kCurrentId = 2099;
  // The picture of the heading.
  static constexpr UINT kPictureBitmap = 32589;
  // The folder selection's title and where it keeps its settings.
  static constexpr UINT kSelectionTitleId = 65360;
  static constexpr const char* kSelectionSettings = "Common\\MoveMyhome\\FileSelect";
  // The file opened in the folder to test it.
  static constexpr const char* kProbeName = "eckmsv_d.@zc";
  // The open result of a probe file that is merely missing.
  static constexpr int kProbeMissing = -101;
  // The engine's state bit that disables "現在の場所(&C)".
  static constexpr uint32_t kNoCurrentFolderState = 0x8000000;
  // Messages: a text that is no folder path; the folder cannot be
  // written (use it anyway?); the folder is missing (make it?).
  static constexpr uint32_t kNotAFolderMessage = 0x040102C1;
  static constexpr uint32_t kUnwritableQuestion = 0x04010623;
  static constexpr uint32_t kMissingFolderQuestion = 0x04010622;
  // The answer "はい".
  static constexpr int kYes = 5;

  // engine: the opening file dialog's browser (borrowed), or null.
  CMyhomeChangeDialog(CCatalogBrowser* engine, CWnd* parent);
  ~CMyhomeChangeDialog() override;

  const std::u16string& LocationPath() const { return path_; }
  // The dialog's own identifier list of the location; null when none.
  LPCITEMIDLIST LocationIdList() const { return idList_; }

  // Runs the folder selection; on OK its folder becomes the location, its
  // path as the selection gives it; otherwise nothing changes.
  virtual void BrowseMyhome();
  // The typed-data library's default Myhome becomes the location (with a
  // final "\") when the library gives its path and list; in every case the
  // box then shows the location path.
  virtual void UseDefaultMyhome();
  // Without an engine nothing; else the engine's current folder becomes
  // the location (with a final "\"), "\" when none can be had.
  virtual void UseCurrentFolder();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  void OnBrowse();
  void OnDefault();
  void OnCurrentLocation();
  DECLARE_MESSAGE_MAP()

 private:
  // Replaces the dialog's list by a copy of list (none for null).
  void TakeIdListCopy(LPCITEMIDLIST list);
  // Takes the typed-data library's folder of the kind as the location;
  // false (nothing changed) when it gives no path or list.
  bool TakeLibraryFolder(int32_t kind);
  void ShowLocation();
  // The checks of OK: true when the folder may become Myhome; otherwise
  // the message (0: none) to show.
  bool CheckFolder(const std::string& folder, uint32_t* message);
  // After a refusal: the box's text selected, the focus in it.
  void SelectLocationText();

  std::u16string path_;
  LPITEMIDLIST idList_ = nullptr;
  CCatalogBrowser* engine_;
};
