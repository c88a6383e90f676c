#include "SlideSetupTemplateRecord.h"

#include "DravControlApp.h"
#include "SettingsRecordExchange.h"
#include "SlideSetup.h"

namespace {

constexpr size_t kSlideDisplayTypeOffset = 0;
constexpr size_t kSlideInputModeOffset = 4;
constexpr size_t kSlideRunAnimationOffset = 20;
constexpr size_t kSlideBaseColorWhiteOffset = 44;

}  // namespace

void ExchangeSlideSetupTemplate(CDravControlApp& app, SettingsRecordExchange& x) {
  if (!x.IsSet()) return;
  CSlideSetup& slides = *app.GetSlideSetupTemplate();
  int32_t displayType = 0;
  int32_t inputMode = 0;
  uint16_t runAnimation = 0;
  int32_t baseColorWhite = 0;
  x.Long(kSlideDisplayTypeOffset, displayType);
  x.Long(kSlideInputModeOffset, inputMode);
  x.Word(kSlideRunAnimationOffset, runAnimation);
  x.Long(kSlideBaseColorWhiteOffset, baseColorWhite);
  slides.SetDisplayType(displayType);
  slides.SetInputMode(inputMode);
  slides.SetRunAnimation(runAnimation != 0);
  slides.SetBaseColorWhite(baseColorWhite != 0);
}
