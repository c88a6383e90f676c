// The application core's one application object.
#pragma once

#include "zidu/WinApp.h"

class CD11ComApp : public CWinApp {
 public:
  CD11ComApp();
  BOOL InitInstance() override;

  // The application mode; 3 is tested by DRAV_STATIF.
  LONG m_nAppMode = 1;
};

CD11ComApp& TheCoreApp();
