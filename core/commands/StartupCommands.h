// The command layer's part in the application's start: the start-up
// introduction, and the source of the command being run (0 the user's
// menus and toolboxes; the other sources are set by the macro and key
// paths that run commands).
//
// Not built yet: waits for the start-up introduction's dialog 403. Until
// then nothing is shown and the start dialog runs next.
#pragma once

#include <cstdint>

namespace core {

// 1 when the start dialog is to run next.
int32_t ShowStartupIntroduction(int32_t flag);

// The command sources: 0 the user's menus and toolboxes, 1 the repeat
// command, 2 a key assignment or a macro's request, 4 the component's
// standard-function event.
inline constexpr int32_t kKeyOrMacroSource = 2;

int32_t GetCommandSource();
void SetCommandSource(int32_t source);
// 1 for command 0, which runs nothing and leaves the command source as the
// caller set it; else RunCommand's result, and the command source is 0
// afterwards.
int RunCommandAndResetSource(uint32_t command);
// Runs a command as a standard function: source 4, then
// RunCommandAndResetSource.
inline constexpr int32_t kStandardFunctionSource = 4;
int RunStandardFunction(uint32_t command);

}  // namespace core
