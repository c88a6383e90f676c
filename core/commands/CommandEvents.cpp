#include "CommandEvents.h"

#include "../maclib/UserCommands.h"
#include "PartsMacros.h"
#include "StartupCommands.h"

namespace core {

void OnDocumentMeasure(int32_t, int32_t, const shared::CScriptString&) {}
void OnChangeMeasureValue(int32_t, const shared::CScriptString&) {}
void OnScreenButtonClick(int32_t) {}
void OnDecideCenter(int16_t, int32_t, int32_t, int32_t, int32_t) {}
void OnImageEditing(int32_t) {}
void OnRedisplayReferencePalette(IScriptObject*) {}
void OnChangeReferEditFigureNumber(int32_t) {}
void SetFunctionKeyLayout(int32_t) {}
namespace {

int32_t lastCommand = 0;
constexpr int32_t kRepeatCommand = 16;

}  // namespace

void RememberLastCommand(int32_t command, int32_t testRepeatable) {
  const int32_t source = GetCommandSource();
  if (source == kKeyOrMacroSource || source == kStandardFunctionSource) return;
  const int32_t kind =
      testRepeatable ? GetCommandRepeatKind(static_cast<uint32_t>(command)) : kRepeatableCommand;
  if (kind == kRepeatableCommand && command != kRepeatCommand) lastCommand = command;
}
int32_t LastRememberedCommand() { return lastCommand; }
void ClearRememberedCommand() { lastCommand = 0; }
void LeaveMode1001(int32_t, int32_t) {}
void SetMode1003(int32_t) {}
void SwitchToolboxesForMode(int32_t, int32_t) {}
void SwitchPalettesForMode(int32_t, int32_t) {}
// The texts the event carries are not used: the pending part says what
// was pasted.
void RunPasteParts(const shared::CScriptString&, const shared::CScriptString&) { OnPasteParts(); }
bool PalettesHiddenByUser() { return false; }

}  // namespace core
