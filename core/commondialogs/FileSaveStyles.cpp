/*
 * Keeps a typed file name and the selected save style in step. Style records come from a kind set;
 * their extensions widen a filter pattern and decide how a name is changed. When the user changes
 * the style, the name follows it; otherwise a known extension in the name selects its style, and
 * only an unknown or absent one can alter the name. Nothing here holds state between calls: the
 * caller applies the returned fit.
 */
#include "FileSaveStyles.h"

#include "PathUtilities.h"

namespace core::savestyles {

namespace {

// Returns a reference into the optional or to a static empty string, so the record must outlive
// the result.
const std::string& TextOf(const std::optional<std::string>& text) {
  static const std::string empty;
  return text ? *text : empty;
}

// The name without its extension and the dot before it; the name itself
// when it does not end in them.
std::string WithoutExtension(const std::string& name, const std::string& extension) {
  if (extension.empty() || name.size() <= extension.size()) return name;
  const size_t dot = name.size() - extension.size() - 1;
  if (name[dot] != '.' || name.compare(dot + 1, std::string::npos, extension) != 0) return name;
  return name.substr(0, dot);
}

}  // namespace

std::vector<SaveStyleRecord> BuildStyleRecords(const std::string& kindSpec) {
  std::vector<SaveStyleRecord> records;
  if (!kindSpec.empty()) files::GetKindStyleRecords(&records, kindSpec);
  return records;
}

// Joins with semicolons: "*.doc" and a style "txt" give "*.doc;*.txt". Styles without an extension
// add nothing.
std::string ExtendFilterPattern(const std::string& pattern,
                                const std::vector<SaveStyleRecord>& styles) {
  std::string out = pattern;
  if (!out.empty()) out += ";";
  for (const SaveStyleRecord& style : styles) {
    if (!TextOf(style.extension).empty()) out += "*." + *style.extension + ";";
  }
  if (!out.empty() && out.back() == ';') out.pop_back();
  return out;
}

bool ExtensionsMatch(const std::string& a, const std::string& b) {
  if (paths::SameTextIgnoringCase(a, b)) return true;
  const bool aHtm = paths::SameTextIgnoringCase(a, "htm");
  const bool bHtm = paths::SameTextIgnoringCase(b, "htm");
  return (aHtm && paths::SameTextIgnoringCase(b, "html")) ||
         (bHtm && paths::SameTextIgnoringCase(a, "html"));
}

int FindStyleOfExtension(const std::vector<SaveStyleRecord>& styles,
                         const std::string& extension) {
  if (extension.empty()) return -1;
  // The first match wins when several styles share an extension.
  for (size_t i = 0; i < styles.size(); ++i) {
    const std::string& own = TextOf(styles[i].extension);
    if (!own.empty() && ExtensionsMatch(own, extension)) return static_cast<int>(i);
  }
  return -1;
}

std::string ReplaceExtension(const std::string& name, const std::vector<SaveStyleRecord>& styles,
                             const std::string& extension, bool appendToUnknown) {
  // A style without an extension changes no name.
  if (extension.empty()) return name;
  std::string base = name;
  // A kept final dot stands for "no extension": the new one replaces it.
  if (!base.empty() && base.back() == '.') base.pop_back();
  const std::string typed = paths::GetExtension(base);
  if (typed.empty()) return base + "." + extension;
  if (ExtensionsMatch(typed, extension)) return name;
  // Only an extension some style owns is cut off. With styles txt and csv, "data.txt" becomes
  // "data.csv", while "data.v2" becomes "data.v2.csv" or stays as it is, depending on
  // appendToUnknown.
  if (FindStyleOfExtension(styles, typed) >= 0) {
    return WithoutExtension(base, typed) + "." + extension;
  }
  return appendToUnknown ? base + "." + extension : name;
}

NameFit FitNameToStyles(const std::string& name, const std::vector<SaveStyleRecord>& styles,
                        int selected, const std::vector<std::string>& defaultExtensions,
                        bool styleChange, bool keptDot) {
  NameFit fit{name, selected, false};
  // A selection of -1 or past the end counts as no style, and the name then stays unchanged if
  // there are styles.
  const bool haveStyle = selected >= 0 && static_cast<size_t>(selected) < styles.size();
  if (styleChange) {
    if (haveStyle) {
      const SaveStyleRecord& style = styles[static_cast<size_t>(selected)];
      fit.name = ReplaceExtension(name, styles, TextOf(style.extension),
                                  !TextOf(style.forcedExtension).empty());
    }
    return fit;
  }
  if (keptDot) return fit;
  const std::string typed = paths::GetExtension(name);
  if (!styles.empty()) {
    if (!haveStyle) return fit;
    const SaveStyleRecord& style = styles[static_cast<size_t>(selected)];
    // The selected style is tried before the search; otherwise, with two styles sharing an
    // extension, the selection would jump to the first.
    if (!typed.empty() && !TextOf(style.extension).empty() &&
        ExtensionsMatch(typed, *style.extension))
      return fit;
    const int other = FindStyleOfExtension(styles, typed);
    if (other >= 0) {
      fit.selected = other;
      fit.styleSelected = true;
      return fit;
    }
    const std::string& forced = TextOf(style.forcedExtension);
    // A missing extension is filled from the style; an unknown one is kept and only a forced
    // extension goes after it.
    if (typed.empty())
      fit.name = ReplaceExtension(name, styles, TextOf(style.extension), !forced.empty());
    else
      fit.name = ReplaceExtension(name, styles, forced, true);
    return fit;
  }
  if (defaultExtensions.empty()) return fit;
  // Without styles, any default extension is accepted, but htm and html count as different here.
  // Otherwise the first default is appended: "a.dat" with txt and log gives "a.dat.txt".
  for (const std::string& extension : defaultExtensions) {
    if (!typed.empty() && paths::SameTextIgnoringCase(extension, typed)) return fit;
  }
  fit.name = name + "." + defaultExtensions.front();
  return fit;
}

}  // namespace core::savestyles
