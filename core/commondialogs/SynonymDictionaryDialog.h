// CSynonymDictionaryDialog: "類義語 - 辞書設定" (template 31035), run
// modally by the synonyms dialog. Ten slots (radio buttons 1411-1420, each
// with a label 1453-1462 showing the slot's path) register dictionary
// files; the checked slot is the dictionary in use.
//
// "設定(&S)..." picks a dictionary file for the checked slot and stores it
// at once; "削除(&D)" only empties the slot's label. OK and "終了" check
// the ten slots (SynonymDictionary.h) and, when the check passes, store
// "REGDIC1" to "REGDIC10" from the labels; OK also makes the checked slot
// the one in use ("USEDIC"). A failed check shows its message, stores
// nothing and keeps the dialog open.
//
// Not built yet: the heading of the chosen dictionary (1403) waits for the
// title a file information object reads from a dictionary file; the label
// stays empty.
#pragma once

#include <array>
#include <string>

#include "../framework/BxDialog.h"
#include "SynonymDictionary.h"

class CSynonymDictionaryDialog : public CBxDialog {
  DECLARE_DYNAMIC(CSynonymDictionaryDialog)

 public:
  static constexpr UINT kTemplateId = 31035;
  static constexpr UINT kFirstSlotButtonId = 1411;
  static constexpr UINT kFirstSlotLabelId = 1453;
  static constexpr UINT kHeadingId = 1403;
  static constexpr UINT kSetId = 1421;
  static constexpr UINT kDeleteId = 1422;
  static constexpr UINT kThesaurusId = 1423;
  // "終了": stores the slots but not the dictionary in use.
  static constexpr UINT kEndId = IDCANCEL;
  // The file selection of "設定(&S)...": its buttons, its title and
  // filter (strings), where it keeps its state, and its help.
  static constexpr uint32_t kSelectionButtons = 0x43EF0000;
  static constexpr UINT kSelectionFilterId = 65394;
  static constexpr UINT kSelectionCaptionId = 65439;
  static constexpr const char* kSelectionRecordPath = "Common\\ThesaurusList\\1\\FileSelect";
  static constexpr DWORD kSelectionHelpId = 3000010034u;

  explicit CSynonymDictionaryDialog(CWnd* parent = nullptr);

  // The checked slot, 1 to 10.
  int SelectedSlot();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  template <int kSlot>
  void OnSlotButton() {
    ChooseSlot(kSlot);
  }
  void OnSetFile();
  void OnDeleteFile();
  DECLARE_MESSAGE_MAP()

 private:
  void ChooseSlot(int slot);
  std::u16string SlotText(int slot);
  void SetSlotText(int slot, const std::u16string& text);
  // Checks the slots; on success stores them (and, with inUse, "USEDIC")
  // and answers true, else shows the check's message.
  bool CheckAndStore(bool inUse);
};
