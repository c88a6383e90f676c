/*
 * Creates documents from a run-time class, titles them and shows them in frames. A template lists
 * its documents in m_docs, and each document points back through m_pDocTemplate; RemoveDocument
 * undoes both. A document's view list also holds the MDI child frames showing it, which is how a
 * title change or a close reaches them. Both a failed open and a normal close end in
 * OnCloseDocument, which drops the frames, then the template link, then the reference.
 */
#include "zidu/Document.h"

#include <string>
#include <vector>

#include "zidu/Frame.h"
#include "zidu/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocument::~CDocument() {
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  CFrameWnd::ForgetDocument(this);
}

void CDocument::SetTitle(LPCTSTR title) {
  m_strTitle = CString(title);
  // The child frames showing the document take its title.
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CWnd* view = GetNextView(pos);
    if (view && view->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && view->m_hWnd)
      ::SetWindowTextW(view->m_hWnd, m_strTitle);
  }
}

// The title is what follows the last backslash: C:\work\plan.txt gives plan.txt, and a path
// without a backslash is used whole.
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
  // The child frames showing the document go first.
  std::vector<CWnd*> frames;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CWnd* view = GetNextView(pos);
    if (view && view->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) frames.push_back(view);
  }
  // The frames were collected first because RemoveView changes the list being walked. Each one is
  // detached from the document before DestroyWindow, since destroying the window deletes the
  // frame.
  for (CWnd* frame : frames) {
    RemoveView(frame);
    static_cast<CMDIChildWnd*>(frame)->SetActiveDocument(nullptr);
    if (frame->m_hWnd) frame->DestroyWindow();
  }
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  CFrameWnd::ForgetDocument(this);
  // This comes last because it may delete the document.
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
  // Listed before it is opened, so that a failure below can be undone by OnCloseDocument alone.
  AddDocument(doc);
  BOOL done;
  if (path) {
    done = doc->OnOpenDocument(path);
    if (done) doc->SetPathName(path);
  } else {
    // The count goes up even if OnNewDocument then fails, so numbers may be skipped. The digits
    // are ASCII and widen to UTF-16 one by one.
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
    if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) &&
        static_cast<CMDIFrameWnd*>(main)->m_hWndMDIClient) {
      // An MDI frame shows the document in a child frame of its own.
      if (!ShowInChildFrame(doc, static_cast<CMDIFrameWnd*>(main))) {
        doc->OnCloseDocument();
        return nullptr;
      }
    } else if (main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
      static_cast<CFrameWnd*>(main)->SetActiveDocument(doc);
    }
  }
  return doc;
}

BOOL CDocTemplate::ShowInChildFrame(CDocument* doc, CMDIFrameWnd* frame) {
  const CRuntimeClass* cls = m_pFrameClass ? m_pFrameClass : RUNTIME_CLASS(CMDIChildWnd);
  CObject* made = cls->CreateObject();
  if (!made || !made->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
    delete made;
    return FALSE;
  }
  auto* child = static_cast<CMDIChildWnd*>(made);
  child->SetActiveDocument(doc);
  doc->AddView(child);
  if (!child->Create(doc->GetTitle(), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                     CMDIChildWnd::kDefaultRect, frame)) {
    // A window made and destroyed again has deleted its frame (and left the
    // document's views); a frame that never got a window is still ours.
    doc->RemoveView(child);
    if (CFrameWnd::IsLive(child)) delete child;
    return FALSE;
  }
  return TRUE;
}

// Takes the head anew on each turn, as closing a document removes it from m_docs; the loop ends
// only because of that removal.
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
