/*
 * Checks calling a script object's method by name from C++. A small target offers two methods
 * through a descriptor table, and the calls go to its script interface part. The value stack is
 * shared, so its top is compared after a call that succeeds, one with an unknown name and one that
 * throws.
 */
#include <gtest/gtest.h>

#include "HostCalls.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "shared/DeziClass.h"

namespace {

inline constexpr IID IID_IHostCallsTarget = com::MakeGuid("6A1F0C10-0000-4000-8000-00000000A011");

void SumArguments(shared::ArgFrame* frame, shared::ScriptValue* result) {
  result->SetLong(frame->GetLongArg(0) + frame->GetLongArg(1));
}
void RaiseInside(shared::ArgFrame*, shared::ScriptValue*) { SprRaiseError(SprErrIllegalCall); }

using HostCallsTables = shared::DeziObjectClass<
    IID_IHostCallsTarget,
    shared::DeziMethod<u"Sum", shared::kDeziLong, &SumArguments, shared::Arg(shared::kDeziLong),
                       shared::Arg(shared::kDeziLong)>,
    shared::DeziMethod<u"Fail", shared::kDeziNone, &RaiseInside>>;

class HostCallsTarget : public CCmdTarget {
 public:
  HostCallsTarget() : m_xScript(this, &HostCallsTables::descriptor) {}
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(HostCallsTarget, CCmdTarget)
INTERFACE_PART(HostCallsTarget, IID_IScriptObject, Script)
END_INTERFACE_MAP()

TEST(HostCallsTest, CallsByNameAndGivesTheValueStackBack) {
  HostCallsTarget target;
  const uint32_t top = SprValueStack.top;
  shared::ScriptValue a, b;
  a.SetLong(40);
  b.SetLong(2);
  shared::OwnedScriptValue result;
  // A value left over from before shows whether the call really writes the result: 7 has to become
  // 40 + 2.
  result.SetLong(7);
  // The method is declared as "Sum" and still found, so letter case does not count in the look-up.
  EXPECT_TRUE(CallMethodByName(&target.m_xScript, u"sum", &result, {&a, &b}));
  EXPECT_EQ(result.ToLong(), 42);
  EXPECT_EQ(SprValueStack.top, top);

  result.SetLong(7);
  EXPECT_FALSE(CallMethodByName(&target.m_xScript, u"NoSuchMember", &result, {&a}));
  EXPECT_EQ(result.ToLong(), 0);  // released and set empty before the look-up
  EXPECT_EQ(SprValueStack.top, top);

  EXPECT_THROW(CallMethodByName(&target.m_xScript, u"Fail", nullptr, {}), CSprException);
  // Catching the exception does not end the matter: the error state is cleared separately, so that
  // it does not reach later tests.
  SprClearErrorState();
  EXPECT_EQ(SprValueStack.top, top);
}

}  // namespace
