// The synonym dictionaries the maker's programs share, kept under
// "Common\ThesaurusList\1": "USEDIC" names the value that holds the
// dictionary in use ("REGDIC1" to "REGDIC10"), each REGDIC{n} the path of a
// slot's dictionary file. A dictionary is a pair of files: the dictionary
// file (extension dsi) and its companion, the same path ending in "dsd".
//
// Also here: how the synonyms dialog joins the word and the picked
// synonyms into one search text, and the start of the maker's dictionary
// utility "Dared2ez.exe".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {

inline constexpr char16_t kThesaurusListKey[] = u"Common\\ThesaurusList\\1";
inline constexpr char16_t kUsedDictionaryValue[] = u"USEDIC";
inline constexpr char16_t kRegisteredCountValue[] = u"REGDICCOUNT";
// The file of the default dictionary, in the dictionary folder ("Ridiz").
inline constexpr char16_t kDefaultSynonymDictionary[] = u"RURUVE3.DSI";
inline constexpr int kSynonymSlotCount = 10;
// The entry that parts the result groups in the synonyms list.
inline constexpr char16_t kSynonymSeparator[] = u"--------------------";
// The code unit put before each synonym in the search text.
inline constexpr char16_t kSynonymJoiner = 0xFA77;
// The search text's most units (the word buffer less its NUL).
inline constexpr size_t kSynonymResultUnits = 1024;

// Messages of the dictionaries.
inline constexpr uint32_t kDictionaryFileInvalid = 0x0401027F;
inline constexpr uint32_t kDictionaryCannotOpen = 0x04010280;
inline constexpr uint32_t kDictionaryDuplicate = 0x04010281;
inline constexpr uint32_t kDictionaryMissing = 0x04010282;
inline constexpr uint32_t kDictionaryUtilityMissing = 0x040102A0;

// The maker's dictionary folder ("Ridiz" of "Common\Setup\Folder"); empty
// when missing.
std::u16string SynonymDictionaryFolder();

// "REGDIC" and the slot number in decimal.
std::u16string RegisteredDictionaryValue(int slot);

// The path of the dictionary in use. The first use writes "USEDIC" =
// "REGDIC1"; a named value that is missing is written as the dictionary
// folder, "\" and "RURUVE3.DSI" (the bare file name without a folder).
std::u16string ReadSynonymDictionaryPath();
// The same path in the system code page: the size in bytes with its NUL,
// the path copied into buffer when one is given (callers ask once without
// a buffer to learn the size).
int GetSynonymDictionaryPath(char* buffer);

// The path with its Latin capitals made small: the form in which a
// dictionary's path is tested and handed to the thesaurus control.
std::u16string LowerDictionaryPath(std::u16string path);

// The path with its last three characters replaced by "dsd" (a path
// shorter than three characters is taken whole).
std::u16string SynonymCompanionPath(const std::u16string& path);
// Both files of the dictionary exist (the path as given, and its
// companion).
bool SynonymDictionaryExists(const std::u16string& path);

// The search text: the word, then for each picked entry other than the
// separator U+FA77 (only when the text is not empty yet) and the entry;
// the first entry that would take the text past 1024 units ends it, the
// entries before it stay. A word longer than 1024 units is cut to them
// (never inside a surrogate pair).
std::u16string JoinSynonymResult(const std::u16string& word,
                                 const std::vector<std::u16string>& picked);

// The check of the dictionary dialog's ten slots before they are stored:
// 0, or the message to show. Empty slots are skipped. A slot must name an
// existing "dsi" file (lower-cased, longer than two characters) with its
// companion (else 0x0401027F) that `open` accepts: it opens the file with
// the thesaurus control and answers the control's result, of which 0 and
// -5 are accepted (else 0x04010280). A later file error replaces an
// earlier one. While no file error was met, a slot naming the text of an
// earlier slot (letter case ignored) ends the check with 0x04010281.
uint32_t CheckSynonymDictionarySlots(const std::array<std::u16string, kSynonymSlotCount>& slots,
                                     const std::function<long(const std::u16string& path)>& open);

// Starts the maker's dictionary utility "Dared2ez.exe" from the library
// folder ("Bwlib32" of "Common\Setup\Folder") without arguments and waits
// until it ends. Without a library folder nothing is started: the
// program's path would otherwise be "\Dared2ez.exe", a file at the root of
// whatever drive is current.
enum class DictionaryUtilityStart { kRan, kNoLibraryFolder, kMissing, kNotStarted };
DictionaryUtilityStart RunDictionaryUtility();
inline constexpr char16_t kDictionaryUtilityProgram[] = u"Dared2ez.exe";

}  // namespace core
