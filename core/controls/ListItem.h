// The common base of the list controls' items: an item of the item view
// that is also a class-library object, so that each item class has its
// run-time class record and the lists' items can be asked what they are.
#pragma once

#include "ItemViewEngine.h"
#include "zidu/Object.h"

class CbxListItem : public ItemViewItem, public CObject {
  DECLARE_DYNCREATE(CbxListItem)

 public:
  CbxListItem() = default;
};
