// The assist line and view object commands of the macros: adding,
// replacing, deleting and applying the document's named assist lines and
// saved views, and the core's defaults for new assist lines.
//
// A name longer than its record's field is refused: nothing is ever
// written past a field.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "commands/MacroAssistLineRecords.h"
#include "commands/MacroCommandSet.h"
#include "geometry/PlaneMasks.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/Record.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptValue.h"

namespace {

// These codes tell the macro which check failed: a corner outside the document area, a replacement
// the user declined, or a name found in neither table. kReplaceQuestion is not raised; it selects
// the question AskGoOn puts.
constexpr int32_t kAssistErrOutside = 0x2020C04;
constexpr int32_t kAssistErrDeclined = 0x2020CE9;
constexpr int32_t kAssistErrUnknownLine = 0x2020E9A;
constexpr int32_t kAssistErrUnknownView = 0x2020E98;
constexpr LONG kReplaceQuestion = 0x2020C16;
// Codes of the host's old-macro settings function: the assist-line
// defaults read and written.
constexpr int32_t kCoreAssistRead = 48;
constexpr int32_t kCoreAssistWrite = 49;
// The keys count from 1 and index kStartDefaults as key - 1, so the order here and the order of
// that table must change together. The corner keys run X, X, Y, Y (14 to 17), not point by point,
// and the last key doubles as the count.
enum AssistKey : int32_t {
  kKeyAngleX = 1,
  kKeyAngleY,
  kKeyStyleX,
  kKeyStyleY,
  kKeyColourX,
  kKeyColourY,
  kKeyDivideX,
  kKeyDivideY,
  kKeyIntervalX,
  kKeyIntervalY,
  kKeyMode,
  kKeyTargetAxes,
  kKeyRegionValid,
  kKeyFirstX,
  kKeySecondX,
  kKeyFirstY,
  kKeySecondY,
  kAssistKeyCount = kKeySecondY
};
// The defaults before the core has kept any: both axes, lines every 10 mm
// at right angles in the first style and black.
constexpr int32_t kStartDefaults[kAssistKeyCount] = {0,   90, 1, 1, 0, 0, 0, 0, 400,
                                                     400, 1,  3, 0, 0, 0, 0, 0};
// The axes argument is a pair of bits, 1 for X and 2 for Y, so 3 is both and the largest value.
constexpr int16_t kLastTargetAxes = 3;
constexpr int16_t kLastAssistMode = 2;
constexpr int32_t kMostDivisions = 100;
// X angles are taken around 0 degrees and Y angles around 90, each up to 45 degrees to either
// side.
constexpr int16_t kSmallestAngleX = -45;
constexpr int16_t kLargestAngleX = 45;
constexpr int16_t kSmallestAngleY = 45;
constexpr int16_t kLargestAngleY = 135;
constexpr int16_t kLastLineStyle = 5;
// Page coordinates put the page's top-left corner at 0, 0.
constexpr int32_t kToPageCoordinates = 16384;

// The core's assist-line defaults as a record of number keys.
class AssistDefaults {
 public:
  // Every key is filled before the record goes to the core, so a read that leaves the record as it
  // is still yields usable defaults.
  AssistDefaults() {
    value_.InitRecord();
    for (int32_t key = 1; key <= kAssistKeyCount; ++key)
      Slot(key)->SetLong(kStartDefaults[key - 1]);
  }
  ~AssistDefaults() { value_.Clear(); }
  // Copying is barred so that one object alone clears the record it initialised.
  AssistDefaults(const AssistDefaults&) = delete;
  AssistDefaults& operator=(const AssistDefaults&) = delete;

  // The core gets the value itself, for reading and for writing, and may leave something other
  // than a record in it; Slot copes with that on the next access.
  shared::ScriptValue* Value() { return &value_; }
  int32_t Long(int32_t key) { return Slot(key)->ToLong(); }
  // Lengths and corners are kept as reals of document units.
  int32_t Truncated(int32_t key) { return static_cast<int32_t>(std::trunc(Slot(key)->ToReal())); }
  // Changes this record only; the core learns of it when the record is passed back with
  // kCoreAssistWrite.
  void Put(int32_t key, int32_t v) { Slot(key)->SetLong(v); }

