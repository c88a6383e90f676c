/*
 * Turns one member read on a temporary document or window proxy into a BoundObject.
 * BindComponentObject picks the source proxy and wraps the read in a callback, which it passes to
 * BindChildObject. That function runs the callback inside its try block, so both entry points
 * share one usability check and one place where exceptions stop, including those thrown while the
 * temporary proxy is being built.
 */
#include "ComponentBinding.h"

#include <exception>

#include "ScriptCalls.h"
#include "ScriptObjectProxy.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

IScriptObject* ReadMember(IScriptObject* source, const ComponentMember& member) {
  // The two calls differ in the argument count sent to the component: the extra ProxyKind::Any
  // adds one parameter, filled with the missing-argument value, while the other form sends none.
  if (member.omittedArgument) {
    return ProxyMember<ProxyKind::Object, ProxyKind::Any>::Invoke(
        source, member.name, member.access, shared::GetMissingArg());
  }
  return ProxyMember<ProxyKind::Object>::Invoke(source, member.name, member.access);
}

IScriptObject* ReadFromSource(const ComponentMember& member) {
  if (member.source == BindSource::Window) {
    // This proxy ends when the block returns, after ReadMember has produced its result, so the
    // child needs a reference of its own to outlive its parent.
    const CWindowProxy window;
    return ReadMember(window.Object(), member);
  }
  const CDocumentProxy document;
  return ReadMember(document.Object(), member);
}

}  // namespace

BoundObject BindComponentObject(const ComponentMember& member, WhenUnusable whenUnusable) {
  // Capturing member by reference is enough because BindChildObject calls read before it returns
  // and does not keep it.
  return BindChildObject([&member] { return ReadFromSource(member); }, whenUnusable);
}

BoundObject BindChildObject(const std::function<IScriptObject*()>& read,
                            WhenUnusable whenUnusable) {
  try {
    IScriptObject* object = UsableObjectOrRelease(read(), TRUE);
    if (object) return {object, TRUE};
    // Reached when the read finished but gave nothing usable: KeepAutoRelease answers {nullptr,
    // TRUE}, ClearAutoRelease answers {nullptr, FALSE}.
    return {nullptr, whenUnusable == WhenUnusable::ClearAutoRelease ? FALSE : TRUE};
  } catch (...) {
    ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    // whenUnusable has no say here: even under KeepAutoRelease the flag is FALSE, so a null object
    // with TRUE means that the read ended without an exception.
    return {nullptr, FALSE};
  }
}

}  // namespace core
