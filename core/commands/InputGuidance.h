// The status bar's guidance while an input mode of the drawing component
// runs: "InputMode" names the mode, and "Func1_1" to "Func1_4" show one
// mode setting each, read from the component's input setup or edit setup
// at the time of the call. Clicking a function-key element steps its
// setting to the next value, writes it back and shows the new caption;
// the guidance routine of the mode stores the click handler of its family
// (SetFunctionKeyHandler), the last one shown wins.
//
// Without a document (the application starts in the first selection mode
// before one is open) a routine only names the mode, and a click changes
// nothing. With one, the settings are read and written unguarded: when the
// component refuses a read or a write, the run-time error passes to the
// caller. A value outside its setting's range shows an empty caption, and
// a click on it writes the value its setting wraps to.
#pragma once

#include <cstdint>

namespace core {

// The guidance routine of the command's mode; nothing for a command that
// is no input command.
void ShowInputGuidance(uint32_t command);

// The routines by family of modes. Those with a command choose the mode's
// name by it (no name for a command not of the family).
void ShowSelectionGuidance(uint32_t command);
void ShowBoxGuidance(uint32_t command);
void ShowRoundRectGuidance(uint32_t command);
void ShowCircleGuidance(uint32_t command);
void ShowEllipseGuidance(uint32_t command);
void ShowPointGuidance(uint32_t command);
void ShowBracketGuidance(uint32_t command);
void ShowBalloonGuidance(uint32_t command);
void ShowLineRoadGuidance(uint32_t command);
void ShowCurveRoadGuidance(uint32_t command);
void ShowCircleRoadGuidance(uint32_t command);
void ShowHalfCircleRoadGuidance(uint32_t command);
void ShowArcRoadGuidance(uint32_t command);
void ShowQuarterEllipseRoadGuidance(uint32_t command);
void ShowLineGuidance();
void ShowPolylineGuidance();
void ShowTraceGuidance();
void ShowFreeCurveGuidance();
void ShowBezierGuidance();
void ShowPolygonGuidance();
void ShowStarGuidance();
void ShowSpiralGuidance();
void ShowLineHVGuidance();
void ShowJoinGuidance();
void ShowTraceFigureGuidance();
void ShowContinuousRoadGuidance();

// The click handlers, given the clicked element's name; an element the
// family does not use changes nothing.
void OnSelectionFunctionKey(const char16_t* element);
void OnLineFunctionKey(const char16_t* element);
void OnTraceFunctionKey(const char16_t* element);
void OnBoxFunctionKey(const char16_t* element);
void OnRoundRectFunctionKey(const char16_t* element);
void OnPolygonFunctionKey(const char16_t* element);
void OnCircleFunctionKey(const char16_t* element);
void OnEllipseFunctionKey(const char16_t* element);
void OnStarFunctionKey(const char16_t* element);
void OnSpiralFunctionKey(const char16_t* element);
void OnLineHVFunctionKey(const char16_t* element);
void OnBracketFunctionKey(const char16_t* element);
void OnBalloonFunctionKey(const char16_t* element);
void OnJoinFunctionKey(const char16_t* element);
void OnLineRoadFunctionKey(const char16_t* element);
void OnCurveRoadFunctionKey(const char16_t* element);
void OnCircleRoadFunctionKey(const char16_t* element);
void OnHalfCircleRoadFunctionKey(const char16_t* element);
void OnArcRoadFunctionKey(const char16_t* element);
void OnQuarterEllipseRoadFunctionKey(const char16_t* element);

}  // namespace core
