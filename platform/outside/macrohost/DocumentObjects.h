// The working answers of the document utility "BW.DocumentUtility.1" and
// the document file helper "BW.Document.1": what a member answers when the
// caller scripted nothing for it.
#pragma once

#include <string>

#include "com/Variant.h"

namespace outside::documents {

// The state of one document file helper: the file it opened.
struct HelperState {
  std::u16string path;  // the normalised full path; empty when none is open
  int32_t use = -1;     // the data library's use of the file
};

// Answers member of the utility into result; false when the member has no
// working answer (then the recording's empty answer stands).
bool UtilityAnswer(std::u16string_view member, const VARIANT* args, unsigned count,
                   VARIANT* result);
// The same for a helper.
bool HelperAnswer(HelperState& state, std::u16string_view member, const VARIANT* args,
                  unsigned count, VARIANT* result);
// Ends the helper's use of its file.
void CloseHelper(HelperState& state);

}  // namespace outside::documents
