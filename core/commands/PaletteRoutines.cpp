#include "PaletteRoutines.h"

#include <array>
#include <cmath>
#include <exception>

#include "../app/ComponentSettings.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/StockPatternFiles.h"
#include "../app/ToolboxItems.h"
#include "../commondialogs/SharedAttributeSettings.h"
#include "../dialogs/FactoryDialogs.h"
#include "../dialogs/GradationDialog.h"
#include "../proxies/AttributeProxies.h"

namespace core {

namespace {

constexpr int32_t kLastStopPosition = 100;
constexpr int16_t kMixedValue = -1;
constexpr int16_t kKindBySelection = 0;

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
  if (table.Find(type, centerX, centerY, slant) != -1) return 0;
  table.Add(type, centerX, centerY, slant);
  SaveGradationTable(&table);
  return 1;
}

void ReportCaught() {
  ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1, nullptr);
}

CFillPalette* OpenFillPalette() {
  return dynamic_cast<CFillPalette*>(FindDialogWindow(kFillPaletteId));
}

}  // namespace

void ReverseGradationStops(Gradation& gradation) {
  for (GradationStop& stop : gradation.stops) stop.position = kLastStopPosition - stop.position;
}

void SpreadGradationStops(Gradation& gradation) {
  std::array<int32_t, kLastStopPosition + 1> number{};
  for (const GradationStop& stop : gradation.stops) {
    if (stop.position >= 0 && stop.position <= kLastStopPosition) number[stop.position] = 1;
  }
  int32_t used = 0;
  for (int32_t& n : number) {
    if (n != 0) n = ++used;
  }
  for (GradationStop& stop : gradation.stops) {
    if (stop.position < 0 || stop.position > kLastStopPosition) continue;
    const int32_t k = number[stop.position];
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

int EditGradations(int32_t start) {
  CxbwGradationTable before;
  LoadGradationList(before);
  CGradationDialog dialog(start);
  RunDialogById(kGradationDialogId, &dialog, nullptr);
  CxbwGradationTable after;
  LoadGradationList(after);
  if (!(before == after)) {
    AddCurrentGradationToPalette(&after, kKindBySelection);
    SetFillPaletteGradations(after);
  }
  return 1;
}

}  // namespace core
