// OLE items shown as icons: counting the icons of an icon file, building
// the icon picture an item is created with (from a file the user chose, or
// the class's default icon), and switching an item between its icon and
// its content.
#pragma once

#include <cstdint>

#include "bwoleutl/OleUtlItem.h"
#include "win/GlobalMemory.h"

// The icons the file holds, 0 to 1024; 0 for a null or empty name.
int CountFileIcons(const char16_t* fileName);
// An icon picture (the caller frees it) of the file's icon at the index
// (0 when the index is beyond the file's icons), or, when the file is not
// given or holds no icons, of the class's default icon; labelled with the
// label, else the class's label. Null when the class has no icon either.
HGLOBAL SetOleItemIconInfo(const char16_t* iconFile, int iconIndex, const char16_t* iconLabel,
                           REFCLSID clsid);
// Shows the client item as its class's default icon (flag set) or as its
// content again (the class must still be registered). 0, 0x2020BC2 for an
// item that is not a client item, 0x2020B1A when the class has no icon to
// show or the content cannot be shown again (the display stays as it was).
uint32_t SetOleItemDisplayAsIcon(COleUtlItem* item, int flag);

// The icon picture an insertion asks for (none without the display-as-icon
// flag), freed when the insertion is done with it.
class IconPicture {
 public:
  IconPicture(int asIcon, const char16_t* iconFile, int iconIndex, const char16_t* iconLabel,
              REFCLSID clsid)
      : picture_(asIcon ? SetOleItemIconInfo(iconFile, iconIndex, iconLabel, clsid) : nullptr) {}
  ~IconPicture() {
    if (picture_) GlobalFree(picture_);
  }
  IconPicture(const IconPicture&) = delete;
  IconPicture& operator=(const IconPicture&) = delete;
  HGLOBAL get() const { return picture_; }

 private:
  HGLOBAL picture_;
};
