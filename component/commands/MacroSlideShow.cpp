// The slide show commands of the macros: entering and leaving the show on
// the active view, the page-change effect, the background of the slide
// screen and the presenter's marker. Every setting lives in the document's
// slide setup; the commands check each argument right before they write
// what it sets and then apply the settings to a running show.
#include <array>
#include <string>
#include <utility>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/Interior.h"
#include "commands/MacroCommandSet.h"
#include "objectmodel/SlideSetup.h"
#include "bwpre/MacroCommandObjects.h"

namespace {

constexpr int32_t kSlideErrNoSuchPane = 0x2020C05;
constexpr int32_t kSlideErrSteppingPane = 0x2020C06;
constexpr int32_t kSlideErrUnknownEffect = 0x2020E2E;
constexpr int kSlideShowDisplayMode = 1;
constexpr int16_t kSlideFirstPane = 1;
constexpr int16_t kSlideLastPane = 4;
constexpr int32_t kNoEffectIndex = 1;
constexpr int32_t kFirstEffectIndex = 2;
// Page-change time in milliseconds by speed 1 to 10; the frames are 3 per
// 100 ms.
constexpr std::array<int32_t, 10> kSlideSpeedTimes = {3800, 2900, 2200, 1700, 1300,
                                                      1000, 800,  600,  400,  200};
constexpr int32_t kFramesPerHundredMs = 3;
constexpr int32_t kMsPerFrameUnit = 100;
// Each colour component 0..15 scales to 0..255.
constexpr int16_t kLargestColourStep = 15;
constexpr int32_t kColourStepScale = 17;
constexpr int16_t kLastGradationType = 5;
constexpr int16_t kLargestCentre = 100;
constexpr double kFullTurnDegrees = 360.0;
constexpr int32_t kLargestTransitionCount = 99;
constexpr int16_t kLargestTransitionPosition = 99;
constexpr int16_t kLargestMarkerSize = 10;
constexpr int32_t kOldMacroGradationCode = 80;
constexpr int32_t kMarkerInputMode = 1;
constexpr int32_t kPageChangeInputMode = 2;

struct SlideBackgroundKeyword {
  const char16_t* keyword;
  int32_t kind;
};
constexpr SlideBackgroundKeyword kSlideBackgroundKeywords[] = {
    {u"BGCOLOR", CSlideBackground::kColour},
    {u"BGGRAD", CSlideBackground::kGradation},
    {u"BGWP", CSlideBackground::kBitmap},
};

// The values of a gradation, exchanged whole between two of them.
void SwapGradationValues(CGradation& a, CGradation& b) {
  std::swap(a.m_borderColor, b.m_borderColor);
  std::swap(a.m_centerColor, b.m_centerColor);
  std::swap(a.m_centerX, b.m_centerX);
  std::swap(a.m_centerY, b.m_centerY);
  std::swap(a.m_gradationType, b.m_gradationType);
  std::swap(a.m_slantAngle, b.m_slantAngle);
  std::swap(a.m_colorList, b.m_colorList);
}

// The host records the application's current interior gradation: the
// slide gradation stands in for it while the host is told, and the
// interior gets its own values back, untouched, on every way out.
class LentInteriorGradation {
 public:
  LentInteriorGradation(CGradation& current, const CGradation& lent) : current_(current) {
    held_.m_borderColor = lent.m_borderColor;
    held_.m_centerColor = lent.m_centerColor;
    held_.m_centerX = lent.m_centerX;
    held_.m_centerY = lent.m_centerY;
    held_.m_gradationType = lent.m_gradationType;
    held_.m_slantAngle = lent.m_slantAngle;
    held_.m_colorList = lent.m_colorList;
    SwapGradationValues(current_, held_);
  }
  ~LentInteriorGradation() { SwapGradationValues(current_, held_); }
  LentInteriorGradation(const LentInteriorGradation&) = delete;
  LentInteriorGradation& operator=(const LentInteriorGradation&) = delete;

 private:
  CGradation& current_;
  CGradation held_;
};

}  // namespace

CSlideSetup* CMacroCommandSet::RequireSlideSetup() const {
  CSlideSetup* slides = document_->GetSlideSetup();
  if (!slides) Raise(kErrNoTarget);
  return slides;
}

int16_t CMacroCommandSet::RequireShortInRange(int16_t i, int16_t low, int16_t high) const {
  if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  int16_t value = 0;
  if (!args_->GetShortInRange(i, &value, low, high)) Raise(kErrBadArgument);
  return value;
}

