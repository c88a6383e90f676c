/*
 * Copies line, interior, dot and arrow attributes into the toolbox controls, and keeps the pattern
 * lists that the palettes show. The selection count picks the attribute set, a proxy binds it, and
 * a lambda reads it and pushes the values out, with errors ending in a report instead of reaching
 * the caller. The two pattern lists share a pair of stale flags: marking only sets a flag, and the
 * next get does the loading. Reading a line style can also write, because an unknown user pattern
 * is added to the user's library on the way.
 */
#include "AttributeSync.h"

#include <exception>
#include <iterator>
#include <string>

#include "../app/ApplicationSettings.h"
#include "../app/ComponentSettings.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/StockPatternFiles.h"
#include "../app/ToolboxItems.h"
#include "../commondialogs/SharedAttributeSettings.h"
#include "../dialogs/FactoryDialogs.h"
#include "../maclib/ToolbarElements.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/AttributeProxies.h"
#include "../proxies/ProcessHandles.h"
#include "../proxies/ScriptCalls.h"
#include "GrayoutModes.h"
#include "PaletteRoutines.h"
#include "win/Window.h"

namespace core {

namespace {

// A border weight of -1.0 gets neither a list value nor a text in the weight control.
constexpr double kNoWeight = -1.0;
constexpr int32_t kOtherWeightIndex = 9;
constexpr double kListedWeights[] = {0, 0.2, 0.4, 0.8, 1.0, 1.5, 2.0, 2.5};

constexpr int16_t kOneDotUserStyle = -2;
// Library positions start at 1, so the first user style gets index 7. Index 1 is the one-dot style
// and 2 to 6 are styles 1 to 5, which leaves 0 for a style that matches none.
constexpr int32_t kUserStyleIndexBase = 6;
constexpr uint16_t kWholePatternLength = 32;
// Interior types above this are shown as gradations. The palette stores are stricter and take a
// gradation only for type 2 exactly.
constexpr int16_t kGradationAbove = 1;
constexpr int16_t kPatternInterior = 1;
constexpr int16_t kGradationInterior = 2;
constexpr uint16_t kFillStockPathRecord = kSecondStockPathRecord;
constexpr uint32_t kEffectPaletteGreyModes[] = {0x202003B, 0x202009E, 0x2020023, 0x2020068};

int AttributeKind(int32_t selection) {
  return selection != 0 ? kChangeAttributeSet : kCurrentAttributeSet;
}

// Must be called from within a catch block, since the code is taken from the exception being
// handled at that moment.
void ReportSetError() {
  ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1, nullptr);
}

// Binds the set inside one handler and reads it inside a second; an error
// in either is reported and ends the routine.
template <typename Proxy, typename Read>
void WithAttributeSet(int kind, Read read) {
  // The inner handler reports a failed read while the set is still bound; the outer one covers the
  // binding itself. Callers therefore go on after a failure, with whatever controls were set
  // before it left as they are.
  try {
    const Proxy set(kind);
    try {
      read(set);
    } catch (...) {
      ReportSetError();
    }
  } catch (...) {
    ReportSetError();
  }
}

bool IsOneDotUserStyle(int16_t length, const shared::CScriptString& pattern) {
  return length == 1 && pattern.View() == u"0";
}

// The text a user style's pattern stands for: its first length characters.
std::u16string UserStyleText(const shared::CScriptString& pattern, int16_t length) {
  // A length of 4 with "11001010" gives "1100". A length of 32 or more, or a negative one, keeps
  // the whole text, and a text shorter than the length is also kept whole because substr stops at
  // its end.
  const std::u16string_view whole = pattern.View();
  if (length >= kWholePatternLength || length < 0) return std::u16string(whole);
  return std::u16string(whole.substr(0, static_cast<size_t>(length)));
}

// Gives the position the collection answers, where 0 stands for a pattern it does not hold.
// UserLineStylePosition relies on that 0 to decide whether to add.
int32_t FindUserLineStyle(IScriptObject* styles, const std::u16string& text) {
  shared::CScriptString holder;
  holder.SetText(text.c_str());
  const shared::ScriptArg arg = shared::ScriptArg::InitString(holder);
  const shared::ScriptArg* args[] = {&arg};
  shared::OwnedScriptValue position;
  CallMethodByName(styles, u"Find", &position, 1, args);
  return position.ToLong();
}

// The position of the pattern in the user line-style library; an unknown
// pattern is added and the library saved first.
int32_t UserLineStylePosition(const std::u16string& text) {
  const CScriptObjectProxy library(GetUserLineStyleStore());
  shared::OwnedScriptValue stylesValue;
  GetPropertyByName(library.Object(), u"UserLineStyles", &stylesValue);
  const CScriptObjectProxy styles(stylesValue.GetObject());
  int32_t position = FindUserLineStyle(styles.Object(), text);
  if (position != 0) return position;
  shared::CScriptString holder;
  holder.SetText(text.c_str());
  const shared::ScriptArg arg = shared::ScriptArg::InitString(holder);
  const shared::ScriptArg* args[] = {&arg};
  CallMethodByName(styles.Object(), u"Add", nullptr, 1, args);
  CallMethodByName(library.Object(), u"Save", nullptr, 0, nullptr);
  // The collection is searched again because the result of Add is not taken. The list is then
  // marked stale before it is fetched, as an unmarked list would be returned from memory without
  // the new pattern, and only after that is the palette redrawn.
  position = FindUserLineStyle(styles.Object(), text);
  MarkLinePatternStoreStale(1);
  // The open line palette shows the reloaded list.
  GetLinePatternStore();
  RefreshLinePalette(kLinePaletteStyle);
  return position;
}

void BroadcastFocusColor(int32_t command, int32_t colour) {
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(colour);
  const shared::ScriptArg* args[] = {&arg};
  ForEachCommandElement(command, [&args](IScriptObject* item) {
    shared::OwnedScriptValue ignored;
    TryCallMethodByName(item, u"SetFocusColor", &ignored, 1, args);
  });
}

struct PatternStoreState {
  // Both lists start stale, so the first get of each loads its file.
  bool fillStale = true;
  bool lineStale = true;
};

PatternStoreState& StoreState() {
  static PatternStoreState state;
  return state;
}

// Adds the set's user pattern or gradation to its store; errors pass.
int32_t AddToFillPaletteStores(int16_t setKind) {
  // A kind of 0 means the caller leaves the choice open, and the number of selected figures then
  // decides between the change set and the current set.
  const auto kind = static_cast<int16_t>(setKind != 0 ? setKind : AttributeKind(SelectedCount()));
  const CInteriorProxy interior(kind);
  const int16_t type = interior.GetInteriorType();
  const CPatternProxy pattern(interior.GetPattern());
  int32_t patternChoice = 0;
  int32_t unused = 0;
  GetPatternSettings(patternChoice, unused, unused);
  int32_t answer = 0;
  // The remembered choice counts whatever the interior type is, so this block and the gradation
  // block can both add in one call. The answer is then 2, as the later assignment replaces the 1.
  if ((type == kPatternInterior && pattern.GetPatternStyle() == 0) ||
      static_cast<int16_t>(patternChoice) > kLastStockPattern) {
    HatchPatternStore& store = GetFillPatternStore();
    if (AddCurrentPatternToPalette(store, kind) != 0) {
      SetFillPalettePatterns(store);
      answer = 1;
    }
  }
  if (type == kGradationInterior) {
    CxbwGradationTable table;
    LoadGradationList(table);
    if (AddCurrentGradationToPalette(&table, kind) != 0) {
      SetFillPaletteGradations(table);
      answer = 2;
    }
  }
  return answer;
}

}  // namespace

