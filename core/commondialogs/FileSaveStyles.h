// The document styles a save dialog offers and how a typed file name
// follows them: the records built from a kind set, the filter pattern
// they extend, and the extension rules applied when the user types a
// name or picks another style.
//
// Texts are in the system code page. Extensions are kept without the dot.
#pragma once

#include <string>
#include <vector>

#include "FileAccess.h"

namespace core::savestyles {

// One offered style: its combo box text, the extension forced onto a name
// whose extension belongs to no offered style (missing or empty: such a
// name is left alone), its own extension and its key.
using SaveStyleRecord = files::KindStyleRecord;

// The kind set's styles in the data library's order.
std::vector<SaveStyleRecord> BuildStyleRecords(const std::string& kindSpec);

// The filter pattern extended by "*.<extension>" of every style that has
// one, ";"-separated.
std::string ExtendFilterPattern(const std::string& pattern,
                                const std::vector<SaveStyleRecord>& styles);

// Equal ignoring case, "htm" and "html" counting as the same.
bool ExtensionsMatch(const std::string& a, const std::string& b);

// The first style whose extension matches, or -1.
int FindStyleOfExtension(const std::vector<SaveStyleRecord>& styles, const std::string& extension);

// What fitting a name asks of the caller.
struct NameFit {
  std::string name;     // the fitted name
  int selected = -1;    // the style to select afterwards (the input's when unchanged)
  bool styleSelected = false;  // the typed extension picked another style
};

// Fits a typed name (already trimmed of blanks and dots by the caller's
// rules) to the styles. styleChange: the user picked the style `selected`;
// otherwise a name that ends in the dot the user kept is left alone
// (keptDot). Without styles, defaultExtensions decide: a name with one of
// them stays, any other gets "." and the first appended.
NameFit FitNameToStyles(const std::string& name, const std::vector<SaveStyleRecord>& styles,
                        int selected, const std::vector<std::string>& defaultExtensions,
                        bool styleChange, bool keptDot);

// Replaces the name's extension for a style with the extension
// `extension`: a matching extension stays, another style's extension is
// swapped, an extension of no style gets ".<extension>" appended only when
// appendToUnknown, a name without one gets it.
std::string ReplaceExtension(const std::string& name, const std::vector<SaveStyleRecord>& styles,
                             const std::string& extension, bool appendToUnknown);

}  // namespace core::savestyles
