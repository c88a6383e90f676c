/*
 * Binds the search and replace proxy through a property get on the document.
 */
#include "TextProxies.h"

namespace core {

CStringSetupProxy::CStringSetupProxy() {
  BindSetup(*this, {BindSource::Document, u"StringSetup", ProxyAccess::Get, false});
}

}  // namespace core
