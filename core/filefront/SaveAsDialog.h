// CDocumentSaveDialog: the save dialog of a document. Beyond a path and a
// style it carries the heading, keyword, password and reference-only flag
// of the save, checks the chosen file (old styles need 8.3 names, an
// existing file is asked about) and saves once the user accepted a name.
// Its "詳細" button opens detail pane 310 (a drawing) or 311 (text).
// The partial saves (start modes 1743-1746) save through the workers of
// SaveVariants.h.
#pragma once

#include <cstdint>
#include <string>

#include "../commondialogs/FileDialog.h"
#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr UINT kSaveAsDialogId = 31036;
inline constexpr int32_t kSaveAsStartMode = 6;
inline constexpr int32_t kSaveSelectionMode = 1743;
inline constexpr int32_t kSavePageMode = 1744;
inline constexpr int32_t kSaveTextMode = 1745;
inline constexpr int32_t kSaveReferFigMode = 1746;
// The item id that names a dialog's own help context.
inline constexpr UINT kOwnHelpItem = 0xFFFF;
// The dialog's answer when the user cancelled.
inline constexpr int kSaveAsCancelled = 2;

// The text that stands for a password the document keeps unchanged.
inline constexpr char16_t kKeptPasswordPlaceholder[] = u"pw-keep.unchngd";
// The note beside the style list for the compressed styles.
inline constexpr char16_t kCompressNoteText[] = u"注) Dravik10以前では読込不可";
inline constexpr UINT kCompressNoteId = 1000;

// Messages of the checks of a chosen file.
inline constexpr uint32_t kShortNameBadCharacterMessage = 0x020310E9;
inline constexpr uint32_t kShortNameTooLongMessage = 0x02030AA9;
inline constexpr uint32_t kFileExistsQuestion = 0x020309E2;
inline constexpr uint32_t kOwnFileExistsQuestion = 0x02030A95;
inline constexpr uint32_t kOwnFileNotWritable = 0x02030A29;
inline constexpr uint32_t kReferenceOnlyQuestion = 0x0203092E;

// The state of the file a save dialog's accepted choice names: 0 a file
// still to be made (or none opened), -1 an existing file that may be
// written, -3 one that may not, other negatives the file layer's refusals.
int ChosenFileState(const FileDialogResult* result);
// The message that refuses a chosen file of the state; 0 for a state the
// dialogs either ask about (-1) or refuse without a message.
uint32_t RefusalMessageOfState(int fileState);

class CDocumentSaveDialog : public CBxFileDialog {
 public:
  // The document is not owned; null takes the current document at each use.
  explicit CDocumentSaveDialog(IScriptObject* document, const char* styleList = nullptr);
  ~CDocumentSaveDialog() override;

  int32_t startMode = kSaveAsStartMode;
  std::u16string fullPath;
  std::u16string chosenName;
  std::u16string styleName;
  std::u16string chosenFolder;
  std::u16string heading;
  std::u16string password;
  std::u16string keyword;
  std::u16string textCodeSet;
  BOOL hasPassword = 0;
  // Whether the document's file is protected: the password box starts
  // checked, and unchecking it takes the password away.
  BOOL hadPassword = 0;
  BOOL referenceOnly = 0;
  BOOL saveWorkspace = 1;
  int32_t savePlane = 1;
  BOOL saveUnusedReferFig = 1;
  BOOL remote = 0;
  BOOL keepPassword = 0;
  // The error code of the last save the dialog made (0 saved).
  uint32_t saveResult = 0;

  // The name as the name field holds it now.
  std::string TypedName() const { return NameFieldText(); }
  // Whether the caption is the embedded-copy one ("複製を保存").
  bool SavesACopyOfTheDocument() const;
  // Decides on the chosen file (the members above set from the results)
  // with its access state (0 writable, -1 existing, other negatives
  // refused): 1 accepts, 0 keeps the dialog open.
  int CheckChoice(int fileState);
  // Settles the password of an accepted choice: false when the password
  // confirmation was cancelled.
  bool SettlePassword();
  // Saves the accepted choice: 0 or the error code (reported).
  uint32_t SaveChoice();

 protected:
  void BeforeDoModal() override;
  BOOL OnInitDialog() override;
  void OnStyleChanged() override;
  void ArrangeControls() override;
  void BeforeNameFocus() override;
  int AcceptResult(FileDialogResult* result) override;
  void OnAccepted(FileDialogResult* result) override;

 private:
  IScriptObject* Document() const;
  void RefreshFormatNote();
  void PlaceFormatNote();

  IScriptObject* document_;
  HWND noteWindow_ = nullptr;
  CBxFileInfo* fileObject_ = nullptr;
};

// Runs the save-as dialog (template 31036) on the current document with
// the start mode and extra option flags: the dialog's answer (2 when
// cancelled) and whether it wrote a remote file.
struct SaveAsOutcome {
  int answer = kSaveAsCancelled;
  bool remote = false;
};
SaveAsOutcome RunSaveAsDialog(int32_t startMode, uint32_t optionFlags);

}  // namespace core
