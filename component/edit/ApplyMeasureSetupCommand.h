// The edit command that applies the document's ChangeMLineSetup to the
// selected measure lines (or, with the guide-post switch, to the selected
// guide posts): every member of the setup that is not a keep marker
// replaces the figure's, and the measure line is built again.
//
// The label texts: the figure's own (text mode 2), or the command's nine
// (any other mode). Locked figures are dropped from the target as by every
// edit command; a figure that is no measure line of the switch's sort, or
// whose settings are not known, is left as it is.
#pragma once

#include <array>

#include "edit/EditCommand.h"

class CApplyMeasureSetupCommand : public CEditCommand {
 public:
  static constexpr int kSetupTexts = 0;
  static constexpr int kGivenTexts = 1;
  static constexpr int kKeptTexts = 2;
  static constexpr int kTextCount = 9;
  static constexpr int kTextBytes = 32;
  using Texts = std::array<std::array<char, kTextBytes>, kTextCount>;

  explicit CApplyMeasureSetupCommand(CDravDoc* document, int guidePost = 0,
                                     int textMode = kSetupTexts, const Texts& texts = {})
      : CEditCommand(document), guidePost_(guidePost), textMode_(textMode), texts_(texts) {}
  int GetGuidePostSwitch() const { return guidePost_; }
  int GetTextMode() const { return textMode_; }
  const Texts& GetTexts() const { return texts_; }

  int GetRedrawMode() override { return kRedrawBoth; }
  // 0 when a changed figure cannot be written back; the result is 1 when
  // at least one measure line changed, else 0.
  int Execute(void* argument) override;

 private:
  int guidePost_;
  int textMode_;
  Texts texts_;
};
