/*
 * Picks the document member for a kind of attribute set and binds a proxy to it.
 */
#include "AttributeProxies.h"

namespace core {

const char16_t* AttributeSetMember(const AttributeSetMembers& sets, int kind) {
  switch (kind) {
    case kSearchAttributeSet:
      return sets.search;
    case kReplaceAttributeSet:
      return sets.replace;
    case kChangeAttributeSet:
      return sets.change;
    default:
      // Kind 1 lands here, and so does an unlisted one such as 5.
      return sets.current;
  }
}

CAttributeSetProxy::CAttributeSetProxy(const AttributeSetMembers& sets, int kind) {
  AttachBound(*this, BindComponentObject({BindSource::Document, AttributeSetMember(sets, kind),
                                          ProxyAccess::Get, false},
                                         WhenUnusable::ClearAutoRelease));
}

}  // namespace core
