#include "CoreShutdown.h"

#include "../commondialogs/CommonDialogCaches.h"
#include "../commondialogs/MessageBoxes.h"
#include "BxWinApp.h"
#include "FontListCache.h"

namespace core {

namespace {

ITypeInfo*& TypeInfoSlot() {
  static ITypeInfo* info = nullptr;
  return info;
}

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
    {"ReleaseAccessibleTypeInfo", [] { SetSharedAccessibleTypeInfo(nullptr); }},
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

ITypeInfo* SharedAccessibleTypeInfo() { return TypeInfoSlot(); }

void SetSharedAccessibleTypeInfo(ITypeInfo* info) {
  if (info) info->AddRef();
  if (TypeInfoSlot()) TypeInfoSlot()->Release();
  TypeInfoSlot() = info;
}

void MarkCoreLibraryInitialized() { Initialized() = true; }

bool CoreLibraryInitialized() { return Initialized(); }

void ShutdownCoreLibrary() {
  if (!Initialized()) return;
  for (const ShutdownStep& step : kShutdownSteps) {
    if (Observer()) Observer()(step.name);
    step.run();
  }
  Initialized() = false;
}

void SetShutdownObserver(std::function<void(const char* step)> observer) {
  Observer() = std::move(observer);
}

}  // namespace core
