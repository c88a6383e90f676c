/*
 * Hides a fixed list of status elements when the scope is entered and shows the same list when it
 * is left, each through one shared helper.
 */
#include "GuidanceSuspendScope.h"

#include "InplaceServer.h"
#include "StatusElements.h"

namespace core {

namespace {

constexpr const char16_t* kSuspendedElements[] = {u"Guidance", u"RIGHT",   u"InputMode",
                                                  u"Func1_1",  u"Func1_2", u"Func1_3",
                                                  u"Func1_4",  u"Func1_5", u"Func2_Layout"};

void ShowSuspendedElements(bool show) {
  for (const char16_t* name : kSuspendedElements) SetStatusElementVisible(name, show);
}

}  // namespace

CGuidanceSuspendScope::CGuidanceSuspendScope(int flag) {
  if (flag == 0 || IsInplaceServer()) return;
  ShowSuspendedElements(false);
  // Recorded so that the destructor acts only on what this scope hid, without asking for the
  // in-place state again.
  hidden_ = true;
}

CGuidanceSuspendScope::~CGuidanceSuspendScope() {
  if (hidden_) ShowSuspendedElements(true);
}

}  // namespace core
