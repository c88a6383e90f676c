// The measure-line figure commands: measure lines made from the points a
// macro gives, the change of the selected measure lines, the copy of a
// selected measure line's settings into a setup, and the length and area
// of the one selected figure.
//
// A new measure line takes the document's MLineSetup, is measured from its
// defining points, gets its labels placed (at the given label points, or
// beside what it measures) and is stored as one undo group. A label text
// the macro gives replaces the measured value.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "edit/ApplyMeasureSetupCommand.h"
#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "geometry/FigureMeasure.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "commands/MacroMeasureText.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"

namespace {

using figures::kCompositeSubtypeAt;
using figures::kMeasureAngle;
using figures::kMeasureArc;
using figures::kMeasureDiameter;
using figures::kMeasureDistance;
using figures::kMeasureLeader;
using figures::kMeasureLine;
using figures::kMeasureMaxPoints;
using figures::kMeasureParallelHorizontal;
using figures::kMeasureParallelOblique;
using figures::kMeasureParallelVertical;
using figures::kMeasureRadius;
using figures::kMeasureSerialHorizontal;
using figures::kMeasureSerialOblique;
using figures::kMeasureSerialVertical;
using figures::RecordKindOf;

// A label text holds at most 24 bytes in the system code page.
constexpr int kMeasureLabelLimit = 24;
constexpr int32_t kErrLabelTooLong = 0x2020D41;
// Length and area read the selected figure into this many bytes.
constexpr uint32_t kMeasuredFigureBytes = 6500;
// Bit 1 of the display-flag byte: a figure whose settings are not taken.
constexpr uint8_t kNoSettingsCopyBit = 0x02;
constexpr size_t kMeasureDisplayFlagsAt = 1;
// Draw-mode bits of the kind word, cleared on a stored measure line.
constexpr uint16_t kMeasureDrawModeBits = 0x0300;
// Two lines of a distance must be nearly parallel: a difference between
// 45 and 135 degrees is refused.
constexpr int32_t kNotParallelLow = 2880;
constexpr int32_t kNotParallelHigh = 8640;
// 2.14 fixed point of the store's trigonometry.
constexpr int64_t kMeasureFixedOne = 16384;
// Labels placed without a label point sit this far from what they measure.
constexpr int32_t kLabelDistance = 1000;
// The label parts and placement modes of a measure line's input.
constexpr int kLabelPart1 = 1;
constexpr int kLabelPart2 = 2;
constexpr int kLabelModeFree = 0;
constexpr int kLabelModeAlong = 4;
constexpr int kLabelModeOffset = 8;
// Sizes of measured circles in document units stay below 16 bits.
constexpr double kMeasureSizeLimit = 32768;
constexpr int kMaxChainPoints = kMeasureMaxPoints;
// The angle and distance commands: the label text argument, and the
// definition points that hold where each line was picked.
constexpr int16_t kFourPointTextArg = 5;
constexpr int kLineAPickedAt = 6;
constexpr int kLineBPickedAt = 7;
// The circle, leader and arc commands' label text arguments.
constexpr int16_t kCircleTextArg = 3;
constexpr int16_t kLeaderTextArg = 2;
constexpr int16_t kArcTextArg = 3;
// The option argument of the chains and the leader: a chain's 0 drops the
// extension lines, a leader's 1 leads its label out with a drag line.
constexpr int16_t kMeasureOptionArg = 3;
// A leader made from one point has no length to measure: its label is
// the given text alone (Style 2).
constexpr uint8_t kLeaderWithoutValue = 2;

// Argument 62's keep markers.
constexpr uint8_t kMeasureKeepByte = 255;
constexpr int32_t kMeasureKeepLength = -1;

FDMPOINT MeasureMidpoint(FDMPOINT a, FDMPOINT b) { return {a.x / 2 + b.x / 2, a.y / 2 + b.y / 2}; }

bool SameMeasurePoint(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

// The point d units from p at angle (1/64 degree).
FDMPOINT MoveMeasureAlong(FDMPOINT p, int64_t d, int32_t angle) {
  return {static_cast<int32_t>(p.x + d * FdmCos(angle) / kMeasureFixedOne),
          static_cast<int32_t>(p.y + d * FdmSin(angle) / kMeasureFixedOne)};
}

bool IsSerialOrParallelHorizontal(uint8_t type) {
  return type == kMeasureSerialHorizontal || type == kMeasureParallelHorizontal;
}
bool IsSerialOrParallelVertical(uint8_t type) {
  return type == kMeasureSerialVertical || type == kMeasureParallelVertical;
}
bool IsFromCommonBase(uint8_t type) {
  return type >= kMeasureParallelHorizontal && type <= kMeasureParallelOblique;
}

void PlaceLabelParts(CMeasureLineFigure* figure, FDMPOINT p, int mode) {
  figure->SetInputPoint(kLabelPart1, mode, p.x, p.y);
  figure->SetInputPoint(kLabelPart2, mode, p.x, p.y);
}

// Where a label goes without a label point: beside the newest segment
// (from..to) of a chain, or by the kind for the others.
FDMPOINT DefaultChainLabel(uint8_t type, FDMPOINT from, FDMPOINT to) {
  const FDMPOINT mid = MeasureMidpoint(from, to);
  if (IsSerialOrParallelVertical(type)) return {from.x / 2 + to.x / 2 + kLabelDistance, mid.y};
  if (IsSerialOrParallelHorizontal(type)) return {mid.x, mid.y - kLabelDistance};
  const int32_t base = (FdmVectorAngle(&from, &to) + shared::kThreeQuarterTurn) % shared::kFullTurn;
  return MoveMeasureAlong(mid, kLabelDistance,
                          (base + shared::kThreeQuarterTurn) % shared::kFullTurn);
}

// A chain's newest label placed without a label point. The oblique kinds
// offset every dimension line of a serial chain the way the first one is,
// so only the first segment (and each line of a stack) places its line;
// the label is centred on it. The others place the line through the point.
void PlaceChainLabel(CMeasureLineFigure* figure, uint8_t type, int pointCount, FDMPOINT at) {
  const bool oblique = type == kMeasureSerialOblique || type == kMeasureParallelOblique;
  if (!oblique || pointCount == 2 || type == kMeasureParallelOblique) {
    figure->SetInputPoint(kLabelPart1, kLabelModeFree, at.x, at.y);
  }
  if (oblique) figure->SetInputPoint(kLabelPart2, kLabelModeAlong, at.x, at.y);
}

}  // namespace

std::unique_ptr<CMeasureLineFigure> CMacroCommandSet::NewMeasureLine(uint8_t type) const {
  auto figure = std::make_unique<CMeasureLineFigure>();
  figure->SetDocument(document_);
  figure->ApplySetup(*RequireMeasureSetup(false), true);
  figure->SetKind(type);
  return figure;
}

void CMacroCommandSet::ReadMeasureLabelText(int16_t i, CMeasureLineFigure* figure,
                                            int segment) const {
  if (args_->IsMissing(i)) return;
  const std::string text = ReadMeasureText(args_->GetString(i), kMeasureLabelLimit);
  figure->SetLabelText(segment, text.c_str());
}

void CMacroCommandSet::StoreMeasureLine(CMeasureLineFigure* figure) {
  CEditPane* pane = RequireTargetPane();
  if (!figure->Build()) Raise(kErrBadArgument);
  figure->StoreSettings();
  uint8_t* record = figure->GetRecord();
  if (drawOnly_ != 1) {
    const uint16_t kindWord = shared::ReadU16LE(record + macro_record::kKindWordAt);
    shared::PutU16LE(record + macro_record::kKindWordAt,
                     static_cast<uint16_t>(kindWord & ~kMeasureDrawModeBits));
    record[kCompositeSubtypeAt] = kMeasureLine;
  }
  SetInputPlane(figure, pane);
  if (const int32_t code = StoreNewFigure(figure, pane)) Raise(code);
}

// 500 (angle) and 503 (distance): arguments 2 and 3 are line A, 0 and 1
// line B, 4 the label point and 5 the label text.
void CMacroCommandSet::CreateFourPointMeasureLine(uint8_t type) {
  for (int16_t i = 0; i < 4; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  FDMPOINT given[4];
  for (int16_t i = 0; i < 4; ++i) {
    if (!ReadPointArgument(i, &given[i])) return;
  }
  const FDMPOINT a0 = given[2], a1 = given[3], b0 = given[0], b1 = given[1];
  if (SameMeasurePoint(a0, a1) || SameMeasurePoint(b0, b1)) Raise(kErrBadArgument);
  if (type == kMeasureDistance) {
    const int32_t u = FdmVectorAngle(&a0, &a1);
    const int32_t v = FdmVectorAngle(&b0, &b1);
    const int32_t d =
        std::min(v - u + shared::kFullTurn, u + shared::kFullTurn - v) % shared::kHalfTurn;
    if (d > kNotParallelLow && d < kNotParallelHigh) Raise(kErrBadArgument);
  }
  FDMPOINT label{};
  const bool labelGiven = !args_->IsMissing(4);
  if (labelGiven && !ReadPointArgument(4, &label)) return;
  std::unique_ptr<CMeasureLineFigure> figure = NewMeasureLine(type);
  const FDMPOINT defining[] = {a0, a1, b0, b1};
  for (int k = 0; k < 4; ++k) figure->SetPoint(k, defining[k]);
  // Each line counts as picked at its middle: measuring takes the end of
  // each line on that side of where they meet.
  figure->SetPoint(kLineAPickedAt, MeasureMidpoint(a0, a1));
  figure->SetPoint(kLineBPickedAt, MeasureMidpoint(b0, b1));
  figure->SetPointCount(4);
  figure->SetCustomText(!args_->IsMissing(kFourPointTextArg));
  figure->ComputeValue(b1);
  if (labelGiven) {
    PlaceLabelParts(figure.get(), label, kLabelModeFree);
  } else if (type == kMeasureDistance) {
    PlaceLabelParts(figure.get(), MeasureMidpoint(b0, b1), kLabelModeAlong);
  } else {
    const FDMPOINT centroid{(a0.x / 4 + a1.x / 4 + b0.x / 4 + b1.x / 4),
                            (a0.y / 4 + a1.y / 4 + b0.y / 4 + b1.y / 4)};
    PlaceLabelParts(figure.get(), centroid, kLabelModeFree);
  }
  ReadMeasureLabelText(kFourPointTextArg, figure.get(), 0);
  StoreMeasureLine(figure.get());
}

void CMacroCommandSet::CreateAngleMeasureLine() { CreateFourPointMeasureLine(kMeasureAngle); }

void CMacroCommandSet::CreateDistanceMeasureLine() { CreateFourPointMeasureLine(kMeasureDistance); }

// 502 (diameter) and 510 (radius): argument 0 the centre, 1 the size in
// millimetres, 2 the label point (the centre when omitted), 3 the label
// text; 502's argument 4 a half (0) or full (1) circle.
void CMacroCommandSet::CreateCircleMeasureLine(uint8_t type) {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  FDMPOINT centre{};
  if (!ReadPointArgument(0, &centre)) return;
  // The size is kept in 16 bits: one that does not fit is refused rather
  // than wrapped into another size.
  const double units = args_->GetDouble(1) * shared::kUnitsPerMillimetre;
  if (!(units >= 1 && units < kMeasureSizeLimit)) Raise(kErrBadArgument);
  const auto size = static_cast<int32_t>(units);
  int16_t whole = 1;
  if (type == kMeasureDiameter) {
    whole = args_->GetShort(4);
    if (whole != 0 && whole != 1) Raise(kErrBadArgument);
  }
  FDMPOINT label = centre;
  if (!args_->IsMissing(2) && !ReadPointArgument(2, &label)) return;
  std::unique_ptr<CMeasureLineFigure> figure = NewMeasureLine(type);
  const int32_t value = type == kMeasureDiameter ? size / 2 : size;
  figure->SetPoint(0, centre);
  figure->SetPoint(1, {value, value});
  figure->SetPointCount(1);
  figure->SetCustomText(!args_->IsMissing(kCircleTextArg));
  figure->ComputeValue(centre);
  PlaceLabelParts(figure.get(), label, kLabelModeFree);
  if (whole == 0) {
    // A half circle, turned a quarter back from where the label points.
    figure->SetMeasuredArc(
        0, shared::kHalfTurn,
        static_cast<uint16_t>((figure->Data().segmentAngle[0] + shared::kThreeQuarterTurn) %
                              shared::kFullTurn));
  } else {
    figure->SetMeasuredArc(0, shared::kFullTurn, 0);
  }
  ReadMeasureLabelText(kCircleTextArg, figure.get(), 0);
  StoreMeasureLine(figure.get());
}

void CMacroCommandSet::CreateDiameterMeasureLine() { CreateCircleMeasureLine(kMeasureDiameter); }

void CMacroCommandSet::CreateRadiusMeasureLine() { CreateCircleMeasureLine(kMeasureRadius); }

// 504, 516, 508, 505, 517, 509: argument 0 the points (2 to 10 used), 1
// the label points, 2 the label texts (one per segment), 3 an option 0 or
// 1.
void CMacroCommandSet::CreateChainMeasureLine(uint8_t type) {
  std::vector<FDMPOINT> points = ReadPointArray(0, 2, INT16_MAX);
  const int16_t option = args_->GetShort(kMeasureOptionArg);
  if (option != 0 && option != 1) Raise(kErrBadArgument);
  if (points.size() > kMaxChainPoints) points.resize(kMaxChainPoints);
  const int count = static_cast<int>(points.size());
  const int segments = count - 1;

  std::vector<FDMPOINT> labels;
  if (!args_->IsMissing(1) && args_->GetCount(1) == segments) {
    for (int16_t j = 0; j < segments; ++j) {
      CoordinateInput input{};
      if (!ReadPointElement(args_, 1, j, &input)) Raise(kErrBadArgument);
      labels.push_back(document_->CoordinateRecordToPoint(input));
    }
  }
  std::vector<std::string> texts;
  if (!args_->IsMissing(2) && args_->GetCount(2) == segments) {
    for (int16_t j = 0; j < segments; ++j) {
      if (args_->GetStringElementLength(2, j) > kMeasureLabelLimit) {
        Raise(kErrLabelTooLong);
      }
      std::u16string element(kMeasureLabelLimit + 1, u'\0');
      args_->CopyStringElement(2, j, element.data(), kMeasureLabelLimit);
      texts.push_back(ReadMeasureText(element.c_str(), kMeasureLabelLimit));
    }
  }

  std::unique_ptr<CMeasureLineFigure> figure = NewMeasureLine(type);
  for (int k = 0; k < count; ++k) figure->SetPoint(k, points[k]);
  figure->SetPointCount(2);
  figure->SetCustomText(!texts.empty());
  if (!args_->IsMissing(kMeasureOptionArg)) {
    figure->SetAdditionalLinePresence(option == 0 ? 1 : 0);
  }
  figure->ComputeValue(points.back());
  // The labels go one segment after the other: the point count grows by
  // one for each, and the newest segment's label is placed.
  for (int s = 0; s < segments; ++s) {
    figure->SetPointCount(s + 2);
    if (labels.empty()) {
      const FDMPOINT at = s == 0 ? DefaultChainLabel(type, points[0], points[1])
                                 : FDMPOINT{figure->Data().labelX[0], figure->Data().labelY[0]};
      PlaceChainLabel(figure.get(), type, s + 2, at);
    } else if (s == 0 || IsFromCommonBase(type)) {
      figure->SetInputPoint(kLabelPart1, kLabelModeOffset, labels[s].x, labels[s].y);
      figure->SetInputPoint(kLabelPart2, kLabelModeFree, labels[s].x, labels[s].y);
    } else {
      figure->SetInputPoint(kLabelPart2, kLabelModeFree, labels[s].x, labels[s].y);
    }
  }
  for (int s = 0; s < segments; ++s) {
    if (!texts.empty()) {
      figure->SetLabelText(s, texts[s].c_str());
      continue;
    }
    const FDMPOINT from = IsFromCommonBase(type) ? points[0] : points[s];
    const FDMPOINT to = points[s + 1];
    int32_t value = 0;
    if (IsSerialOrParallelHorizontal(type)) {
      value = std::abs(to.x - from.x);
    } else if (IsSerialOrParallelVertical(type)) {
      value = std::abs(to.y - from.y);
    } else {
      value = FdmVectorLength(to.x - from.x, to.y - from.y);
    }
    figure->FormatValue(s, value);
  }
  StoreMeasureLine(figure.get());
}

void CMacroCommandSet::CreateSerialHorizontalMeasureLine() {
  CreateChainMeasureLine(kMeasureSerialHorizontal);
}
void CMacroCommandSet::CreateSerialVerticalMeasureLine() {
  CreateChainMeasureLine(kMeasureSerialVertical);
}
void CMacroCommandSet::CreateSerialObliqueMeasureLine() {
  CreateChainMeasureLine(kMeasureSerialOblique);
}
void CMacroCommandSet::CreateParallelHorizontalMeasureLine() {
  CreateChainMeasureLine(kMeasureParallelHorizontal);
}
void CMacroCommandSet::CreateParallelVerticalMeasureLine() {
  CreateChainMeasureLine(kMeasureParallelVertical);
}
void CMacroCommandSet::CreateParallelObliqueMeasureLine() {
  CreateChainMeasureLine(kMeasureParallelOblique);
}

// 506: argument 0 the point led from, 1 the label point, 2 the label
// text, 3 an option 0 or 1.
void CMacroCommandSet::CreateLeaderMeasureLine() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  FDMPOINT point{};
  FDMPOINT label{};
  if (!ReadPointArgument(0, &point) || !ReadPointArgument(1, &label)) return;
  const int16_t option = args_->GetShort(kMeasureOptionArg);
  if (option != 0 && option != 1) Raise(kErrBadArgument);
  std::unique_ptr<CMeasureLineFigure> figure = NewMeasureLine(kMeasureLeader);
  for (int k = 0; k < 3; ++k) figure->SetPoint(k, point);
  figure->SetPointCount(3);
  figure->SetStyle(kLeaderWithoutValue);
  if (!args_->IsMissing(kMeasureOptionArg)) figure->SetDragLinePresence(option != 0 ? 1 : 0);
  figure->SetCustomText(!args_->IsMissing(kLeaderTextArg));
  figure->ComputeValue(label);
  figure->SetInputPoint(kLabelPart1, kLabelModeFree, label.x, label.y);
  ReadMeasureLabelText(kLeaderTextArg, figure.get(), 0);
  StoreMeasureLine(figure.get());
}

// 511: arguments 0 and 1 the ends of the arc, 2 the label point, 3 the
// label text.
void CMacroCommandSet::CreateArcMeasureLine() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  FDMPOINT first{};
  FDMPOINT second{};
  if (!ReadPointArgument(0, &first) || !ReadPointArgument(1, &second)) return;
  FDMPOINT label{};
  const bool labelGiven = !args_->IsMissing(2);
  if (labelGiven && !ReadPointArgument(2, &label)) return;
  std::unique_ptr<CMeasureLineFigure> figure = NewMeasureLine(kMeasureArc);
  figure->SetPoint(0, first);
  figure->SetPoint(1, second);
  figure->SetPointCount(2);
  figure->SetCustomText(!args_->IsMissing(kArcTextArg));
  figure->ComputeValue(second);
  if (labelGiven) {
    PlaceLabelParts(figure.get(), label, kLabelModeFree);
  } else {
    // A quarter of the chord out from its middle, to the chord's right.
    const int32_t angle =
        (FdmVectorAngle(&first, &second) + shared::kThreeQuarterTurn) % shared::kFullTurn;
    const int32_t quarter = FdmVectorLength(second.x - first.x, second.y - first.y) / 4;
    const FDMPOINT at = MoveMeasureAlong(MeasureMidpoint(first, second), quarter, angle);
    figure->SetInputPoint(kLabelPart1, kLabelModeFree, at.x, at.y);
  }
  ReadMeasureLabelText(kArcTextArg, figure.get(), 0);
  StoreMeasureLine(figure.get());
}

