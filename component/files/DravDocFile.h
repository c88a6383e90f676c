// CDravDocFile: the document's file object: the file's full path name and
// name, the shared-document flag, and whether the open document may be
// replaced by a load. Reading and writing the file come with the file
// code; a new document has no path and an empty name.
#pragma once

#include <string>

#include "shared/DocumentErrorCode.h"

class CDravDocFile {
 public:
  // A load may not replace a document opened for another application
  // through messaging, an embedded document, or a document in the
  // figure-edit execution mode.
  static constexpr shared::DocumentErrorCode kErrOpenedForAnotherApplication = 0x2020DDD;
  static constexpr shared::DocumentErrorCode kErrEmbeddedDocument = 0x2020DDE;
  static constexpr shared::DocumentErrorCode kErrFigureEditExecution = 0x20211EE;

  const std::u16string& FullName() const { return fullName_; }
  const std::u16string& Name() const { return name_; }
  // Takes a Windows path; the name is the part after the last separator.
  void SetFullName(std::u16string fullName);

  bool IsSharedDocument() const { return sharedDocument_; }
  void SetSharedDocument(bool shared) { sharedDocument_ = shared; }
  bool IsOpenedForAnotherApplication() const { return openedForAnotherApplication_; }
  void SetOpenedForAnotherApplication(bool opened) { openedForAnotherApplication_ = opened; }

  // Raises the first refusal that applies, in the order of the codes above;
  // returns when the document may be replaced.
  void CheckReplace(bool embedded, bool figureEditExecution) const;

 private:
  std::u16string fullName_;
  std::u16string name_;
  bool sharedDocument_ = false;
  bool openedForAnotherApplication_ = false;
};
