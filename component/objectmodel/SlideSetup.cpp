#include "SlideSetup.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CSlideSetup, CCmdTarget)

CSlideSetup::CSlideSetup() = default;
CSlideSetup::~CSlideSetup() = default;

void CSlideSetup::Bind(CDravDoc* document) {
  m_inSlideMode = false;
  m_reshowPending = false;
  m_playState = 0;
  m_values = Values{};
  m_pDocument = document;
}

void CSlideSetup::CopySettingsFrom(const CSlideSetup& source) { m_values = source.m_values; }

CSlideSetup* CreateSlideSetupObject(CDravDoc* document) {
  CSlideSetup* object = shared::CreateBoundObject<CSlideSetup>();
  object->Bind(document);
  return object;
}
