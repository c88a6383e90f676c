/*
 * Keeps the toolboxes in step with the edit mode and remembers which of them the core opened. A
 * mode change classes each listed toolbox against the old and the new mode, and ShowModeToolbox
 * then applies the request, using the auto-shown flag to spare toolboxes the user opened. The
 * flags, the display switch and the drawing preference are shared by the whole module and last
 * until ResetModeToolboxes or the next change.
 */
#include "ModeToolboxes.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationSettings.h"
#include "GuardedMembers.h"

namespace core {

namespace {

// Both ends are included; a single mode is written with first equal to last.
struct ModeRange {
  int32_t first;
  int32_t last;
};

bool InRanges(int32_t mode, std::span<const ModeRange> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [mode](const ModeRange& r) { return mode >= r.first && mode <= r.last; });
}

constexpr int32_t kModeWithoutDocument = 100;

// How a toolbox relates to a mode. A neutral new mode neither shows nor hides it; a neutral old
// mode still lets the next foreign mode hide it.
enum ModeClass : int32_t { kBelongs = 0, kNeutral = -1, kOther = 1 };

struct ModeToolbox {
  const char16_t* name;
  bool autoShown;
  std::vector<ModeRange> modes;
};

// The toolboxes in the order a mode change visits them; the figure
// selection toolbox's modes are those in which it is not shown.
ModeToolbox modeToolboxes[] = {
    {kFigureSelectToolbox,
     true,
     {{102, 102},
      {120, 120},
      {130, 132},
      {140, 145},
      {150, 152},
      {160, 163},
      {190, 194},
      {227, 227},
      {248, 266},
      {270, 271},
      {400, 406},
      {410, 416},
      {420, 426}}},
    {u"図形選択3", false, {{102, 102}}},
    {u"直線", false, {{130, 130}, {132, 132}}},
    {u"矩形", false, {{140, 145}}},
    {u"連続直線", false, {{131, 131}}},
    {u"円", false, {{160, 163}}},
    {u"楕円", false, {{190, 194}}},
    {u"軌跡", false, {{150, 150}}},
    {u"曲線", false, {{151, 152}}},
    {u"地図描画", false, {{227, 227}, {266, 266}, {400, 406}, {410, 416}, {420, 426}}},
};
// The auto-shown flags of the toolboxes that no mode change visits (the
// figure-editing toolbox, the dimension toolbar).
std::map<std::u16string, bool> otherAutoShown;
// Reread by each mode change outside full-screen display; 1 until the first one.
int32_t autoDisplay = 1;
int32_t drawingPreferred = 1;

// The neutral test comes first and overrides the lists. Mode 300 is neutral for the two selection
// toolboxes only and foreign to the others. For the figure selection toolbox the list is read in
// reverse: mode 130 is in its list, so it answers kOther, while 直線 lists 130 and answers kBelongs.
ModeClass ClassOf(const ModeToolbox& toolbox, int32_t mode) {
  const bool selection = std::u16string_view(toolbox.name) == kFigureSelectToolbox;
  const bool selection3 = std::u16string_view(toolbox.name) == u"図形選択3";
  constexpr ModeRange kNeutralModes[] = {{291, 293}, {320, 321}};
  if (InRanges(mode, kNeutralModes) || (mode == 300 && (selection || selection3))) {
    return kNeutral;
  }
  const bool listed = InRanges(mode, toolbox.modes);
  if (selection) return listed ? kOther : kBelongs;
  return listed ? kBelongs : kOther;
}

// Names are compared by content, not by pointer. An unknown name gets a new entry that starts
// false; the reference stays valid while further names are added, but not past the clear in
// ResetModeToolboxes.
bool& AutoShownFlag(const char16_t* name) {
  for (ModeToolbox& toolbox : modeToolboxes) {
    if (std::u16string_view(toolbox.name) == name) return toolbox.autoShown;
  }
  return otherAutoShown[name];
}

bool InFullScreenDisplay() {
  CScriptObjectProxy root(TryGetRootObject());
  return TryReadBoolean(root.Object(), u"DisplayFullScreen").value_or(false);
}

int32_t CurrentEditMode() {
  const CDocumentProxy document;
  if (document.IsNull()) return kModeWithoutDocument;
  // A document that does not answer its mode counts as no document, mode 100.
  return TryCallForLong(document.Object(), u"GetEditMode").value_or(kModeWithoutDocument);
}

struct CurrentModeToolbox {
  ModeRange modes;
  const char16_t* name;  // null: no toolbox for these modes
};

// The toolbox of the current mode; any mode not listed shows the figure
// selection toolbox.
constexpr CurrentModeToolbox kCurrentModeToolboxes[] = {
    {{102, 102}, u"図形選択3"}, {{120, 120}, nullptr},     {{250, 265}, nullptr},
    {{270, 271}, nullptr},      {{130, 130}, u"直線"},     {{132, 132}, u"直線"},
    {{131, 131}, u"連続直線"},  {{140, 145}, u"矩形"},     {{150, 150}, u"軌跡"},
    {{151, 152}, u"曲線"},      {{160, 163}, u"円"},       {{190, 194}, u"楕円"},
    {{400, 406}, u"地図描画"},  {{410, 416}, u"地図描画"}, {{420, 426}, u"地図描画"}};

// An entry with a null name ends the search, so mode 120 gives no toolbox, whereas mode 100, which
// has no entry, falls through to the figure selection toolbox.
const char16_t* ToolboxOfMode(int32_t mode) {
  for (const CurrentModeToolbox& entry : kCurrentModeToolboxes) {
    if (mode >= entry.modes.first && mode <= entry.modes.last) return entry.name;
  }
  return kFigureSelectToolbox;
}

}  // namespace

