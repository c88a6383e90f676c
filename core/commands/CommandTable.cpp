/*
 * Maps a command number to the function that carries it out. The mapping is written as runs of
 * consecutive numbers, which the compiler counts, checks against the declared table size and
 * expands into one entry per number. Callers either take the whole table as a span or look up one
 * number and get a pointer to its entry, or null when it has none. The table is constant, so
 * lookups share no changing state and need no setup call beforehand. The two small handlers at the
 * end serve numbers that only have to return a fixed result.
 */
#include "CommandTable.h"

#include <array>

#include "../app/MacroCommandLine.h"
#include "../app/MacroCommands.h"
#include "../app/TwainScanner.h"
#include "../chart/ChartCommands.h"
#include "../dialogs/DialogCommands.h"
#include "../filefront/FileCommands.h"
#include "CatalogDisplayWindows.h"
#include "ColourPaletteCommands.h"
#include "DimensionLineCommands.h"
#include "DrawingAidCommands.h"
#include "DrawingMethodCommands.h"
#include "DrawingStyleCommand.h"
#include "EditCommands.h"
#include "EditModeCommands.h"
#include "EditOptionCommands.h"
#include "FindToolCommands.h"
#include "HelpCommands.h"
#include "ImageEffectCommands.h"
#include "ImageVectorizeCommand.h"
#include "InputCommands.h"
#include "LaunchCommands.h"
#include "LayoutCommands.h"
#include "LineWidthCommands.h"
#include "MediaFrameCommands.h"
#include "OleObjectCommands.h"
#include "OptionCommands.h"
#include "PageCommands.h"
#include "PartsPaletteCommands.h"
#include "PartsRegistrationCommands.h"
#include "PlaneCommands.h"
#include "PrintCommands.h"
#include "RegisteredViewCommands.h"
#include "ReplaceCommands.h"
#include "ScreenDisplayCommands.h"
#include "SelectionCommands.h"
#include "SlideShowCommands.h"
#include "SmallCommands.h"
#include "StartupCommands.h"
#include "ToolboxCommands.h"
#include "TransformCommands.h"
#include "ViewCommands.h"
#include "WebPageSaveCommand.h"
#include "WindowArrangeCommands.h"
#include "ZoomCommands.h"

