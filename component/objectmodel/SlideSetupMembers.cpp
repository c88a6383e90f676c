/*
 * Lets scripts read and change a document's slide show settings through a table that pairs member
 * names with handler functions. Each handler here passes the setup's document to
 * DeziHandlerPrologue, then works on the setup or on its effect, background or marker. Values that
 * are refused end in one common document error, raised before the document is marked modified.
 * Setters that affect the displayed slide also raise m_reshowPending, and the script's ApplyNow
 * then brings the change into a running show.
 */
#include "objectmodel/SlideSetupMembers.h"

#include <string>

#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "objectmodel/SlideDocument.h"
#include "objectmodel/SlideSetup.h"
#include "shared/DeziClass.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"

namespace slide_setup_members {

using namespace shared;

// The one error code that every refused value in these handlers ends in.
constexpr int32_t kSlideInvalidArgument = 0x2020BE9;
constexpr int32_t kLargestColour = 0xFFFFFF;
// The two size limits match the lengths of the pen and spray tables in the marker; a longer table
// there needs a larger limit here.
constexpr int32_t kLargestPenSizeClass = 3;
constexpr int32_t kLargestSpraySizeClass = 2;

// As this never returns, a handler can go on after the call knowing that its value was accepted.
[[noreturn]] void RefuseSlideValue() { ThrowDocumentError(kSlideInvalidArgument); }

// Needs a bound setup, so handlers call it after their DeziHandlerPrologue and once the new value
// is stored.
void MarkModified(CSlideSetup& s) { SlideDocumentOf(s.m_pDocument).MarkSlideSetupModified(); }

// The setup makes the same test, but its false result is not looked at by the handlers for
// InputMode and DisplayType; this check is what gives the script an error.
bool IsOneOrTwo(int32_t value) { return value == 1 || value == 2; }

void GetIsSlideMode(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  // True already while EnterSlideMode is switching the view, and false again before ExitSlideMode
  // switches it back.
  r->SetBoolean(s.m_inSlideMode);
}

void GetInputMode(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.m_values.inputMode);
}

void SetInputMode(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  const int32_t mode = f->GetLongArg(0);
  if (!IsOneOrTwo(mode)) RefuseSlideValue();
  // Setting the current mode again leaves the document unmodified. The range check comes first, so
  // a bad value is refused in any case.
  if (mode == s.m_values.inputMode) return;
  s.SetInputMode(mode);
  MarkModified(s);
}

void GetDisplayType(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.m_values.displayType);
}

// The current value still asks for the slide to be shown again, without
// marking the document modified.
void SetDisplayType(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  const int32_t type = f->GetLongArg(0);
  if (!IsOneOrTwo(type)) RefuseSlideValue();
  // Worked out before the call, which overwrites the old value. With type 1 held and 1 given,
  // changed is false and only the request to show the slide again remains.
  const bool changed = type != s.m_values.displayType;
  s.SetDisplayType(type);
  if (changed) MarkModified(s);
}

void GetEffectType(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.GetEffect().GetIndex());
}

void SetEffectType(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // The effect decides which indexes exist. A refusal throws, so MarkModified is reached only with
  // the new effect in place; m_reshowPending is left alone.
  if (!s.GetEffect().SetIndex(f->GetLongArg(0))) RefuseSlideValue();
  MarkModified(s);
}

void GetEffectFramesCount(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.GetEffect().GetFramesCount());
}

void SetEffectFramesCount(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // The number is passed on as given, and the document is marked modified even when it equals the
  // old one.
  s.GetEffect().SetFramesCount(f->GetLongArg(0));
  MarkModified(s);
}

void GetEffectCompleteTime(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.GetEffect().GetCompleteTime());
}

void SetEffectCompleteTime(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  s.GetEffect().SetCompleteTime(f->GetLongArg(0));
  MarkModified(s);
}

void GetEffectCount(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.GetEffect().GetCount());
}

void EffectName(CSlideSetup& s, ArgFrame* f, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  const char16_t* name = s.GetEffect().GetName(f->GetLongArg(0));
  // GetName may give a null pointer, from which a string must not be built; the script then gets
  // an empty string instead of an error.
  const std::u16string text = name ? name : u"";
  r->InitFromScriptString(CScriptString(text.c_str()));
}

void EffectNumberToDefine(CSlideSetup& s, ArgFrame* f, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  // Converts the index given by the script and does not look at the effect the document uses.
  r->SetLong(static_cast<int32_t>(CSlideEffect::CodeOfIndex(f->GetLongArg(0))));
}

void GetMarkerType(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.GetMarker().GetType());
}

