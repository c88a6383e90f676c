#include "InputCommands.h"

#include <iterator>

#include "../app/ApplicationSettings.h"
#include "../app/EditModeTable.h"
#include "../app/GuardedMembers.h"
#include "../app/StatusElements.h"
#include "../app/ToolboxItems.h"
#include "../maclib/Toolboxes.h"
#include "../maclib/ToolbarElements.h"
#include "../proxies/ScriptCalls.h"
#include "CommandLayer.h"
#include "DocumentCommands.h"
#include "StartupCommands.h"

namespace core {

namespace {

constexpr char16_t kSpecialFigureKind[] = u"SpecialFigureKind";
constexpr char16_t kCircleShape[] = u"CircleShape";
constexpr char16_t kEllipseShape[] = u"EllipseShape";
constexpr char16_t kInputModeElement[] = u"InputMode";

// One command of the input-command table: the component method it sends,
// the input setting put before (none when null) and the mode's name.
struct InputRow {
  uint32_t command;
  int32_t method;
  const char16_t* property;
  int32_t value;
  const char16_t* guidance;
};

constexpr InputRow kInputRows[] = {
    {177, 2091, nullptr, 0, u"選択1"},
    {178, 2092, nullptr, 0, u"選択2"},
    {179, 2093, nullptr, 0, u"選択3"},
    {3111, 2014, nullptr, 0, u"図形削除"},
    {180, 4001, nullptr, 0, u"直線"},
    {3092, 4020, nullptr, 0, u"直線（縦横斜）"},
    {181, 4002, nullptr, 0, u"連続直線"},
    {182, 4006, nullptr, 0, u"軌跡"},
    {183, 4007, nullptr, 0, u"自由曲線"},
    {184, 4008, nullptr, 0, u"ﾍﾞｼﾞｴ曲線"},
    {185, 4003, nullptr, 0, u"長方形"},
    {3094, 4021, nullptr, 0, u"正方形"},
    {186, 4011, kSpecialFigureKind, 1, u"丸め長方形"},
    {187, 4011, kSpecialFigureKind, 2, u"面取長方形"},
    {3095, 4011, kSpecialFigureKind, 30, u"丸め正方形"},
    {3096, 4011, kSpecialFigureKind, 31, u"面取り正方形"},
    {188, 4004, kCircleShape, 1, u"全円"},
    {189, 4004, kCircleShape, 2, u"半円"},
    {190, 4004, kCircleShape, 3, u"1/4円"},
    {191, 4004, kCircleShape, 4, u"円弧"},
    {192, 4005, kEllipseShape, 1, u"全楕円"},
    {193, 4005, kEllipseShape, 2, u"左右半楕円"},
    {194, 4005, kEllipseShape, 3, u"上下半楕円"},
    {195, 4005, kEllipseShape, 4, u"1/4楕円"},
    {196, 4005, kEllipseShape, 5, u"楕円弧"},
    {197, 4009, nullptr, 0, u"点"},
    {198, 4010, nullptr, 0, u"点集合"},
    {1731, 4012, nullptr, 0, u"正多角形"},
    {273, 4011, kSpecialFigureKind, 3, u"平行四辺形"},
    {274, 4011, kSpecialFigureKind, 4, u"台形"},
    {255, 4011, kSpecialFigureKind, 5, u"ひし形"},
    {256, 4011, kSpecialFigureKind, 6, u"十字形"},
    {257, 4011, kSpecialFigureKind, 7, u"星形"},
    {258, 4011, kSpecialFigureKind, 9, u"渦巻き"},
    {259, 4011, kSpecialFigureKind, 10, u"円柱"},
    {1732, 4011, kSpecialFigureKind, 11, u"円錐"},
    {260, 4011, kSpecialFigureKind, 12, u"直方体1"},
    {1733, 4011, kSpecialFigureKind, 13, u"直方体2"},
    {1734, 4011, kSpecialFigureKind, 14, u"直方体3"},
    {1735, 4011, kSpecialFigureKind, 15, u"正多角柱"},
    {1736, 4011, kSpecialFigureKind, 16, u"正多角錘"},
    {261, 4011, kSpecialFigureKind, 17, u"右矢印"},
    {262, 4011, kSpecialFigureKind, 18, u"左矢印"},
    {263, 4011, kSpecialFigureKind, 19, u"上矢印"},
    {264, 4011, kSpecialFigureKind, 20, u"下矢印"},
    {265, 4011, kSpecialFigureKind, 21, u"左右矢印"},
    {266, 4011, kSpecialFigureKind, 22, u"上下矢印"},
    {3301, 4011, kSpecialFigureKind, 23, u"長方形吹き出し"},
    {3302, 4011, kSpecialFigureKind, 24, u"丸め長方形吹き出し"},
    {3303, 4011, kSpecialFigureKind, 25, u"楕円吹き出し"},
    {270, 4011, kSpecialFigureKind, 26, u"平行線"},
    {271, 4011, kSpecialFigureKind, 27, u"鉄道線"},
    {3298, 4011, kSpecialFigureKind, 32, u"開き小括弧"},
    {3297, 4011, kSpecialFigureKind, 33, u"閉じ小括弧"},
    {3294, 4011, kSpecialFigureKind, 36, u"開き中括弧"},
    {3293, 4011, kSpecialFigureKind, 37, u"閉じ中括弧"},
    {3290, 4011, kSpecialFigureKind, 40, u"開き大括弧"},
    {3289, 4011, kSpecialFigureKind, 41, u"閉じ大括弧"},
    {3330, 4011, kSpecialFigureKind, 44, u"小括弧"},
    {3332, 4011, kSpecialFigureKind, 46, u"中括弧"},
    {3335, 4011, kSpecialFigureKind, 48, u"大括弧"},
    {3556, 4011, kSpecialFigureKind, 56, u"橋"},
};

// A road or railway command: the group button it checks (0: none), its
// method and the mode's name.
struct RoadRow {
  uint32_t command;
  uint32_t groupButton;
  int32_t method;
  const char16_t* guidance;
};

constexpr RoadRow kRoadRows[] = {
    {3536, 3795, 4030, u"直線道路"},      {3628, 3795, 4031, u"連続道路"},
    {3537, 0, 4032, u"曲線道路"},         {3630, 3629, 4033, u"全円道路"},
    {3631, 3629, 4034, u"半円道路"},      {3632, 3629, 4035, u"1/4楕円道路"},
    {3633, 3629, 4036, u"円弧道路"},      {3648, 0, 4040, u"直線鉄道線"},
    {3539, 0, 4042, u"曲線鉄道線"},       {3635, 3637, 4043, u"全円鉄道線"},
    {3638, 3637, 4044, u"半円鉄道線"},    {3641, 3637, 4045, u"1/4楕円鉄道線"},
    {3642, 3637, 4046, u"円弧鉄道線"},    {3538, 0, 4050, u"直線私鉄線"},
    {3540, 0, 4052, u"曲線私鉄線"},       {3634, 3636, 4053, u"全円私鉄線"},
    {3639, 3636, 4054, u"半円私鉄線"},    {3640, 3636, 4055, u"1/4楕円私鉄線"},
    {3643, 3636, 4056, u"円弧私鉄線"},
};

constexpr uint32_t kPointCommand = 197;
constexpr uint32_t kPointSetCommand = 198;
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
  const int32_t group = CascadeOfCommand(static_cast<int32_t>(command));
  SetCommandCheckState(group ? static_cast<uint32_t>(group) : command, true);
  ForEachCommandElement(static_cast<int32_t>(command),
                        [](IScriptObject* item) { TryPutBoolean(item, u"VALUE", true); });
  if (property) {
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
  RunCommandAndResetSource(static_cast<uint32_t>(CommandForEditMode(figureInput)));
  return 1;
}

int RoadCommand(uint32_t command) {
  const RoadRow* row = RoadRowOf(command);
  if (!row) return 1;
  if (row->groupButton) SetCommandCheckState(row->groupButton, true);
  ExecuteCommandNumber(row->method);
  ShowInputGuidance(command);
  return 1;
}

int GroupButtonCommand(uint32_t) { return 1; }

void ShowInputGuidance(uint32_t command) {
  if (const InputRow* row = InputRowOf(command)) {
    ShowStatusText(kInputModeElement, row->guidance);
  } else if (const RoadRow* road = RoadRowOf(command)) {
    ShowStatusText(kInputModeElement, road->guidance);
  }
  // Not built yet: waits for the function-key captions of the modes.
}

void HandleTemplateModeChange(int32_t newMode, int32_t oldMode) {
  if (IsTemplateMode(newMode) || !IsTemplateMode(oldMode)) return;
  SetCommandCheckState(static_cast<uint32_t>(CommandForEditMode(oldMode)), false);
  if (templateToolbarShown) {
    SetToolBarVisible(kTemplateToolbar, false);
    templateToolbarShown = false;
  }
}

void HandlePointModeChange(int32_t newMode, int32_t oldMode) {
  if (IsPointMode(newMode) || !IsPointMode(oldMode) || !pointToolbarShown) return;
  SetToolBarVisible(kPointToolbar, false);
  pointToolbarShown = false;
}

bool PointToolbarShown() { return pointToolbarShown; }
bool TemplateToolbarShown() { return templateToolbarShown; }

void ClearShownToolbarFlags() {
  pointToolbarShown = false;
  templateToolbarShown = false;
}

}  // namespace core
