/*
 * Searches UTF-16 text through the library in overlapping windows and turns the hits into
 * positions in the whole text. Run works on the caller's string and can replace in it, while
 * SetPattern copies the text and the request and FindNext then walks that copy one match a call.
 * Both ways share searchText_ and position_, so a call of one moves the place where the other goes
 * on.
 */
#include "text/TextSearchEngine.h"

#include <algorithm>

// The library sees the text a window at a time; a window after the first
// starts where the previous one could still have held the start of a
// match.
int TextSearchEngine::FindForward(const TextSearchRequest& request, std::u16string_view text,
                                  size_t from, size_t* at, size_t* length) {
  // At most 991, so that the start moves on by at least one unit; a 5-unit search text puts the
  // windows 0, 987 and 1974 units behind from.
  const size_t overlap = std::min(searchText_.size(), kWindowUnits - 1);
  for (size_t start = from; start < text.size();) {
    const std::u16string_view window = text.substr(start, kWindowUnits);
    size_t found = 0;
    size_t foundLength = 0;
    const int code = library_->Find(request, window, &found, &foundLength);
    if (code < 0) return code;
    if (code > 0) {
      *at = start + found;
      *length = foundLength;
      return 1;
    }
    if (start + window.size() >= text.size()) break;
    start += window.size() - overlap;
  }
  return 0;
}

TextSearchEngine::Result TextSearchEngine::Run(const TextSearchRequest& request,
                                               std::u16string* text, bool replace) {
  Result result;
  const std::u16string pattern = RequestText(request, kSearchPatternOffset);
  if (pattern != searchText_) {
    searchText_ = pattern;
    position_ = 0;
  }
  if (!library_ || searchText_.empty()) return result;
  const bool forward = (request[kSearchFlagsOffset] & kSearchForward) != 0;
  const bool confirm = (request[kSearchFlagsOffset] & kSearchConfirm) != 0;
  const std::u16string replacement = RequestText(request, kRawReplaceTextOffset);
  do {
    size_t at = 0;
    size_t length = 0;
    // Backward: the last match that starts before the current position.
    int code = 0;
    if (forward) {
      code = FindForward(request, *text, position_, &at, &length);
    } else {
      // FindForward only goes up, so this walks the matches from 0 and keeps the last one below
      // position_: with matches at 3, 10 and 20 and position_ 15 it stops at 20 and keeps 10. An
      // error drops a match already kept.
      for (size_t from = 0; from < position_;) {
        size_t candidate = 0;
        size_t candidateLength = 0;
        const int step = FindForward(request, *text, from, &candidate, &candidateLength);
        if (step < 0) code = step;
        if (step <= 0 || candidate >= position_) break;
        at = candidate;
        length = candidateLength;
        code = 1;
        from = candidate + 1;
      }
    }
    if (code < 0) {
      // Replacements made before the error stay in the text, and result.replaced still counts
      // them.
      result.code = kEngineError;
      return result;
    }
    // A match of no units would not move the position on.
    if (code == 0 || length == 0) break;
    result.code = 1;
    if (!replace) {
      position_ = forward ? at + length : at;
      break;
    }
    text->replace(at, length, replacement);
    ++result.replaced;
    // A 3-unit match at 10 replaced by 5 units goes on at 15, so the new text is not searched
    // again.
    position_ = forward ? at + replacement.size() : at;
  } while (!confirm);
  return result;
}

int TextSearchEngine::SetPattern(std::u16string_view text, const TextSearchRequest& request,
                                 size_t start, int mode) {
  scanned_.assign(text);
  scanRequest_ = request;
  searchText_ = RequestText(request, kSearchPatternOffset);
  position_ = std::min(start, scanned_.size());
  scanMode_ = mode;
  scanDone_ = false;
  return 1;
}

int TextSearchEngine::FindNext(size_t* start, size_t* end) {
  if (scanDone_ || !library_ || searchText_.empty()) return 0;
  size_t at = 0;
  size_t length = 0;
  int code = 0;
  if (scanMode_ == kForward) {
    code = FindForward(scanRequest_, scanned_, position_, &at, &length);
  } else {
    for (size_t from = 0; from < position_;) {
      size_t candidate = 0;
      size_t candidateLength = 0;
      const int step = FindForward(scanRequest_, scanned_, from, &candidate, &candidateLength);
      if (step < 0) code = step;
      if (step <= 0 || candidate >= position_) break;
      at = candidate;
      length = candidateLength;
      code = 1;
      from = candidate + 1;
    }
  }
  if (code == kEngineError) return kEngineError;
  if (code < 0) return -1;
  if (code == 0 || length == 0) {
    scanDone_ = true;
    return 0;
  }
  *start = at;
  *end = at + length;
  // Forward goes on one unit behind the match's start, not behind its end as Run does, so matches
  // may overlap: after a match of 4 to 6 the next search starts at 5.
  position_ = scanMode_ == kForward ? at + 1 : at;
  return 1;
}
