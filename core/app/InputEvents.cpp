#include "InputEvents.h"

#include <exception>
#include <string>

#include "../commands/CommandEvents.h"
#include "../commands/CommandLayer.h"
#include "../commands/StartupCommands.h"
#include "../dialogs/FactoryDialogs.h"
#include "../filefront/FrontEndEvents.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "EditModeTable.h"
#include "GuardedMembers.h"
#include "StatusElements.h"
#include "StdFunctionWait.h"
#include "bwpre/Record.h"

namespace core {

namespace {

constexpr uint32_t kLargestRunTimeError = 0xFFFF;
constexpr UINT kDocumentErrorButtons = 1;
constexpr char16_t kPointProgId[] = u"BW.Type.Point";
constexpr char16_t kUnsavedMark[] = u" *";
// Point-status kinds: 1-10 open a dialog of their own, but 4 only for its
// choices 0-5 and 9 runs the animated GIF saving instead.
constexpr int32_t kFirstDialogStatus = 1;
constexpr int32_t kLastDialogStatus = 10;
constexpr int32_t kTextStatus = 4;
constexpr int32_t kLastTextDialogChoice = 5;
constexpr int kTextStatusElements = 4;
constexpr int32_t kGifSaveStatus = 9;
constexpr uint32_t kGifSaveCommand = 3328;
constexpr int32_t kNoDialogResult = 1;
constexpr size_t kUnsavedMarkLength = 2;

// A point object of the macro engine at (x, y), not relative, held as an
// object value; the Nothing object when it cannot be made.
void MakePointValue(double x, double y, shared::ScriptValue& value) {
  CScriptObjectProxy engine(TryGetGlobalObject(u"MacroEngine"));
  CScriptObjectProxy point(TryCallForObject(engine.Object(), u"CreateObject",
                                            shared::ScriptArg::InitWideString(kPointProgId)));
  if (!point.IsNull()) {
    TryPutBoolean(point.Object(), u"IsRelative", false);
    TryPutReal(point.Object(), u"X", x);
    TryPutReal(point.Object(), u"Y", y);
  }
  shared::MakeObjectValueOrNothing(value, point.Object());
}

// Ends the macro's wait with value while one waits; errors are cleared.
void EndRevolve(int32_t value) {
  try {
    CScriptObjectProxy root(TryGetRootObject());
    CScriptObjectProxy workPlace(TryReadObject(root.Object(), u"WorkPlace"));
    if (TryReadLong(workPlace.Object(), u"RevolveDepth").value_or(0) == 0) return;
    TryPutLong(workPlace.Object(), u"Revolve", value);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

// The unsaved mark " *" at the end of a window's caption.
void MarkCaption(IScriptObject* window, bool saved) {
  shared::CScriptString caption;
  if (!TryReadText(window, u"Caption", caption)) return;
  std::u16string text(caption.View());
  const bool marked = !text.empty() && text.back() == u'*';
  if (!marked && !saved) {
    text += kUnsavedMark;
  } else if (marked && saved) {
    text.resize(text.size() >= kUnsavedMarkLength ? text.size() - kUnsavedMarkLength : 0);
  } else {
    return;
  }
  TryPutText(window, u"Caption", text.c_str());
}

void AnswerTrueAndEnd(int32_t value) {
  if (value != 0) {
    shared::OwnedScriptValue answer;
    answer.SetBoolean(true);
    SetRecursiveEditResult(answer);
  }
  EndRevolve(value);
}

}  // namespace

void OnInputPoint(int32_t decided, double x, double y) {
  if (decided != 0) {
    shared::OwnedScriptValue point;
    MakePointValue(x, y, point);
    SetRecursiveEditResult(point);
  }
  EndRevolve(decided);
}

void OnInputBoxPoint(int32_t decided, double x, double y) { OnInputPoint(decided, x, y); }

void OnInputRegion(int32_t decided, double x1, double y1, double x2, double y2) {
  if (decided != 0) {
    shared::OwnedScriptValue region;
    region.InitRecord();
    const int32_t base = SprArrayLowerBound();
    shared::OwnedScriptValue first;
    MakePointValue(x1, y1, first);
    shared::AssignRuntimeSlot(region, base, first);
    shared::OwnedScriptValue second;
    MakePointValue(x2, y2, second);
    shared::AssignRuntimeSlot(region, base + 1, second);
    SetRecursiveEditResult(region);
  }
  EndRevolve(decided);
}

void OnRegionInput(int32_t decided) { AnswerTrueAndEnd(decided); }
void OnWaitMouseButton(int32_t button) { AnswerTrueAndEnd(button); }
void OnRangeInput(int32_t decided) { AnswerTrueAndEnd(decided); }
void OnEndDrawing(int32_t) {}
void OnMousePointPair(double, double, double, double) {}
void OnPointStatusChanged(int32_t kind, int32_t, int32_t b) {
  if (kind >= kFirstDialogStatus && kind <= kLastDialogStatus && kind != kTextStatus &&
      kind != kGifSaveStatus) {
    return;
  }
  if (kind == kTextStatus) {
    if (b >= 0 && b <= kLastTextDialogChoice) return;
    ShowStatusElements(kTextStatusElements, true);
  } else if (kind == kGifSaveStatus) {
    RunCommand(kGifSaveCommand);
  }
  EndStdFunctionWait(kNoDialogResult);
}
void OnInputStyleChanged(const std::array<bool, 14>&) {}
void OnRequireFigureMacro(const shared::CScriptString&, int32_t) {}
void OnEditMark(IScriptObject* document) {
  if (!document || TryReadBoolean(document, u"xbwRunEmbedded").value_or(false)) return;
  const bool saved = TryReadBoolean(document, u"Saved").value_or(false);
  CScriptObjectProxy windows(TryReadObject(document, u"Windows"));
  if (TryReadLong(windows.Object(), u"Count").value_or(0) == 1) {
    CScriptObjectProxy current(TryReadObject(windows.Object(), u"Current"));
    MarkCaption(current.Object(), saved);
    return;
  }
  if (windows.IsNull()) return;
  windows.Object()->AddRef();
  CScriptCollectionProxy each(windows.Object());
  while (IScriptObject* next = each.Next()) {
    CScriptObjectProxy window(next);
    MarkCaption(window.Object(), saved);
  }
}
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
