// The dispatcher of the drawing component's events: the host passes every
// event of the component (document, view and document-window events) by
// name to DRAV_ONDOCUMENTSDELEGATE, which calls the one handler of the
// event's name. It is the only way by which the component's events reach
// the core, and it never raises to the host.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// The event's document (or menu, or window) object, its name, the
// argument count and the argument array (whose default member answers
// element i, counted from 1), read from the four arguments of a delegate
// native. A missing argument, or one that does not convert, reads as the
// empty value. The object references are held for the record's life.
class DocumentEventRecord {
 public:
  explicit DocumentEventRecord(const shared::ArgFrame& frame);
  ~DocumentEventRecord();
  DocumentEventRecord(const DocumentEventRecord&) = delete;
  DocumentEventRecord& operator=(const DocumentEventRecord&) = delete;

  IScriptObject* Object() const { return object_; }
  const shared::CScriptString& Name() const { return name_; }
  int32_t Count() const { return count_; }
  IScriptObject* Arguments() const { return arguments_; }

 private:
  IScriptObject* object_ = nullptr;
  shared::CScriptString name_;
  int32_t count_ = 0;
  IScriptObject* arguments_ = nullptr;
};

// The flag GetEventArgument is called with.
inline constexpr int32_t kEventArgumentFlag = 1;
// result := element index of the array (result is emptied first). 0 read;
// 1 no array; else the code of a caught run-time or framework error (the
// error state cleared).
int GetEventArgument(IScriptObject* arguments, shared::ScriptValue* result, int32_t flag,
                     const shared::ScriptArg& index);

// Calls the handler of the event's name; 1 always.
int DispatchDocumentEvent(const DocumentEventRecord& event);

// DRAV_ONDOCUMENTSDELEGATE (document object, event name, argument count,
// argument array) -> boolean true.
void DravOnDocumentsDelegate(shared::ArgFrame* frame, shared::ScriptValue* result);

// The names the container gave with SetHostNames: its application's name
// and its document's title followed by "の図面".
const shared::CScriptString& HostApplicationName();
const shared::CScriptString& HostDocumentTitle();
void ClearHostNames();

}  // namespace core
