/*
 * Carries out the dimension-line and guidepost commands: starting an input mode, running the
 * settings dialogs and answering the component's request for a typed value. State lives in the
 * component's attribute sets, reached through setup proxies: the current set for new figures, the
 * change set for existing ones and the picked set for a figure the user pointed at. A dialog
 * runner first settles a mode from origin and selection, then runs the dialog, then either
 * transfers the values or starts a pick. Status-bar captions are read from the current setup, so
 * they are refreshed after the setup has been written.
 */
#include "DimensionLineCommands.h"

#include <string>
#include <string_view>

#include "../app/ApplicationSettings.h"
#include "../app/DialogManager.h"
#include "../app/EditModeTable.h"
#include "../app/ModeToolboxes.h"
#include "../app/PaletteWindows.h"
#include "../app/StatusElements.h"
#include "../app/StdFunctionWait.h"
#include "../dialogs/DimensionLineDialog.h"
#include "../dialogs/DimensionTextDialog.h"
#include "../dialogs/GuidepostDialog.h"
#include "../proxies/MLineSetupProxy.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/SelectionProxies.h"
#include "CommandEvents.h"
#include "DialogRunners.h"
#include "DimensionLineTransfer.h"
#include "DocumentCommands.h"
#include "HelpContext.h"
#include "StartupCommands.h"

