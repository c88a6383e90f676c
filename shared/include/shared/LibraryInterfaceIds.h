// Identifiers of the interfaces between the two deliverables.
#pragma once

#include "bwpre/ScriptObject.h"
#include "com/Guid.h"

namespace shared {

// The core's library interface object "BW.DravLibraryInterface.4".
inline constexpr IID IID_IKeyAssignment = com::MakeGuid("BDF2A4B0-991C-11D0-BF9C-0020AFF22FA5");
inline constexpr IID IID_IStatusBarItems = com::MakeGuid("0ABD7710-B530-11D0-BFD0-0020AFF22FA5");
inline constexpr IID IID_ICommandService = com::MakeGuid("3AE9F751-EDD0-11D0-802D-0020AFF22FA5");
inline constexpr IID IID_ICommandRelay = com::MakeGuid("3AE9F752-EDD0-11D0-802D-0020AFF22FA5");
// Implemented by the component's view control.
inline constexpr IID IID_IViewStateQuery = com::MakeGuid("3AE9F753-EDD0-11D0-802D-0020AFF22FA5");
// Implemented by the component's document access object.
inline constexpr IID IID_IDocumentAccess = com::MakeGuid("FAF88BB0-C512-11D1-9090-00805F1D7456");
// The run time's object interface (declared by the run time).
using ::IID_IScriptObject;

}  // namespace shared
