/*
 * Announces each end of a modal interval as a code without a value.
 */
#include "ModalState.h"

#include "../proxies/DocumentAccess.h"

namespace core {

void BeginModalState() { DocumentAccessSetByCode(kModalStateBegins, nullptr); }

void EndModalState() { DocumentAccessSetByCode(kModalStateEnds, nullptr); }

}  // namespace core
