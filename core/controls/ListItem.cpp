#include "ListItem.h"

#include <new>

// The list item is the one framework class whose schema is 0 (every other
// record carries 0xFFFF, not serialisable).
CObject* CbxListItem::CreateObject() { return new (std::nothrow) CbxListItem; }
IMPLEMENT_RUNTIMECLASS(CbxListItem, CObject, 0, CbxListItem::CreateObject)
