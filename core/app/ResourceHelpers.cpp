/*
 * Finds resources in a module, checks their sizes and hands them on as a locked pointer, as a
 * task-memory copy or as a parsed dialog caption. All lookups pass through FindBytes, whose empty
 * result stands for each kind of failure, so the callers only need to test the size.
 * ResourceDialogSetup joins the lookup to the template parser to get a window text when its caller
 * gives none.
 */
#include "ResourceHelpers.h"

#include <cstring>

#include "../framework/ResourceModules.h"
#include "com/ComApi.h"
#include "win/ByteOrder.h"
#include "win/Gdi.h"

namespace core {

namespace {

using win::ReadU16LE;
using win::ReadU32LE;

constexpr DWORD kTemplateLengthBytes = 4;

// The bytes of a resource of the module, or {null, 0}.
struct ResourceBytes {
  const BYTE* data = nullptr;
  DWORD size = 0;
};

// The pointer leads into the module's own resource data: it needs no freeing, but it is valid only
// while the module stays loaded.
ResourceBytes FindBytes(HRSRC resource, HMODULE module) {
  if (!resource) return {};
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
  const DWORD size = SizeofResource(module, resource);
  if (!data || size == 0) return {};
  return {data, size};
}

// Writes *out only on success, so the null set by the callers beforehand stands when the
// allocation fails.
bool CopyToTaskMemory(const BYTE* data, DWORD size, void** out) {
  void* copy = CoTaskMemAlloc(size);
  if (!copy) return false;
  std::memcpy(copy, data, size);
  *out = copy;
  return true;
}

// Dialog templates: the classic form opens with its style words, the
// extended form with version 1 and signature 0xFFFF.
constexpr WORD kExtendedTemplateVersion = 1;
constexpr WORD kExtendedTemplateSignature = 0xFFFF;
// Bytes before the menu field in each template form; the variable-length fields start right after
// them.
constexpr DWORD kClassicHeaderBytes = 18;
constexpr DWORD kExtendedHeaderBytes = 26;
constexpr WORD kOrdinalMark = 0xFFFF;
// RT_DIALOG as the number the resource search takes.
constexpr WORD kDialogResourceType = 5;

// Steps over a menu or class field: 0 for none, 0xFFFF and an ordinal, or
// a NUL-ended UTF-16 name. False when it runs past the end.
bool SkipNameOrOrdinal(const BYTE*& p, const BYTE* end) {
  if (end - p < 2) return false;
  // Only peeks: p has not moved yet, so the loop below reads this unit again. A field of 0
  // therefore ends in the loop's first round, two bytes on.
  const WORD first = ReadU16LE(p);
  if (first == kOrdinalMark) {
    if (end - p < 4) return false;
    p += 4;
    return true;
  }
  while (end - p >= 2) {
    const WORD unit = ReadU16LE(p);
    p += 2;
    if (unit == 0) return true;
  }
  return false;
}

}  // namespace

DWORD LoadResourceData(HMODULE module, WORD type, const void** data) {
  *data = nullptr;
  const ResourceBytes bytes =
      FindBytes(FindResourceExW(module, MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(kResourceDataName),
                                kResourceDataLanguage),
                module);
  *data = bytes.data;
  return bytes.size;
}

bool LoadTemplateBitmap(HMODULE module, void** out) {
  *out = nullptr;
  const ResourceBytes bytes =
      FindBytes(FindResourceW(module, MAKEINTRESOURCEW(kTemplateBitmapId), RT_BITMAP), module);
  // An absent resource has size 0 and fails here as well.
  if (bytes.size < sizeof(BITMAPINFOHEADER)) return false;
  return CopyToTaskMemory(bytes.data, bytes.size, out);
}

bool LoadTemplateData(HMODULE module, void** out) {
  *out = nullptr;
  const ResourceBytes bytes = FindBytes(
      FindResourceW(module, MAKEINTRESOURCEW(kTemplateDataId), MAKEINTRESOURCEW(kTemplateDataType)),
      module);
  // Must come before the subtraction below, which would wrap for a resource shorter than its
  // length word.
  if (bytes.size < kTemplateLengthBytes) return false;
  const DWORD length = ReadU32LE(bytes.data);
  // Compared by subtraction because adding 4 to a huge length could overflow. A 12-byte resource
  // allows a length of up to 8.
  if (length > bytes.size - kTemplateLengthBytes) return false;
  // The copy keeps the length word in front and leaves out bytes after the data: length 5 in a
  // 12-byte resource copies 9 bytes.
  return CopyToTaskMemory(bytes.data, kTemplateLengthBytes + length, out);
}

std::optional<std::u16string> DialogTemplateCaption(const BYTE* data, DWORD size) {
  if (!data || size < kClassicHeaderBytes) return std::nullopt;
  const bool extended = ReadU16LE(data) == kExtendedTemplateVersion &&
                        ReadU16LE(data + 2) == kExtendedTemplateSignature;
  const DWORD headerBytes = extended ? kExtendedHeaderBytes : kClassicHeaderBytes;
  if (size < headerBytes) return std::nullopt;
  const BYTE* p = data + headerBytes;
  const BYTE* end = data + size;
  // Menu and class come before the caption, in that order. If both are absent in a classic
  // template, the caption starts at 18 + 2 + 2 = 22.
  if (!SkipNameOrOrdinal(p, end) || !SkipNameOrOrdinal(p, end)) return std::nullopt;
  std::u16string caption;
  while (end - p >= 2) {
    const WORD unit = ReadU16LE(p);
    p += 2;
    if (unit == 0) return caption;
    caption.push_back(static_cast<char16_t>(unit));
  }
  // The data ended before a NUL, so the part collected so far is dropped.
  return std::nullopt;
}

void ResourceDialogSetup::InitFromDialogResource(UINT id, const char16_t* caption) {
  dialogId_ = id;
  if (caption) {
    windowText_ = caption;
  } else {
    // Resource ids are 16 bits wide, so the lookup uses the low word, while dialogId_ keeps the
    // full id.
    const auto templateId = static_cast<WORD>(id);
    HMODULE module = FindResourceModule(kDialogResourceType, templateId);
    // A null module must not reach FindResourceW, which would then search the program's own
    // executable.
    const ResourceBytes bytes =
        module ? FindBytes(FindResourceW(module, MAKEINTRESOURCEW(templateId), RT_DIALOG), module)
               : ResourceBytes{};
    windowText_ = DialogTemplateCaption(bytes.data, bytes.size).value_or(std::u16string());
  }
  templateHeader_ = kTemplateHeader;
}

}  // namespace core
