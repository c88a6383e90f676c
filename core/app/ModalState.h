// Modal intervals of the core, announced to the drawing component through
// its document access object: code 2 when one begins, code 3 when it ends,
// always paired; nothing is sent while the object does not exist. The core
// keeps no count: a nested pair sends its own begin and end.
#pragma once

namespace core {

inline constexpr long kModalStateBegins = 2;
inline constexpr long kModalStateEnds = 3;

void BeginModalState();
void EndModalState();

// Begins a modal interval and ends it on every way out of the scope.
class ModalStateScope {
 public:
  ModalStateScope() { BeginModalState(); }
  ~ModalStateScope() { EndModalState(); }
  ModalStateScope(const ModalStateScope&) = delete;
  ModalStateScope& operator=(const ModalStateScope&) = delete;
};

}  // namespace core
