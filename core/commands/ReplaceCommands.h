// The command layer's replacements of the selected figures. The image,
// part, reference-figure and figure dialogs form a ring: each can be left
// with a request to show another of them instead (kinds 1 image, 2 part,
// 3 reference figure, 4 figure), which the runners follow. The runners
// serve the replace commands and the component's replace events; each
// answers 1 when the replacement was made, 2 otherwise.
#pragma once

#include <cstdint>

#include "../dialogs/ReplaceTextDialog.h"

namespace core {

inline constexpr int32_t kReplaceDone = 1;
inline constexpr int32_t kReplaceNotDone = 2;

// The ring's kinds.
inline constexpr int32_t kReplaceKindImage = 1;
inline constexpr int32_t kReplaceKindPart = 2;
inline constexpr int32_t kReplaceKindReference = 3;
inline constexpr int32_t kReplaceKindFigure = 4;

// Dialog 366; OK replaces with the chosen file (option 1 when it is not
// fitted to the selected figure's size, else 0).
int32_t RunReplaceWithImageDialog();
// Dialog 339; OK replaces with the part (option: the negated fit value).
int32_t RunReplaceWithPartDialog();
// Dialog 338 (run under the id 339) started with number; OK replaces with
// the reference figure and fit value the dialog answers.
int32_t RunReplaceWithReferenceDialog(int16_t number);
// Dialog 356; OK replaces with a figure of the chosen kind.
int32_t RunReplaceWithFigureDialog();
// Dialog 337 with the seven start values, shown under the busy state; OK
// replaces with the text record: the seven values the dialog answers and
// a word that is 1 in the document's edit modes 100 and 101, else 0.
int32_t RunReplaceWithTextDialog(const ReplaceTextValues& values);
// The ring's step to the dialog of a kind; 2 for an unknown kind.
int32_t RunReplaceDialogByKind(int32_t kind);
// True in the replace-editing mode (edit mode 1010).
bool IsReplaceEditMode();

// The handlers of the component's replace events. ReplacePicture forwards
// to the picture frame's change (command 1788) with the event's argument;
// ReplaceText's value is the pointer handle of the request's seven words
// (0: none, the dialog starts with zeros).
int32_t ReplacePicture(int32_t mode);
int32_t ReplaceImage();
int32_t ReplaceReference(int32_t number);
int32_t ReplaceText(int32_t value);
// Command 1792 (video frames) run with the argument 2, and 1791 (telops).
int32_t ReplaceVideo();
int32_t ReplaceTelop();

// Commands 3069 image, 3070 part, 3071 figure, 3168 reference figure
// (started with 0); 3072 does nothing and answers 2.
int ReplaceSelectionCommand(uint32_t command);

}  // namespace core
