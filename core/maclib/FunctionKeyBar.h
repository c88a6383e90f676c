// The function-key part of the host's status line, as the application
// library shows and hides it.
//
// The library keeps whether the bar is shown and tells the run time's
// "StatusBar" through its "SetUseFunctionKey" (1 shown, 0 hidden; second
// argument -1). Nothing happens while the in-place-server flag is set.
#pragma once

namespace core {

void ShowFunctionKeyBarRaw();
void HideFunctionKeyBarRaw();
// Whether the bar is shown now.
bool FunctionKeyBarShownFlag();

}  // namespace core
