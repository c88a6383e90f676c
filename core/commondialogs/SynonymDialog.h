// CSynonymDialog: "類義語" (template 31034). The search dialogs open it
// (dialog 31034) to look up the synonyms of a word through the outside
// thesaurus search control (1410, hidden) in the dictionary in use, and
// take back the word with the synonyms the user picked as one search text
// (SynonymDictionary.h: JoinSynonymResult).
//
// A search (the search button, or OK while the word edit has the focus)
// runs the control's steps with a stop test after each: the search
// button, captioned "検索中止(&S)" meanwhile, asks the control to stop,
// and the search ends at its next step. The control delivers each result
// group through its event 1; groups are parted by the separator entry.
// A search that fails shows the message its step gives and leaves the
// list disabled.
//
// "辞書設定(&D)..." runs the dictionary settings and opens the dialog
// again; "辞書編集(&E)..." runs the maker's dictionary utility
// (RunDictionaryUtility), 0x040102A0 when it cannot be started.
//
// The list keeps UTF-16 texts: the entries go to the search text as the
// control gave them.
//
// Not built yet: the search button does not become the default push
// button while the word edit has the focus (OK there searches all the
// same).
#pragma once

#include <memory>
#include <string>

#include "../framework/BxDialog.h"
#include "SynonymListBox.h"

namespace core {
class ThesaurusSearch;
}

class CSynonymDialog : public CBxDialog {
  DECLARE_DYNAMIC(CSynonymDialog)

 public:
  static constexpr UINT kTemplateId = 31034;
  static constexpr UINT kListLabelId = 1400;
  static constexpr UINT kDictionaryLabelId = 1402;
  static constexpr UINT kWordEditId = 1404;
  static constexpr UINT kSearchId = 1405;
  static constexpr UINT kListId = 1406;
  static constexpr UINT kDictionarySettingsId = 1407;
  static constexpr UINT kPartialId = 1408;
  static constexpr UINT kDictionaryEditId = 1409;
  static constexpr UINT kThesaurusId = 1410;
  static constexpr UINT kWordLabelId = 1452;
  static constexpr int kWordLimit = 100;
  static constexpr const char16_t* kSearchCaption = u"類義語検索(&S)";
  static constexpr const char16_t* kStopCaption = u"検索中止(&S)";
  // Messages of a failed search.
  static constexpr uint32_t kOpenFailed = 0x04010283;
  static constexpr uint32_t kBadForm = 0x04010284;
  static constexpr uint32_t kInUse = 0x04010285;
  static constexpr uint32_t kSearchFailed = 0x04010286;
  static constexpr uint32_t kNoMemory = 0x04010287;

  explicit CSynonymDialog(CWnd* parent = nullptr);
  ~CSynonymDialog() override;

  // In: the initial word (usually empty); out, after OK: the search text.
  std::u16string& Word() { return word_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnGroupReady(DISPPARAMS* params);
  void OnSearch();
  void OnDictionarySettings();
  void OnDictionaryEdit();
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  void ShowOpening();
  void Search();
  // The control's step (0, 0); false when the control was asked to stop
  // (the pending message is then shown).
  bool StepGoesOn();
  // Ends a search that failed with the message (0: none).
  void Finish(uint32_t message);
  // Ends a search that failed at a step whose detail method 9 gives.
  void FinishWithDetail();
  void FinishNormally();
  // The controls a search disables, enabled again or not.
  void EnableSearchControls(bool enable);
  void EnableList(bool enable);
  void Enable(UINT id, bool enable);
  std::u16string EditWord();
  bool WordEditHasFocus();

  std::u16string word_;
  bool firstOpening_ = true;
  bool searching_ = false;
  bool dictionaryOpen_ = false;
  CSynonymListBox list_;
  std::unique_ptr<core::ThesaurusSearch> control_;
};
