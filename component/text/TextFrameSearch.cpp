// Find and replace over the text frames of the document: the search
// primitive of the string setup run over the open frame from the caret and
// then over the following (or preceding) frames, the match selected in its
// frame, and the replacement with its wildcard references put in its place.
#include <algorithm>
#include <string>

#include "bwfdm/FdmStore.h"
#include "objectmodel/attributes/StringSetup.h"
#include "shared/DocumentError.h"
#include "text/TextFrameEditor.h"
#include "text/TextSearchEngine.h"

namespace {

// FrameUnits compares this with the kind FdmGetFigureInfo reports, and passes over figures of
// other kinds.
constexpr int kSearchFrameKind = 22;
// Scanning back from a match, meeting this mark before one of the trailers below means the match
// lies inside a control sequence.
constexpr char16_t kSearchGroupMark = 28;
constexpr char16_t kSearchGroupTrailers[] = {13, 29, 30};
// How far back from a match the opening mark of a control sequence is
// looked for.
constexpr size_t kControlSequenceReach = 39;
constexpr char16_t kReferenceEscape = u'\\';
constexpr char16_t kWildcard = u'?';
constexpr int kSearchModeWhole = 2;
// In the argument calls the direction value 2 means backward and the mode value 2 means whole;
// other values clear the flag instead of being refused.
constexpr int kDirectionBackward = 2;
// A frame the search moves to is opened as the user opens one.
constexpr int kSearchOpenCode = 1;
// The button set of the two questions.
constexpr LONG kSearchQuestionButtons = 4;

}  // namespace

// The cast gives null when the setup holds no engine or one of another type, and callers then
// treat the search as not run.
TextSearchEngine* CTextFrameEditor::SearchEngine() const {
  CStringSetup* setup = document_ ? document_->GetStringSetup() : nullptr;
  return setup ? dynamic_cast<TextSearchEngine*>(setup->m_searchEngine.get()) : nullptr;
}

// Fetches a frame's text for the engine. Reading starts at position 1, so unit k of the result is
// text position k + 1; FindNext relies on that shift in both directions. False means there is
// nothing to search: another kind of figure, a failed read or no text.
bool CTextFrameEditor::FrameUnits(int page, int index, std::u16string* units) {
  // The open frame is read from the editor itself, since its edits may not be in the store yet.
  if (IsOpen() && page == recordPage_ && index == openIndex_) {
    units->assign(static_cast<size_t>(CharCount() - 1), u'\0');
    ReadChars(1, CharCount() - 1, units->data());
    return CharCount() > 1;
  }
  int kind = 0;
  int size = 0;
  const FDMPAGESET* pageSet = RecordPageSet();
  if (!FdmGetFigureInfo(RecordStore(), pageSet, page, index, &kind, &size) ||
      kind != kSearchFrameKind) {
    return false;
  }
  // A second editor loads the stored frame, so the record, caret and selection of this one stay as
  // they are.
  CTextFrameEditor reader(document_);
  reader.SetPageSlot(page);
  if (!reader.ReadFrameRecord(index) || reader.LoadFrameText() != 0 || reader.CharCount() <= 1) {
    return false;
  }
  units->assign(static_cast<size_t>(reader.CharCount() - 1), u'\0');
  reader.ReadChars(1, reader.CharCount() - 1, units->data());
  return true;
}

// Steps to the neighbouring figure, crossing pages as needed, over the normal pages that follow
// the background pages. It does not look at the figure's kind; FrameUnits does that. On false,
// page and index keep their values.
bool CTextFrameEditor::NextSearchFrame(bool forward, int* page, int* index) {
  const int firstPage = document_->GetBackPageCount() + 1;
  const int lastPage = document_->GetBackPageCount() + document_->GetNormalPageCount();
  int p = *page;
  int i = *index;
  const FDMPAGESET* pageSet = RecordPageSet();
  while (p >= firstPage && p <= lastPage) {
    const int count = FdmGetFigureCount(RecordStore(), pageSet, p);
    i += forward ? 1 : -1;
    // The index may lie past the page's end, as it does right after stepping back a page: with 3
    // figures there, i starts at 3 and becomes 2, the last one.
    if (!forward && i >= count) i = count - 1;
    if (i >= 0 && i < count) {
      *page = p;
      *index = i;
      return true;
    }
    p += forward ? 1 : -1;
    // Both values are one step outside the page, because the loop moves i before testing it: -1
    // becomes 0 going forward.
    i = forward ? -1 : FdmGetFigureCount(RecordStore(), pageSet, p);
  }
  return false;
}