// 62: argument 0 AutoValue 1..2, 1 up to nine label texts, 2 additional
// lines, 3 the drag line, 4 to 6 whether the geometry, tolerance and unit
// settings apply (0 keeps them on every measure line).
void CMacroCommandSet::ChangeSelectedMeasureLines() {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection || selection->GetSelectionCount(CSelectionManager::kCurrentSlot) <= 0) return;
  CMLineSetup& change = *RequireMeasureSetup(true);
  int16_t values[7] = {};
  const int16_t lows[7] = {1, 0, 0, 0, 0, 0, 0};
  const int16_t highs[7] = {2, 0, 1, 1, 1, 1, 1};
  for (int16_t i : {0, 2, 3, 4, 5, 6}) {
    if (!args_->IsMissing(i) && !args_->GetShortInRange(i, &values[i], lows[i], highs[i])) {
      Raise(kErrBadArgument);
    }
  }
  CApplyMeasureSetupCommand::Texts texts{};
  const bool textsGiven = !args_->IsMissing(1);
  if (textsGiven) {
    const int count = std::min<int>(args_->GetCount(1), CApplyMeasureSetupCommand::kTextCount);
    for (int16_t j = 0; j < count; ++j) {
      if (args_->GetStringElementLength(1, j) > kMeasureLabelLimit) {
        Raise(kErrLabelTooLong);
      }
      std::u16string element(kMeasureLabelLimit + 1, u'\0');
      args_->CopyStringElement(1, j, element.data(), kMeasureLabelLimit);
      const std::string text = ReadMeasureText(element.c_str(), kMeasureLabelLimit);
      std::copy(text.begin(), text.end(), texts[j].begin());
    }
  }
  change.m_autoValue = args_->IsMissing(0) ? kMeasureKeepByte : static_cast<uint8_t>(values[0] - 1);
  change.m_additionalLinePresence =
      args_->IsMissing(2) ? kMeasureKeepByte : (values[2] == 0 ? 1 : 0);
  change.m_dragLinePresence =
      args_->IsMissing(3) ? kMeasureKeepByte : static_cast<uint8_t>(values[3]);
  if (values[4] == 0) {
    change.m_charPosition = change.m_charDirection = change.m_valid = kMeasureKeepByte;
    for (int32_t* length :
         {&change.m_additionalLineSpace, &change.m_measureLineHeight, &change.m_measureLineSpace,
          &change.m_charSpace, &change.m_extendAdditionalLine, &change.m_outerLine,
          &change.m_dragLine, &change.m_charLinesSpace, &change.m_permissibleCharSize}) {
      *length = kMeasureKeepLength;
    }
  }
  if (values[5] == 0) {
    change.m_permissible = kMeasureKeepByte;
    for (auto text : {CMLineSetup::kUnsetPermissibleChar, CMLineSetup::kUnsetPermissibleChar1,
                      CMLineSetup::kUnsetPermissibleChar2}) {
      change.SetTextUnset(text, true);
    }
  }
  if (values[6] == 0) {
    change.m_unit = change.m_angleUnit = change.m_symbolLength = change.m_symbolDiameter =
        change.m_symbolRadius = change.m_symbolChamfering = kMeasureKeepByte;
    for (auto text : {CMLineSetup::kUnsetUnitChar, CMLineSetup::kUnsetSymbolLengthChar,
                      CMLineSetup::kUnsetSymbolDiameterChar, CMLineSetup::kUnsetSymbolRadiusChar,
                      CMLineSetup::kUnsetSymbolChamferingChar}) {
      change.SetTextUnset(text, true);
    }
  }
  CApplyMeasureSetupCommand command(
      document_, 0,
      textsGiven ? CApplyMeasureSetupCommand::kGivenTexts : CApplyMeasureSetupCommand::kKeptTexts,
      texts);
  selection->ExecuteCommand(command, nullptr);
}

