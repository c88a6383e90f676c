// Group 5000 of the EC router: the text-frame commands. In input mode 50
// the mode's editor runs them; outside it most run on every selected text
// frame through a temporary editor each, in one undo group.
//
// A run over several frames announces the input style once, after the
// last frame.
#include <memory>
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/ECRouter.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionManager.h"
#include "interaction/TextOutlineConversion.h"
#include "text/InputStyleAnnouncement.h"
#include "text/TextFrameEditor.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmStore.h"

namespace {

constexpr int kG5TextEditMode = 50;
constexpr int kG5EnterTextEditing = 5001;
constexpr int kG5CycleStep = 5063;
constexpr int kG5EditorOrNothing = 5128;
constexpr int kG5RefreshFrameStyle = 5613;
constexpr int kG5EditorOnly = 5752;
constexpr int kG5Mode98Number = 5899;
constexpr int kG5StartsEditing = 5603;
constexpr int kG5TextUndoCategory = 49;

// Numbers that enter text editing first and then go to the editor.
constexpr int kG5EnterThenRun[] = {5002, 5037, kG5StartsEditing};
// Outside mode 50: numbers with a mode of their own, numbers that do
// nothing and numbers a temporary editor runs without a frame.
struct G5ModeNumber {
  int number;
  int mode;
};
constexpr G5ModeNumber kG5OutsideModes[] = {{5624, 74}, {5626, 75}};
constexpr int kG5IgnoredOutside[] = {5005, 5008};
constexpr int kG5TemporaryEditor[] = {5207, 5611};
constexpr int kG5ToOutlines = 5751;

template <size_t N>
bool IsOneOf(int number, const int (&numbers)[N]) {
  for (int n : numbers) {
    if (n == number) return true;
  }
  return false;
}

// The selected figures that are text frames, with their page.
struct G5Frames {
  int16_t page = 0;
  std::vector<int> numbers;
  int selected = 0;
};
G5Frames SelectedTextFrames(CDravDoc& doc, CSelectionManager& manager) {
  G5Frames frames;
  if (!manager.CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot)) {
    return frames;
  }
  CSelection* working = manager.GetSelection(CSelectionManager::kWorkingSlot);
  if (!working) return frames;
  frames.page = working->GetPage();
  frames.selected = working->GetCount();
  for (const auto& item : working->Items()) {
    std::unique_ptr<CFigureObject> figure = doc.LoadFigureObject(
        &working->GetPageSet(), frames.page, item->GetNumber(), FDM_PART_WHOLE);
    if (figure &&
        figures::RecordKindOf(figure->GetRecord()) == shared::FigureKind::LargeTextFrame) {
      frames.numbers.push_back(item->GetNumber());
    }
  }
  return frames;
}

}  // namespace

int CDravDoc::RunCommandGroup5000(int number) { return ExecuteEditCommandNumber(number); }

int CDravDoc::ExecuteEditCommandNumber(int number) {
  const bool inTextMode = GetInputModeType() == kG5TextEditMode;
  if (number == kG5EnterTextEditing) {
    if (inTextMode) return 0;
    const int started = SetInputMode(kG5TextEditMode);
    CSelectionManager* manager = GetSelectionManager();
    CTextFrameEditor* editor = GetTextEditor();
    if (manager && editor && GetApp() && GetApp()->GetActiveDocument() == this &&
        manager->GetSelectionCount(CSelectionManager::kCurrentSlot) == 1) {
      const G5Frames frames = SelectedTextFrames(*this, *manager);
      if (frames.numbers.size() == 1) editor->BeginEditing();
    }
    return started;
  }
  if (IsOneOf(number, kG5EnterThenRun)) {
    if (!inTextMode) ExecuteEditCommandNumber(kG5EnterTextEditing);
    return RunTextCommand(number);
  }
  switch (number) {
    case kG5CycleStep:
      ec_router::StepCycleValue();
      return 0;
    case kG5EditorOrNothing:
      if (IsTextEditing()) return RunTextCommand(number);
      return RunCommandGroup2000(number, nullptr);
    case kG5RefreshFrameStyle: {
      CSelectionManager* manager = GetSelectionManager();
      if (!manager) return 0;
      const G5Frames frames = SelectedTextFrames(*this, *manager);
      std::vector<std::vector<uint8_t>> records;
      for (int n : frames.numbers) {
        std::unique_ptr<CFigureObject> figure =
            LoadFigureObject(&GetPageSet(), frames.page, n, FDM_PART_WHOLE);
        if (!figure) continue;
        const uint8_t* record = figure->GetRecord();
        records.emplace_back(record, record + figure->GetRecordSize());
      }
      GetChangeTextFrameStyle()->RefreshFromFrames(records);
      return 0;
    }
    case kG5EditorOnly:
      return inTextMode ? RunTextCommand(number) : 0;
    case kG5Mode98Number:
      return SetInputMode(98);
    default:
      break;
  }
  if (inTextMode) return RunTextCommand(number);
  for (const G5ModeNumber& m : kG5OutsideModes) {
    if (m.number == number) return SetInputMode(m.mode);
  }
  if (IsOneOf(number, kG5IgnoredOutside)) return 0;
  if (number == kG5ToOutlines) {
    CTextFrameEditor temporary(this);
    return text_outlines::ConvertSelectedFramesToOutlines(this, &temporary);
  }
  if (IsOneOf(number, kG5TemporaryEditor)) {
    CTextFrameEditor temporary(this);
    return temporary.RunCommand(number);
  }
  CSelectionManager* manager = GetSelectionManager();
  if (!manager) return 0;
  const G5Frames frames = SelectedTextFrames(*this, *manager);
  if (frames.numbers.empty()) return 0;
  if (frames.selected == 1 && number == kG5StartsEditing) {
    ExecuteEditCommandNumber(kG5EnterTextEditing);
    return ExecuteEditCommandNumber(kG5StartsEditing);
  }
  CUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginGroup(kG5TextUndoCategory, nullptr);
  try {
    manager->HideSelection();
    for (int n : frames.numbers) {
      CTextFrameEditor temporary(this);
      if (temporary.LoadFrame(frames.page, n)) temporary.RunCommand(number);
    }
    manager->UpdateSelectionDisplay();
  } catch (...) {
    if (undo) undo->AbortGroup();
    throw;
  }
  if (undo) undo->EndGroup();
  // The finishing step: the run over the frames announces the input style
  // once, after the last frame.
  if (const uint32_t announced = InputStyleAnnouncement(number)) FireInputStyleChanged(announced);
  return 1;
}
