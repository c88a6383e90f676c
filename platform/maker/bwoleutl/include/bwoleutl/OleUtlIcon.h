// Icons of OLE items shown as icons: the item-information record's icon
// part (the file holding the icon, its index there and the label shown
// under it), the class's default icon and label from the registry, and the
// icon picture the library makes of a record and gives an item as its
// iconic presentation.
//
// The icon picture is a global memory block holding the record (file,
// index, label); items keep the record and their draw aspect becomes the
// icon. Not built yet: waits for metafiles that are played back, which
// would draw the icon above its label.
#pragma once

#include <string>

#include "bwoleutl/OleUtlItem.h"
#include "win/GlobalMemory.h"

// The class's default icon: the "file,index" of the class's "DefaultIcon"
// key under CLSID (index 0 when none is given). 1, else 0 and nothing set.
int OleUtlGetClassIcon(REFCLSID clsid, std::u16string* file, int* index);
// The class's label: its CLSID key's default value, else its ProgID; empty
// when the class names neither.
std::u16string OleUtlGetClassLabel(REFCLSID clsid);
// A new icon picture of the record (the caller owns the block), and the
// record read back from one; 0 for a block that holds none.
HGLOBAL OleUtlMakeIconPicture(const OleUtlIconInfo& info);
int OleUtlReadIconPicture(HGLOBAL picture, OleUtlIconInfo* info);
// The item shows the picture as its iconic presentation: its draw aspect
// becomes the icon and it keeps the picture's record. The picture stays
// the caller's. E_INVALIDARG for no item or no picture.
HRESULT OleUtlSetIconicPresentation(COleUtlItem* item, HGLOBAL picture);
