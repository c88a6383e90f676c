// A test application of the framework: a CBxWinApp under a module state of
// its own, with a settings object, one document template and a main frame
// made on request. It counts the calls the frames make and lets a test
// refuse closing.
#pragma once

#include <memory>
#include <string>

#include "BxWinApp.h"
#include "win/Registry.h"
#include "zidu/Document.h"
#include "zidu/ModuleState.h"

namespace frametest {

inline constexpr char16_t kSettingsPath[] = u"BxFrameTest\\1.0";
inline constexpr char16_t kSettingsRegistryPath[] = u"SOFTWARE\\Brindlewax\\BxFrameTest";

class TestSettings : public CBxAppSettings {
 public:
  std::u16string GetSettingsKeyPath() override { return kSettingsPath; }
  std::u16string GetProductName() override { return product; }
  std::u16string product = u"Dravik 11";
};

class TestApp : public CBxWinApp {
 public:
  explicit TestApp(AFX_MODULE_STATE* state) : CBxWinApp(u"FrameTest", state) {
    m_pSettings = &settings;
  }
  BOOL CanCloseMainFrame() override {
    ++closeAsked;
    return mayClose;
  }
  BOOL SaveApplicationState() override {
    ++statesSaved;
    return TRUE;
  }
  LRESULT OnQueryMultiExec() override { return 11; }
  LRESULT OnMultiExec(WPARAM w, LPARAM l) override { return static_cast<LRESULT>(w + l); }
  LRESULT OnCustomResourceModule(WPARAM w, LPARAM) override { return static_cast<LRESULT>(w * 2); }

  TestSettings settings;
  BOOL mayClose = TRUE;
  int closeAsked = 0;
  int statesSaved = 0;
};

// A plain document of the test template.
class TestDoc : public CDocument {
  DECLARE_DYNCREATE(TestDoc)
};

// The window state kept under the settings key, or -99 when missing.
LONG StoredState(const char16_t* name);
void ClearStoredState();

}  // namespace frametest
