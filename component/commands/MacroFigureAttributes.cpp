// The attributes held in a figure data value: dot attributes of points and
// point sets, line attributes of the line kinds, fill attributes of fills.
// A setting command changes a copy of the value's record and answers a new
// value, so the macro's own value never changes and no page is touched; a
// query reports the attributes in the order of its twin's parameters.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "shell/DravDoc.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "objectmodel/attributes/Interior.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/attributes/UserPattern.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "win/Gdi.h"

namespace {

using shared::FigureKind;

// ReadAttributeFigure raises this when the figure data can be read but its kind fails the
// command's test.
constexpr int32_t kErrKindNotTaken = 0x2020CF9;
// Raised by the queries when result_ answers number 0 for a user line style or user pattern. Zero
// can't be passed on, because adding the base would give 99 or 999, and the setters refuse both.
constexpr int32_t kErrCannotNumber = 0x2020ECD;

// The queries pass these setter numbers to GetParameters, so each one reports through the
// parameter list of its twin.
constexpr int16_t kSetPointAttributes = 141;
constexpr int16_t kSetLineAttributes = 143;
constexpr int16_t kSetFillAttributes = 142;

constexpr size_t kPlaneAt = 0;
constexpr uint16_t kLowStyleBits = figures::kStyleLineMask;
// Millimetres for weight indexes 1 to 4. GetLineAttributes finds them again by exact comparison,
// which works because index 2, for example, is stored as 0.2 * 40 = 8 units and 8 / 40.0 gives the
// same double as 0.2. A new preset must survive that round trip, or it will be reported as a
// custom weight.
constexpr double kFigureWeightPresets[] = {0.0, 0.2, 0.4, 0.8};
// The weight index meaning that the width comes from the millimetre argument instead of the preset
// table.
constexpr int16_t kFigureWeightGiven = 5;
// Weights are stored as whole units in a 16-bit field. The largest accepted width of 100 mm
// becomes 4000, so the cast to uint16_t can't overflow.
constexpr double kDocumentUnitsPerMm = 40.0;
constexpr double kMostFigureWeight = 100.0;
// User line styles are numbered from just above this base: 100 is user style 1. Numbers from 6 up
// to the base are refused.
constexpr int16_t kFigureUserStyleBase = 99;
// User patterns are numbered from just above this base: 1000 is user pattern 1. Numbers from 91 up
// to the base are refused.
constexpr int16_t kFigureUserPatternBase = 999;
constexpr int16_t kFigureLastPattern = 90;
// The line style item that marks a line as not drawn. It is recognised by comparing all its bytes,
// so the value written and the value tested must stay the same.
constexpr uint8_t kNoLine[figures::kUserLineStyleBytes] = {1, 0, 0, 0, 0, 0};
constexpr uint16_t kFillOptionBit = 0x0001;

bool IsLineKind(FigureKind kind) {
  return kind == FigureKind::Line || kind == FigureKind::Polyline || kind == FigureKind::Circle ||
         kind == FigureKind::FreeCurve || kind == FigureKind::Bezier;
}

bool IsPointKind(FigureKind kind) {
  return kind == FigureKind::Point || kind == FigureKind::PointSet;
}

bool HasNoLineItem(const uint8_t* item) {
  // A null item, from a record without a line style block, counts as a drawn line. Callers rely on
  // this and pass the result of GetLineStyleData straight in.
  return item && std::equal(std::begin(kNoLine), std::end(kNoLine), item);
}

// Plane letters argument i as a mask; false for an argument given as
// anything but a text, or a text holding other characters.
bool ReadPlaneLettersArgument(IMacroCommandArgs* args, int16_t i, uint16_t* mask) {
  // The type is tested first, so GetString runs only on a text argument. When it isn't a text the
  // mask keeps the caller's value.
  return args->GetType(i) == kMacroArgString && ParsePlaneLetters(mask, args->GetString(i));
}

// The plane letters of a record's plane byte; a byte that names no bit of
// a plane mask is refused (0x2020BE9).
std::u16string RecordPlaneLetters(const uint8_t* record) {
  const int plane = record[kPlaneAt];
  std::u16string planes;
  // The range test comes first because PlaneMaskFromNumber should get only a number that
  // IsMaskPlane accepts.
  if (!shared::IsMaskPlane(plane) || !FormatPlaneLetters(PlaneMaskFromNumber(plane), &planes)) {
    ThrowDocumentError(static_cast<shared::DocumentErrorCode>(CMacroCommandSet::kErrBadArgument));
  }
  return planes;
}

void PutStyleBits(uint8_t* record, uint16_t low) {
  // Replaces only the bits under the style mask. The other bits of the style word keep their
  // values.
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  shared::PutU16LE(record + figures::kStyleAt,
                   static_cast<uint16_t>((style & ~kLowStyleBits) | (low & kLowStyleBits)));
}

}  // namespace

