/*
 * Carries changes of the stored palettes, patterns and gradations over to the palette windows and
 * toolbox items that show them. Each editor opens its dialog first and then works from the store
 * as it stands afterwards; the fill-pattern and gradation editors also let the current attributes'
 * own pattern or gradation join the store before the fill palette gets it. Colour changes are
 * found by comparing the palette in use with an earlier copy. That copy comes from the caller or
 * from the one kept here between SnapshotColourPalette and ReapplyColourPalette.
 */
#include "PaletteRoutines.h"

#include <array>
#include <cmath>
#include <exception>

#include "../app/ApplicationSettings.h"
#include "../app/ComponentSettings.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroDialogs.h"
#include "../app/StockPatternFiles.h"
#include "../app/ToolboxItems.h"
#include "../commondialogs/ColorPaletteStore.h"
#include "../commondialogs/SharedAttributeSettings.h"
#include "../dialogs/ColorPaletteDialog.h"
#include "../dialogs/FactoryDialogs.h"
#include "../dialogs/GradationDialog.h"
#include "../maclib/ToolbarElements.h"
#include "../proxies/AttributeProxies.h"
#include "../proxies/ProcessHandles.h"
#include "../proxies/ScriptCalls.h"
#include "AttributeSync.h"

namespace core {

namespace {

constexpr int32_t kLastStopPosition = 100;
constexpr int16_t kMixedValue = -1;
constexpr int16_t kKindBySelection = 0;

// The user pattern editors: their macro dialogs, opened modally with help
// (0x13) but without their saved data, and where their data record holds
// the file and the start value.
constexpr int32_t kLineStyleEditorDialog = 81;
constexpr int32_t kFillPatternEditorDialog = 82;
constexpr uint32_t kPatternEditorOptions = 0x13;
constexpr int32_t kPatternEditorValue = 1;
constexpr int32_t kEditorArguments = 3;
constexpr int32_t kEditorFileMember = 1;
constexpr int32_t kEditorStartMember = 2;
constexpr int32_t kEditorFailed = 2;
constexpr int32_t kNoFocusColour = -1;

// The interior set a kind names: 0 the selection's when figures are
// selected, else the new figures'.
int InteriorKind(int16_t kind) {
  if (kind != kKindBySelection) return kind;
  return SelectedCount() != 0 ? kChangeAttributeSet : kCurrentAttributeSet;
}

// Adds the interior's gradation to the table and saves it; errors pass.
int32_t AddGradationOfKind(CxbwGradationTable& table, int kind) {
  const CInteriorProxy interior(kind);
  const CGradationProxy gradation(interior.GetGradation());
  const int16_t type = gradation.GetGradationType();
  const int16_t centerX = gradation.GetCenterX();
  const int16_t centerY = gradation.GetCenterY();
  const int16_t slant = gradation.GetSlantAngle();
  for (int16_t value : {type, centerX, centerY, slant}) {
    if (value == kMixedValue) return 0;
  }
  // The duplicate test comes before Add and the save after it, so the stored list is written only
  // when the table has really grown.
  if (table.IndexOf(type, centerX, centerY, slant) != -1) return 0;
  table.Add(type, centerX, centerY, slant);
  SaveGradationTable(&table);
  return 1;
}

// Must be called from inside a catch block: std::current_exception is null anywhere else.
void ReportCaught() {
  ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1, nullptr);
}

// Built on first use and kept until the program ends, so before any snapshot it holds a default
// palette.
CBxColorPalette& KeptColourPalette() {
  static CBxColorPalette kept;
  return kept;
}

// A copy of the palette in use, found again.
CBxColorPalette PaletteInUse() {
  CBxColorPalette* current = nullptr;
  SelectCurrentColorPalette(&current);
  return current ? *current : CBxColorPalette();
}

// The colour item takes the table and its focus colour again; -1 when it
// does not confirm the colour.
void RebindColourItem(IScriptObject* item, IScriptObject* table) {
  // The focus colour is read before the new table goes in, so it is the one the item had with its
  // old table. If the read fails, 0 is tried as the colour.
  const int32_t colour = TryCallForLong(item, u"GetFocusColor").value_or(0);
  TryPutObject(item, u"Table", table);
  for (const int32_t focus : {colour, kNoFocusColour}) {
    const shared::ScriptArg arg = shared::ScriptArg::InitLong(focus);
    const shared::ScriptArg* args[] = {&arg};
    shared::OwnedScriptValue confirmed;
    TryCallMethodByName(item, u"SetFocusColor", &confirmed, 1, args);
    if (confirmed.ToBoolean()) return;
  }
}

// Opens an editor's macro dialog on the file of the record; the dialog's
// answer.
int32_t OpenPatternEditor(int32_t dialog, uint16_t fileRecord, int32_t start) {
  shared::CScriptString path;
  LoadStockFilePath(fileRecord, path);
  shared::OwnedScriptValue arguments;
  arguments.InitRecord();
  shared::ScriptValue file;
  file.InitFromScriptString(path);
  shared::AssignRuntimeSlot(arguments, kEditorFileMember, file);
  shared::ScriptValue startValue;
  startValue.SetLong(start);
  shared::AssignRuntimeSlot(arguments, kEditorStartMember, startValue);
  shared::OwnedScriptValue data;
  data.InitRecord();
  shared::AssignRuntimeSlot(data, kEditorArguments, arguments);
  MacroDialogOptions options(kPatternEditorOptions, 0);
  options.loadSavedData = false;
  options.value = kPatternEditorValue;
  return options.OpenByIndex(dialog, data);
}

}  // namespace

