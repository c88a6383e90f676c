// The attribute synchronisers: the toolbox controls and values of the
// attribute commands and the open attribute palettes are brought in line
// with the attributes the next drawing action uses. With figures selected
// (selection: the number of selected figures, non-zero) they read the
// component's change sets ("ChangeBorder", "ChangeInterior",
// "ChangeDotAppearance", "ChangeArrowStyle"); without, the current sets.
//
// Each synchroniser binds its set and reads it inside a handler: an error
// is reported once (ReportError(code, 1)) and ends that synchroniser only.
//
// Also here: the pattern stores the palettes show (the user fill patterns
// and the user line patterns), each loaded from its file (the path of its
// settings record, else the stock folder's "Dr11_stk.uhp" or
// "Dr11_stk.ulp") when it is first used and whenever it was marked stale.
// A file that cannot be read whole loads an empty store; the file is left
// as it is.
#pragma once

#include <cstdint>

#include "../controls/HatchPatternStore.h"
#include "../controls/LinePatternList.h"

namespace core {

// The commands whose controls and values the synchronisers set.
inline constexpr int32_t kLineWeightCommand = 1756;
inline constexpr int32_t kLineStyleCommand = 1757;
inline constexpr int32_t kArrowSideCommand = 1758;
inline constexpr int32_t kDotStyleCommand = 2010;
inline constexpr int32_t kDotWeightCommand = 2011;
inline constexpr int32_t kDotControlCommand = 2134;
inline constexpr int32_t kLineControlCommand = 2135;
inline constexpr int32_t kInteriorControlCommand = 2136;
inline constexpr int32_t kLineColourCommand = 2718;
inline constexpr int32_t kDotColourCommand = 2723;

// The user line style (style 0), the line-style list's entry of the user
// style of one "0", and the dot style drawn as one dot.
inline constexpr int16_t kUserLineStyle = 0;
inline constexpr int32_t kOneDotStyleIndex = 1;
inline constexpr int16_t kOneDotDotStyle = 1;
// Pattern styles above this are the user's own patterns.
inline constexpr int16_t kLastStockPattern = 90;

// The line palette's parts (RefreshLinePalette's mask).
inline constexpr int kLinePaletteStyle = 1;
inline constexpr int kLinePaletteLine = 2;
inline constexpr int kLinePaletteWeight = 4;
inline constexpr int kLinePaletteArrow = 8;

// The commands of the line-weight group and their weights; 3794 stands
// for any other weight.
struct LineWeightCommandEntry {
  double weight;
  int32_t command;
};
inline constexpr LineWeightCommandEntry kLineWeightCommands[] = {
    {1.0, 3728}, {1.5, 3729}, {2.0, 3730}, {2.5, 3731}, {3.0, 3732}, {4.0, 3748}, {5.0, 3749}};
inline constexpr int32_t kOtherLineWeightCommand = 3794;

// The weight's index in the line controls: 0, 0.2, 0.4, 0.8, 1.0, 1.5,
// 2.0, 2.5 mm give 1 to 8; anything else 9.
int32_t LineWeightIndex(double weight);
// The weight command of the line-weight group: 3728 for 1.0 mm, 3729 1.5,
// 3730 2.0, 3731 2.5, 3732 3.0, 3748 4.0, 3749 5.0, 3794 any other weight.
int32_t LineWeightGroupCommand(double weight);
// Makes that command the chosen one of its group.
void SelectLineWeightCommand(double weight);

// The line control of 2135: weight index, colour, style (-2 for the user
// style of length 1 "0") and the user style's pattern.
void SyncLineControl(int32_t selection);
// The focus index of 1757: 0 for -1 and unknown styles, style + 1 for 1
// to 5, for the user style (0) 1 when it is the one-position "0", else its
// position in the user line-style library + 6 (an unknown pattern is
// added to the library and the library saved first).
void SyncLineStyleCommand(int32_t selection);
// The value of 1756 (1 to 8 for the listed weights, 0 for -1.0 and any
// other weight, which also becomes the text in millimetres with one
// decimal) and the chosen weight command.
void SyncLineWeightCommand(int32_t selection);
// The value of 1758: the arrow set's "ArrowSide", -1 becoming 0.
void SyncArrowSideCommand(int32_t selection);
// The interior control of 2136: a gradation's values or a pattern's.
void SyncInteriorControl(int32_t selection);
// The interior set (kind's low 16 bits, or by the selection when 0) joins
// the fill palette's stores: its user pattern the fill-pattern store when
// it is a user pattern (or the remembered pattern choice, record 5042, is
// above 90), answering 1 when added; its gradation the stored gradation
// list when it is one, answering 2 when added. 0 when nothing was added.
int32_t SyncFillPaletteStores(int32_t kind);
// The dot control of 2134: colour and style.
void SyncDotControl(int32_t selection);
// The value of 2010: "DotStyle", -1 becoming 0; style 1 puts 0 on 2011
// without reading the weight, any other style runs SyncDotWeightCommand.
void SyncDotStyleCommand(int32_t selection);
// The value of 2011: "Weight", 0 for -1 and for dot style 1.
void SyncDotWeightCommand(int32_t selection);

// The colour of the selection's (or the current) lines or dots, handed
// to each toolbox item of command 2718 or 2723 through "SetFocusColor"
// (guarded: a failing item is skipped).
void BroadcastBorderFocusColor(int32_t selection);
void BroadcastDotFocusColor(int32_t selection);

// The selection changed: the open line palette (224) gets (count, line),
// the open fill palette (227) (count, fill), and the open effect palette
// (350) is enabled when count is not 0 and none of the grey-out modes
// 0x202003B, 0x202009E, 0x2020023 and 0x2020068 is on.
void UpdatePaletteSelection(int32_t count, int32_t line, int32_t fill);

// The open line palette (dialog 224) refreshes the parts in the mask.
void RefreshLinePalette(int mask);
// The open fill palette (dialog 227) refreshes itself; an error is
// reported.
void RefreshFillPalette();

inline constexpr char16_t kMapToolbar[] = u"地図作成";
// Shows or hides the map-making toolbar ("地図作成") when its visibility
// differs from show, and tells the parts palette (172), opened first when
// show is set and it is not open.
void ShowMapToolbar(bool show);

// The stores, loaded when stale.
HatchPatternStore& GetFillPatternStore();
LinePatternList& GetLinePatternStore();
void MarkFillPatternStoreStale(int32_t stale);
void MarkLinePatternStoreStale(int32_t stale);

}  // namespace core
