/*
 * Binds each drawing aid as its proxy is constructed: the collections through a method call, the
 * coordinate unit through a property get.
 */
#include "DrawingAidProxies.h"

namespace core {

CAsLinesProxy::CAsLinesProxy() {
  BindSetup(*this, {BindSource::Document, u"AssistLines", ProxyAccess::Method, true});
}

CViewObjsProxy::CViewObjsProxy() {
  BindSetup(*this, {BindSource::Document, u"ViewObjs", ProxyAccess::Method, true});
}

CCoordinateUnitProxy::CCoordinateUnitProxy() {
  BindSetup(*this, {BindSource::Document, u"CoordinateUnit", ProxyAccess::Get, false});
}

}  // namespace core
