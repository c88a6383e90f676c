#include "objectmodel/AttributeDocument.h"

#include "shell/DravDoc.h"

// A plain conversion to a base class. The sanitizer's dynamic type check of
// the reference would need the document control's type information, which
// lives with the control's code; folders that use the attribute classes as
// records link without it.
__attribute__((no_sanitize("vptr"))) IAttributeDocument& AttributeDocumentOf(CDravDoc* document) {
  return *document;
}

IObjectDocument& ObjectDocumentOf(CDravDoc* document) { return AttributeDocumentOf(document); }
