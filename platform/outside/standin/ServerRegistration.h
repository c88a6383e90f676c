// What the stand-ins' own modules share: their path as the registry names
// it, the class key an in-process server leaves, and the class object they
// hand out.
#pragma once

#include <string>
#include <string_view>

#include "com/ComApi.h"

namespace outside::standin {

// The full path of the module that holds `address` (a static of the
// module's own); empty when it cannot be told whole.
std::u16string ModulePathOf(const void* address);

// CLSID\{clsid} named typeName, and its InprocServer32 naming the module;
// with a progId also the progId's key (named typeName, its CLSID naming
// the class) and the class's ProgID. False, having written what it could,
// when the path is empty or the registry refuses.
bool RegisterInprocServer(REFCLSID clsid, std::u16string_view typeName,
                          std::u16string_view modulePath, std::u16string_view progId = {});

// The factory's iid interface for the caller; the caller's reference to
// the factory is let go of either way.
HRESULT HandOutClassObject(IClassFactory* factory, REFIID iid, void** object);

}  // namespace outside::standin
