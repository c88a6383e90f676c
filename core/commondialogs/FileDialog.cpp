/*
 * Runs a save dialog around a list of styles. Before the window exists, the kind specification
 * becomes style records; the layout then shows the rows that the records and the caller's settings
 * call for and folds the others away. OK fits the typed name to the style, checks it, and leads
 * either to the engine's selection, answered by CATN_RESULT, or to the typed path; both ways meet
 * in Accept, where AcceptResult decides whether the window closes. The combo's item data and a
 * result's style point into styleRecords_, so that vector must stay unchanged while either is in
 * use.
 */
#include "FileDialog.h"

#include <algorithm>

#include "../controls/CatalogBrowser.h"
#include "../framework/ResourceModules.h"
#include "FileAccess.h"
#include "FileDialogCommands.h"
#include "MessageBoxes.h"
#include "bwvda/VdaFileUse.h"
#include "PathUtilities.h"
#include "win/Text.h"

namespace {

// A style without a key is in no list, so OnStyleChanged disables the heading and option for it.
bool Listed(const std::vector<std::string>& keys, const std::optional<std::string>& key) {
  if (!key) return false;
  return std::any_of(keys.begin(), keys.end(),
                     [&](const std::string& k) { return core::paths::SameTextIgnoringCase(k, *key); });
}

// A missing control and a text the code page cannot hold both read as empty; a caller that must
// tell them apart has to look at the wide text itself.
std::string ItemTextA(const CBxDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item ? win::WideToAnsi(item->GetWindowText()).value_or(std::string()) : std::string();
}

// Whether the item is shown itself (the dialog may not be shown yet).
bool ItemVisible(const CBxDialog& dialog, UINT id) {
  // IsWindowVisible would also ask the parents and answer false for every row while the dialog is
  // still hidden; the item's own style bit does not depend on them.
  CBxDlgItem* item = dialog.FindItem(id);
  return item && (item->Style() & WS_VISIBLE) != 0;
}

// A control the template lacks is skipped, so callers can name whole rows without testing each id
// first.
void ShowItem(const CBxDialog& dialog, UINT id, bool show) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableItem(const CBxDialog& dialog, UINT id, bool enable) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->EnableWindow(enable);
}

// The context help of the built-in outside-view templates.
using HelpId = CBxFileCommonDialog::TemplateHelpId;
constexpr DWORD kOutsideViewDialogHelp = 3000010022u;
constexpr HelpId kOutsideViewHelp[] = {
    {2006, 3100010062u}, {2007, 3100010062u}, {2008, 3100010062u}, {2102, 3100010063u},
    {2103, 3100010063u}, {2104, 3100010063u}, {2105, 3100010064u}, {2106, 3100010064u},
    {2107, 3100010064u}, {2108, 3100010065u}, {2109, 3100010065u}, {2156, 3100010065u},
    {2013, 3100010066u}, {2902, 3100010067u}, {2020, 3100010068u}, {2021, 3100010069u},
    {2022, 3100010070u}, {2023, 3100010071u}, {2024, 3100010072u}, {2025, 3100010073u},
    {2026, 3100010074u}, {2027, 3100010075u}, {2001, 3100010076u}, {2002, 3100010076u},
    {2003, 3100010076u}, {2004, 3100010078u}, {2005, 0u},          {2012, 3100010079u},
    {2011, 3100010080u},
};
constexpr DWORD kUrlDialogHelp = 3000010007u;
// The address template has its own set of controls: 2014 and 2015 appear here, while 2025 to 2027
// do not, so the two tables cannot stand in for each other.
constexpr HelpId kUrlHelp[] = {
    {2006, 3100010131u}, {2007, 3100010131u}, {2008, 3100010131u}, {2102, 3100010132u},
    {2103, 3100010132u}, {2104, 3100010132u}, {2105, 3100010133u}, {2106, 3100010133u},
    {2107, 3100010133u}, {2108, 3100010134u}, {2109, 3100010134u}, {2156, 3100010134u},
    {2013, 3100010135u}, {2902, 3100010136u}, {2020, 3100010137u}, {2021, 3100010138u},
    {2022, 3100010139u}, {2023, 3100010140u}, {2024, 3100010141u}, {2014, 3100010142u},
    {2015, 3100010142u}, {2001, 3100010143u},
};

