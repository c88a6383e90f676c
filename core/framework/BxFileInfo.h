// CBxFileInfo: the file information object of the file dialogs and file
// commands, a file opened through the typed-data library (CStorageFile)
// that also keeps its path and answers the access questions the file
// access helpers ask.
//
// Open modes: 0 opens for reading, any other value for reading and writing;
// the share mode is the library's share code (0 to 11). Open answers 0 or 1
// on success (1: the file can be edited) or a negative code from -33.
//
// Not built yet: attaching to a document handle, the password test, the
// kind text and the dictionary title wait for the library calls they use;
// until then GetKindText answers -255.
#pragma once

#include "StorageFile.h"
#include "WideString.h"

class CBxFileInfo : public CStorageFile {
 public:
  int OpenFile(const CBxWString& path, int openMode, int shareMode);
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
  int GetKindText(CBxWString& out) const;

 private:
  CBxWString path_;
};