void CMacroCommandSet::CopyMeasureLineSettings(bool change) {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) return;
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  if (!current || !item) return;
  std::vector<uint8_t> record(kFigureBufferBytes);
  if (!document_->ReadFigureFrom(&current->GetPageSet(), current->GetPage(), item->GetNumber(),
                                 record.data(), static_cast<int>(record.size()), FDM_PART_WHOLE)) {
    return;
  }
  if ((record[kMeasureDisplayFlagsAt] & kNoSettingsCopyBit) != 0 ||
      !CMeasureLineFigure::IsMeasureLineRecord(record.data())) {
    return;
  }
  CMeasureLineFigure figure;
  figure.SetDocument(document_);
  figure.LoadSettings(record.data());
  figure.CopySettingsTo(RequireMeasureSetup(change));
}

void CMacroCommandSet::CopyMeasureLineToSetup() { CopyMeasureLineSettings(false); }

void CMacroCommandSet::CopyMeasureLineToChangeSetup() { CopyMeasureLineSettings(true); }

// 494: the length in user units.
void CMacroCommandSet::GetSelectedFigureLength() {
  const std::vector<uint8_t> record = ReadSelectedFigure(kMeasuredFigureBytes);
  const int32_t length = CFigureMeasure(document_).GetFigureLength(record.data());
  if (length < 0) Raise(kErrNoTarget);
  result_->SetDouble(document_->LengthToUser(length));
}

// 492: the area in user units squared (the signed scales of both axes).
void CMacroCommandSet::GetSelectedFigureArea() {
  const std::vector<uint8_t> record = ReadSelectedFigure(kMeasuredFigureBytes);
  switch (RecordKindOf(record.data())) {
    case shared::FigureKind::Point:
    case shared::FigureKind::Line:
    case shared::FigureKind::PointSet:
    case shared::FigureKind::Composite:
      Raise(kErrNoTarget);
    default:
      break;
  }
  const long double area = CFigureMeasure(document_).GetFigureArea(record.data());
  if (area < 0) Raise(kErrNoTarget);
  result_->SetDouble(static_cast<double>(area) / document_->GetUnitScaleX() /
                     document_->GetUnitScaleY());
}
