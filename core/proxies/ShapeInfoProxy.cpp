/*
 * Binds the proxy as it is constructed, by a property get on the current document.
 */
#include "ShapeInfoProxy.h"

namespace core {

CShapeInfoProxy::CShapeInfoProxy() {
  BindSetup(*this, {BindSource::Document, u"ShapeInfo", ProxyAccess::Get, false});
}

}  // namespace core
