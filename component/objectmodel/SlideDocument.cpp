#include "objectmodel/SlideDocument.h"

#include "shell/DravDoc.h"

// Conversions to the document's interfaces, kept here so that the object
// classes reach the document through its interfaces without including the
// document control.
ISlideDocument& SlideDocumentOf(CDravDoc* document) {
  return *document;
}

IPageSetupDocument& PageSetupDocumentOf(CDravDoc* document) {
  return *document;
}

IAttributeDocument* AttributeInterfaceOf(CDravDoc* document) {
  return document;
}

IObjectDocument& ObjectDocumentOf(CDravDoc* document) { return *AttributeInterfaceOf(document); }
