// The password check of a protected file, one for the file commands and
// the macros' document information: the document-property library checks
// a given password; without one the host is asked (xbwInquirePassword) and
// the password its handler gives is checked the same way.
// The request is a template on the document so that the file objects,
// which are built without the document control, can hold it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bwdoc/DocProp.h"
#include "files/DravDocFile.h"

struct IDispatch;

enum class FilePasswordCheck {
  kOpens,    // the file is not protected, or the password is right
  kRefused,  // a password was given and is wrong
  kMissing,  // the file is protected and no password was given
};

// The library is always asked whether the file is protected; an error
// answer of either question raises the library's code (never "opens").
FilePasswordCheck CheckFilePassword(HDOCPROP properties, const std::u16string& password);

// Fires the request with the file's property object as the handler sees
// it (through fire) and answers the password the handler put on it; none
// when it gave none or left checkResult at 0 (cancelled). checkResult is
// set to 0 before the request.
std::optional<std::u16string> RequestFilePassword(HDOCPROP properties, int32_t* checkResult,
                                                  const std::function<void(IDispatch*)>& fire);

// Asks the host for the password of the protected file whose properties
// are given (xbwInquirePassword); the password the handler gave, still to
// be checked, or none.
template <class Document>
std::optional<std::u16string> AskFilePassword(Document& document, HDOCPROP properties) {
  CDravDocFile* file = document.GetFile();
  if (!file) return std::nullopt;
  return RequestFilePassword(properties, &file->State().xbwCheckPasswordResult,
                             [&](IDispatch* object) { document.FireInquirePassword(object); });
}
