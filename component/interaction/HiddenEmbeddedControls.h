// The controls shown over paste frames (picture, video and marquee
// controls) are live windows that would cover what a mode draws or plays.
// A mode that must not be covered keeps the view's show-controls setting,
// switches it off so that a scroll or a resize does not show them again,
// and gives the setting back at its end.
#pragma once

#include <cstdint>
#include <optional>

class CDravDoc;

class HiddenEmbeddedControls {
 public:
  HiddenEmbeddedControls() = default;
  HiddenEmbeddedControls(const HiddenEmbeddedControls&) = delete;
  HiddenEmbeddedControls& operator=(const HiddenEmbeddedControls&) = delete;
  // A mode destroyed without its end still gives the setting back.
  ~HiddenEmbeddedControls();

  // Keeps the active view's setting and hides its controls; nothing
  // without an active view or while the setting is already kept.
  void Hide(CDravDoc* document);
  // Gives the active view the kept setting back and shows the controls
  // again when it was on; once only.
  void Restore();
  bool IsHeld() const { return saved_.has_value(); }

 private:
  CDravDoc* document_ = nullptr;
  std::optional<int32_t> saved_;
};
