// The password check of a protected file, one for the file commands and
// the macros' document information: the document-property library checks
// a given password; without one the host is asked (xbwInquirePassword).
// The request is a template on the document so that the file objects,
// which are built without the document control, can hold it.
#pragma once

#include <string>

#include "bwdoc/DocProp.h"

enum class FilePasswordCheck {
  kOpens,    // the file is not protected, or the password is right
  kRefused,  // a password was given and is wrong
  kMissing,  // the file is protected and no password was given
};

FilePasswordCheck CheckFilePassword(HDOCPROP properties, const std::u16string& password);

// Asks the host for the password of a protected file (xbwInquirePassword);
// true when the password it gives opens the file.
//
// Not built yet: waits for the members of the document-property object
// through which the handler gives the password for the library to check.
// The handler's xbwCheckPasswordResult alone checks no password and never
// opens a protected file, so until then the request answers false.
template <class Document>
bool AskFilePassword(Document& document) {
  document.FireInquirePassword(nullptr);
  return false;
}
