/*
 * Runs a fixed table of release steps in order, guarded by one process-wide flag. Nothing happens
 * until MarkCoreLibraryInitialized has set the flag, and a second ShutdownCoreLibrary finds it
 * cleared and returns at once. An observer, when set, hears a step's name just before that step
 * runs.
 */
#include "CoreShutdown.h"

#include "../commondialogs/CommonDialogCaches.h"
#include "../commondialogs/MessageBoxes.h"
#include "BxAccessible.h"
#include "BxWinApp.h"
#include "FontListCache.h"

namespace core {

namespace {

bool& Initialized() {
  static bool initialized = false;
  return initialized;
}

std::function<void(const char*)>& Observer() {
  static std::function<void(const char*)> observer;
  return observer;
}

struct ShutdownStep {
  const char* name;
  void (*run)();
};

constexpr ShutdownStep kShutdownSteps[] = {
    {"ReleaseAccessibleTypeInfo", ReleaseAccessibleTypeInfo},
    {"ReleaseMessageModules", messages::ReleaseMessageModules},
    {"ReleaseMessageData", messages::ReleaseMessageData},
    {"DiscardCommonDialogCaches",
     [] {
       DiscardCommonDialogCaches();
       DiscardFontListCache();
     }},
    {"ReleaseCommonDialogTexts", ReleaseCommonDialogTexts},
    {"ReleaseCommonDialogLists", ReleaseCommonDialogLists},
    {"UnloadCommonDialogLibrary", UnloadCommonDialogLibrary},
    {"FreeShortProductName", BxFreeShortProductName},
};

}  // namespace

void MarkCoreLibraryInitialized() { Initialized() = true; }

bool CoreLibraryInitialized() { return Initialized(); }

void ShutdownCoreLibrary() {
  if (!Initialized()) return;
  for (const ShutdownStep& step : kShutdownSteps) {
    if (Observer()) Observer()(step.name);
    step.run();
  }
  // Cleared only after the last step, so CoreLibraryInitialized still answers true to the observer
  // and to the steps while the shutdown is under way.
  Initialized() = false;
}

void SetShutdownObserver(std::function<void(const char* step)> observer) {
  Observer() = std::move(observer);
}

}  // namespace core
