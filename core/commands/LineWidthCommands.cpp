/*
 * Translates between the entries of the width and gap lists, the text in a combo box and widths in
 * millimetres, and applies a chosen width to the drawing. Reading a combo box turns its text into
 * a rounded, range-checked width, or asks through the width dialog, and then shows the result in
 * the box again. Commands take their width from a table, the stored free width or the dialog, and
 * pass it to ApplyLineWidth. Entries count from 1, list positions from 0, and kNoLineWidth stands
 * for no width.
 */
#include "LineWidthCommands.h"

#include <cmath>
#include <iterator>
#include <string>

#include "../app/ApplicationSettings.h"
#include "../app/DialogManager.h"
#include "../app/ToolboxItems.h"
#include "../dialogs/LineWidthDialog.h"
#include "../proxies/AttributeProxies.h"
#include "AttributeSync.h"
#include "CommandLayer.h"
#include "DocumentCommands.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

// The first eight texts match kLineWidths position by position; the ninth has no width of its own
// and opens the dialog. A new width must go into both arrays and move kAnyLineWidthEntry.
constexpr const char16_t* kLineWidthTexts[] = {kOneDotLineWidthText,
                                               u"0.2mm：細線",
                                               u"0.4mm：太線",
                                               u"0.8mm：極太線",
                                               u"1.0mm",
                                               u"1.5mm",
                                               u"2.0mm",
                                               u"2.5mm",
                                               kAnyLineWidthText};
constexpr double kLineWidths[] = {0, 0.2, 0.4, 0.8, 1.0, 1.5, 2.0, 2.5};
constexpr int32_t kAnyLineWidthEntry = 9;
constexpr double kRoadWidths[] = {1.0, 1.5, 2.0, 2.5, 3.0};
constexpr const char16_t* kGapTexts[] = {u"１：狭い", u"２：やや狭い", u"３：普通", u"４：やや広い",
                                         u"５：広い"};
constexpr double kGaps[] = {0.5, 0.75, 1.0, 1.25, 1.5};

constexpr uint32_t kWidthDialogCommands[] = {3750, 3768};

// The entry that stands for no width, and for a width no entry stands for.
constexpr int32_t kNoEntry = 0;
constexpr int32_t kCustomEntry = -1;

// Compares exactly, without tolerance. Among the line widths 1.5 gives entry 6, among the road
// widths entry 2, and 1.2 gives kCustomEntry in both.
template <size_t N>
int32_t EntryOf(const double (&widths)[N], double width) {
  for (size_t i = 0; i < N; ++i) {
    if (widths[i] == width) return static_cast<int32_t>(i) + 1;
  }
  return kCustomEntry;
}

// The number a text begins with, as the macro run time reads numbers out of
// text: "0.2mm：細線" gives 0.2, "1Dot：極細線" 1, a text without one 0.
double LeadingNumber(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
    number += static_cast<char>(text[i++]);
  bool point = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      number += static_cast<char>(c);
    } else if (c == u'.' && !point) {
      point = true;
      number += '.';
    } else {
      break;
    }
  }
  // With only a sign or a point collected, strtod converts nothing and leaves end at the start,
  // which gives 0.
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  return end == number.c_str() ? 0 : value;
}

std::u16string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One character more than the length makes room for the NUL; the text is then cut to what was
  // actually copied.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

// The lists may be combo boxes or list boxes, which take different messages for adding a string,
// so the window class decides.
UINT AddStringMessage(HWND list) {
  char16_t name[16] = {};
  GetClassNameW(list, name, static_cast<int>(std::size(name)));
  return std::u16string(name) == WC_COMBOBOXW ? CB_ADDSTRING : LB_ADDSTRING;
}

}  // namespace

double RoundToTenth(double value) { return std::floor((value + 0.05) * 10) * 0.1; }

bool IsAcceptedLineWidth(double width) {
  return width >= kSmallestLineWidth && width <= kLargestLineWidth;
}

void FillGapChoiceList(HWND list) {
  const UINT message = AddStringMessage(list);
  for (const char16_t* text : kGapTexts) {
    SendMessageW(list, message, 0, reinterpret_cast<LPARAM>(text));
  }
}

void FillLineWidthChoiceList(HWND list) {
  const UINT message = AddStringMessage(list);
  for (const char16_t* text : kLineWidthTexts) {
    SendMessageW(list, message, 0, reinterpret_cast<LPARAM>(text));
  }
}

// Answers an entry counted from 1, whereas GapValueFromChoice takes a position counted from 0: a
// gap of 1.0 gives 3 here, and position 2 gives 1.0 there. A gap not in the table gives 0.
int32_t GapChoiceFromValue(double gap) {
  const int32_t entry = EntryOf(kGaps, gap);
  return entry == kCustomEntry ? 0 : entry;
}