 private:
  // Each access goes through here, because the value may have come back from the core changed. If
  // it is no longer a record, it restarts as an empty one, and a missing key becomes 0. After such
  // a restart the keys read 0, not their kStartDefaults values.
  shared::ScriptValue* Slot(int32_t key) {
    if (value_.Type() != shared::ScriptType::Record) {
      value_.Clear();
      value_.InitRecord();
    }
    auto* slot = static_cast<shared::ScriptValue*>(SprArraySlotAt(&value_, key));
    if (slot->IsMissing()) slot->SetLong(0);
    return slot;
  }

  shared::ScriptValue value_;
};

// Writes two bytes per unit, neither a NUL nor a length check. The caller must have limited the
// name with ReadTableName and zeroed the field, which supplies the NUL.
void PutName(uint8_t* field, const std::u16string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    shared::PutU16LE(field + 2 * i, static_cast<uint16_t>(name[i]));
  }
}

}  // namespace

// The name is argument 0 of each command that uses this. fieldUnits leaves out the closing NUL:
// with 17, a name of 17 units passes and one of 18 raises kErrBadArgument. A null string counts as
// empty and is refused too. Callers do not check the length again before PutName.
std::u16string CMacroCommandSet::ReadTableName(uint32_t fieldUnits) const {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const char16_t* text = args_->GetString(0);
  const std::u16string name = text ? text : u"";
  if (name.empty() || name.size() > fieldUnits) Raise(kErrBadArgument);
  return name;
}

