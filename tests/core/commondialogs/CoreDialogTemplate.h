// The core's dialog template of an id as the window layer reads it, for the
// tests that check a template's items; nothing when no resource module holds
// it or it cannot be read.
#pragma once

#include <optional>

#include "../../core/framework/ResourceModules.h"
#include "win/Dialog.h"

namespace testsupport {

inline std::optional<BwDialogTemplate> CoreDialogTemplate(UINT id) {
  HMODULE module = core::FindResourceModule(MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
  if (!module) return std::nullopt;
  DWORD size = 0;
  const void* data = core::GetRawResource(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5), &size);
  BwDialogTemplate dialog;
  if (!data || !BwParseDialogTemplate(data, size, &dialog)) return std::nullopt;
  return dialog;
}

}  // namespace testsupport
