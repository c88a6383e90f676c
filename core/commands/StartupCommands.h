// The command layer's part in the application's start: the internet-disk
// introduction, and the source of the command being run (0 the user's
// menus and toolboxes; the other sources are set by the macro and key
// paths that run commands).
#pragma once

#include <cstdint>

namespace core {

// The internet-disk introduction (dialog 403, then 404 once it is switched
// off for the next start). Request 0 is the start-up's, which shows
// nothing while the show-at-start setting is off; request 1 (the help
// menu's) shows it regardless. Answers:
// - 2 without showing anything for an outside tool's document ("xbwBAM"),
//   an embedded run ("xbwRunEmbedded") or a start for transparency
//   editing;
// - 0 after the sign-up page was asked for (it is opened), or after OK when
//   the user started the sign-up program from the dialog;
// - 1 otherwise, when the start dialog is to run next.
int32_t ShowInternetDiskIntroduction(int16_t request);
// The handler of command 3888: the introduction on request, its answer.
int InternetDiskIntroductionCommand(uint32_t command);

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
