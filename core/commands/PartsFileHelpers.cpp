/*
 * Keeps the history of parts files in step between the stored list, the combo box and the parts
 * controls, and converts, describes, numbers and renames what those files hold. A file made
 * current goes through MovedToFront, which puts it first and tells which combo item to drop; the
 * new order is then stored. The history routines compare paths through SamePartsFile, so they
 * agree on what a duplicate is. Errors the parts control returns by code are shown through
 * ReportPartsError. Label texts are handled as double-byte strings, stepping by whole characters
 * where they are measured, cut or escaped.
 */
#include "PartsFileHelpers.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/MacroCalls.h"
#include "../app/StatusElements.h"
#include "../app/SystemHelpers.h"
#include "../dialogs/CommandDialogs.h"
#include "../dialogs/FactoryDialogs.h"
#include "../proxies/WellKnownProxies.h"
#include "DocumentCommands.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace core {

namespace {

struct PartsErrorMessage {
  uint32_t code;
  uint32_t message;
};
// A code without a row here is shown under its own number.
constexpr PartsErrorMessage kPartsErrorMessages[] = {
    {kPartsFileNotFound, kPartsFileNotFoundMessage},
    {kPartsFileNotFoundMessage, kPartsFileNotFoundMessage},
    {kPartsFileUnreadable, kPartsFileUnreadable},
    {kPartsFileNotWritten, kPartsFileUnreadable},
};

constexpr char16_t kPartsFolderValue[] = u"Parts";
constexpr char16_t kDefaultMapPartsFile[] = u"地図\\地図ｲﾗｽﾄ2.ptm";
constexpr char16_t kDefaultPartsFile[] = u"ｵﾌｨｽ\\ﾋﾞｼﾞﾈｽﾋﾟｸﾄ.ptm";
// Lower case and without the dot, because they are compared with an extension that FoldedBytes has
// already folded.
constexpr std::string_view kOldPartsExtensions[] = {"pa3", "pt3", "pts", "prt", "pst"};
constexpr char16_t kCurrentPartsExtension[] = u".ptm";
constexpr char16_t kDeleteFileFunction[] = u"DeleteFile";
constexpr int kAnswerYes = 5;
constexpr UINT kQuestionFlags = 1;
// The format indexes the control knows, and the kind each is.
constexpr uint32_t kFormatKinds[] = {2, 1, 1, 1, 1, 0};
constexpr LONG kFileCheckFailed = -1;
// The label font: 9 points of the given face, Japanese character set.
constexpr int kLabelFontPoints = 9;
constexpr BYTE kLabelFontCharSet = 128;
constexpr BYTE kLabelFontQuality = 2;
constexpr char16_t kLabelFontFace[] = u"ＭＳ Ｐゴシック";
// Bytes given up to make room for the ellipsis, which is three bytes long itself.
constexpr size_t kCutMargin = 3;
constexpr char kEllipsis[] = "...";
constexpr size_t kLabelTextLimit = 260;
constexpr int32_t kPartsMode = 1;
constexpr int32_t kRenameRefFigureMethod = 2063;
constexpr uint32_t kRefFigureNameRefused = 0x02020D7F;
constexpr LONG kRedrawAll = 0;

std::u16string PartNumberText(int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// Only A to Z are folded; other letters keep their case. A path that cannot be converted gives an
// empty string.
std::string FoldedBytes(std::u16string_view path) {
  std::string bytes = win::WideToAnsi(path).value_or(std::string());
  for (char& c : bytes) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return bytes;
}

bool SamePartsFile(std::u16string_view a, std::u16string_view b) {
  return FoldedBytes(a) == FoldedBytes(b);
}

// The Shift-JIS lead bytes, 0x81 to 0x9F and 0xE0 to 0xFC. The half-width katakana between the two
// ranges count as single bytes.
bool IsLeadByte(uint8_t byte) { return (byte > 128 && byte < 160) || (byte > 223 && byte <= 252); }

// The length of the character at i, never past the end of text.
size_t CharLength(std::string_view text, size_t i) {
  return IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// A path with no Linux counterpart counts as missing, and so does a folder. The error_code form
// keeps the file system check from throwing.
bool FileExists(std::u16string_view path) {
  const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
  std::error_code error;
  return linux && std::filesystem::is_regular_file(*linux, error);
}

// The history with path first and the other entries in their order, at
// most ten; place is path's 1-based place in the old history (10 when it
// was not there).
PartsFileTexts MovedToFront(const char16_t* path, const PartsFileTexts& history, size_t& place) {
  PartsFileTexts moved;
  moved[0].SetText(path);
  place = kPartsFileHistorySize;
  // With the history A, B, C and the path B the result is B, A, C and place is 2. A new path in a
  // full history pushes the tenth entry out, since next has then reached the end.
  size_t next = 1;
  for (size_t i = 0; i < history.size(); ++i) {
    if (SamePartsFile(history[i].View(), path)) {
      place = i + 1;
      continue;
    }
    if (next < moved.size()) moved[next++] = history[i];
  }
  return moved;
}

CPartsWindow* OpenPartsPalette() {
  // The cast gives null both when no such window is open and when the window is of another type.
  return dynamic_cast<CPartsWindow*>(FindDialogWindow(kPartsPaletteWindowId));
}

// The parts dialog 206, while it is open, shows the parts file made
// current in its file combo box.
void ShowInPartsMacroDialog(const char16_t* path) {
  if (auto* dialog = dynamic_cast<CPartsMacroDialog*>(FindDialogWindow(kPartsMacroDialogId))) {
    dialog->ShowPartsFile(path);
  }
}

void ShowFileNameInCombo(HWND combo, const std::u16string& path) {
  if (combo) SetWindowTextW(combo, GetFileNameText(path).c_str());
}

// The place text travels in a record under the key PLACE01; without one the question gets no
// record at all.
int Ask(uint32_t code, const char16_t* place) {
  if (!place) return ReportError(code, kQuestionFlags, nullptr);
  shared::OwnedScriptValue info;
  info.InitRecord();
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(u"PLACE01");
  const shared::ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&info, shared::ScriptArg::InitWideString(place), 1, keys);
  return ReportError(code, kQuestionFlags, &info);
}

// Windows labels take a single & as the mark of an underlined shortcut letter, so A&B has to be
// passed as A&&B to appear as written.
std::string EscapeAmpersands(std::string_view text) {
  std::string escaped;
  for (size_t i = 0; i < text.size();) {
    const size_t length = CharLength(text, i);
    if (length == 1 && text[i] == '&') escaped += '&';
    escaped.append(text.substr(i, length));
    i += length;
  }
  return escaped;
}

// How many bytes of text, in whole characters, fit width in dc.
size_t FittingBytes(HDC dc, const std::string& text, int width) {
  // Measures the whole prefix again after each character rather than adding up single widths. The
  // answer is the end of the last prefix that fits, 0 when not even the first character does.
  size_t fitting = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t end = i + CharLength(text, i);
    const std::u16string shown =
        win::AnsiToWide(std::string_view(text).substr(0, end)).value_or(u"");
    SIZE extent{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    if (extent.cx > width) break;
    fitting = end;
    i = end;
  }
  return fitting;
}

}  // namespace

uint32_t ReportPartsError(uint32_t code, bool quiet) {
  if (code == 0 || quiet) return code;
  uint32_t message = code;
  for (const PartsErrorMessage& entry : kPartsErrorMessages) {
    if (entry.code == code) message = entry.message;
  }
  ReportError(message, 0, nullptr);
  // Returns the code it was given, not the message shown, so callers can pass the control's own
  // error on.
  return code;
}

int AddToPartsFileHistory(const char16_t* path, PartsFileTexts& history, HWND combo,
                          CBWparts* control, CBWparts* second, bool applied) {
  // applied means the controls already hold the path. Otherwise a control that already shows this
  // file ends the call with 0, before the history, the combo box or the stored list is touched.
  if (!applied) {
    if (control && SamePartsFile(control->GetText1().str(), path)) return 0;
    if (control) control->SetText1(path);
    if (second) second->SetText1(path);
  }
  size_t place = 0;
  PartsFileTexts moved = MovedToFront(path, history, place);
  if (combo) {
    // The combo box still lists the old history, so item place - 1 is the path's old entry. With
    // three items and the path second, item 1 goes and the path returns at 0. A new path has place
    // 10, so an item is dropped only from a list that already has ten.
    if (SendMessageW(combo, CB_GETCOUNT, 0, 0) >= static_cast<LRESULT>(place)) {
      SendMessageW(combo, CB_DELETESTRING, place - 1, 0);
    }
    SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(path));
  }
  // The path is still used below, after the history has been overwritten, so it must not point
  // into one of the history's entries.
  history = moved;
  ShowFileNameInCombo(combo, path);
  SetPartsFileList(history);
  ShowInPartsMacroDialog(path);
  return 1;
}

