#include "ChangeIcon.h"

#include "com/ComApi.h"
#include "ole/IconSource.h"

namespace core {

int GetClassDefaultIcon(void*, REFCLSID clsid, LPOLESTR* path, int* index) {
  if (!path || !index) return 0;
  *path = nullptr;
  *index = 0;
  // The one icon-source rule of OLE classes: "DefaultIcon", the server of an
  // OLE 1 class, else "OLE2.DLL" 0.
  LPOLESTR file = nullptr;
  int number = 0;
  if (!GetIconSource(clsid, &file, &number) || !file) return 0;
  *path = file;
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