namespace {

// The record of figure data argument 0 of one of the kinds (0x2020BEC
// missing, 0x2020BE9 unreadable, 0x2020CF9 another kind).
template <class Test>
std::vector<uint8_t> ReadAttributeFigure(const CMacroCommandSet& commands, Test isTaken) {
  // Any figure kind is accepted at this step, so that a readable figure of the wrong kind gets its
  // own error code instead of the one for unreadable data.
  std::vector<uint8_t> record = commands.ReadFigureArgOfKind(CMacroCommandSet::kAnyFigureKind);
  if (!isTaken(figures::RecordKindOf(record.data()))) {
    ThrowDocumentError(static_cast<shared::DocumentErrorCode>(kErrKindNotTaken));
  }
  return record;
}

}  // namespace

// 141.
void CMacroCommandSet::SetPointAttributes() {
  std::vector<uint8_t> record = ReadAttributeFigure(*this, IsPointKind);
  // Zero stands for "not given" in both variables, which works because their accepted ranges start
  // at 1.
  int16_t style = 0;
  int16_t size = 0;
  if ((!args_->IsMissing(1) && !args_->GetShortInRange(1, &style, 1, 9)) ||
      (!args_->IsMissing(2) && !args_->GetShortInRange(2, &size, 1, 4))) {
    Raise(kErrBadArgument);
  }
  // The letters are parsed before the record is touched. The mask is used further down only if
  // argument 4 is present, so its initial 0 isn't written as a plane.
  uint16_t mask = 0;
  if (!args_->IsMissing(4) && !ReadPlaneLettersArgument(args_, 4, &mask)) {
    Raise(kErrBadArgument);
  }
  uint8_t* r = record.data();
  // Arguments count from 1 and the record from 0: style 9 is stored as 8 and size 4 as 3.
  // GetPointAttributes adds the 1 back.
  if (style) PutStyleBits(r, static_cast<uint16_t>(style - 1));
  if (size) shared::PutU16LE(r + figures::kWeightAt, static_cast<uint16_t>(size - 1));
  if (!args_->IsMissing(3)) shared::PutU32LE(r + figures::kColourAt, args_->GetColor(3));
  if (!args_->IsMissing(4)) r[kPlaneAt] = static_cast<uint8_t>(PlaneNumberFromMask(mask));
  // The new value is built from the edited copy once all fields are in place.
  ScriptObjectRef value(NewFigureData(r));
  result_->SetObject(value.get());
}

// 335.
void CMacroCommandSet::GetPointAttributes() {
  const std::vector<uint8_t> record = ReadAttributeFigure(*this, IsPointKind);
  const uint8_t* r = record.data();
  // Worked out before any parameter is set, so a record with a bad plane byte raises its error
  // without leaving some parameters already filled.
  const std::u16string planes = RecordPlaneLetters(r);
  ParametersRef parameters(args_->GetParameters(kSetPointAttributes));
  // Result positions start at 0, but the setter's parameter 0 is the figure itself, so position n
  // is paired with parameter n + 1.
  auto at = [&](int16_t i) { return ParameterOf(parameters.get(), i); };
  const uint16_t style = shared::ReadU16LE(r + figures::kStyleAt) & kLowStyleBits;
  result_->SetArgShort(static_cast<int16_t>(style + 1), 0, at(1));
  result_->SetArgShort(static_cast<int16_t>(shared::ReadU16LE(r + figures::kWeightAt) + 1), 1,
                       at(2));
  result_->SetArgColor(shared::ReadI32LE(r + figures::kColourAt), 2, at(3));
  result_->SetArgString(planes, 3, at(4));
}

