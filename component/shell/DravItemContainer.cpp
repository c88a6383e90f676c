#include "DravItemContainer.h"

#include "DravDoc.h"

CDravItemContainer::CDravItemContainer(CDravDoc* document) : COleUtlItemContainer(document) {}

int CDravItemContainer::DeactivateActiveItem() { return 0; }
