// The common part of the image effect dialogs 334 and 340 to 348: each
// shows a preview of the selected picture (handed to it before it runs,
// owned by the caller) and fills the parameter block of its filter, whose
// layout the image filter library and the dialog agree on. Two commands of
// one dialog differ in its 16-bit variant.
//
// Not built yet: waits for the dialogs' templates, previews and controls;
// until then the block is edited through the class library's dialog
// responder.
#pragma once

#include <array>
#include <cstdint>

#include "CommandDialogs.h"

namespace core {

inline constexpr size_t kEffectParameterWords = 16;

class CImageEffectDialog : public CCommandDialog {
 public:
  explicit CImageEffectDialog(uint32_t id, int16_t variant = 0)
      : CCommandDialog(id), variant(variant) {}
  void* ParameterBlock() { return parameters.data(); }

  // In: the picture of the preview (a packed DIB) and the variant.
  const void* image = nullptr;
  int16_t variant;
  // Out after OK: the filter's parameter block.
  std::array<int32_t, kEffectParameterWords> parameters{};
};

}  // namespace core
