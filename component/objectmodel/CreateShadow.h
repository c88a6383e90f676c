// CCreateShadow: the object that makes drop shadows for the selected
// figures. The document makes a fresh one on every GetCreateShadow call;
// the caller's reference is its only one.
//
// Least form: it keeps the wanted shadow colour (0xC0C0C0 at first) and
// stacking option (0) and answers Color, ZOption, GetShadowNum (no shadows
// yet) and GetFigData (False, reading no argument). Building the shadows in
// a scratch page set, the offsets, the preview handle and adding the
// shadows come with the shadow command.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_ICreateShadow = com::MakeGuid("BA2260D0-61C3-11D4-8E2B-0060089D07C8");

class CCreateShadow : public CCmdTarget {
  DECLARE_DYNCREATE(CCreateShadow)

 public:
  static constexpr int32_t kDefaultColor = 0xC0C0C0;

  CCreateShadow();
  ~CCreateShadow() override;

  void GetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetZOption(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetZOption(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetShadowNum(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetFigData(shared::ArgFrame* frame, shared::ScriptValue* result);

  CDravDoc* m_pDocument = nullptr;
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  int32_t color_ = kDefaultColor;
  int32_t zOption_ = 0;
};