void SetMarkerType(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  const int32_t type = f->GetLongArg(0);
  // The range test runs first, so SetType is not called with a bad value. Pen and spray sizes are
  // separate fields, so switching to the spray and back brings the former pen size back.
  if (!IsOneOrTwo(type) || !s.GetMarker().SetType(type)) RefuseSlideValue();
  MarkModified(s);
}

// The size class of the marker type in use: the pen's for the pen, the
// spray's for the spray.
void GetMarkerSize(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  const CSlideMarker& marker = s.GetMarker();
  r->SetLong(marker.GetType() == CSlideMarker::kPen ? marker.GetPenSizeIndex()
                                                    : marker.GetSpraySizeIndex());
}

void SetMarkerSize(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  const int32_t size = f->GetLongArg(0);
  CSlideMarker& marker = s.GetMarker();
  const bool pen = marker.GetType() == CSlideMarker::kPen;
  // The limit follows the current marker type: size 3 sets a pen of width 10 but is refused for
  // the spray. A script that changes both has to set MarkerType before MarkerSize.
  const int32_t largest = pen ? kLargestPenSizeClass : kLargestSpraySizeClass;
  if (size < 1 || size > largest) RefuseSlideValue();
  const bool taken = pen ? marker.SetPenSizeIndex(size) : marker.SetSpraySizeIndex(size);
  if (!taken) RefuseSlideValue();
  MarkModified(s);
}

void GetMarkerColor(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(static_cast<int32_t>(s.GetMarker().GetColour()));
}

void SetMarkerColor(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // GDI takes the number as a COLORREF with red in the lowest byte, so 0x0000FF is red and
  // 0xFF0000 blue. The marker reads its colour at each drawing step, so a stroke in progress
  // changes colour from its next segment or burst.
  s.GetMarker().SetColour(static_cast<uint32_t>(f->GetLongArg(0)));
  MarkModified(s);
}

// Repainting without erasing takes the marker's strokes off the pane.
void MarkerClear(CSlideSetup& s, ArgFrame*, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // The marker's settings stay as they are; since strokes exist only as pixels on the pane, there
  // is nothing else to clear.
  SlideDocumentOf(s.m_pDocument).RepaintActivePaneKeepingBackground();
}

void GetBackgroundType(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.GetBackground().GetKind());
}

void SetBackgroundType(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  if (!s.GetBackground().SetKind(f->GetLongArg(0))) RefuseSlideValue();
  // Only a request: the running show keeps its look until ApplyNow. The kind also counts there for
  // the base colour, which is white whenever the kind is kNone.
  s.m_reshowPending = true;
  MarkModified(s);
}

void GetBackgroundColor(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(static_cast<int32_t>(s.GetBackground().GetColour()));
}

void SetBackgroundColor(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  s.GetBackground().SetColour(static_cast<uint32_t>(f->GetLongArg(0)));
  s.m_reshowPending = true;
  MarkModified(s);
}

void GetGradation(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  // This is the background's own gradation, not a copy made here, and a script may keep it after
  // the document has gone; LetGoOfDocument has the background prepare for that.
  ReturnObject(r, s.GetBackground().GetGradation());
}

void GetBitmapArrangeType(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetLong(s.GetBackground().GetArrangement());
}

void SetBitmapArrangeType(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // A refused arrangement throws here, before the request to show the slide again is raised.
  if (!s.GetBackground().SetArrangement(f->GetLongArg(0))) RefuseSlideValue();
  s.m_reshowPending = true;
  MarkModified(s);
}

void GetBitmapPathName(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->InitFromScriptString(CScriptString(s.GetBackground().GetPath().c_str()));
}

void SetBitmapPathName(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  CScriptString text;
  f->GetStringArg(0, text);
  // The text is copied into a string of its own so that SetPath can be given a null-terminated
  // pointer.
  const std::u16string path(text.View());
  s.GetBackground().SetPath(path.c_str());
  s.m_reshowPending = true;
  MarkModified(s);
}

void GetBaseColorWhite(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  // Any number other than 0 counts as true, since a value read from a document file is stored
  // without being reduced to 0 or 1.
  r->SetBoolean(s.m_values.baseColorWhite != 0);
}

void SetBaseColorWhite(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  s.SetBaseColorWhite(f->GetBooleanArg(0));
  // The setup asks for a new showing only when the flag changes; raising the request here as well
  // makes setting the current value show the slide again too.
  s.m_reshowPending = true;
  MarkModified(s);
}

void GetClickChangeable(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetBoolean(s.m_values.clickChangeable != 0);
}

void SetClickChangeable(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // Stored as 1 or 0, the form in which it goes into the slide record. The displayed slide looks
  // the same either way, so no new showing is asked for.
  s.m_values.clickChangeable = f->GetBooleanArg(0) ? 1 : 0;
  MarkModified(s);
}

void GetRunAnimation(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  r->SetBoolean(s.GetRunAnimation() != 0);
}

