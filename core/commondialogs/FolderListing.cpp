#include "FolderListing.h"

#include <algorithm>

#include "PathUtilities.h"
#include "bwmisc32/MiscFind.h"
#include "win/Text.h"

namespace core::files {

namespace {

std::u16string ListingWide(const std::string& text) {
  const int units =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(std::max(units, 0)), u'\0');
  if (units > 0)
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                        reinterpret_cast<LPWSTR>(out.data()), units);
  return out;
}

std::string ListingAnsi(const std::u16string& text) {
  // Names of plain ASCII, the most, need no conversion.
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
    return std::string(text.begin(), text.end());
  const auto* w = reinterpret_cast<LPCWSTR>(text.data());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(bytes, 0)), '\0');
  if (bytes > 0)
    WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), out.data(), bytes, nullptr,
                        nullptr);
  return out;
}

// Whether the entry passes the listing's filter.
bool Listed(const MISCFINDDATA& data, int what, bool showHidden) {
  const bool folder = (data.attributes & MISC_FIND_DIRECTORY) != 0;
  switch (what) {
    case kListFiles:
      return !folder && !(data.attributes & (MISC_FIND_SYSTEM | MISC_FIND_TEMPORARY)) &&
             (showHidden || !(data.attributes & MISC_FIND_HIDDEN));
    case kListFolders:
      return folder;
    case kListAll:
      return true;
    default:
      return false;
  }
}

// The name with its letters in upper case: names compare first without
// regard to case.
std::u16string Folded(const std::u16string& name) {
  std::u16string folded = name;
  for (char16_t& c : folded)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return folded;
}

}  // namespace

void ListFolder(std::vector<std::string>* out, const std::string& path, const char* pattern,
                int what, int sort, int order, bool showHidden) {
  out->clear();
  const std::string search = paths::GetFolderPart(path) + (pattern ? pattern : "*.*");
  struct Entry {
    std::u16string name;
    std::u16string folded;  // the name without regard to case, for sorting
    uint64_t time;
  };
  std::vector<Entry> entries;
  MISCFINDDATA data{};
  // Only a sort by time needs more than the names and kinds of the entries.
  const HMISCFIND find =
      MiscFindFirstEx(ListingWide(search).c_str(), sort == kSortTime ? 0 : MISC_FIND_BASIC, &data);
  if (find == MISC_FIND_NONE) return;
  do {
    if (!Listed(data, what, showHidden)) continue;
    Entry entry{data.name, {}, data.lastWriteTime};
    if (data.attributes & MISC_FIND_DIRECTORY) entry.name += u'\\';
    if (sort == kSortName) entry.folded = Folded(entry.name);
    entries.push_back(std::move(entry));
  } while (MiscFindNext(find, &data));
  MiscFindClose(find);
  // Each entry goes before the first one that compares greater: the order
  // of a stable sort, entries that compare equal keeping the search order.
  const bool descending = order == kOrderDescending;
  std::vector<size_t> order_(entries.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  if (sort == kSortName || sort == kSortTime) {
    std::stable_sort(order_.begin(), order_.end(), [&](size_t x, size_t y) {
      const Entry& a = entries[x];
      const Entry& b = entries[y];
      int c;
      if (sort == kSortTime) {
        c = a.time < b.time ? -1 : a.time > b.time ? 1 : 0;
      } else {
        c = a.folded.compare(b.folded);
        if (c == 0) c = a.name.compare(b.name);
      }
      return descending ? c > 0 : c < 0;
    });
  }
  out->reserve(entries.size());
  for (size_t i : order_) out->push_back(ListingAnsi(entries[i].name));
}

}  // namespace core::files
