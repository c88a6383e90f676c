// The application-wide settings records and their accessors: one record
// object per id for the library's lifetime, loaded on first use by a get
// (which flags it loaded), given new values by a set (which flags it
// loaded too); the unload saves the flagged ones (SaveComponentSettings),
// except 5020, which its setter saves at once.
//
// Also kept here: the chart settings read and written by registry path,
// the millimetre text of a length and the scaled value of a numeric edit
// control.
#pragma once

#include <array>
#include <cstdint>

#include "ApplicationRecords.h"
#include "DialogValueRecord.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"
#include "zidu/ZString.h"

class CBxAliasWnd;

namespace core {

inline constexpr size_t kAutoBackupValues = 5;
inline constexpr int32_t kDefaultLastFigureInputMode = 210;
inline constexpr int32_t kDefaultLastDimensionMode = 250;
inline constexpr char16_t kStockPaletteFileName[] = u"Dr11_stk.pvs";
inline constexpr char16_t kStockPartsFileName[] = u"Dr11_stk.ptm";

using PartsFileTexts = std::array<shared::CScriptString, kPartsFileTexts>;
using AutoBackupSettings = std::array<int32_t, kAutoBackupValues>;

// The library's record of an application-wide id (5000-5006, 5020, 5024,
// 5042, 5055-5061), or null for another id and for 5005, which nothing
// reads or writes.
DialogValueRecord* FindApplicationRecord(uint16_t id);
// Lets every application-wide record go (the library's unload, after the
// flagged ones were saved); a later use makes and loads them again.
void ReleaseApplicationRecords();

// Record 5000, the parts files of the parts palette; while that palette is
// open in its second state the accessors use record 5059 instead.
void GetPartsFileList(PartsFileTexts& texts);
void SetPartsFileList(const PartsFileTexts& texts);
// One text by field index 1-10: direction 0 reads it into text, 1 writes
// it from text.
void ExchangePartsFileText(int index, shared::CScriptString& text, int direction);

// Record 5001: all thirteen words.
void SetToggleSettings(const ToggleSettings& words);

// Record 5002, the automatic-backup options: on/off, two switches, the
// interval in minutes, a count.
void GetAutoBackupSettings(AutoBackupSettings& values);
void SetAutoBackupSettings(const AutoBackupSettings& values);

// Record 5003: the stock palette file and the stock parts file; an empty
// path reads as the common profile folder followed by the file's name.
void GetStockFilePaths(shared::CScriptString& palette, shared::CScriptString& parts);
void SetStockFilePaths(const shared::CScriptString& palette, const shared::CScriptString& parts);
void ExchangeStockFilePath(int index, shared::CScriptString& path, int direction);

// Record 5004, the file options: save in the format the file was read in,
// keep the folder of drawing files fixed, and that folder.
void GetFileOptionSettings(int32_t& first, int32_t& second, shared::CScriptString& text);
void SetFileOptionSettings(int32_t first, int32_t second, const shared::CScriptString& text);

// Record 5006: two numbers.
void GetRecord5006(int32_t& first, int32_t& second);
void SetRecord5006(int32_t first, int32_t second);

// Record 5020: the last free line width in millimetres; the setter saves
// the record at once.
double GetFreeLineWidth();
void SetFreeLineWidth(double millimetres);

// Record 5024: the last figure-input mode and the last dimension mode; a
// stored 0 reads as 210, respectively 250, which the record then keeps.
void GetLastInputModes(int32_t& figureInput, int32_t& dimension);
void SetLastInputModes(int32_t figureInput, int32_t dimension);

// Record 5042: the pattern settings (a style, then two colours).
void GetPatternSettings(int32_t& first, int32_t& second, int32_t& third);
void SetPatternSettings(int16_t first, int32_t second, int32_t third);

// The one-flag records read here.
int32_t GetStartDialogFlag();  // 5055
// Stores record 5055 (show the start dialog at start-up), saved at once.
void SetStartDialogFlag(int32_t shown);
int32_t GetModeToolboxAutoDisplay();  // 5060
// Record 5061: the page display view stands above the document window
// (non-zero) or beside it in the catalog display.
int32_t GetPageDisplayStacked();
void SetPageDisplayStacked(int32_t stacked);
// Record 5060 is also the shown flag of the figure-editing tool windows:
// while it is clear, mode changes switch no toolbox. Stored at once.
void SetToolWindowsHiddenSetting(int32_t shown);

// The chart settings kept by registry path (the application library's
// settings records): a read takes the stored record, or the run time's
// defaults from "Drav_QuerySystemRegDataArray" when none is stored.
struct ChartAttributeSettings {
  int32_t displayBlanksAs = 0;
  int32_t defaultColor = 0;
  shared::CScriptString kanjiFont;
  shared::CScriptString alphabetFont;
  int32_t fontReference = 0;
};
struct ChartGallerySettings {
  shared::CScriptString fullPath;
  shared::CScriptString chartFormat;
  int32_t gallery = 0;
  int32_t format = 0;
};
inline constexpr char16_t kChartAttributePath[] = u"\\Common\\Chart\\Attribute";
inline constexpr char16_t kChartGalleryPath[] = u"\\Common\\Chart\\DefaultGallery";
void ReadChartAttributeSettings(ChartAttributeSettings& settings);
void WriteChartAttributeSettings(const ChartAttributeSettings& settings);
void ReadChartGallerySettings(ChartGallerySettings& settings);
void WriteChartGallerySettings(const ChartGallerySettings& settings);

// The text of a length in millimetres with one decimal, the tenths
// rounded half up: "3.1mm" for 3.14, "2.0mm" for 1.97 (a fraction of 0.95
// or more carries into the integer part).
void FormatMillimetres(double millimetres, shared::CScriptString& text);

// Puts value into a numeric edit control scaled by its decimal digits:
// flags bit 0 sets the control's digits (else they are read), bit 1 its
// mode, bit 2 its upper bound (round(upper x 10^digits), else read), bit 3
// its lower bound the same way. The control takes round(value x
// 10^digits) held between its bounds. Answers 1 when the value was above
// the upper bound, -1 when below the lower one, else 0.
int SetScaledNumberValue(CBxAliasWnd& control, double value, uint32_t flags, int16_t digits,
                         int16_t mode, double upper, double lower);

}  // namespace core
