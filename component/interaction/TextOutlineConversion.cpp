#include "interaction/TextOutlineConversion.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/UndoManager.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/items/SelectionItem.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "text/TextFrameEditor.h"

namespace text_outlines {

namespace {

constexpr int kOpenByCommand = 6;
constexpr int kFullFrameKind = 20;
constexpr int kSimpleFrameKind = 22;

// One frame: opened silently, its text converted, the frame deleted and
// the new figures made the working selection, all in one undo group that
// is rolled back when the conversion fails. Whether the frame was replaced.
bool ConvertFrame(CDravDoc* document, CTextFrameEditor* editor, int page, int number) {
  CSelectionManager* selection = document->GetSelectionManager();
  CUndoManager* undo = document->GetUndoManager();
  HFDM store = document->GetStore();
  const FDMPAGESET pageSet = ToStorePageSet(document->GetPageSet());
  // The group's head keeps the working selection at each end: the frame
  // before, the new figures after.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (!selection->AddToWorkingSelection(static_cast<int16_t>(page), number)) return false;
  if (undo) undo->BeginGroup(kUndoCategory, nullptr);
  bool converted = false;
  try {
    editor->SetOpenedByCommand(true);
    if (editor->OpenFrameAt(page, number, kOpenByCommand)) {
      const int before = FdmGetFigureCount(store, &pageSet, page);
      converted = editor->ConvertFrameToOutlines() != 0;
      const int added = FdmGetFigureCount(store, &pageSet, page) - before;
      editor->EndEditing(CTextFrameEditor::kEndByOtherOperation);
      if (converted) {
        editor->DeleteFrameRecord(number);
        selection->ClearSlot(CSelectionManager::kWorkingSlot);
        const int count = FdmGetFigureCount(store, &pageSet, page);
        for (int n = count - added; n < count; ++n) {
          selection->AddToWorkingSelection(static_cast<int16_t>(page), n);
        }
      }
    }
    editor->SetOpenedByCommand(false);
  } catch (...) {
    editor->SetOpenedByCommand(false);
    if (undo) undo->AbortGroup();
    throw;
  }
  if (undo) {
    if (converted) {
      undo->EndGroup();
    } else {
      undo->AbortGroup();
    }
  }
  return converted;
}

}  // namespace

int ConvertSelectedFramesToOutlines(CDravDoc* document, CTextFrameEditor* editor) {
  CSelectionManager* selection = document->GetSelectionManager();
  if (!selection) ThrowDocumentError(kErrNoSelectionList);
  // An emptied slot holds no selection at all.
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  if (!current || current->Items().empty()) ThrowDocumentError(kErrNothingSelected);
  const int page = current->GetPage();
  HFDM store = document->GetStore();
  const FDMPAGESET pageSet = ToStorePageSet(document->GetPageSet());
  std::vector<int> frames;
  for (const auto& item : current->Items()) {
    int kind = 0;
    int size = 0;
    if (FdmGetFigureInfo(store, &pageSet, page, item->GetNumber(), &kind, &size) &&
        (kind == kFullFrameKind || kind == kSimpleFrameKind)) {
      frames.push_back(item->GetNumber());
    }
  }
  // The last frame first: deleting a frame leaves the numbers of the
  // frames before it as they are.
  std::sort(frames.begin(), frames.end(), std::greater<>());
  for (int number : frames) ConvertFrame(document, editor, page, number);
  editor->HideCaret();
  return 1;
}

}  // namespace text_outlines
