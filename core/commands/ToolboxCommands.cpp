/*
 * Applies attribute values chosen in toolbox lists to the selection or to the attributes of new
 * figures, and converts pattern rows between text and bit words. The line style, dot and arrow
 * setters share ApplyToSet, which picks both the attribute set and the component method by whether
 * anything is selected; line widths go through ApplyLineWeight. Both helpers report errors
 * themselves, so the toolbox refresh that follows them in a setter still runs. Fill patterns are
 * written straight to the pattern object passed in, and errors there reach the caller.
 */
#include "ToolboxCommands.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string>

#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/ModeToolboxes.h"
#include "../app/ToolboxItems.h"
#include "../dialogs/DrawingDialogHooks.h"
#include "../proxies/AttributeProxies.h"
#include "../proxies/ScriptCalls.h"
#include "AttributeSync.h"
#include "DocumentCommands.h"
#include "LineWidthCommands.h"

namespace core {

namespace {

constexpr double kLineWidthEntries[] = {0, 0.2, 0.4, 0.8, 1.0, 1.5, 2.0, 2.5};
constexpr int32_t kLastPlainStyleIndex = 6;
constexpr int32_t kRowBits = 32;
constexpr char16_t kEmptyRows[] = u"00000000000000000000000000000000";

bool HasSelection() { return SelectedCount() != 0; }

// Call it only from a catch block: elsewhere std::current_exception has nothing to give.
void ReportSetterError() {
  ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1, nullptr);
}

// Puts the value on the change set with a selection, else on the current
// set, and runs the component's method; an error is reported.
template <typename Proxy, typename Put>
void ApplyToSet(int32_t changeMethod, Put put) {
  try {
    // Asked once and kept, so that the set written to and the method run below always belong
    // together.
    const bool selection = HasSelection();
    const Proxy set(selection ? kChangeAttributeSet : kCurrentAttributeSet);
    // If this throws, the method is skipped and a half-written set is not carried out.
    put(set);
    ExecuteCommandNumber(selection ? changeMethod : kTakeOverAttributesMethod);
  } catch (...) {
    ReportSetterError();
  }
}

bool IsNumberText(const std::u16string& typed, double& value) {
  // Only plain ASCII text can be a number here; anything else would
  // otherwise be cut to bytes that might read as digits.
  const bool ascii = std::all_of(typed.begin(), typed.end(), [](char16_t c) { return c < 0x80; });
  if (!ascii || typed.empty()) return false;
  const std::string narrow(typed.begin(), typed.end());
  char* end = nullptr;
  value = std::strtod(narrow.c_str(), &end);
  // strtod stops at the first character it cannot use, so the text counts as a number only if that
  // is its end: "0.5" passes, "0.5mm" does not. Forms such as "1e1" pass too, which is why the
  // caller still checks the range.
  return end && *end == '\0';
}

}  // namespace

void SetLineStyleFromList(int32_t index, IScriptObject* list) {
  ApplyToSet<CBorderProxy>(kApplyBorderChangeMethod, [&](const CBorderProxy& border) {
    // The starting values describe the user style; index 1 only has to set the length, which takes
    // one "0" from the empty rows.
    int16_t style = kUserLineStyle;
    std::u16string pattern = kEmptyRows;
    int16_t length = 0;
    if (index == kOneDotStyleIndex) {
      length = 1;
    } else if (index > kOneDotStyleIndex && index <= kLastPlainStyleIndex) {
      // The list runs one ahead of the style numbers: index 4 becomes style 3.
      style = static_cast<int16_t>(index - 1);
    } else {
      const shared::ScriptArg arg = shared::ScriptArg::InitLong(index);
      const shared::ScriptArg* args[] = {&arg};
      shared::OwnedScriptValue answer;
      // Index 0, negative ones and those above 6 come here. If the list gives no answer, the text
      // stays empty and the user style gets an empty pattern of length 0.
      TryCallMethodByName(list, u"GetPattern", &answer, 1, args);
      shared::CScriptString text;
      if (!answer.IsMissing()) answer.ToScriptString(text);
      pattern = text.View();
      length = static_cast<int16_t>(pattern.size());
    }
    border.SetLineStyle(style);
    if (style == kUserLineStyle) {
      const CUserLineStyleProxy user(border.GetUserLineStyle());
      user.SetPattern(pattern.c_str());
      user.SetLength(length);
    }
  });
}

void ApplyLineWeight(double width) {
  try {
    ApplyLineWidth(width);
  } catch (...) {
    ReportSetterError();
  }
}

void SetLineWeightPreset(int32_t index) {
  double width = kNoLineWidth;
  if (index == kFreeLineWidthEntry) {
    if (RunLineWidthDialog(&width, kLineWidthListMode) != IDOK) return;
  } else if (index >= 1 && index <= static_cast<int32_t>(std::size(kLineWidthEntries))) {
    // Entries count from 1, the array from 0: entry 3 reads element 2, which is 0.4.
    width = kLineWidthEntries[index - 1];
  } else {
    return;
  }
  ApplyLineWeight(width);
}