namespace core {

namespace {

// A run of consecutive command numbers served by one handler; the table is
// written as runs and laid out entry by entry at compile time.
struct TableRun {
  // Both ends are inclusive, so a single command is written with first equal to last, as in 10,
  // 10. The smallest number in use is 2.
  uint32_t first;
  // Must not be below first. The arithmetic is unsigned, so a run from 5 to 4 counts as 4 - 5 + 1
  // = 0 entries and is also skipped by the layout loop; the total then gives no hint that the run
  // is void.
  uint32_t last;
  // The same pointer is copied into the entry of each number in the run, so a handler that serves
  // several numbers has to work for all of them.
  shared::CommandHandler handler;
};

// Runs are grouped by the kind of command, not sorted by number: 17575 stands first and 2 to 6
// come near the end. Numbers of different handlers interleave, so check the neighbours before
// widening a run. The chart runs 1972 to 1976 and 1978 to 1994, for example, leave out 1977
// because LayoutCommand serves it. Keep each number in one run only: the lookup stops at the first
// match, so a second entry for the same number would never be reached through it. Adding or
// removing a number also means changing kCommandTableSize.
constexpr TableRun kCommandRuns[] = {
    // The application core: the shared do-nothing handler and the macro commands.
    {17575, 17575, &CommandDoesNothing},
    {142, 145, &RunMacroCommand},
    {1670, 1670, &RunMacroCommand},
    {2248, 2248, &RunMacroCommand},
    {2269, 2269, &RunMacroCommand},
    {2309, 2309, &RunMacroCommand},
    {2608, 2608, &RunMacroCommand},
    {2848, 2848, &RunMacroCommand},
    {2928, 2928, &RunMacroCommand},
    {3148, 3148, &CommandDoesNothing},
    {3228, 3228, &CommandDoesNothing},
    {3291, 3292, &CommandDoesNothing},
    {3295, 3296, &CommandDoesNothing},
    {3299, 3300, &CommandDoesNothing},
    {3307, 3307, &CommandDoesNothing},
    {3310, 3310, &CommandDoesNothing},
    {3331, 3331, &CommandDoesNothing},
    {3333, 3334, &CommandDoesNothing},
    {3795, 3795, &CommandDoesNothing},
    // Print command and print jobs.
    {10, 10, &PrintCommand},
    // Drawing-style command.
    {12, 12, &DrawingStyleCommand},
    // Figure-input commands.
    {177, 198, &InputCommand},
    {255, 266, &InputCommand},
    {270, 271, &InputCommand},
    {273, 274, &InputCommand},
    {1731, 1736, &InputCommand},
    {2036, 2036, &GroupButtonCommand},
    {2038, 2041, &GroupButtonCommand},
    {2349, 2349, &GroupButtonCommand},
    {2568, 2568, &ShowTemplateFiguresCommand},
    {3092, 3092, &InputCommand},
    {3094, 3096, &InputCommand},
    {3111, 3111, &InputCommand},
    {3169, 3169, &GroupButtonCommand},
    {3251, 3251, &GroupButtonCommand},
    {3289, 3290, &InputCommand},
    {3293, 3294, &InputCommand},
    {3297, 3298, &InputCommand},
    {3301, 3303, &InputCommand},
    {3330, 3330, &InputCommand},
    {3332, 3332, &InputCommand},
    {3335, 3335, &InputCommand},
    {3536, 3540, &RoadCommand},
    {3554, 3554, &GroupButtonCommand},
    {3556, 3556, &InputCommand},
    {3628, 3628, &RoadCommand},
    {3629, 3629, &GroupButtonCommand},
    {3630, 3635, &RoadCommand},
    {3636, 3637, &GroupButtonCommand},
    {3638, 3643, &RoadCommand},
    {3648, 3648, &RoadCommand},
    // Selection, map-making and road-effect commands.
    {22, 22, &SelectAllCommand},
    {1729, 1729, &ClearSelectionCommand},
    {1730, 1730, &SelectionSettingsCommand},
    {3557, 3557, &MapMakingCommand},
    {3644, 3644, &RoadEffectCommand},
    {3645, 3645, &RailwayEffectCommand},
    {3646, 3646, &PrivateRailwayEffectCommand},
    // Line width commands and width choice lists.
    {3728, 3732, &LineWidthCommand},
    {3748, 3750, &LineWidthCommand},
    {3768, 3768, &LineWidthCommand},
    {3794, 3794, &LineWidthCommand},
    {3828, 3828, &CommandNotBuilt},
    // Colour palette and attribute palette commands.
    {150, 150, &PaletteCommand},
    {1795, 1797, &PaletteCommand},
    {2588, 2589, &PaletteCommand},
    {3188, 3188, &PaletteCommand},
    {3248, 3248, &PaletteCommand},
    {3250, 3250, &PaletteCommand},
    {3391, 3392, &PaletteCommand},
    // View zoom, pan and page navigation commands.
    {31, 34, &PageNavigationCommand},
    {35, 35, &GoToPageCommand},
    {210, 212, &ZoomMouseModeCommand},
    {2035, 2035, &CommandDoesNothing},
    {2157, 2158, &KeyScrollCommand},
    {2490, 2490, &PageSwitchCommand},
    // Plane commands.
    {2206, 2219, &SelectPlaneCommand},
    {2648, 2650, &PlaneDialogCommand},
    {3751, 3751, &PlaneDialogCommand},
    // Edit menu and drawing reset commands.
    {15, 15, &RunEditMethodCommand},
    {16, 16, &RepeatLastCommand},
    {17, 20, &RunEditMethodCommand},
    {21, 21, &PasteSpecialCommand},
    {26, 26, &ClearDrawingCommand},
    {108, 108, &DisableEffectPaletteCommand},
    {109, 109, &EnableEffectPaletteCommand},
    {208, 208, &RunEditMethodCommand},
    {1756, 1758, &LeaveModeOnlyCommand},
    {2010, 2011, &LeaveModeOnlyCommand},
    {2134, 2136, &LeaveModeOnlyCommand},
    {2691, 2691, &ResetDrawingCommand},
    {2911, 2911, &ToggleSnapshotDisplayCommand},
    {3304, 3306, &RunEditMethodCommand},
    {3550, 3550, &LeaveModeOnlyCommand},
    {3612, 3612, &SnapSelectionCommand},
    // Figure transformation commands.
    {86, 88, &TransformDialogCommand},
    {89, 89, &MirrorCommand},
    {90, 90, &TransformDialogCommand},
    {1711, 1714, &QuickTransformCommand},
    // Cutting, chamfer and spacing edit-mode commands.
    {80, 82, &EditModeCommand},
    {200, 200, &EditModeCommand},
    {202, 203, &EditModeCommand},
    {206, 207, &EditModeCommand},
    {209, 209, &EditModeCommand},
    {216, 216, &SpaceCommand},
    {217, 217, &ChamferCommand},
    {1752, 1752, &EditModeCommand},
    {1753, 1753, &RoundCommand},
    {1754, 1755, &EditModeCommand},
    {1808, 1811, &EditModeCommand},
    {2088, 2088, &EditModeCommand},
    {2698, 2698, &TearSwitchCommand},
    {3008, 3008, &EditModeCommand},
    {3090, 3090, &EditModeCommand},
    {3091, 3091, &TearSwitchCommand},
    {3492, 3492, &EditModeCommand},
    {3528, 3530, &AllPointsChamferCommand},
    {3549, 3549, &EditModeCommand},
    {3673, 3673, &EditModeCommand},
    // Figure edit option dialogs and direct edit commands.
    {91, 91, &OneFigureCommand},
    {92, 92, &DirectEditCommand},
    {94, 94, &DirectEditCommand},
    {97, 98, &DirectEditCommand},
    {99, 99, &FigureInfoCommand},
    {100, 100, &EndShapeCommand},
    {101, 104, &DirectEditCommand},
    {105, 105, &AlignDialogCommand},
    {110, 110, &TraceCommand},
    {220, 220, &FigureAttributeCommand},
    {1760, 1760, &DivideCommand},
    {1762, 1762, &FillWidthCommand},
    {2047, 2062, &AlignCommand},
    {2318, 2319, &DirectEditCommand},
    {2868, 2870, &DirectEditCommand},
    {2909, 2910, &DirectEditCommand},
    {3308, 3309, &DirectEditCommand},
    {3390, 3390, &BlendCommand},
    {3408, 3410, &AttributeReplaceCommand},
    {3513, 3513, &DirectEditCommand},
    {3532, 3532, &AlignCommand},
    {3533, 3535, &DirectEditCommand},
    {3551, 3551, &ShadowCommand},
    {3569, 3569, &BrightnessCommand},
    {3608, 3609, &DirectEditCommand},
    // Replace-selection commands and the image-editing window.
    {3069, 3072, &ReplaceSelectionCommand},
    {3168, 3168, &ReplaceSelectionCommand},
    // Dimension-line and guidepost commands.
    {140, 140, &ShowDimensionLineTools},
    {1716, 1716, &DimensionLineDialogCommand},
    {1717, 1728, &DimensionLineInputCommand},
    {2009, 2009, &ToggleDimensionValueAutoChange},
    {2368, 2371, &DimensionLineInputCommand},
    {2788, 2788, &SwapDimensionLineAxis},
    {2908, 2908, &StartDimensionValueChange},
    {3541, 3541, &DimensionLineInputCommand},
    {3788, 3788, &GuidepostDialogCommand},
    // Drawing-method dialogs by input mode.
    {2154, 2154, &DrawingMethodCommand},
    {3548, 3548, &ArrowAddSettingsCommand},
    {3568, 3568, &RoundSettingsCommand},
    {3689, 3689, &ChamferSettingsCommand},
    // Page commands.
    {28, 28, &PageDialogCommand},
    {78, 78, &PageDialogCommand},
    {253, 254, &PageStepCommand},
    {1709, 1710, &PageDialogCommand},
    {2188, 2188, &PageStepCommand},
    {3429, 3429, &SelectionToPagesCommand},
    {3508, 3510, &SelectionToPagesCommand},
    {3542, 3542, &PageStepCommand},
    {3610, 3611, &PageStepCommand},
    // Parts palettes and the clip window.
    {1812, 1812, &TogglePaletteCommand},
    {2029, 2029, &ListEditCommand},
    {2228, 2228, &ListEditCommand},
    {2728, 2728, &PartsMoveCopyCommand},
    {2748, 2748, &TogglePaletteCommand},
    {3009, 3009, &PartsNameSearchCommand},
    {3349, 3349, &ClipWindowCommand},
    {3428, 3428, &ClipWindowCommand},
    {3430, 3430, &ClipWindowCommand},
    {3555, 3555, &ClipWindowCommand},
    {3688, 3688, &ClipWindowCommand},
    // Registration of parts and reference figures, reference-figure editing and measuring.
    {2028, 2028, &RegisterPartsCommand},
    {2031, 2032, &RefFigureCommand},
    {2448, 2448, &RefFigureMethodCommand},
    {2528, 2528, &MeasureCommand},
    // Layout view commands.
    {157, 157, &LayoutCommand},
    {1977, 1977, &LayoutCommand},
    {1995, 1995, &LayoutCommand},
    {2016, 2020, &LayoutCommand},
    {2023, 2023, &LayoutCommand},
    {2695, 2697, &LayoutCommand},
    {2718, 2718, &LayoutCommand},
    {2723, 2723, &LayoutCommand},
    {3338, 3339, &LayoutCommand},
    {3431, 3431, &LayoutCommand},
    // Option and tool-window commands.
    {151, 151, &OptionsCommand},
    {1751, 1751, &InternetOptionsCommand},
    {1761, 1761, &CopyAlongFigureCommand},
    {2688, 2688, &DrawingToolbarCommand},
    {2694, 2694, &AutoScrollCommand},
    {2699, 2703, &CoordinateWindowCommand},
    {2808, 2808, &CoordinateWindowCommand},
    {3448, 3448, &PalettesOnOffCommand},
    {3449, 3449, &EditContinueCommand},
    {3468, 3468, &TilePalettesCommand},
    {3488, 3488, &PaletteDisplayCommand},
    {3489, 3490, &ChooseToolWindow},
    {3588, 3588, &TilePalettesCommand},
    {3709, 3709, &ToolWindowCommand},
    // Help, version and web commands.
    {169, 171, &HelpCommand},
    {175, 175, &VersionCommand},
    {176, 176, &HelpCommand},
    {2768, 2768, &WebPageCommand},
    {3268, 3268, &WebPageCommand},
    {3353, 3353, &TipsCommand},
    {3708, 3708, &TipsCommand},
    {3808, 3808, &WebPageCommand},
    {3868, 3868, &WebPageCommand},
    {3888, 3888, &InternetDiskIntroductionCommand},
    // Save as web page.
    {7, 7, &OnSaveAsWebPage},
    // Zoom commands.
    {45, 45, &ZoomCommand},
    {48, 55, &ZoomCommand},
    {57, 61, &ZoomCommand},
    {63, 63, &ZoomCommand},
    {1774, 1777, &ZoomCommand},
    {3348, 3348, &ZoomCommand},
    // Screen display commands.
    {41, 41, &DisplayToggleCommand},
    {43, 44, &DisplayToggleCommand},
    {66, 69, &DisplayToggleCommand},
    {71, 72, &DisplayToggleCommand},
    {76, 76, &DisplayToggleCommand},
    {159, 159, &DisplayToggleCommand},
    {1769, 1769, &DisplayToggleCommand},
    {1778, 1778, &DisplayToggleCommand},
    {1784, 1784, &ScreenDisplayDialogCommand},
    {1787, 1787, &DisplayToggleCommand},
    {2628, 2628, &DisplayToggleCommand},
    {2809, 2809, &DisplayToggleCommand},
    {3352, 3352, &DisplayToggleCommand},
    {3491, 3491, &DisplayToggleCommand},
    // Registered views and viewpoint commands.
    {64, 65, &RegisteredViewCommand},
    {1909, 1919, &RegisteredViewCommand},
    {2089, 2089, &RegisteredViewCommand},
    {2091, 2111, &RegisteredViewCommand},
    {2139, 2142, &RegisteredViewCommand},
    // Window and pane arrangement commands.
    {152, 155, &WindowArrangeCommand},
    {160, 168, &WindowArrangeCommand},
    {2156, 2156, &WindowArrangeCommand},
    {3012, 3012, &WindowArrangeCommand},
    // Grid, snap, assist-line and unit commands.
    {73, 73, &DrawingAidDialogCommand},
    {75, 75, &DrawingAidDialogCommand},
    {1779, 1783, &DrawingAidSwitchCommand},
    {2013, 2013, &DrawingAidSwitchCommand},
    {2015, 2015, &DrawingAidDialogCommand},
    {2063, 2072, &DrawingAidSwitchCommand},
    {2112, 2133, &DrawingAidSwitchCommand},
    {2145, 2153, &DrawingAidSwitchCommand},
    {2308, 2308, &DrawingAidDialogCommand},
    {2488, 2489, &DrawingAidDialogCommand},
    {2515, 2515, &DrawingAidDialogCommand},
    {2651, 2651, &DrawingAidDialogCommand},
    {3172, 3172, &DrawingAidSwitchCommand},
    {3710, 3710, &DrawingAidSwitchCommand},
    // Slide show commands.
    {1785, 1785, &SlideSettingsCommand},
    {1786, 1786, &SlideShowCommand},
    {2014, 2014, &SlideShowCommand},
    {2271, 2274, &SlideShowCommand},
    {2468, 2468, &SlideShowCommand},
    // Catalog display windows.
    {3350, 3350, &CatalogDisplayCommand},
    {3368, 3369, &CatalogDisplayCommand},
    {3511, 3512, &CatalogDisplayCommand},
    // OLE object commands.
    {36, 38, &OleObjectCommand},
    {85, 85, &OleObjectCommand},
    {234, 249, &OleObjectCommand},
    {1793, 1793, &OleObjectCommand},
    {2713, 2717, &OleObjectCommand},
    {3336, 3336, &OleObjectCommand},
    // Picture, video and telop frame commands.
    {250, 252, &MediaFrameCommand},
    {1788, 1788, &MediaFrameCommand},
    {1791, 1792, &MediaFrameCommand},
    // Image effect commands.
    {3048, 3066, &ImageEffectCommand},
    {3073, 3074, &ImageEffectCommand},
    {3108, 3108, &ImageEffectCommand},
    {3110, 3110, &ImageEffectCommand},
    // Image vectorising command.
    {3010, 3010, &ImageVectorizeCommand},
    // Program and service launch commands.
    {2693, 2693, &LaunchCommand},
    {2704, 2705, &LaunchCommand},
    {2707, 2710, &LaunchCommand},
    {2988, 2995, &LaunchCommand},
    {3337, 3337, &LaunchCommand},
    // File-find tool hand-off.
    {2952, 2953, &FindToolCommand},
    // Palette, menu, command-line and other small commands.
    {77, 77, &SmallCommand},
    {1768, 1768, &SmallCommand},
    {1794, 1794, &ToggleCommandLine},
    {1908, 1908, &SmallCommand},
    {2159, 2159, &SmallCommand},
    {2161, 2161, &SmallCommand},
    {2408, 2408, &SmallCommand},
    {2428, 2428, &SmallCommand},
    {2668, 2669, &CommandDoesNothing},
    {2692, 2692, &SmallCommand},
    {3088, 3089, &SmallCommand},
    {3128, 3128, &SmallCommand},
    {3328, 3328, &SaveGifAnimationCommand},
    {3351, 3351, &SmallCommand},
    {3388, 3389, &RunTwainCommand},
    // File commands (the file front end).
    {2, 6, &RunFileCommand},
    {8, 9, &RunFileCommand},
    {13, 14, &RunFileCommand},
    {1739, 1746, &RunFileCommand},
    {2711, 2712, &RunFileCommand},
    {3028, 3029, &RunFileCommand},
    {3067, 3068, &RunFileCommand},
    {3109, 3109, &RunFileCommand},
    {3493, 3493, &RunFileCommand},
    // Drawing and attribute dialog commands.
    {30, 30, &RunDrawingDialogCommand},
    {111, 112, &RunDrawingDialogCommand},
    {116, 116, &RunDrawingDialogCommand},
    {122, 124, &RunDrawingDialogCommand},
    {130, 130, &RunDrawingDialogCommand},
    {136, 136, &RunDrawingDialogCommand},
    {146, 149, &RunDrawingDialogCommand},
    {214, 215, &RunDrawingDialogCommand},
    {1813, 1823, &RunDrawingDialogCommand},
    {1831, 1856, &RunDrawingDialogCommand},
    {1858, 1863, &RunDrawingDialogCommand},
    {1866, 1879, &RunDrawingDialogCommand},
    {1881, 1881, &RunDrawingDialogCommand},
    {1884, 1885, &RunDrawingDialogCommand},
    {1893, 1895, &RunDrawingDialogCommand},
    {2024, 2024, &RunDrawingDialogCommand},
    {2162, 2166, &RunDrawingDialogCommand},
    {2168, 2168, &RunDrawingDialogCommand},
    {2268, 2268, &RunDrawingDialogCommand},
    {2270, 2270, &RunDrawingDialogCommand},
    {2310, 2315, &RunDrawingDialogCommand},
    {2508, 2508, &RunDrawingDialogCommand},
    {2512, 2514, &RunDrawingDialogCommand},
    {2529, 2529, &RunDrawingDialogCommand},
    {2548, 2549, &RunDrawingDialogCommand},
    {2849, 2849, &RunDrawingDialogCommand},
    {2888, 2888, &RunDrawingDialogCommand},
    {2968, 2968, &RunDrawingDialogCommand},
    {3288, 3288, &RunDrawingDialogCommand},
    {3329, 3329, &RunDrawingDialogCommand},
    {3432, 3432, &RunDrawingDialogCommand},
    {3531, 3531, &RunDrawingDialogCommand},
    {3668, 3672, &RunDrawingDialogCommand},
    {3848, 3848, &RunDrawingDialogCommand},
    // Figure editing dialog commands.
    {106, 106, &RunFigureEditDialogCommand},
    // Chart commands.
    {83, 83, &RunChartCommand},
    {1789, 1790, &RunChartCommand},
    {1931, 1937, &RunChartCommand},
    {1939, 1970, &RunChartCommand},
    {1972, 1976, &RunChartCommand},
    {1978, 1994, &RunChartCommand},
    {1996, 2000, &RunChartCommand},
    {2316, 2316, &RunChartCommand},
    {2329, 2329, &RunChartCommand},
    {2388, 2388, &RunChartCommand},

};

// Adds up the lengths of the runs at compile time, giving the number of entries the laid-out table
// needs. It is kept apart from LayOutTable so that the declared size can be checked on its own,
// before an array of that size is filled.
constexpr size_t CountCommands() {
  size_t count = 0;
  // The + 1 is there because last belongs to the run: 142 to 145 gives 145 - 142 + 1 = 4 entries,
  // and 17575 to 17575 gives 1. Without it a single-command run would count as nothing.
  for (const TableRun& run : kCommandRuns) count += run.last - run.first + 1;
  return count;
}

// Stops the build when the runs and the declared size disagree. If the size were too large, the
// slots at the end of the table would stay value-initialised and still be handed out as entries;
// if it were too small, the layout would write past the array. Only the totals are compared, so
// dropping one number while listing another twice leaves the check satisfied. The numbers
// themselves have to be compared by eye when a run is edited.
static_assert(CountCommands() == kCommandTableSize);

// Expands the runs into a flat array with one entry per command number, in the order the runs are
// written. Being constexpr, it does its work in the compiler, and an out-of-bounds write during
// that evaluation is a compile error rather than damaged memory at run time.
constexpr std::array<shared::CommandTableEntry, kCommandTableSize> LayOutTable() {
  // The braces give the slots a defined starting value. With the size check above satisfied, the
  // loops overwrite every one of them.
  std::array<shared::CommandTableEntry, kCommandTableSize> table{};
  // Declared outside both loops because it counts slots across all runs. Restarting it for each
  // run would lay the runs on top of one another.
  size_t next = 0;
  for (const TableRun& run : kCommandRuns) {
    // Includes run.last, matching the + 1 in CountCommands. If one of the two changed its idea of
    // the end, the count and the filled slots would no longer agree.
    for (uint32_t number = run.first; number <= run.last; ++number) {
      // Slot and command number are unrelated. The first run puts 17575 in slot 0, the next puts
      // 142 to 145 in slots 1 to 4, and 1670 follows in slot 5. The table therefore cannot be
      // indexed by command number.
      table[next++] = {number, run.handler};
    }
  }
  return table;
}

// A constexpr object is initialised before any code runs, so the table is already complete when
// constructors of static objects in other source files ask for a command. It cannot be changed at
// run time; another handler for a number means editing the runs.
constexpr std::array<shared::CommandTableEntry, kCommandTableSize> kCommandTable = LayOutTable();

}  // namespace

// The span refers to the table itself and copies nothing. The table has static storage, so the
// span and pointers into it stay valid for the whole run of the program. Entries come in the order
// of the runs, so a caller that needs them by number must sort a copy; a binary search on the span
// would miss commands.
std::span<const shared::CommandTableEntry> CommandTableEntries() { return kCommandTable; }

// Searches from the front because the entries are not ordered by number. The cost depends on where
// the run stands in the list: 17575 is found at the first comparison, while 2388, in the last run,
// is found at the last. An unknown number costs a full pass. The pointer returned belongs to the
// table, so the caller must not free it and may keep it.
const shared::CommandTableEntry* FindCommandTableEntry(uint32_t command) {
  // The loop variable has to stay a reference: its address is returned, and the address of a
  // by-value copy would dangle as soon as the function ends.
  for (const shared::CommandTableEntry& entry : kCommandTable) {
    if (entry.number == command) return &entry;
  }
  // Reached for numbers that no run covers, such as 0 and 1, which lie below the lowest run.
  // Callers must test for null before using the handler. A number that is known but has nothing to
  // do gets an entry with CommandDoesNothing instead, so the two cases stay distinct.
  return nullptr;
}

// Reports success without doing any work, so the caller sees a completed command. It ignores its
// argument, which lets one function stand for scattered numbers such as 2035, 2668 and 2669.
// Removing those runs would not be the same: the lookup would then return null for them.
int CommandDoesNothing(uint32_t) { return shared::kCommandDone; }

// Unlike CommandDoesNothing it reports the command as cancelled, so a caller that looks at the
// result can tell that nothing was carried out. In the table, only 3828 uses it.
int CommandNotBuilt(uint32_t) { return shared::kCommandCancelled; }

}  // namespace core
