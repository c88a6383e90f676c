// The grid, unit and pane display commands of the macros: the document's
// coordinate unit, the active pane's grid and snap, rulers, margin and
// desktop, the coordinate window, the layout sub-mode, pane links and
// splitting, and scrolling a pane to the figures of a page.
//
// Grid, snap and coordinate settings are also the core's defaults for new
// windows, kept in records of number keys that the host's old-macro
// settings function reads (one code) and writes (another). A record is
// filled with the values in effect before the host sees it, so that a
// host that keeps nothing leaves the document's and the pane's own.
#include <algorithm>
#include <cmath>
#include <string>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "commands/MacroCommandSet.h"
#include "view/PaneSplitter.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/Record.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace {

constexpr int32_t kGridErrOutside = 0x2020C04;
// Codes of the host's old-macro settings function.
constexpr int32_t kCoreCoordinatesRead = 62;
constexpr int32_t kCoreGridWrite = 63;
constexpr int32_t kCoreGridRead = 64;
// Keys of the coordinate record.
enum CoordinateKey : int32_t {
  kKeyUnitMode = 1,
  kKeyOriginX,
  kKeyOriginY,
  kKeyDirectionX,
  kKeyDirectionY,
  kKeyUnitName,
  kKeyUnitScale,
  kKeyExponent
};
// Keys of the grid and snap record.
enum GridKey : int32_t {
  kKeyGridPattern = 1,
  kKeyDisplayGrid,
  kKeySnapMode,
  kKeyGridOriginX,
  kKeyGridOriginY,
  kKeyGridIntervalX,
  kKeyGridIntervalY,
  kKeySnapDivideX,
  kKeySnapDivideY
};
// Document units per millimetre and per inch; a user unit's scale is its
// Mantissa (millimetres) times 40.
constexpr double kUnitsPerMillimetre = 40.0;
constexpr double kUnitsPerInch = 1016.0;
constexpr double kSmallestMantissa = 0.025;
constexpr double kLargestMantissa = 100.0;
constexpr int16_t kLargestExponent = 99;
// The origin's range in millimetres and inches.
constexpr double kLargestMillimetreOrigin = 9999.9;
constexpr double kLargestInchOrigin = 999.99;
constexpr int16_t kUserUnitMode = 2;
constexpr int16_t kLastGridPattern = 3;
constexpr int16_t kLargestSnapDivide = 10;
constexpr int32_t kLargestDesktopExtent = 48000;
constexpr int16_t kDesktopShown = 2;
// The work-space lengths are kept left, top, right, bottom; the commands
// give them up, down, left, right.
constexpr size_t kDesktopSlotOfArgument[] = {1, 3, 0, 2};
constexpr const char16_t* kDesktopShownMember = u"表示";
constexpr const char16_t* kDesktopUpMember = u"上方向";
constexpr const char16_t* kDesktopDownMember = u"下方向";
constexpr const char16_t* kDesktopRightMember = u"右方向";
constexpr const char16_t* kDesktopLeftMember = u"左方向";
// The standard functions of the layout sub-mode: on and off.
constexpr LONG kLayoutOnFunction = 3368;
constexpr LONG kLayoutOffFunction = 3512;
constexpr int16_t kLastPaneLink = 3;
constexpr int kMostPanesToLink = 4;
constexpr int16_t kSmallestSplit = 10;
constexpr int16_t kLargestSplit = 90;
constexpr int16_t kLargestSplitArgument = 99;
constexpr int16_t kLastPagePosition = 9;
// The extent of the figures counts what lies beyond the paper as well.
constexpr int kFiguresBeyondThePaper = 1;

// A record of number keys handed to the host by reference.
class CoreRecord {
 public:
  CoreRecord() { value_.InitRecord(); }
  ~CoreRecord() { value_.Clear(); }
  CoreRecord(const CoreRecord&) = delete;
  CoreRecord& operator=(const CoreRecord&) = delete;

  shared::ScriptValue* Value() { return &value_; }
  void PutLong(int32_t key, int32_t v) { Slot(key)->SetLong(v); }
  void PutDouble(int32_t key, double v) { Slot(key)->SetDouble(v); }
  void PutText(int32_t key, const std::u16string& text) {
    Slot(key)->InitFromScriptString(shared::CScriptString(text.c_str()));
  }
  int32_t Long(int32_t key) { return Slot(key)->ToLong(); }
  double Real(int32_t key) { return Slot(key)->ToReal(); }
  std::u16string Text(int32_t key) {
    shared::CScriptString holder;
    Slot(key)->ToScriptString(holder);
    return std::u16string(holder.View());
  }