int32_t LineWeightIndex(double weight) {
  // The comparison is exact: 0.2 gives 2 and 2.5 gives 8, while 3.0 or a value that differs from a
  // listed one only by rounding gives 9. The order of the table sets the indexes, so a new weight
  // in the middle would shift those after it.
  for (size_t i = 0; i < std::size(kListedWeights); ++i) {
    if (weight == kListedWeights[i]) return static_cast<int32_t>(i) + 1;
  }
  return kOtherWeightIndex;
}

// This list differs from the one behind LineWeightIndex. 3.0 has its own command 3732 here but the
// index 9 there, and 0.2 has the index 2 there but falls to 3794 here.
int32_t LineWeightGroupCommand(double weight) {
  for (const LineWeightCommandEntry& entry : kLineWeightCommands) {
    if (weight == entry.weight) return entry.command;
  }
  return kOtherLineWeightCommand;
}

void SelectLineWeightCommand(double weight) { RefreshToggleItem(LineWeightGroupCommand(weight)); }

void SyncLineControl(int32_t selection) {
  WithAttributeSet<CBorderProxy>(AttributeKind(selection), [](const CBorderProxy& border) {
    LineItemRecord line{kLineControlCommand,
                        LineWeightIndex(border.GetWeight()),
                        border.GetColor(),
                        border.GetLineStyle(),
                        {},
                        0};
    const CUserLineStyleProxy user(border.GetUserLineStyle());
    // The length is read for every style, but the pattern only for the user style, so other styles
    // reach the control with an empty pattern.
    line.bitLength = user.GetLength();
    if (line.lineStyle == kUserLineStyle) {
      line.bitPattern = user.GetPattern();
      if (IsOneDotUserStyle(static_cast<int16_t>(line.bitLength), line.bitPattern)) {
        // The -2 exists only in the record for the control; the border set itself keeps style 0.
        line.lineStyle = kOneDotUserStyle;
      }
    }
    SetLineItems(line);
  });
}