// 18: adds an assist line, or replaces the one of its name once the user
// agrees.
void CMacroCommandSet::AddAssistLine() {
  RequireTargetPane();
  // The defaults are read before the arguments, since all the omitted ones below, apart from the
  // name, fall back to them.
  AssistDefaults defaults;
  CallOldMacroInterface(kCoreAssistRead, defaults.Value());
  const std::u16string name = ReadTableName(AssistLineRecord::kNameUnits);

  // The range applies to an argument that is given; an omitted one takes the core's value as it
  // stands.
  auto shortArgument = [&](int16_t i, int32_t key, int16_t low, int16_t high) {
    if (args_->IsMissing(i)) return static_cast<int16_t>(defaults.Long(key));
    int16_t v = 0;
    if (!args_->GetShortInRange(i, &v, low, high)) Raise(kErrBadArgument);
    return v;
  };
  const int16_t axes = shortArgument(1, kKeyTargetAxes, 1, kLastTargetAxes);
  const int16_t regionValid = shortArgument(2, kKeyRegionValid, 0, 1);
  const int16_t mode = shortArgument(3, kKeyMode, 1, kLastAssistMode);
  const int32_t width = document_->GetPageWidth();
  const int32_t height = document_->GetPageHeight();
  // A given point is checked in document coordinates first and only then shifted to page
  // coordinates, so x = -16384 is stored as 0 and x = 0 as 16384. Shifting before the check would
  // test the wrong place. The omitted value is already in page coordinates and is returned without
  // the shift.
  auto corner = [&](int16_t i, FDMPOINT omitted) {
    if (args_->IsMissing(i)) return omitted;
    FDMPOINT at{};
    if (!ReadPointArgument(i, &at)) Raise(kErrBadArgument);
    if (!document_->IsInsideDocumentArea(at)) Raise(kAssistErrOutside);
    return FDMPOINT{at.x + kToPageCoordinates, at.y + kToPageCoordinates};
  };
  const FDMPOINT first =
      corner(4, {defaults.Truncated(kKeyFirstX), defaults.Truncated(kKeyFirstY)});
  // Without a region the second corner is the page's far corner.
  const bool keptRegion = defaults.Long(kKeyRegionValid) != 0 && regionValid != 0;
  // The core's second corner counts only when both its own region flag and this call's flag are
  // set. With a core flag of 0 and an argument of 1, the corner is therefore the page's width and
  // height.
  const FDMPOINT secondDefault =
      keptRegion ? FDMPOINT{defaults.Truncated(kKeySecondX), defaults.Truncated(kKeySecondY)}
                 : FDMPOINT{width, height};
  const FDMPOINT second = corner(5, secondDefault);
  // A given interval is in the user's unit, so it is converted and cut to whole document units
  // before the range check; a default is in document units already. The check is written as a
  // negated "inside" test so that a NaN is refused as well. The limit is the page's width for X
  // and its height for Y.
  auto interval = [&](int16_t i, int32_t key, int32_t largest) {
    double v = defaults.Truncated(key);
    if (!args_->IsMissing(i)) {
      v = std::trunc(document_->LengthFromUser(args_->GetDouble(i)));
      if (!(v >= 0 && v <= largest)) Raise(kErrBadArgument);
    }
    return static_cast<int32_t>(v);
  };
  const int32_t intervalX = interval(6, kKeyIntervalX, width);
  const int32_t intervalY = interval(7, kKeyIntervalY, height);
  // A division count has no unit, so unlike an interval it is taken unconverted, from 0 to 100.
  auto divisions = [&](int16_t i, int32_t key) {
    if (args_->IsMissing(i)) return defaults.Long(key);
    int32_t v = 0;
    if (!args_->GetLongInRange(i, &v, 0, kMostDivisions)) Raise(kErrBadArgument);
    return v;
  };
  const int32_t divideX = divisions(8, kKeyDivideX);
  const int32_t divideY = divisions(9, kKeyDivideY);
  const int16_t angleX = shortArgument(10, kKeyAngleX, kSmallestAngleX, kLargestAngleX);
  const int16_t angleY = shortArgument(11, kKeyAngleY, kSmallestAngleY, kLargestAngleY);

  std::array<uint8_t, AssistLineRecord::kBytes> record{};
  int32_t index = -1;
  // The lookup also loads the existing line into the record. When replacing, the bytes without a
  // named field, such as 94 to 97, thus keep what the document had; the named fields are all
  // written again below.
  const bool replacing = document_->FindAssistLineByName(record.data(), &index, name.c_str()) != 0;
  // Declining raises an error here, so the macro can tell that the line was not stored.
  // AddViewObject returns quietly in the same case.
  if (replacing && !AskGoOn(kReplaceQuestion)) Raise(kAssistErrDeclined);
  // A new line starts from zero, whatever the failed lookup may have left in the record.
  if (!replacing) record.fill(0);
  uint8_t* r = record.data();
  // Clears all 18 units, the 36 bytes up to kTargetAxisX, so that the name ends in a NUL and no
  // tail of a longer one stays behind it.
  std::fill_n(r + AssistLineRecord::kName, 2 * (AssistLineRecord::kNameUnits + 1), uint8_t{0});
  PutName(r + AssistLineRecord::kName, name);
  // Splits the axis bits into two flags: axes 2 gives X 0 and Y 1, axes 3 gives 1 for both.
  shared::PutU16LE(r + AssistLineRecord::kTargetAxisX, (axes & 1) ? 1 : 0);
  shared::PutU16LE(r + AssistLineRecord::kTargetAxisY, (axes & 2) ? 1 : 0);
  shared::PutU16LE(r + AssistLineRecord::kRegionValid, static_cast<uint16_t>(regionValid));
  shared::PutU16LE(r + AssistLineRecord::kMode, static_cast<uint16_t>(mode - 1));
  shared::PutI32LE(r + AssistLineRecord::kFirstCorner, first.x);
  shared::PutI32LE(r + AssistLineRecord::kFirstCorner + 4, first.y);
  shared::PutI32LE(r + AssistLineRecord::kSecondCorner, second.x);
  shared::PutI32LE(r + AssistLineRecord::kSecondCorner + 4, second.y);
  shared::PutI16LE(r + AssistLineRecord::kAngleX, angleX);
  shared::PutI16LE(r + AssistLineRecord::kAngleY, angleY);
  shared::PutI32LE(r + AssistLineRecord::kIntervalX, intervalX);
  shared::PutI32LE(r + AssistLineRecord::kIntervalY, intervalY);
  shared::PutI32LE(r + AssistLineRecord::kDivideNumberX, divideX);
  shared::PutI32LE(r + AssistLineRecord::kDivideNumberY, divideY);
  // Styles and colours have no argument in this command; they come from the defaults that
  // SetAssistLineDefaults changes. Styles 1 to 5 are stored as 0 to 4.
  shared::PutU16LE(r + AssistLineRecord::kBorderXStyle,
                   static_cast<uint16_t>(defaults.Long(kKeyStyleX) - 1));
  shared::PutU16LE(r + AssistLineRecord::kBorderYStyle,
                   static_cast<uint16_t>(defaults.Long(kKeyStyleY) - 1));
  shared::PutI32LE(r + AssistLineRecord::kBorderXColour, defaults.Long(kKeyColourX));
  shared::PutI32LE(r + AssistLineRecord::kBorderYColour, defaults.Long(kKeyColourY));
  // A replaced line becomes visible too, even if it was hidden before.
  shared::PutU16LE(r + AssistLineRecord::kVisible, 1);
  // A replacement goes back to the index the lookup found, so the line keeps its place in the
  // table.
  const int done = replacing ? document_->WriteAssistLine(r, static_cast<uint32_t>(index))
                             : document_->AddAssistLine(r, 1);
  // The table holds 32 assist lines at most.
  if (!done) Raise(kErrNoTarget);
  UpdateAllPaneWindowsIfAuto();
}

