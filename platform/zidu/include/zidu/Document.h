// Documents and document templates of the class library. A document
// template makes the documents of one class (its run-time class, which must
// be creatable) and keeps them in order of creation; the application keeps
// its templates in the order they were added (CWinApp::AddDocTemplate) and
// owns them. A document keeps its title, path name, modified flag and the
// windows that show it (its views).
//
// - OpenDocumentFile (null) makes a new document titled with the template's
//   document name and a number counted per template ("Drawing1",
//   "Drawing2", ...) and runs its OnNewDocument; with a path it runs
//   OnOpenDocument (path), takes the path and the part after its last
//   backslash as title. A document whose step fails is deleted and the
//   result is null. With makeVisible the new document becomes the main
//   frame's active document; under an MDI frame it shows in a new child
//   frame (of the template's frame class, CMDIChildWnd by default) titled
//   with the document's title, which becomes the active child (a frame
//   that cannot be made closes the document: the result is null).
// - OnCloseDocument leaves the template and deletes the document (a
//   document is deleted through its reference count: OnCloseDocument drops
//   the creator's reference).
#pragma once

#include "zidu/CmdTarget.h"
#include "zidu/Collections.h"
#include "zidu/ZString.h"

class CDocTemplate;
class CMDIFrameWnd;
class CWnd;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument() = default;
  // Leaves its template and stops being any frame's active document.
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  // Also the title of the child frames showing the document.
  virtual void SetTitle(LPCTSTR title);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCTSTR path);
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  // The windows showing the document, in the order they were added.
  POSITION GetFirstViewPosition() const { return m_views.GetHeadPosition(); }
  CWnd* GetNextView(POSITION& pos) const { return m_views.GetNext(pos); }
  void AddView(CWnd* view) { m_views.AddTail(view); }
  void RemoveView(CWnd* view);

  virtual BOOL OnNewDocument() { return TRUE; }
  // Reads the file (the base reads nothing and succeeds).
  virtual BOOL OnOpenDocument(LPCTSTR path) { return TRUE; }
  virtual void OnCloseDocument();

  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;

 private:
  zidu::PositionList<CWnd*> m_views;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  CDocTemplate(const CRuntimeClass* docClass, LPCTSTR docName);
  // Closes the documents it still holds.
  ~CDocTemplate() override;

  virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE);
  // Closes every document of the template (OnCloseDocument).
  virtual void CloseAllDocuments(BOOL endSession);

  POSITION GetFirstDocPosition() const { return m_docs.GetHeadPosition(); }
  CDocument* GetNextDoc(POSITION& pos) const { return m_docs.GetNext(pos); }
  INT_PTR GetDocCount() const { return m_docs.GetCount(); }
  void AddDocument(CDocument* doc);
  void RemoveDocument(CDocument* doc);

  // The class of the child frames the template makes under an MDI frame
  // (a CMDIChildWnd class; null: CMDIChildWnd).
  const CRuntimeClass* m_pFrameClass = nullptr;

 private:
  BOOL ShowInChildFrame(CDocument* doc, CMDIFrameWnd* frame);
  const CRuntimeClass* m_pDocClass;
  CString m_strDocName;
  UINT m_nUntitledCount = 0;
  zidu::PositionList<CDocument*> m_docs;
};