 private:
  // A host that answered with something else than a record leaves an
  // empty one.
  shared::ScriptValue* Slot(int32_t key) {
    if (value_.Type() != shared::ScriptType::Record) {
      value_.Clear();
      value_.InitRecord();
    }
    SprValue* slot = SprArraySlotAt(&value_, key);
    if (static_cast<shared::ScriptValue*>(slot)->IsMissing()) {
      static_cast<shared::ScriptValue*>(slot)->SetLong(0);
    }
    return static_cast<shared::ScriptValue*>(slot);
  }

  shared::ScriptValue value_;
};

// The largest value with integerDigits nines before the point and
// fractionDigits after it.
double LargestWithDigits(int integerDigits, int fractionDigits) {
  return std::pow(10.0, integerDigits) - std::pow(10.0, -fractionDigits);
}

}  // namespace

double CMacroCommandSet::LargestUserOrigin(int integerDigits, int fractionDigits) {
  return LargestWithDigits(integerDigits, fractionDigits);
}

void CMacroCommandSet::FillGridRecord(CoreGridValues* values, CEditPane* pane) const {
  values->pattern = pane->GetGridPattern();
  values->displayGrid = pane->GetDisplayGrid();
  values->snapMode = pane->GetSnapMode();
  values->origin = pane->GetGridOrigin();
  values->interval = pane->GetGridInterval();
  values->divideX = pane->GetSnapDivideX();
  values->divideY = pane->GetSnapDivideY();
}

// Reads the core's grid record (prefilled with the pane's values), so
// that what the host keeps fills the arguments left out.
CMacroCommandSet::CoreGridValues CMacroCommandSet::ReadCoreGrid(CEditPane* pane) const {
  CoreGridValues values{};
  FillGridRecord(&values, pane);
  CoreRecord record;
  WriteGridKeys(values, record.Value());
  CallOldMacroInterface(kCoreGridRead, record.Value());
  values.pattern = static_cast<int16_t>(record.Long(kKeyGridPattern));
  values.displayGrid = record.Long(kKeyDisplayGrid);
  values.snapMode = record.Long(kKeySnapMode);
  values.origin = POINT{record.Long(kKeyGridOriginX), record.Long(kKeyGridOriginY)};
  values.interval = SIZE{record.Long(kKeyGridIntervalX), record.Long(kKeyGridIntervalY)};
  values.divideX = static_cast<int16_t>(record.Long(kKeySnapDivideX));
  values.divideY = static_cast<int16_t>(record.Long(kKeySnapDivideY));
  return values;
}

void CMacroCommandSet::WriteGridKeys(const CoreGridValues& values, shared::ScriptValue* value) {
  auto put = [value](int32_t key, int32_t v) {
    static_cast<shared::ScriptValue*>(SprArraySlotAt(value, key))->SetLong(v);
  };
  put(kKeyGridPattern, values.pattern);
  put(kKeyDisplayGrid, values.displayGrid);
  put(kKeySnapMode, values.snapMode);
  put(kKeyGridOriginX, values.origin.x);
  put(kKeyGridOriginY, values.origin.y);
  put(kKeyGridIntervalX, values.interval.cx);
  put(kKeyGridIntervalY, values.interval.cy);
  put(kKeySnapDivideX, values.divideX);
  put(kKeySnapDivideY, values.divideY);
}

void CMacroCommandSet::WriteCoreGrid(const CoreGridValues& values) const {
  CoreRecord record;
  WriteGridKeys(values, record.Value());
  CallOldMacroInterface(kCoreGridWrite, record.Value());
}

