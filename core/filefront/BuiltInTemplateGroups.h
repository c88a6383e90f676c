// The twelve built-in template groups and the categories (sub-folders) of
// each, as the product installs them below the template root. Every sub-folder
// equals its name.
#pragma once

#include <cstdint>
#include <span>

namespace core::filefront {

struct BuiltInTemplateEntry {
  const char16_t* name;
  int32_t bitmapId;
  int32_t kind;
};

struct BuiltInTemplateGroup {
  BuiltInTemplateEntry group;
  std::span<const BuiltInTemplateEntry> categories;
};

inline constexpr int kBuiltInTemplateGroupCount = 12;

// The groups in order; the row is the group's built-in index.
std::span<const BuiltInTemplateGroup> BuiltInTemplateGroups();

}  // namespace core::filefront
