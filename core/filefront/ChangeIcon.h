// The default icon of an OLE class, and the change-icon dialog (30997,
// "ｱｲｺﾝの変更") of an object shown as an icon: its start values and its
// window.
//
// The browse button (3007) chooses the file through ChooseOleFile, which
// answers "cancelled" until the file selection dialog is built.
#pragma once

#include <string>

#include "../framework/BxDialog.h"
#include "com/Guid.h"

namespace core {

inline constexpr int kChangeIconDialogId = 30997;
inline constexpr char16_t kChangeIconCaption[] = u"ｱｲｺﾝの変更";
// The icon source of objects without a class (packages).
inline constexpr char16_t kPackagerIconFile[] = u"packager.exe";
// The source of classes that name no icon of their own.
inline constexpr char16_t kOleFallbackIconFile[] = u"OLE2.DLL";

// The default icon source of clsid, by the OLE classes' icon-source rule
// (GetIconSource: its "DefaultIcon", the server of an OLE 1 class, else
// "OLE2.DLL" index 0); *path is allocated with the COM task allocator (the
// caller frees it with CoTaskMemFree). 1 when a source was given; 0, with
// nothing allocated, for the null class and missing outputs. classScan is
// the caller's class scan; the registry of classes is read directly.
int GetClassDefaultIcon(void* classScan, REFCLSID clsid, LPOLESTR* path, int* index);

// What the change-icon dialog's controls show.
struct ChangeIconControls {
  std::u16string fileName;      // 3003
  std::u16string iconListFile;  // 3004: the icons of this file,
  int iconListChoice = 0;       //       item 1 chosen
  std::u16string label;         // 3005
  std::u16string currentFile;   // 3008 ("現在(&C)")
  int currentIndex = 0;
  std::u16string defaultFile;  // 3009 ("ﾃﾞﾌｫﾙﾄ(&D)")
  int defaultIndex = 0;
  std::u16string previewFile;  // 3010: file, label and index
  std::u16string previewLabel;
  int previewIndex = 0;
};

// The object's class, current icon and label as the dialog receives them.
struct ChangeIconRequest {
  CLSID clsid{};
  std::u16string iconFile;
  int iconIndex = 0;
  std::u16string label;
};

// The dialog's set-up step: the default source (the null class: the
// packager's icon 0), the current and default icon displays, the preview,
// the icon list of the current file with item 1 chosen, the file name and
// the label.
ChangeIconControls SetUpChangeIconDialog(const ChangeIconRequest& request);

// The dialog's window from its template: opening shows the set-up step's
// values (the displays 3008, 3009 and 3010 through their properties 3 file,
// 4 index and 2 label; the icon list 3004 the icons of its file with the
// first chosen; the edits 3003 and 3005) and checks radio 3000. Radio 3000
// (3001) puts the current (default) icon into the preview, radio 3002 the
// list's file and chosen icon; an icon picked in the list goes into the
// preview while 3002 is checked. Leaving the file name edit 3003 lists the
// icons of its text; a change of the label edit 3005 sets the preview's
// label. Browsing (3007) offers icon files from the folder of the typed
// name; a chosen file that holds icons goes into the file name and the
// icon list (its first icon chosen), any other is refused with message
// 0x040102F0 and changes nothing. OK keeps the preview's icon file, index and label and ends with
// 1; Cancel ends with 2 and keeps the request's values. The icons the list extracted go with its
// items, at the latest with the dialog's window.
class CBxChangeIconDialog : public CBxDialog {
 public:
  static constexpr UINT kTemplateId = kChangeIconDialogId;
  explicit CBxChangeIconDialog(const ChangeIconRequest& request, CWnd* parent = nullptr);

  // The dialog's answer: the request's values until OK.
  const std::u16string& GetIconFile() const { return request_.iconFile; }
  int GetIconIndex() const { return request_.iconIndex; }
  const std::u16string& GetLabel() const { return request_.label; }
  // What the controls show: the set-up step's values, the preview as the
  // radios, the icon list's picks and the label edit changed it.
  const ChangeIconControls& Controls() const { return controls_; }

  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  DECLARE_EVENTSINK_MAP()

 private:
  // The icon list's event 1: the 1-based number of the icon picked.
  BOOL OnIconPicked(DISPPARAMS* params);
  // The preview takes the icon list's file and chosen icon.
  void PreviewListIcon(int number);
  void ShowPreview();
  void BrowseForIconFile();
  // The icon list shows the file's icons with the first one chosen.
  void ListIconsOf(const std::u16string& file);
  void SetDisplay(UINT id, const std::u16string& file, int index, const std::u16string* label);

  ChangeIconRequest request_;
  ChangeIconControls controls_;
};

}  // namespace core
