// The library's calls that steer a client item's object: run it, bring it
// up to date, close it, hand it a verb or its rectangles, end its UI
// activation; and the link operations: re-binding a link to another
// source and making a static copy of a link.
//
// Objects are in-process and run as soon as they exist; a
// link's object is the system's link object, which reads its source file
// again when brought up to date.
#pragma once

#include "bwoleutl/OleUtlItem.h"
#include "win/Window.h"

// Runs the item's object (with 1 the object is also kept running). The
// run's code; E_FAIL for an item without an object.
HRESULT OleUtlActivateItem(COleUtlItem* item, int keepRunning);
// The item's update: every object is asked to update (IOleObject::Update;
// a link reads its source again); then the item takes
// the extent the object reports. With the first argument 1 the presentation
// is refreshed as well. S_OK, or the failing step's code (the item keeps
// its object then).
HRESULT OleUtlContainerItemCall(COleUtlItem* item, int refresh, int reserved);
// Closes the item's object (saving it when dirty); the item is loaded
// again. The object's answer; S_OK for an item without an object.
HRESULT OleUtlCloseItem(COleUtlItem* item);
// Notes that the item's data changed: its dirty word becomes 1.
void OleUtlItemDataChanged(COleUtlItem* item);
// Sends the verb to the item's object, in the window, with the item's
// site as the active site; the window becomes the item's activation window.
HRESULT OleUtlDoVerb(COleUtlItem* item, LONG verb, HWND window);
// Gives the item's object its position and clip rectangles (client
// coordinates of the container's window): S_OK, or the object's answer;
// E_FAIL for an object that is not placed in place.
HRESULT OleUtlSetItemRects(COleUtlItem* item, const RECT& position, const RECT& clip);
// Hands the item's object its extent (HIMETRIC): the object's answer;
// E_FAIL for an item without an object.
HRESULT OleUtlSetItemExtent(COleUtlItem* item, int32_t width, int32_t height);
// The window of the item's object while it is active in place; null
// otherwise.
HWND OleUtlGetInPlaceWindow(COleUtlItem* item);
// Ends the UI activation of the item's object, leaving it in place.
HRESULT OleUtlDeactivateUI(COleUtlItem* item);
// The link follows a new source file: a new link object to the file, which
// keeps the update option. The file's error leaves the link as it was.
HRESULT OleUtlRebindLink(COleUtlLinkItem* link, LPCOLESTR fileName);
// The item's object becomes one of the class: what the object holds is
// saved with the class written in its place and loaded back, so that the
// class's server reads the old data; the item takes the new object and the
// class's ProgID text. The save's or the load's error keeps the old object.
HRESULT OleUtlConvertTo(COleUtlItem* item, REFCLSID clsid);
// With 1, the registry treats the current class as the new one from now on
// (CoTreatAsClass); with 0 nothing is prepared. The registry's answer.
HRESULT OleUtlTreatAs(int prepare, REFCLSID current, REFCLSID target);
// After a preparation that succeeded, the item's object is loaded again
// from what it holds, so that the class it is treated as takes it over.
// The preparation's error, else as OleUtlConvertTo.
HRESULT OleUtlActivateAs(COleUtlItem* item, HRESULT prepared);
// A new static item in the link's container showing what the link shows
// now; it becomes the container's most recent item. E_OUTOFMEMORY without
// a factory.
HRESULT OleUtlMakeStaticCopy(COleUtlItem* item);
