// How a proxy over an object of the drawing component finds its object: a
// temporary proxy on the current document (or its view window) reads one
// member, by get or as a method, and the object it gives is held with
// autoRelease set. An unusable object leaves the proxy empty (its
// reference released); the attribute proxies then also clear autoRelease.
// A run-time or class-library exception on the way leaves the proxy empty
// with autoRelease clear and the run time's error state cleared; nothing is
// reported.
#pragma once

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

}  // namespace core
