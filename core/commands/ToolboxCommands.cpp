#include "ToolboxCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "../app/ApplicationSettings.h"
#include "../app/GuardedMembers.h"
#include "../app/ModeToolboxes.h"
#include "../proxies/AttributeProxies.h"
#include "../proxies/SelectionProxies.h"
#include "AttributeSync.h"
#include "DocumentCommands.h"

namespace core {

namespace {

constexpr double kLineWidthEntries[] = {0, 0.2, 0.4, 0.8, 1.0, 1.5, 2.0, 2.5};
constexpr double kSmallestLineWidth = 0.1;
constexpr double kLargestLineWidth = 100;
// The component's methods that carry out a change of the selection's
// lines and dots, and that take over the current attributes.
constexpr int32_t kApplyBorderChange = 6022;
constexpr int32_t kApplyDotChange = 6023;
constexpr int32_t kTakeOverCurrentAttributes = 10100;
// The arrow sides of list entries 1-4.
constexpr int16_t kArrowSides[] = {0, 1, 2, 3};

int32_t SelectedCount() {
  const CRangeProxy range;
  return TryReadLong(range.Object(), u"Count").value_or(0);
}

// Binds the change set with a selection, else the current set; puts the
// value with put and runs the component's method.
template <typename Put>
void ApplyToSet(const AttributeSetMembers& sets, int32_t changeMethod, Put put) {
  const bool selection = SelectedCount() > 0;
  const CDocumentProxy document;
  CScriptObjectProxy set(TryReadObject(
      document.Object(), AttributeSetMember(sets, selection ? kChangeAttributeSet : 0)));
  if (set.IsNull()) return;
  put(set.Object());
  ExecuteCommandNumber(selection ? changeMethod : kTakeOverCurrentAttributes);
}

void ApplyLineWidth(double millimetres) {
  ApplyToSet(kBorderSets, kApplyBorderChange,
             [&](IScriptObject* border) { TryPutReal(border, u"Weight", millimetres); });
}

}  // namespace

double RoundToTenth(double value) { return std::floor((value + 0.05) * 10) * 0.1; }

void ApplyLineWidthEntry(int32_t, int32_t entry) {
  if (entry == kFreeLineWidthEntry) {
    ApplyLineWidth(GetFreeLineWidth());
    return;
  }
  if (entry < 1 || entry > static_cast<int32_t>(std::size(kLineWidthEntries))) return;
  ApplyLineWidth(kLineWidthEntries[entry - 1]);
}

void ApplyUserLineStyleEntry(int32_t entry, IScriptObject*) {
  ApplyToSet(kBorderSets, kApplyBorderChange,
             [&](IScriptObject* border) { TryPutLong(border, u"LineStyle", entry); });
}

void ApplyDotStyleEntry(int32_t entry) {
  ApplyToSet(kDotAppearanceSets, kApplyDotChange,
             [&](IScriptObject* dot) { TryPutLong(dot, u"DotStyle", entry); });
}

void ApplyDotSizeEntry(int32_t entry) {
  ApplyToSet(kDotAppearanceSets, kApplyDotChange,
             [&](IScriptObject* dot) { TryPutLong(dot, u"Weight", entry); });
}

void ApplyArrowEntry(int32_t entry) {
  if (entry < 1 || entry > static_cast<int32_t>(std::size(kArrowSides))) return;
  ApplyToSet(kArrowStyleSets, kApplyBorderChange, [&](IScriptObject* arrow) {
    TryPutLong(arrow, u"ArrowSide", kArrowSides[entry - 1]);
  });
}

int32_t SetLineWidthFromValue(const shared::CScriptString& text) {
  const std::u16string typed(text.Text());
  if (typed == kFreeLineWidthText) {
    ApplyLineWidthEntry(0, kFreeLineWidthEntry);
    return 0;
  }
  // Only plain ASCII text can be a number here; anything else would
  // otherwise be cut to bytes that might read as digits.
  const bool ascii = std::all_of(typed.begin(), typed.end(), [](char16_t c) { return c < 0x80; });
  const std::string narrow(typed.begin(), typed.end());
  char* end = nullptr;
  const double value = ascii ? std::strtod(narrow.c_str(), &end) : 0;
  const bool isNumber = ascii && !narrow.empty() && end && *end == '\0';
  const double width = RoundToTenth(value);
  if (!isNumber || !(width >= kSmallestLineWidth - 1e-9 && width <= kLargestLineWidth)) {
    SyncLineWeightCommand(SelectedCount());
    return -1;
  }
  ApplyLineWidth(width);
  SetFreeLineWidth(width);
  return 0;
}

int ChooseToolWindow(uint32_t command) {
  const bool toolbar = command == kChooseFigureEditToolbarCommand;
  ShowFigureEditToolbox(toolbar ? 1 : 0);
  ShowCurrentModeToolbox(toolbar ? 0 : 1);
  SetDrawingToolboxPreference(toolbar ? 0 : 1);
  return shared::kCommandDone;
}

}  // namespace core