// A missing control gives an all-zero rectangle. Heights worked out from one mean nothing, which
// is why ArrangeControls asks FindItem before it collapses a row.
RECT ItemRect(const CBxDialog& dialog, UINT id) {
  RECT r{};
  if (CBxDlgItem* item = dialog.FindItem(id)) item->GetItemRect(&r);
  return r;
}

}  // namespace

CBxFileDialog::CBxFileDialog(const char* kindSpec, CWnd* parent) : CBxFileCommonDialog(parent) {
  kind = 2;
  flags |= kClassFlags;
  defaultPanes |= 0x5;
  // The parameter hides the member of the same name, so the member is set through the setter; null
  // leaves it empty.
  if (kindSpec) SetKindSpec(kindSpec);
}

// A result still held is freed; its object stays open, the caller's.
CBxFileDialog::~CBxFileDialog() { ReleaseResult(false); }

// An empty list means "keep the present one", so this call can replace a list but not clear it.
void CBxFileDialog::SetStyleLists(const StyleListPair& lists) {
  if (!lists.first.empty()) headingStyleKeys_ = lists.first;
  if (!lists.second.empty()) optionStyleKeys_ = lists.second;
}

// Null removes the label, while an empty text still counts as a label and shows the row.
// BeforeDoModal replaces the label when the kind specification yields exactly one style.
void CBxFileDialog::SetFixedStyleLabel(const char* text) {
  fixedStyleLabel_ = text ? std::optional<std::string>(text) : std::nullopt;
}

// Null and an empty text look the same in the window, because the heading is read with an empty
// default.
void CBxFileDialog::SetHeading(const char* text) {
  heading_ = text ? std::optional<std::string>(text) : std::nullopt;
}

// ArrangeControls reads the key when the window starts. Null, or a key no record has, selects the
// first style.
void CBxFileDialog::SetCurrentStyle(const char* key) {
  currentStyleKey_ = key ? std::optional<std::string>(key) : std::nullopt;
}

void CBxFileDialog::BeforeDoModal() {
  // A save dialog saves, whatever the caller left in kind.
  kind = 2;
  // Rebuilding the vector ends the life of the records an earlier result's style pointed to;
  // DoModal has released that result before it gets here.
  styleRecords_ = core::savestyles::BuildStyleRecords(kindSpec);
  // A single style leaves nothing to choose: it becomes the fixed label, and its extension leads
  // the default extensions. With the records cleared, SelectedStyle answers null, so the result
  // carries no style either.
  if (styleRecords_.size() == 1) {
    // A copy, because clear() destroys the record it is taken from.
    const SaveStyleRecord only = styleRecords_.front();
    styleRecords_.clear();
    fixedStyleLabel_ = only.name;
    if (only.extension && !only.extension->empty() &&
        (defaultExtensions.empty() || defaultExtensions.front() != *only.extension)) {
      // The test of the front element keeps a second run from inserting the extension again:
      // defaults {b} with a style extension a become {a, b} and stay so.
      defaultExtensions.insert(defaultExtensions.begin(), *only.extension);
    }
  }
  // This works on the reduced list: a lone style is already cleared and no longer contributes to
  // the pattern.
  filterPattern = core::savestyles::ExtendFilterPattern(filterPattern, styleRecords_);
}

INT_PTR CBxFileDialog::DoModal() {
  // The file object of the last run may be in the caller's use by now, so it is left open; only
  // the record of it goes.
  ReleaseResult(false);
  const INT_PTR answer = CBxFileCommonDialog::DoModal();
  // The result stays in result_ after this call and is freed by the next run or the destructor.
  if (answer == 1 && result_) OnAccepted(result_.get());
  AfterDoModal();
  return answer;
}

BOOL CBxFileDialog::OnInitDialog() {
  // Cleared before the base start-up, so that a request made during it is still there for the test
  // below.
  focusNameWanted_ = false;
  const BOOL answer = CBxFileCommonDialog::OnInitDialog();
  // The proposed name is treated as if the style had just been chosen. Without a style combo this
  // call changes nothing, since FitNameToStyle returns at once for a style change.
  if (!NameFieldText().empty()) FitNameToStyle(true);
  if (focusNameWanted_) {
    SelectNameField();
    // FALSE tells Windows that the focus is already set; TRUE would move it to the dialog's
    // default control.
    return FALSE;
  }
  return answer;
}

