// The commands on embedded (OLE) objects of the drawing document: inserting
// them (the object frame dialog 314, the standard insert-object dialog, or
// a new object of one of the sibling applications' classes), running the
// verbs of the selected object, converting it to another class and giving
// it back its own aspect ratio. The objects are reached through the
// document's "OLEObjects" and its "SelectedOLEObject", the selection
// through "Range".
//
// The helpers below also serve the picture, video and telop frames and the
// file front end.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

// The component made no object.
inline constexpr uint32_t kNoObjectMadeMessage = 0x02020B18;
// The class of a sibling application is not registered on this machine.
inline constexpr uint32_t kClassNotRegisteredMessage = 0x020311B1;

// 85 object frame dialog, 36 insert-object dialog, 37 convert, 38 the
// selected object's default verb, 234-249 its verbs 1 to 16, 1793 its
// default aspect ratio, 2713-2717 and 3336 a new object of a sibling
// application. 1 done, 2 cancelled or not possible.
int OleObjectCommand(uint32_t command);

// The links command: the links dialog over the document's
// "Document.OLEObjects" (2, nothing shown, when there is none); when the
// dialog ends with 1 the component's method 10004 runs and the answer is 1.
// No command number names it yet: the command table gives it none.
int EditLinks();

// The document's "Range".ClearSelect().
void ClearSelection();
// The current pane's "ViewPage" as an integer; 1 when it cannot be read
// (the failure is dropped).
int32_t GetCurrentPageNumber();
// TRUE when an object is selected and its "ProgID" is exactly progId.
BOOL SelectedObjectHasProgID(const char16_t* progId);
// "OLEObjects".Add on the current page, placed by the component, not as
// an icon; the new object is let go unchecked.
void InsertObjectByProgID(const char16_t* progId);
// TRUE when HKEY_CLASSES_ROOT has the key progId (opened for reading).
BOOL IsProgIDRegistered(const char16_t* progId);
// Inserts the picture file at (x, y) of the current page, the selection
// cleared first: 1 when inserted; 0 after a reported failure (the
// component made no object, or the code of its error).
int InsertPictureFromFile(double x, double y, const char16_t* file);

}  // namespace core