// The show's player reads the flag at each page change, so a running show
// takes it at once; it is no change of the document.
void SetRunAnimation(CSlideSetup& s, ArgFrame* f, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // The flag is still part of the slide record, so it is written whenever the record is next
  // written for another reason.
  s.SetRunAnimation(f->GetBooleanArg(0));
}

void EnterSlideMode(CSlideSetup& s, ArgFrame* f, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  // A start that is not possible, such as one during a running show, gives the script false and no
  // error; an exception from the view switch is passed on. The range declared in the table keeps
  // bit 15 of the page clear.
  r->SetBoolean(s.EnterSlideMode(f->GetShortArg(0)));
}

void ExitSlideMode(CSlideSetup& s, ArgFrame*, ScriptValue* r) {
  DeziHandlerPrologue(s.m_pDocument);
  // Uses the default restoreMode of true, so the input mode is switched back or the view is sent
  // its command. False means that no show was running.
  r->SetBoolean(s.ExitSlideMode());
}

void ApplyNow(CSlideSetup& s, ArgFrame*, ScriptValue*) {
  DeziHandlerPrologue(s.m_pDocument);
  // Outside a show this only marks the document modified; pending requests stay for a later call.
  s.ApplyNow();
}

using SlideSetupTables = DeziObjectClass<
    IID_ISlideSetup,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CSlideSetup>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CSlideSetup>>,
    DeziProperty<u"IsSlideMode", Arg(kDeziBoolean), &GetIsSlideMode>,
    DeziProperty<u"InputMode", Arg(kDeziLong), &GetInputMode, &SetInputMode>,
    DeziProperty<u"DisplayType", Arg(kDeziLong), &GetDisplayType, &SetDisplayType>,
    DeziProperty<u"EffectType", Arg(kDeziLong), &GetEffectType, &SetEffectType>,
    DeziProperty<u"EffectFramesCount", Arg(kDeziLong), &GetEffectFramesCount,
                 &SetEffectFramesCount>,
    DeziProperty<u"EffectCompleteTime", Arg(kDeziLong), &GetEffectCompleteTime,
                 &SetEffectCompleteTime>,
    DeziProperty<u"EffectCount", Arg(kDeziLong), &GetEffectCount>,
    DeziMethod<u"EffectName", kDeziString, &EffectName, Arg(kDeziLong).InRange(1, INT32_MAX)>,
    DeziMethod<u"xbwEffectNumberToDefine", kDeziLong, &EffectNumberToDefine,
               Arg(kDeziLong).InRange(1, INT32_MAX)>,
    DeziProperty<u"MarkerType", Arg(kDeziLong), &GetMarkerType, &SetMarkerType>,
    DeziProperty<u"MarkerSize", Arg(kDeziLong), &GetMarkerSize, &SetMarkerSize>,
    DeziProperty<u"MarkerColor", Arg(kDeziLong).InRange(0, kLargestColour), &GetMarkerColor,
                 &SetMarkerColor>,
    DeziMethod<u"MarkerClear", kDeziNone, &MarkerClear>,
    DeziProperty<u"BackgroundType", Arg(kDeziLong), &GetBackgroundType, &SetBackgroundType>,
    DeziProperty<u"BackgroundColor", Arg(kDeziLong).InRange(0, kLargestColour), &GetBackgroundColor,
                 &SetBackgroundColor>,
    DeziProperty<u"Gradation", Arg(kDeziObject), &GetGradation>,
    DeziProperty<u"BitmapArrangeType", Arg(kDeziLong), &GetBitmapArrangeType,
                 &SetBitmapArrangeType>,
    DeziProperty<u"BitmapPathName", Arg(kDeziString), &GetBitmapPathName, &SetBitmapPathName>,
    DeziProperty<u"BaseColorWhite", Arg(kDeziBoolean), &GetBaseColorWhite, &SetBaseColorWhite>,
    DeziProperty<u"ClickChangeable", Arg(kDeziBoolean), &GetClickChangeable, &SetClickChangeable>,
    DeziProperty<u"xbwRunAnimation", Arg(kDeziBoolean), &GetRunAnimation, &SetRunAnimation>,
    DeziMethod<u"EnterSlideMode", kDeziBoolean, &EnterSlideMode,
               Arg(kDeziShort).InRange(0, INT16_MAX)>,
    DeziMethod<u"ExitSlideMode", kDeziBoolean, &ExitSlideMode>,
    DeziMethod<u"ApplyNow", kDeziNone, &ApplyNow>>;

}  // namespace slide_setup_members

// The CSlideSetup constructor passes the address of this descriptor to its script part, so it has
// to be a static object that outlives the setups, not one built for each call.
const SprClassDescriptor& SlideSetupMemberTable() {
  return slide_setup_members::SlideSetupTables::descriptor;
}
