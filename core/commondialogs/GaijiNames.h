// The names the external-character converter derives from what the user
// typed: the normalised source and output files, the face name of the new
// font, the dot size of a list item and the files a conversion would
// overwrite.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core::gaiji {

// The maker's external-character files; the end-user-defined-character
// font (full-width) and the ordinary TrueType font (half-width).
inline constexpr std::u16string_view kSourceExtension = u".UFO";
inline constexpr std::u16string_view kFullWidthExtension = u".TTE";
inline constexpr std::u16string_view kHalfWidthExtension = u".TTF";

inline std::u16string_view OutputExtension(bool halfWidth) {
  return halfWidth ? kHalfWidthExtension : kFullWidthExtension;
}

// The typed text made a full path in folder (the process's current one
// when it is relative), with the extension appended unless its last four
// characters are the extension in any case. Empty for an empty text, one
// that cannot be made a path (a pattern, a character no path takes), and
// one that names an existing folder.
std::u16string NormalizeGaijiFileName(const std::u16string& text, std::u16string_view extension,
                                      const std::string& folder);

// The face name of the new font. A typed name is kept, for full-width
// behind prefix unless it already begins with it. Without one, the source
// file's name without its last four characters (".UFO") is proposed, for
// full-width behind prefix; derived then says so (the user is asked).
struct FaceNameProposal {
  std::u16string name;
  bool derived = false;
};
FaceNameProposal ProposeFaceName(const std::u16string& typed, const std::u16string& source,
                                 bool halfWidth, const std::u16string& prefix);

// The items of the dot size list, in order; item 0 is the largest size.
inline constexpr int kDotSizeItems = 6;
// Item 0 gives -1 (the largest), item n gives (n + 1) x 8; an item outside
// the list (none chosen) gives the largest as well.
long DotSizeOfItem(int item);

// The files a conversion to output writes: full-width the font and its
// companions (the last three characters replaced by "TTF" and "EUF"),
// half-width the font alone.
std::vector<std::u16string> ConvertedFiles(const std::u16string& output, bool halfWidth);

}  // namespace core::gaiji
