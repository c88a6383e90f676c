#include "InputEvents.h"

#include "../commands/CommandEvents.h"
#include "../commands/StartupCommands.h"
#include "../dialogs/FactoryDialogs.h"
#include "../filefront/FrontEndEvents.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "EditModeTable.h"

namespace core {

namespace {

constexpr uint32_t kLargestRunTimeError = 0xFFFF;
constexpr UINT kDocumentErrorButtons = 1;

}  // namespace

void OnInputPoint(int32_t, double, double) {}
void OnInputBoxPoint(int32_t, double, double) {}
void OnInputRegion(int32_t, double, double, double, double) {}
void OnRegionInput(int32_t) {}
void OnWaitMouseButton(int32_t) {}
void OnRangeInput(int32_t) {}
void OnEndDrawing(int32_t) {}
void OnMousePointPair(double, double, double, double) {}
void OnPointStatusChanged(int32_t, int32_t, int32_t) {}
void OnInputStyleChanged(const std::array<bool, 14>&) {}
void OnRequireFigureMacro(const shared::CScriptString&, int32_t) {}
void OnEditMark(IScriptObject*) {}
int32_t OnApplyFigureProperty(int32_t) { return 0; }

void OnRepeatCommand(int32_t mode) {
  const int32_t command = CommandForEditMode(mode);
  if (command == 0) return;
  const int32_t source = GetCommandSource();
  SetCommandSource(0);
  RememberLastCommand(command, 0);
  SetCommandSource(source);
}

void OnRedrawScrollPalette(const ScrollPaletteGroups& groups) {
  if (auto* palette = dynamic_cast<CScrollPalette*>(FindDialogWindow(kScrollPaletteId))) {
    palette->Redraw(groups);
  }
}

void OnDocumentError(int32_t inner, int32_t code) {
  const auto innerCode = static_cast<uint32_t>(inner);
  ReportError(innerCode > kLargestRunTimeError ? innerCode : static_cast<uint32_t>(code),
              kDocumentErrorButtons, nullptr);
}

void OnDropFiles(IScriptObject* document, IScriptObject* files, int32_t kind, int32_t x,
                 int32_t y) {
  HandleDroppedFiles(document, files, kind, x, y);
}

void OnMacroByPasteParts(const shared::CScriptString& figureMacro,
                         const shared::CScriptString& editMacro) {
  RunPasteParts(figureMacro, editMacro);
}

}  // namespace core