// Looks back from the match for the nearest mark or trailer. With the mark at 3 and a match at 5,
// unit 4 being plain text, the result is true; a trailer at 4 makes it false. The test against at
// keeps the index from going below 0.
bool CTextFrameEditor::InsideControlSequence(const std::u16string& units, size_t at) const {
  for (size_t back = 1; back <= kControlSequenceReach && back <= at; ++back) {
    const char16_t c = units[at - back];
    if (c == kSearchGroupMark) return true;
    if (std::find(std::begin(kSearchGroupTrailers), std::end(kSearchGroupTrailers), c) !=
        std::end(kSearchGroupTrailers)) {
      return false;
    }
  }
  return false;
}

// The selection starts where the caret stands, so the caret goes to start first and to end
// afterwards.
void CTextFrameEditor::SelectPositions(int start, int end) {
  if (!IsOpen()) return;
  ClearTextSelection();
  SetCaret(textCaret_.line, start);
  StartSelection();
  SetCaret(textCaret_.line, end);
  FollowCaret();
}

// Returns 0 with the match selected in its opened frame, or -1. The search does not wrap round:
// from a caret it runs to the document's last frame, or its first when going backward.
int CTextFrameEditor::FindNext(bool startAfter) {
  TextSearchEngine* engine = SearchEngine();
  if (!engine) return -1;
  const bool forward = (searchRequest_[kSearchFlagsOffset] & kSearchForward) != 0;
  const bool fromCaret = (searchRequest_[kSearchFlagsOffset] & kSearchModeOne) != 0 && IsOpen();
  int page = recordPage_;
  int index = openIndex_;
  // The position the search starts from in the first frame (a unit index of
  // its text); npos: the frame's start or end.
  size_t from = std::u16string::npos;
  if (fromCaret) {
    // Caret positions count from 1 and units from 0. With the caret at 7 the search starts at unit
    // 6, or at 7 when startAfter is set going forward. Going backward it starts at the selection's
    // beginning, so the match just selected is not the starting place.
    const int caret = !forward && textSelected_ ? selectionRange_.start : textCaret_.index;
    from = static_cast<size_t>(std::max(0, caret - 1 + (startAfter && forward ? 1 : 0)));
  } else {
    page = document_->GetBackPageCount() + 1;
    index = -1;
    // Index -1 makes the first step land on figure 0; a document without figures ends here.
    if (!NextSearchFrame(true, &page, &index)) return -1;
    if (!forward) {
      // The whole document backward starts at the last frame's end.
      int lastPage = page;
      int lastIndex = index;
      while (NextSearchFrame(true, &lastPage, &lastIndex)) {
        page = lastPage;
        index = lastIndex;
      }
    }
  }
  std::u16string units;
  do {
    // In a do loop, continue goes on to the condition below, so a frame without text leads to the
    // next one.
    if (!FrameUnits(page, index, &units)) continue;
    const size_t start = from != std::u16string::npos ? from : forward ? 0 : units.size();
    // The caret's place is used once; later frames are searched from their own start or end.
    from = std::u16string::npos;
    engine->SetPattern(units, searchRequest_, start,
                       forward ? TextSearchEngine::kForward : TextSearchEngine::kBackward);
    size_t at = 0;
    size_t end = 0;
    int code = 0;
    // Matches inside control sequences are passed over by asking the engine again. Code 1 is a
    // match, 0 none, and a negative code a refused pattern.
    while ((code = engine->FindNext(&at, &end)) == 1 && InsideControlSequence(units, at)) {
    }
    if (code < 0) ThrowDocumentError(kErrSearchRefused);
    if (code == 0) continue;
    if (!IsOpen() || page != recordPage_ || index != openIndex_) {
      // The open frame is committed before the page changes and another frame opens.
      if (IsOpen()) EndEditing(kEndCommit);
      if (document_->GetCurrentPage() != page) document_->ShowTextPage(page);
      if (!OpenFrameAt(page, index, kSearchOpenCode)) return -1;
    }
    SelectPositions(static_cast<int>(at) + 1, static_cast<int>(end) + 1);
    return 0;
  } while (NextSearchFrame(forward, &page, &index));
  return -1;
}

