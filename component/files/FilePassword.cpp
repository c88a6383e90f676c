#include "files/FilePassword.h"

FilePasswordCheck CheckFilePassword(HDOCPROP properties, const std::u16string& password) {
  // The library is always asked whether the file is protected, also when
  // no password was given.
  if (DocPropIsProtected(properties) != 1) return FilePasswordCheck::kOpens;
  if (password.empty()) return FilePasswordCheck::kMissing;
  return DocPropCheckPassword(properties, password.c_str()) == 1 ? FilePasswordCheck::kOpens
                                                                 : FilePasswordCheck::kRefused;
}
