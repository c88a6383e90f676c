// The framework's resource search: the module that holds a resource, and
// the loaders of strings, menus, icons and bitmaps that find their module
// through it.
//
// Resources are looked for first in the application's resource modules
// (resource-only libraries that override the core's own resources, loaded
// as data files on first use, the one added last first), then as the class
// library looks for them: the current module's resource module, its
// instance, the core's own module, then the class library's own. Without a CBxWinApp application
// object only the class library's search runs. A module of the list that
// fails to load stays listed and is tried again at the next lookup.
#pragma once

#include <cstdint>
#include <string>

#include "WideString.h"
#include "win/Image.h"
#include "win/Menu.h"
#include "win/Resources.h"
#include "zidu/ZString.h"

namespace core {

// One resource module of the application's list.
struct ResourceModule {
  std::string fileName;      // compared without regard to case
  HMODULE module = nullptr;  // null until loaded
  // Data of the host's own about the module, which the framework never
  // reads: nine words, the second starting at -1.
  int32_t data[9] = {0, -1, 0, 0, 0, 0, 0, 0, 0};
  ResourceModule* next = nullptr;
};

// The application's resource modules, most recently added first. The list
// owns its nodes; nothing here frees a module.
class ResourceModuleList {
 public:
  ResourceModuleList() = default;
  ~ResourceModuleList();
  ResourceModuleList(const ResourceModuleList&) = delete;
  ResourceModuleList& operator=(const ResourceModuleList&) = delete;

  ResourceModule* Head() const { return head_; }
  // The node of fileName (without regard to case), or null.
  ResourceModule* Find(const char* fileName) const;
  // A new node for fileName, not yet loaded, at the head of the list;
  // raises the class library's memory exception when it cannot be made.
  ResourceModule* Add(const char* fileName);

 private:
  ResourceModule* head_ = nullptr;
};

// The module holding resource name of type, or null.
HMODULE FindResourceModule(LPCSTR name, LPCSTR type);
// The class library's part of that search alone (the application's
// resource modules are passed over): the current module's resource
// module, its instance, the core's own module (whose records and
// templates are found also while a caller outside the core holds the
// current module state), then the class library's own. Null when none
// holds it.
HMODULE ClassLibraryResourceHandle(LPCSTR name, LPCSTR type);
HMODULE FindResourceModule(WORD type, WORD id);

// Loads fileName as a data file and keeps its handle in the application's
// list: in its node when one has that name, else in a new node at the head.
// Null, with nothing changed, when it cannot be loaded or there is no
// CBxWinApp application to keep it.
HMODULE LoadResourceModule(LPCSTR fileName);

// The locked data of a resource, its size in *size when size is given;
// null when the module lacks it.
const void* GetRawResource(HMODULE module, LPCSTR name, LPCSTR type, DWORD* size);

// The entry of string id in its block (block (id >> 4) + 1 of the module
// found for it): a length unit followed by that many UTF-16 units. Null when
// the block is missing, the entry is empty or it passes the block's end.
const char16_t* FindStringResource(UINT id);
// The string's text into out: 1 when found, 0 (out unchanged) when not.
int LoadResourceStringW(CString& out, UINT id);
int LoadResourceStringW(CBxWString& out, UINT id);
// The string in the system's code page into out: 1 or 0 as above.
int LoadResourceStringA(std::string& out, UINT id);

// As LoadMenuA, LoadIconA and LoadBitmapA, except on Windows 9x for a
// module loaded as a data file, whose resources those cannot read: there the
// menu and icon are built from the raw resources (the menu falls back to
// LoadMenuA when the module lacks it) and the bitmap from its raw DIB with
// CreateDIBitmap. A resource whose sizes pass its end gives null.
HMENU LoadMenuFromModule(HMODULE module, LPCSTR name);
HICON LoadIconFromModule(HMODULE module, LPCSTR name);
HBITMAP LoadBitmapFromModule(HMODULE module, LPCSTR name);
// The bitmap resource with its standard grey tones in the current system
// colours, for pictures that follow the button colours: black becomes
// COLOR_BTNTEXT, dark grey (0x808080) COLOR_BTNSHADOW, light grey
// (0xC0C0C0) COLOR_BTNFACE and white COLOR_BTNHIGHLIGHT, in the colour
// table of an indexed image or in the pixels of a 24 or 32-bit one. Null
// when the module lacks the resource or its sizes pass its end.
HBITMAP LoadSysColorBitmapFromModule(HMODULE module, LPCSTR name);

// The icon (isIcon) or cursor of a group resource: the best image of the
// group, built from its own resource. Null when either is missing or does
// not fit in its resource.
HICON CreateIconFromDirectory(HMODULE module, LPCSTR name, BOOL isIcon);

}  // namespace core
