#include "ChangeIcon.h"

#include <algorithm>

#include "bwoleutl/OleUtlIcon.h"
#include "com/ComApi.h"

namespace core {

namespace {

LPOLESTR TaskCopy(const std::u16string& text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
  if (!copy) return nullptr;
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = 0;
  return copy;
}

}  // namespace

int GetClassDefaultIcon(void*, REFCLSID clsid, LPOLESTR* path, int* index) {
  if (!path || !index) return 0;
  *path = nullptr;
  *index = 0;
  if (clsid == GUID{}) return 0;
  std::u16string file;
  int number = 0;
  if (!OleUtlGetClassIcon(clsid, &file, &number)) {
    file = kOleFallbackIconFile;
    number = 0;
  }
  *path = TaskCopy(file);
  if (!*path) return 0;
  *index = number;
  return 1;
}

ChangeIconControls SetUpChangeIconDialog(const ChangeIconRequest& request) {
  ChangeIconControls controls;
  if (request.clsid == GUID{}) {
    controls.defaultFile = kPackagerIconFile;
    controls.defaultIndex = 0;
  } else {
    LPOLESTR path = nullptr;
    int index = 0;
    if (GetClassDefaultIcon(nullptr, request.clsid, &path, &index) && path) {
      controls.defaultFile = path;
      controls.defaultIndex = index;
    }
    CoTaskMemFree(path);
  }
  controls.currentFile = request.iconFile;
  controls.currentIndex = request.iconIndex;
  controls.previewFile = request.iconFile;
  controls.previewLabel = request.label;
  controls.previewIndex = request.iconIndex;
  controls.iconListFile = request.iconFile;
  controls.iconListChoice = 1;
  controls.fileName = request.iconFile;
  controls.label = request.label;
  return controls;
}

}  // namespace core
