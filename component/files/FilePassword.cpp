#include "files/FilePassword.h"

#include "com/Dispatch.h"
#include "files/DocFileLayer.h"
#include "shared/DocumentError.h"

namespace {

// The library's code for an answer it never gives to a yes-or-no question.
constexpr shared::DocumentErrorCode kErrOtherDocPropFailure = 0x2020CF2;

// 1 or 0; any other answer raises the library's code.
bool YesOrNo(int answer) {
  if (answer == 0 || answer == 1) return answer == 1;
  ThrowDocumentError(answer < 0 ? DocumentErrorFromDocProp(answer) : kErrOtherDocPropFailure);
}

}  // namespace

FilePasswordCheck CheckFilePassword(HDOCPROP properties, const std::u16string& password) {
  // The library is always asked whether the file is protected, also when
  // no password was given.
  if (!YesOrNo(DocPropIsProtected(properties))) return FilePasswordCheck::kOpens;
  if (password.empty()) return FilePasswordCheck::kMissing;
  return YesOrNo(DocPropCheckPassword(properties, password.c_str())) ? FilePasswordCheck::kOpens
                                                                     : FilePasswordCheck::kRefused;
}

std::optional<std::u16string> RequestFilePassword(HDOCPROP properties, int32_t* checkResult,
                                                  const std::function<void(IDispatch*)>& fire) {
  *checkResult = 0;
  IDispatch* object = nullptr;
  ThrowIfFailedResult(DocPropGetDispatch(properties, &object));
  struct Released {
    IDispatch* object;
    ~Released() { object->Release(); }
  } released{object};
  fire(object);
  std::u16string password;
  if (DocPropTakeOfferedPassword(properties, &password) != 0 || *checkResult == 0) {
    return std::nullopt;
  }
  return password;
}
