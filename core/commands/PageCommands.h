// Inserting, deleting, moving and copying the pages of the current
// document, copying or spreading the selected figures onto other pages,
// and afterwards showing the page the user worked on. The handlers reach
// the component by name: the current pane ("ViewPage", "EditPageMode"),
// the document ("LastFigurePageNumber", "Range"), its "Pages" and the
// layout set-up that shows pages (PageNumbering.h).
//
// The dialog handlers answer the dialog's result; the others answer 1, or
// 2 where a message stops them. Errors of the component's calls are
// reported (the selection handlers drop them silently) and the handler
// answers as it would have.
#pragma once

#include <cstdint>

namespace core {

// The messages of the page commands.
inline constexpr uint32_t kNoFigureSelectedMessage = 0x02030CAF;
inline constexpr uint32_t kLastPageHoldsFiguresQuestion = 0x02030DF7;
inline constexpr uint32_t kNoPageAfterLastNormalMessage = 0x02031151;
inline constexpr uint32_t kNoPageAfterLastBackgroundMessage = 0x02031152;
inline constexpr uint32_t kTooFewFiguresToSpreadMessage = 0x02031252;
inline constexpr uint32_t kFiguresDoNotFitMessage = 0x02020FC1;
// The answer to the question kLastPageHoldsFiguresQuestion that goes on.
inline constexpr int kLastPageQuestionGoesOn = 5;

// 28 deletes a range of pages (dialog 240), 78 inserts pages (dialog 242),
// 1709 moves pages (dialog 141), 1710 copies pages (dialog 241).
int PageDialogCommand(uint32_t command);
// 2188 deletes the displayed page, 253 and 254 insert an empty page in
// front of or after it, 3542 empties the active page, 3610 and 3611 copy
// the displayed page over the page before or after it and show that page.
int PageStepCommand(uint32_t command);
// 3429 copies the selected figures onto a range of pages (dialog 240 in
// its second mode), 3508 spreads them one to a page from the displayed
// page on, 3509 and 3510 copy them onto the page before or after.
int SelectionToPagesCommand(uint32_t command);

}  // namespace core
