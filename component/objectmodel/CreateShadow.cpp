#include "CreateShadow.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

using namespace shared;

IMPLEMENT_DYNCREATE(CCreateShadow, CCmdTarget)

using CreateShadowTables = DeziObjectClass<
    IID_ICreateShadow,
    DeziProperty<u"Color", Arg(kDeziLong), &CCreateShadow::GetColor, &CCreateShadow::SetColor>,
    DeziProperty<u"ZOption", Arg(kDeziLong), &CCreateShadow::GetZOption,
                 &CCreateShadow::SetZOption>,
    DeziMethod<u"GetShadowNum", kDeziLong, &CCreateShadow::GetShadowNum>,
    DeziMethod<u"GetFigData", kDeziBoolean, &CCreateShadow::GetFigData, Arg(kDeziLong),
               Arg(kDeziLong)>>;

BEGIN_INTERFACE_MAP(CCreateShadow, CCmdTarget)
INTERFACE_PART(CCreateShadow, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CCreateShadow::CCreateShadow() : m_xScript(this, &CreateShadowTables::descriptor) {}
CCreateShadow::~CCreateShadow() = default;

void CCreateShadow::GetColor(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(color_);
}

void CCreateShadow::SetColor(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  color_ = frame->GetLongArg(0);
}

void CCreateShadow::GetZOption(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(zOption_);
}

void CCreateShadow::SetZOption(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  zOption_ = frame->GetLongArg(0);
}

void CCreateShadow::GetShadowNum(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(0);
}

void CCreateShadow::GetFigData(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetBoolean(false);
}
