#include "SlideSetup.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CSlideSetup, CCmdTarget)

using SlideSetupTables = shared::DeziObjectClass<IID_ISlideSetup>;

BEGIN_INTERFACE_MAP(CSlideSetup, CCmdTarget)
INTERFACE_PART(CSlideSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CSlideSetup::CSlideSetup()
    : m_xScript(this, &SlideSetupTables::descriptor),
      effect_(shared::CreateBoundObject<CSlideEffect>()),
      background_(shared::CreateBoundObject<CSlideBackground>()),
      marker_(shared::CreateBoundObject<CSlideMarker>()) {}
CSlideSetup::~CSlideSetup() = default;

void CSlideSetup::Bind(CDravDoc* document) {
  m_inSlideMode = false;
  m_reshowPending = false;
  m_playState = 0;
  m_values = Values{};
  m_pDocument = document;
  effect_.reset(shared::CreateBoundObject<CSlideEffect>());
  marker_.reset(shared::CreateBoundObject<CSlideMarker>());
  background_->Attach(document);
}

namespace {

bool IsSlideSetupChoice(int32_t value) { return value == 1 || value == 2; }

constexpr int32_t kSlideMarkerInputMode = 1;

}  // namespace

bool CSlideSetup::SetInputMode(int32_t mode) {
  if (!IsSlideSetupChoice(mode)) return false;
  m_values.inputMode = mode;
  return true;
}

bool CSlideSetup::SetDisplayType(int32_t type) {
  if (!IsSlideSetupChoice(type)) return false;
  m_values.displayType = type;
  m_reshowPending = true;
  return true;
}

void CSlideSetup::SetBaseColorWhite(bool white) {
  const int32_t flag = white ? 1 : 0;
  if (flag == m_values.baseColorWhite) return;
  m_values.baseColorWhite = flag;
  m_reshowPending = true;
}

bool CSlideSetup::BeginMarkerStroke(HWND pane, UINT keys, int x, int y) {
  if (m_values.inputMode != kSlideMarkerInputMode) return false;
  marker_->BeginStroke(pane, keys, x, y);
  return true;
}

bool CSlideSetup::ContinueMarkerStroke(HWND pane, UINT keys, int x, int y) {
  if (m_values.inputMode != kSlideMarkerInputMode) return false;
  marker_->ContinueStroke(pane, keys, x, y);
  return true;
}

bool CSlideSetup::EndMarkerStroke(HWND pane) {
  if (m_values.inputMode != kSlideMarkerInputMode) return false;
  marker_->EndStroke(pane);
  return true;
}

void CSlideSetup::CopySettingsFrom(const CSlideSetup& source) { m_values = source.m_values; }

CSlideSetup* CreateSlideSetupObject(CDravDoc* document) {
  CSlideSetup* object = shared::CreateBoundObject<CSlideSetup>();
  object->Bind(document);
  return object;
}
