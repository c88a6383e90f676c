// The slide show of the current document, through its "SlideSetup": the
// commands that start and end the show, switch its input mode and
// animation and apply changed settings while it runs, and the slide
// settings dialog. A command that acts on a running show only beeps when
// no show runs.
//
// Without an open document the slide setup's proxy is empty and its
// members raise the by-name layer's error, which the command runner
// reports.
#pragma once

#include <cstdint>

namespace core {

// The top-level window the component shows the running show in.
inline constexpr char16_t kSlideWindowTitle[] = u"スライド";

// The slide setup's "IsSlideMode": whether the show runs.
bool QuerySlideMode();
// Puts the slide setup's "InputMode" only while the show runs.
void SetSlideInputMode(int32_t mode);

// 1786 starts the show at the shown page (a background page starts it at
// page 1) and activates its window, 2014 starts it from its first page;
// while the show runs 2271 ends it, 2272 switches its animation, 2273
// switches between the input modes 1 and 2, 2274 takes input mode 2 and
// 2468 applies the settings at once. Answer 1.
int SlideShowCommand(uint32_t command);
// 1785: the slide settings dialog 201; answers its end code.
int SlideSettingsCommand(uint32_t command);

}  // namespace core