void SyncLineStyleCommand(int32_t selection) {
  WithAttributeSet<CBorderProxy>(AttributeKind(selection), [](const CBorderProxy& border) {
    const int16_t style = border.GetLineStyle();
    int32_t index = 0;
    // Style 3 gives index 4. A user pattern at library position 2 gives 8, and -1 stays at 0. The
    // user branch may add to the library and save it, and an error in doing so is caught by the
    // same handler as the reads.
    if (style >= 1 && style <= 5) {
      index = style + 1;
    } else if (style == kUserLineStyle) {
      const CUserLineStyleProxy user(border.GetUserLineStyle());
      const shared::CScriptString pattern = user.GetPattern();
      const int16_t length = user.GetLength();
      index = IsOneDotUserStyle(length, pattern)
                  ? kOneDotStyleIndex
                  : UserLineStylePosition(UserStyleText(pattern, length)) + kUserStyleIndexBase;
    }
    RedisplayItems(kLineStyleCommand, index);
  });
}

void SyncLineWeightCommand(int32_t selection) {
  WithAttributeSet<CBorderProxy>(AttributeKind(selection), [](const CBorderProxy& border) {
    const double weight = border.GetWeight();
    const int32_t index = LineWeightIndex(weight);
    if (index != kOtherWeightIndex) {
      SetItemsLong(kLineWeightCommand, index);
    } else {
      // A weight of 3.0 is not in the list, so the value becomes 0 and the text then shows the
      // millimetres. For -1.0 the value also becomes 0 but no text is put.
      SetItemsLong(kLineWeightCommand, 0);
      if (weight != kNoWeight) {
        shared::CScriptString text;
        FormatMillimetres(weight, text);
        SetItemsText(kLineWeightCommand, text.Text());
      }
    }
    // Runs for every weight, including -1.0, which matches no entry and so chooses 3794.
    SelectLineWeightCommand(weight);
  });
}

void SyncArrowSideCommand(int32_t selection) {
  WithAttributeSet<CArrowStyleProxy>(AttributeKind(selection), [](const CArrowStyleProxy& arrow) {
    const int16_t side = arrow.GetArrowSide();
    SetItemsLong(kArrowSideCommand, side == -1 ? 0 : side);
  });
}

