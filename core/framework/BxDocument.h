// The framework's plain document: a class-library document with a
// Document automation object, made on first request and kept until the
// document goes or the object's last client lets it go.
#pragma once

#include "zidu/Document.h"

class ABxDocument;

class CBxDocument : public CDocument {
  DECLARE_DYNCREATE(CBxDocument)

 public:
  CBxDocument() = default;
  // Releases the automation object (a client may keep it: it then answers
  // empty values).
  ~CBxDocument() override;

  // The document's automation object (no reference added), or null when it
  // cannot be made.
  ABxDocument* GetDocumentObject();

  ABxDocument* m_pDocumentObject = nullptr;
};
