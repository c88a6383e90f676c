/*
 * Looks up synonyms for a typed word through a thesaurus control and joins the chosen ones into
 * the result word. Search drives the control step by step: open, search, fetch results, then walk
 * the groups, while OnGroupReady adds the entries the control announces. Between steps it asks
 * whether to go on, since the search button doubles as a stop button. Every search that has
 * disabled the controls ends in Finish or FinishNormally, which restore them and close an open
 * dictionary.
 */
#include "SynonymDialog.h"

#include "../framework/AliasWnd.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "SynonymDictionary.h"
#include "SynonymDictionaryDialog.h"
#include "ThesaurusSearch.h"
#include "outside/ThesaurusSearchMembers.h"
#include "win/Dialog.h"
#include "win/Text.h"

IMPLEMENT_DYNAMIC(CSynonymDialog, CBxDialog)

BEGIN_MESSAGE_MAP(CSynonymDialog, CBxDialog)
ON_BN_CLICKED(CSynonymDialog::kSearchId, OnSearch)
ON_BN_CLICKED(CSynonymDialog::kDictionarySettingsId, OnDictionarySettings)
ON_BN_CLICKED(CSynonymDialog::kDictionaryEditId, OnDictionaryEdit)
ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CSynonymDialog, CBxDialog)
ON_EVENT(CSynonymDialog, CSynonymDialog::kThesaurusId, outside::kThesaurusGroupReady, OnGroupReady)
END_EVENTSINK_MAP()

namespace {

constexpr int kNoticeButtons = 1;
// The label shows the dictionary's path shortened in its middle.
constexpr int kShortenPathMiddle = 2;
// The control's answers to opening and its failure details.
constexpr long kOpenedLater = -5;
constexpr long kWrongForm = -4;
constexpr long kDetailNoMemory = -2;
constexpr long kDetailFailed = -1;
constexpr long kDetailInUse = 3;

// The controls a running search disables.
constexpr UINT kSearchDisables[] = {
    CSynonymDialog::kWordEditId,           CSynonymDialog::kWordLabelId, IDOK, IDCANCEL, 9,
    CSynonymDialog::kDictionarySettingsId, CSynonymDialog::kPartialId};

void Show(uint32_t message) {
  core::messages::ShowMessageBox(message, nullptr, kNoticeButtons, 0, 0, nullptr);
}

}  // namespace

CSynonymDialog::CSynonymDialog(CWnd* parent) : CBxDialog(kTemplateId, parent) {}

CSynonymDialog::~CSynonymDialog() = default;

BOOL CSynonymDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  list_.Attach(::GetDlgItem(m_hWnd, static_cast<int>(kListId)));
  control_ =
      std::make_unique<core::ThesaurusSearch>(::GetDlgItem(m_hWnd, static_cast<int>(kThesaurusId)));
  ShowOpening();
  return TRUE;
}

// Runs at the start and again after the settings dialog. Only the first run clears the list and
// sets the word limit; each run refreshes the word and the dictionary path.
void CSynonymDialog::ShowOpening() {
  searching_ = false;
  CBxAliasWnd edit;
  edit.BindControlWindow(::GetDlgItem(m_hWnd, static_cast<int>(kWordEditId)));
  if (firstOpening_) {
    EnableList(false);
    list_.ShowMessage(u"");
    edit.SetEditLongDirect(kWordLimit);
  }
  edit.SetEditTextDirect(word_.c_str());
  if (CBxDlgItem* label = FindItem(kDictionaryLabelId)) {
    RECT place{};
    label->GetItemRect(&place);
    std::string shown;
    core::paths::ShortenForDisplay(&shown,
                                   win::WideToAnsiLenient(core::ReadSynonymDictionaryPath()),
                                   kShortenPathMiddle, place.right - place.left, true);
    label->SetWindowText(win::AnsiToWideLenient(shown).c_str());
  }
}