// 143.
void CMacroCommandSet::SetLineAttributes() {
  std::vector<uint8_t> record = ReadAttributeFigure(*this, IsLineKind);
  // Every argument is checked before the copy changes.
  const bool styleGiven = !args_->IsMissing(1);
  // Style 0 is a real value here, meaning no line, so styleGiven has to record separately whether
  // the argument was present.
  const int16_t style = styleGiven ? args_->GetShort(1) : 0;
  // Accepts 0, 1 to 5 and anything above 99. Negative numbers and 6 to 99 are refused.
  if (styleGiven && style != 0 && !(style >= 1 && style <= 5) && style <= kFigureUserStyleBase) {
    Raise(kErrBadArgument);
  }
  uint8_t item[figures::kUserLineStyleBytes] = {};
  // Starts as the no-line item, so style 0 needs no further work. A user style replaces it, with
  // 100 reading user style 1.
  std::copy(std::begin(kNoLine), std::end(kNoLine), item);
  if (styleGiven && style > kFigureUserStyleBase) {
    ReadUserLineStyle(style - kFigureUserStyleBase, item);
  }
  int16_t index = 0;
  if (!args_->IsMissing(2) && !args_->GetShortInRange(2, &index, 1, kFigureWeightGiven)) {
    Raise(kErrBadArgument);
  }
  double millimetres = 0;
  // Index 5 without a width takes the default custom weight. A width that is given must lie within
  // 0 to 100 mm even when the index selects a preset and the width isn't used.
  if (index == kFigureWeightGiven && args_->IsMissing(3)) {
    millimetres = DefaultCustomWeight();
  } else if (!args_->IsMissing(3) &&
             !args_->GetDoubleInRange(3, &millimetres, 0, kMostFigureWeight)) {
    Raise(kErrBadArgument);
  }
  uint16_t mask = 0;
  if (!args_->IsMissing(5) && !ReadPlaneLettersArgument(args_, 5, &mask)) {
    Raise(kErrBadArgument);
  }

  uint8_t* r = record.data();
  if (styleGiven) {
    if (style >= 1 && style <= 5) {
      // An item in the record takes precedence over the style bits when GetLineAttributes reads
      // them, so it must go before a built-in style can show.
      RemoveUserLineStyleBlock(r);
      PutStyleBits(r, static_cast<uint16_t>(style - 1));
    } else {
      // Written over an item the record has, added when it has none.
      PutUserLineStyleBlock(r, item);
      // User styles also set the style bits: 100 gives 99 % 128 = 99 and 129 gives 0, each cut to
      // the style mask by PutStyleBits. Style 0 leaves these bits alone.
      if (style > kFigureUserStyleBase) PutStyleBits(r, static_cast<uint16_t>((style - 1) % 128));
    }
  }
  // Without argument 2 the weight stays as it was, even if a width was passed in argument 3.
  if (index) {
    const double weight =
        index < kFigureWeightGiven ? kFigureWeightPresets[index - 1] : millimetres;
    // The cast drops the fraction: 0.33 mm is 13.2 units, stored as 13, and is reported back as
    // 0.325 mm.
    shared::PutU16LE(r + figures::kWeightAt, static_cast<uint16_t>(weight * kDocumentUnitsPerMm));
  }
  if (!args_->IsMissing(4)) shared::PutU32LE(r + figures::kColourAt, args_->GetColor(4));
  if (!args_->IsMissing(5)) r[kPlaneAt] = static_cast<uint8_t>(PlaneNumberFromMask(mask));
  ScriptObjectRef value(NewFigureData(r));
  result_->SetObject(value.get());
}

// 337.
void CMacroCommandSet::GetLineAttributes() {
  std::vector<uint8_t> record = ReadAttributeFigure(*this, IsLineKind);
  uint8_t* r = record.data();
  int16_t style =
      static_cast<int16_t>((shared::ReadU16LE(r + figures::kStyleAt) & kLowStyleBits) + 1);
  // An attached item overrides the style bits read above. The no-line item is reported as 0 and
  // any other item as 99 plus its user style number.
  if (const uint8_t* item = FigureRecordTool::GetLineStyleData(r)) {
    if (HasNoLineItem(item)) {
      style = 0;
    } else {
      const int16_t number = result_->UserLineStyleNumber(item);
      if (number == 0) Raise(kErrCannotNumber);
      style = static_cast<int16_t>(number + kFigureUserStyleBase);
    }
  }
  const double weight = shared::ReadU16LE(r + figures::kWeightAt) / kDocumentUnitsPerMm;
  // An exact comparison is enough here, because the stored whole units divided by 40 give the same
  // doubles as the table entries.
  const auto preset =
      std::find(std::begin(kFigureWeightPresets), std::end(kFigureWeightPresets), weight);
  const bool isPreset = preset != std::end(kFigureWeightPresets);
  const std::u16string planes = RecordPlaneLetters(r);
  ParametersRef parameters(args_->GetParameters(kSetLineAttributes));
  auto at = [&](int16_t i) { return ParameterOf(parameters.get(), i); };
  result_->SetArgShort(style, 0, at(1));
  result_->SetArgShort(isPreset
                           ? static_cast<int16_t>(preset - std::begin(kFigureWeightPresets) + 1)
                           : kFigureWeightGiven,
                       1, at(2));
  // For a preset the width is reported as 0, since the index already tells it. For index 5 it
  // holds the actual millimetres.
  result_->SetArgDouble(isPreset ? 0.0 : weight, 2, at(3));
  result_->SetArgColor(shared::ReadI32LE(r + figures::kColourAt), 3, at(4));
  result_->SetArgString(planes, 4, at(5));
}

