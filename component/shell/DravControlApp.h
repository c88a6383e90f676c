// The drawing component's one application object.
#pragma once

#include "zidu/WinApp.h"

class CDravControlApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  int ExitInstance() override;
};

CDravControlApp& TheDravApp();
