// TextSearchEngine: the search engine of the string search setup. The
// text-frame editor's search and replace commands hand it a 2568-byte
// search request (TextSearchRequest.h) and the text to search; it keeps a
// copy of the search text and the current position, and searches in
// windows of at most 992 characters through the ambiguous-search library.
//
// The ambiguous-search library lies outside the system; the engine reaches
// it through ITextSearchLibrary. Without a library the engine finds
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "objectmodel/attributes/StringSetup.h"
#include "text/TextSearchRequest.h"

// The ambiguous-search library: the first match of the request's search
// text in window (at and length in units of the window); the flag byte of
// the request chooses the rules. 1 found, 0 not found, a negative value the
// library's error code.
class ITextSearchLibrary {
 public:
  virtual int Find(const TextSearchRequest& request, std::u16string_view window, size_t* at,
                   size_t* length) = 0;

 protected:
  ~ITextSearchLibrary() = default;
};

class TextSearchEngine : public IStringSearchEngine {
 public:
  // The longest window handed to the library at a time.
  static constexpr size_t kWindowUnits = 992;
  // The library's code of a failed search.
  static constexpr int kEngineError = -4;

  explicit TextSearchEngine(ITextSearchLibrary* library = nullptr) : library_(library) {}
  void SetLibrary(ITextSearchLibrary* library) { library_ = library; }
  ITextSearchLibrary* GetLibrary() const { return library_; }

  struct Result {
    int code = 0;  // 1 found or replaced, 0 none, kEngineError
    int32_t replaced = 0;
  };
  // Searches text from the current position in the request's direction;
  // with replace set, replaces the match (every match when the request does
  // not ask to confirm each) by the request's replace text in text.
  Result Run(const TextSearchRequest& request, std::u16string* text, bool replace);
  // The search primitive over one text: SetPattern takes the text, the
  // request (its pattern and rules) and the start position, forward (mode
  // 1) or backward (mode 2), and answers 1. FindNext answers 1 with the
  // next match (forward the first starting at or after the position,
  // backward the last starting before it; start and end exclusive), 0 when
  // there is none (and stays 0 until the pattern is set again), kEngineError
  // when the library reports the text too long, -1 on another error.
  static constexpr int kForward = 1;
  static constexpr int kBackward = 2;
  int SetPattern(std::u16string_view text, const TextSearchRequest& request, size_t start,
                 int mode);
  int FindNext(size_t* start, size_t* end);
  size_t GetPosition() const { return position_; }
  const std::u16string& GetSearchText() const { return searchText_; }

 private:
  int FindForward(const TextSearchRequest& request, std::u16string_view text, size_t from,
                  size_t* at, size_t* length);

  ITextSearchLibrary* library_;
  std::u16string searchText_;
  size_t position_ = 0;
  // The primitive's text, request and state.
  std::u16string scanned_;
  TextSearchRequest scanRequest_{};
  int scanMode_ = kForward;
  bool scanDone_ = true;
};