// 142.
void CMacroCommandSet::SetFillAttributes() {
  std::vector<uint8_t> record =
      ReadAttributeFigure(*this, [](FigureKind kind) { return kind == FigureKind::Fill; });
  // An explicit 0 is refused like any other number outside 1 to 90 and not above 999. The 0 set
  // for a missing argument isn't used, since later code tests IsMissing again.
  const int16_t pattern = args_->IsMissing(1) ? 0 : args_->GetShort(1);
  if (!args_->IsMissing(1) && !(pattern >= 1 && pattern <= kFigureLastPattern) &&
      pattern <= kFigureUserPatternBase) {
    Raise(kErrBadArgument);
  }
  // Each start value lies outside its argument's accepted range and so means "not given": 0 for
  // option, which takes 1 or 2, and -1 for the others, where 0 is meaningful.
  int16_t option = 0;
  int16_t outline = -1;
  int16_t gradationOn = -1;
  int32_t source = -1;
  if ((!args_->IsMissing(3) && !args_->GetShortInRange(3, &option, 1, 2)) ||
      (!args_->IsMissing(4) && !args_->GetShortInRange(4, &outline, 0, 1)) ||
      (!args_->IsMissing(5) && !args_->GetShortInRange(5, &gradationOn, 0, 1))) {
    Raise(kErrBadArgument);
  }
  if (!args_->IsMissing(6)) {
    source = args_->GetLong(6);
    if (source < 0) Raise(kErrBadArgument);
  }
  if (!args_->IsMissing(8)) args_->GetLong(8);
  uint16_t mask = 0;
  if (!args_->IsMissing(9) && !ReadPlaneLettersArgument(args_, 9, &mask)) {
    Raise(kErrBadArgument);
  }

  // The record is loaded into a fill figure because outlines, pattern blocks and gradations are
  // changed through that object's methods, not by writing bytes directly.
  std::unique_ptr<CFigureObject> object =
      CreateFigureObject(document_, static_cast<int>(FigureKind::Fill), 0, 0);
  auto* fill = dynamic_cast<CFillFigure*>(object.get());
  const uint32_t length = figures::RecordByteSize(document_->GetStore(), record.data());
  // The length must be checked before the memcpy. Zero or more than kMaxFillBytes is refused, as
  // is a created object that isn't a fill.
  if (!fill || length == 0 || length > CFillFigure::kMaxFillBytes) Raise(kErrBadArgument);
  std::memcpy(fill->GetRecord(), record.data(), length);
  uint8_t* r = fill->GetRecord();
  if (!args_->IsMissing(2)) shared::PutU32LE(r + figures::kFillColourAt, args_->GetColor(2));
  if (!args_->IsMissing(7)) shared::PutU32LE(r + figures::kFillSecondColourAt, args_->GetColor(7));
  if (option) {
    const uint16_t flags = shared::ReadU16LE(r + figures::kFillFlagsAt);
    // Option 1 clears the bit and option 2 sets it, while the other flags stay.
    shared::PutU16LE(r + figures::kFillFlagsAt,
                     static_cast<uint16_t>((flags & ~kFillOptionBit) | (option - 1)));
  }
  if (!args_->IsMissing(9)) r[kPlaneAt] = static_cast<uint8_t>(PlaneNumberFromMask(mask));

  if (outline != -1) {
    const CBorder* border = document_->GetBorder(1);
    std::vector<uint8_t> element(CFillFigure::kMaxFillBytes);
    // Each outline is copied out, changed in the copy and spliced back. The record pointer is
    // fetched again after each splice, so later writes go to the record the fill holds by then.
    for (int i = 0; i < fill->GetOutlineCount(); ++i) {
      if (!fill->CopyOutline(i, element.data())) Raise(kErrBadArgument);
      uint8_t* e = element.data();
      const uint8_t* item = FigureRecordTool::GetLineStyleData(e);
      if (outline == 0) {
        // Hiding an outline attaches the no-line item and leaves its style bits as they are.
        PutUserLineStyleBlock(e, kNoLine);
      } else if (item) {
        if (HasNoLineItem(item)) RemoveUserLineStyleBlock(e);
        if (border->m_lineStyle == CBorder::kUserLineStyle) {
          PutStyleBits(e, 0);
          PutUserLineStyleBlock(e, border->m_userLineStyle);
        } else if (border->m_lineStyle >= 1 && border->m_lineStyle <= 5) {
          PutStyleBits(e, static_cast<uint16_t>(border->m_lineStyle - 1));
        }
      }
      if (!fill->SpliceOutline(i, e)) Raise(kErrBadArgument);
      r = fill->GetRecord();
    }
  }

  // Returns the fill to a state without attached blocks or gradation. Flag and gradation code are
  // cleared with the blocks, so the record doesn't announce a gradation whose data is gone. r is
  // captured by reference and points at the current record afterwards.
  auto dropBlocks = [&] {
    fill->RemoveAttachedBlocks();
    r = fill->GetRecord();
    shared::PutU16LE(r + figures::kFillFlagsAt,
                     static_cast<uint16_t>(shared::ReadU16LE(r + figures::kFillFlagsAt) &
                                           ~figures::kFillGradation));
    r[figures::kFillGradationCodeAt] = 0;
  };
  if (!args_->IsMissing(1)) {
    dropBlocks();
    if (pattern <= kFigureLastPattern) {
      // Built-in patterns are stored from 0, so pattern 90 becomes index 89. An extra count of 0
      // is what tells GetFillAttributes to read this index.
      r[figures::kFillPatternIndexAt] = static_cast<uint8_t>(pattern - 1);
      r[figures::kFillExtraCountAt] = 0;
      shared::PutU16LE(r + figures::kFillPatternWordAt, 0);
    } else {
      ScriptObjectRef user(
          args_->GetUserPattern(static_cast<int16_t>(pattern - kFigureUserPatternBase)));
      if (!user) Raise(kErrBadArgument);
      const UserPatternBitmaps bitmaps = ReadUserPatternBitmaps(user.get());
      std::vector<uint8_t> blocks;
      int count = 0;
      for (int k = 0; k < CUserPattern::kSizeCount; ++k) {
        // Only sizes whose bit is set in the mask are packed. Each block is the size byte twice,
        // then the bitmap, the layout GetFillAttributes walks when it reads the pattern back.
        if (!(bitmaps.mask & (1 << k))) continue;
        const auto size = static_cast<uint8_t>(CUserPattern::kSizes[k]);
        blocks.push_back(size);
        blocks.push_back(size);
        blocks.insert(blocks.end(), bitmaps.bitmaps[k].begin(), bitmaps.bitmaps[k].end());
        ++count;
      }
      if (count > 0 && !fill->AttachPatternBlocks(count, static_cast<int>(blocks.size()),
                                                  bitmaps.mask, blocks.data())) {
        Raise(kErrNoTarget);
      }
    }
  }

  if (gradationOn == 1) {
    // Read after the pattern step, which clears the flag. An existing gradation is therefore kept
    // only if the call gave neither a pattern nor a source.
    const bool hasGradation =
        shared::ReadU16LE(r + figures::kFillFlagsAt) & figures::kFillGradation;
    if (!hasGradation || source >= 0) dropBlocks();
    if (source >= 0) {
      CInterior* interior = document_->GetInterior();
      if (!interior) Raise(kErrNoTarget);
      HeldObject<CGradation> applied(CreateGradationObject(document_));
      // Source 0 uses the gradation of the document's interior as it is. A higher number starts
      // from the same copy, then replaces type, centre and slant angle with the stored user
      // gradation, whose type must be 1 to 5.
      applied->CopyFrom(&interior->Gradation());
      if (source > 0) {
        int16_t values[4] = {};
        if (!ReadUserGradation(source, values)) Raise(kErrBadArgument);
        if (values[0] < 1 || values[0] > 5) Raise(kErrNoTarget);
        applied->m_gradationType = values[0];
        applied->m_centerX = values[1];
        applied->m_centerY = values[2];
        applied->m_slantAngle = values[3];
      }
      if (!fill->ApplyGradation(*applied)) Raise(kErrNoTarget);
    }
  } else if (gradationOn == 0 &&
             (shared::ReadU16LE(r + figures::kFillFlagsAt) & figures::kFillGradation)) {
    dropBlocks();
  }
  // Fetches the record from the fill once more, so the value is built from what it holds after the
  // last change.
  ScriptObjectRef value(NewFigureData(fill->GetRecord()));
  result_->SetObject(value.get());
}

