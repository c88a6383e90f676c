#include "AttributeDocument.h"

#include "DravDoc.h"

IAttributeDocument& AttributeDocumentOf(CDravDoc* document) { return *document; }