int SetCurrentPartsFile(const char16_t* path) {
  if (CPartsWindow* palette = OpenPartsPalette()) {
    CBWparts* control = palette->PartsControl();
    AddToPartsFileHistory(path, palette->FileHistory(), palette->FileCombo(), control, nullptr,
                          false);
    // Sent even when the call above answered 0, so the control is refreshed for a file it already
    // had.
    if (control) control->Method29(kRedrawAll);
  } else {
    PartsFileTexts history;
    GetPartsFileList(history);
    size_t place = 0;
    SetPartsFileList(MovedToFront(path, history, place));
  }
  // Needed here as well, because AddToPartsFileHistory may return early and the branch without a
  // palette never tells the dialog.
  ShowInPartsMacroDialog(path);
  return 1;
}

void RefillPartsFileList() {
  CPartsWindow* palette = OpenPartsPalette();
  if (!palette) return;
  PartsFileTexts& history = palette->FileHistory();
  GetPartsFileList(history);
  HWND combo = palette->FileCombo();
  if (combo) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const shared::CScriptString& entry : history) {
      if (entry.Length() != 0) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.Text()));
      }
    }
  }
  CBWparts* control = palette->PartsControl();
  // An own copy, since AddToPartsFileHistory replaces the history while still using the path.
  const std::u16string first(history[0].View());
  // If the control already shows the first entry this changes nothing. Otherwise the entry has
  // place 1, so it is taken out and put back at the top and the order stays the same.
  AddToPartsFileHistory(first.c_str(), history, combo, control, nullptr, false);
  if (control) control->Method29(kRedrawAll);
}

