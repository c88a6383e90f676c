// The recording stand-in of outside controls reached by member name, as
// the run time's automation wrapper reaches a toolbox control.
#include <gtest/gtest.h>

#include "bwpre/AutomationObject.h"
#include "com/ComApi.h"
#include "outside/RecordingControl.h"

namespace {

TEST(RecordingControl, NamedMembersAnswerTheirIdsAndOthersAreUnknown) {
  auto* control = new outside::RecordingControl;
  control->Name(u"CancelPush", 7);
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"cancelpush"), const_cast<LPOLESTR>(u"Value")};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 1, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 7);
  EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);

  // Through the run time: the member exists, a put is kept under its id.
  IScriptObject* object = SprObjectFromDispatch(control);
  EXPECT_EQ(object->GetMemberId(u"CANCELPUSH"), 7);
  EXPECT_EQ(object->GetMemberId(u"Value"), kSprUnknownMember);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  control->SetProperty(7, value);
  ASSERT_NE(control->Property(7), nullptr);
  EXPECT_EQ(control->Property(7)->vt, VT_BOOL);
  EXPECT_EQ(control->Property(8), nullptr);
  object->Release();
  control->Release();
}

}  // namespace

namespace {

// A responder answers a method in place of the fixed answer and writes the
// caller's cell passed by reference; the call is still recorded.
TEST(RecordingControl, ARespondingMethodWritesTheCallersCellAndAnswers) {
  auto* control = new outside::RecordingControl;
  VARIANT fixed;
  VariantInit(&fixed);
  fixed.vt = VT_I4;
  fixed.lVal = 1;
  control->SetAnswer(35, fixed);
  control->Respond(35, [](std::vector<VARIANT*>& args, VARIANT* result) {
    ASSERT_EQ(args.size(), 2u);
    ASSERT_EQ(args[0]->vt, VT_I4 | VT_BYREF);
    *args[0]->plVal = 0x02010EB9;
    result->vt = VT_I4;
    result->lVal = args[1]->iVal * 10;
  });
  LONG cell = 0;
  VARIANT args[2];
  args[1].vt = VT_I4 | VT_BYREF;  // rgvarg holds the arguments last first
  args[1].plVal = &cell;
  args[0].vt = VT_I2;
  args[0].iVal = 4;
  DISPPARAMS params{args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(control->Invoke(35, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(cell, 0x02010EB9);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 40);
  ASSERT_EQ(control->Calls().size(), 1u);
  EXPECT_EQ(control->Calls()[0].args.size(), 2u);
  control->Release();
}

}  // namespace