void ShowModeToolbox(const char16_t* name, int32_t show) {
  // The flag is a reference and is updated last, because the choice of visibility needs its old
  // value.
  bool& autoShown = AutoShownFlag(name);
  const bool visible = IsToolBarVisible(name);
  const bool on = show != 0;
  // A visible toolbox with a clear flag was opened by the user: a request to hide it asks for true
  // instead and so keeps it open.
  if (on != visible) SetToolBarVisible(name, (autoShown || !visible) ? on : true);
  // For a toolbox the user opened the flag stays false even when show is 1, so a later hide spares
  // it too. A hidden toolbox shown here gets true, and the next hide closes it and clears the
  // flag.
  autoShown = (autoShown || !visible) ? on : false;
}

void OnEditModeChanged(int32_t oldMode, int32_t newMode) {
  if (InFullScreenDisplay()) return;
  autoDisplay = GetModeToolboxAutoDisplay();
  // The switch is stored before this test, so ModeToolboxAutoDisplay is current even when nothing
  // is shown or hidden.
  if (autoDisplay == 0 || drawingPreferred == 0) return;
  for (const ModeToolbox& toolbox : modeToolboxes) {
    const ModeClass o = ClassOf(toolbox, oldMode);
    const ModeClass n = ClassOf(toolbox, newMode);
    if (n == kBelongs) {
      ShowModeToolbox(toolbox.name, 1);
    } else if ((o == kBelongs || o == kNeutral) && n == kOther) {
      ShowModeToolbox(toolbox.name, 0);
    }
  }
}

// Works regardless of full-screen display, the display switch and the drawing preference, which
// only OnEditModeChanged checks.
void ShowCurrentModeToolbox(int32_t show) {
  if (const char16_t* toolbox = ToolboxOfMode(CurrentEditMode())) ShowModeToolbox(toolbox, show);
}

void ShowFigureEditToolbox(int32_t show) { ShowModeToolbox(kFigureEditToolbox, show); }

int32_t ModeToolboxAutoDisplay() { return autoDisplay; }

void SetDrawingToolboxPreference(int32_t prefer) { drawingPreferred = prefer; }
int32_t DrawingToolboxPreference() { return drawingPreferred; }

// Only the records are reset: no toolbox is shown or hidden, and the display switch keeps its last
// value until a mode change reads it again.
void ResetModeToolboxes() {
  for (ModeToolbox& toolbox : modeToolboxes) {
    toolbox.autoShown = std::u16string_view(toolbox.name) == kFigureSelectToolbox;
  }
  otherAutoShown.clear();
  drawingPreferred = 1;
}

}  // namespace core
