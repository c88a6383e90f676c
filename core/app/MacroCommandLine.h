// The macro command line as the frame's events reach it: hidden when the
// component asks, its shown state synchronised, and the commands waiting
// for it run.
//
// Least forms: the macro command line comes with its own issue; until
// then these do nothing.
#pragma once

namespace core {

void HideCommandLineIfShown();
void SyncCommandLineShown();
void RunPendingCommands();

}  // namespace core