void RemovePathFromHistory(const char16_t* path, PartsFileTexts& history) {
  PartsFileTexts kept;
  size_t next = 0;
  for (const shared::CScriptString& entry : history) {
    // The remaining entries close up and the freed places at the end stay empty. The combo box is
    // not changed here; RefillPartsFileList rebuilds it from the stored list.
    if (!SamePartsFile(entry.View(), path)) kept[next++] = entry;
  }
  history = kept;
  SetPartsFileList(history);
}

int InitPartsFileCombo(PartsFileTexts& history, HWND combo, CBWparts* control, CBWparts* second,
                       bool map) {
  GetPartsFileList(history);
  // An empty first entry stands for an empty history; only then is a default file put in and
  // stored.
  if (history[0].Length() != 0) {
    for (const shared::CScriptString& entry : history) {
      if (combo && entry.Length() != 0) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.Text()));
      }
    }
  } else {
    shared::CScriptString folder;
    GetInstallFolderPath(shared::CScriptString(kPartsFolderValue), folder);
    std::u16string first(folder.View());
    if (!first.empty() && first.back() != u'\\') first += u'\\';
    first += map ? kDefaultMapPartsFile : kDefaultPartsFile;
    history[0].SetText(first.c_str());
    if (combo) SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(first.c_str()));
    SetPartsFileList(history);
  }
  std::u16string chosen(history[0].View());
  int result = 1;
  // A missing file empties the controls and makes the answer 0, but its entry stays in the history
  // and in the combo box list.
  if (!FileExists(chosen)) {
    ReportError(kPartsFileNotFoundMessage, 0, nullptr);
    chosen.clear();
    result = 0;
  }
  if (control) control->SetText1(chosen.c_str());
  if (second) second->SetText1(chosen.c_str());
  ShowFileNameInCombo(combo, chosen);
  SetPartsFileList(history);
  return result;
}

