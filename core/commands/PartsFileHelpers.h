// Helpers the parts dialogs and palettes share around parts library files
// and the outside parts control that shows them: the history of recently
// used parts files and the combo boxes that list it, the conversion of
// parts files of older kinds, a file's information, the control's errors,
// and texts fitted into labels.
//
// Paths are Windows paths; two paths name the same file when their
// multibyte texts are equal without regard to case. Label texts are
// multibyte (code page 932): a byte above 128 and below 160, or above 223
// and at most 252, starts a two-byte character, which is kept whole.
#pragma once

#include <cstdint>
#include <string>

#include "../app/ApplicationSettings.h"
#include "../proxies/AxControlWrapper.h"

namespace core {

// The parts control's codes of a parts file that is missing or cannot be
// read, and the message each is shown as.
inline constexpr uint32_t kPartsFileNotFound = 0x02010E9B;
inline constexpr uint32_t kPartsFileNotFoundMessage = 0x02010E9D;
inline constexpr uint32_t kPartsFileUnreadable = 0x02010E9C;
inline constexpr uint32_t kPartsFileNotWritten = 0x02010F86;
// The questions of the conversion of an old parts file: convert into the
// new name (PLACE01), overwrite the existing new file, delete the old one;
// the old file was not deleted; the parts file to convert does not exist.
inline constexpr uint32_t kConvertPartsFileQuestion = 0x02030CA1;
inline constexpr uint32_t kOverwritePartsFileQuestion = 0x02030CA2;
inline constexpr uint32_t kDeleteOldPartsFileQuestion = 0x02030CA3;
inline constexpr uint32_t kOldPartsFileNotDeleted = 0x02030B87;
inline constexpr uint32_t kPartsFileToConvertMissing = 0x02020CD3;
inline constexpr size_t kPartsFileHistorySize = kPartsFileTexts;

// Shows a parts control error: 0x02010E9B and 0x02010E9D as 0x02010E9D,
// 0x02010E9C and 0x02010F86 as 0x02010E9C, any other code as itself;
// nothing for 0 or when quiet. Answers code.
uint32_t ReportPartsError(uint32_t code, bool quiet);

// Puts path at the front of the history (the same file further back
// taken out, at most ten entries kept), deletes the combo box's entry at
// the old place of path (the tenth when it was not there) when the combo
// holds that many, inserts path as its first entry, shows path's file
// name in its edit field, saves the history and shows path in the open
// parts dialog 206. Unless applied, the
// controls are first switched to path (property 1), and nothing changes
// when the first control already shows that file: 0 then, else 1. combo,
// control and second may be null.
int AddToPartsFileHistory(const char16_t* path, PartsFileTexts& history, HWND combo,
                          CBWparts* control, CBWparts* second, bool applied);
// Makes path the current parts file: with the parts palette open, as
// AddToPartsFileHistory on the palette's own history, combo box and
// control (not applied), the control redrawn; else the saved history with
// path moved to the front. The open parts dialog 206 shows path in its
// file combo box. 1.
int SetCurrentPartsFile(const char16_t* path);
// With the parts palette open: its history loaded again, its combo box
// listing every entry, and its control switched to the first entry (as
// AddToPartsFileHistory, not applied) and redrawn. Nothing otherwise.
void RefillPartsFileList();
// Takes path out of the history (the entries behind it move up, the freed
// slots at the end are empty) and saves it.
void RemovePathFromHistory(const char16_t* path, PartsFileTexts& history);
// Loads the history and lists its entries in the combo box; an empty
// history starts with the default parts file of the install folder
// "Parts" (map: the map variant). The first entry is put on the controls
// and its file name shown in the combo's edit field. When that file does
// not exist, 0x02010E9D is reported, the controls get the empty path and
// 0 is answered (the history keeps the entry); else 1.
int InitPartsFileCombo(PartsFileTexts& history, HWND combo, CBWparts* control, CBWparts* second,
                       bool map);
// Converts the control's file when it is of an old kind ("pa3", "pt3",
// "pts", "prt", "pst") into a ".ptm" file of the same title beside it,
// after the user agreed (and agreed to overwrite an existing one), then
// offers to delete the old file. 1 converted (newPath names the new file)
// or nothing to convert (newPath empty); 0 when the file is missing, the
// user refused or the control failed.
int ConvertOldPartsFile(CBWparts& control, std::u16string& newPath);

// What ReadPartsFileInfo reads of the control's file.
struct PartsFileInfo {
  std::u16string path;
  std::u16string title;
  // 2 for format index 0, 1 for 1 to 4, 0 for 5.
  uint32_t kind = 0;
};
// 1 with info filled; 0 when the file does not exist (0x02010E9B
// reported), the control cannot read it (its error reported through
// ReportPartsError), or the control fails or knows no format index of 0
// to 5.
int ReadPartsFileInfo(CBWparts& control, PartsFileInfo& info);

// The file-name part of path; empty when path has none.
std::u16string GetFileNameText(const std::u16string& path);
// Fits text into the width of rect as the window's 9-point label font
// shows it: a text that does not fit is cut at the first character
// boundary at or after three bytes before the bytes that fit, and "..."
// appended; then every "&" is doubled so that the label shows it.
void AbbreviateLabelText(HWND window, const RECT& rect, std::string& text);
// Shows a part (mode 1) or reference figure (other modes) by number: with
// read, number is the control's current part (property 56), else the
// current part becomes number. The number goes into numberEdit, the
// part's name (mode 1, the control's) or the reference figure's origin
// name (the edit setup's) into nameLabel, and mirror shows the same part.
// The number; -1 on a control error (reported). Each window or control
// may be null.
int32_t ShowPartNumber(int32_t mode, CBWparts& control, HWND nameLabel, CBWparts* mirror,
                       HWND numberEdit, bool read, int32_t number);
// Renames part number (mode 1, through the control, redrawn when asked)
// or reference figure number (other modes, the edit setup's "RefFigNo"
// and "RefFigName" and component method 2063). 0 done; a part's control
// error code (reported); for a reference figure the component's error is
// reported and -2 answered for 0x02020D7F, else -1.
int32_t RenamePartOrRefFigure(int32_t mode, int32_t number, const char16_t* name, CBWparts& control,
                              bool redraw);
// Sets text (at most 260 bytes) with every "&" doubled as the window text
// of control.
void SetLabelTextEscaped(HWND control, const std::string& text);

}  // namespace core
