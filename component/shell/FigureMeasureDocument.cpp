// The measure display of a document: the measure values the application
// keeps for all documents, shown through the document's Measure event in
// the document's unit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "objectmodel/EditSetup.h"
#include "geometry/FigureMeasure.h"

namespace {

// Gathers what the formatting needs from the document: unit, decimals, custom scale, the scales of
// both axes and the exponent.
MeasureUnit UnitOf(const CDravDoc& document) {
  const DocumentCoordinateState& c = document.Coordinates();
  return {static_cast<int>(c.unit),
          static_cast<int16_t>(c.digits[CDravDoc::kDefaultDecimalsIndex]),
          c.customScale,
          document.GetUnitScaleX(),
          document.GetUnitScaleY(),
          document.GetUnitExponent()};
}

// The values belong to the application, so a change made through one document is seen by the
// measure display of the others.
MeasureValues& ValuesOf(CDravDoc* document) { return document->GetApp()->GetMeasureValues(); }

// Pins a total to the 32-bit range instead of letting it wrap: 2,000,000,000 plus 500,000,000
// becomes 2,147,483,647.
int32_t SaturatedTotal(int64_t total) {
  return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

}  // namespace

// The unit is read here, once, from the document's settings at the time of construction.
CFigureMeasure::CFigureMeasure(CDravDoc* document)
    : store_(document->GetStore()), unit_(UnitOf(*document)), document_(document) {}

int CFigureMeasure::MeasureLength(const uint8_t* record) {
  const int32_t length = GetFigureLength(record);
  // A figure without a positive length leaves the previous current value in place and fires no
  // event.
  if (length <= 0) return 0;
  ValuesOf(document_).currentLength = length;
  FireValues(kLengthKind);
  return 1;
}

int CFigureMeasure::MeasureArea(const uint8_t* record) {
  const long double area = GetFigureArea(record);
  MeasureValues& values = ValuesOf(document_);
  // Written as a negated comparison so that NaN is caught as well as a negative area; an area of
  // zero counts as measured. The current value is cleared and shown before the error is raised, so
  // the old area does not stay on display.
  if (!(area >= 0)) {
    values.currentArea = 0;
    FireValues(kAreaKind);
    ThrowDocumentError(kMeasureFailed);
  }
  values.currentArea = static_cast<double>(area);
  FireValues(kAreaKind);
  return 1;
}

void CFigureMeasure::AddToTotal() {
  const int kind = MeasureModeKind();
  MeasureValues& values = ValuesOf(document_);
  if (kind == kLengthKind) {
    // Widened to 64 bits before adding, so the sum itself cannot overflow before it is clamped.
    values.totalLength = SaturatedTotal(int64_t{values.totalLength} + values.currentLength);
  } else {
    values.totalArea += values.currentArea;
  }
  FireValues(kind);
}

// The total is not held at zero: subtracting more than was added makes it negative.
void CFigureMeasure::SubtractFromTotal() {
  const int kind = MeasureModeKind();
  MeasureValues& values = ValuesOf(document_);
  if (kind == kLengthKind) {
    values.totalLength = SaturatedTotal(int64_t{values.totalLength} - values.currentLength);
  } else {
    values.totalArea -= values.currentArea;
  }
  FireValues(kind);
}

// Clears only the total of the kind now being measured; the other total and both current values
// stay.
void CFigureMeasure::ClearTotal() {
  const int kind = MeasureModeKind();
  MeasureValues& values = ValuesOf(document_);
  if (kind == kLengthKind) {
    values.totalLength = 0;
  } else {
    values.totalArea = 0;
  }
  FireValues(kind);
}

void CFigureMeasure::ShowValues() { FireValues(MeasureModeKind()); }

int CFigureMeasure::MeasureModeKind() const {
  const CEditSetup* setup = document_->GetEditSetup();
  // Without an edit setup the measure kind is length.
  return setup ? setup->m_measureMode : kLengthKind;
}

void CFigureMeasure::FireValues(int kind) {
  const MeasureValues& values = ValuesOf(document_);
  const bool lengths = kind == kLengthKind;
  // Both texts are built before the first event goes out, so a handler that changes the shared
  // values cannot make the two events disagree.
  const std::string current =
      lengths ? FormatLength(values.currentLength) : FormatArea(values.currentArea);
  const std::string total =
      lengths ? FormatLength(values.totalLength) : FormatArea(values.totalArea);
  document_->FireMeasure(kind, kCurrentSlot, current.c_str());
  document_->FireMeasure(kind, kTotalSlot, total.c_str());
}