// Moves every item that starts at or below the row's bottom edge up by the row's height, then
// shortens the window by as much. With top 200 and height 24, an item at 224 goes to 200, while
// one at 210 belongs to the row and stays. A height of zero or less, as from a template with its
// rows in another order, changes nothing.
void CBxFileDialog::CollapseRow(int top, int height) {
  if (height <= 0) return;
  for (CBxDlgItem* item : Items()) {
    RECT r{};
    item->GetItemRect(&r);
    if (r.top < top + height) continue;
    ::OffsetRect(&r, 0, -height);
    item->MoveItem(r);
  }
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top - height, SWP_NOMOVE | SWP_NOZORDER);
}

// Turns a field's label into one for static text: "Title(&T)" loses everything from the bracket
// on, with it the mnemonic, and gets the colon string instead. A second call would append the
// colon again, so it is made once per window.
void CBxFileDialog::MakeColonLabel(UINT id) {
  CBxDlgItem* label = FindItem(id);
  if (!label) return;
  std::string text = win::WideToAnsi(label->GetWindowText()).value_or(std::string());
  const size_t open = text.find('(');
  if (open != std::string::npos) text.resize(open);
  std::string colon;
  core::LoadResourceStringA(colon, kColonString);
  label->SetWindowText(win::AnsiToWideLenient(text + colon).c_str());
}

void CBxFileDialog::ArrangeControls() {
  CBxFileCommonDialog::ArrangeControls();
  // The rows in the template's order: style, heading, option; each row's
  // height reaches to the next row.
  const RECT styleRow = ItemRect(*this, kStyleComboId);
  const RECT headingRow = ItemRect(*this, kHeadingEditId);
  const RECT optionRow = ItemRect(*this, kOptionCheckId);
  const RECT okRow = ItemRect(*this, IDOK);
  // All four rectangles are read before anything moves, since CollapseRow shifts the rows below
  // it. With tops at 200, 224, 248 and 272, each row is 24 high.
  const int styleHeight = headingRow.top - styleRow.top;
  // In a template without the option row, the heading row reaches down to the OK button.
  const int headingHeight = (FindItem(kOptionCheckId) ? optionRow.top : okRow.top) - headingRow.top;
  const int optionHeight = okRow.top - optionRow.top;
  bool optionRowShown = false;
  if (!styleRecords_.empty() && FindItem(kStyleComboId)) {
    HWND combo = FindItem(kStyleComboId)->GetSafeHwnd();
    // The loop variable must be a reference, because its address becomes the item data. That
    // address ties the entry to its record even if the combo sorts its strings and positions
    // differ from the vector's.
    for (const SaveStyleRecord& style : styleRecords_) {
      const int at = static_cast<int>(::SendMessageW(
          combo, CB_ADDSTRING, 0,
          reinterpret_cast<LPARAM>(win::AnsiToWideLenient(style.name.value_or("")).c_str())));
      ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at),
                     reinterpret_cast<LPARAM>(&style));
    }
    ShowItem(*this, kStyleLabelId, true);
    ShowItem(*this, kStyleComboId, true);
  } else if (fixedStyleLabel_ && FindItem(kFixedStyleId)) {
    ShowItem(*this, kStyleLabelId, true);
    ShowItem(*this, kFixedStyleId, true);
    FindItem(kFixedStyleId)->SetWindowText(win::AnsiToWideLenient(*fixedStyleLabel_).c_str());
    MakeColonLabel(kStyleLabelId);
  }
  const bool styleShown = ItemVisible(*this, kStyleLabelId);
  if (!(flags & FileDialogFlags::NoHeading) && FindItem(kHeadingLabelId)) {
    ShowItem(*this, kHeadingLabelId, true);
    const std::string text = heading_.value_or("");
    // With no style that takes a heading, it is shown as static text; otherwise it can be edited,
    // and OnStyleChanged enables the field style by style.
    if (headingStyleKeys_.empty()) {
      if (CBxDlgItem* shown = FindItem(kHeadingStaticId)) {
        RECT r{};
        shown->GetWindowRect(&r);
        std::string shortened;
        // Only the display is shortened to the control's width. Accept therefore takes the static
        // heading from heading_ and not from the window.
        core::paths::ShortenForDisplay(&shortened, text, 1, r.right - r.left, true);
        shown->SetWindowText(win::AnsiToWideLenient(shortened).c_str());
        shown->ShowWindow(SW_SHOW);
      }
      MakeColonLabel(kHeadingLabelId);
    } else if (CBxDlgItem* edit = FindItem(kHeadingEditId)) {
      edit->SetWindowText(win::AnsiToWideLenient(text).c_str());
      edit->ShowWindow(SW_SHOW);
    }
  }
  const bool headingShown = ItemVisible(*this, kHeadingLabelId);
  if (!(flags & FileDialogFlags::PlainLayout) && !optionStyleKeys_.empty() &&
      FindItem(kOptionCheckId)) {
    for (UINT id : {kOptionLabelId, kOptionCheckId, kOptionLabel2Id}) ShowItem(*this, id, true);
    optionRowShown = true;
  }
  // Rows left empty give their height back, the lowest first.
  if (FindItem(kOptionCheckId) && !optionRowShown) CollapseRow(optionRow.top, optionHeight);
  // Going upwards keeps the measured tops valid: collapsing the option row at 248 leaves the
  // heading at 224 and the style at 200 where they were measured.
  if (FindItem(kHeadingEditId) && !headingShown) CollapseRow(headingRow.top, headingHeight);
  if (FindItem(kStyleComboId) && !styleShown) CollapseRow(styleRow.top, styleHeight);
  // Comes last because it needs the filled, visible combo; it also sets the first enabled state of
  // the heading and option.
  if (StyleComboShown()) SelectStyleByKey(currentStyleKey_ ? &*currentStyleKey_ : nullptr);
}