// 682: a show that runs already is left alone, whatever the pane number.
void CMacroCommandSet::EnterSlideShow() {
  CSlideSetup* slides = RequireSlideSetup();
  CDravView* view = document_->GetActiveView();
  if (!view) Raise(kErrNoTarget);
  if (view->GetDisplayMode() == kSlideShowDisplayMode) return;
  int16_t number = kSlideFirstPane;
  if (!args_->IsMissing(0)) number = RequireShortInRange(0, kSlideFirstPane, kSlideLastPane);
  if (number > view->GetPaneCount()) Raise(kSlideErrNoSuchPane);
  CEditPane* pane = view->GetPaneAtIndex(number - 1);
  if (!pane) Raise(kErrNoTarget);
  if (pane->GetType() == CEditPane::kKindFigureStepping) Raise(kSlideErrSteppingPane);
  slides->EnterSlideMode(
      static_cast<int16_t>(pane->GetCurrentPage() - document_->GetBackPageCount()));
}

void CMacroCommandSet::LeaveSlideShow() { RequireSlideSetup()->ExitSlideMode(); }

// 672: only argument 3 is read.
void CMacroCommandSet::SwitchSlideEffect() {
  constexpr int16_t kSwitchArgument = 3;
  CSlideSetup* slides = RequireSlideSetup();
  if (args_->IsMissing(kSwitchArgument)) return;
  const int16_t on = RequireShortInRange(kSwitchArgument, 0, 1);
  CSlideEffect& effect = slides->GetEffect();
  if (on == 0) {
    effect.SetIndex(kNoEffectIndex);
  } else if (effect.GetLastCode() == 0 || !effect.SetCode(effect.GetLastCode())) {
    effect.SetIndex(kFirstEffectIndex);
  }
  document_->SetModifiedAndClearUndo();
  slides->ApplyNow();
}

// 679: the effect library must be there (0x2020BC1) and know the code.
void CMacroCommandSet::SetSlideEffectByName() {
  CSlideSetup* slides = RequireSlideSetup();
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const char16_t* name = args_->GetString(0);
  const char16_t* variant = args_->IsMissing(1) ? nullptr : args_->GetString(1);
  const int32_t code = CSlideEffect::CodeOfNames(name ? name : u"", variant ? variant : u"");
  CSlideEffect& effect = slides->GetEffect();
  if (effect.GetEffectType(code < 0 ? -1 : code, 0) < 0 || code < 0 ||
      !effect.SetCode(static_cast<uint32_t>(code))) {
    Raise(kSlideErrUnknownEffect);
  }
  document_->SetModifiedAndClearUndo();
  int16_t speed = 1;
  if (!args_->IsMissing(2)) speed = RequireShortInRange(2, 1, kSlideSpeedTimes.size());
  const int32_t time = kSlideSpeedTimes[static_cast<size_t>(speed - 1)];
  effect.SetFramesCount(time * kFramesPerHundredMs / kMsPerFrameUnit);
  effect.SetCompleteTime(time);
  slides->ApplyNow();
}

// 678: without argument 0 and with a background already set, the keyword
// alone changes the kind and the show is not applied.
void CMacroCommandSet::SetSlideBackgroundKind() {
  CSlideSetup* slides = RequireSlideSetup();
  CSlideBackground& background = slides->GetBackground();
  bool want = background.GetKind() != CSlideBackground::kNone;
  bool changed = false;
  if (!args_->IsMissing(0)) {
    want = RequireShortInRange(0, 0, 1) == 1;
    if (!want) background.SetKind(CSlideBackground::kNone);
    changed = true;
  }
  if (want) {
    if (args_->IsMissing(1)) Raise(kErrMissingArgument);
    const char16_t* keyword = args_->GetString(1);
    const std::u16string text = keyword ? keyword : u"";
    const SlideBackgroundKeyword* found = nullptr;
    for (const SlideBackgroundKeyword& entry : kSlideBackgroundKeywords) {
      if (text == entry.keyword) found = &entry;
    }
    if (!found) Raise(kErrBadArgument);
    background.SetKind(found->kind);
  }
  if (want || changed) {
    slides->m_reshowPending = true;
    document_->SetModifiedAndClearUndo();
  }
  if (!args_->IsMissing(2)) {
    slides->SetBaseColorWhite(RequireShortInRange(2, 1, 2) == 1);
    changed = true;
  }
  if (changed) slides->ApplyNow();
}

