// How a proxy over an object of the drawing component finds its object: a
// temporary proxy on the current document (or its view window, or another
// object reached through them) reads one member, by get or as a method,
// and the object it gives is held with autoRelease set. An unusable object leaves the proxy empty
// (its reference released); the attribute proxies then also clear autoRelease. A run-time or
// class-library exception on the way leaves the proxy empty with autoRelease clear and the run
// time's error state cleared; nothing is reported.
#pragma once

#include <functional>

#include "ProxyMembers.h"
#include "bwpre/ScriptObject.h"

namespace core {

enum class BindSource { Document, Window };

struct ComponentMember {
  BindSource source;
  const char16_t* name;
  ProxyAccess access;
  // A method sent its optional argument omitted (the whole collection).
  bool omittedArgument;
};

enum class WhenUnusable { KeepAutoRelease, ClearAutoRelease };

struct BoundObject {
  IScriptObject* object;  // AddRef'd, or null
  BOOL autoRelease;
};

BoundObject BindComponentObject(const ComponentMember& member, WhenUnusable whenUnusable);

// The same rules for a child of another proxy: read builds its temporary
// parent proxy, reads the child (AddRef'd) and lets the parent end.
BoundObject BindChildObject(const std::function<IScriptObject*()>& read, WhenUnusable whenUnusable);

// Holds in proxy what the binding answered.
template <typename Proxy>
void AttachBound(Proxy& proxy, const BoundObject& bound) {
  proxy.InitFromObject(bound.object, bound.autoRelease);
}

// A setup, pane or collection proxy keeps autoRelease also when its object
// is unusable: bound through a member of the document or window, or as the
// child that read gives.
template <typename Proxy>
void BindSetup(Proxy& proxy, const ComponentMember& member) {
  AttachBound(proxy, BindComponentObject(member, WhenUnusable::KeepAutoRelease));
}
template <typename Proxy>
void BindSetupChild(Proxy& proxy, const std::function<IScriptObject*()>& read) {
  AttachBound(proxy, BindChildObject(read, WhenUnusable::KeepAutoRelease));
}

}  // namespace core
