// Resource loading that the framework's dialog and control classes share:
// the Japanese data block of a resource type, the template bitmap and
// template data a module carries, and a dialog's caption and window header
// taken from its dialog resource.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "win/Resources.h"
#include "win/WinTypes.h"

namespace core {

// The language the data blocks of LoadResourceData are stored in.
inline constexpr WORD kResourceDataLanguage = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
// The resource name LoadResourceData reads.
inline constexpr WORD kResourceDataName = 1;

// The resource named 1 of the numeric type in the Japanese language,
// loaded and locked: *data points at it and the answer is its size; 0 (and
// *data null) when the module has none or it is empty.
DWORD LoadResourceData(HMODULE module, WORD type, const void** data);

// A module's template bitmap: bitmap resource 0x215, a device-independent
// bitmap with its header and colour table.
inline constexpr WORD kTemplateBitmapId = 0x215;
// A module's template data: resource 0x217 of type 0x140, a u32 length and
// that many bytes.
inline constexpr WORD kTemplateDataType = 0x140;
inline constexpr WORD kTemplateDataId = 0x217;

// Copy the resource into task memory (CoTaskMemAlloc) that the caller
// frees; false, and *out null, when the module has none. A bitmap shorter
// than its header, or data whose length reaches past the resource, is
// refused the same way.
bool LoadTemplateBitmap(HMODULE module, void** out);
bool LoadTemplateData(HMODULE module, void** out);

// The caption stored in a dialog template (either template form); nothing
// when the template is cut short.
std::optional<std::u16string> DialogTemplateCaption(const BYTE* data, DWORD size);

// A dialog set up from its dialog resource before its window is made: its
// id, its window text and the window header words of the template it is
// created from.
class ResourceDialogSetup {
 public:
  // The header words every such dialog is created with: extended style,
  // style, and the two words after them.
  static constexpr std::array<DWORD, 4> kTemplateHeader = {0x4C030000, 0x80CF0080, 0x00010000, 256};

  // Remembers id and takes caption as the window text; with a null
  // caption, the caption of dialog template id in the module holding it
  // (an empty text when there is none). Then sets the header words.
  void InitFromDialogResource(UINT id, const char16_t* caption);

  UINT DialogId() const { return dialogId_; }
  const std::u16string& WindowText() const { return windowText_; }
  const std::array<DWORD, 4>& TemplateHeader() const { return templateHeader_; }

 private:
  UINT dialogId_ = 0;
  std::u16string windowText_;
  std::array<DWORD, 4> templateHeader_{};
};

}  // namespace core