// 152: deletes the assist line of a name, or every one (last first).
void CMacroCommandSet::DeleteAssistLine() {
  if (args_->IsMissing(0)) {
    // n is one more than the index to delete, so three lines go as 2, 1, 0. Going down keeps the
    // remaining indices valid, and testing n > 0 before subtracting keeps the unsigned index from
    // wrapping; an empty table skips the loop.
    for (uint32_t n = document_->GetAssistLineCount(); n > 0; --n)
      document_->DeleteAssistLine(n - 1);
  } else {
    const std::u16string name = ReadTableName(AssistLineRecord::kNameUnits);
    // The lookup needs a record to fill, but only the index is used here.
    std::array<uint8_t, AssistLineRecord::kBytes> record{};
    int32_t index = -1;
    if (!document_->FindAssistLineByName(record.data(), &index, name.c_str())) {
      Raise(kAssistErrUnknownLine);
    }
    document_->DeleteAssistLine(static_cast<uint32_t>(index));
  }
  UpdateAllPaneWindowsIfAuto();
}

// 768: the line styles and colours the core gives new assist lines.
void CMacroCommandSet::SetAssistLineDefaults() {
  // The whole set is read, changed in part and written back, so the angles, intervals and other
  // keys this command does not touch return to the core as they were read.
  AssistDefaults defaults;
  CallOldMacroInterface(kCoreAssistRead, defaults.Value());
  RequireTargetPane();
  // Ties each argument to its key. The style flag decides between a range-checked number and a
  // colour.
  const struct {
    int16_t argument;
    int32_t key;
    bool style;
  } kSettings[] = {{0, kKeyStyleX, true},
                   {1, kKeyColourX, false},
                   {2, kKeyStyleY, true},
                   {3, kKeyColourY, false}};
  // The record reaches the core only after this loop, so a bad style in a later argument leaves
  // the core's defaults as they were, even when earlier settings were already put into the record.
  for (const auto& s : kSettings) {
    if (args_->IsMissing(s.argument)) continue;
    if (s.style) {
      int16_t style = 0;
      if (!args_->GetShortInRange(s.argument, &style, 1, kLastLineStyle)) Raise(kErrBadArgument);
      defaults.Put(s.key, style);
    } else {
      defaults.Put(s.key, args_->GetColor(s.argument));
    }
  }
  CallOldMacroInterface(kCoreAssistWrite, defaults.Value());
}

