#include "FolderListing.h"

#include <algorithm>

#include "PathUtilities.h"
#include "bwmisc32/MiscFind.h"
#include "win/Text.h"

namespace core::files {

namespace {

std::u16string ListingWide(const std::string& text) { return win::AnsiToWideLenient(text); }

std::string ListingAnsi(const std::u16string& text) {
  // Names of plain ASCII, the most, need no conversion.
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
    return std::string(text.begin(), text.end());
  return win::WideToAnsiLenient(text);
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

// The name with its ASCII letters in upper case: names compare first
// without regard to case. The second byte of a two-byte character is left
// as it is even where it has a letter's value.
std::string Folded(const std::string& name) {
  std::string folded = name;
  for (size_t i = 0; i < folded.size(); ++i) {
    const auto byte = static_cast<unsigned char>(folded[i]);
    if (IsDBCSLeadByte(byte) && i + 1 < folded.size()) {
      ++i;
    } else if (byte >= 'a' && byte <= 'z') {
      folded[i] = static_cast<char>(byte - 32);
    }
  }
  return folded;
}

// Byte order of the system code page: bytes compare unsigned.
int CompareBytes(const std::string& a, const std::string& b) {
  const int c = a.compare(b);  // char_traits<char> compares as unsigned char
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

void ListFolder(std::vector<std::string>* out, const std::string& path, const char* pattern,
                int what, int sort, int order, bool showHidden) {
  out->clear();
  const std::string search = paths::GetFolderPart(path) + (pattern ? pattern : "*.*");
  struct Entry {
    std::string name;    // in the system code page, as listed
    std::string folded;  // the name without regard to case, for sorting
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
    Entry entry{ListingAnsi(std::u16string(data.name)), {}, data.lastWriteTime};
    if (data.attributes & MISC_FIND_DIRECTORY) entry.name += '\\';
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
        // Names compare in the code page's byte order, as the names the
        // listing gives.
        c = CompareBytes(a.folded, b.folded);
        if (c == 0) c = CompareBytes(a.name, b.name);
      }
      return descending ? c > 0 : c < 0;
    });
  }
  out->reserve(entries.size());
  for (size_t i : order_) out->push_back(std::move(entries[i].name));
}

}  // namespace core::files
