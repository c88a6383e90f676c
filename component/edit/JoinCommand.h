// CJoinCommand: the edit command that joins the selected line-like figures
// whose ends meet into one polyline or Bezier curve per chain (the engine
// is JoinEngine). On the selection it joins the target figures of the
// page, or, when the target is one composite, the composite's children.
// Its undo group is headed by a CJoinUndo with its five settings, so that
// redo joins the figures again the same way.
//
// It is also the engine's entry without undo for composites
// (JoinComposite, JoinCompositeDefault): failures there answer 0 and raise
// nothing.
//
// Special figures among the targets first lose their parameters and
// become plain composites, so that a lone one has its children joined.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"
#include "edit/engines/JoinEngine.h"

class CCompositeFigure;
class CEditSetup;
class CSelectionItem;

namespace join_error {
// More than kMaxTargets target figures.
inline constexpr shared::DocumentErrorCode kTooManyTargets = 0x2020D15;
// The figure conversions' own errors, raised as they are.
inline constexpr shared::DocumentErrorCode kConversionFailed = 0x2020BAD;
inline constexpr shared::DocumentErrorCode kTooManyCurvePoints = 0x2020DFD;
inline constexpr shared::DocumentErrorCode kTooManyAnchors = 0x2020DFE;
}  // namespace join_error

class CJoinCommand : public CEditCommand {
 public:
  static constexpr int kMaxTargets = 100;
  // A lone child replaces its composite only when the composite's attached
  // keys (record byte 18) hold nothing besides the special-figure
  // parameters.
  static constexpr int kAttachedKeysByte = 18;
  static constexpr uint8_t kParametersKeyBit = 0x10;

  // Mode 0 and area 0; the document's join settings stay as they are.
  explicit CJoinCommand(CDravDoc* document);
  // Writes the five settings into the document's join settings record.
  CJoinCommand(CDravDoc* document, const JoinSettings& settings);
  CJoinCommand(CDravDoc* document, int16_t mode, int16_t area, int16_t precision, int16_t smoothing,
               int16_t length);

  // The settings the component's join method runs with: the edit setup's
  // JoinMode, JoinArea, JoinPrecise, JoinSmooth and JoinLength, each less 1.
  static JoinSettings SettingsFromEditSetup(const CEditSetup& setup);

  // Engine use on a composite's children with mode 0 and the settings; 1
  // when done (also when nothing meets), 0 on failure, nothing raised and
  // no undo group opened.
  int JoinComposite(CCompositeFigure* composite, int16_t area, int16_t precision, int16_t smoothing,
                    int16_t length);
  // JoinComposite with area 4, precision 4, smoothing 0 and length 4.
  int JoinCompositeDefault(CCompositeFigure* composite);

  // A join on a scratch page leaves the undo group to its caller.
  void RunWithoutUndo() { SetOwnsUndoGroup(false); }

  int GetRedrawMode() override { return kRedrawBoth; }
  int ExpandsWorkingSelection() override { return 1; }
  // The base check; then the target must hold a line-like figure, a fill
  // or a composite (else 0x2020BC2), and at most 100 figures (else
  // 0x2020D15).
  int CheckTargetsExist() override;
  // Opens the group with a CJoinUndo holding the five settings.
  void BeginUndoGroup(void* argument) override;
  // 1 when done (also when nothing met); 0 for a lone composite that has
  // nothing to join or a failure without a conversion error. The
  // conversions' errors 0x2020BAD, 0x2020DFD and 0x2020DFE are raised as
  // they are, others as 0x2020BC2.
  int Execute(void* argument) override;

  const JoinSettings& GetSettings() const { return settings_; }

 private:
  void DropSpecialFigureParameters();
  int JoinTargetComposite(CSelectionItem* item, CCompositeFigure* composite);
  int JoinTargets();
  // Maps a failed join to the answer or the error.
  int Failed(int32_t conversionError);

  JoinSettings settings_;
  int32_t raisesErrors_ = 0;
};
