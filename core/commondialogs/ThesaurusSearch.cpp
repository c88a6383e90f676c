/*
 * Wraps the thesaurus control's dispatch calls so that a failure comes back as a value and not as
 * an exception or a missing result. Each method hands a lambda to Guarded, which passes it with
 * bound_ to RunGuardedControlCall. Number results start as kThesaurusCallFailed, so a call that
 * never ran reads like a failed one. No state besides the control's own is kept between calls, so
 * the order of preparing, opening, searching and reading is up to the caller.
 */
#include "ThesaurusSearch.h"

#include "GuardedControlCall.h"
#include "com/Bstr.h"
#include "outside/ThesaurusSearchMembers.h"

namespace core {

using namespace outside;

ThesaurusSearch::ThesaurusSearch(HWND control) {
  // A null window stops at the first operand: nothing is bound, and bound_ stays false for the
  // life of the object.
  bound_ = control && control_.BindControlWindow(control);
}

template <typename Call>
bool ThesaurusSearch::Guarded(Call call) {
  return RunGuardedControlCall(bound_, call);
}

BOOL ThesaurusSearch::GoOn() {
  BOOL goOn = FALSE;
  // The value read counts only when the call succeeded; otherwise the answer is FALSE whatever
  // goOn holds.
  return Guarded([&] { control_.GetProperty(kThesaurusGoOn, VT_BOOL, &goOn); }) ? goOn : FALSE;
}

void ThesaurusSearch::SetGoOn(BOOL goOn) {
  Guarded([&] { control_.SetProperty(kThesaurusGoOn, VT_BOOL, goOn); });
}

void ThesaurusSearch::SetDictionary(const std::u16string& path) {
  Guarded([&] { control_.SetProperty(kThesaurusPath, VT_BSTR, path.c_str()); });
}

void ThesaurusSearch::SetPartial(long partial) {
  // The cast gives exactly the 32-bit LONG that VT_I4 stands for.
  Guarded([&] { control_.SetProperty(kThesaurusPartial, VT_I4, static_cast<LONG>(partial)); });
}

void ThesaurusSearch::Step(long groupId, long groupNumber) {
  Guarded([&] {
    control_.InvokeHelper(kThesaurusStep, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4 PTS_I4,
                          static_cast<LONG>(groupId), static_cast<LONG>(groupNumber));
  });
}

void ThesaurusSearch::Prepare() {
  Guarded([&] {
    control_.InvokeHelper(kThesaurusPrepare, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  });
}

long ThesaurusSearch::Open() {
  LONG argument = 0;
  LONG result = kThesaurusCallFailed;
  // Both calls share one guarded lambda because the second needs the argument the first one
  // fetched.
  const bool called = Guarded([&] {
    control_.InvokeHelper(kThesaurusOpenArgument, DISPATCH_METHOD, VT_I4, &argument, PTS_NONE);
    control_.InvokeHelper(kThesaurusOpen, DISPATCH_METHOD, VT_I4, &result, PTS_I4, argument);
  });
  return called ? result : kThesaurusCallFailed;
}

long ThesaurusSearch::Close() {
  LONG result = kThesaurusCallFailed;
  Guarded(
      [&] { control_.InvokeHelper(kThesaurusClose, DISPATCH_METHOD, VT_I4, &result, PTS_NONE); });
  return result;
}

long ThesaurusSearch::FailureDetail() {
  LONG result = kThesaurusCallFailed;
  Guarded([&] {
    control_.InvokeHelper(kThesaurusFailureDetail, DISPATCH_METHOD, VT_I4, &result, PTS_NONE);
  });
  return result;
}

long ThesaurusSearch::Search(const std::u16string& word) {
  LONG result = kThesaurusCallFailed;
  Guarded([&] {
    control_.InvokeHelper(kThesaurusSearch, DISPATCH_METHOD, VT_I4, &result, PTS_TEXT,
                          word.c_str());
  });
  return result;
}

long ThesaurusSearch::BeginResults() {
  LONG result = kThesaurusCallFailed;
  Guarded([&] {
    control_.InvokeHelper(kThesaurusBeginResults, DISPATCH_METHOD, VT_I4, &result, PTS_NONE);
  });
  return result;
}

long ThesaurusSearch::TakeResults(long begun) {
  LONG result = kThesaurusCallFailed;
  Guarded([&] {
    control_.InvokeHelper(kThesaurusTakeResults, DISPATCH_METHOD, VT_I4, &result, PTS_I4,
                          static_cast<LONG>(begun));
  });
  return result;
}

long ThesaurusSearch::ReadResults() {
  LONG result = kThesaurusCallFailed;
  Guarded([&] {
    control_.InvokeHelper(kThesaurusReadResults, DISPATCH_METHOD, VT_I4, &result, PTS_NONE);
  });
  return result;
}

long ThesaurusSearch::GroupCount() {
  LONG result = kThesaurusCallFailed;
  Guarded([&] {
    control_.InvokeHelper(kThesaurusGroupCount, DISPATCH_METHOD, VT_I4, &result, PTS_NONE);
  });
  return result;
}

long ThesaurusSearch::GroupId(long groupNumber) {
  LONG result = kThesaurusCallFailed;
  Guarded([&] {
    control_.InvokeHelper(kThesaurusGroupId, DISPATCH_METHOD, VT_I4, &result, PTS_I4,
                          static_cast<LONG>(groupNumber));
  });
  return result;
}

// On failure *text keeps its old value, so callers must test the return value before using it.
bool ThesaurusSearch::EntryText(long groupId, long index, std::u16string* text) {
  BSTR given = nullptr;
  short length = 0;
  LONG result = kThesaurusCallFailed;
  const bool called = Guarded([&] {
    control_.InvokeHelper(kThesaurusEntryText, DISPATCH_METHOD, VT_I4, &result,
                          PTS_I4 PTS_I4 PTS_PBSTR PTS_PI2, static_cast<LONG>(groupId),
                          static_cast<LONG>(index), &given, &length);
  });
  // SysStringLen bounds the text by what was really allocated, since length is only the control's
  // claim.
  if (called && result != kThesaurusCallFailed) {
    *text = CutThesaurusText(given, given ? SysStringLen(given) : 0, length);
  }
  // The BSTR filled in by the control is owned here and freed on success and failure alike;
  // SysFreeString accepts null.
  SysFreeString(given);
  return called && result != kThesaurusCallFailed;
}

std::u16string CutThesaurusText(const char16_t* text, size_t units, long reported) {
  // The sign test must come before the cast below, where a negative count would turn into a huge
  // size_t.
  if (!text || reported <= 0) return {};
  // For the five units "ab", NUL, "cd" and a reported 3, most is 3 and the loop stops at the NUL,
  // giving "ab".
  const size_t most = std::min(units, static_cast<size_t>(reported));
  size_t end = 0;
  while (end < most && text[end] != u'\0') ++end;
  return std::u16string(text, end);
}

}  // namespace core
