#include "SlideSetupTemplateRecord.h"

#include "DravControlApp.h"
#include "SettingsRecordExchange.h"
#include "SlideSetup.h"

namespace {

constexpr size_t kDisplayTypeOffset = 0;
constexpr size_t kInputModeOffset = 4;
constexpr size_t kRunAnimationOffset = 20;
constexpr size_t kBaseColorWhiteOffset = 44;

}  // namespace

void ExchangeSlideSetupTemplate(CDravControlApp& app, SettingsRecordExchange& x) {
  if (!x.IsSet()) return;
  CSlideSetup& slides = *app.GetSlideSetupTemplate();
  int32_t displayType = 0;
  int32_t inputMode = 0;
  uint16_t runAnimation = 0;
  int32_t baseColorWhite = 0;
  x.Long(kDisplayTypeOffset, displayType);
  x.Long(kInputModeOffset, inputMode);
  x.Word(kRunAnimationOffset, runAnimation);
  x.Long(kBaseColorWhiteOffset, baseColorWhite);
  slides.SetDisplayType(displayType);
  slides.SetInputMode(inputMode);
  slides.SetRunAnimation(runAnimation != 0);
  slides.SetBaseColorWhite(baseColorWhite != 0);
}
