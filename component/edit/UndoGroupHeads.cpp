// The heads the undo list makes for a group opened by category.
// Not built yet: waits for the commands of the other categories, which
// bring their heads; until then they give none, as unknown ones do.
#include <new>

#include "edit/AppendFiguresUndo.h"
#include "edit/OrderCommand.h"
#include "edit/FigureOrderUndo.h"
#include "edit/PageOperationUndo.h"
#include "edit/ReplayHeadUndo.h"
#include "edit/SavedFiguresUndo.h"
#include "edit/UndoList.h"

namespace {

// Null is a valid answer: CUndoList::BeginGroup then clears the history and returns no head, while
// its nesting level stays entered, so the caller still ends the group.
std::unique_ptr<CUndoRecord> MakeGroupHead(CDravDoc* document, int category) {
  switch (category) {
    // Both categories get the same head, which is not told which of them asked.
    case undo_category::kGenericRequest:
    case undo_category::kSavedBeforeAfter:
      return std::make_unique<CSavedFiguresBeforeAfterUndo>();
    case undo_category::kAppend:
      return std::make_unique<CAppendFiguresUndo>();
    case undo_category::kAppendSelect:
      return std::make_unique<CAppendFiguresSelectUndo>(document);
    case undo_category::kAppendContinued:
      return std::make_unique<CAppendFiguresContinuedUndo>(document);
    case undo_category::kContinue:
      return std::make_unique<CSavedFiguresContinuedUndo>();
    case undo_category::kPaste:
      return std::make_unique<CMasterListFiguresUndo>();
    case undo_category::kStepAttribute:
      return std::make_unique<CStepAttributeUndo>();
    case undo_category::kLockFigures:
      return std::make_unique<CLockFiguresUndo>();
    case undo_category::kUnlockFigures:
      return std::make_unique<CUnlockFiguresUndo>();
    // The requested category is replaced here: the record carries kOrderForward, while the order
    // cases below pass on the category they were asked for.
    case undo_category::kOrderForwardRequest:
      return std::make_unique<CFigureOrderUndo>(undo_category::kOrderForward,
                                                COrderCommand::kForward);
    case undo_category::kOrderToFront:
      return std::make_unique<CFigureOrderUndo>(category, COrderCommand::kToFront);
    case undo_category::kOrderIntoFrontLayer:
      return std::make_unique<CFigureOrderUndo>(category, COrderCommand::kOutOfMarkedBlock);
    // The three backward orders use the reverse class, told apart by the category and the order
    // command.
    case undo_category::kOrderBackward:
      return std::make_unique<CFigureOrderReverseUndo>(category, COrderCommand::kBackward);
    case undo_category::kOrderToBack:
      return std::make_unique<CFigureOrderReverseUndo>(category, COrderCommand::kToBack);
    case undo_category::kOrderIntoBackLayer:
      return std::make_unique<CFigureOrderReverseUndo>(category, COrderCommand::kIntoMarkedBlock);
    // One class serves these four, so the category is its sole clue to which operation it heads.
    case undo_category::kDropSpecialParameters:
    case undo_category::kGroupFigures:
    case undo_category::kUngroupFigures:
    case undo_category::kBreakApart:
      return std::make_unique<CReplayHeadUndo>(category);
    case undo_category::kTextEdit:
      return std::make_unique<CTextEditUndo>();
    case undo_category::kClearPages:
      return std::make_unique<CClearPagesUndo>();
    // A new category without a case ends up here, and opening a group with it costs the whole
    // history.
    default:
      return nullptr;
  }
}

}  // namespace

// Memory running out gives no head, as an unknown category does.
std::unique_ptr<CUndoRecord> CUndoList::CreateGroupHead(int category) {
  // Other exceptions than running out of memory pass through to the caller.
  try {
    return MakeGroupHead(document_, category);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
