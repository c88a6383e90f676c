/*
 * Applies one slide-defaults record to the application's slide setup template, in place and field
 * by field. ExchangeSlideSetupTemplate reads the plain fields itself, leaves the marker to
 * SetMarker and, once the rest of the background is set, passes the whole record to SetGradation.
 * The gradation's colours and positions lie outside the record and are reached through pointer
 * handles stored in it.
 */
#include "shell/SlideSetupTemplateRecord.h"

#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/SettingsRecordExchange.h"
#include "objectmodel/SlideSetup.h"
#include "objectmodel/attributes/Gradation.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"
#include "shared/SettingsBlocks.h"
#include "win/PointerHandles.h"

using shared::settings::SlideTemplateBlock;

namespace {

// The effect index of the record counts from 0, the effect's from 1.
constexpr int32_t kEffectIndexBase = 1;
// Entries of the record's position array are 16-bit values at 4-byte steps.
constexpr size_t kPositionStep = 4;
constexpr size_t kColourStep = 4;
// The first and last colours of a gradation are not transition colours.
constexpr size_t kEndColours = 2;

// The type goes first because it decides which size setting the size belongs to. It is read back
// from the marker, so if the setter refuses the type, the size goes to the kind the marker still
// has.
void SetMarker(CSlideMarker& marker, int32_t type, int32_t size, int32_t colour) {
  marker.SetType(type);
  if (marker.GetType() == CSlideMarker::kPen) {
    marker.SetPenSizeIndex(size);
  } else {
    marker.SetSpraySizeIndex(size);
  }
  marker.SetColour(static_cast<uint32_t>(colour));
}

// The background's gradation: its four words, its first colour (the
// centre), its last (the border) and the colours between them with their
// positions. The arrays are named by pointer handles; an unknown handle
// leaves the colours as they are.
void SetGradation(CGradation& gradation, const uint8_t* record) {
  // The words are read unsigned and cast to keep their sign: 0xFFFF becomes -1. These four are set
  // even when the colours below cannot be taken.
  gradation.m_gradationType =
      static_cast<int16_t>(shared::ReadU16LE(record + SlideTemplateBlock::kGradationType));
  gradation.m_slantAngle =
      static_cast<int16_t>(shared::ReadU16LE(record + SlideTemplateBlock::kSlantAngle));
  gradation.m_centerX =
      static_cast<int16_t>(shared::ReadU16LE(record + SlideTemplateBlock::kCenterX));
  gradation.m_centerY =
      static_cast<int16_t>(shared::ReadU16LE(record + SlideTemplateBlock::kCenterY));
  const auto* colours = static_cast<const uint8_t*>(
      BwPointerFromHandle(shared::ReadU32LE(record + SlideTemplateBlock::kColors)));
  const auto* positions = static_cast<const uint8_t*>(
      BwPointerFromHandle(shared::ReadU32LE(record + SlideTemplateBlock::kPositions)));
  const int32_t given = shared::ReadI32LE(record + SlideTemplateBlock::kColorCount);
  // Tested before the list is cleared and before the count is cast to size_t, where a negative
  // number would turn huge.
  if (!colours || given < 1) return;
  const size_t count = std::min<size_t>(static_cast<size_t>(given),
                                        CSlideBackground::kMaxTransitionColours + kEndColours);
  gradation.m_colorList.clear();
  gradation.m_centerColor = shared::ReadU32LE(colours);
  // With a single colour the offset is 0, so centre and border get the same one. When the count
  // was capped, the last entry within the cap is the border.
  gradation.m_borderColor = shared::ReadU32LE(colours + (count - 1) * kColourStep);
  // The list is already empty here, so two colours, or more without positions, give a gradation
  // with no transition colours.
  if (count <= kEndColours || !positions) return;
  // Both arrays are indexed alike: with five colours, entries 1 to 3 become transitions, and
  // positions 0 and 4 are not read.
  for (size_t i = 1; i + 1 < count; ++i) {
    gradation.m_colorList.push_back({shared::ReadI16LE(positions + i * kPositionStep),
                                     shared::ReadU32LE(colours + i * kColourStep)});
  }
}

}  // namespace

void ExchangeSlideSetupTemplate(CDravControlApp& app, SettingsRecordExchange& x) {
  // A get leaves both the record and the template untouched.
  if (!x.IsSet()) return;
  CSlideSetup& slides = *app.GetSlideSetupTemplate();
  const uint8_t* r = x.Record();
  auto word = [r](size_t at) { return shared::ReadU16LE(r + at); };
  auto value = [r](size_t at) { return shared::ReadI32LE(r + at); };
  slides.SetDisplayType(value(SlideTemplateBlock::kDisplayType));
  slides.SetInputMode(value(SlideTemplateBlock::kInputMode));
  SetMarker(slides.GetMarker(), value(SlideTemplateBlock::kMarkerType),
            value(SlideTemplateBlock::kMarkerSize), value(SlideTemplateBlock::kMarkerColor));
  slides.SetRunAnimation(word(SlideTemplateBlock::kRunAnimation) != 0);
  CSlideEffect& effect = slides.GetEffect();
  // The record's effect 0 becomes index 1.
  effect.SetIndex(value(SlideTemplateBlock::kEffectIndex) + kEffectIndexBase);
  effect.SetFramesCount(value(SlideTemplateBlock::kFrameCount));
  effect.SetCompleteTime(value(SlideTemplateBlock::kCompletionTime));
  slides.SetBaseColorWhite(value(SlideTemplateBlock::kBaseColorWhite) != 0);
  CSlideBackground& background = slides.GetBackground();
  background.SetKind(value(SlideTemplateBlock::kBackgroundType));
  background.SetColour(static_cast<uint32_t>(value(SlideTemplateBlock::kBackgroundColor)));
  background.SetArrangement(value(SlideTemplateBlock::kBitmapArrangement));
  shared::CScriptString path;
  x.StringHolder(SlideTemplateBlock::kBitmapPath, path);
  background.SetPath(path.Text());
  // A background without a gradation object skips the gradation part of the record. The offsets
  // count from the record's start, so the whole record is passed.
  if (CGradation* gradation = background.GetGradation()) SetGradation(*gradation, r);
}
