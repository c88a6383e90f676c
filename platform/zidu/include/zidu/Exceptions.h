// The class library's exceptions. They are thrown as pointers to heap
// objects (`throw new CMemoryException`, or through the AfxThrow helpers)
// and caught as `catch (CException* e)`; the catcher ends the exception's
// life with e->Delete(). Run-time class records let a catcher tell the kinds
// apart (e->IsKindOf(RUNTIME_CLASS(COleException))).
//
// The memory exception is one static object per process, as memory is short
// when it is thrown: Delete leaves it alone.
#pragma once

#include "com/Variant.h"
#include "zidu/Object.h"
#include "zidu/ZString.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)

 public:
  explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}

  // Ends the exception: deletes it unless it is a static one.
  void Delete();
  // The exception's text; FALSE (and an empty text) when it has none.
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const;

  BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)

 public:
  explicit CMemoryException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
};

// A window class or other system resource could not be had.
class CResourceException : public CException {
  DECLARE_DYNAMIC(CResourceException)
};

// An operation the object or window cannot do (a window that cannot be
// subclassed, a control missing from a dialog).
class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)
};

// An OLE call failed with m_sc.
class COleException : public CException {
  DECLARE_DYNAMIC(COleException)

 public:
  explicit COleException(SCODE sc = S_OK) : m_sc(sc) {}
  // The code an exception stands for: an OLE exception's own code,
  // E_OUTOFMEMORY for a memory exception, E_UNEXPECTED for any other.
  static SCODE Process(const CException* e);

  SCODE m_sc;
};

// A file operation failed: m_cause is one of the causes below, m_lOsError
// the system's error number.
class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };
  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

// An automation member failed: the caller receives DISP_E_EXCEPTION with
// this description, source and code.
class COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)

 public:
  COleDispatchException(LPCTSTR description, UINT helpId, WORD code)
      : m_wCode(code), m_dwHelpContext(helpId), m_strDescription(description) {}
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const override;

  WORD m_wCode;
  DWORD m_dwHelpContext;
  SCODE m_scError = S_OK;
  CString m_strDescription;
  CString m_strSource;
  CString m_strHelpFile;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
[[noreturn]] void AfxThrowOleDispatchException(WORD code, LPCTSTR description, UINT helpId = 0);
// The automation error of a member: code sc with its description.
[[noreturn]] void AfxThrowOleDispatchExceptionScode(SCODE sc, LPCTSTR description, UINT helpId = 0);
