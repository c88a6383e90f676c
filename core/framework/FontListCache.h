// The font name lists of the core's font boxes and font dialogs, built once
// per enumeration key through the text library's font enumeration and kept
// for the process: the faces of the screen or, for printer keys, of a
// printer device context made by the printer library, and for each face
// the detail entries built on first request. The main frames discard the
// whole cache when the system's fonts or settings change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bwtex/TexFontList.h"
#include "win/Gdi.h"

namespace core {

using FontEntry = TexFontEntry;

// Key bit 1: the list is of the printer's fonts.
inline constexpr uint32_t kFontListPrinterKey = 0x2;

class FontList {
 public:
  FontList() = default;
  ~FontList() { Destroy(); }
  FontList(const FontList&) = delete;
  FontList& operator=(const FontList&) = delete;

  // Enumerates the faces of key, keeping those of class cls ((flags >> 8)
  // & 3; 0 keeps all) in enumeration order. a and b go to the enumeration
  // unchanged. False when the enumeration fails. A printer library that
  // cannot be loaded or lacks "PRN_CreateDC" leaves the list on the screen.
  // Raises the class library's memory exception when memory runs out.
  bool Build(uint32_t key, uint32_t a, uint32_t b, int cls);
  // Frees the faces and details, then the printer device context
  // ("PRN_DeleteDC") and the printer library.
  void Destroy();

  uint32_t Key() const { return key_; }
  int FaceCount() const { return static_cast<int>(faces_.size()); }
  HDC DeviceContext() const { return dc_; }

  // The 1-based number of the face of that name (code page 932, compared
  // exactly, case included), or 0.
  int FindFace(const char* name) const;
  // Faces count from 1; for a number outside them out is left unchanged and
  // the value is 0.
  void GetFaceName(int face, std::string& out) const;
  uint32_t GetFaceValue(int face) const;
  // The face's details, enumerated on its first request; a face whose
  // enumeration gave none (or failed) is not enumerated again. Items count
  // from 1 as faces do.
  int GetDetailCount(int face);
  void GetDetailName(int face, int item, std::string& out);
  uint32_t GetDetailValue(int face, int item);

 private:
  struct Details {
    enum class State { kNotMade, kNone, kMade } state = State::kNotMade;
    std::vector<FontEntry> entries;
  };
  const FontEntry* Face(int face) const;
  const FontEntry* Detail(int face, int item);

  HMODULE printerLibrary_ = nullptr;
  HDC dc_ = nullptr;
  uint32_t key_ = 0;
  std::vector<FontEntry> faces_;
  std::vector<Details> details_;
  // A second per-face table of the same form, filled elsewhere.
  std::vector<Details> secondDetails_;
};

class FontListCache {
 public:
  FontListCache();
  ~FontListCache() { Clear(); }
  FontListCache(const FontListCache&) = delete;
  FontListCache& operator=(const FontListCache&) = delete;

  // The list of key: the one built before (a, b and cls are then not
  // used), else a new one, appended; null when it cannot be built.
  FontList* GetList(uint32_t key, uint32_t a, uint32_t b, int cls);
  // The list of key built before; null when there is none.
  FontList* FindList(uint32_t key) const;
  // Destroys every list.
  void Clear();
  int Count() const { return static_cast<int>(lists_.size()); }

 private:
  std::vector<std::unique_ptr<FontList>> lists_;
};

// The process's cache, made on first use.
FontListCache& TheFontListCache();
// Drops every list of the process's cache (the system's fonts or settings
// changed); the next request builds them again.
void DiscardFontListCache();

}  // namespace core
