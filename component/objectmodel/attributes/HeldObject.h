// Sub-objects that an attribute object holds: reference-counted command
// targets created with their holder and released when it goes.
#pragma once

#include <memory>

#include "zidu/CmdTarget.h"

struct ReleaseHeldObject {
  void operator()(CCmdTarget* object) const {
    if (object) object->ExternalRelease();
  }
};

template <typename T>
using HeldObject = std::unique_ptr<T, ReleaseHeldObject>;