// Positions 0, 30 and 100 become 100, 70 and 0. The stops stay where they are in the list, so one
// that rose by position falls afterwards.
void ReverseGradationStops(Gradation& gradation) {
  for (GradationStop& stop : gradation.stops) stop.position = kLastStopPosition - stop.position;
}

void SpreadGradationStops(Gradation& gradation) {
  // Indexed by stop position: first a mark for each position in use, then that position's rank.
  // Stops at 0, 20, 20 and 90 give the ranks 1, 2, 2 and 3 with used = 3, and so move to 25, 50,
  // 50 and 75.
  std::array<int32_t, kLastStopPosition + 1> number{};
  for (const GradationStop& stop : gradation.stops) {
    if (stop.position >= 0 && stop.position <= kLastStopPosition) number[stop.position] = 1;
  }
  int32_t used = 0;
  for (int32_t& n : number) {
    if (n != 0) n = ++used;
  }
  for (GradationStop& stop : gradation.stops) {
    // Stops outside 0 to 100 keep their position; they would index past the array.
    if (stop.position < 0 || stop.position > kLastStopPosition) continue;
    const int32_t k = number[stop.position];
    // Dividing by used + 1 leaves a gap at both ends, so results lie between 1 and 99; a single
    // position in use goes to 50.
    stop.position = static_cast<int32_t>(std::floor(k * 100.0 / (used + 1) + 0.5));
  }
}

int32_t AddCurrentGradationToPalette(CxbwGradationTable* table, int16_t kind) {
  if (!table) return 0;
  try {
    return AddGradationOfKind(*table, InteriorKind(kind));
  } catch (...) {
    ReportCaught();
    return 0;
  }
}

int32_t AddCurrentPatternToPalette(HatchPatternStore& store, int16_t kind) {
  try {
    const CInteriorProxy interior(InteriorKind(kind));
    const CPatternProxy pattern(interior.GetPattern());
    const CUserPatternProxy user(pattern.GetUserPattern());
    // The texts are copied because the views point into temporaries that are gone after this
    // statement, while the search and the add still need them.
    const HatchPatternTexts texts = {
        std::u16string(user.GetPattern8().View()), std::u16string(user.GetPattern16().View()),
        std::u16string(user.GetPattern24().View()), std::u16string(user.GetPattern32().View())};
    if (FindHatchPattern(store, texts) != -1) return 0;
    AddHatchPattern(store, texts);
    shared::CScriptString path;
    LoadStockFilePath(kSecondStockPathRecord, path);
    SaveHatchPatternFile(path.Text());
    return 1;
  } catch (...) {
    ReportCaught();
    return 0;
  }
}

int32_t AddInteriorGradation(CxbwGradationTable* list) {
  if (!list) return 0;
  try {
    return AddGradationOfKind(*list, kCurrentAttributeSet);
  } catch (...) {
    return 0;
  }
}

void AddDefaultGradationToList() {
  CxbwGradationTable list;
  LoadGradationList(list);
  if (AddInteriorGradation(&list) != 0) SetFillPaletteGradations(list);
}

void SetFillPaletteGradations(const CxbwGradationTable& list) {
  if (CFillPalette* palette = OpenFillPalette()) palette->TakeGradations(list);
}

void SetFillPalettePatterns(const HatchPatternStore& store) {
  if (CFillPalette* palette = OpenFillPalette()) palette->TakePatterns(store);
}