// 483: turns an assist line into line figures of a page and plane.
void CMacroCommandSet::MakeAssistLineFigure() {
  // Tested before the pane is required, so a missing name is reported first; ReadTableName would
  // otherwise find it only after that.
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  CEditPane* pane = RequireTargetPane();
  const std::u16string name = ReadTableName(AssistLineRecord::kNameUnits);
  std::array<uint8_t, AssistLineRecord::kBytes> record{};
  int32_t index = -1;
  if (!document_->FindAssistLineByName(record.data(), &index, name.c_str())) {
    Raise(kAssistErrUnknownLine);
  }
  // Stays 0 when the argument is omitted.
  int16_t keep = 0;
  if (!args_->IsMissing(1) && !args_->GetShortInRange(1, &keep, 0, 1)) Raise(kErrBadArgument);
  const int page =
      args_->IsMissing(2) ? pane->GetCurrentPage() : ParsePageArgument(args_->GetString(2));
  // Without a plane argument the figures go to the pane's input plane. Letters are parsed to a
  // mask and turned into one plane number, which must lie between kFirstPlane and kLastPlane; a
  // null string is parsed as an empty one.
  int plane = pane->GetInputPlaneNumber();
  if (!args_->IsMissing(3)) {
    uint16_t mask = 0;
    const char16_t* letters = args_->GetString(3);
    ParsePlaneLetters(&mask, letters ? letters : u"");
    plane = PlaneNumberFromMask(mask);
    if (plane < shared::kFirstPlane || plane > shared::kLastPlane) Raise(kErrBadArgument);
  }
  // The pane gets the index of the line, not the record, so the index must still be the one the
  // lookup found.
  if (!pane->MakeAssistLineFigure(index, CEditPane::kAssistLinesConvert, page, plane, keep,
                                  nullptr)) {
    Raise(kErrBadArgument);
  }
  UpdateAllPaneWindowsIfAuto();
}

// 598: saves the active pane's view (or an input region) under a name.
void CMacroCommandSet::AddViewObject() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  CEditPane* pane = RequireTargetPane();
  const std::u16string name = ReadTableName(ViewObjectRecord::kNameUnits);
  // An omitted flag is 0 here, whereas in RecallViewObject it falls back to the saved view.
  auto flag = [&](int16_t i) {
    int16_t v = 0;
    if (!args_->IsMissing(i) && !args_->GetShortInRange(i, &v, 0, 1)) Raise(kErrBadArgument);
    return v;
  };
  const int16_t recallRegion = flag(1);
  const int16_t recallPlane = flag(2);
  const int16_t recallBackPage = flag(3);
  const int16_t isInputRegion = flag(7);
  const int page =
      args_->IsMissing(4) ? pane->GetCurrentPage() : ParsePageArgument(args_->GetString(4));
  // Read once, because it serves both as the default corners and as the stored area of a plain
  // view.
  const RECT visible = pane->GetVisibleRect();
  // Unlike the assist line corners, these stay in document coordinates. A given corner is checked
  // even when the record will be a plain view that does not store it.
  auto corner = [&](int16_t i, FDMPOINT omitted) {
    if (args_->IsMissing(i)) return omitted;
    FDMPOINT at{};
    if (!ReadPointArgument(i, &at)) Raise(kErrBadArgument);
    if (!document_->IsInsideDocumentArea(at)) Raise(kAssistErrOutside);
    return at;
  };
  const FDMPOINT first = corner(5, {visible.left, visible.top});
  const FDMPOINT second = corner(6, {visible.right, visible.bottom});

  std::array<uint8_t, ViewObjectRecord::kBytes> record{};
  int32_t index = -1;
  const bool replacing = document_->FindViewObjectByName(record.data(), &index, name.c_str()) != 0;
  if (replacing && !AskGoOn(kReplaceQuestion)) return;
  // Also clears a replaced record, so that the area not written below is 0 and the name is
  // followed by NULs.
  record.fill(0);
  uint8_t* r = record.data();
  PutName(r + ViewObjectRecord::kName, name);
  shared::PutI16LE(r + ViewObjectRecord::kRecallRegion, recallRegion);
  shared::PutI16LE(r + ViewObjectRecord::kRecallPlane, recallPlane);
  shared::PutI16LE(r + ViewObjectRecord::kRecallBackPage, recallBackPage);
  shared::PutI16LE(r + ViewObjectRecord::kIsInputRegion, isInputRegion);
  shared::PutI16LE(r + ViewObjectRecord::kPage, static_cast<int16_t>(page));
  // An input region keeps the two corners; a view keeps what the pane
  // shows, whatever corners were given.
  const uint32_t area =
      isInputRegion ? ViewObjectRecord::kInputRegion : ViewObjectRecord::kViewArea;
  const std::array<int32_t, 4> sides =
      isInputRegion
          ? std::array<int32_t, 4>{first.x, first.y, second.x, second.y}
          : std::array<int32_t, 4>{visible.left, visible.top, visible.right, visible.bottom};
  // Writes four i32 values in a row: bytes 16 to 31 for an input region, 0 to 15 for a view.
  for (size_t i = 0; i < sides.size(); ++i) shared::PutI32LE(r + area + 4 * i, sides[i]);
  // Zoom, planes and back pages are the pane's present ones, even when argument 4 names another
  // page; that argument affects only the stored page number.
  shared::PutI16LE(r + ViewObjectRecord::kZoom, pane->GetZoom());
  shared::PutU16LE(r + ViewObjectRecord::kInputPlanes, pane->GetInputPlaneMask());
  shared::PutU16LE(r + ViewObjectRecord::kViewPlanes, pane->GetViewPlaneMask());
  shared::PutU16LE(r + ViewObjectRecord::kSelectPlanes, pane->GetSelectPlanes());
  shared::PutU16LE(r + ViewObjectRecord::kBackPages, pane->GetViewBackPages());
  const int done = replacing ? document_->WriteViewObject(r, static_cast<uint32_t>(index))
                             : document_->AddViewObject(r);
  if (!done) Raise(kErrNoTarget);
}

