#include "zidu/Document.h"

#include <string>

#include "zidu/Frame.h"
#include "zidu/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocument::~CDocument() {
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  CFrameWnd::ForgetDocument(this);
}

void CDocument::SetTitle(LPCTSTR title) { m_strTitle = CString(title); }

void CDocument::SetPathName(LPCTSTR path) {
  m_strPathName = CString(path);
  const std::u16string& full = m_strPathName.str();
  const size_t slash = full.rfind(u'\\');
  SetTitle(CString(full.substr(slash == std::u16string::npos ? 0 : slash + 1)));
}

void CDocument::RemoveView(CWnd* view) {
  if (POSITION pos = m_views.Find(view)) m_views.RemoveAt(pos);
}

void CDocument::OnCloseDocument() {
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  CFrameWnd::ForgetDocument(this);
  InternalRelease();
}

CDocTemplate::CDocTemplate(const CRuntimeClass* docClass, LPCTSTR docName)
    : m_pDocClass(docClass), m_strDocName(docName) {}

CDocTemplate::~CDocTemplate() { CloseAllDocuments(TRUE); }

CDocument* CDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible) {
  CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  if (made && !made->IsKindOf(RUNTIME_CLASS(CDocument))) {
    delete made;
    made = nullptr;
  }
  if (!made) return nullptr;
  auto* doc = static_cast<CDocument*>(made);
  AddDocument(doc);
  BOOL done;
  if (path) {
    done = doc->OnOpenDocument(path);
    if (done) doc->SetPathName(path);
  } else {
    const std::string number = std::to_string(++m_nUntitledCount);
    doc->SetTitle(m_strDocName + CString(std::u16string(number.begin(), number.end())));
    done = doc->OnNewDocument();
  }
  if (!done) {
    doc->OnCloseDocument();
    return nullptr;
  }
  if (makeVisible) {
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->GetMainWnd() : nullptr;
    if (main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
      static_cast<CFrameWnd*>(main)->SetActiveDocument(doc);
    }
  }
  return doc;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  while (!m_docs.IsEmpty()) m_docs.GetHead()->OnCloseDocument();
}

void CDocTemplate::AddDocument(CDocument* doc) {
  m_docs.AddTail(doc);
  doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  if (POSITION pos = m_docs.Find(doc)) m_docs.RemoveAt(pos);
  if (doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}
