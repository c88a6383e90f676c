// The drawing-style command (12): the document's page layout, kept as the
// record "TextDrawingStyle" of its page setup with three unit settings and
// a byte image of the paper information, is read into the drawing-style
// sheet (dialog 106), and a fresh record is written back when the user
// confirms. The sheet's print button stores the style and then runs the
// print command's handler.
//
// Errors of the component while reading or writing the page setup pass to
// the command runner, which reports them; record members are read and
// written guarded (a missing key reads as empty, a failed write is left).
#pragma once

#include <cstdint>
#include <string>

#include "../dialogs/DrawingStyleDialog.h"
#include "../proxies/PageProxies.h"
#include "shared/ScriptValue.h"

namespace core {

// Members of the paper collection's papers the style fills its paper
// values from.
inline constexpr int32_t kTackPaperType = 2;
// The undefined paper, whose information the user may edit.
inline constexpr char16_t kUndefinedPaperName[] = u"未定義用紙";
// The length of the page setup's byte image that is read.
inline constexpr size_t kPageSetupImageBytes = 1936;
inline constexpr size_t kDevidePaperInfoOffset = 1660;
// Points to hundredths of a millimetre.
inline constexpr double kPointsToHundredthMillimetres = 35.27777777777778;

// 12: answers 1 after OK or the print button, else 2.
int DrawingStyleCommand(uint32_t command);

// Fills the sheet from the page setup; answers 1.
int LoadDrawingStyle(CDrawingStyleDialog& dialog, const CPageSetupProxy& pageSetup);
// Writes the sheet's values into a new style record of the page setup and
// the unit settings; the paper information goes with an edited undefined
// paper only. Answers 1.
int SaveDrawingStyle(const CDrawingStyleDialog& dialog, const CPageSetupProxy& pageSetup,
                     int32_t paperInfoEdited);

// The page-number position codes of the record and the list's indices.
// A code outside the table answers -1.
int16_t PageNumberIndexOfCode(int16_t code);
// An index outside 0 to 6 answers code 0.
int16_t PageNumberCodeOfIndex(int16_t index);

// A character-style record read into the sheet's form and written back
// (into a new record in holder).
void ReadCharStyle(const shared::ScriptValue& record, CharStyleRecord& style);
void WriteCharStyle(const CharStyleRecord& style, shared::ScriptValue& holder);

// "face,extra" split at the first comma (no comma: all face) and joined
// back (the comma only with an extra part). Each part is cut to its field.
void SplitFontName(const shared::ScriptValue& value, std::u16string& face, std::u16string& extra);
std::u16string JoinFontName(const std::u16string& face, const std::u16string& extra);

}  // namespace core
