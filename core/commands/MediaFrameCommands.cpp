/*
 * Makes picture, video and telop frames on the current page and changes the control inside the
 * selected frame. MediaFrameCommand picks the operation by number. A new frame runs its dialog
 * first and then a call on the OLE objects collection inside AddFrame. A change reads the
 * control's properties into the same dialog class and, after OK, hands them as a list of named
 * puts to ApplyFrame, which works on an edit item inside a document backup. No state is kept here
 * between commands: a change fetches the selected frame anew.
 */
#include "MediaFrameCommands.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuidanceSuspendScope.h"
#include "../app/StatusElements.h"
#include "../dialogs/PictureFrameDialog.h"
#include "../dialogs/TelopFrameDialog.h"
#include "../dialogs/VideoFrameDialog.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/SelectionProxies.h"
#include "CommandLayer.h"
#include "OleObjectCommands.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace mediaframes {
namespace {

using shared::ScriptArg;

constexpr uint32_t kNewVideoFrameCommand = 250;
constexpr uint32_t kNewTelopFrameCommand = 251;
constexpr uint32_t kNewPictureFrameCommand = 252;
constexpr uint32_t kChangePictureFrameCommand = 1788;
constexpr uint32_t kChangeTelopFrameCommand = 1791;
constexpr uint32_t kChangeVideoFrameCommand = 1792;

constexpr char16_t kMovieControlProgID[] = u"BW.MovieCtrl.1";
// A new video frame starts playing once, in the movie's own size.
constexpr bool kVideoAutoStart = true;
constexpr int32_t kVideoPlayCount = 0;
constexpr int32_t kVideoWindowSize = 6;
// "xbwUpdateOnEdit" modes: the frame takes the selected figure's size, or
// keeps its own; a telop is brought up to date as it is.
constexpr int32_t kUpdateFitToSelection = 0;
constexpr int32_t kUpdateKeepSize = 2;
constexpr int32_t kUpdateTelop = 1;
// The telop's "Delay" is in milliseconds, the dialog's pause in hundredths
// of a second; "AddTelopFrame" takes the pause in seconds.
constexpr int32_t kMillisecondsPerPauseUnit = 10;
// With the two factors a dialog pause of 9 goes out as 90 ms in "Delay" and as 0.09 s in
// "AddTelopFrame".
constexpr double kSecondsPerPauseUnit = 0.01;
// "Direction" -1 is the first direction of the dialog, any other value
// the second.
constexpr int32_t kFirstDirectionValue = -1;

// What the dialog shows for a new telop. The delay is in the dialog's unit, not the control's, so
// 9 stands for 0.09 s; the colours are black text on white.
struct TelopDefaults {
  int32_t behavior = 0;
  int32_t direction = 0;
  int32_t loop = -1;
  int32_t scrollAmount = 6;
  int32_t delay = 9;
  int32_t foreColor = 0;
  int32_t backColor = 0xFFFFFF;
};

const ScriptArg& Missing() { return shared::GetMissingArg(); }

int UpdateMode(bool fitToSelection) {
  return fitToSelection ? kUpdateFitToSelection : kUpdateKeepSize;
}

void ReportCode(int32_t code) { ReportError(static_cast<uint32_t>(code), 1, nullptr); }

// The selected frame, or nothing.
IScriptObject* SelectedFrame() {
  // The collection's proxy ends with this function. The callers put the answer straight into a
  // COLEObjectProxy, whose IsNull tells them that nothing is selected.
  const COLEObjectsProxy oleObjects;
  return oleObjects.GetSelectedOLEObject();
}

std::u16string ReadText(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  GetPropertyByName(object, name, &value);
  shared::CScriptString text;
  value.ToScriptString(text);
  return std::u16string(text.View());
}

int32_t ReadLong(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  GetPropertyByName(object, name, &value);
  return value.ToLong();
}

bool ReadBoolean(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  GetPropertyByName(object, name, &value);
  return value.ToBoolean();
}

// One property put of an apply step.
struct FramePut {
  const char16_t* name;
  ScriptArg value;
};

// Puts the values on the control of a new edit item of the frame, in
// order, inside a document backup; after the last one the frame is
// brought up to date in the mode given and the backup finished (1). A put
// that fails stops the step: the backup is recovered, so that the puts
// already made are taken back and the backup is ended, and the edit item
// let go (2). An error on the way recovers the backup too, lets the edit
// item go and travels on.
int ApplyFrame(const COLEObjectProxy& frame, std::initializer_list<FramePut> puts,
               int32_t updateMode) {
  const COLEObjectProxy item(frame.xbwCreateEditItem());
  if (item.IsNull()) return shared::kCommandCancelled;
  // The outer block looks after the edit item. It also covers a failure to reach the document or
  // to start the backup, when the item must be released but there is no backup to recover.
  try {
    const CDocumentProxy document;
    document.xbwBackupStart(0);
    // Entered after xbwBackupStart has returned, so that the recovery below belongs to a backup
    // that was started.
    try {
      // The puts go to the control of the edit item, not to the one that the frame itself answers.
      const CScriptObjectProxy control(item.GetxbwObject());
      for (const FramePut& put : puts) {
        const ScriptArg* args[] = {&put.value};
        // The Try form answers a code, so a refused put is handled here without a message; the
        // caller sees it as kCommandCancelled.
        if (TryPutPropertyByName(control.Object(), put.name, 1, args) != kCallDone) {
          document.xbwBackupRecover();
          frame.xbwReleaseEditItem();
          return shared::kCommandCancelled;
        }
      }
      // The update comes before the finalize, so that it belongs to the same backup and a failure
      // in it can still be recovered.
      item.xbwUpdateOnEdit(updateMode);
      document.xbwBackupFinalize();
    } catch (...) {
      // Recovers first and rethrows to the outer block, which releases the edit item: the same
      // order as after a refused put.
      document.xbwBackupRecover();
      throw;
    }
  } catch (...) {
    frame.xbwReleaseEditItem();
    throw;
  }
  return shared::kCommandDone;
}

// Runs an addition of a new frame with the selection cleared and the busy
// state shown.
template <typename Add>
void AddFrame(Add add) {
  // The page is asked for after the selection is cleared and both scopes stand;
  // GetCurrentPageNumber falls back to 1 when the view's page cannot be read. The scopes end
  // whether add returns or throws.
  ClearSelection();
  const CGuidanceSuspendScope suspend(1);
  const CBusyState busy;
  add(GetCurrentPageNumber());
}

// Takes the pointer into a proxy for the null test. The message is the whole response:
// NewPictureFrame goes on to answer kCommandDone.
void ReportUnlessMade(IScriptObject* made) {
  const COLEObjectProxy frame(made);
  if (frame.IsNull()) ReportError(kNoObjectMadeMessage, 1, nullptr);
}

int NewPictureFrame(uint32_t command) {
  CPictureFrameDialog dialog(command, 0);
  if (RunDialogById(kPictureFrameDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  AddFrame([&dialog](int32_t page) {
    const COLEObjectsProxy oleObjects;
    // The stretching argument is the opposite of the dialog's m_keepProportions, so the flag is
    // negated here as it is for "Mstretch" in ChangePictureFrame.
    ReportUnlessMade(oleObjects.AddPictureFrame(
        page, Missing(), Missing(), Missing(), Missing(), dialog.m_picturePath.c_str(),
        ScriptArg::InitWideString(dialog.m_clipPath.c_str()), !dialog.m_keepProportions,
        dialog.m_clipStyle));
  });
  return shared::kCommandDone;
}

int NewVideoFrame(uint32_t command) {
  CVideoFrameDialog dialog(command, 0);
  if (RunDialogById(kVideoFrameDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  AddFrame([&dialog](int32_t page) {
    const COLEObjectsProxy oleObjects;
    const COLEObjectProxy frame(oleObjects.AddVideoFrame(
        page, Missing(), Missing(), Missing(), Missing(), kVideoAutoStart, kVideoPlayCount,
        ScriptArg::InitWideString(dialog.m_moviePath.c_str()), kVideoWindowSize));
    // The return leaves the lambda alone, so after the message NewVideoFrame still answers
    // kCommandDone. It also keeps DoVerb from being called on a null frame.
    if (frame.IsNull()) {
      ReportError(kNoObjectMadeMessage, 1, nullptr);
      return;
    }
    shared::OwnedScriptValue ignored;
    frame.DoVerb(ignored, Missing());
  });
  return shared::kCommandDone;
}

// Calls the collection by method name, so a failed call comes back as a code and makes the command
// answer kCommandCancelled, whereas a picture or video frame that was not made is reported and
// answered as done.
int NewTelopFrame(uint32_t command) {
  CTelopFrameDialog dialog(command);
  const TelopDefaults defaults;
  dialog.m_caption = kNewTelopCaption;
  dialog.m_helpContext = kNewTelopHelpContext;
  dialog.m_behavior = defaults.behavior;
  dialog.m_direction = defaults.direction;
  dialog.m_loop = defaults.loop;
  dialog.m_scrollAmount = defaults.scrollAmount;
  dialog.m_delay = defaults.delay;
  dialog.m_foreColor = defaults.foreColor;
  dialog.m_backColor = defaults.backColor;
  if (RunDialogById(kTelopFrameDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  // Kept outside the lambda so that the error is reported after AddFrame has returned, when its
  // busy state and guidance scope have ended.
  int code = kCallDone;
  AddFrame([&dialog, &code](int32_t page) {
    const CScriptObjectProxy oleObjects(GetObjectByPath(u"Document.OLEObjects"));
    // The position decides the meaning: page, four arguments left out, text, then the settings. An
    // entry added or moved here shifts those after it.
    const ScriptArg args[] = {
        ScriptArg::InitLong(page),
        Missing(),
        Missing(),
        Missing(),
        Missing(),
        ScriptArg::InitWideString(dialog.m_text.c_str()),
        ScriptArg::InitLong(dialog.m_behavior),
        ScriptArg::InitLong(dialog.m_direction),
        ScriptArg::InitLong(dialog.m_loop),
        ScriptArg::InitLong(dialog.m_scrollAmount),
        ScriptArg::InitDouble(dialog.m_delay * kSecondsPerPauseUnit),
        ScriptArg::InitLong(dialog.m_foreColor),
        ScriptArg::InitLong(dialog.m_backColor),
    };
    const ScriptArg* pointers[std::size(args)];
    for (size_t i = 0; i < std::size(args); ++i) pointers[i] = &args[i];
    shared::OwnedScriptValue made;
    code = TryCallMethodByName(oleObjects.Object(), u"AddTelopFrame", &made,
                               static_cast<uint32_t>(std::size(args)), pointers);
  });
  if (code != kCallDone) {
    ReportCode(code);
    return shared::kCommandCancelled;
  }
  return shared::kCommandDone;
}

}  // namespace
}  // namespace mediaframes

using namespace mediaframes;

int ChangePictureFrame(uint32_t command, int32_t flag) {
  const CBusyState busy;
  const COLEObjectProxy frame(SelectedFrame());
  if (frame.IsNull()) {
    ReportError(kNoSelectedFrameMessage, 1, nullptr);
    return shared::kCommandDone;
  }
  CPictureFrameDialog dialog(command, flag);
  {
    // The inner block lets the proxy of the frame's control go before the dialog opens; ApplyFrame
    // later fetches the control of the edit item instead.
    const CScriptObjectProxy control(frame.GetxbwObject());
    dialog.m_picturePath = ReadText(control.Object(), u"Picture");
    dialog.m_clipPath = ReadText(control.Object(), u"ClipFile");
    dialog.m_clipStyle = ReadLong(control.Object(), u"Style");
    dialog.m_keepProportions = !ReadBoolean(control.Object(), u"Mstretch");
  }
  if (RunDialogById(kPictureFrameDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  const CGuidanceSuspendScope suspend(1);
  const CBusyState applying;
  return ApplyFrame(frame,
                    {{u"Picture", ScriptArg::InitWideString(dialog.m_picturePath.c_str())},
                     {u"ClipFile", ScriptArg::InitWideString(dialog.m_clipPath.c_str())},
                     {u"Mstretch", ScriptArg::InitBool(!dialog.m_keepProportions)},
                     {u"Style", ScriptArg::InitLong(dialog.m_clipStyle)}},
                    UpdateMode(dialog.m_fitToSelection));
}

int ChangeVideoFrame(uint32_t command, int32_t flag) {
  const CBusyState busy;
  const COLEObjectProxy frame(SelectedFrame());
  // The null test comes first; the ProgID test then looks up the selection a second time. It
  // compares exactly, so "bw.moviectrl.1" would not match.
  if (frame.IsNull() || !SelectedObjectHasProgID(kMovieControlProgID)) {
    return shared::kCommandDone;
  }
  CVideoFrameDialog dialog(command, flag);
  {
    const CScriptObjectProxy control(frame.GetxbwObject());
    dialog.m_moviePath = ReadText(control.Object(), u"FileName");
  }
  if (RunDialogById(kVideoFrameDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  const CGuidanceSuspendScope suspend(1);
  const CBusyState applying;
  return ApplyFrame(frame, {{u"FileName", ScriptArg::InitWideString(dialog.m_moviePath.c_str())}},
                    UpdateMode(dialog.m_fitToSelection));
}

int ChangeTelopFrame() {
  const CBusyState busy;
  const COLEObjectProxy frame(SelectedFrame());
  if (frame.IsNull()) return shared::kCommandCancelled;
  CTelopFrameDialog dialog(kChangeTelopFrameCommand);
  {
    const CScriptObjectProxy control(frame.GetxbwObject());
    shared::OwnedScriptValue ignored;
    // The telop is stopped before its settings are read. A failure of "Stop" is reported and ends
    // the command before the dialog opens.
    if (const int code = TryCallMethodByName(control.Object(), u"Stop", &ignored);
        code != kCallDone) {
      ReportCode(code);
      return shared::kCommandCancelled;
    }
    dialog.m_caption = kChangeTelopCaption;
    dialog.m_helpContext = kChangeTelopHelpContext;
    IScriptObject* x = control.Object();
    dialog.m_text = ReadText(x, u"MaqText");
    dialog.m_behavior = ReadLong(x, u"Behavior");
    dialog.m_direction = ReadLong(x, u"Direction") == kFirstDirectionValue ? 0 : 1;
    dialog.m_loop = ReadLong(x, u"loop");
    dialog.m_scrollAmount = ReadLong(x, u"ScrollAmount");
    const int32_t delay = ReadLong(x, u"Delay");
    // Whole division cuts to hundredths of a second: 90 gives 9, and 95 gives 9 too, which goes
    // back as 90 after OK. Zero and negative delays skip the division.
    dialog.m_delay = delay > 0 ? delay / kMillisecondsPerPauseUnit : delay;
    dialog.m_foreColor = ReadLong(x, u"ForeColor");
    dialog.m_backColor = ReadLong(x, u"BackColor");
  }
  if (RunDialogById(kTelopFrameDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  const CGuidanceSuspendScope suspend(1);
  const CBusyState applying;
  return ApplyFrame(frame,
                    {{u"MaqText", ScriptArg::InitWideString(dialog.m_text.c_str())},
                     {u"Behavior", ScriptArg::InitLong(dialog.m_behavior)},
                     {u"Direction", ScriptArg::InitLong(dialog.m_direction)},
                     {u"loop", ScriptArg::InitLong(dialog.m_loop)},
                     {u"ScrollAmount", ScriptArg::InitLong(dialog.m_scrollAmount)},
                     {u"Delay", ScriptArg::InitLong(dialog.m_delay * kMillisecondsPerPauseUnit)},
                     {u"ForeColor", ScriptArg::InitLong(dialog.m_foreColor)},
                     {u"BackColor", ScriptArg::InitLong(dialog.m_backColor)}},
                    kUpdateTelop);
}

int MediaFrameCommand(uint32_t command) {
  switch (command) {
    case kNewPictureFrameCommand:
      return NewPictureFrame(command);
    case kNewVideoFrameCommand:
      return NewVideoFrame(command);
    case kNewTelopFrameCommand:
      return NewTelopFrame(command);
    case kChangePictureFrameCommand:
      // The argument the command runs with becomes the dialog's flag; the commands for new picture
      // and video frames pass 0 in its place.
      return ChangePictureFrame(command, RunningCommandArgument());
    case kChangeVideoFrameCommand:
      return ChangeVideoFrame(command, RunningCommandArgument());
    case kChangeTelopFrameCommand:
      return ChangeTelopFrame();
    default:
      return shared::kCommandCancelled;
  }
}

}  // namespace core
