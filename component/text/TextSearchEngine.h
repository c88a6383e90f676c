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
  size_t GetPosition() const { return position_; }
  const std::u16string& GetSearchText() const { return searchText_; }

 private:
  int FindForward(const TextSearchRequest& request, std::u16string_view text, size_t from,
                  size_t* at, size_t* length);

  ITextSearchLibrary* library_;
  std::u16string searchText_;
  size_t position_ = 0;
};
