/*
 * Works out paths, face names and sizes from typed text without touching a dialog or the converter
 * control. The results build on each other: the normalised source yields a proposed face name, and
 * the normalised output yields the list of files to check. An empty string stands for a name that
 * cannot be used.
 */
#include "GaijiNames.h"

#include "../app/NameCompare.h"
#include "FileAccess.h"
#include "PathUtilities.h"
#include "win/Text.h"

namespace core::gaiji {

namespace {

// The size test comes first, since the subtraction would wrap for a text shorter than the ending.
bool EndsWithIgnoringCase(const std::u16string& text, std::u16string_view end) {
  return text.size() >= end.size() &&
         SameNameIgnoringCase(std::u16string_view(text).substr(text.size() - end.size()), end);
}

std::u16string NamePart(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/:");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::u16string NormalizeGaijiFileName(const std::u16string& text, std::u16string_view extension,
                                      const std::string& folder) {
  if (text.empty()) return {};
  const std::string typed = win::WideToAnsiLenient(text);
  // A pattern or a text the path library reads as no path at all never
  // names a file.
  if (typed.find_first_of("*?") != std::string::npos || paths::GetPathKind(typed) == 7) return {};
  const std::string full = paths::IsFullPath(typed) ? paths::ComposePath(typed, nullptr, 1)
                                                    : paths::ResolveNameInFolder(typed, folder);
  if (full.empty() || files::FolderExists(full)) return {};
  std::u16string name = win::AnsiToWideLenient(full);
  // Appended, not exchanged: font.txt becomes font.txt.UFO, while font.ufo stays as typed.
  if (!EndsWithIgnoringCase(name, extension)) name += extension;
  return name;
}

FaceNameProposal ProposeFaceName(const std::u16string& typed, const std::u16string& source,
                                 bool halfWidth, const std::u16string& prefix) {
  FaceNameProposal proposal;
  if (typed.empty()) {
    std::u16string name = NamePart(source);
    // gaiji.UFO gives gaiji; a name under four characters gives an empty one instead of a size
    // that wraps.
    name.resize(name.size() >= 4 ? name.size() - 4 : 0);
    proposal.name = halfWidth ? name : prefix + name;
    proposal.derived = true;
    return proposal;
  }
  // Prevents a doubled prefix when a name that was derived or completed earlier comes back from
  // the field.
  const bool prefixed = typed.compare(0, prefix.size(), prefix) == 0;
  proposal.name = halfWidth || prefixed ? typed : prefix + typed;
  return proposal;
}

long DotSizeOfItem(int item) {
  if (item <= 0 || item >= kDotSizeItems) return -1;
  return (item + 1) * 8;
}

std::vector<std::u16string> ConvertedFiles(const std::u16string& output, bool halfWidth) {
  if (halfWidth || output.size() < 3) return {output};
  // Cuts the letters but keeps the dot: out.TTE leaves "out.", which gives out.TTF and out.EUF.
  const std::u16string stem = output.substr(0, output.size() - 3);
  return {output, stem + u"TTF", stem + u"EUF"};
}

}  // namespace core::gaiji