// 113: the document's coordinate unit, origin, directions, user unit and
// exponent; each argument left out keeps the core's (the document's)
// value.
void CMacroCommandSet::SetCoordinateUnit() {
  const DocumentCoordinateState& now = document_->Coordinates();
  CoreRecord record;
  record.PutLong(kKeyUnitMode, static_cast<int32_t>(now.unit) + 1);
  record.PutLong(kKeyOriginX, now.originX);
  record.PutLong(kKeyOriginY, now.originY);
  record.PutLong(kKeyDirectionX, now.xReversed ? 2 : 1);
  record.PutLong(kKeyDirectionY, now.yReversed ? 2 : 1);
  record.PutText(kKeyUnitName, now.unitName);
  record.PutDouble(kKeyUnitScale, now.customScale);
  record.PutLong(kKeyExponent, now.unitSubMode);
  CallOldMacroInterface(kCoreCoordinatesRead, record.Value());

  auto shortArgument = [&](int16_t i, int32_t key, int16_t low, int16_t high) {
    int16_t v = static_cast<int16_t>(record.Long(key));
    if (args_->IsMissing(i)) {
      if (v < low || v > high) Raise(kErrBadArgument);
    } else if (!args_->GetShortInRange(i, &v, low, high)) {
      Raise(kErrBadArgument);
    }
    return v;
  };
  const int16_t mode = static_cast<int16_t>(shortArgument(0, kKeyUnitMode, 1, 3) - 1);
  const int16_t directionX = static_cast<int16_t>(shortArgument(3, kKeyDirectionX, 1, 2) - 1);
  const int16_t directionY = static_cast<int16_t>(shortArgument(4, kKeyDirectionY, 1, 2) - 1);
  const int16_t exponent = shortArgument(7, kKeyExponent, -kLargestExponent, kLargestExponent);
  std::u16string name = record.Text(kKeyUnitName);
  if (!args_->IsMissing(5)) {
    const char16_t* text = args_->GetString(5);
    name = text ? text : u"";
  }
  double scale = record.Real(kKeyUnitScale);
  if (!args_->IsMissing(6)) {
    double mantissa = 0;
    if (!args_->GetDoubleInRange(6, &mantissa, kSmallestMantissa, kLargestMantissa)) {
      Raise(kErrBadArgument);
    }
    scale = mantissa * kUnitsPerMillimetre;
  }

  double factor = kUnitsPerMillimetre;
  double largest = kLargestMillimetreOrigin;
  if (mode == 1) {
    factor = kUnitsPerInch;
    largest = kLargestInchOrigin;
  } else if (mode == kUserUnitMode) {
    int integerDigits = 0;
    int fractionDigits = 0;
    if (scale <= 0 ||
        !document_->CalcScaleDigits(scale / kUnitsPerMillimetre, &integerDigits, &fractionDigits)) {
      Raise(kErrBadArgument);
    }
    factor = scale;
    largest = LargestUserOrigin(integerDigits, fractionDigits);
  }
  auto origin = [&](int16_t i, int32_t key) {
    if (args_->IsMissing(i)) return record.Long(key);
    double v = 0;
    if (!args_->GetDoubleInRange(i, &v, -largest, largest)) Raise(kErrBadArgument);
    return static_cast<int32_t>(std::trunc(v * factor));
  };
  const int32_t originX = origin(1, kKeyOriginX);
  const int32_t originY = origin(2, kKeyOriginY);
  RequireTargetPane();

  DocumentCoordinateState& c = document_->Coordinates();
  c.unit = static_cast<DocumentUserUnit>(mode);
  if (mode == kUserUnitMode) {
    c.unitName = name;
    c.customScale = scale;
  }
  c.originX = originX;
  c.originY = originY;
  c.xReversed = directionX != 0;
  c.yReversed = directionY != 0;
  c.unitSubMode = static_cast<uint16_t>(exponent);
  document_->UpdateUnitDigits();
  document_->RefreshCoordinateWindowTitle();
  RedrawIfAuto();
  UpdateAllPanesIfAuto();
}

// 332: the parameters of 113.
void CMacroCommandSet::GetCoordinateUnit() {
  const DocumentCoordinateState& c = document_->Coordinates();
  IMacroCommandParameters* parameters = args_->GetParameters(113);
  auto at = [parameters](int16_t i) { return parameters->ParameterAt(i); };
  result_->SetParamShort(static_cast<int16_t>(static_cast<int>(c.unit) + 1), at(0));
  result_->SetParamDouble(static_cast<double>(c.originX) / std::abs(document_->GetUnitScaleX(-1)),
                          at(1));
  result_->SetParamDouble(static_cast<double>(c.originY) / std::abs(document_->GetUnitScaleY(-1)),
                          at(2));
  result_->SetParamShort(c.xReversed ? 2 : 1, at(3));
  result_->SetParamShort(c.yReversed ? 2 : 1, at(4));
  result_->SetParamString(c.unitName, at(5));
  result_->SetParamDouble(c.customScale / kUnitsPerMillimetre, at(6));
  result_->SetParamShort(static_cast<int16_t>(c.unitSubMode), at(7));
  parameters->Release();
}