void SetLinePaletteLineStyles(const LinePatternList& store) {
  if (CAttributePalette* palette = OpenLinePalette()) palette->TakeLineStyles(store);
}

void ApplyColourPalette(CBxColorPalette before) {
  const CBxColorPalette inUse = PaletteInUse();
  // With equal palettes nothing is touched, so callers can run this after a dialog whatever the
  // user did in it.
  if (inUse == before) return;
  if (CFillPalette* fill = OpenFillPalette()) fill->TakeColourPalette(inUse);
  if (CAttributePalette* line = OpenLinePalette()) line->TakeColourPalette(inUse);
  InitColorPalettes();
  // Fetched after InitColorPalettes has run; the one table object then serves the items of both
  // commands.
  const CScriptObjectProxy table(GetColorTableObject());
  for (const int32_t command : {kLineColourCommand, kDotColourCommand}) {
    ForEachCommandElement(
        command, [&table](IScriptObject* item) { RebindColourItem(item, table.Object()); });
  }
}

void SnapshotColourPalette() { KeptColourPalette() = PaletteInUse(); }

// The kept copy is not renewed here, so a second call compares with the same snapshot and
// refreshes everything again if the palettes still differ.
void ReapplyColourPalette() { ApplyColourPalette(KeptColourPalette()); }

void ReleaseColourPaletteSnapshot() { KeptColourPalette() = CBxColorPalette(); }

void BindLineStyleTables() {
  // Releasing the library first makes the next line fetch a new one instead of the one already
  // held.
  ReleaseUserLineStyleStore();
  const CScriptObjectProxy library(GetUserLineStyleStore());
  ForEachCommandElement(kLineStyleCommand, [&library](IScriptObject* item) {
    const CScriptObjectProxy table(TryReadObject(item, u"Table"));
    if (!table.Object()) TryPutObject(item, u"Table", library.Object());
  });
  SyncLineStyleCommand(SelectedCount());
}

int EditUserFillPatterns(int32_t start) {
  if (OpenPatternEditor(kFillPatternEditorDialog, kSecondStockPathRecord, start) == 0) {
    return kEditorFailed;
  }
  // The mark has to come before GetFillPatternStore, so that the store is read again with the
  // editor's changes. A dialog that failed has already returned and leaves the store unmarked.
  MarkFillPatternStoreStale(1);
  HatchPatternStore& store = GetFillPatternStore();
  const CInteriorProxy interior(InteriorKind(kKindBySelection));
  const CPatternProxy pattern(interior.GetPattern());
  int32_t patternChoice = 0;
  int32_t unused = 0;
  GetPatternSettings(patternChoice, unused, unused);
  // Either sign is enough to count as a user pattern: style 0 on the interior, or a stored choice
  // beyond the last stock pattern.
  if (pattern.GetPatternStyle() == 0 || static_cast<int16_t>(patternChoice) > kLastStockPattern) {
    AddCurrentPatternToPalette(store, kKindBySelection);
  }
  SetFillPalettePatterns(store);
  return 1;
}

int EditUserLineStyles(int32_t start) {
  if (OpenPatternEditor(kLineStyleEditorDialog, kLineStockPathRecord, start) == 0) {
    return kEditorFailed;
  }
  // The toolbox items and the line palette draw on separate stores, so both are renewed: the
  // library here, the line patterns in the two lines below.
  BindLineStyleTables();
  MarkLinePatternStoreStale(1);
  SetLinePaletteLineStyles(GetLinePatternStore());
  return 1;
}

int EditColourPalette() {
  CColorPaletteDialog dialog;
  // Copied before the dialog runs, because the palette in use may be a different one afterwards.
  CBxColorPalette before = PaletteInUse();
  RunDialogById(kColorPaletteDialogId, &dialog, nullptr);
  ApplyColourPalette(std::move(before));
  return 1;
}

int EditGradations(int32_t start) {
  CxbwGradationTable before;
  LoadGradationList(before);
  CGradationDialog dialog(start);
  RunDialogById(kGradationDialogId, &dialog, nullptr);
  CxbwGradationTable after;
  LoadGradationList(after);
  // The lists decide, not the dialog's answer. When they are equal, the current gradation is not
  // added either, so closing the dialog without a change leaves the stored list alone.
  if (!(before == after)) {
    AddCurrentGradationToPalette(&after, kKindBySelection);
    SetFillPaletteGradations(after);
  }
  return 1;
}

}  // namespace core
