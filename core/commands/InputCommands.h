// The figure-input commands: each puts the drawing component into one of
// its input modes (lines, rectangles, circles and ellipses, template
// figures, brackets and balloons, roads and railways, the selection
// modes), checks the tool button that stands for it, and shows the mode's
// guidance in the status bar (InputGuidance.h). The two toolbars that the point
// and template-figure commands open by themselves close again when their
// modes are left.
#pragma once

#include <cstdint>

namespace core {

inline constexpr char16_t kPointToolbar[] = u"点";
inline constexpr char16_t kTemplateToolbar[] = u"テンプレート図形";

// The rows of the input-command table and the point commands 197 and 198:
// the tool button, the bound toolbox items' "VALUE", the input setting put
// on "Document.InputSetup", the component method, then the guidance.
// Answers 1.
int InputCommand(uint32_t command);
// 2568: opens the template toolbar and runs the command of the last
// template-figure mode (210 when none was remembered). Answers 1.
int ShowTemplateFiguresCommand(uint32_t command);
// The road and railway commands: their own group button (when they have
// one), the method and the guidance. Answers 1.
int RoadCommand(uint32_t command);
// The tool-button group commands: nothing. Answers 1.
int GroupButtonCommand(uint32_t command);

// On every change of the edit mode, in this order: leaving the
// template-figure modes unchecks the old mode's command and closes the
// template toolbar when the command layer opened it; leaving the point
// modes closes the point toolbar when the command layer opened it.
void HandleTemplateModeChange(int32_t newMode, int32_t oldMode);
void HandlePointModeChange(int32_t newMode, int32_t oldMode);

// Whether the command layer itself opened the point or the template
// toolbar; the document-closing code clears them.
bool PointToolbarShown();
bool TemplateToolbarShown();
void ClearShownToolbarFlags();

}  // namespace core
