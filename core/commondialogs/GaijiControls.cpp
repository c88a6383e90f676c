/*
 * Forwards the dialogs' calls to two outside controls by dispatch id, through one guarded path.
 * Each constructor binds a control window and keeps the outcome in bound_. Guarded hands that flag
 * and a lambda to core::RunGuardedControlCall, and its result tells a reading method whether to
 * return the value the control wrote or a fixed fallback. The setters drop that result, so their
 * callers do not learn whether the setting arrived.
 */
#include "GaijiControls.h"

#include "GuardedControlCall.h"
#include "outside/GaijiControlMembers.h"

using namespace outside;

CxbwGijCVCtrlWrap::CxbwGijCVCtrlWrap(HWND control) {
  // A null window is never handed to the bind; bound_ is then false and goes with every later
  // call.
  bound_ = control && control_.BindControlWindow(control);
}

// Defined here and not in the header: the template is private, so only the members below
// instantiate it. A member written in another source file could not use it without moving the
// definition.
template <typename Call>
bool CxbwGijCVCtrlWrap::Guarded(Call call) {
  return core::RunGuardedControlCall(bound_, call);
}

void CxbwGijCVCtrlWrap::SetOutputFile(const std::u16string& path) {
  Guarded([&] { control_.SetProperty(kConverterOutputFile, VT_BSTR, path.c_str()); });
}

void CxbwGijCVCtrlWrap::SetFaceName(const std::u16string& name) {
  Guarded([&] { control_.SetProperty(kConverterFaceName, VT_BSTR, name.c_str()); });
}

void CxbwGijCVCtrlWrap::SetDotSize(long size) {
  // The property is passed as VT_I4, so the value is cast to the 32-bit LONG that this type stands
  // for.
  Guarded([&] { control_.SetProperty(kConverterDotSize, VT_I4, static_cast<LONG>(size)); });
}

void CxbwGijCVCtrlWrap::SetHalfWidth(long halfWidth) {
  Guarded([&] { control_.SetProperty(kConverterHalfWidth, VT_I4, static_cast<LONG>(halfWidth)); });
}

void CxbwGijCVCtrlWrap::SetStep(long step) {
  Guarded([&] { control_.SetProperty(kConverterStep, VT_I4, static_cast<LONG>(step)); });
}

long CxbwGijCVCtrlWrap::Step() {
  // The control writes through the pointer, so the target is a LONG as VT_I4 requires, and it is
  // returned only when the guarded call succeeded.
  LONG step = 0;
  return Guarded([&] { control_.GetProperty(kConverterStep, VT_I4, &step); }) ? step : 0;
}

void CxbwGijCVCtrlWrap::SetSourceFile(const std::u16string& path) {
  Guarded([&] { control_.SetProperty(kConverterSourceFile, VT_BSTR, path.c_str()); });
}

long CxbwGijCVCtrlWrap::Total() {
  LONG total = 0;
  return Guarded([&] { control_.GetProperty(kConverterTotal, VT_I4, &total); }) ? total : 0;
}

std::u16string CxbwGijCVCtrlWrap::DoneText() {
  CString text;
  return Guarded([&] { control_.GetProperty(kConverterDoneText, VT_BSTR, &text); }) ? text.str()
                                                                                   : u"";
}

long CxbwGijCVCtrlWrap::Convert() {
  // The control's method reports failure, not success. Starting at TRUE means that a call which
  // never writes its result still counts as failed; 0 needs both a completed call and a FALSE from
  // the control.
  BOOL failed = TRUE;
  const bool called = Guarded([&] {
    control_.InvokeHelper(kConverterConvert, DISPATCH_METHOD, VT_BOOL, &failed, PTS_NONE);
  });
  return called && !failed ? 0 : 1;
}

CxbwGijRGCtrlWrap::CxbwGijRGCtrlWrap(HWND control) {
  bound_ = control && control_.BindControlWindow(control);
}

template <typename Call>
bool CxbwGijRGCtrlWrap::Guarded(Call call) {
  return core::RunGuardedControlCall(bound_, call);
}

long CxbwGijRGCtrlWrap::FontCount() {
  LONG count = 0;
  return Guarded([&] { control_.GetProperty(kRegistrationFontCount, VT_I4, &count); }) ? count : 0;
}

long CxbwGijRGCtrlWrap::FaceCount() {
  LONG count = 0;
  return Guarded([&] { control_.GetProperty(kRegistrationFaceCount, VT_I4, &count); }) ? count : 0;
}

BOOL CxbwGijRGCtrlWrap::Prepare(long mode) {
  // Stays FALSE when the call never reaches the control, which is why the result of Guarded need
  // not be looked at.
  BOOL done = FALSE;
  Guarded([&] {
    control_.InvokeHelper(kRegistrationPrepare, DISPATCH_METHOD, VT_BOOL, &done, PTS_I4,
                          static_cast<LONG>(mode));
  });
  return done;
}

// Shared by the text methods. Both numbers are always passed, but types says how many the control
// gets: with PTS_I4 alone second is only a filler, with PTS_I4 PTS_I4 both count.
std::u16string CxbwGijRGCtrlWrap::Text(DISPID id, const char* types, long first, long second) {
  CString text;
  const bool called = Guarded([&] {
    control_.InvokeHelper(id, DISPATCH_METHOD, VT_BSTR, &text, types, static_cast<LONG>(first),
                          static_cast<LONG>(second));
  });
  return called ? text.str() : u"";
}

std::u16string CxbwGijRGCtrlWrap::FontName(long font) {
  return Text(kRegistrationFontName, PTS_I4, font, 0);
}

std::u16string CxbwGijRGCtrlWrap::Entry(long font, long slot) {
  return Text(kRegistrationEntry, PTS_I4 PTS_I4, font, slot);
}

std::u16string CxbwGijRGCtrlWrap::FaceName(long face) {
  return Text(kRegistrationFaceName, PTS_I4, face, 0);
}

BOOL CxbwGijRGCtrlWrap::Register(const std::u16string& name, long font, long slot) {
  BOOL done = FALSE;
  Guarded([&] {
    control_.InvokeHelper(kRegistrationRegister, DISPATCH_METHOD, VT_BOOL, &done,
                          PTS_TEXT PTS_I4 PTS_I4, name.c_str(), static_cast<LONG>(font),
                          static_cast<LONG>(slot));
  });
  return done;
}

BOOL CxbwGijRGCtrlWrap::Remove(long font, long slot) {
  BOOL done = FALSE;
  Guarded([&] {
    control_.InvokeHelper(kRegistrationRemove, DISPATCH_METHOD, VT_BOOL, &done, PTS_I4 PTS_I4,
                          static_cast<LONG>(font), static_cast<LONG>(slot));
  });
  return done;
}

BOOL CxbwGijRGCtrlWrap::Commit() {
  BOOL done = FALSE;
  Guarded([&] {
    control_.InvokeHelper(kRegistrationCommit, DISPATCH_METHOD, VT_BOOL, &done, PTS_NONE);
  });
  return done;
}