// 717: applies a saved view to the active pane.
void CMacroCommandSet::RecallViewObject() {
  CEditPane* pane = RequireTargetPane();
  const std::u16string name = ReadTableName(ViewObjectRecord::kNameUnits);
  std::array<uint8_t, ViewObjectRecord::kBytes> record{};
  int32_t index = -1;
  if (!document_->FindViewObjectByName(record.data(), &index, name.c_str())) {
    Raise(kAssistErrUnknownView);
  }
  // v starts as the flag saved in the record, so an omitted argument keeps the saved choice. A
  // given one counts for this call only, since the record is not written back.
  auto flag = [&](int16_t i, uint32_t offset) {
    int16_t v = shared::ReadI16LE(record.data() + offset);
    if (!args_->IsMissing(i) && !args_->GetShortInRange(i, &v, 0, 1)) Raise(kErrBadArgument);
    return v;
  };
  const int16_t recallRegion = flag(1, ViewObjectRecord::kRecallRegion);
  const int16_t recallPlane = flag(2, ViewObjectRecord::kRecallPlane);
  const int16_t recallBackPage = flag(3, ViewObjectRecord::kRecallBackPage);
  const int16_t fitRegion = flag(4, ViewObjectRecord::kIsInputRegion);
  // The pane looks the view up again by name; the record read above only proves that the view
  // exists and supplies the flags.
  if (!pane->ViewJump(name.c_str(), recallRegion, recallPlane, recallBackPage, fitRegion)) {
    Raise(kAssistErrUnknownView);
  }
  UpdateAllPaneWindowsIfAuto();
}

// 167: deletes a saved view.
void CMacroCommandSet::DeleteViewObject() {
  const std::u16string name = ReadTableName(ViewObjectRecord::kNameUnits);
  std::array<uint8_t, ViewObjectRecord::kBytes> record{};
  int32_t index = -1;
  if (!document_->FindViewObjectByName(record.data(), &index, name.c_str())) {
    Raise(kAssistErrUnknownView);
  }
  // The index comes straight from the lookup, with nothing in between that could move the table's
  // entries.
  document_->DeleteViewObject(static_cast<uint32_t>(index));
}
