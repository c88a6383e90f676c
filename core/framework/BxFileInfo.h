// CBxFileInfo: the file information object of the file dialogs and file
// commands, a file opened through the typed-data library (CStorageFile)
// that also keeps its path and answers the access questions the file
// access helpers ask.
//
// Open modes: 0 opens for reading, any other value for reading and writing;
// the share mode is the library's share code (0 to 11). Open answers 0 or 1
// on success (1: the file can be edited) or a negative code from -33.
//
// Not built yet: the title stored in a dictionary file waits for the
// dictionary files.
#pragma once

#include "StorageFile.h"
#include "WideString.h"

class CBxFileInfo : public CStorageFile {
 public:
  int OpenFile(const CBxWString& path, int openMode, int shareMode);
  // Takes the use a document holds of its file (the document's handle);
  // Close leaves that use open. 0, -7 for no handle, or the library's
  // error for a handle it does not know.
  int AttachDocument(VdaHandle handle);
  // Closes the file; a close that fails (-10 while busy) keeps the file
  // and its path.
  int Close() override;
  // Free for the pool: nothing open.
  bool IsFree() const { return FileHandle() == kVdaNoHandle; }
  const CBxWString& Path() const { return path_; }
  // Whether the open file can not be written (its own state or its folder's
  // or disk's).
  bool IsReadOnly() const;
  // Access check of the open file: 0 or a negative code; -7 with nothing
  // open. Modes 0 to 6; a read-only file answers 1 for modes 1 and 2.
  int CheckAccess(int mode) const;
  // The file's own password: 1 when it opens the file (a file without a
  // password takes any), 0 when it does not, -7 with nothing open, or the
  // negative error of a file whose properties cannot be read, or that is
  // no longer at its path (-13 when it is gone or was moved).
  int CheckPassword(const CBxWString& password) const;
  // 1 when the file has a password of its own, 0 when not, -7 with
  // nothing open, or the negative error of unreadable properties or of a
  // file no longer at its path.
  int IsProtected() const;
  // The product and version label of the file's kind ("DravikV9.0"): 0, -7
  // with nothing open, or -13 for a file of no kind the library knows.
  int GetKindText(CBxWString& out) const;

 private:
  CBxWString path_;
};
