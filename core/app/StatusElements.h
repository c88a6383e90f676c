// The core's elements of the host's status line, hidden and shown in
// counted pairs around modal work.
//
// Least form: ShowStatusElements changes nothing yet; the counted hiding
// of the function-key bar and the standard elements comes with the status
// line's own part of the core.
#pragma once

namespace core {

// Kinds: 0 menu loop, 1 modal dialog, 2 inverts "Func2_Layout", 3 last
// document window closed, 4 point-status change.
inline constexpr int kModalDialogElements = 1;

void ShowStatusElements(int kind, bool show);

// Hides the elements of a kind and shows them again on every way out.
class StatusElementsHidden {
 public:
  explicit StatusElementsHidden(int kind) : kind_(kind) { ShowStatusElements(kind_, false); }
  ~StatusElementsHidden() { ShowStatusElements(kind_, true); }
  StatusElementsHidden(const StatusElementsHidden&) = delete;
  StatusElementsHidden& operator=(const StatusElementsHidden&) = delete;

 private:
  int kind_;
};

}  // namespace core
