/*
 * Makes a document's automation object on first request, keeps it for later ones and detaches it
 * when the document is destroyed.
 */
#include "BxDocument.h"

#include "BxAutomation.h"
#include "zidu/Exceptions.h"

IMPLEMENT_DYNCREATE(CBxDocument, CDocument)

CBxDocument::~CBxDocument() {
  if (ABxDocument* object = m_pDocumentObject) {
    // Cleared first, so code run by the release finds no object here.
    m_pDocumentObject = nullptr;
    object->Attach(nullptr);
    object->ExternalRelease();
  }
}

ABxDocument* CBxDocument::GetDocumentObject() {
  if (!m_pDocumentObject) {
    CObject* made = nullptr;
    try {
      made = RUNTIME_CLASS(ABxDocument)->CreateObject();
    } catch (CException* e) {
      e->Delete();
      made = nullptr;
    }
    if (!made) return nullptr;
    m_pDocumentObject = static_cast<ABxDocument*>(made);
    m_pDocumentObject->Attach(this);
  }
  return m_pDocumentObject;
}