// Collects the characters that stood under the pattern's wildcards and puts them, in order, where
// the replacement has \?. Pattern a?c? on abcd collects b and d, so \?-\? becomes b-d.
std::u16string CTextFrameEditor::ReplacementFor(const std::u16string& matched) const {
  const std::u16string pattern = RequestText(searchRequest_, kSearchPatternOffset);
  std::u16string wild;
  for (size_t k = 0; k < pattern.size() && k < matched.size(); ++k) {
    if (pattern[k] == kWildcard) wild.push_back(matched[k]);
  }
  const std::u16string given = RequestText(searchRequest_, kRawReplaceTextOffset);
  std::u16string out;
  size_t reference = 0;
  for (size_t i = 0; i < given.size(); ++i) {
    if (given[i] == kReferenceEscape && i + 1 < given.size() && given[i + 1] == kWildcard) {
      // A reference beyond the collected wildcards yields nothing, but is still removed from the
      // text.
      if (reference < wild.size()) out.push_back(wild[reference]);
      ++reference;
      ++i;
      continue;
    }
    out.push_back(given[i]);
  }
  return out;
}

int CTextFrameEditor::ReplaceAll() {
  const bool ask = (searchRequest_[kSearchFlagsOffset] & kSearchConfirm) != 0;
  if (!ask && document_->FireInquire(kAskReplaceAll, kSearchQuestionButtons, kAnswerProceed) !=
                  kAnswerProceed) {
    return -1;
  }
  const bool forward = (searchRequest_[kSearchFlagsOffset] & kSearchForward) != 0;
  int replaced = 0;
  bool startAfter = false;
  // The runs after the first go on from the caret of the frame they are in.
  while (FindNext(startAfter) == 0) {
    // Without this flag each further FindNext would begin again at the document's edge.
    searchRequest_[kSearchFlagsOffset] |= kSearchModeOne;
    startAfter = false;
    const int start = selectionRange_.start;
    // The selection's end is moved on by one position, so that end - start is the match's length.
    const int end = NextPosition(selectionRange_.end);
    if (ask) {
      const LONG answer = document_->FireInquire(kAskReplaceMatch, kSearchQuestionButtons, 0);
      // An answer of 0 stops the run like the stop answer; replacements already made still count.
      if (answer == kAnswerStop || answer == 0) break;
      if (answer == kAnswerSkip) {
        if (!forward) SetCaret(textCaret_.line, start);
        continue;
      }
    }
    std::u16string matched(static_cast<size_t>(end - start), u'\0');
    ReadChars(start, end - start, matched.data());
    const std::u16string replacement = ReplacementFor(matched);
    // Tested before the edit: 100 characters with a match of 3 and a replacement of 5 would give
    // 102.
    if (CharCount() + static_cast<int>(replacement.size()) - (end - start) > kMaxTextUnits) {
      ThrowDocumentError(kErrTextFull);
    }
    const int mode = inputMode_;
    // Insert mode holds for this edit alone, and the user's own mode comes back after it.
    inputMode_ = textcaret::kInputInsertAtCaret;
    if (replacement.empty()) {
      ClearTextSelection();
      DeleteRangeAt(start, end);
    } else {
      CommitUnits(replacement.data(), static_cast<int>(replacement.size()));
    }
    inputMode_ = mode;
    textChanged_ = true;
    ++replaced;
    // Going backward, the caret returns to the match's start, so the inserted text is not searched
    // again.
    if (!forward) SetCaret(textCaret_.line, start);
  }
  return replaced;
}

