/*
 * Builds the framework's exceptions and throws them as pointers, so a handler catches a pointer
 * and disposes of it through Delete. Delete frees only objects with m_bAutoDelete set, which lets
 * the shared memory exception go through the same handler code. Message texts are copied into a
 * caller's buffer, and Process turns a caught exception into an SCODE.
 */
#include "zidu/Exceptions.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

namespace {

// Cuts the text to fit and always terminates it: with maxError 5, "Hello" becomes "Hell" plus the
// null. An empty text still writes the terminator but returns FALSE.
BOOL CopyMessage(const CString& text, LPTSTR error, UINT maxError) {
  if (!error || maxError == 0) return FALSE;
  size_t n = std::min<size_t>(text.str().size(), maxError - 1);
  std::copy_n(text.str().data(), n, error);
  error[n] = 0;
  return n > 0 ? TRUE : FALSE;
}

}  // namespace

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  return CopyMessage(CString(), error, maxError);
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const {
  if (helpContext) *helpContext = m_dwHelpContext;
  return CopyMessage(m_strDescription, error, maxError);
}

// Only an OLE exception carries its own code here; other kinds, and null, fall back to
// E_UNEXPECTED, apart from memory exceptions.
SCODE COleException::Process(const CException* e) {
  if (!e) return E_UNEXPECTED;
  if (e->IsKindOf(RUNTIME_CLASS(COleException))) return static_cast<const COleException*>(e)->m_sc;
  if (e->IsKindOf(RUNTIME_CLASS(CMemoryException))) return E_OUTOFMEMORY;
  return E_UNEXPECTED;
}

void AfxThrowMemoryException() {
  // One object for the process: throwing must not need memory of its own.
  static CMemoryException* const memoryException = new CMemoryException(FALSE);
  throw memoryException;
}

void AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}

void AfxThrowOleDispatchException(WORD code, LPCTSTR description, UINT helpId) {
  throw new COleDispatchException(description, helpId, code);
}

void AfxThrowOleDispatchExceptionScode(SCODE sc, LPCTSTR description, UINT helpId) {
  auto* e = new COleDispatchException(description, helpId, 0);
  e->m_scError = sc;
  throw e;
}

void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
