#include "shell/SlideSetupTemplateRecord.h"

#include "shell/DravControlApp.h"
#include "shell/SettingsRecordExchange.h"
#include "objectmodel/SlideSetup.h"
#include "shared/SettingsBlocks.h"

using shared::settings::SlideTemplateBlock;

void ExchangeSlideSetupTemplate(CDravControlApp& app, SettingsRecordExchange& x) {
  if (!x.IsSet()) return;
  CSlideSetup& slides = *app.GetSlideSetupTemplate();
  int32_t displayType = 0;
  int32_t inputMode = 0;
  uint16_t runAnimation = 0;
  int32_t baseColorWhite = 0;
  x.Long(SlideTemplateBlock::kDisplayType, displayType);
  x.Long(SlideTemplateBlock::kInputMode, inputMode);
  x.Word(SlideTemplateBlock::kRunAnimation, runAnimation);
  x.Long(SlideTemplateBlock::kBaseColorWhite, baseColorWhite);
  slides.SetDisplayType(displayType);
  slides.SetInputMode(inputMode);
  slides.SetRunAnimation(runAnimation != 0);
  slides.SetBaseColorWhite(baseColorWhite != 0);
}
