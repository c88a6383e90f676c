#include "objectmodel/SlideDocument.h"

#include "shell/DravDoc.h"

// Plain conversions to base classes; the sanitizer's dynamic type check
// would need the document control's type information, which lives with
// the control's code.
__attribute__((no_sanitize("vptr"))) ISlideDocument& SlideDocumentOf(CDravDoc* document) {
  return *document;
}

__attribute__((no_sanitize("vptr"))) IPageSetupDocument& PageSetupDocumentOf(CDravDoc* document) {
  return *document;
}

__attribute__((no_sanitize("vptr"))) IAttributeDocument* AttributeInterfaceOf(CDravDoc* document) {
  return document;
}

IObjectDocument& ObjectDocumentOf(CDravDoc* document) { return *AttributeInterfaceOf(document); }