double GapValueFromChoice(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(std::size(kGaps))) return 0;
  return kGaps[index];
}

double LineWidthFromChoice(int32_t entry) {
  if (entry == kAnyLineWidthEntry) {
    // Passing kNoLineWidth makes the dialog start without a width instead of with the stored free
    // width. Cancelling hands kNoLineWidth to the caller.
    double width = kNoLineWidth;
    return RunLineWidthDialog(&width, kLineWidthListMode) == IDOK ? width : kNoLineWidth;
  }
  if (entry < 1 || entry > static_cast<int32_t>(std::size(kLineWidths))) return kNoLineWidth;
  return kLineWidths[entry - 1];
}

void ShowLineWidthChoice(HWND combo, const double* width, int32_t listFlag) {
  int32_t entry = kNoEntry;
  if (*width != kNoLineWidth) {
    entry =
        listFlag == kShowRoadWidths ? EntryOf(kRoadWidths, *width) : EntryOf(kLineWidths, *width);
  }
  // Clearing the selection also empties the edit field, so it has to come before a text is set. A
  // road width of 2.0 is entry 3 and then selects position 2.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  if (entry == kCustomEntry) {
    shared::CScriptString text;
    FormatMillimetres(*width, text);
    SetWindowTextW(combo, text.Text());
  } else if (entry == kNoEntry) {
    SetWindowTextW(combo, u"");
  } else {
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry - 1), 0);
  }
}

// Takes over the combo box's text as a width. Text that is neither an accepted number nor the
// entry for any width leaves the caller's width as it was.
void ReadLineWidthChoice(HWND combo, double* width, int32_t listFlag) {
  const bool lineWidths = listFlag == kReadLineWidths;
  const int32_t showFlag = lineWidths ? kShowLineWidths : kShowRoadWidths;
  const std::u16string text = WindowText(combo);
  double chosen = RoundToTenth(LeadingNumber(text));
  bool accepted = IsAcceptedLineWidth(chosen);
  if (accepted) {
    // The one-dot text begins with 1 and would otherwise be read as 1.0 mm; its width in the table
    // is 0.
    if (lineWidths && text == kOneDotLineWidthText) chosen = 0;
  } else if (text == kAnyLineWidthText) {
    chosen = kNoLineWidth;
    accepted =
        RunLineWidthDialog(&chosen, lineWidths ? kLineWidthListMode : kWidthCommandMode) == IDOK;
  }
  if (accepted) *width = chosen;
  // Shown again in either case, so a typed 0.26 turns into the rounded width and refused text
  // gives way to the former width.
  ShowLineWidthChoice(combo, width, showFlag);
}

int RunLineWidthDialog(double* width, int32_t mode) {
  // The caller's width only decides whether the dialog starts with a number at all; the number
  // itself is the stored free width. After OK both are set to the dialog's width, after cancelling
  // neither changes.
  const double start = *width == kNoLineWidth ? kNoLineWidth : GetFreeLineWidth();
  CLineWidthDialog dialog(start, mode);
  const int result = RunDialogById(kLineWidthDialogId, &dialog, nullptr);
  if (result == IDOK) {
    *width = dialog.Width();
    SetFreeLineWidth(dialog.Width());
  }
  return result;
}

// With a selection the weight goes into the change set and is applied to the selected figures;
// without one it goes into the current attributes. The weight must be set before the command runs,
// because the command works from that set.
void ApplyLineWidth(double width) {
  const bool selection = SelectedCount() != 0;
  const CBorderProxy border(selection ? kChangeAttributeSet : kCurrentAttributeSet);
  border.SetWeight(width);
  ExecuteCommandNumber(selection ? kApplyBorderChangeMethod : kTakeOverAttributesMethod);
}

int LineWidthCommand(uint32_t command) {
  for (const LineWeightCommandEntry& entry : kLineWeightCommands) {
    if (static_cast<uint32_t>(entry.command) == command) ApplyLineWidth(entry.weight);
  }
  if (command == kOtherLineWeightCommand) {
    SetCommandCheckState(kOtherLineWeightCommand, true);
    ApplyLineWidth(GetFreeLineWidth());
  }
  for (uint32_t dialogCommand : kWidthDialogCommands) {
    if (dialogCommand != command) continue;
    double width = CBorderProxy(kCurrentAttributeSet).GetWeight();
    if (RunLineWidthDialog(&width, kWidthCommandMode) == IDOK) ApplyLineWidth(width);
    // Also runs after a cancel, when width still holds the current weight, so the marked command
    // matches the width in force.
    SelectLineWeightCommand(width);
  }
  return shared::kCommandDone;
}

}  // namespace core
