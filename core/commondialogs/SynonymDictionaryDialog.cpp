/*
 * Lets the user edit the ten dictionary slots, with the dialog's own controls as the working copy:
 * the labels hold the paths and the radio buttons the choice, and no member repeats them. Opening
 * the dialog fills the controls from the registry, and the handlers read them back through
 * SlotText and SelectedSlot. Both ways of closing pass through one check that tries each filled
 * slot on the thesaurus control before anything is written. Slots count from 1 here, as in the
 * registry names.
 */
#include "SynonymDictionaryDialog.h"

#include "../app/NameCompare.h"
#include "../app/RegistryKeys.h"
#include "../framework/ResourceModules.h"
#include "FileSelectDialog.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "ThesaurusSearch.h"
#include "win/Dialog.h"
#include "win/Text.h"

IMPLEMENT_DYNAMIC(CSynonymDictionaryDialog, CBxDialog)

BEGIN_MESSAGE_MAP(CSynonymDictionaryDialog, CBxDialog)
ON_BN_CLICKED(1411, OnSlotButton<1>)
ON_BN_CLICKED(1412, OnSlotButton<2>)
ON_BN_CLICKED(1413, OnSlotButton<3>)
ON_BN_CLICKED(1414, OnSlotButton<4>)
ON_BN_CLICKED(1415, OnSlotButton<5>)
ON_BN_CLICKED(1416, OnSlotButton<6>)
ON_BN_CLICKED(1417, OnSlotButton<7>)
ON_BN_CLICKED(1418, OnSlotButton<8>)
ON_BN_CLICKED(1419, OnSlotButton<9>)
ON_BN_CLICKED(1420, OnSlotButton<10>)
ON_BN_CLICKED(CSynonymDictionaryDialog::kSetId, OnSetFile)
ON_BN_CLICKED(CSynonymDictionaryDialog::kDeleteId, OnDeleteFile)
END_MESSAGE_MAP()

namespace {

constexpr int kOneButton = 1;
constexpr LONG kAllSlots = core::kSynonymSlotCount;

// Slot 1 is button 1411 and slot 10 is button 1420. The message map spells out the same numbers,
// so the two must change together.
UINT SlotButtonId(int slot) {
  return CSynonymDictionaryDialog::kFirstSlotButtonId + static_cast<UINT>(slot - 1);
}
UINT SlotLabelId(int slot) {
  return CSynonymDictionaryDialog::kFirstSlotLabelId + static_cast<UINT>(slot - 1);
}

std::string ResourceText(UINT id) {
  std::string text;
  if (!core::LoadResourceStringA(text, id)) text.clear();
  return text;
}

}  // namespace

CSynonymDictionaryDialog::CSynonymDictionaryDialog(CWnd* parent) : CBxDialog(kTemplateId, parent) {}

BOOL CSynonymDictionaryDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  core::CBxCommonKey key;
  std::u16string used;
  // The count stays at ten when the key or the value is missing. A stored 3 fills three labels, 12
  // is held to ten by the loop's limit, and 0 fills none.
  LONG count = kAllSlots;
  if (key.Open(core::kThesaurusListKey)) {
    if (key.ReadText(nullptr, core::kUsedDictionaryValue, used) != ERROR_SUCCESS) used.clear();
    if (key.QueryValue(nullptr, core::kRegisteredCountValue, &count) != ERROR_SUCCESS) {
      count = kAllSlots;
    }
  }
  // Slot 1 is chosen beforehand so that one button is checked even if the stored name matches no
  // slot in the loop; a match there replaces this choice.
  ChooseSlot(1);
  for (int slot = 1; slot <= std::min<LONG>(count, kAllSlots); ++slot) {
    std::u16string path;
    if (key.ReadText(nullptr, core::RegisteredDictionaryValue(slot).c_str(), path) !=
        ERROR_SUCCESS) {
      path.clear();
    }
    SetSlotText(slot, path);
    if (core::SameNameIgnoringCase(used, core::RegisteredDictionaryValue(slot))) ChooseSlot(slot);
  }
  return TRUE;
}

int CSynonymDictionaryDialog::SelectedSlot() {
  for (int slot = 1; slot <= core::kSynonymSlotCount; ++slot) {
    CBxDlgItem* button = FindItem(SlotButtonId(slot));
    if (button && button->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED) return slot;
  }
  // With no button checked the answer is slot 1, so callers can use the result as a slot number
  // without a test.
  return 1;
}

