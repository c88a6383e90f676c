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
