// Registering the selected figures as a part (into a parts file) or as a
// reference figure (into the document), with the centre chosen in the
// dialog or picked with the mouse; reference-figure editing, which runs in
// a second window of the document; and the measure palette's values.
//
// A centre is picked in two steps: the dialog ends asking for the mouse,
// the handler starts the component's picking mode and returns, and the
// component's DecideCenterParts or DecideCenterRefer event (OnDecideCenter,
// CommandEvents.h) reopens the dialog with the picked values.
#pragma once

#include <cstdint>

namespace core {

// The question before ending the editing of a changed reference figure.
inline constexpr uint32_t kEndReferenceEditingQuestion = 0x02020E95;

// Command 2028: parts registration.
int RegisterPartsCommand(uint32_t command);
// Commands 2031 (reference figure registration) and 2032 (reference-figure
// editing started or ended).
int RefFigureCommand(uint32_t command);
// Command 2448: the component's method 2064; answers 1.
int RefFigureMethodCommand(uint32_t command);
// Command 2528: measuring (the component's method 2036), its mode's name
// shown; answers 1.
int MeasureCommand(uint32_t command);

// The registrations: fromEvent when reopened by the centre-picking event
// (the parts dialog then shows the picked centres). 1 when registered or
// when the mouse picking started, 2 otherwise.
int RegisterParts(bool fromEvent, int32_t mouseX, int32_t mouseY, int32_t affineX, int32_t affineY);
int RegisterRefFigure(bool fromEvent);
int RegisterFigure(bool fromEvent);

// Starts reference-figure editing in a new window of the document, or ends
// it (asking first when the reference figure was changed). 1 when done, 2
// when refused or failed.
int ToggleRefFigureEditing();

// Forgets that the figure registration asked for the mouse (the core's
// unload).
void ForgetFigureRegistrationPick();

// Command 2309's dialog: leaves the input mode (the component's method
// 5005) and runs the paste-macro editing dialog 206 modally, showing the
// most recent parts file; its end code.
int EditPasteMacros();

}  // namespace core
