// The command layer's replacements of the selected figures, run for the
// component's replace events; each answers the event's result: 1 done, 2
// not done.
//
// Not built yet: waits for the picture frames' dialogs (the picture and
// image replacements answer 2) and for the fields of dialog 337 (the text
// replacement hands the component no text record, so the component decides
// what a missing record means).
#pragma once

#include <cstdint>

namespace core {

inline constexpr int32_t kReplaceDone = 1;
inline constexpr int32_t kReplaceNotDone = 2;

int32_t ReplacePicture(int32_t mode);
int32_t ReplaceImage();
// Dialog 338, then the document access object's reference replacement with
// the number.
int32_t ReplaceReference(int32_t number);
// Dialog 337, then the document access object's text replacement.
int32_t ReplaceText(int32_t value);
// Command 1792 (video frames) run with the argument 2, and 1791 (telops).
int32_t ReplaceVideo();
int32_t ReplaceTelop();

}  // namespace core
