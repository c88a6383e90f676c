#include "interaction/SelectedFrameStyles.h"

#include <algorithm>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ScopeExit.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"
#include "text/InputStyleAnnouncement.h"
#include "text/TextFrameEditor.h"

namespace selected_frame_styles {

namespace {

constexpr int kReadStyleCommand = 5611;
constexpr int kTextFrameKind = 22;
// Frames are opened as a command opens them.
constexpr int kOpenByCommand = 6;
constexpr int kOpenToReadStyle = 3;

// The numbers of the text frames among the current selection, in page
// order.
std::vector<int> SelectedTextFrames(CDravDoc* document, const CSelection& current) {
  std::vector<int> frames;
  const FDMPAGESET pageSet = ToStorePageSet(document->GetPageSet());
  for (const auto& item : current.Items()) {
    const int number = item->GetNumber();
    int kind = 0;
    int size = 0;
    if (FdmGetFigureInfo(document->GetStore(), &pageSet, current.GetPage(), number, &kind, &size) &&
        kind == kTextFrameKind) {
      frames.push_back(number);
    }
  }
  std::sort(frames.begin(), frames.end());
  return frames;
}

void ReadStyles(CTextFrameEditor* editor, int page, const std::vector<int>& frames) {
  // Reading changes no frame: each is opened and ended as a command does.
  for (int number : frames) {
    editor->SetOpenedByCommand(true);
    const shared::ScopeExit closed([editor] { editor->SetOpenedByCommand(false); });
    if (editor->OpenFrameAt(page, number, kOpenByCommand)) {
      editor->ReadFrameIntoStyle();
      editor->EndEditing(CTextFrameEditor::kEndByOtherOperation);
    }
  }
}

}  // namespace

int ApplyToSelectedFrames(CDravDoc* document, CTextFrameEditor* editor, int command) {
  CSelectionManager* selection = document->GetSelectionManager();
  if (!selection) return 0;
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  if (!current) return 0;
  const int page = current->GetPage();
  const std::vector<int> frames = SelectedTextFrames(document, *current);
  if (command == kReadStyleCommand) {
    ReadStyles(editor, page, frames);
    return 1;
  }
  if (frames.empty()) return 1;
  // The style goes onto every frame inside one undo group of the frames
  // as they were and as they become: the working slot holds the selection
  // the group records, and the frames are opened and ended quietly, so
  // that neither slot changes and no frame writes an undo step of its own.
  CUndoManager* undo = document->GetUndoManager();
  if (!selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot)) {
    ThrowMemoryException();
  }
  selection->HideSelection();
  if (undo) undo->BeginGroup(undo_category::kSavedBeforeAfter, nullptr);
  // The input style is announced once, after the last frame.
  const bool announceOnce = frames.size() > 1;
  const uint32_t announced = InputStyleAnnouncement(command);
  try {
    // The command announces the input style itself; the editor's own
    // reports of each frame's new base size and fonts stay quiet while
    // the frames are written, also when one raises.
    editor->EnableStyleReports(false);
    editor->SetEndQuietly(true);
    const shared::ScopeExit loud([editor] {
      // A frame still open (one raised) is written back inside the group,
      // which then gives every frame back as it was.
      if (editor->IsOpen()) {
        try {
          editor->EndEditing(CTextFrameEditor::kEndByOtherOperation);
        } catch (...) {
        }
      }
      editor->SetEndQuietly(false);
      editor->EnableStyleReports(true);
    });
    for (int number : frames) {
      if (!editor->OpenFrameAt(page, number, kOpenByCommand)) continue;
      editor->ApplyFrameStyleToFrame();
      // An empty frame the style leaves alone is still open.
      if (editor->IsOpen()) editor->EndEditing(CTextFrameEditor::kEndByOtherOperation);
      if (announced && !announceOnce) document->FireInputStyleChanged(announced);
    }
  } catch (...) {
    if (undo) undo->AbortGroup();
    selection->InvalidateRegions(CSelectionManager::kCurrentSlot);
    selection->UpdateSelectionDisplay();
    throw;
  }
  if (undo) undo->EndGroup();
  selection->InvalidateRegions(CSelectionManager::kCurrentSlot);
  selection->UpdateSelectionDisplay();
  if (announced && announceOnce) document->FireInputStyleChanged(announced);
  return 1;
}

int ApplyPickedFrameStyle(CDravDoc* document, CTextFrameEditor* editor, int page, int picked) {
  // The picked frame is opened and ended silently: its style is read into
  // the change text-frame style, and the frame stays as it is stored.
  bool opened = false;
  {
    editor->SetEndQuietly(true);
    const shared::ScopeExit loud([editor] { editor->SetEndQuietly(false); });
    opened = editor->OpenFrameAt(page, picked, kOpenToReadStyle);
    if (opened) {
      editor->ReadFrameIntoStyle();
      editor->EndEditing(CTextFrameEditor::kEndByOtherOperation);
    }
  }
  if (!opened) return 0;
  return ApplyToSelectedFrames(document, editor, 5612);
}

}  // namespace selected_frame_styles