int32_t CMacroCommandSet::ReadSwitchArgument(int16_t i, int32_t current) const {
  if (args_->IsMissing(i)) return current ? 0 : 1;
  int16_t on = 0;
  if (!args_->GetShortInRange(i, &on, 0, 1)) Raise(kErrBadArgument);
  return on;
}

// 398: the active pane's grid; the core keeps it for new windows.
void CMacroCommandSet::SetGridSettings() {
  CEditPane* pane = RequireTargetPane();
  CoreGridValues values = ReadCoreGrid(pane);
  values.displayGrid = ReadSwitchArgument(0, pane->GetDisplayGrid());
  if (!args_->IsMissing(1) && !args_->GetShortInRange(1, &values.pattern, 1, kLastGridPattern)) {
    Raise(kErrBadArgument);
  }
  const int32_t width = document_->GetPageWidth();
  const int32_t height = document_->GetPageHeight();
  if (!args_->IsMissing(2)) {
    FDMPOINT at{};
    if (!ReadPointArgument(2, &at)) Raise(kErrBadArgument);
    if (!document_->IsInsideDocumentArea(at)) Raise(kGridErrOutside);
    // Measured from the coordinate origin, the grid's origin stays within
    // half a page of it.
    const double fromOriginX = document_->LengthFromUser(document_->ToUserXReal(at.x));
    const double fromOriginY = document_->LengthFromUser(document_->ToUserYReal(at.y));
    if (std::abs(fromOriginX) > width / 2.0 || std::abs(fromOriginY) > height / 2.0) {
      Raise(kGridErrOutside);
    }
    values.origin = POINT{at.x, at.y};
  }
  auto interval = [&](int16_t i, int32_t kept, int32_t largest) {
    double v = kept;
    if (!args_->IsMissing(i)) v = std::trunc(document_->LengthFromUser(args_->GetDouble(i)));
    // Checked as a real first: a length past 32 bits (or no number) never
    // becomes an integer.
    if (!(v >= 0 && v <= largest)) Raise(kErrBadArgument);
    return static_cast<int32_t>(v);
  };
  values.interval =
      SIZE{interval(3, values.interval.cx, width), interval(4, values.interval.cy, height)};
  pane->SetDisplayGrid(values.displayGrid);
  pane->SetGridPattern(values.pattern);
  pane->SetGridOrigin(values.origin);
  pane->SetGridInterval(values.interval);
  RedrawIfAuto();
  UpdateAllPaneWindowsIfAuto();
  WriteCoreGrid(values);
}

// 359: the parameters of 398.
void CMacroCommandSet::GetGridSettings() {
  CEditPane* pane = RequireTargetPane();
  IMacroCommandParameters* parameters = args_->GetParameters(398);
  auto at = [parameters](int16_t i) { return parameters->ParameterAt(i); };
  result_->SetParamShort(
      document_->IsSlideMode() ? 0 : static_cast<int16_t>(pane->GetDisplayGrid()), at(0));
  result_->SetParamShort(pane->GetGridPattern(), at(1));
  IScriptObject* origin = NewPointObject(pane->GetGridOrigin());
  result_->SetParamObject(origin, at(2));
  origin->Release();
  result_->SetParamDouble(document_->LengthToUser(pane->GetGridInterval().cx), at(3));
  result_->SetParamDouble(document_->LengthToUser(pane->GetGridInterval().cy), at(4));
  parameters->Release();
}

// 578: the active pane's snap; the core keeps it for new windows.
void CMacroCommandSet::SetSnapSettings() {
  CEditPane* pane = RequireTargetPane();
  CoreGridValues values = ReadCoreGrid(pane);
  values.snapMode = ReadSwitchArgument(0, pane->GetSnapMode());
  auto divide = [&](int16_t i, int16_t kept) {
    int16_t v = kept;
    if (args_->IsMissing(i)) {
      if (v < 1 || v > kLargestSnapDivide) Raise(kErrBadArgument);
    } else if (!args_->GetShortInRange(i, &v, 1, kLargestSnapDivide)) {
      Raise(kErrBadArgument);
    }
    return v;
  };
  values.divideX = divide(1, values.divideX);
  values.divideY = divide(2, values.divideY);
  pane->SetSnapMode(values.snapMode);
  pane->SetSnapDivide(values.divideX, values.divideY);
  RedrawIfAuto();
  UpdateAllPanesIfAuto();
  WriteCoreGrid(values);
}