void CMacroCommandSet::SetSlideBackgroundColour() {
  CSlideSetup* slides = RequireSlideSetup();
  for (int16_t i = 0; i < 3; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  int32_t colour = 0;
  for (int16_t i = 0; i < 3; ++i) {
    const int32_t step = RequireShortInRange(i, 0, kLargestColourStep);
    colour |= (step * kColourStepScale) << (8 * i);
  }
  slides->GetBackground().SetColour(static_cast<uint32_t>(colour));
  slides->m_reshowPending = true;
  document_->SetModifiedAndClearUndo();
  slides->ApplyNow();
}

void CMacroCommandSet::SetSlideWallpaper() {
  CSlideSetup* slides = RequireSlideSetup();
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const char16_t* path = args_->GetString(0);
  slides->GetBackground().SetPath(path ? path : u"");
  slides->m_reshowPending = true;
  document_->SetModifiedAndClearUndo();
  slides->ApplyNow();
}

// 677: the transition arrays come together or not at all; each position is
// a number 1..99 and each colour a colour value.
void CMacroCommandSet::SetSlideGradation() {
  constexpr int16_t kPositions = 6;
  constexpr int16_t kColours = 7;
  CSlideSetup* slides = RequireSlideSetup();
  for (int16_t i = 0; i <= 5; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  const int16_t type = RequireShortInRange(0, 1, kLastGradationType);
  const int16_t centreX = RequireShortInRange(1, 0, kLargestCentre);
  const int16_t centreY = RequireShortInRange(2, 0, kLargestCentre);
  double slant = 0;
  if (!args_->GetDoubleInRange(3, &slant, 0, kFullTurnDegrees)) Raise(kErrBadArgument);
  const auto slantAngle = static_cast<int16_t>(slant >= kFullTurnDegrees ? 0 : slant);
  const int32_t centreColour = args_->GetColor(4);
  const int32_t borderColour = args_->GetColor(5);
  const bool positionsGiven = !args_->IsMissing(kPositions);
  if (positionsGiven != !args_->IsMissing(kColours)) Raise(kErrMissingArgument);
  TransitionColorList transitions;
  if (positionsGiven) {
    if (args_->GetType(kPositions) != kMacroArgArray ||
        args_->GetType(kColours) != kMacroArgArray) {
      Raise(kErrBadArgument);
    }
    const int16_t count = args_->GetCount(kPositions);
    if (count != args_->GetCount(kColours) || count > kLargestTransitionCount) {
      Raise(kErrBadArgument);
    }
    for (int16_t j = 0; j < count; ++j) {
      const int16_t positionType = args_->GetElementType(kPositions, j);
      int16_t position = 0;
      if ((positionType != kMacroArgShort && positionType != kMacroArgLong) ||
          !args_->GetShortElementInRange(kPositions, j, &position, 1, kLargestTransitionPosition) ||
          args_->GetElementType(kColours, j) != kMacroArgColor) {
        Raise(kErrBadArgument);
      }
      transitions.push_back({position, static_cast<uint32_t>(args_->GetColorElement(kColours, j))});
    }
  }
  CGradation* gradation = slides->GetBackground().GetGradation();
  if (!gradation) Raise(kErrNoTarget);
  gradation->m_gradationType = type;
  gradation->m_centerX = centreX;
  gradation->m_centerY = centreY;
  gradation->m_slantAngle = slantAngle;
  gradation->m_centerColor = static_cast<uint32_t>(centreColour);
  gradation->m_borderColor = static_cast<uint32_t>(borderColour);
  gradation->m_colorList = std::move(transitions);
  document_->SetModifiedAndClearUndo();
  CInterior* interior = document_->GetInterior();
  if (!interior) Raise(kErrNoTarget);
  {
    const LentInteriorGradation lent(interior->Gradation(), *gradation);
    shared::ScriptValue none;
    CallOldMacroInterface(kOldMacroGradationCode, &none);
  }
  slides->ApplyNow();
}

void CMacroCommandSet::SetSlideMarker() {
  CSlideSetup* slides = RequireSlideSetup();
  CSlideMarker& marker = slides->GetMarker();
  bool given = false;
  if (!args_->IsMissing(0)) {
    const bool on = RequireShortInRange(0, 0, 1) == 1;
    slides->SetInputMode(on ? kMarkerInputMode : kPageChangeInputMode);
    marker.SetType(CSlideMarker::kPen);
    given = true;
  }
  if (!args_->IsMissing(1)) {
    marker.SetPenWidth(RequireShortInRange(1, 1, kLargestMarkerSize));
    given = true;
  }
  if (!args_->IsMissing(2)) {
    marker.SetColour(static_cast<uint32_t>(args_->GetColor(2)));
    given = true;
  }
  if (!given) return;
  document_->SetModifiedAndClearUndo();
  slides->ApplyNow();
}