int32_t SetLineWeightFromValue(const shared::CScriptString& text) {
  const std::u16string typed(text.Text());
  double value = 0;
  // Rounding comes before the range check, so "2.04" is judged and applied as 2.0. Text that is no
  // number becomes kNoLineWidth and goes on to the code below.
  const double width = IsNumberText(typed, value) ? RoundToTenth(value) : kNoLineWidth;
  if (IsAcceptedLineWidth(width)) {
    ApplyLineWeight(width);
    // ApplyLineWeight does not pass errors on, so the width is remembered and 0 answered even
    // after a reported error.
    SetFreeLineWidth(width);
    return 0;
  }
  double entered = kNoLineWidth;
  // The text is compared first, so the dialog opens only for this exact entry.
  if (typed == kAnyLineWidthText && RunLineWidthDialog(&entered, kLineWidthListMode) == IDOK) {
    ApplyLineWeight(entered);
  } else {
    SyncLineWeightCommand(HasSelection() ? 1 : 0);
  }
  return -1;
}

void SetDotStyle(int32_t style) {
  ApplyToSet<CDotAppearanceProxy>(kApplyDotChangeMethod, [&](const CDotAppearanceProxy& dot) {
    dot.SetDotStyle(static_cast<int16_t>(style));
  });
  SetItemsLong(kDotStyleCommand, style);
  if (style == kOneDotDotStyle) {
    SetItemsLong(kDotWeightCommand, 0);
  } else {
    SyncDotWeightCommand(HasSelection() ? 1 : 0);
  }
}

void SetDotWeight(int32_t size) {
  ApplyToSet<CDotAppearanceProxy>(kApplyDotChangeMethod, [&](const CDotAppearanceProxy& dot) {
    dot.SetWeight(static_cast<int16_t>(size));
  });
  SetItemsLong(kDotWeightCommand, size);
}

void SetArrowSide(int32_t side) {
  if (side == kArrowDetailEntry) {
    StartAddArrowMode(1);
    return;
  }
  ApplyToSet<CArrowStyleProxy>(kApplyArrowChangeMethod, [&](const CArrowStyleProxy& arrow) {
    arrow.SetArrowSide(static_cast<int16_t>(side));
  });
}

void ApplyPatternStyle(IScriptObject* pattern, int32_t index) {
  // Gives the proxy a reference of its own to hold, so the caller's reference is left as it was.
  pattern->AddRef();
  const CPatternProxy proxy(pattern);
  const CUserPatternProxy user(proxy.GetUserPattern());
  if (index <= kLastStockPattern) {
    proxy.SetPatternStyle(static_cast<int16_t>(index));
    for (auto put : {&CUserPatternProxy::SetPattern8<const char16_t*>,
                     &CUserPatternProxy::SetPattern16<const char16_t*>,
                     &CUserPatternProxy::SetPattern24<const char16_t*>,
                     &CUserPatternProxy::SetPattern32<const char16_t*>}) {
      (user.*put)(u"");
    }
    return;
  }
  const HatchPatternStore& store = GetFillPatternStore();
  // Store entries follow the stock patterns: index 91 is entry 0 and 93 is entry 2. The early
  // return above keeps this subtraction from going negative.
  const size_t entry = static_cast<size_t>(index - kLastStockPattern - 1);
  if (store.Count() <= entry) {
    proxy.SetPatternStyle(0);
    return;
  }
  // All four texts are built before the pattern is touched, so an error while building them leaves
  // it unchanged.
  std::u16string rows[kHatchPatternSizes];
  for (size_t size = 0; size < kHatchPatternSizes; ++size) {
    rows[size] = HatchPatternRowsText(store.Entry(entry), static_cast<HatchPatternSize>(size));
  }
  proxy.SetPatternStyle(0);
  // The fixed indices rely on HatchPatternSize numbering the sizes 8, 16, 24 and 32 from 0 to 3.
  user.SetPattern8(rows[0].c_str());
  user.SetPattern16(rows[1].c_str());
  user.SetPattern24(rows[2].c_str());
  user.SetPattern32(rows[3].c_str());
}

// The first character goes to bit 31, then the bytes are swapped: "1" gives 0x80000000 and returns
// 0x00000080. Characters other than "1" count as "0", null text is an empty row, and a negative
// count gives 0.
uint32_t PatternTextToBits(const char16_t* text, int32_t count) {
  const std::u16string_view row(text ? text : u"");
  const size_t pixels = static_cast<size_t>(std::clamp(count, 0, kRowBits));
  uint32_t bits = 0;
  for (size_t i = 0; i < pixels && i < row.size(); ++i) {
    if (row[i] == u'1') bits |= 1u << (kRowBits - 1 - i);
  }
  // The first byte of the row in memory holds its first eight pixels.
  return __builtin_bswap32(bits);
}

void AppendPatternBits(std::u16string& text, uint32_t bits, int32_t count) {
  // The same swap undoes the one in PatternTextToBits: 0x00000080 with a count of 3 becomes
  // 0x80000000 and appends "100".
  const uint32_t word = __builtin_bswap32(bits);
  const int32_t pixels = std::clamp(count, 0, kRowBits);
  for (int32_t i = 0; i < pixels; ++i) {
    text += (word >> (kRowBits - 1 - i)) & 1u ? u'1' : u'0';
  }
}

int ChooseToolWindow(uint32_t command) {
  // Any command other than the toolbar's own chooses the mode toolboxes.
  const bool toolbar = command == kChooseFigureEditToolbarCommand;
  ShowFigureEditToolbox(toolbar ? 1 : 0);
  ShowCurrentModeToolbox(toolbar ? 0 : 1);
  SetDrawingToolboxPreference(toolbar ? 0 : 1);
  return shared::kCommandDone;
}

}  // namespace core