void CSynonymDictionaryDialog::ChooseSlot(int slot) {
  for (int n = 1; n <= core::kSynonymSlotCount; ++n) {
    if (CBxDlgItem* button = FindItem(SlotButtonId(n))) {
      // Each button is set, not just the chosen one, so exactly one ends up checked. BM_SETCHECK
      // sends no click notification, so this does not call the slot handlers again.
      button->SendMessage(BM_SETCHECK, n == slot ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  if (CBxDlgItem* heading = FindItem(kHeadingId)) heading->SetWindowText(u"");
}

std::u16string CSynonymDictionaryDialog::SlotText(int slot) {
  CBxDlgItem* label = FindItem(SlotLabelId(slot));
  return label ? label->GetWindowText() : std::u16string();
}

void CSynonymDictionaryDialog::SetSlotText(int slot, const std::u16string& text) {
  if (CBxDlgItem* label = FindItem(SlotLabelId(slot))) label->SetWindowText(text.c_str());
}

void CSynonymDictionaryDialog::OnSetFile() {
  const int slot = SelectedSlot();
  const std::u16string current = SlotText(slot);
  CBxFileSelectDialog selection(this);
  selection.SetToolbarMask(kSelectionButtons);
  // The outer parentheses matter: & binds tighter than |, and the search bit has to be cleared
  // from the whole combination. The other default flags stay.
  selection.flags = (selection.flags | FileDialogFlags::StateInNamedValue |
                     FileDialogFlags::NoDocumentViews | FileDialogFlags::PlainLayout) &
                    ~FileDialogFlags::SearchEnabled;
  selection.filterNames = {ResourceText(kSelectionFilterId)};
  selection.caption = ResourceText(kSelectionCaptionId);
  selection.recordPath = kSelectionRecordPath;
  // The selection starts in the folder of the slot's present file, or in the dictionary folder
  // when the slot is empty.
  if (!current.empty()) {
    selection.initialPath = core::paths::GetFolderPart(win::WideToAnsiLenient(current));
  } else {
    selection.initialPath = win::WideToAnsiLenient(core::SynonymDictionaryFolder());
  }
  selection.initialFolder = core::paths::ProcessCurrentFolder();
  selection.SetHelpIds({{0xFFFFFFFFu, kSelectionHelpId}});
  // The order of the tests guards the reads: the selection is looked at after IDOK, and its paths
  // after the null test, so front() below has an element. Leaving here changes neither label nor
  // registry.
  if (selection.DoModal() != IDOK || !selection.GetSelection() ||
      selection.GetSelection()->paths.empty()) {
    return;
  }
  // The path is copied out before the selection's result is released below.
  const std::u16string chosen = win::AnsiToWideLenient(selection.GetSelection()->paths.front());
  // Only the path is kept: the choice and any object it keeps go now.
  selection.ReleaseOpenResult(true);
  core::CBxCommonKey key;
  if (key.Open(core::kThesaurusListKey, core::kKeyWriteCreate)) {
    key.WriteText(nullptr, core::RegisteredDictionaryValue(slot).c_str(), chosen.c_str());
  }
  SetSlotText(slot, chosen);
  ChooseSlot(slot);
}

// The registry keeps the old path until CheckAndStore writes the empty label over it.
void CSynonymDictionaryDialog::OnDeleteFile() { SetSlotText(SelectedSlot(), u""); }

bool CSynonymDictionaryDialog::CheckAndStore(bool inUse) {
  std::array<std::u16string, core::kSynonymSlotCount> slots;
  // Slot 1 goes to index 0, and slot 10 to index 9.
  for (int slot = 1; slot <= core::kSynonymSlotCount; ++slot) slots[slot - 1] = SlotText(slot);
  core::ThesaurusSearch control(::GetDlgItem(m_hWnd, static_cast<int>(kThesaurusId)));
  const uint32_t message =
      core::CheckSynonymDictionarySlots(slots, [&control](const std::u16string& path) {
        control.SetDictionary(path);
        control.Prepare();
        const long opened = control.Open();
        // Only an opening that answered 0 is closed again. The check also accepts -5, but there
        // the control has not opened the file yet.
        if (opened == 0) control.Close();
        return opened;
      });
  if (message != 0) {
    core::messages::ShowMessageBox(message, nullptr, kOneButton, 0, 0, nullptr);
    return false;
  }
  core::CBxCommonKey key;
  if (!key.Open(core::kThesaurusListKey, core::kKeyWriteCreate)) return true;
  for (int slot = 1; slot <= core::kSynonymSlotCount; ++slot) {
    // An emptied slot is written as an empty value; the value itself is not removed.
    key.WriteText(nullptr, core::RegisteredDictionaryValue(slot).c_str(), slots[slot - 1].c_str());
  }
  if (inUse) {
    key.WriteText(nullptr, core::kUsedDictionaryValue,
                  core::RegisteredDictionaryValue(SelectedSlot()).c_str());
  }
  return true;
}

void CSynonymDictionaryDialog::OnOK() {
  // The check comes before the base class ends the dialog, because it reads the labels and
  // buttons.
  if (CheckAndStore(true)) CBxDialog::OnOK();
}

void CSynonymDictionaryDialog::OnCancel() {
  // Leaving this way is not an undo: the Esc key arrives as IDCANCEL too, and the labels are
  // checked and stored just the same.
  if (CheckAndStore(false)) CBxDialog::OnCancel();
}
