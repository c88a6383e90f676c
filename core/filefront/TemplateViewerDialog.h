// The template viewer (dialog 374): the template files of one folder as
// thumbnails with their information, shown by the file viewer's collection
// viewer window (item 1025). In open mode the user picks a template; in save
// mode the user names the file the current document is saved to as a
// template. A folder tree below the place box moves to the sub-folders of
// the group's folder; a toolbar refreshes the collection, deletes a
// template, switches between the grid and the enlarged view and steps
// through the items.
//
// Before the dialog is run the caller sets the folder and the mode, brings
// the folder's collection up to date (RefreshCollection) and in save mode
// gives the proposed file name and heading. Results: 1 chosen (ResultPath),
// 3 when the dialog could not be set up or the user went back to the group
// list (Back), 2 cancelled.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "../app/DialogValueRecord.h"
#include "../framework/BxDialog.h"
#include "../framework/Toolbar.h"
#include "../framework/ToolbarTips.h"
#include "TemplateGroupWindowParts.h"
#include "win/TreeView.h"

namespace core::filefront {

class CFileViewerClient;

inline constexpr UINT kTemplateViewerDialogId = 374;
// Dialog 374's answer when it was not set up or the user went back.
inline constexpr int kTemplateViewerBack = 3;

// Messages of the template viewer.
inline constexpr uint32_t kEmptyTemplateName = 0x02030EE4;
inline constexpr uint32_t kTemplatePathTooLong = 0x02031227;
inline constexpr uint32_t kFolderWriteProtected = 0x02031283;
inline constexpr uint32_t kCollectionNotBuilt = 0x02031282;
inline constexpr uint32_t kOfferDistributedCollection = 0x0203127F;
inline constexpr uint32_t kCollectionOutOfDate = 0x02031281;
inline constexpr uint32_t kCollectionNotShown = 0x02031276;
inline constexpr uint32_t kDeleteTemplateQuestion = 0x02031209;
inline constexpr uint32_t kTemplateNotDeleted = 0x02030B87;
// The answer that goes on after a question, and the one that retries.
inline constexpr int kAnswerYes = 5;
inline constexpr int kAnswerRetry = 2;

// The collection files of a folder: the folder's own, which the viewer
// builds and updates, and a distributed one that only is shown.
inline constexpr char kOwnCollectionFile[] = "DravFile.jmv";
inline constexpr char kDistributedCollectionFile[] = "Dravik10.jmv";
inline constexpr int kOwnCollection = 0;
inline constexpr int kDistributedCollection = 1;
std::string CollectionFilePath(const std::string& folder, int variant);

// The message of an access-check error of a template to delete.
uint32_t DeleteErrorMessage(int error);

class TemplateViewerDialog : public KeptSizeDialog {
 public:
  static constexpr UINT kPlaceLabelId = 1001;
  static constexpr UINT kPlaceBoxId = 1013;
  static constexpr UINT kFolderTreeId = 1011;
  static constexpr UINT kViewerId = 1025;
  static constexpr UINT kFileNameLabelId = 1003;
  static constexpr UINT kFileNameId = 1017;
  static constexpr UINT kHeadingLabelId = 1004;
  static constexpr UINT kHeadingId = 1018;
  static constexpr UINT kUpdaterLabelId = 1005;
  static constexpr UINT kUpdaterId = 1006;
  static constexpr UINT kDateLabelId = 1008;
  static constexpr UINT kDateId = 1009;
  static constexpr UINT kClickTemplateId = 1012;
  static constexpr UINT kBackId = 10;
  static constexpr UINT kToolbarId = 202;
  static constexpr UINT kRefreshCommand = 40005;
  static constexpr UINT kDeleteCommand = 40006;
  static constexpr UINT kGridViewCommand = 40001;
  static constexpr UINT kEnlargedViewCommand = 40002;
  static constexpr UINT kPreviousCommand = 40003;
  static constexpr UINT kNextCommand = 40004;
  static constexpr uint16_t kRecordId = 201;

  TemplateViewerDialog(int mode, CFileViewerClient* client, CWnd* parent = nullptr);
  ~TemplateViewerDialog() override;

  // The folder (a trailing backslash is added).
  void SetFolder(const std::u16string& folder);
  // Save mode's proposals.
  void SetDefaults(const std::u16string& fileName, const std::u16string& heading);
  // Brings the folder's own collection up to date: 1 built, 0 nothing
  // done, -1 failed (reported).
  int RefreshCollection(const std::string& folder);

  const std::u16string& ResultPath() const { return resultPath_; }
  int ClickTemplate() const { return clickTemplate_; }
  bool Back() const { return back_; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_EVENTSINK_MAP()

 private:
  HWND Viewer() const;
  HWND Tree() const;
  bool CollectionNeedsUpdate(const std::string& folder);
  int BuildCollection(const std::string& folder);
  void ShowCollection(const std::string& folder);
  bool OpenCollectionFile(const std::string& folder, int variant);
  void CloseShownCollection();
  int DeleteTemplateFile(const std::string& path);

  bool SetUpFolderTree();
  bool SetUpToolbar();
  void SelectFolder(HTREEITEM item);
  void AddSubfolders(HTREEITEM item, const std::string& folder);
  std::string FolderOfItem(HTREEITEM item) const;
  void ShowTree(bool show);
  // The place box shows the folder's name.
  void ShowPlace(const std::string& folder);
  BOOL OnPlaceListOpening(DISPPARAMS* params);
  BOOL OnPlaceListClosed(DISPPARAMS* params);
  // Whether the message puts the dropped-down tree away.
  bool ClosesTree(const MSG& msg) const;
  void OnTreeNotify(const NMHDR& header);
  void OnViewerNotify(UINT code);
  void OnToolbarCommand(UINT command);
  void SetViewMode(bool enlarged);

  void FillFields();
  void UpdateButtons();
  int ItemCount() const;
  int CurrentItem() const;
  std::u16string ViewerText(UINT message) const;
  bool CheckOpen();
  bool CheckSave();
  void LayOut() override;
  void OnDestroy() override;

  int mode_;
  CFileViewerClient* client_;  // not owned
  std::string folder_;
  std::u16string resultPath_;
  std::u16string defaultFileName_;
  std::u16string defaultHeading_;
  int clickTemplate_ = 0;
  bool back_ = false;
  int collectionWritable_ = 0;
  int distributedShown_ = 0;
  bool enlarged_ = false;
  HIMAGELIST treeImages_ = nullptr;
  std::unique_ptr<CBxToolBarCtrl> toolbar_;
  CToolbarStringTips toolbarTips_;
  SIZE lastSize_{0, 0};
  NumbersRecord<7> record_{kRecordId};
};

}  // namespace core::filefront