namespace core {

namespace {

constexpr char16_t kDimensionModeElement[] = u"InputMode";
constexpr char16_t kStyleKey[] = u"Func1_1";
constexpr char16_t kValueEntryKey[] = u"Func1_2";

constexpr int32_t kStartDimensionLineMethod = 4014;
constexpr int32_t kDimensionValueChangeMethod = 710;
constexpr int32_t kPickDimensionLineMethod = 2046;
constexpr int32_t kPickChangedDimensionLineMethod = 2047;
constexpr int32_t kPickGuidepostMethod = 2089;
constexpr int32_t kApplyGuidepostChangeMethod = 6103;

// The settings command, whose palettes stay disabled while a pick runs and
// which is the help topic meanwhile.
constexpr uint32_t kDimensionLineSettingsCommand = 1716;
// A dialog reopened after the pick of a figure; the commands pass 4.
constexpr int32_t kPickReopen = 1;
// The runners compare the origin with kPickReopen alone, so this value just has to differ from 1;
// it makes them look at the selection.
constexpr int32_t kCommandOrigin = 4;
constexpr int32_t kTextEntered = 1;

// The edit modes of the dimension-line kinds 1-16 and of the guidepost.
constexpr int32_t kFirstDimensionLineMode = 250;
constexpr int32_t kLastDimensionLineMode = 265;
constexpr int32_t kGuidepostMode = 266;

// One kind of dimension line: its command and its mode's name.
struct DimensionLineKind {
  int16_t kind;
  uint32_t command;
  const char16_t* name;
};
// Searched by command to start a mode and by kind to name it, so neither column may hold a number
// twice.
constexpr DimensionLineKind kKinds[] = {
    {1, 1720, u"水平寸法線"},      {2, 1727, u"垂直寸法線"},      {3, 1723, u"斜め寸法線"},
    {4, 1719, u"距離寸法線"},      {5, 2368, u"直列水平寸法線"},  {6, 2369, u"直列垂直寸法線"},
    {7, 2370, u"直列斜め寸法線"},  {8, 2371, u"面取寸法線"},      {9, 1721, u"並列水平寸法線"},
    {10, 1728, u"並列垂直寸法線"}, {11, 1724, u"並列斜め寸法線"}, {12, 1722, u"引出寸法線"},
    {13, 1718, u"直径寸法線"},     {14, 1725, u"半径寸法線"},     {15, 1717, u"角度寸法線"},
    {16, 1726, u"弧寸法線"},       {17, 3541, u"道しるべ"}};

// The measuring style 1-3 and the value entry 0-1 as the keys show
// them.
constexpr const char16_t* kStyleTexts[] = {u"１辺", u"２辺", u"任意"};
constexpr const char16_t* kValueEntryTexts[] = {u"自動", u"手動"};
constexpr int16_t kFirstStyle = 1;
constexpr int16_t kLastStyle = 3;

// Styles count from 1, the array from 0: style 2 reads kStyleTexts[1], "２辺". A style outside 1-3
// gives an empty caption instead of an index outside the array.
const char16_t* StyleText(int16_t style) {
  if (style < kFirstStyle || style > kLastStyle) return u"";
  return kStyleTexts[style - kFirstStyle];
}
const char16_t* ValueEntryText(int16_t entry) {
  if (entry < 0 || entry > 1) return u"";
  return kValueEntryTexts[entry];
}

// The axis swap of command 2788: horizontal and vertical of the plain,
// series and parallel dimension lines.
constexpr struct {
  int32_t from;
  int32_t to;
} kAxisSwaps[] = {{250, 253}, {251, 254}, {252, 255}, {253, 250}, {254, 251}, {255, 252}};

// Decides which attribute set receives the dialog's values and which pick method runs, so a new
// change mode has to be added here as well.
bool IsChangeMode(int16_t mode) {
  return mode == kDimensionLineChange || mode == kDimensionLinePickedChange;
}

// The caller's change argument carries the kind of dialog across the pick, since the dialog object
// that started it is gone by then.
int16_t ReopenMode(int32_t change) {
  return change != 0 ? kDimensionLinePickedChange : kDimensionLinePickedDefaults;
}

// What the dialogs do after "取得(&G)": the component's pick mode runs
// while the palettes of the settings command are disabled; a waiting
// standard-function macro is told the command went on. Answers 1.
int StartPick(int32_t method) {
  // The callers put the IDOK answered here in place of the dialog's pick result, so a started pick
  // counts as done for the command.
  ExecuteCommandNumber(method);
  SetPaletteWindowsEnabled(kDimensionLineSettingsCommand, 1);
  SetCurrentHelpId(static_cast<int32_t>(kDimensionLineSettingsCommand));
  ReportStdFunctionResult(1);
  return IDOK;
}

// Answers a string of its own, because text and the view into it end with this function.
std::u16string AnswerText(const shared::ScriptValue& value) {
  shared::CScriptString text;
  value.ToScriptString(text);
  return std::u16string(text.View());
}

// The guidepost change: the text, the details or their no-change values,
// and the fixed guidepost geometry, then method 6103.
void ApplyGuidepostChange(CGuidepostDialog& dialog) {
  // Fills the change set in layers whose order matters: text, then details, then the fixed
  // geometry, which overwrites what the details' standard and symbol pages may have written to the
  // same properties.
  const CMLineSetupProxy setup(kChangeAttributeSet);
  const bool textOn = dialog.m_textOn != 0;
  const bool detail = dialog.m_detail != 0;
  // The text is sent only when its box is on; SetReturnChgMValue gets the flag in both cases.
  if (textOn) {
    setup.SetAutoValue(int16_t{kTextEntered});
    setup.SetAutoValueChar(dialog.m_text.Text());
  }
  setup.SetReturnChgMValue(textOn);
  if (detail) {
    // The dialog's settings have guidepost at 1, so this call leaves out its own change method and
    // the one at the end of this function is the only one to run.
    ApplyDimensionLineSettings(dialog.m_settings.m_values, kChangeAttributeSet);
  } else {
    // Without details each of these attributes gets its no-change value: -1 for numbers and the
    // missing argument for the two fonts. Skipping them would leave whatever an earlier change had
    // put into the set.
    constexpr int16_t kNoChange = -1;
    constexpr double kNoChangeReal = -1.0;
    setup.SetKanjiFont(shared::GetMissingArg());
    setup.SetAlphabetFont(shared::GetMissingArg());
    setup.SetCharSize(kNoChangeReal);
    setup.SetArrowMode(kNoChange);
    setup.SetArrowType(kNoChange);
    setup.SetArrowLength(kNoChangeReal);
    setup.SetDotSize(kNoChangeReal);
    setup.SetArrowAngle1(kNoChangeReal);
    setup.SetArrowAngle2(kNoChangeReal);
    setup.SetLineKind(kNoChange);
    setup.SetLineSize(kNoChange);
    setup.SetLineColor(int32_t{kNoChange});
    setup.SetCharColor(int32_t{kNoChange});
    setup.SetCharPermeate(kNoChange);
    setup.SetCharHDouble(kNoChange);
    setup.SetCharVDouble(kNoChange);
    setup.SetCharItalic(kNoChange);
    setup.SetCharBold(kNoChange);
    setup.SetCharDecoColor(int32_t{kNoChange});
    setup.SetCharUnderLine(kNoChange);
    setup.SetCharStrikeThrough(kNoChange);
    setup.SetCharBorder(kNoChange);
  }
  // With neither text nor details chosen this one length is left alone, while the geometry below
  // is written all the same.
  if (textOn || detail) setup.SetAdditionalLineSpace(1.0);
  // A guidepost's shape is fixed whatever the settings say.
  setup.SetMeasureLineHeight(10.0);
  setup.SetMeasureLineSpace(6.0);
  setup.SetCharSpace(0.5);
  setup.SetExtendAdditionalLine(2.0);
  setup.SetOuterLine(6.0);
  setup.SetDragLine(3.0);
  setup.SetCharLinesSpace(0.0);
  setup.SetPermissibleCharSize(10.0);
  setup.SetCharPosition(int16_t{1});
  setup.SetCharDirection(int16_t{2});
  setup.SetValid(0.0);
  setup.SetAdditionalLinePresence(int16_t{0});
  setup.SetDragLinePresence(int16_t{1});
  setup.SetPermissible(int16_t{1});
  setup.SetUnit(int16_t{0});
  setup.SetAngleUnit(int16_t{0});
  setup.SetSymbolLength(int16_t{0});
  setup.SetSymbolDiameter(int16_t{0});
  setup.SetSymbolRadius(int16_t{0});
  setup.SetSymbolChamfering(int16_t{0});
  // Comes last, when the change set is complete.
  ExecuteCommandNumber(kApplyGuidepostChangeMethod);
}

// Runs the guidepost dialog for a selected guidepost (kDimensionLineChange) or a picked one. The
// first starts with the details off and the text of the change set, the second with the details on
// and the text of the picked set.
int RunGuidepostChangeDialog(int16_t mode) {
  CGuidepostDialog dialog;
  DimensionLineDialogValues& settings = dialog.m_settings.m_values;
  settings.mode = mode;
  // What "詳細(&D)..." does before it runs the embedded settings.
  settings.guidepost = 1;
  if (mode == kDimensionLineChange) {
    dialog.m_detail = 0;
    shared::OwnedScriptValue answer;
    CMLineSetupProxy(kChangeAttributeSet).GetSignPostChar(answer);
    const std::u16string text = AnswerText(answer);
    // An empty answer switches the text part off, so that OK does not replace the guideposts' text
    // unless the user turns it on.
    if (text.empty()) {
      dialog.m_textOn = 0;
    } else {
      dialog.m_text.SetText(text.c_str());
    }
    // The embedded settings run in the picked-change mode although nothing was picked; the real
    // mode is put back after the dialog.
    settings.mode = kDimensionLinePickedChange;
  } else {
    dialog.m_detail = 1;
    // Marks each settings page as not opened. The transfer then copies a page from the picked set
    // unless the user opens it under the details.
    settings.pageFlags.fill(0);
    dialog.m_text = CMLineSetupProxy(kPickedAttributeSet).GetAutoValueChar();
  }
  const int result = RunDialogById(kGuidepostDialogId, &dialog, nullptr);
  // Has to happen before the apply step, which branches on the mode. For a selected guidepost the
  // unopened font, arrow, line and character pages must go out as no change; left in the
  // picked-change mode they would be copied from the picked set.
  settings.mode = mode;
  if (result == IDOK) ApplyGuidepostChange(dialog);
  return result;
}

}  // namespace

int ShowDimensionLineTools(uint32_t) {
  ShowModeToolbox(kDimensionLineToolbox, 1);
  int32_t figureInput = 0;
  int32_t dimension = 0;
  GetLastInputModes(figureInput, dimension);
  // The mode number is turned into its command first, so the toolbar starts input the same way as
  // a user's choice of that kind.
  RunCommandAndResetSource(static_cast<uint32_t>(CommandForEditMode(dimension)));
  return shared::kCommandDone;
}

int DimensionLineInputCommand(uint32_t command) {
  // Command numbers are unique in the table, so at most one row starts a mode: 2370 starts kind 7.
  // A number that is not in the table starts nothing and is still answered as done.
  for (const DimensionLineKind& kind : kKinds) {
    if (kind.command == command) StartDimensionLineInput(kind.kind);
  }
  return shared::kCommandDone;
}

void StartDimensionLineInput(int16_t kind) {
  // The kind has to be in the setup before method 4014 starts the mode, and the guidance follows
  // the start.
  CMLineSetupProxy().SetMeasureLineType(kind);
  ExecuteCommandNumber(kStartDimensionLineMethod);
  ShowDimensionLineGuidance(kind);
}

void ShowDimensionLineGuidance(int16_t kind) {
  const CMLineSetupProxy setup;
  const int16_t style = setup.GetStyle();
  const int16_t entry = setup.GetAutoValue();
  // The handler is registered before the guidepost leaves early, so it is in place for all kinds.
  SetFunctionKeyHandler(&OnDimensionLineFunctionKey);
  for (const DimensionLineKind& row : kKinds) {
    if (row.kind == kind) ShowStatusText(kDimensionModeElement, row.name);
  }
  // The guidepost shows neither a measuring style nor a value entry, so those two captions are
  // left untouched.
  if (kind == kGuidepostKind) return;
  ShowStatusText(kStyleKey, StyleText(style));
  ShowStatusText(kValueEntryKey, ValueEntryText(entry));
}

void OnDimensionLineFunctionKey(const char16_t* element) {
  // A null element and names other than the two keys are ignored.
  if (!element) return;
  const std::u16string_view key(element);
  const CMLineSetupProxy setup;
  if (key == kStyleKey) {
    const int16_t style = setup.GetStyle();
    if (style < kFirstStyle || style > kLastStyle) {
      ShowStatusText(kStyleKey, u"");
      return;
    }
    // Steps round the three styles: 1 to 2, 2 to 3, and 3 back to 1.
    const int16_t next = style == kLastStyle ? kFirstStyle : static_cast<int16_t>(style + 1);
    setup.SetStyle(next);
    ShowStatusText(kStyleKey, StyleText(next));
  } else if (key == kValueEntryKey) {
    const int16_t entry = setup.GetAutoValue();
    if (entry != 0 && entry != 1) {
      ShowStatusText(kValueEntryKey, u"");
      return;
    }
    const int16_t next = entry == 0 ? 1 : 0;
    setup.SetAutoValue(next);
    ShowStatusText(kValueEntryKey, ValueEntryText(next));
  }
}

// The selection is asked guarded: without a document there is none, and
// the dialogs open for new figures.
int RunDimensionLineDialog(int32_t origin, int32_t change) {
  const CRangeProxy range;
  const CDocumentProxy document;
  CDimensionLineDialog dialog;
  int16_t mode = kDimensionLineDefaults;
  // A reopened dialog takes its mode from the change argument and ignores the selection. Otherwise
  // the count is asked first, so the question about measure lines is put only when something is
  // selected.
  if (origin == kPickReopen) {
    mode = ReopenMode(change);
  } else if (range.TryGetCount() != 0 && range.TryIsSelectedMeasureLine() != 0) {
    mode = kDimensionLineChange;
  }
  // Set before the run and read again by the transfer, which branches on it.
  dialog.m_values.mode = mode;
  int result = RunDialogById(kDimensionLineDialogId, &dialog, nullptr);
  if (result == IDOK) {
    // Values for existing lines go to the change set, so the defaults for new lines stay as they
    // were.
    ApplyDimensionLineSettings(dialog.m_values,
                               IsChangeMode(mode) ? kChangeAttributeSet : kCurrentAttributeSet);
    const int32_t editMode = document.GetEditMode();
    // If one of the sixteen dimension-line modes is running, its captions may show the old style
    // or value entry and are drawn again. The guidepost mode 266 lies outside the range.
    if (editMode >= kFirstDimensionLineMode && editMode <= kLastDimensionLineMode) {
      ShowDimensionLineGuidance(CMLineSetupProxy().GetMeasureLineType());
    }
  } else if (result == kDimensionLinePickResult) {
    result =
        StartPick(IsChangeMode(mode) ? kPickChangedDimensionLineMethod : kPickDimensionLineMethod);
  }
  return result;
}

int RunGuidepostDialog(int32_t origin, int32_t change) {
  const CRangeProxy range;
  // The answer must be exactly 1 to open the change form; other answers open the dialog for new
  // guideposts.
  const int32_t guidepostSelected = range.TryIsSelectedGuidPost();
  int16_t mode = kDimensionLineDefaults;
  if (origin == kPickReopen) {
    mode = ReopenMode(change);
  } else if (range.TryGetCount() != 0 && guidepostSelected == 1) {
    mode = kDimensionLineChange;
  }
  // Both change modes use the guidepost's own dialog; just the two defaults modes go on to the
  // dimension-line settings below.
  if (IsChangeMode(mode)) return RunGuidepostChangeDialog(mode);
  CDimensionLineDialog dialog;
  // Together with the current set as target, this flag makes the transfer write fonts, arrows,
  // line and characters under the "SP" names, apart from the values of ordinary dimension lines.
  dialog.m_values.guidepost = 1;
  dialog.m_values.mode = mode;
  int result = RunDialogById(kDimensionLineDialogId, &dialog, nullptr);
  if (result == IDOK) {
    ApplyDimensionLineSettings(dialog.m_values, kCurrentAttributeSet);
  } else if (result == kDimensionLinePickResult) {
    result = StartPick(kPickGuidepostMethod);
  }
  return result;
}

// The change argument counts only for a reopened dialog, so the 0 passed here has no effect.
int DimensionLineDialogCommand(uint32_t) { return RunDimensionLineDialog(kCommandOrigin, 0); }
int GuidepostDialogCommand(uint32_t) { return RunGuidepostDialog(kCommandOrigin, 0); }

int ToggleDimensionValueAutoChange(uint32_t) {
  const CMLineSetupProxy setup;
  setup.SetValueAutoChange(static_cast<int16_t>(setup.GetValueAutoChange() == 0 ? 1 : 0));
  return shared::kCommandDone;
}

int SwapDimensionLineAxis(uint32_t) {
  const CDocumentProxy document;
  const int32_t mode = document.GetEditMode();
  // The mode was read once before the loop and each mode is listed once as from, so a swap is not
  // undone by its reverse row: 251 runs the command of 254 and stops.
  for (const auto& swap : kAxisSwaps) {
    if (swap.from != mode) continue;
    RunCommandAndResetSource(static_cast<uint32_t>(CommandForEditMode(swap.to)));
    break;
  }
  return shared::kCommandDone;
}

int StartDimensionValueChange(uint32_t) {
  ExecuteCommandNumber(kDimensionValueChangeMethod);
  ShowStatusText(kDimensionModeElement, u"寸法値変更");
  return shared::kCommandDone;
}

// Asks the user for the value the component requests. The edit mode selects the guidepost dialog
// or the plain text dialog, and the text is copied out before the dialog object goes out of scope.
void OnMeasureLineRequestValue() {
  const CDocumentProxy document;
  const CMLineSetupProxy setup;
  int result = IDCANCEL;
  shared::CScriptString text;
  if (document.GetEditMode() == kGuidepostMode) {
    CGuidepostDialog dialog;
    // Marks the run as a value request; the guidepost change dialog leaves this field at its
    // default.
    dialog.m_request = 1;
    result = RunDialogById(kGuidepostDialogId, &dialog, nullptr);
    text = dialog.m_text;
  } else {
    CDimensionTextDialog dialog;
    result = RunDialogById(kDimensionTextDialogId, &dialog, nullptr);
    text = dialog.m_text;
  }
  if (result == IDOK) {
    // Cancelling writes an empty text, so a value typed for an earlier line is not used again. A
    // result other than OK or cancel leaves the stored text alone.
    setup.SetAutoValueChar(text.Text());
  } else if (result == IDCANCEL) {
    setup.SetAutoValueChar(u"");
  }
}

}  // namespace core
