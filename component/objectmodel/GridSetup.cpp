/*
 * Lets macros read and change the grid and snap settings of one pane. The object stores no
 * settings: it holds its edit window, and each member goes through ConnectedPane to reach the
 * pane, which raises once the pane or view has gone. Setters read the argument, convert lengths to
 * internal units where needed, store the value in the pane and redraw it. Colours, switches,
 * pattern, intervals and divides skip both steps when the value is unchanged. Bind has to run
 * before any member is used.
 */
#include "objectmodel/GridSetup.h"

#include <cstdlib>

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "shell/services/HostCalls.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "bwpre/Value.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

namespace gridsetup_members {

using namespace shared;

// Dereferences the window's document unchecked, so members call ConnectedPane first, which raises
// when there is none.
CDravDoc& DocumentOf(CGridSetup& grid) { return grid.Window().Document(); }

// Every change redraws the pane's client area.
void Redraw(CEditPane& pane) { pane.Invalidate(nullptr); }

void GetApplication(CGridSetup& grid, ArgFrame*, ScriptValue* result) {
  // The pane is not needed here; the call is made for its checks, which must come before
  // DocumentOf.
  grid.ConnectedPane();
  ObjectDocumentOf(&DocumentOf(grid)).ReturnApplicationObject(result);
}

void GetParent(CGridSetup& grid, ArgFrame*, ScriptValue* result) {
  grid.ConnectedPane();
  ReturnObject(result, &grid.Window());
}

template <COLORREF (CEditPane::*Get)() const>
void GetColour(CGridSetup& grid, ArgFrame*, ScriptValue* result) {
  result->SetLong(static_cast<int32_t>((grid.ConnectedPane().*Get)()));
}

// The getter and setter are template arguments, so one body serves both the grid colour and the
// divide colour.
template <COLORREF (CEditPane::*Get)() const, void (CEditPane::*Set)(COLORREF)>
void PutColour(CGridSetup& grid, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = grid.ConnectedPane();
  const auto colour = static_cast<COLORREF>(frame->GetLongArg(0));
  if ((pane.*Get)() == colour) return;
  (pane.*Set)(colour);
  Redraw(pane);
}

template <int32_t (CEditPane::*Get)() const>
void GetSwitch(CGridSetup& grid, ArgFrame*, ScriptValue* result) {
  // Any nonzero stored value reads as True.
  result->SetBoolean((grid.ConnectedPane().*Get)() != 0);
}

template <int32_t (CEditPane::*Get)() const, void (CEditPane::*Set)(int32_t)>
void PutSwitch(CGridSetup& grid, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = grid.ConnectedPane();
  // Reduced to 0 or 1 before the comparison, so a pane that holds some other nonzero value is
  // rewritten as 1 when switched on.
  const int32_t on = frame->GetBooleanArg(0) ? 1 : 0;
  if ((pane.*Get)() == on) return;
  (pane.*Set)(on);
  Redraw(pane);
}

void GetPattern(CGridSetup& grid, ArgFrame*, ScriptValue* result) {
  result->SetShort(grid.ConnectedPane().GetGridPattern());
}

void PutPattern(CGridSetup& grid, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = grid.ConnectedPane();
  const int16_t pattern = frame->GetShortArg(0);
  if (pane.GetGridPattern() == pattern) return;
  pane.SetGridPattern(pattern);
  Redraw(pane);
}

// Reading the origin as a point gives nothing; its two coordinates are
// read one by one.
void GetOriginalPoint(CGridSetup& grid, ArgFrame*, ScriptValue*) { grid.ConnectedPane(); }

// Only a point value is taken; its X and Y are lengths from the paper's
// corner.
void PutOriginalPoint(CGridSetup& grid, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = grid.ConnectedPane();
  const ScriptValue& value = frame->GetArg(0);
  // Any other kind of value, or a point without an object, is ignored without an error and without
  // a redraw.
  if (SprTypeOf(value.tag) != kSprTypePointObject || !value.payload.object) return;
  OwnedScriptValue x, y;
  // Both start Empty so that ToReal has a set value to read even if a lookup stores nothing.
  x.SetEmpty();
  y.SetEmpty();
  GetPropertyById(value.payload.object, "X", &x);
  GetPropertyById(value.payload.object, "Y", &y);
  const CDravDoc& document = DocumentOf(grid);
  pane.SetGridOrigin(
      POINT{document.LengthToInternalX(x.ToReal()), document.LengthToInternalY(y.ToReal())});
  Redraw(pane);
}

// The axis is a pointer to a POINT member, so one body serves X and Y. Reading uses the same
// LengthToUser for both axes, while writing needs a separate conversion for each.
template <LONG POINT::*Axis>
void GetOrigin(CGridSetup& grid, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = grid.ConnectedPane();
  result->SetDouble(DocumentOf(grid).LengthToUser(pane.GetGridOrigin().*Axis));
}

// No comparison: the same value redraws too.
template <LONG POINT::*Axis>
void PutOrigin(CGridSetup& grid, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = grid.ConnectedPane();
  const double value = frame->GetRealArg(0);
  const CDravDoc& document = DocumentOf(grid);
  // The pane takes the origin as a whole, so the current one is read first and the other
  // coordinate goes back unchanged.
  POINT origin = pane.GetGridOrigin();
  origin.*Axis =
      Axis == &POINT::x ? document.LengthToInternalX(value) : document.LengthToInternalY(value);
  pane.SetGridOrigin(origin);
  Redraw(pane);
}

template <LONG SIZE::*Axis>
void GetInterval(CGridSetup& grid, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = grid.ConnectedPane();
  result->SetDouble(DocumentOf(grid).LengthToUser(pane.GetGridInterval().*Axis));
}

template <LONG SIZE::*Axis>
void PutInterval(CGridSetup& grid, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = grid.ConnectedPane();
  const double value = frame->GetRealArg(0);
  const CDravDoc& document = DocumentOf(grid);
  // An interval is a distance, so the sign of the axis scale is dropped: with a scale of -100, a
  // value of 2.5 becomes 250, not -250. The sign of the value itself is kept.
  const int32_t scale =
      std::abs(Axis == &SIZE::cx ? document.GetUnitScaleX() : document.GetUnitScaleY());
  // The cast cuts off the fraction: at a scale of 100, 2.567 gives 256. The comparison below uses
  // the converted length, so setting 2.561 afterwards changes nothing and does not redraw.
  const auto length = static_cast<int32_t>(value * scale);
  SIZE interval = pane.GetGridInterval();
  if (interval.*Axis == length) return;
  interval.*Axis = length;
  pane.SetGridInterval(interval);
  Redraw(pane);
}

template <int16_t (CEditPane::*Get)() const>
void GetDivide(CGridSetup& grid, ArgFrame*, ScriptValue* result) {
  result->SetShort((grid.ConnectedPane().*Get)());
}

// kX picks the axis at compile time. SetSnapDivide takes both divides, so the other one is read
// and passed back: with X 4 and Y 2, putting 5 into X calls SetSnapDivide(5, 2).
template <bool kX>
void PutDivide(CGridSetup& grid, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = grid.ConnectedPane();
  const int16_t divide = frame->GetShortArg(0);
  // Zero and negative divides are dropped without an error, leaving the pane as it was.
  if (divide <= 0) return;
  int16_t x = pane.GetSnapDivideX();
  int16_t y = pane.GetSnapDivideY();
  if ((kX ? x : y) == divide) return;
  (kX ? x : y) = divide;
  pane.SetSnapDivide(x, y);
  Redraw(pane);
}

using E = CEditPane;

// The upper limit is 0xFFFFFF, three full bytes of colour, so a value within the range leaves the
// top byte of the COLORREF zero.
constexpr DeziParam kGridColourValue = Arg(kDeziLong).InRange(0, 16777215);

using GridSetupTables = DeziObjectClass<
    IID_IGridSetup, DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
    DeziProperty<u"Color", kGridColourValue, &GetColour<&E::GetGridColor>,
                 &PutColour<&E::GetGridColor, &E::SetGridColor>>,
    DeziProperty<u"DivideColor", kGridColourValue, &GetColour<&E::GetGridDivideColor>,
                 &PutColour<&E::GetGridDivideColor, &E::SetGridDivideColor>>,
    DeziProperty<u"AutoColor", Arg(kDeziBoolean), &GetSwitch<&E::GetGridAutoColor>,
                 &PutSwitch<&E::GetGridAutoColor, &E::SetGridAutoColor>>,
    DeziProperty<u"Pattern", Arg(kDeziShort).InRange(1, 3), &GetPattern, &PutPattern>,
    DeziProperty<u"SnapMode", Arg(kDeziBoolean), &GetSwitch<&E::GetSnapMode>,
                 &PutSwitch<&E::GetSnapMode, &E::SetSnapMode>>,
    DeziProperty<u"OriginalPoint", Arg(kDeziPoint), &GetOriginalPoint, &PutOriginalPoint>,
    DeziProperty<u"OriginalPointX", Arg(kDeziDouble), &GetOrigin<&POINT::x>, &PutOrigin<&POINT::x>>,
    DeziProperty<u"OriginalPointY", Arg(kDeziDouble), &GetOrigin<&POINT::y>, &PutOrigin<&POINT::y>>,
    DeziProperty<u"IntervalX", Arg(kDeziDouble), &GetInterval<&SIZE::cx>, &PutInterval<&SIZE::cx>>,
    DeziProperty<u"IntervalY", Arg(kDeziDouble), &GetInterval<&SIZE::cy>, &PutInterval<&SIZE::cy>>,
    DeziProperty<u"SnapDivideX", Arg(kDeziShort).InRange(1, 10), &GetDivide<&E::GetSnapDivideX>,
                 &PutDivide<true>>,
    DeziProperty<u"SnapDivideY", Arg(kDeziShort).InRange(1, 10), &GetDivide<&E::GetSnapDivideY>,
                 &PutDivide<false>>>;

}  // namespace gridsetup_members

IMPLEMENT_DYNCREATE(CGridSetup, CCmdTarget)

BEGIN_INTERFACE_MAP(CGridSetup, CCmdTarget)
INTERFACE_PART(CGridSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CGridSetup::CGridSetup() : m_xScript(this, &gridsetup_members::GridSetupTables::descriptor) {}
CGridSetup::~CGridSetup() = default;

// Expects a non-null window. The grid setup takes its own reference, and the window in turn holds
// the collection, so both outlive the macro's other references to them; the pane is not kept
// alive.
void CGridSetup::Bind(CEditWindow* window) {
  window->ExternalAddRef();
  window_.reset(window);
}

CEditPane& CGridSetup::ConnectedPane() const {
  // Raises if Bind never ran. The window then repeats its own document, view and pane checks on
  // each call, so a pane closed between two calls is noticed at the second.
  shared::DeziHandlerPrologue(window_.get());
  return window_->ConnectedPane();
}