void SyncInteriorControl(int32_t selection) {
  WithAttributeSet<CInteriorProxy>(AttributeKind(selection), [](const CInteriorProxy& interior) {
    const int16_t type = interior.GetInteriorType();
    // A gradation is sent on as its own set of values and ends the lambda here. Types of 1 or
    // less, negative ones included, go on to the pattern record below.
    if (type > kGradationAbove) {
      const CGradationProxy gradation(interior.GetGradation());
      const CScriptObjectProxy transitions(gradation.GetTransitionColors(shared::GetMissingArg()));
      GradationItemValues values{};
      values.slantAngle = gradation.GetSlantAngle();
      values.gradationType = gradation.GetGradationType();
      values.centerY = gradation.GetCenterY();
      values.centerX = gradation.GetCenterX();
      values.centerColor = gradation.GetCenterColor();
      values.borderColor = gradation.GetBorderColor();
      ApplyGradationToControls(kInteriorControlCommand, values, transitions.Object());
      return;
    }
    const CPatternProxy pattern(interior.GetPattern());
    InteriorItemRecord fill{};
    fill.command = kInteriorControlCommand;
    {
      // The user pattern is read at all four sizes whatever the pattern style is, and its proxy
      // ends with this block, before the other pattern values are read.
      const CUserPatternProxy user(pattern.GetUserPattern());
      fill.patterns[0] = user.GetPattern8();
      fill.patterns[1] = user.GetPattern16();
      fill.patterns[2] = user.GetPattern24();
      fill.patterns[3] = user.GetPattern32();
    }
    fill.transparency = pattern.GetTransparent();
    fill.patternType = pattern.GetPatternStyle();
    fill.backgroundColor = pattern.GetBackgroundColor();
    fill.color = pattern.GetColor();
    fill.fillType = type;
    SetInteriorItems(fill);
  });
}

int32_t SyncFillPaletteStores(int32_t kind) {
  try {
    // Only the low 16 bits count, so a kind of 0x10000 acts as 0 and follows the selection. A
    // failure answers 0 even if a pattern had already been added before it.
    return AddToFillPaletteStores(static_cast<int16_t>(kind & 0xFFFF));
  } catch (...) {
    ReportSetError();
    return 0;
  }
}

void SyncDotControl(int32_t selection) {
  WithAttributeSet<CDotAppearanceProxy>(AttributeKind(selection),
                                        [](const CDotAppearanceProxy& dot) {
                                          const int16_t style = dot.GetDotStyle();
                                          SetDotItems({kDotControlCommand, dot.GetColor(), style});
                                        });
}

void SyncDotStyleCommand(int32_t selection) {
  // The weight is brought in line only after the dot set of this call has been let go, because
  // SyncDotWeightCommand binds the set anew. If the read fails before the flag is set, the weight
  // control is left untouched.
  bool readWeight = false;
  WithAttributeSet<CDotAppearanceProxy>(AttributeKind(selection),
                                        [&readWeight](const CDotAppearanceProxy& dot) {
                                          const int16_t style = dot.GetDotStyle();
                                          SetItemsLong(kDotStyleCommand, style == -1 ? 0 : style);
                                          if (style == kOneDotDotStyle) {
                                            SetItemsLong(kDotWeightCommand, 0);
                                          } else {
                                            readWeight = true;
                                          }
                                        });
  if (readWeight) SyncDotWeightCommand(selection);
}

void SyncDotWeightCommand(int32_t selection) {
  WithAttributeSet<CDotAppearanceProxy>(
      AttributeKind(selection), [](const CDotAppearanceProxy& dot) {
        const int16_t weight = dot.GetWeight();
        // A weight of -1 settles the matter without reading the dot style. The style is checked
        // here as well because this function can be called on its own, not only from
        // SyncDotStyleCommand.
        const bool none = weight == -1 || dot.GetDotStyle() == kOneDotDotStyle;
        SetItemsLong(kDotWeightCommand, none ? 0 : weight);
      });
}