int ConvertOldPartsFile(CBWparts& control, std::u16string& newPath) {
  // Tells the two kinds of success apart: 1 with an empty newPath means there was nothing to
  // convert, 1 with a path means a converted file. 0 stands for a missing file, a refused question
  // or a failed conversion.
  newPath.clear();
  const std::u16string path = control.GetText1().str();
  if (!FileExists(path)) {
    ReportError(kPartsFileToConvertMissing, 0, nullptr);
    return 0;
  }
  const size_t dot = path.rfind(u'.');
  const size_t slash = path.find_last_of(u"\\/");
  // A dot in front of the last slash belongs to a folder: C:\v1.2\parts has no extension.
  const bool hasExtension =
      dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
  const std::string extension = hasExtension ? FoldedBytes(path.substr(dot + 1)) : std::string();
  if (std::find(std::begin(kOldPartsExtensions), std::end(kOldPartsExtensions), extension) ==
      std::end(kOldPartsExtensions)) {
    return 1;
  }
  const size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  // Only a path with one of the old extensions gets this far, so dot is valid and lies after
  // nameStart. C:\a\b.PT3 gives b.ptm and the target C:\a\b.ptm.
  const std::u16string newName =
      path.substr(nameStart, dot - nameStart) + std::u16string(kCurrentPartsExtension);
  const std::u16string target = path.substr(0, nameStart) + newName;
  if (Ask(kConvertPartsFileQuestion, newName.c_str()) != kAnswerYes) return 0;
  if (FileExists(target) && Ask(kOverwritePartsFileQuestion, nullptr) != kAnswerYes) return 0;
  {
    // The block ends the busy object's life before the next question is asked.
    const CBusyState busy;
    LONG error = 0;
    control.Method76(&error, path.c_str());
    if (error != 0) {
      // Returning here skips the delete question, so a failed conversion never costs the user the
      // old file.
      ReportPartsError(static_cast<uint32_t>(error), false);
      return 0;
    }
  }
  if (Ask(kDeleteOldPartsFileQuestion, nullptr) == kAnswerYes) {
    shared::OwnedScriptValue deleted;
    RunLibraryFunction(kDeleteFileFunction, {shared::ScriptArg::InitWideString(path.c_str())},
                       &deleted);
    // A failed delete is only reported; the conversion still counts and newPath is set.
    if (!deleted.ToBoolean()) ReportError(kOldPartsFileNotDeleted, 0, nullptr);
  }
  newPath = target;
  return 1;
}

int ReadPartsFileInfo(CBWparts& control, PartsFileInfo& info) {
  // Cleared first, but filled step by step: after a 0 the path and title may already be set, while
  // the kind counts only with the answer 1.
  info = PartsFileInfo{};
  const std::u16string path = control.GetText1().str();
  if (!FileExists(path)) {
    ReportError(kPartsFileNotFound, 0, nullptr);
    return 0;
  }
  info.path = path;
  LONG error = 0;
  info.title = control.GetText53(&error).str();
  if (error != 0) {
    // A file that exists but cannot be read (cut short, say) is told to
    // the user, not taken silently as no parts file.
    ReportPartsError(static_cast<uint32_t>(error), false);
    return 0;
  }
  if (control.Method49(path.c_str()) == kFileCheckFailed) return 0;
  const LONG index = control.GetLong59(&error, path.c_str());
  // The sign is tested before the cast, which would turn a negative index into a huge one. Indexes
  // 0 to 5 remain; 0 gives kind 2 and 5 gives kind 0.
  if (error != 0 || index < 0 || static_cast<size_t>(index) >= std::size(kFormatKinds)) return 0;
  info.kind = kFormatKinds[index];
  return 1;
}