bool CBxFileDialog::StyleComboShown() const {
  // The visibility test also proves that the control exists, so the second FindItem cannot be
  // null.
  return ItemVisible(*this, kStyleComboId) &&
         FindItem(kStyleComboId)->SendMessage(CB_GETCOUNT, 0, 0) > 0;
}

// Answers an index into styleRecords_, not the combo's position: if the entry at position 0 holds
// the address of the third record, the answer is 2. It is -1 when the combo is hidden or empty, or
// nothing is selected.
int CBxFileDialog::SelectedStyleIndex() const {
  if (!StyleComboShown()) return -1;
  const auto at = static_cast<int>(FindItem(kStyleComboId)->SendMessage(CB_GETCURSEL, 0, 0));
  if (at < 0) return -1;
  const auto* record = reinterpret_cast<const SaveStyleRecord*>(
      FindItem(kStyleComboId)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  if (!record) return -1;
  return static_cast<int>(record - styleRecords_.data());
}

const SaveStyleRecord* CBxFileDialog::SelectedStyle() const {
  const int index = SelectedStyleIndex();
  return index >= 0 ? &styleRecords_[static_cast<size_t>(index)] : nullptr;
}

// The index must lie within styleRecords_. The entry is found by its record's address, since its
// position in the combo may differ.
void CBxFileDialog::SelectStyle(int index) {
  CBxDlgItem* combo = FindItem(kStyleComboId);
  if (!combo) return;
  const auto count = static_cast<int>(combo->SendMessage(CB_GETCOUNT, 0, 0));
  for (int at = 0; at < count; ++at) {
    const auto* record = reinterpret_cast<const SaveStyleRecord*>(
        combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    if (record == &styleRecords_[static_cast<size_t>(index)]) {
      combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      break;
    }
  }
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the dependent controls are updated by hand. The name
  // is not refitted here, which lets FitNameToStyle call SelectStyle without recursion.
  OnStyleChanged();
}

// The first record with the key wins; a null or unknown key falls back to record 0.
void CBxFileDialog::SelectStyleByKey(const std::string* key) {
  int chosen = 0;
  if (key) {
    for (size_t i = 0; i < styleRecords_.size(); ++i) {
      if (styleRecords_[i].key && core::paths::SameTextIgnoringCase(*styleRecords_[i].key, *key)) {
        chosen = static_cast<int>(i);
        break;
      }
    }
  }
  if (!styleRecords_.empty()) SelectStyle(chosen);
}

// The controls are disabled and not hidden, so the layout stays still while the user tries styles.
// With no style selected, the heading is disabled too.
void CBxFileDialog::OnStyleChanged() {
  const SaveStyleRecord* style = SelectedStyle();
  const std::optional<std::string> key = style ? style->key : std::nullopt;
  const bool heading = Listed(headingStyleKeys_, key);
  EnableItem(*this, kHeadingEditId, heading);
  EnableItem(*this, kHeadingLabelId, heading);
  if (!(flags & FileDialogFlags::PlainLayout) && !optionStyleKeys_.empty()) {
    const bool option = Listed(optionStyleKeys_, key);
    for (UINT id : {kOptionLabelId, kOptionCheckId, kOptionLabel2Id}) EnableItem(*this, id, option);
  }
}

// TRUE lets FitNameToStyle fit the extension. FALSE would skip that step and the style selection
// it can bring.
BOOL CBxFileDialog::KeepTypedExtension(const std::string&, const SaveStyleRecord*, bool) {
  return TRUE;
}

void CBxFileDialog::FitNameToStyle(bool styleChange) {
  const bool combo = StyleComboShown();
  // Without a combo there is no style to change, and the remaining calls have work only if a
  // default extension exists.
  if (!combo && (defaultExtensions.empty() || styleChange)) return;
  const std::string typed = NameFieldText();
  // A name with wildcards is a pattern for the file list, and an added extension would alter what
  // it matches.
  if (typed.empty() || typed.find_first_of("*?") != std::string::npos) return;
  // A name ending in a character no name may end in is left for OK to
  // refuse.
  if (!core::paths::IsPathLikeKind(typed, true)) return;
  // ".ext" is a pattern for the filter.
  if (core::paths::IsExtensionPattern(typed)) return;
  std::string folder;
  GetCurrentFolder(folder);
  const std::string path = core::paths::CombinePath(typed, folder);
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  // A name that already stands for a folder, or an address that can be opened, keeps its form.
  // With an extension added, a typed subfolder would read as a new file and OK could no longer go
  // there.
  if (url) {
    if (core::files::CanOpenFile(path, false)) return;
  } else if (core::files::FolderExists(path)) {
    return;
  }
  std::string name = typed;
  if (url && core::paths::GetPathKind(path) == core::paths::kAddressPathKind) {
    name = core::paths::ResolveNameInFolder(typed, folder);
  }
  if (name.rfind("ftp://", 0) == 0 && !core::paths::IsPathLikeKind(name.substr(6), false)) return;
  const SaveStyleRecord* style = SelectedStyle();
  const bool forced = style && style->forcedExtension && !style->forcedExtension->empty();
  const bool keptDot = core::paths::TrimNameEnd(name, forced) == 1;
  if (KeepTypedExtension(name, style, styleChange)) {
    const core::savestyles::NameFit fit =
        core::savestyles::FitNameToStyles(name, styleRecords_, SelectedStyleIndex(),
                                          defaultExtensions, styleChange, keptDot);
    name = fit.name;
    // The fit can settle on another style than the selected one; selecting it brings the combo,
    // heading and option into line with the name.
    if (fit.styleSelected) SelectStyle(fit.selected);
  }
  // An unchanged name is not written back, which leaves the field untouched.
  if (name != typed) SetFileNameText(name.c_str());
}

// The base class calls this for the details button; the name is fitted first, so the selection
// made at the end covers the final text.
void CBxFileDialog::FocusFileName() {
  BeforeNameFocus();
  FitNameToStyle(false);
  SelectNameField();
}

// The labels follow the bottom edge at a fixed width, while the fields beside them also stretch to
// the right. The bits are added to the layout each item already has, so the base rules have to run
// first.
void CBxFileDialog::SetResizeRules() {
  CBxFileCommonDialog::SetResizeRules();
  for (UINT id : {kStyleLabelId, kHeadingLabelId, kOptionLabelId, kOptionLabel2Id, kOptionCheckId}) {
    if (CBxDlgItem* item = FindItem(id)) item->SetLayout(item->Layout() | kLayoutMoveDown);
  }
  for (UINT id : {kStyleComboId, kFixedStyleId, kHeadingEditId, kHeadingStaticId}) {
    if (CBxDlgItem* item = FindItem(id)) {
      item->SetLayout(item->Layout() | kLayoutMoveDown | kLayoutStretchRight);
    }
  }
}

// The rows of this class share one column with the name and kind rows and must move in the same
// step. If the text needs 90 and the label is 70 wide, every label grows by 20 and every field
// starts 20 further right.
void CBxFileDialog::AlignLabels(const char* text) {
  WidenLabelColumn(text,
                   {kNameLabelId, kKindLabelId, kStyleLabelId, kHeadingLabelId, kOptionLabelId},
                   {kNameFieldId, kNameEditId, kKindListId, kEditableKindListId, kStyleComboId,
                    kFixedStyleId, kHeadingEditId, kHeadingStaticId, kOptionCheckId});
}

void CBxFileDialog::SetTemplateHelpIds() {
  // A caller's template keeps the help it has.
  if (!BuiltInTemplate()) return;
  // A built-in template other than these two gets no help ids here.
  if (GetTemplateId() == kOutsideViewTemplate)
    ApplyTemplateHelpIds(kOutsideViewDialogHelp, std::begin(kOutsideViewHelp),
                         std::end(kOutsideViewHelp));
  else if (GetTemplateId() == kUrlTemplate)
    ApplyTemplateHelpIds(kUrlDialogHelp, std::begin(kUrlHelp), std::end(kUrlHelp));
}

// The name is fitted before the check, so that the check sees the name that would be saved.
void CBxFileDialog::OnOK() {
  if (OkStopsAtFolderTree()) return;
  FitNameToStyle(false);
  if (!CheckTypedName()) return;
  // Read only now, because both the fitting and the check may have rewritten the field, for
  // instance ".ext" to "*.ext".
  std::string name = NameFieldText();
  if ((flags & FileDialogFlags::PlainLayout) && name.empty() && Browser()) {
    // Without a name a focused document is no answer: the common check asks.
    if (!Commands().ConfirmOk()) return;
    // The engine opens the list's selection with OK's search condition
    // record and answers with the accepted items (CATN_RESULT).
    Commands().RunOkRequest();
    // The window stays open here; the engine's answer arrives in WindowProc as CATN_RESULT and
    // goes on through AcceptItem.
    return;
  }
  AcceptTypedName();
}

void CBxFileDialog::AcceptTypedName() {
  const std::string name = NameFieldText();
  std::string folder;
  GetCurrentFolder(folder);
  // An empty name stands for the folder itself, which the folder test below then turns into going
  // there.
  const std::string path = name.empty() ? folder : core::paths::CombinePath(name, folder);
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  // From here on each way out must either close this object or pass it on in the result; otherwise
  // it stays taken from the pool.
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  // A folder is no file to save into: the dialog goes there.
  const int code = !url && core::files::FolderExists(path)
                       ? -2
                       : core::files::OpenFileItem(info, path, url ? 42 : 1, 1, 1,
                                                   &defaultExtensions, false, url);
  if (code == -2) {
    // A folder: the dialog goes there.
    info->Close();
    std::string target = path;
    // Outside UrlMode the path goes to GoToFolder as it was combined.
    if (url) core::paths::RemoveTrailingSeparator(target);
    GoToFolder(target.c_str());
    SetFileNameText("");
    return;
  }
  if (code == -6) {
    info->Close();
    // The last part becomes the filter and the rest the folder: "C:\work\*.bmp" would show C:\work
    // filtered by "*.bmp".
    GoToFolder(core::paths::GetFolderPart(path).c_str());
    SetFilter(core::paths::GetNamePart(path).c_str());
    return;
  }
  // The open routine gave up (a message was shown or the user aborted).
  if (code == -100) {
    info->Close();
    return;
  }
  // A file to be made (-101), or one that opened: accepted. Every other
  // outcome names no file that can be saved.
  if (code != 0 && code != -1 && code != -101) {
    info->Close();
    uint32_t message = core::paths::GetNamePart(path).empty()
                           ? kNoNamePartMessage
                           : core::files::GetOpenErrorMessage(code);
    // An outcome the open routine has no message for still tells the user.
    if (!message) message = kBadNameEndMessage;
    core::messages::ShowMessageBox(message, nullptr, 1, 0, 0, nullptr);
    SelectNameField();
    return;
  }
  auto made = std::make_unique<FileDialogResult>();
  // A file still to be made (-101) has no object that opened: its path is
  // handed over even when an opened object is asked for, so that no free
  // object of the pool goes out as an opened one.
  if ((flags & FileDialogFlags::ReturnOpenedFile) && !info->IsFree()) {
    // The object now belongs to the result and stays open; ReleaseResult closes it only if the
    // choice is turned down.
    made->kind = 2;
    made->file = info;
    made->openCode = code;
  } else {
    made->kind = 1;
    made->path = path;
    // Only the path is handed over, so the object goes back to the pool before Accept runs.
    info->Close();
  }
  Accept(std::move(made));
}

// The engine's item is handed over as a path (kind 1) even with ReturnOpenedFile, since nothing
// has been opened for it here.
void CBxFileDialog::AcceptItem(const std::string& path) {
  auto made = std::make_unique<FileDialogResult>();
  made->kind = 1;
  made->path = path;
  Accept(std::move(made));
}

void CBxFileDialog::Accept(std::unique_ptr<FileDialogResult> made) {
  // A result left from an earlier attempt in this run was never handed out, so its file is closed
  // as well.
  ReleaseResult(true);
  // Points into styleRecords_ and is valid until the next run rebuilds them.
  made->style = StyleComboShown() ? SelectedStyle() : nullptr;
  // Visibility decides here, not the enabled state: the text of a heading disabled for the
  // selected style is still delivered.
  if (ItemVisible(*this, kHeadingEditId)) {
    made->headingText = core::paths::CutToBytes(ItemTextA(*this, kHeadingEditId), kMostHeadingBytes);
  } else if (ItemVisible(*this, kHeadingStaticId)) {
    made->headingText = core::paths::CutToBytes(heading_.value_or(""), kMostHeadingBytes);
  }
  if (!(flags & FileDialogFlags::PlainLayout) && ItemVisible(*this, kOptionCheckId)) {
    made->check = static_cast<int32_t>(FindItem(kOptionCheckId)->SendMessage(BM_GETCHECK, 0, 0));
  }
  // Stored before AcceptResult is asked, so that ReleaseResult can free it on every outcome.
  result_ = std::move(made);
  // A name ending in a character no file name may end in is refused.
  int outcome = 0;
  // An empty field passes, since AcceptItem comes here without a typed name. A refused name keeps
  // outcome 0 and so takes the same way back to the dialog as a rejected result.
  if (!core::paths::IsPathLikeKind(NameFieldText(), true) && !NameFieldText().empty()) {
    core::messages::ShowMessageBox(kBadNameEndMessage, nullptr, 1, 0, 0, nullptr);
  } else {
    outcome = AcceptResult(result_.get());
  }
  // 1 closes the dialog as accepted, 2 cancels it, and 0 and 11 return to it. Any other value
  // leaves the window open and the result held until the next attempt or run replaces it.
  switch (outcome) {
    case 1:
      CBxFileBaseDialog::OnOK();
      return;
    case 0:
    case 11: {
      std::string item;
      // The path has to be read before ReleaseResult below closes the object it comes from.
      if (result_->kind == 2 && result_->file)
        item = win::WideToAnsi(result_->file->Path().str()).value_or(std::string());
      else if (result_->item)
        item = win::WideToAnsi(result_->item->Path().str()).value_or(std::string());
      ShowItemAgain(item.empty() ? nullptr : &item);
      ReleaseResult(true);
      CBxDlgItem* heading = FindItem(kHeadingEditId);
      // Outcome 11 points the user to the heading, but only where one can be seen and holds text;
      // otherwise the name field is selected as for 0.
      if (outcome == 11 && heading && ItemVisible(*this, kHeadingEditId) &&
          heading->GetWindowTextLength() > 0) {
        heading->SetFocus();
        heading->SendMessage(EM_SETSEL, 0, -1);
      } else {
        SelectNameField();
      }
      return;
    }
    case 2:
      ReleaseResult(true);
      OnCancel();
      return;
    default:
      return;
  }
}

int CBxFileDialog::AcceptResult(FileDialogResult*) { return 1; }

// The flag concerns only the opened file of a kind 2 result; an item is closed in either case.
// Calling it without a result does nothing.
void CBxFileDialog::ReleaseResult(bool closeObject) {
  if (!result_) return;
  if (closeObject && result_->kind == 2 && result_->file) result_->file->Close();
  if (result_->item) result_->item->Close();
  result_.reset();
}

// Each null pointer skips its value. A hidden style combo gives an empty key, and a hidden option
// box gives -1, which SetResults in turn reads as "leave it alone".
void CBxFileDialog::GetResults(std::string* folder, std::string* fileName, std::string* heading,
                               std::string* styleKey, int* check) const {
  if (folder) GetCurrentFolder(*folder);
  if (fileName) GetFileNameText(*fileName);
  if (heading) {
    if (ItemVisible(*this, kHeadingEditId))
      *heading = ItemTextA(*this, kHeadingEditId);
    else if (FindItem(kHeadingStaticId))
      *heading = ItemTextA(*this, kHeadingStaticId);
    else
      heading->clear();
  }
  if (styleKey) {
    const SaveStyleRecord* style = StyleComboShown() ? SelectedStyle() : nullptr;
    *styleKey = style && style->key ? *style->key : std::string();
  }
  if (check) {
    *check = !(flags & FileDialogFlags::PlainLayout) && ItemVisible(*this, kOptionCheckId)
                 ? static_cast<int>(FindItem(kOptionCheckId)->SendMessage(BM_GETCHECK, 0, 0))
                 : -1;
  }
}

// The answer tells about the last value that was applied or tried, not about all of them: a folder
// that does not exist gives 0 alone, but 1 when a file name follows.
int CBxFileDialog::SetResults(const char* folder, const char* fileName, const char* heading,
                              const char* styleKey, int check) {
  int last = 0;
  if (folder) {
    const bool url = (flags & FileDialogFlags::UrlMode) != 0;
    const bool goes = url ? core::paths::GetPathKind(folder) == core::paths::kAddressPathKind
                          : core::files::FolderExists(folder);
    if (goes) GoToFolder(folder);
    last = goes ? 1 : 0;
  }
  if (fileName) {
    SetFileNameText(fileName);
    last = 1;
  }
  if (heading) {
    if (ItemVisible(*this, kHeadingEditId)) {
      FindItem(kHeadingEditId)->SetWindowText(win::AnsiToWideLenient(heading).c_str());
    } else if (CBxDlgItem* shown = FindItem(kHeadingStaticId)) {
      RECT r{};
      shown->GetWindowRect(&r);
      std::string shortened;
      core::paths::ShortenForDisplay(&shortened, heading, 1, r.right - r.left, true);
      shown->SetWindowText(win::AnsiToWideLenient(shortened).c_str());
    }
    last = 1;
  }
  if (styleKey) {
    const std::string key = styleKey;
    // An unknown key selects the first style and still counts as applied. The name is not fitted
    // to the new style here.
    SelectStyleByKey(&key);
    last = 1;
  }
  if (check != -1) {
    if (CBxDlgItem* box = FindItem(kOptionCheckId)) {
      box->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0);
      last = 1;
    }
  }
  return last;
}

LRESULT CBxFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kStyleComboId && code == CBN_SELCHANGE) {
      // The dependent controls are updated first; the name is then fitted with the new style
      // taking precedence as a style change.
      OnStyleChanged();
      FitNameToStyle(true);
      return 0;
    }
    if (id == kStyleComboId && code == CBN_SETFOCUS) {
      // Fitting the typed name on the way into the combo lets its extension take effect before the
      // user picks a style.
      FitNameToStyle(false);
      return 0;
    }
    if (id == kCommandSaveAsSelected && Browser()) {
      Browser()->OpenSelection();
      return 0;
    }
  }
  if (message == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The header's code is unsigned, so it is cast before the comparison with the signed constant.
    if (static_cast<int>(header->code) == CATN_RESULT) {
      // The engine's chosen item.
      const auto* notify = reinterpret_cast<const CatalogNotify*>(header);
      const auto* handles = reinterpret_cast<const VdaHandle*>(notify->values[0]);
      // values[0] holds the array of handles and values[1] their number; a save needs one target,
      // so only the first is used.
      if (handles && notify->values[1] > 0) {
        std::u16string path;
        // If the handle yields no path, the notification ends here and the dialog stays open.
        if (VdaFileUsePath(handles[0], &path) >= 0) {
          // A path the code page cannot hold would save over another file
          // (or none): refused as a typed name is.
          if (std::optional<std::string> narrow = win::WideToAnsi(path)) {
            AcceptItem(*narrow);
          } else {
            core::messages::ShowMessageBox(kBadNameEndMessage, nullptr, 1, 0, 0, nullptr);
            SelectNameField();
          }
        }
      }
      return 0;
    }
  }
  return CBxFileCommonDialog::WindowProc(message, wParam, lParam);
}

