/*
 * Carries out the figure-input and road commands by looking the number up in one of two constant
 * tables and sending the component method found there. An input row may also put a setting first
 * and takes its guidance from ShowInputGuidance, while a road row names its own guidance routine.
 * Two file-wide flags record which toolbars were opened from here. The commands raise them, and
 * the mode-change handlers lower them when they close the toolbar, so one that was already open
 * stays open. A number found in neither table does nothing and still answers 1.
 */
#include "InputCommands.h"

#include <iterator>

#include "../app/ApplicationSettings.h"
#include "../app/EditModeTable.h"
#include "../app/GuardedMembers.h"
#include "../app/ToolboxItems.h"
#include "../maclib/ToolbarElements.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptCalls.h"
#include "CommandLayer.h"
#include "DocumentCommands.h"
#include "InputGuidance.h"
#include "StartupCommands.h"

namespace core {

namespace {

constexpr char16_t kSpecialFigureKind[] = u"SpecialFigureKind";
constexpr char16_t kCircleShape[] = u"CircleShape";
constexpr char16_t kEllipseShape[] = u"EllipseShape";

// One command of the input-command table: the component method it sends
// and the input setting put before (none when null). The guidance names
// the mode by the command.
struct InputRow {
  uint32_t command;
  int32_t method;
  const char16_t* property;
  // Read only together with a property: commands 186 and 187 both send method 4011, and the 1 or 2
  // put in "SpecialFigureKind" beforehand is what tells them apart.
  int32_t value;
};

// Searched from the top for the first equal command, so the order of the rows is free as long as
// each command stands in it once.
constexpr InputRow kInputRows[] = {
    {177, 2091, nullptr, 0},
    {178, 2092, nullptr, 0},
    {179, 2093, nullptr, 0},
    {3111, 2014, nullptr, 0},
    {180, 4001, nullptr, 0},
    {3092, 4020, nullptr, 0},
    {181, 4002, nullptr, 0},
    {182, 4006, nullptr, 0},
    {183, 4007, nullptr, 0},
    {184, 4008, nullptr, 0},
    {185, 4003, nullptr, 0},
    {3094, 4021, nullptr, 0},
    {186, 4011, kSpecialFigureKind, 1},
    {187, 4011, kSpecialFigureKind, 2},
    {3095, 4011, kSpecialFigureKind, 30},
    {3096, 4011, kSpecialFigureKind, 31},
    {188, 4004, kCircleShape, 1},
    {189, 4004, kCircleShape, 2},
    {190, 4004, kCircleShape, 3},
    {191, 4004, kCircleShape, 4},
    {192, 4005, kEllipseShape, 1},
    {193, 4005, kEllipseShape, 2},
    {194, 4005, kEllipseShape, 3},
    {195, 4005, kEllipseShape, 4},
    {196, 4005, kEllipseShape, 5},
    {197, 4009, nullptr, 0},
    {198, 4010, nullptr, 0},
    {1731, 4012, nullptr, 0},
    {273, 4011, kSpecialFigureKind, 3},
    {274, 4011, kSpecialFigureKind, 4},
    {255, 4011, kSpecialFigureKind, 5},
    {256, 4011, kSpecialFigureKind, 6},
    {257, 4011, kSpecialFigureKind, 7},
    {258, 4011, kSpecialFigureKind, 9},
    {259, 4011, kSpecialFigureKind, 10},
    {1732, 4011, kSpecialFigureKind, 11},
    {260, 4011, kSpecialFigureKind, 12},
    {1733, 4011, kSpecialFigureKind, 13},
    {1734, 4011, kSpecialFigureKind, 14},
    {1735, 4011, kSpecialFigureKind, 15},
    {1736, 4011, kSpecialFigureKind, 16},
    {261, 4011, kSpecialFigureKind, 17},
    {262, 4011, kSpecialFigureKind, 18},
    {263, 4011, kSpecialFigureKind, 19},
    {264, 4011, kSpecialFigureKind, 20},
    {265, 4011, kSpecialFigureKind, 21},
    {266, 4011, kSpecialFigureKind, 22},
    {3301, 4011, kSpecialFigureKind, 23},
    {3302, 4011, kSpecialFigureKind, 24},
    {3303, 4011, kSpecialFigureKind, 25},
    {270, 4011, kSpecialFigureKind, 26},
    {271, 4011, kSpecialFigureKind, 27},
    {3298, 4011, kSpecialFigureKind, 32},
    {3297, 4011, kSpecialFigureKind, 33},
    {3294, 4011, kSpecialFigureKind, 36},
    {3293, 4011, kSpecialFigureKind, 37},
    {3290, 4011, kSpecialFigureKind, 40},
    {3289, 4011, kSpecialFigureKind, 41},
    {3330, 4011, kSpecialFigureKind, 44},
    {3332, 4011, kSpecialFigureKind, 46},
    {3335, 4011, kSpecialFigureKind, 48},
    {3556, 4011, kSpecialFigureKind, 56},
};

// A road or railway command: the group button it checks (0: none), its
// method and its guidance routine.
struct RoadRow {
  uint32_t command;
  uint32_t groupButton;
  int32_t method;
  // Held in the row because ShowInputGuidance has no entries for the road commands. A routine
  // without a parameter is wrapped in a lambda to fit this type.
  void (*guidance)(uint32_t command);
};

constexpr RoadRow kRoadRows[] = {
    {3536, 3795, 4030, &ShowLineRoadGuidance},
    {3628, 3795, 4031, [](uint32_t) { ShowContinuousRoadGuidance(); }},
    {3537, 0, 4032, &ShowCurveRoadGuidance},
    {3630, 3629, 4033, &ShowCircleRoadGuidance},
    {3631, 3629, 4034, &ShowHalfCircleRoadGuidance},
    {3632, 3629, 4035, &ShowQuarterEllipseRoadGuidance},
    {3633, 3629, 4036, &ShowArcRoadGuidance},
    {3648, 0, 4040, &ShowLineRoadGuidance},
    {3539, 0, 4042, &ShowCurveRoadGuidance},
    {3635, 3637, 4043, &ShowCircleRoadGuidance},
    {3638, 3637, 4044, &ShowHalfCircleRoadGuidance},
    {3641, 3637, 4045, &ShowQuarterEllipseRoadGuidance},
    {3642, 3637, 4046, &ShowArcRoadGuidance},
    {3538, 0, 4050, &ShowLineRoadGuidance},
    {3540, 0, 4052, &ShowCurveRoadGuidance},
    {3634, 3636, 4053, &ShowCircleRoadGuidance},
    {3639, 3636, 4054, &ShowHalfCircleRoadGuidance},
    {3640, 3636, 4055, &ShowQuarterEllipseRoadGuidance},
    {3643, 3636, 4056, &ShowArcRoadGuidance},
};

constexpr uint32_t kPointCommand = 197;
constexpr uint32_t kPointSetCommand = 198;
// These are edit modes, a different numbering from the commands: command 270 in the table above
// sends method 4011 and is not the point mode 270.
constexpr int32_t kPointMode = 270;
constexpr int32_t kPointSetMode = 271;

// The command layer opened the toolbar itself and closes it again.
bool pointToolbarShown = false;
bool templateToolbarShown = false;

const InputRow* InputRowOf(uint32_t command) {
  for (const InputRow& row : kInputRows) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

const RoadRow* RoadRowOf(uint32_t command) {
  for (const RoadRow& row : kRoadRows) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

// The edit modes of the template figures.
bool IsTemplateMode(int32_t mode) {
  // The gaps matter: 217 to 219, 227 to 229 and 236 to 239 count as other modes, so a change from
  // 216 to 217 is treated as leaving the template figures.
  return (mode >= 195 && mode <= 216) || (mode >= 220 && mode <= 226) ||
         (mode >= 230 && mode <= 235) || (mode >= 240 && mode <= 247);
}

bool IsPointMode(int32_t mode) { return mode == kPointMode || mode == kPointSetMode; }

// Opens the toolbar unless it is open; true when it was opened here.
bool OpenToolbar(const char16_t* name) {
  if (IsToolBarVisible(name)) return false;
  SetToolBarVisible(name, true);
  return true;
}

void StartInputCommand(uint32_t command, int32_t method, const char16_t* property, int32_t value) {
  // A nonzero group takes the check mark in place of the command; with 0 the command's own button
  // is checked.
  const int32_t group = CascadeOfCommand(static_cast<int32_t>(command));
  SetCommandCheckState(group ? static_cast<uint32_t>(group) : command, true);
  ForEachCommandElement(static_cast<int32_t>(command),
                        [](IScriptObject* item) { TryPutBoolean(item, u"VALUE", true); });
  if (property) {
    // The setting has to be in place before the method starts the mode, as several commands share
    // one method. Without an input setup the put is skipped and the method is still sent.
    CScriptObjectProxy inputSetup(GetObjectByPath(u"Document.InputSetup"));
    if (inputSetup.Object()) TryPutLong(inputSetup.Object(), property, value);
  }
  ExecuteCommandNumber(method);
  ShowInputGuidance(command);
}

}  // namespace

int InputCommand(uint32_t command) {
  const InputRow* row = InputRowOf(command);
  if (!row) return 1;
  // The command test comes first so that other commands never open the point toolbar. The flag is
  // only raised here: going from 197 to 198 finds the toolbar open and leaves an earlier true as
  // it is.
  if ((command == kPointCommand || command == kPointSetCommand) && OpenToolbar(kPointToolbar)) {
    pointToolbarShown = true;
  }
  StartInputCommand(command, row->method, row->property, row->value);
  // Not built yet: waits for the palette windows' target toggle; the
  // selection modes leave the line and fill palettes' targets as they are.
  return 1;
}

int ShowTemplateFiguresCommand(uint32_t) {
  if (OpenToolbar(kTemplateToolbar)) templateToolbarShown = true;
  int32_t figureInput = 0;
  int32_t dimension = 0;
  GetLastInputModes(figureInput, dimension);
  // Goes through the normal command path, so that the remembered mode gets its button, setting and
  // guidance like a direct choice. The dimension is fetched only because the call returns both.
  RunCommandAndResetSource(static_cast<uint32_t>(CommandForEditMode(figureInput)));
  return 1;
}

int RoadCommand(uint32_t command) {
  const RoadRow* row = RoadRowOf(command);
  if (!row) return 1;
  // Rows such as 3537 have no group button; the test keeps their 0 from being passed on as a
  // button number.
  if (row->groupButton) SetCommandCheckState(row->groupButton, true);
  ExecuteCommandNumber(row->method);
  row->guidance(command);
  return 1;
}

int GroupButtonCommand(uint32_t) { return 1; }

void HandleTemplateModeChange(int32_t newMode, int32_t oldMode) {
  // Acts only on the way out: 200 to 232 stays within the template modes and returns, 200 to 270
  // goes on.
  if (IsTemplateMode(newMode) || !IsTemplateMode(oldMode)) return;
  SetCommandCheckState(static_cast<uint32_t>(CommandForEditMode(oldMode)), false);
  // The button above is unchecked whoever opened the toolbar; only the closing depends on the
  // flag.
  if (templateToolbarShown) {
    SetToolBarVisible(kTemplateToolbar, false);
    templateToolbarShown = false;
  }
}

void HandlePointModeChange(int32_t newMode, int32_t oldMode) {
  // A change from 270 to 271 keeps the toolbar, since both are point modes; 270 to 200 closes it
  // if it was opened here.
  if (IsPointMode(newMode) || !IsPointMode(oldMode) || !pointToolbarShown) return;
  SetToolBarVisible(kPointToolbar, false);
  pointToolbarShown = false;
}

bool PointToolbarShown() { return pointToolbarShown; }
bool TemplateToolbarShown() { return templateToolbarShown; }

void ClearShownToolbarFlags() {
  // Forgets the toolbars without hiding them, so a later mode change no longer closes them.
  pointToolbarShown = false;
  templateToolbarShown = false;
}

}  // namespace core
