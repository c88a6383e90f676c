// The default icon of an OLE class, and the start values of the change-icon
// dialog (30997, "ｱｲｺﾝの変更") of an object shown as an icon.
//
// Not built yet: the dialog's window, its icon list drawn from the file's
// icons and its browse button; the set-up step fills the values each
// control shows, which the dialog's window takes when it exists.
#pragma once

#include <string>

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

}  // namespace core
