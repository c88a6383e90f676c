// The common base of the list controls' items: a class-library object, so
// that each item class has its run-time class record and the lists' items
// can be asked what they are, with the insertion index the item lists keep.
#pragma once

#include "zidu/Object.h"

class CbxListItem : public CObject {
  DECLARE_DYNCREATE(CbxListItem)

 public:
  CbxListItem() = default;
  // The place the item was inserted at; -1 while it is in no list.
  int index = -1;
};
