// What the synonym dialogs and the stand-in of the outside thesaurus
// search control share: the control's class id and the dispatch ids of its
// members and of its one event (ThesaurusControl.h says what each does).
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"

namespace outside {

inline constexpr CLSID CLSID_ThesaurusSearchControl =
    com::MakeGuid("145E2363-03D5-11CF-96D6-0020AFD806F4");

enum ThesaurusMember : DISPID {
  kThesaurusGoOn = 1,
  kThesaurusPath = 2,
  kThesaurusPartial = 4,
  kThesaurusStep = 5,
  kThesaurusPrepare = 6,
  kThesaurusOpen = 7,
  kThesaurusClose = 8,
  kThesaurusFailureDetail = 9,
  kThesaurusSearch = 10,
  kThesaurusBeginResults = 11,
  kThesaurusTakeResults = 13,
  kThesaurusReadResults = 14,
  kThesaurusGroupCount = 16,
  kThesaurusGroupId = 18,
  kThesaurusEntryText = 19,
  kThesaurusOpenArgument = 24,
};
// The event that delivers a result group (count, group id).
inline constexpr DISPID kThesaurusGroupReady = 1;

}  // namespace outside