std::u16string CSynonymDialog::EditWord() {
  CBxAliasWnd edit;
  edit.BindControlWindow(::GetDlgItem(m_hWnd, static_cast<int>(kWordEditId)));
  return std::u16string(static_cast<LPCWSTR>(edit.GetEditTextDirect()));
}

bool CSynonymDialog::WordEditHasFocus() {
  const CBxDlgItem* focus = BxFocusItem();
  // The owning dialog is compared as well, because an item id is unique only within its own
  // dialog.
  return focus && focus->Dialog() == this && focus->Id() == kWordEditId;
}

void CSynonymDialog::Enable(UINT id, bool enable) {
  if (CBxDlgItem* item = FindItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void CSynonymDialog::EnableList(bool enable) {
  Enable(kListLabelId, enable);
  ::EnableWindow(list_.GetSafeHwnd(), enable ? TRUE : FALSE);
}

void CSynonymDialog::EnableSearchControls(bool enable) {
  for (UINT id : kSearchDisables) Enable(id, enable);
}

void CSynonymDialog::OnSearch() { Search(); }

void CSynonymDialog::Search() {
  // The flag is cleared on every way out of a search, so finding it set means this call arrived
  // while an earlier one is still running. It just asks that one to stop and leaves the cleanup to
  // it.
  if (searching_) {
    control_->SetGoOn(FALSE);
    list_.SetPendingMessage(CSynonymListBox::kStoppedText);
    return;
  }
  // Finish closes the dictionary only when this flag is set, so it must be false until Open has
  // succeeded.
  dictionaryOpen_ = false;
  list_.ShowMessage(u"");
  const std::u16string word = EditWord();
  EnableList(false);
  // Returns before the other controls are disabled, so there is nothing to restore.
  if (word.empty()) return;
  EnableSearchControls(false);
  const std::u16string path = core::LowerDictionaryPath(core::ReadSynonymDictionaryPath());
  if (!core::SynonymDictionaryExists(path)) {
    Finish(core::kDictionaryMissing);
    return;
  }
  control_->SetDictionary(path);
  control_->Prepare();
  if (CBxDlgItem* button = FindItem(kSearchId)) button->SetWindowText(kStopCaption);
  searching_ = true;
  const long opened = control_->Open();
  if (opened != 0) {
    // Answer -5 is reported as a dictionary in use, -4 as one of the wrong form, and any other
    // nonzero value as a failed opening.
    Finish(opened == kOpenedLater ? kInUse : opened == kWrongForm ? kBadForm : kOpenFailed);
    return;
  }
  dictionaryOpen_ = true;
  CBxDlgItem* partial = FindItem(kPartialId);
  control_->SetPartial(partial && partial->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
  // When this is false, StepGoesOn has already run Finish, so a plain return is enough here and at
  // the later checks.
  if (!StepGoesOn()) return;
  const long found = control_->Search(word);
  if (found == 0) {
    list_.ShowMessage(CSynonymListBox::kNotFoundText);
    FinishNormally();
    return;
  }
  if (found < 0) return FinishWithDetail();
  if (!StepGoesOn()) return;
  const long begun = control_->BeginResults();
  if (begun < 0) return FinishWithDetail();
  if (!StepGoesOn()) return;
  control_->TakeResults(begun);
  if (control_->ReadResults() < 0) return FinishWithDetail();
  if (!StepGoesOn()) return;
  const long groups = control_->GroupCount();
  if (!StepGoesOn()) return;
  for (long i = 0; i < groups; ++i) {
    const long id = control_->GroupId(i);
    // Groups without a positive id are passed over and get neither separator nor step.
    if (id <= 0) continue;
    if (i > 0) list_.AddSeparator();
    control_->Step(id, i);
    if (!control_->GoOn()) {
      list_.ShowPendingMessage();
      // Leaves the loop instead of returning, so a stopped listing still reaches FinishNormally
      // and the dictionary is closed.
      break;
    }
  }
  FinishNormally();
}

// Gives the control a step with no group, then checks its go-on flag, which a second press of the
// search button clears. On a stop it shows the pending message and finishes the search itself.
bool CSynonymDialog::StepGoesOn() {
  control_->Step(0, 0);
  if (control_->GoOn()) return true;
  list_.ShowPendingMessage();
  Finish(0);
  return false;
}

BOOL CSynonymDialog::OnGroupReady(DISPPARAMS* params) {
  // Automation passes arguments in reverse order, so the event's first argument, the count, is at
  // index 1 and the group at index 0.
  if (!params || params->cArgs != 2) return FALSE;
  const long count = params->rgvarg[1].lVal;
  const long group = params->rgvarg[0].lVal;
  for (long index = 0; index < count; ++index) {
    std::u16string text;
    // An entry that cannot be had ends the group; the text set here waits until the search loop
    // shows the pending message.
    if (!control_->EntryText(group, index, &text)) {
      list_.SetPendingMessage(CSynonymListBox::kStoppedText);
      break;
    }
    list_.AddSynonym(text);
  }
  return TRUE;
}

void CSynonymDialog::FinishWithDetail() {
  switch (control_->FailureDetail()) {
    case kDetailNoMemory:
      return Finish(kNoMemory);
    case kDetailFailed:
      return Finish(kSearchFailed);
    case kDetailInUse:
      return Finish(kInUse);
    default:
      // Other details end the search without a message.
      return Finish(0);
  }
}

// Ends a search that has no list to offer; 0 means no message. It can run before the dictionary is
// open, as when the file is missing, and then skips Close.
void CSynonymDialog::Finish(uint32_t message) {
  if (message != 0) Show(message);
  if (CBxDlgItem* button = FindItem(kSearchId)) button->SetWindowText(kSearchCaption);
  searching_ = false;
  if (dictionaryOpen_) {
    control_->Close();
    dictionaryOpen_ = false;
  }
  EnableSearchControls(true);
  EnableList(false);
}

// Expects an open dictionary, since it closes it without asking. Focus goes to the list when it
// holds entries, or back to the word field when it shows a message.
void CSynonymDialog::FinishNormally() {
  if (CBxDlgItem* button = FindItem(kSearchId)) button->SetWindowText(kSearchCaption);
  searching_ = false;
  control_->Close();
  dictionaryOpen_ = false;
  // Must come before the focus is set, because a disabled window cannot take it and the word field
  // was disabled for the search.
  EnableSearchControls(true);
  if (!list_.InMessageMode()) {
    EnableList(true);
    ::SetFocus(list_.GetSafeHwnd());
  } else if (CBxDlgItem* edit = FindItem(kWordEditId)) {
    edit->SetFocus();
  }
}

void CSynonymDialog::OnOK() {
  // Enter in the word field reaches OnOK too; there it starts a search and the dialog stays open.
  if (WordEditHasFocus()) {
    Search();
    return;
  }
  word_ = core::JoinSynonymResult(EditWord(), list_.SelectedSynonyms());
  CBxDialog::OnOK();
}

void CSynonymDialog::OnDictionarySettings() {
  // ShowOpening writes word_ back into the field, so the typed text is saved first or it would be
  // lost.
  word_ = EditWord();
  CSynonymDictionaryDialog settings(this);
  settings.DoModal();
  // Cleared before ShowOpening so that the list contents survive the visit to the settings.
  firstOpening_ = false;
  ShowOpening();
  if (CBxDlgItem* edit = FindItem(kWordEditId)) edit->SetFocus();
}

void CSynonymDialog::OnDictionaryEdit() {
  if (core::RunDictionaryUtility() != core::DictionaryUtilityStart::kRan) {
    Show(core::kDictionaryUtilityMissing);
  }
}

LRESULT CSynonymDialog::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  // The message is for the synonym list only; other owner-drawn controls get FALSE, meaning not
  // handled here.
  if (wParam != kListId || !item) return FALSE;
  list_.DrawItem(*item);
  return TRUE;
}