// 382: the parameters of 578.
void CMacroCommandSet::GetSnapSettings() {
  CEditPane* pane = RequireTargetPane();
  IMacroCommandParameters* parameters = args_->GetParameters(578);
  result_->SetParamShort(static_cast<int16_t>(pane->GetSnapMode()), parameters->ParameterAt(0));
  result_->SetParamShort(pane->GetSnapDivideX(), parameters->ParameterAt(1));
  result_->SetParamShort(pane->GetSnapDivideY(), parameters->ParameterAt(2));
  parameters->Release();
}

// 639: the rulers of the active pane; nothing while the display is locked.
void CMacroCommandSet::SetDisplayScale() {
  if (document_->GetApp()->IsDisplayLocked()) return;
  CEditPane* pane = RequireTargetPane();
  const int32_t on = ReadSwitchArgument(0, pane->GetDisplayScale());
  if (on != pane->GetDisplayScale()) pane->SetDisplayScale(on);
  RedrawIfAuto();
  UpdateAllPanesIfAuto();
}

// 442: whether the active pane shows its rulers.
void CMacroCommandSet::GetDisplayScale() {
  result_->SetShort(static_cast<int16_t>(RequireTargetPane()->GetDisplayScale()));
}

int16_t CMacroCommandSet::DesktopState(const CEditPane* pane) {
  if (!pane->GetDisplayMargin()) return 0;
  return pane->GetDisplayDeskTop() ? kDesktopShown : 1;
}

// 1441: the margin and the desktop around the page, and the desktop's
// extents above, below, left and right of the page.
void CMacroCommandSet::SetDesktop() {
  CEditPane* pane = RequireTargetPane();
  int16_t shown = DesktopState(pane);
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &shown, 0, kDesktopShown)) {
    Raise(kErrBadArgument);
  }
  std::array<int32_t, 4> lengths = document_->GetWorkSpaceLengths();
  for (int16_t i = 1; i <= 4; ++i) {
    if (args_->IsMissing(i)) continue;
    const double length = std::trunc(document_->LengthFromUser(args_->GetDouble(i)));
    if (!(length >= 0 && length <= kLargestDesktopExtent)) Raise(kErrBadArgument);
    lengths[kDesktopSlotOfArgument[i - 1]] = static_cast<int32_t>(length);
  }
  const int16_t before = DesktopState(pane);
  if (shown != before) {
    if (shown == 0) {
      pane->SetDisplayMargin(0);
    } else {
      if (before == 0) pane->SetDisplayMargin(1);
      pane->SetDisplayDeskTop(shown == kDesktopShown ? 1 : 0);
    }
  }
  document_->TakeWorkSpaceLengths(lengths);
  ResetAllPanesIfAuto();
}

// 746: "表示" 0, 1 or 2 and the four extents in user lengths.
void CMacroCommandSet::GetDesktop() {
  const CEditPane* pane = RequireTargetPane();
  const std::array<int32_t, 4>& lengths = document_->GetWorkSpaceLengths();
  const MacroSubscript shown[] = {std::u16string(kDesktopShownMember)};
  result_->SetArrayLong(DesktopState(pane), 1, shown);
  const struct {
    const char16_t* member;
    size_t slot;
  } kExtents[] = {{kDesktopUpMember, 1},
                  {kDesktopDownMember, 3},
                  {kDesktopRightMember, 2},
                  {kDesktopLeftMember, 0}};
  for (const auto& e : kExtents) {
    const MacroSubscript member[] = {std::u16string(e.member)};
    result_->SetArrayDouble(document_->LengthToUser(lengths[e.slot]), 1, member);
  }
}

// 115: shows or hides the coordinate window (omitted: toggles).
void CMacroCommandSet::ShowCoordinateWindow() {
  CDravControlApp* app = document_->GetApp();
  app->ShowCoordinateWindow(ReadSwitchArgument(0, app->IsCoordinateWindowShown() ? 1 : 0));
  RedrawIfAuto();
  UpdateAllPanesIfAuto();
}

// 435: whether the coordinate window is shown.
void CMacroCommandSet::GetCoordinateWindowShown() {
  result_->SetShort(document_->GetApp()->IsCoordinateWindowShown() ? 1 : 0);
}