void CTextFrameEditor::EndSearchRun(int replaced) {
  if (CStringSetup* setup = document_->GetStringSetup()) {
    setup->m_status = searchFailed_ ? 1 : 0;
    // A plain search passes -1, which leaves the last replacement count standing.
    if (replaced >= 0) setup->m_replaceCount = replaced;
  }
}

int CTextFrameEditor::RunSearchCommand(int command) {
  CStringSetup* setup = document_ ? document_->GetStringSetup() : nullptr;
  if (!setup || !SearchEngine()) return 0;
  const bool again = command == CStringSetup::kSearchAgainCommand ||
                     command == CStringSetup::kReplaceAgainCommand;
  const bool replace =
      command == CStringSetup::kReplaceCommand || command == CStringSetup::kReplaceAgainCommand;
  searchRequest_ = BuildTextSearchRequest(*setup);
  if (again) searchRequest_[kSearchFlagsOffset] |= kSearchModeOne;
  // A frame that follows its text and holds only its paragraph end cannot
  // be searched from.
  if (IsOpen() && IsFrameEmpty() && FitMode() != 0) ThrowDocumentError(kErrSearchRefused);
  searchHistory_.Add(setup->m_searchText.View());
  // ReplaceAll sets the search-from-caret flag in the request, so the request is put back after
  // the run.
  const TextSearchRequest kept = searchRequest_;
  int replaced = -1;
  if (replace) {
    replaced = ReplaceAll();
    // Both a declined question (-1) and a run without replacements (0) count as failed.
    searchFailed_ = replaced <= 0;
  } else {
    searchFailed_ = FindNext(again) != 0;
  }
  searchRequest_ = kept;
  EndSearchRun(replaced);
  return 1;
}

int16_t CTextFrameEditor::SearchWithArguments(std::u16string_view string1, int direction,
                                              bool startAfter, int mode) {
  CStringSetup* setup = document_ ? document_->GetStringSetup() : nullptr;
  // An overlong text is turned away before the setup is changed.
  if (string1.size() > kSearchTextLimit) return kSearchTextTooLong;
  if (!setup || !SearchEngine()) return kSearchNotRun;
  if (IsOpen() && IsFrameEmpty() && FitMode() != 0) return kSearchNotRun;
  setup->m_searchText.Set(string1);
  setup->m_searchDirectionFlag = direction == kDirectionBackward;
  setup->m_searchModeFlag = mode == kSearchModeWhole;
  searchRequest_ = BuildTextSearchRequest(*setup);
  searchHistory_.Add(string1);
  // Finding nothing still returns 0; the outcome reaches the caller through the setup's status.
  searchFailed_ = FindNext(startAfter) != 0;
  EndSearchRun(-1);
  return 0;
}

int16_t CTextFrameEditor::ReplaceWithArguments(std::u16string_view string1,
                                               std::u16string_view string2, int direction,
                                               int mode) {
  CStringSetup* setup = document_ ? document_->GetStringSetup() : nullptr;
  if (string1.size() > kSearchTextLimit || string2.size() > kSearchTextLimit) {
    return kSearchTextTooLong;
  }
  if (!setup || !SearchEngine()) return kSearchNotRun;
  if (IsOpen() && IsFrameEmpty() && FitMode() != 0) return kSearchNotRun;
  setup->m_searchText.Set(string1);
  setup->m_replaceText.Set(string2);
  setup->m_searchDirectionFlag = direction == kDirectionBackward;
  setup->m_searchModeFlag = mode == kSearchModeWhole;
  searchRequest_ = BuildTextSearchRequest(*setup);
  searchHistory_.Add(string1);
  const int replaced = ReplaceAll();
  searchFailed_ = replaced <= 0;
  EndSearchRun(replaced);
  return 0;
}