// Both kinds of slash separate. A path that ends in one gives an empty name.
std::u16string GetFileNameText(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

void AbbreviateLabelText(HWND window, const RECT& rect, std::string& text) {
  HDC dc = GetDC(window);
  // Points to pixels at 72 points to the inch: 9 points are 12 pixels at 96 dpi and 15 at 120.
  const int height = kLabelFontPoints * GetDeviceCaps(dc, LOGPIXELSY) / 72;
  HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, kLabelFontCharSet, 0, 0,
                           kLabelFontQuality, 0, kLabelFontFace);
  HGDIOBJ old = SelectObject(dc, font);
  const size_t fitting = FittingBytes(dc, text, rect.right - rect.left);
  // The old font goes back first, because a font must not be deleted while it is selected in a
  // device context.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(window, dc);
  if (fitting < text.size()) {
    // The cut moves up to the next whole character. If six double-byte characters fit, fitting is
    // 12 and from is 9, so cut stops at 10 and five characters stay before the ellipsis. With
    // three bytes or fewer fitting, only the ellipsis is left.
    const size_t from = fitting > kCutMargin ? fitting - kCutMargin : 0;
    size_t cut = 0;
    while (cut < from) cut += CharLength(text, cut);
    text = text.substr(0, cut) + kEllipsis;
  }
  // Escaped last, so the doubled ampersands neither count in the measured width nor get split by
  // the cut.
  text = EscapeAmpersands(text);
}

int32_t ShowPartNumber(int32_t mode, CBWparts& control, HWND nameLabel, CBWparts* mirror,
                       HWND numberEdit, bool read, int32_t number) {
  LONG error = 0;
  // When reading, the number passed in is ignored and replaced by the control's. An error in
  // either direction answers -1 before any window is changed.
  if (read) {
    number = control.GetLong56(&error);
  } else {
    control.SetLong56(&error, number);
  }
  if (error != 0) {
    ReportPartsError(static_cast<uint32_t>(error), false);
    return -1;
  }
  if (numberEdit) SetWindowTextW(numberEdit, PartNumberText(number).c_str());
  if (nameLabel) {
    std::u16string name;
    if (mode == kPartsMode) {
      name = control.GetPartName71(&error, number).str();
    } else {
      const CEditSetupProxy setup;
      name = std::u16string(setup.GetRefOriginName(static_cast<int16_t>(number)).View());
    }
    // Goes through ANSI because the escaping works on bytes; a name that cannot be converted shows
    // as an empty label.
    SetLabelTextEscaped(nameLabel, win::WideToAnsi(name).value_or(std::string()));
  }
  if (mirror) mirror->SetLong56(&error, number);
  return number;
}

int32_t RenamePartOrRefFigure(int32_t mode, int32_t number, const char16_t* name, CBWparts& control,
                              bool redraw) {
  // The two modes fail differently: here the control's own error code comes back, below -2 or -1;
  // 0 is success in both.
  if (mode == kPartsMode) {
    LONG error = 0;
    control.Method32(&error, static_cast<short>(number), name);
    if (error != 0)
      return static_cast<int32_t>(ReportPartsError(static_cast<uint32_t>(error), false));
    if (redraw) control.Method29(0);
    return 0;
  }
  try {
    const CEditSetupProxy setup;
    // The command is called with its number alone, so the figure's number and new name have to be
    // in the edit set-up before it runs.
    setup.SetRefFigNo(static_cast<int16_t>(number));
    setup.SetRefFigName(name);
    ExecuteCommandNumber(kRenameRefFigureMethod);
  } catch (...) {
    const int32_t code = ErrorCodeFromException(std::current_exception());
    ReportError(static_cast<uint32_t>(code), 0, nullptr);
    // -2 lets the caller tell a refused name from other errors; the message has been shown in both
    // cases.
    return static_cast<uint32_t>(code) == kRefFigureNameRefused ? -2 : -1;
  }
  return 0;
}

void SetLabelTextEscaped(HWND control, const std::string& text) {
  // The limit counts bytes before escaping, so doubled ampersands can make the text that is set
  // longer than 260.
  const std::string escaped =
      EscapeAmpersands(std::string_view(text).substr(0, std::min(text.size(), kLabelTextLimit)));
  SetWindowTextW(control, win::AnsiToWide(escaped).value_or(u"").c_str());
}

}  // namespace core
