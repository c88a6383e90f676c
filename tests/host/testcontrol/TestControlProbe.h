// What the test control library records for the tests that host it; read
// through the library's exported BwTestControlProbe().
#pragma once

#include <vector>

#include "com/Guid.h"
#include "win/Handles.h"

inline constexpr CLSID kTestControlClsid = com::MakeGuid("6A1C0F10-3B1E-4C52-9D7A-5E0B2C4A7701");
inline constexpr IID kTestControlEventsIid = com::MakeGuid("6A1C0F11-3B1E-4C52-9D7A-5E0B2C4A7701");
inline constexpr GUID kTestControlTypeLibId = com::MakeGuid("6A1C0F12-3B1E-4C52-9D7A-5E0B2C4A7701");
inline constexpr const char16_t* kTestControlProgId = u"BW.TestControl.1";
// The custom ambient property the tests set for the control to read.
inline constexpr LONG kTestCustomAmbient = 42;
// Event numbers of the control's event interface.
inline constexpr LONG kEventClicked = 1;       // Clicked(X long, Y long)
inline constexpr LONG kEventBeforeChange = 2;  // BeforeChange(Kind short, Cancel bool by ref)

struct TestControlProbe {
  int constructed = 0;
  int destroyed = 0;
  // At OnSetClientSite: a site was there and no view existed yet.
  bool siteBeforeActivation = false;
  bool customAmbient8Read = false;
  LONG customAmbient8 = -1;
  LONG customAmbientTest = -1;
  BOOL userMode = FALSE;
  // The view window and its parent at WM_CREATE.
  HWND viewWindow = nullptr;
  HWND viewParent = nullptr;
  bool viewCreatedWithSite = false;
  int paints = 0;
  std::vector<UINT> mouseMessages;
  // The Cancel answer the container gave to BeforeChange.
  bool cancelAnswer = false;
  LONG lastNotify = 0;
};

using TestControlProbeFn = TestControlProbe* (*)();
