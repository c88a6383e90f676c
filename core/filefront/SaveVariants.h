// Saving part of a document: the selected figures (command 1743), a page
// range (1744), the text of text frames (1745) or the reference figures
// (1746). The commands check that there is something to save, ask for the
// coordinates or the page range, and run the save dialog in the command's
// mode; the workers below call the document's partial-save members by
// name once a file is chosen. Also the page texts the component takes ("P"
// and the number for a normal page, "B" and the number for a background
// page).
#pragma once

#include <cstdint>
#include <string>

#include "DocumentSaving.h"
#include "SaveRangePanes.h"
#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr uint32_t kSaveSelectionCommand = 1743;
inline constexpr uint32_t kSavePageCommand = 1744;
inline constexpr uint32_t kSaveTextCommand = 1745;
inline constexpr uint32_t kSaveReferFigCommand = 1746;
// The messages of a partial save with nothing to save.
inline constexpr uint32_t kNoSelectionMessage = 0x02030CAF;
inline constexpr uint32_t kNoTextFrameMessage = 0x02030CB0;
inline constexpr uint32_t kNoReferFigMessage = 0x02030CA6;

// A page of the component's view numbering (the pane's "ViewPage", the
// layout's "ActivePage"): above 0 the normal page of that number, 0 and
// below background page n + 8.
struct PageReference {
  int32_t kind = kNormalPageKind;
  int32_t number = 1;
};
PageReference PageOfViewPage(int32_t viewPage);
// The page the current pane shows ("ViewPage"); normal page 1 when it
// cannot be read.
PageReference CurrentPanePage();
// "P" or "B" by the kind, then the number.
std::u16string PageText(int32_t kind, int32_t number);

// The range the partial saves take, shared with their panes: the area
// mode (the coordinates of a selection save, the first page of a page
// save), the last page and the page kind.
struct SaveRangeSettings {
  int32_t areaMode = 0;
  int32_t endPage = kLastNormalPageNumber;
  int32_t pageKind = kNormalPageKind;
};
SaveRangeSettings& CurrentSaveRange();

// The workers: each puts the backup-on-save switch, calls the document's
// member of its name and answers 0 or the error code (not reported).
// SavePage saves the pages of the current save range.
uint32_t SavePage(IScriptObject* document, const SaveAsRequest& request);
uint32_t SaveArea(IScriptObject* document, const SaveAsRequest& request);
uint32_t SaveText(IScriptObject* document, const SaveAsRequest& request);
uint32_t SaveReferFig(IScriptObject* document, const SaveAsRequest& request);
// A page save of the given range (the send road's): the range becomes the
// current save range, then SavePage.
uint32_t SavePageRangeOf(IScriptObject* document, const SavePageRange& range,
                         const SaveAsRequest& request);

bool IsSaveVariantCommand(uint32_t command);
// Runs command 1743-1746: 1 done (also after a refusal, reported), 2
// cancelled.
int RunSaveVariantCommand(uint32_t command);

}  // namespace core
