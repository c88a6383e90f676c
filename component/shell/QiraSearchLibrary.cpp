/*
 * Adapts one library search to the engine's interface: a session opened on the pattern fills in a
 * match record for the window and is closed again, and the match is checked before it is handed
 * out.
 */
#include "shell/QiraSearchLibrary.h"

#include "shell/HelperLibraries.h"
#include "byname/QiraMatch.h"

int QiraSearchLibrary::Find(const TextSearchRequest& request, std::u16string_view window,
                            size_t* at, size_t* length) {
  // Held in a local so that its characters outlive the session opened on them.
  const std::u16string pattern = RequestText(request, kSearchPatternOffset);
  const byname::Word session =
      QiraOpen(reinterpret_cast<byname::Word>(pattern.c_str()),
               static_cast<byname::Word>(pattern.size()), request[kSearchFlagsOffset]);
  if (session <= 0) return TextSearchEngine::kEngineError;
  byname::QiraMatch match;
  match.text = window.data();
  match.units = static_cast<byname::Word>(window.size());
  const byname::Word code = QiraPaternMatching(session, reinterpret_cast<byname::Word>(&match));
  QiraClose(session);
  // Zero and negative codes go back to the engine as they are, with at and length left unset.
  if (code <= 0) return static_cast<int>(code);
  // A match the library places outside the window is no match of it.
  if (match.at < 0 || match.length < 0 ||
      static_cast<size_t>(match.at) + static_cast<size_t>(match.length) > window.size()) {
    return TextSearchEngine::kEngineError;
  }
  *at = static_cast<size_t>(match.at);
  *length = static_cast<size_t>(match.length);
  return 1;
}

QiraSearchLibrary& TheQiraSearchLibrary() {
  static QiraSearchLibrary library;
  return library;
}
