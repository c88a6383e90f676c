/*
 * Starts, steers and ends the slide show through the document's slide setup, and edits its
 * settings in a dialog. A command either enters the show or acts on a running one, and in the
 * second case QuerySlideMode is asked first. The settings command loads the dialog from three
 * linked proxies, the slide setup, its gradation and that gradation's transition colours, and
 * writes back through the same three after OK. What is written depends on which dialog pages were
 * opened, and a written background is applied at once while a show runs.
 */
#include "SlideShowCommands.h"

#include <algorithm>

#include "../app/DialogManager.h"
#include "../dialogs/SlideSettingsDialog.h"
#include "../maclib/DefaultBeep.h"
#include "../proxies/AttributeProxies.h"
#include "../proxies/PageProxies.h"
#include "../proxies/PaneProxies.h"
#include "DocumentCommands.h"
#include "shared/CommandTableEntry.h"
#include "win/Input.h"
#include "win/Window.h"

namespace core {

namespace slideshowcommands {
namespace {

// The edit mode in which the component's selection method runs before the
// show starts.
constexpr int16_t kMode1003 = 1003;
constexpr int32_t kSelectionMethod = 2091;
constexpr int16_t kFirstPage = 1;
constexpr int16_t kFromTheStart = 0;
constexpr int32_t kFirstInputMode = 1;
constexpr int32_t kSecondInputMode = 2;

// The background types.
constexpr int32_t kColourBackground = 2;
constexpr int32_t kGradationBackground = 3;
constexpr int32_t kBitmapBackground = 4;
// The positions of the first and the last colour stop.
constexpr int16_t kStartStop = 0;
constexpr int16_t kEndStop = 100;

// Both start commands call this before EnterSlideMode. In any other edit mode it does nothing.
void RunSelectionMethodInMode1003() {
  const CDocumentProxy document;
  if (document.GetEditMode() == kMode1003) ExecuteCommandNumber(kSelectionMethod);
}

// The page the show starts at: the shown page, a background page (0 or
// below in its low 16 bits) as page 1.
int16_t StartPage(const CPaneProxy& pane) {
  shared::OwnedScriptValue shown;
  pane.GetViewPage(shown);
  // The cast keeps the low 16 bits as a signed number: 3 stays 3, 65538 becomes 2, and 65535
  // becomes -1 and so starts at page 1.
  const auto page = static_cast<int16_t>(shown.ToLong());
  return page > 0 ? page : kFirstPage;
}

void StartAtShownPage() {
  const CSlideSetupProxy slide;
  const CPaneProxy pane;
  RunSelectionMethodInMode1003();
  // The shown page is read here, after the selection method has run, so a page change made by that
  // method would count.
  slide.EnterSlideMode(StartPage(pane));
  // The window is looked up by its title alone, with any window class. If none is found, the show
  // goes on without its window being activated.
  if (HWND window = FindWindowW(nullptr, kSlideWindowTitle)) SetActiveWindow(window);
}

// Checks for a running show before touching anything, so each action below can rely on one. An
// unknown number does nothing while a show runs and beeps otherwise.
void ActOnRunningShow(uint32_t command) {
  if (!QuerySlideMode()) {
    DefaultBeep();
    return;
  }
  const CSlideSetupProxy slide;
  switch (command) {
    case 2271:
      slide.ExitSlideMode();
      break;
    case 2272:
      slide.SetxbwRunAnimation(!slide.GetxbwRunAnimation());
      break;
    case 2273:
      // Mode 1 goes to 2 and any other mode goes to 1, so an unexpected value also ends up in one
      // of the two modes.
      SetSlideInputMode(slide.GetInputMode() == kFirstInputMode ? kSecondInputMode
                                                                : kFirstInputMode);
      break;
    case 2274:
      SetSlideInputMode(kSecondInputMode);
      break;
    case 2468:
      slide.ApplyNow();
      break;
    default:
      break;
  }
}

// Builds two parallel lists, colours and positions, in which equal indexes belong to the same
// stop. The centre colour comes first at 0, then the transition colours, then the border colour at
// 100. Two transition colours at 30 and 60 give the positions 0, 30, 60, 100. The stops are
// appended, so the lists must be empty beforehand.
void LoadColourStops(CSlideSettingsDialog& dialog, const CGradationProxy& gradation,
                     const CTransitionColorsProxy& colours) {
  const int32_t inner = colours.GetCount();
  dialog.m_stopColors.push_back(gradation.GetCenterColor());
  dialog.m_stopPositions.push_back(kStartStop);
  // The component counts its transition colours from 1, hence the loop from 1 up to and including
  // the count.
  for (int32_t i = 1; i <= inner; ++i) {
    const CTransitionColorProxy colour(colours.Item(shared::ScriptArg::InitLong(i)));
    dialog.m_stopColors.push_back(colour.GetColor());
    dialog.m_stopPositions.push_back(colour.GetPosition());
  }
  dialog.m_stopColors.push_back(gradation.GetBorderColor());
  dialog.m_stopPositions.push_back(kEndStop);
}

void Load(CSlideSettingsDialog& dialog, const CSlideSetupProxy& slide,
          const CGradationProxy& gradation, const CTransitionColorsProxy& colours) {
  dialog.m_showRunning = QuerySlideMode();
  dialog.m_inputMode = slide.GetInputMode();
  dialog.m_displayType = slide.GetDisplayType();
  dialog.m_markerType = slide.GetMarkerType();
  dialog.m_markerSize = slide.GetMarkerSize();
  dialog.m_markerColor = slide.GetMarkerColor();
  dialog.m_runAnimation = slide.GetxbwRunAnimation();
  const int32_t effect = slide.GetEffectType();
  // The dialog counts effects from 0 and the component from 1, so type 3 becomes index 2. Type 0
  // or below also becomes index 0, and Write would then store it as type 1.
  dialog.m_effectIndex = effect > 0 ? effect - 1 : 0;
  dialog.m_effectFrames = slide.GetEffectFramesCount();
  dialog.m_effectTime = slide.GetEffectCompleteTime();
  dialog.m_effectCount = slide.GetEffectCount();
  dialog.m_backgroundType = slide.GetBackgroundType();
  dialog.m_backgroundColor = slide.GetBackgroundColor();
  dialog.m_baseColorWhite = slide.GetBaseColorWhite();
  dialog.m_bitmapArrangeType = slide.GetBitmapArrangeType();
  dialog.m_bitmapPath = slide.GetBitmapPathName();
  dialog.m_gradationType = gradation.GetGradationType();
  dialog.m_slantAngle = gradation.GetSlantAngle();
  dialog.m_centerX = gradation.GetCenterX();
  dialog.m_centerY = gradation.GetCenterY();
  LoadColourStops(dialog, gradation, colours);
}

// Reverses LoadColourStops: the first and last entries become the centre and border colours, and
// those between replace the transition colours. The positions of the two end stops are not
// written, as the component has no member for them here.
void WriteGradation(const CSlideSettingsDialog& dialog, const CGradationProxy& gradation,
                    const CTransitionColorsProxy& colours) {
  gradation.SetGradationType(dialog.m_gradationType);
  gradation.SetSlantAngle(dialog.m_slantAngle);
  gradation.SetCenterX(dialog.m_centerX);
  gradation.SetCenterY(dialog.m_centerY);
  // A stop list the dialog left shorter than the centre and border stops
  // carries no colours to write.
  const size_t stops = std::min(dialog.m_stopColors.size(), dialog.m_stopPositions.size());
  if (stops < 2) return;
  gradation.SetCenterColor(dialog.m_stopColors.front());
  gradation.SetBorderColor(dialog.m_stopColors[stops - 1]);
  // With only the two end stops the transition colours stay as they are.
  if (stops == 2) return;
  // Deletes from the last item down, so that removing one does not shift the numbers of those
  // still to be deleted.
  for (int32_t n = colours.GetCount(); n > 0; --n) colours.Delete(static_cast<int16_t>(n));
  // Skips the first and last entries, which are the centre and the border. With four stops it adds
  // the entries at index 1 and 2.
  for (size_t i = 1; i + 1 < stops; ++i) {
    const CTransitionColorProxy added(
        colours.Add(dialog.m_stopPositions[i], dialog.m_stopColors[i]));
  }
}

// Writes the type and then just the values that belong to it, so the stored colour, gradation or
// bitmap of the types not chosen stays as it was. The white base colour is written for every type.
void WriteBackground(const CSlideSettingsDialog& dialog, const CSlideSetupProxy& slide,
                     const CGradationProxy& gradation, const CTransitionColorsProxy& colours) {
  slide.SetBackgroundType(dialog.m_backgroundType);
  switch (dialog.m_backgroundType) {
    case kColourBackground:
      slide.SetBackgroundColor(dialog.m_backgroundColor);
      break;
    case kGradationBackground:
      WriteGradation(dialog, gradation, colours);
      break;
    case kBitmapBackground:
      slide.SetBitmapArrangeType(dialog.m_bitmapArrangeType);
      slide.SetBitmapPathName(dialog.m_bitmapPath.Text());
      break;
    default:
      break;
  }
  slide.SetBaseColorWhite(dialog.m_baseColorWhite);
  // The state is asked anew instead of taken from m_showRunning, which dates from before the
  // dialog ran.
  if (QuerySlideMode()) slide.ApplyNow();
}

// Each group of settings is written only if its dialog page was opened; the others keep the
// component's values. The display type and the effect count are loaded into the dialog but not
// written here.
void Write(const CSlideSettingsDialog& dialog, const CSlideSetupProxy& slide,
           const CGradationProxy& gradation, const CTransitionColorsProxy& colours) {
  if (dialog.m_showPageOpened) {
    slide.SetInputMode(dialog.m_inputMode);
    slide.SetMarkerType(dialog.m_markerType);
    slide.SetMarkerSize(dialog.m_markerSize);
    slide.SetMarkerColor(dialog.m_markerColor);
    slide.SetxbwRunAnimation(dialog.m_runAnimation);
  }
  if (dialog.m_backgroundPageOpened) WriteBackground(dialog, slide, gradation, colours);
  if (dialog.m_effectPageOpened) {
    slide.SetEffectType(dialog.m_effectIndex + 1);
    slide.SetEffectFramesCount(dialog.m_effectFrames);
    slide.SetEffectCompleteTime(dialog.m_effectTime);
  }
}

}  // namespace
}  // namespace slideshowcommands

// Makes a new proxy for each call, so the answer is the state at that moment and not a remembered
// one.
bool QuerySlideMode() {
  const CSlideSetupProxy slide;
  return slide.GetIsSlideMode();
}

void SetSlideInputMode(int32_t mode) {
  if (!QuerySlideMode()) return;
  const CSlideSetupProxy slide;
  slide.SetInputMode(mode);
}

int SlideShowCommand(uint32_t command) {
  using namespace slideshowcommands;
  switch (command) {
    case 1786:
      StartAtShownPage();
      break;
    case 2014: {
      const CSlideSetupProxy slide;
      RunSelectionMethodInMode1003();
      // Passes 0 in place of a page number. StartPage never gives 0, so this value stays distinct
      // from a start at the shown page.
      slide.EnterSlideMode(kFromTheStart);
      break;
    }
    default:
      ActOnRunningShow(command);
      break;
  }
  // The answer is done even when ActOnRunningShow merely beeped or did not know the number.
  return shared::kCommandDone;
}

int SlideSettingsCommand(uint32_t) {
  using namespace slideshowcommands;
  CSlideSettingsDialog dialog;
  const CSlideSetupProxy slide;
  const CGradationProxy gradation(slide.GetGradation());
  // The missing argument asks for the whole collection rather than one colour; single colours are
  // then fetched through Item.
  const CTransitionColorsProxy colours(gradation.GetTransitionColors(shared::GetMissingArg()),
                                       TRUE);
  Load(dialog, slide, gradation, colours);
  const int result = RunDialogById(kSlideSettingsDialogId, &dialog, nullptr);
  // Any end code but IDOK leaves the component untouched. The code is returned as it came, also
  // after the settings were written.
  if (result == IDOK) Write(dialog, slide, gradation, colours);
  return result;
}

}  // namespace core
