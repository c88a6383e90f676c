/*
 * Binds the selection proxies to objects reached through the current document; the shadow proxy
 * stores the binding's result and manages its reference itself.
 */
#include "SelectionProxies.h"

namespace core {

CRangeProxy::CRangeProxy() {
  BindSetup(*this, {BindSource::Document, u"Range", ProxyAccess::Method, false});
}

COLEObjectsProxy::COLEObjectsProxy() {
  BindSetup(*this, {BindSource::Document, u"OLEObjects", ProxyAccess::Method, true});
}

CCreateShadowProxy::CCreateShadowProxy() {
  const BoundObject bound =
      BindComponentObject({BindSource::Document, u"GetCreateShadow", ProxyAccess::Method, false},
                          WhenUnusable::KeepAutoRelease);
  object_ = bound.object;
  autoRelease_ = bound.autoRelease;
}

CCreateShadowProxy::~CCreateShadowProxy() {
  // An empty slot is accepted, so a null object_ needs no test.
  if (autoRelease_) ReleaseAndClearInterface(object_);
}

}  // namespace core
