/*
 * Enumerates fonts into lists and keeps one list per key for reuse. Build asks TexEnumFonts twice,
 * once for the count and once to fill a buffer of that size, then filters the faces by class;
 * details follow the same two steps but wait for their first request. Callers number faces and
 * items from 1, and Face and Detail check the range and convert to vector indexes. The FontList
 * pointers handed out belong to the cache and end with Clear.
 */
#include "FontListCache.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string_view>

#include "bwmisc32/MiscString.h"
#include "win/Modules.h"
#include "zidu/Exceptions.h"

namespace core {

namespace {

constexpr uint32_t kEnumerateFaces = 0x20000;
constexpr uint32_t kEnumerateDetails = 0x40000;
constexpr size_t kFirstCapacity = 10;
constexpr size_t kGrowth = 5;

using CreateDcFn = HDC (*)();
using DeleteDcFn = BOOL (*)(HDC);

// An entry's name: up to its NUL, never past its 32 units.
std::u16string_view NameOf(const FontEntry& e) {
  size_t n = 0;
  while (n < std::size(e.name) && e.name[n]) ++n;
  return std::u16string_view(e.name, n);
}

std::string Multibyte(const FontEntry& e) {
  const std::u16string_view name = NameOf(e);
  // Room for two bytes for each of the 32 units that NameOf can return.
  char text[2 * 32] = {};
  const int n = name.empty() ? 0
                             : MiscWideToMultiByte(name.data(), static_cast<int>(name.size()), text,
                                                   sizeof text);
  return std::string(text, n > 0 ? n : 0);
}

// Bits 8 and 9 of the flags: 0x0200 gives class 2.
int ClassOf(const FontEntry& e) { return static_cast<int>((e.flags >> 8) & 3); }

// Runs fn, turning memory exhaustion into the class library's exception.
template <typename Fn>
auto Allocating(Fn fn) {
  try {
    return fn();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

}  // namespace

bool FontList::Build(uint32_t key, uint32_t a, uint32_t b, int cls) {
  key_ = key;
  if (key & kFontListPrinterKey) {
    printerLibrary_ = LoadLibraryA("RUZARE.DLL");
    if (printerLibrary_) {
      // Without the function or a context from it, dc_ stays null and the enumeration runs with
      // that; the library stays loaded until Destroy.
      if (auto create =
              reinterpret_cast<CreateDcFn>(GetProcAddress(printerLibrary_, "PRN_CreateDC")))
        dc_ = create();
    }
  }
  const uint32_t flags = key | kEnumerateFaces;
  const int count = TexEnumFonts(0, 0, 0, dc_, nullptr, flags, a, b, 0, nullptr);
  if (count < 0) return false;
  std::vector<FontEntry> all = Allocating([&] { return std::vector<FontEntry>(count); });
  const int filled =
      count ? TexEnumFonts(0, 0, 0, dc_, nullptr, flags, a, b, count, all.data()) : 0;
  if (filled < 0) return false;
  Allocating([&] {
    // The second enumeration may report another number than the first, so the loop stays within
    // both the filled part and the buffer.
    for (int i = 0; i < filled && i < count; ++i) {
      if (cls == 0 || ClassOf(all[i]) == cls) faces_.push_back(all[i]);
    }
    // Sized with faces_, so that details_[face - 1] exists for every number Face accepts.
    details_.assign(faces_.size(), Details{});
    secondDetails_.assign(faces_.size(), Details{});
    return true;
  });
  return true;
}

void FontList::Destroy() {
  details_.clear();
  secondDetails_.clear();
  faces_.clear();
  // The delete function lives in the printer library, so it has to run before FreeLibrary unloads
  // that code.
  if (dc_ && printerLibrary_) {
    if (auto remove = reinterpret_cast<DeleteDcFn>(GetProcAddress(printerLibrary_, "PRN_DeleteDC")))
      remove(dc_);
  }
  dc_ = nullptr;
  if (printerLibrary_) FreeLibrary(printerLibrary_);
  printerLibrary_ = nullptr;
}

const FontEntry* FontList::Face(int face) const {
  return face >= 1 && face <= FaceCount() ? &faces_[face - 1] : nullptr;
}

int FontList::FindFace(const char* name) const {
  if (!name) return 0;
  WCHAR wide[64] = {};
  if (MiscMultiByteToWide(name, -1, wide, 64) == 0) return 0;
  wide[63] = u'\0';
  for (int i = 0; i < FaceCount(); ++i) {
    // The first match wins when several faces share a name.
    if (NameOf(faces_[i]) == std::u16string_view(wide)) return i + 1;
  }
  return 0;
}

void FontList::GetFaceName(int face, std::string& out) const {
  if (const FontEntry* e = Face(face)) out = Multibyte(*e);
}

uint32_t FontList::GetFaceValue(int face) const {
  const FontEntry* e = Face(face);
  return e ? e->value : 0;
}

int FontList::GetDetailCount(int face) {
  const FontEntry* entry = Face(face);
  if (!entry) return 0;
  Details& d = details_[face - 1];
  if (d.state == Details::State::kNotMade) {
    const int count = TexEnumFonts(0, 0, 0, dc_, entry, kEnumerateDetails, 0, 0, 0, nullptr);
    if (count > 0) {
      d.entries = Allocating([&] { return std::vector<FontEntry>(count); });
      const int filled =
          TexEnumFonts(0, 0, 0, dc_, entry, kEnumerateDetails, 0, 0, count, d.entries.data());
      // A count of 8 with 6 filled leaves 6 entries; a negative result leaves none.
      d.entries.resize(filled > 0 ? std::min(filled, count) : 0);
    }
    // Set only after the enumeration: a memory exception above leaves kNotMade, and the next
    // request tries again.
    d.state = d.entries.empty() ? Details::State::kNone : Details::State::kMade;
  }
  return static_cast<int>(d.entries.size());
}

const FontEntry* FontList::Detail(int face, int item) {
  // Counting also builds the details when they are not made yet, so the vector indexed below is
  // ready.
  const int count = GetDetailCount(face);
  return item >= 1 && item <= count ? &details_[face - 1].entries[item - 1] : nullptr;
}

void FontList::GetDetailName(int face, int item, std::string& out) {
  if (const FontEntry* e = Detail(face, item)) out = Multibyte(*e);
}

uint32_t FontList::GetDetailValue(int face, int item) {
  const FontEntry* e = Detail(face, item);
  return e ? e->value : 0;
}

FontListCache::FontListCache() { lists_.reserve(kFirstCapacity); }

FontList* FontListCache::GetList(uint32_t key, uint32_t a, uint32_t b, int cls) {
  if (FontList* built = FindList(key)) return built;
  auto list = Allocating([] { return std::make_unique<FontList>(); });
  if (!list->Build(key, a, b, cls)) return nullptr;  // destroyed with it
  Allocating([&] {
    // Asks for five more slots when full, 10 then 15. Growth moves only the unique_ptrs; the
    // FontList objects stay where they are, so pointers given out earlier remain valid.
    if (lists_.size() == lists_.capacity()) lists_.reserve(lists_.capacity() + kGrowth);
    lists_.push_back(std::move(list));
    return true;
  });
  return lists_.back().get();
}

FontList* FontListCache::FindList(uint32_t key) const {
  for (const auto& list : lists_) {
    if (list->Key() == key) return list.get();
  }
  return nullptr;
}

void FontListCache::Clear() { lists_.clear(); }

FontListCache& TheFontListCache() {
  static FontListCache cache;
  return cache;
}

void DiscardFontListCache() { TheFontListCache().Clear(); }

}  // namespace core
