// The stand-in of the outside thesaurus search control
// {145E2363-03D5-11CF-96D6-0020AFD806F4} that the synonym dialogs host,
// over small dictionary files of its own form.
//
// A dictionary is a pair of files: the dictionary (".dsi"), UTF-8 text of
// one headword a line, "headword<TAB>group<TAB>group...", each group its
// synonyms separated by ","; and its companion (".dsd", the same path with
// the last three characters "dsd"), which must exist and is not read.
// Lines without a tab are passed over. A headword whose one group is "!"
// and a number ("車<TAB>!-2") stands for a search that fails: 10 answers -1
// for it and 9 then answers that number.
//
// Members by dispatch id, as the dialogs use them:
// - 1 the go-on flag (BOOL, TRUE at first), 2 the dictionary's path,
//   4 partial matching (1: a headword holding the word matches, else only
//   the word itself).
// - 6 takes the path of 2 for opening (and sets the go-on flag again); 24 answers the argument 7
// wants;
//   7 (argument) opens it: 0, -4 for a companion that is missing or a file
//   without one headword, -5 while another control of the process holds
//   it open (letter case ignored), -1 for another argument or a missing
//   file; 8 closes it (0), as does the control's end.
// - 10 (word) searches: the number of groups of the matching headwords (in
//   file order), 0 for none, -1 with nothing open (9 then answers -2).
//   11, 13 and 14 answer 0 once a search found something, else -1; 16 the
//   number of groups; 18 (n) the id of group n (n + 1; 0 past the last).
// - 5 (id, n) first lets the thread's pending commands (WM_COMMAND)
//   through, as the control does between the steps of a long search; with
//   a group's id it then fires event 1 (count of its entries, id) to the
//   sinks of the control's event interface; 5 (0, 0) does nothing more.
// - 19 (id, index, text out, length out): 0 with the entry's text and its
//   length in units, -1 for no such entry.
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"
#include "outside/ThesaurusSearchMembers.h"

namespace outside {

inline constexpr IID IID_ThesaurusSearchEvents =
    com::MakeGuid("6C2F5D50-8B4E-4F22-A062-3E1B7C8D9F01");
// What method 24 answers and method 7 wants.
inline constexpr LONG kThesaurusOpenKey = 0x2424;

// Registers the control's class in this process for the object's life.
class ThesaurusControlClass {
 public:
  ThesaurusControlClass();
  ~ThesaurusControlClass();
  ThesaurusControlClass(const ThesaurusControlClass&) = delete;
  ThesaurusControlClass& operator=(const ThesaurusControlClass&) = delete;

  // How many controls were made.
  size_t MadeCount() const { return made_; }

 private:
  class Factory;
  DWORD cookie_ = 0;
  size_t made_ = 0;
};

}  // namespace outside