// 437: the view's layout sub-mode.
void CMacroCommandSet::GetLayoutSubMode() {
  CEditPane* pane = RequireTargetPane();
  CDravView* view = pane->GetBoundView();
  result_->SetShort(view ? view->GetLayoutSubMode() : 0);
}

// 459: asks the host to turn the page layout on or off (omitted: the
// opposite of the current sub-mode).
void CMacroCommandSet::SetLayoutSubMode() {
  CEditPane* pane = RequireTargetPane();
  CDravView* view = pane->GetBoundView();
  const int32_t on = ReadSwitchArgument(0, view && view->GetLayoutSubMode() != 0 ? 1 : 0);
  document_->FireStdFunction(on ? kLayoutOnFunction : kLayoutOffFunction);
  UpdateAllPanesIfAuto();
}

// 471: the view's two scroll links, set with a chosen pane as the one the
// others follow.
void CMacroCommandSet::SetPaneLink() {
  CEditPane* active = RequireTargetPane();
  CDravView* view = active->GetBoundView();
  if (!view) Raise(kErrNoTarget);
  int16_t link = view->GetJointH() || view->GetJointV() ? 0 : 1;
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &link, 0, kLastPaneLink)) {
    Raise(kErrBadArgument);
  }
  int16_t number = static_cast<int16_t>(view->GetPaneIndex(active) + 1);
  if (!args_->IsMissing(1) &&
      (!args_->GetShortInRange(1, &number, 1, kMostPanesToLink) || number > view->GetPaneCount())) {
    Raise(kErrBadArgument);
  }
  CEditPane* reference = view->GetPaneAtIndex(number - 1);
  if (!reference) Raise(kErrBadArgument);
  view->SetActivePane(reference);
  // Link switch 1 is the view's vertical joint, switch 2 its horizontal
  // one, in the order of the view's joint flags.
  view->SetJointV((link & 1) != 0);
  view->SetJointH((link & 2) != 0);
  view->SetActivePane(active);
  UpdateAllPanesIfAuto();
}

CPaneSplitter* CMacroCommandSet::SplitterOfPane(const CEditPane* pane) {
  CDravView* view = pane->GetBoundView();
  if (!view) return nullptr;
  for (POSITION p = view->GetFirstSplitterPosition(); p;) {
    CPaneSplitter* splitter = view->GetNextSplitter(p);
    if (splitter && (splitter->GetFirstPane() == pane || splitter->GetSecondPane() == pane)) {
      return splitter;
    }
  }
  return nullptr;
}

// 687: splits the active pane side by side (direction 1) or one above the
// other (2) at a percent, or joins it with its neighbour.
void CMacroCommandSet::SplitActivePane() {
  int16_t split = 0;
  int16_t direction = 1;
  int16_t percent = 0;
  if ((!args_->IsMissing(0) && !args_->GetShortInRange(0, &split, 0, 1)) ||
      (!args_->IsMissing(1) && !args_->GetShortInRange(1, &direction, 1, 2)) ||
      (!args_->IsMissing(2) && !args_->GetShortInRange(2, &percent, 0, kLargestSplitArgument))) {
    Raise(kErrBadArgument);
  }
  CEditPane* pane = RequireTargetPane();
  CDravView* view = pane->GetBoundView();
  if (!view) Raise(kErrNoTarget);
  if (split) {
    const bool allowed =
        direction == 1 ? pane->GetSplitBesideVertical() : pane->GetSplitBesideHorizontal();
    if (!allowed) Raise(kErrNoTarget);
    if (percent < kSmallestSplit || percent > kLargestSplit) Raise(kErrBadArgument);
    if (!view->SplitPaneAt(pane, direction - 1, percent)) Raise(kErrNoTarget);
  } else if (CPaneSplitter* splitter = SplitterOfPane(pane)) {
    splitter->SetSplitPercent(0);
  }
  UpdateAllPanesIfAuto();
}

// 535: scrolls the active pane to a point of the figures of a page: its
// own page, the first or the last page holding figures.
void CMacroCommandSet::ShowFigurePosition() {
  int16_t page = 0;
  int16_t position = 0;
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  if (!args_->GetShortInRange(0, &page, 0, 2) ||
      !args_->GetShortInRange(1, &position, 1, kLastPagePosition)) {
    Raise(kErrBadArgument);
  }
  CEditPane* pane = RequireTargetPane();
  pane->MoveScreen(page, position, kFiguresBeyondThePaper);
  UpdateAllPanesIfAuto();
}
