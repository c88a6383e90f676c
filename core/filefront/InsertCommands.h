// Inserting a file into the current document: its pages overlaid at a
// place or added as pages, its reference figures, a text file, or only its
// print style, window information and assist lines. The open dialog calls
// the workers once the user has chosen the file; an overlay placed with
// the mouse is armed by BeginPointInsert and done at the user's click
// (InsertAtMousePoint, from the first-point event).
//
// Not built yet: waits for the main frame's display states; after an
// insert, a reference-figure insert or a print-style load the window's
// page-layout and single-page set-ups are not applied again.
#pragma once

#include <cstdint>
#include <string>

#include "FileHelpers.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr int32_t kInsertOverlay = 1;
inline constexpr int32_t kInsertPages = 2;
// The help id of the point insert and the component's point input method.
inline constexpr int32_t kPointInsertHelpId = 1739;
inline constexpr int32_t kPointInputMethod = 2035;
// What a running standard-function call is told: the insert waits for a
// click, then succeeded or failed.
inline constexpr int32_t kInsertWaitsForPoint = 3;
inline constexpr int32_t kInsertSucceeded = 1;
inline constexpr int32_t kInsertFailed = 2;

// The plane letters of a selection: "ABCDEFGHIJKLMN" for an empty one,
// else the letters of the planes its members 1 to 14 choose, in order.
std::u16string PlaneLetters(const shared::ScriptValue* selection);
// The letter of plane 1 to 15: "A" to "N", then "P".
std::u16string PlaneLetter(int32_t plane);

// The workers on the current document: 0 or the error code (not
// reported).
// Not built yet: the main frame keeps no display state, so the page-layout
// and single-page set-ups a load applies to the window are not applied
// after an insert, a reference-figure insert or a print-style load.
// The request is an insert request (kind 2) of FileHelpers.h: its insert
// kind 1 overlays the pages at (x, y), 2 adds them as pages.
uint32_t InsertDocumentWorker(const filefront::DocumentRequest& request);
// An empty code set lets the component detect it ("Auto").
uint32_t InsertText(const std::u16string& path, const std::u16string& textCodeSet);
uint32_t InsertReferenceFigures(const std::u16string& path, const std::u16string& password);
uint32_t LoadFormatFrom(const std::u16string& path, const std::u16string& password,
                        bool printStyle, bool windowInfo, bool assistLine);

// Arms an overlay at the place the user clicks next (the request's kind,
// input page and point are taken at the click).
void BeginPointInsert(const filefront::DocumentRequest& request);
// The click of an armed overlay: inserts at (x, y) on the page the current
// pane shows and reports a failure. Nothing when no insert was armed.
void InsertAtMousePoint(double x, double y);
// Forgets the armed overlay.
void ResetPointInsert();

}  // namespace core
