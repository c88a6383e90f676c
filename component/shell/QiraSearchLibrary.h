// The text search engine's library: the fuzzy-search library "bwqira.dll",
// loaded by name on first use. Each window is searched in a session of its
// own, opened on the request's search text with the request's flag byte as
// the rules; a library that cannot be loaded raises 0x2020BC1.
#pragma once

#include "text/TextSearchEngine.h"

class QiraSearchLibrary final : public ITextSearchLibrary {
 public:
  int Find(const TextSearchRequest& request, std::u16string_view window, size_t* at,
           size_t* length) override;
};

// The one adapter of the program.
QiraSearchLibrary& TheQiraSearchLibrary();
