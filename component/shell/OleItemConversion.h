// Converting an embedded object to another class, and letting it be
// activated as another class, by a ProgID or, for conversion, by the name
// of a standard static picture class.
#pragma once

#include "bwoleutl/OleUtlItem.h"

// The embedded item's object becomes one of the class the ProgID names;
// a name that is no ProgID and begins with "StaticDib" (9 characters),
// "StaticMetafile" (14) or "StaticEnhancedMetafile" (22) names the
// standard static picture class. 1 when converted or already of that
// class; 0 (nothing changed) for an item that is not a CDravEmbedItem, no
// name, a name of no class, or a conversion that fails.
int ConvertOleItem(COleUtlItem* item, const char16_t* name);
// The registry treats the embedded item's class as the one the ProgID
// names, and the item's object is loaded again as that class. 1 when done
// or already of that class; 0 (nothing changed) as for ConvertOleItem or
// when the item's current class cannot be read.
int ActivateOleItemAs(COleUtlItem* item, const char16_t* progId);