// 336.
void CMacroCommandSet::GetFillAttributes() {
  std::vector<uint8_t> record =
      ReadAttributeFigure(*this, [](FigureKind kind) { return kind == FigureKind::Fill; });
  std::unique_ptr<CFigureObject> object =
      CreateFigureObject(document_, static_cast<int>(FigureKind::Fill), 0, 0);
  auto* fill = dynamic_cast<CFillFigure*>(object.get());
  const uint32_t length = figures::RecordByteSize(document_->GetStore(), record.data());
  // As in the setter, the length is checked before the copy, so an empty or oversized record isn't
  // loaded.
  if (!fill || length == 0 || length > CFillFigure::kMaxFillBytes) Raise(kErrBadArgument);
  std::memcpy(fill->GetRecord(), record.data(), length);
  uint8_t* r = fill->GetRecord();
  const uint16_t flags = shared::ReadU16LE(r + figures::kFillFlagsAt);
  const bool gradation = flags & figures::kFillGradation;
  const std::u16string planes = RecordPlaneLetters(r);

  ParametersRef parameters(args_->GetParameters(kSetFillAttributes));
  auto at = [&](int16_t i) { return ParameterOf(parameters.get(), i); };
  if (gradation) {
    // A gradation has no pattern number, so the pattern is reported as empty.
    result_->SetArgEmpty(0, at(1));
  } else if (r[figures::kFillExtraCountAt] == 0) {
    result_->SetArgShort(static_cast<int16_t>(r[figures::kFillPatternIndexAt] + 1), 0, at(1));
  } else {
    int count = 0;
    int blockBytes = 0;
    int sizeMask = 0;
    uint8_t blocks[CFillFigure::kPatternBufferBytes] = {};
    if (!fill->ExtractPatternBlocks(&count, &blockBytes, &sizeMask, blocks)) Raise(kErrNoTarget);
    HeldObject<CUserPattern> user(new CUserPattern);
    int place = 0;
    // Rebuilds a user pattern from the packed blocks so that result_ can number it. A size byte of
    // 8 means 8 * 8 / 8 = 8 bitmap bytes, so that block takes 10 in all. The walk stops at an
    // unknown size or at a block running past the data, since the start of the next block couldn't
    // be relied on.
    for (int k = 0; k < count && place + 2 <= blockBytes; ++k) {
      const int index = CUserPattern::SizeIndexOf(blocks[place]);
      const int bytes = blocks[place] * blocks[place] / 8;
      if (index < 0 || place + 2 + bytes > blockBytes) break;
      std::copy_n(blocks + place + 2, bytes, user->Bitmap(index).begin());
      user->m_flags = static_cast<uint16_t>(user->m_flags | (1 << index));
      place += 2 + bytes;
    }
    const int16_t number = result_->UserPatternNumber(user.get());
    if (number == 0) Raise(kErrCannotNumber);
    result_->SetArgShort(static_cast<int16_t>(number + kFigureUserPatternBase), 0, at(1));
  }
  // One outline with the no-line item is enough to report 0. A fill with no outlines reports 1.
  int16_t outlineOn = 1;
  std::vector<uint8_t> element(CFillFigure::kMaxFillBytes);
  for (int i = 0; i < fill->GetOutlineCount() && outlineOn; ++i) {
    if (fill->CopyOutline(i, element.data()) &&
        HasNoLineItem(FigureRecordTool::GetLineStyleData(element.data()))) {
      outlineOn = 0;
    }
  }
  result_->SetArgColor(shared::ReadI32LE(r + figures::kFillColourAt), 1, at(2));
  result_->SetArgShort(static_cast<int16_t>((flags & kFillOptionBit) + 1), 2, at(3));
  result_->SetArgShort(outlineOn, 3, at(4));
  result_->SetArgShort(gradation ? 1 : 0, 4, at(5));
  result_->SetArgEmpty(5, at(6));
  result_->SetArgColor(shared::ReadI32LE(r + figures::kFillSecondColourAt), 6, at(7));
  result_->SetArgEmpty(7, at(8));
  result_->SetArgString(planes, 8, at(9));
}
