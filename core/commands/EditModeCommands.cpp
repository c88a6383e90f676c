/*
 * Starts the drawing's editing modes by executing a component method and showing the mode's name
 * and options in status elements. Simple modes are rows of a table that EditModeCommand runs;
 * chamfer, round and space have their own handlers, which also install a function-key handler for
 * switching options. The options are kept in the component's edit setup and not here, so commands,
 * key handlers and options dialogs all read the current values from there and store changes there.
 * Chamfer and round share one way and one size in that setup, and each therefore has to cope with
 * what the other left.
 */
#include "EditModeCommands.h"

#include <string_view>

#include "../app/DialogManager.h"
#include "../app/StatusElements.h"
#include "../app/ToolboxItems.h"
#include "../dialogs/ChamferOptionsDialog.h"
#include "../dialogs/RoundOptionsDialog.h"
#include "../dialogs/SpaceOptionsDialog.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "CommandLayer.h"
#include "DocumentCommands.h"
#include "UserLengths.h"

namespace core {

namespace {

constexpr char16_t kModeNameElement[] = u"InputMode";
// Each of these names serves twice: as the status element a text is written to and as the key name
// the handlers compare with. Both uses must stay the same for a key to change the text it stands
// under.
constexpr char16_t kFirstKey[] = u"Func1_1";
constexpr char16_t kSecondKey[] = u"Func1_2";
constexpr char16_t kThirdKey[] = u"Func1_3";

// The way is one stored value for chamfer and round. Chamfer works with 1 and 2 only, so a 3 left
// by round is mapped wherever the chamfer code reads it.
constexpr int16_t kWayByMouse = 1;
constexpr int16_t kWayByCutLength = 2;
constexpr int16_t kWayByRadius = 3;

constexpr int32_t kChamferMethod = 6077;
constexpr int32_t kRoundMethod = 6078;
constexpr int32_t kSpaceMethod = 6081;

constexpr uint32_t kTearContinueCommand = 3091;
constexpr uint32_t kTearRemainCommand = 2698;

// What a mode command does after its method.
enum class After { Nothing, ResetPaletteTargets, SkipRefresh };

// One mode command: its method, its name for "InputMode" (none: null),
// whether it checks its tool group first, whether the method's errors
// pass to the command runner (plain) rather than being reported here.
struct ModeRow {
  uint32_t command;
  int32_t method;
  const char16_t* guidance;
  bool toolGroup;
  bool plain;
  After after;
};

// Each command stands once, since ModeRowOf answers the first match. The two flags are the tool
// group and then plain; 3492 is the one plain row. A null name leaves the "InputMode" text as it
// was.
constexpr ModeRow kModeRows[] = {
    {1754, 6079, u"面取解除", false, false, After::Nothing},
    {200, 6045, u"点で切断", true, false, After::Nothing},
    {202, 6046, u"交点で切断", true, false, After::Nothing},
    {203, 6047, u"長方形で切断", true, false, After::Nothing},
    {3549, 6048, u"交点で切断して削除", true, false, After::Nothing},
    {3673, 6058, u"長方形で切断して削除", true, false, After::Nothing},
    {206, 4013, u"交点で塗りつぶす", false, false, After::Nothing},
    {1752, 6087, u"ｸﾘｯﾋﾟﾝｸﾞ変形", false, false, After::Nothing},
    {207, 6090, u"固定点/頂点の追加", false, false, After::Nothing},
    {1755, 2042, u"ｽﾎﾟｲﾄ", false, false, After::ResetPaletteTargets},
    {3492, 4022, u"ﾌﾞﾚﾝﾄﾞ", false, true, After::Nothing},
    {209, 6030, nullptr, false, false, After::Nothing},
    {1808, 6031, nullptr, false, false, After::Nothing},
    {1809, 6033, nullptr, false, false, After::Nothing},
    {1810, 6032, nullptr, false, false, After::Nothing},
    {1811, 6034, nullptr, false, false, After::Nothing},
    {2088, 6035, nullptr, false, false, After::Nothing},
    {82, 4016, nullptr, false, false, After::SkipRefresh},
    {81, 4017, nullptr, false, false, After::SkipRefresh},
    {80, 2071, nullptr, false, false, After::Nothing},
    {3008, 4018, nullptr, false, false, After::Nothing},
    {3090, 4019, nullptr, false, false, After::Nothing},
};

// The texts of an option's values 1 and 2; any other value shows nothing.
struct OptionTexts {
  const char16_t* one;
  const char16_t* two;
  const char16_t* Of(int16_t value) const {
    if (value == 1) return one;
    if (value == 2) return two;
    return u"";
  }
};

// The first text belongs to value 1 and the second to value 2, the order OptionTexts::Of relies
// on.
constexpr OptionTexts kSpaceModeTexts{u"ｽﾍﾟｰｽ挿入", u"ｽﾍﾟｰｽ削除"};
constexpr OptionTexts kSpaceRegionTexts{u"ｽﾍﾟｰｽ枠幅", u"全体"};
constexpr OptionTexts kSpaceDirectionTexts{u"縦方向", u"横方向"};

// A two-valued option switched: 1 becomes 2, anything else 1.
int16_t Toggled(int16_t value) { return value == 1 ? 2 : 1; }

// The text of a rounding way, as the round command, its key and the
// option dialogs show it.
const char16_t* WayText(int16_t way) {
  switch (way) {
    case kWayByMouse:
      return kChamferByMouseText;
    case kWayByCutLength:
      return kChamferCutLengthText;
    case kWayByRadius:
      return kRoundRadiusText;
    default:
      return u"";
  }
}

// The round key's cycle: by mouse, by radius, by cut length, by mouse.
int16_t NextRoundWay(int16_t way) {
  if (way == kWayByMouse) return kWayByRadius;
  if (way == kWayByRadius) return kWayByCutLength;
  // Unknown values end here too, so one key press brings the stored way back into the range 1 to
  // 3.
  return kWayByMouse;
}

// The rounding way and dialog 109's choice map onto each other by one
// table both ways; 0 for a value outside it.
int16_t RoundWayToChoice(int16_t value) {
  switch (value) {
    case kWayByMouse:
      return kRoundByMouseChoice;
    case kWayByCutLength:
      return kRoundByCutLengthChoice;
    case kWayByRadius:
      return kRoundByRadiusChoice;
    default:
      return 0;
  }
}
// Holds only while the dialog's choices keep this numbering: way 2 becomes choice 3, and choice 3
// becomes way 2 again. Choices numbered otherwise would need a reverse table of their own.
int16_t RoundChoiceToWay(int16_t choice) {
  // The map is its own inverse: it swaps 2 and 3.
  return RoundWayToChoice(choice);
}

// Compares the characters and not the pointers, since the caller's string need not be the constant
// itself. A null element matches no key.
bool IsKey(const char16_t* element, const char16_t* key) {
  return element && std::u16string_view(element) == key;
}

void ChamferKeyHandler(const char16_t* element) {
  if (!IsKey(element, kFirstKey)) return;
  const CEditSetupProxy setup;
  // Whatever is not by mouse turns into by mouse, so a radius way (3) left by round becomes 1, and
  // the next press gives 2.
  const int16_t way = setup.GetChamferWay() == kWayByMouse ? kWayByCutLength : kWayByMouse;
  setup.SetChamferWay(way);
  ShowStatusText(kFirstKey, way == kWayByCutLength ? kChamferCutLengthText : kChamferByMouseText);
}

void RoundKeyHandler(const char16_t* element) {
  if (!IsKey(element, kFirstKey)) return;
  const CEditSetupProxy setup;
  // The cycle continues from the stored way and not from a count of presses, so it also follows a
  // change made in the options dialog.
  const int16_t way = NextRoundWay(setup.GetChamferWay());
  setup.SetChamferWay(way);
  ShowStatusText(kFirstKey, WayText(way));
}

void SpaceKeyHandler(const char16_t* element) {
  const CEditSetupProxy setup;
  if (IsKey(element, kFirstKey)) {
    // Each key changes one option and rewrites only its own text. A stored value of 0, which shows
    // as an empty text, becomes 1 at the first press and 2 at the second.
    const int16_t mode = Toggled(setup.GetSpaceMode());
    setup.SetSpaceMode(mode);
    ShowStatusText(kFirstKey, kSpaceModeTexts.Of(mode));
  } else if (IsKey(element, kSecondKey)) {
    const int16_t region = Toggled(setup.GetSpaceRegion());
    setup.SetSpaceRegion(region);
    ShowStatusText(kSecondKey, kSpaceRegionTexts.Of(region));
  } else if (IsKey(element, kThirdKey)) {
    const int16_t direction = Toggled(setup.GetSpaceDirection());
    setup.SetSpaceDirection(direction);
    ShowStatusText(kThirdKey, kSpaceDirectionTexts.Of(direction));
  }
}

// Takes the region before the direction, in the order of the keys. All three are int16_t, so
// swapped arguments would compile and show the wrong texts.
void ShowSpaceTexts(int16_t mode, int16_t region, int16_t direction) {
  ShowStatusText(kFirstKey, kSpaceModeTexts.Of(mode));
  ShowStatusText(kSecondKey, kSpaceRegionTexts.Of(region));
  ShowStatusText(kThirdKey, kSpaceDirectionTexts.Of(direction));
}

// The pointer leads into the constant table and stays valid; null means the command has no row.
const ModeRow* ModeRowOf(uint32_t command) {
  for (const ModeRow& row : kModeRows) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

// The limits and the current length of the chamfer and round dialogs, in
// the document's coordinate unit.
struct LengthLimits {
  double upper;
  double lower;
  double current;
};

// The upper limit is 100 for both dialogs and only the lower one differs. The current length is
// rounded, so it can differ from the stored size; callers compare the dialog's result with this
// rounded value.
LengthLimits ReadLengthLimits(double lowest, double size) {
  constexpr double kHighest = 100;
  const UserLengthLimits limits = ReadUserLengthLimits(lowest, kHighest);
  return LengthLimits{limits.upper, limits.lower, RoundUserLength(size)};
}

}  // namespace

int EditModeCommand(uint32_t command) {
  const ModeRow* row = ModeRowOf(command);
  if (!row) return 1;
  if (row->toolGroup) {
    // A group of 0 means the command belongs to none, and no check state is set. Otherwise the
    // group is checked before the method runs.
    if (const int32_t group = CascadeOfCommand(static_cast<int32_t>(command))) {
      SetCommandCheckState(static_cast<uint32_t>(group), true);
    }
  }
  if (row->plain) {
    // An error leaves the function here, so neither the mode's name nor the step after it follows.
    ExecuteCommandNumber(row->method);
  } else {
    ExecuteCommandNumberReporting(row->method);
  }
  if (row->guidance) ShowStatusText(kModeNameElement, row->guidance);
  switch (row->after) {
    case After::ResetPaletteTargets:
      // Not built yet: waits for the palette windows' target toggle; the
      // eyedropper leaves the line and fill palettes' targets as they are.
      break;
    case After::SkipRefresh:
      SuppressNextCommandRefresh();
      break;
    case After::Nothing:
      break;
  }
  return 1;
}

int ChamferCommand(uint32_t) {
  const CEditSetupProxy setup;
  // Way and size are both read before anything is written, so the size put back below is the one
  // found at the start.
  const int16_t way = setup.GetChamferWay();
  const double size = setup.GetChamferSize();
  if (way == kWayByMouse) {
    setup.SetChamferWay(kWayByMouse);
  } else {
    // Every way but by mouse is stored as cut length: a 3 left by round becomes 2 before the
    // method runs, because chamfer has no radius way.
    setup.SetChamferWay(kWayByCutLength);
    setup.SetChamferSize(size);
  }
  // On failure the command answers 2 before the texts and the key handler are touched, so those of
  // the mode before stay in place.
  if (!ExecuteCommandNumberReporting(kChamferMethod)) return 2;
  ShowStatusText(kModeNameElement, u"面取");
  // The command shows its own text for the cut length; the key handler and the options dialog use
  // a different one for the same way.
  ShowStatusText(kFirstKey,
                 way == kWayByMouse ? kChamferByMouseText : kChamferCommandCutLengthText);
  SetFunctionKeyHandler(&ChamferKeyHandler);
  return 1;
}

int RoundCommand(uint32_t) {
  const CEditSetupProxy setup;
  const int16_t way = setup.GetChamferWay();
  const double size = setup.GetChamferSize();
  // The way is put back unchanged, unlike in ChamferCommand, since round knows all three.
  setup.SetChamferWay(way);
  // By mouse needs no stored length, so the size is not written then.
  if (way != kWayByMouse) setup.SetChamferSize(size);
  if (!ExecuteCommandNumberReporting(kRoundMethod)) return 2;
  ShowStatusText(kModeNameElement, u"丸め");
  ShowStatusText(kFirstKey, WayText(way));
  SetFunctionKeyHandler(&RoundKeyHandler);
  return 1;
}

int SpaceCommand(uint32_t) {
  const CEditSetupProxy setup;
  // The options are read before the method runs, and these values are the ones shown after it.
  // Nothing is written back, so starting the mode changes no option.
  const int16_t mode = setup.GetSpaceMode();
  const int16_t direction = setup.GetSpaceDirection();
  const int16_t region = setup.GetSpaceRegion();
  if (!ExecuteCommandNumberReporting(kSpaceMethod)) return 2;
  ShowStatusText(kModeNameElement, u"ｽﾍﾟｰｽ");
  // Passes mode, region, direction, which is not the order of the reads above.
  ShowSpaceTexts(mode, region, direction);
  SetFunctionKeyHandler(&SpaceKeyHandler);
  return 1;
}

int AllPointsChamferCommand(uint32_t command) {
  struct Kind {
    uint32_t command;
    int32_t kind;
  };
  // The kinds do not follow the command numbers: 3528 is kind 2 and 3529 is kind 1, so the kind
  // cannot be computed from the command.
  constexpr Kind kKinds[] = {{3529, 1}, {3528, 2}, {3530, 3}};
  for (const Kind& entry : kKinds) {
    if (entry.command == command) CEditSetupProxy().AllPointsChamfer(entry.kind);
  }
  return 1;
}

int TearSwitchCommand(uint32_t command) {
  const CEditSetupProxy setup;
  // Each command flips its own switch from the value currently stored; a number that is neither
  // changes nothing and still answers 1.
  if (command == kTearContinueCommand) setup.SetTearContinue(!setup.GetTearContinue());
  if (command == kTearRemainCommand) setup.SetTearRemain(!setup.GetTearRemain());
  return 1;
}

// Answers the dialog's own result and not the 1 or 2 of the command handlers. The dialog works on
// copies, so leaving it without OK changes neither the setup nor the texts.
int RunSpaceOptionsDialog() {
  const CEditSetupProxy setup;
  CSpaceOptionsDialog dialog;
  dialog.m_spaceMode = setup.GetSpaceMode();
  dialog.m_spaceDirection = setup.GetSpaceDirection();
  dialog.m_spaceRegion = setup.GetSpaceRegion();
  const int result = RunDialogById(kSpaceOptionsDialogId, &dialog, nullptr);
  if (result != IDOK) return result;
  setup.SetSpaceMode(dialog.m_spaceMode);
  setup.SetSpaceDirection(dialog.m_spaceDirection);
  setup.SetSpaceRegion(dialog.m_spaceRegion);
  ShowSpaceTexts(dialog.m_spaceMode, dialog.m_spaceRegion, dialog.m_spaceDirection);
  return result;
}

int RunChamferOptionsDialog() {
  const CEditSetupProxy setup;
  constexpr double kShortestChamfer = 0;
  const LengthLimits limits = ReadLengthLimits(kShortestChamfer, setup.GetChamferSize());
  CChamferOptionsDialog dialog;
  dialog.m_upperLimit = limits.upper;
  dialog.m_lowerLimit = limits.lower;
  // The field starts with the rounded length, the value the test after OK compares with.
  dialog.m_size = limits.current;
  dialog.m_way = setup.GetChamferWay();
  const int result = RunDialogById(kChamferOptionsDialogId, &dialog, nullptr);
  if (result != IDOK) return result;
  setup.SetChamferWay(dialog.m_way);
  // The size is stored only when the user changed it. If, say, a stored 2.3456 were shown as 2.35,
  // confirming without an edit keeps 2.3456 instead of replacing it with the rounded value. By
  // mouse leaves the size alone, even an edited one.
  if (dialog.m_way != kWayByMouse && dialog.m_size != limits.current) {
    setup.SetChamferSize(dialog.m_size);
  }
  // Any way other than cut length shows the by-mouse text, so a way of 3 would show it as well.
  ShowStatusText(kFirstKey,
                 dialog.m_way == kWayByCutLength ? kChamferCutLengthText : kChamferByMouseText);
  return result;
}

int RunRoundOptionsDialog() {
  const CEditSetupProxy setup;
  // Round starts at 0.5 where chamfer allows 0, though both dialogs edit the same stored size. A
  // chamfer size of 0.2 can therefore reach this dialog below its lower limit.
  constexpr double kShortestRounding = 0.5;
  const LengthLimits limits = ReadLengthLimits(kShortestRounding, setup.GetChamferSize());
  CRoundOptionsDialog dialog;
  dialog.m_upperLimit = limits.upper;
  dialog.m_lowerLimit = limits.lower;
  dialog.m_size = limits.current;
  // The dialog numbers the ways differently, so the way is mapped on the way in and mapped back
  // after OK; a way outside 1 to 3 arrives as choice 0.
  dialog.m_choice = RoundWayToChoice(setup.GetChamferWay());
  const int result = RunDialogById(kRoundOptionsDialogId, &dialog, nullptr);
  if (result != IDOK) return result;
  const int16_t way = RoundChoiceToWay(dialog.m_choice);
  // A choice the dialog does not offer changes nothing.
  if (way == 0) return result;
  setup.SetChamferWay(way);
  // Follows the chamfer dialog's rule: an unedited length is not stored, so rounding it for
  // display does not alter the exact size.
  if (way != kWayByMouse && dialog.m_size != limits.current) setup.SetChamferSize(dialog.m_size);
  ShowStatusText(kFirstKey, WayText(way));
  return result;
}

}  // namespace core