void BroadcastBorderFocusColor(int32_t selection) {
  WithAttributeSet<CBorderProxy>(AttributeKind(selection), [](const CBorderProxy& border) {
    BroadcastFocusColor(kLineColourCommand, border.GetColor());
  });
}

void BroadcastDotFocusColor(int32_t selection) {
  WithAttributeSet<CDotAppearanceProxy>(AttributeKind(selection),
                                        [](const CDotAppearanceProxy& dot) {
                                          BroadcastFocusColor(kDotColourCommand, dot.GetColor());
                                        });
}

void UpdatePaletteSelection(int32_t count, int32_t line, int32_t fill) {
  if (CAttributePalette* palette = OpenLinePalette()) palette->ShowSelection(count, line);
  if (auto* palette = OpenFillPalette()) {
    palette->ShowSelection(count, fill);
  }
  CBxDialog* effects = FindDialogWindow(kEffectPaletteId);
  if (!effects || !effects->GetSafeHwnd()) return;
  // Starts from the count, and the first mode that is on ends the checks, since the and stops
  // calling CheckGrayoutMode once the result is false. With a count of 0 no mode is asked at all.
  bool enabled = count != 0;
  for (uint32_t mode : kEffectPaletteGreyModes) enabled = enabled && !CheckGrayoutMode(mode);
  EnableWindow(effects->GetSafeHwnd(), enabled ? TRUE : FALSE);
}

void RefreshLinePalette(int mask) {
  if (CAttributePalette* palette = OpenLinePalette()) palette->RefreshGroup(mask);
}

void RefreshFillPalette() {
  auto* palette = OpenFillPalette();
  if (!palette) return;
  try {
    palette->Refresh();
  } catch (...) {
    ReportSetError();
  }
}

void ShowMapToolbar(bool show) {
  // Calls that ask for the present state end here, so the parts palette is told only when the
  // visibility changes.
  if (IsToolBarVisible(kMapToolbar) == show) return;
  SetToolBarVisible(kMapToolbar, show);
  if (show && !FindDialogWindow(kPartsPaletteWindowId))
    RunDialogById(kPartsPaletteWindowId, nullptr, nullptr);
  // The palette is looked up again because it may just have been opened. The cast gives null when
  // no window is found or it is of another class, and hiding the toolbar never opens the palette,
  // only tells an open one.
  if (auto* palette = dynamic_cast<CPartsWindow*>(FindDialogWindow(kPartsPaletteWindowId))) {
    palette->SetMapMaking(show ? TRUE : FALSE);
  }
}

HatchPatternStore& GetFillPatternStore() {
  AttributePatternStore& store = GetAttributePatternStore();
  if (StoreState().fillStale) {
    shared::CScriptString path;
    LoadStockFilePath(kFillStockPathRecord, path);
    // A failed load still clears the flag below, so the empty list is kept and the file is not
    // tried again until someone marks it stale. If finding the path raises, the flag stays set and
    // the next get tries again.
    if (!LoadHatchPatternFile(path.Text())) store.hatches.Clear();
    StoreState().fillStale = false;
  }
  return store.hatches;
}

LinePatternList& GetLinePatternStore() {
  AttributePatternStore& store = GetAttributePatternStore();
  if (StoreState().lineStale) {
    shared::CScriptString path;
    LoadStockFilePath(kLineStockPathRecord, path);
    // The empty list is assigned into the existing member, so references handed out by earlier
    // calls go on naming the live list.
    if (!LoadLinePatternFile(path.Text())) store.linePatterns = LinePatternList();
    StoreState().lineStale = false;
  }
  return store.linePatterns;
}

// Nothing is loaded here; the list in memory stays in use until the next GetFillPatternStore.
void MarkFillPatternStoreStale(int32_t stale) { StoreState().fillStale = stale != 0; }

void MarkLinePatternStoreStale(int32_t stale) { StoreState().lineStale = stale != 0; }

}  // namespace core
