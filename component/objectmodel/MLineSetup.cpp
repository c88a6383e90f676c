/*
 * Makes measure-line setups that start from the header's member defaults and are then given their
 * document.
 */
#include "MLineSetup.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CMLineSetup, CCmdTarget)

CMLineSetup::CMLineSetup() = default;
CMLineSetup::~CMLineSetup() = default;

CMLineSetup* CreateMLineSetupObject(CDravDoc* document) {
  CMLineSetup* setup = shared::CreateBoundObject<CMLineSetup>();
  setup->m_pDocument = document;
  return setup;
}
