/*
 * Each getter builds a temporary edit-setup proxy, reads one property through it and keeps
 * nothing; the two yes-or-no settings are narrowed to exactly 1 or 0.
 */
#include "SelectionSettings.h"

#include "../proxies/WellKnownProxies.h"

namespace core {

int16_t GetSelectMode() { return CEditSetupProxy().GetSelectMode(); }

int16_t GetSelectOneObject() { return CEditSetupProxy().GetSelectOneObject() ? 1 : 0; }

int16_t GetSelectPriority() { return CEditSetupProxy().GetSelectPriority(); }

int16_t GetSelectMovePlane() { return CEditSetupProxy().GetSelectMovePlane(); }

int16_t GetSelectRestriction() { return CEditSetupProxy().GetSelectRestriction() ? 1 : 0; }

}  // namespace core
