// The synonym dialogs' calls of the outside thesaurus search control
// (class id {145E2363-03D5-11CF-96D6-0020AFD806F4}, hidden in both
// dialogs), by dispatch id. Every call is guarded: a control that fails a
// call, or a dialog without the control, gives kThesaurusCallFailed for a
// number, FALSE for the go-on flag and an empty text, so that the dialogs
// meet a failure as one of the control's own failures.
#pragma once

#include <string>

#include "../framework/AliasWnd.h"

namespace core {

inline constexpr long kThesaurusCallFailed = -1;

class ThesaurusSearch {
 public:
  // The control's window in a dialog (nothing bound when null).
  explicit ThesaurusSearch(HWND control);

  // Property 1: TRUE while a search may go on.
  BOOL GoOn();
  void SetGoOn(BOOL goOn);
  // Property 2: the dictionary file; property 4: 1 partial matching.
  void SetDictionary(const std::u16string& path);
  void SetPartial(long partial);
  // Method 5: one step ((0, 0)), or the delivery of a result group through
  // the control's event 1.
  void Step(long groupId, long groupNumber);
  // Method 6 prepares the dictionary of property 2; method 7 opens it with
  // method 24's argument (0 opened); method 8 closes it.
  void Prepare();
  long Open();
  long Close();
  // Method 9: the detail of a failed search.
  long FailureDetail();
  // Method 10: above 0 found, 0 nothing, below 0 failed.
  long Search(const std::u16string& word);
  // Methods 11, 13 and 14, the steps after a successful search: each
  // below 0 failed.
  long BeginResults();
  long TakeResults(long begun);
  long ReadResults();
  // Method 16: how many result groups; method 18: a group's id (only ids
  // above 0 are delivered).
  long GroupCount();
  long GroupId(long groupNumber);
  // Method 19: the text of an entry of a group, cut to the length the
  // control reports and to its first NUL; false (-1 from the control, or
  // a failed call) when it cannot be given.
  bool EntryText(long groupId, long index, std::u16string* text);

 private:
  // Runs the call; false (nothing changed) when it failed or nothing is
  // bound.
  template <typename Call>
  bool Guarded(Call call);

  bool bound_ = false;
  CBxAliasWnd control_;
};

// What method 19 gave: the text's units up to the reported length and the
// first NUL, never past the text's own end.
std::u16string CutThesaurusText(const char16_t* text, size_t units, long reported);

}  // namespace core
