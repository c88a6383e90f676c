// The name tables of the attribute objects as the document hands them out:
// interface identifiers and member counts, and the not-connected error of
// an object without a document.
#include <gtest/gtest.h>

#include <functional>

#include "objectmodel/attributes/ArrowStyle.h"
#include "AttributeObjectCalls.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/CoordinateUnit.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/attributes/TransitionColor.h"
#include "com/Guid.h"

namespace attributecalls {
namespace {

using AttributeTablesTest = AttributeObjectTest;

TEST_F(AttributeTablesTest, EachObjectHasItsIdentifierAndMemberCount) {
  // Nested objects are reached through their owners, so the owners are fetched first: Interior
  // leads to Gradation, and Gradation to TransitionColors.
  ObjectRef border = ObjectOf(u"Border");
  ObjectRef interior = ObjectOf(u"Interior");
  ObjectRef pattern = ObjectOf(u"Pattern", interior.get());
  ObjectRef gradation = ObjectOf(u"Gradation", interior.get());
  ObjectRef colors = ObjectOf(u"TransitionColors", gradation.get());
  OwnedScriptValue added;
  // A single transition color is not a named property here; the object comes back as the result of
  // Add.
  ASSERT_EQ(Invoke(colors.get(), u"Add", kSprInvokeMethod, {S(50), L(255)}, &added), 0);
  ObjectRef color(added.GetObject());
  // The case owns its ObjectRef, which can be moved but not copied. That is why color is moved
  // into the table, leaving the local empty, and why the loop takes each case by reference.
  struct Case {
    const char* what;
    ObjectRef object;
    GUID iid;
    uint32_t named;
    uint32_t entries;
  };
  // TransitionColors is the only row whose two counts differ, with 7 names for 10 entries.
  Case cases[] = {
      {"Border", ObjectOf(u"Border"), com::MakeGuid("BD2B35C0-9C55-11D1-AFE5-0060976E8297"), 6, 6},
      {"UserLineStyle", ObjectOf(u"UserLineStyle", border.get()),
       com::MakeGuid("205228ED-F42D-11D3-BBF9-00E0290F0CA4"), 4, 4},
      {"DotAppearance", ObjectOf(u"DotAppearance"),
       com::MakeGuid("9A4C51E0-9C56-11D1-AFE5-0060976E8297"), 5, 5},
      {"ArrowStyle", ObjectOf(u"ArrowStyle"), com::MakeGuid("205228D7-F42D-11D3-BBF9-00E0290F0CA4"),
       10, 10},
      {"Interior", ObjectOf(u"Interior"), com::MakeGuid("3D5322E0-9C57-11D1-AFE5-0060976E8297"), 9,
       9},
      {"Pattern", ObjectOf(u"Pattern", interior.get()),
       com::MakeGuid("6B6C77F0-9C57-11D1-AFE5-0060976E8297"), 7, 7},
      {"UserPattern", ObjectOf(u"UserPattern", pattern.get()),
       com::MakeGuid("205228EF-F42D-11D3-BBF9-00E0290F0CA4"), 6, 6},
      {"Gradation", ObjectOf(u"Gradation", interior.get()),
       com::MakeGuid("02C32E50-9C57-11D1-AFE5-0060976E8297"), 9, 9},
      {"TransitionColors", ObjectOf(u"TransitionColors", gradation.get()),
       com::MakeGuid("B70A2330-9C57-11D1-AFE5-0060976E8297"), 7, 10},
      {"TransitionColor", std::move(color), com::MakeGuid("95D57320-9C57-11D1-AFE5-0060976E8297"),
       4, 4},
      {"MLineSetup", ObjectOf(u"MLineSetup"), com::MakeGuid("205228E5-F42D-11D3-BBF9-00E0290F0CA4"),
       88, 88},
      {"CoordinateUnit", ObjectOf(u"CoordinateUnit"),
       com::MakeGuid("205228F3-F42D-11D3-BBF9-00E0290F0CA4"), 19, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This must stop the test on an empty reference, because Descriptor dereferences the object
    // without checking it.
    ASSERT_TRUE(c.object);
    const SprClassDescriptor& d = c.object.Descriptor();
    EXPECT_TRUE(IsEqualGUID(*d.iid, c.iid));
    EXPECT_EQ(d.indexCount, c.named);
    EXPECT_EQ(d.memberCount, c.entries);
  }
  // The collection's default member and enumerator.
  const SprClassDescriptor& d = cases[8].object.Descriptor();
  // Row 8 is TransitionColors, found by its position, so adding or moving rows above it means
  // changing the 8. The lowest identifier, -4, is that of the enumerator.
  EXPECT_EQ(d.firstId, -4);
  EXPECT_EQ(cases[8].object.get()->GetMemberId(u"Item"), 0);
  EXPECT_EQ(cases[8].object.get()->GetMemberId(u"_NewEnum"), -4);
  EXPECT_EQ(cases[8].object.get()->GetMemberId(u"Delete"), 5);
}

TEST_F(AttributeTablesTest, AnObjectWithoutADocumentRaisesNotConnected) {
  // Functions are kept instead of finished objects, so each object is made, asked and released in
  // its own turn. The transition color takes no document argument and is simply created unbound;
  // the others are given null.
  const std::function<CCmdTarget*()> makers[] = {
      [] { return CreateBorderObject(nullptr); },
      [] { return CreateDotAppearanceObject(nullptr); },
      [] { return CreateArrowStyleObject(nullptr); },
      [] { return CreateInteriorObject(nullptr); },
      [] { return CreateMLineSetupObject(nullptr); },
      [] { return CreateCoordinateUnitObject(nullptr); },
      [] { return shared::CreateBoundObject<CTransitionColor>(); },
  };
  for (const auto& make : makers) {
    CCmdTarget* object = make();
    IScriptObject* script = nullptr;
    // The query adds a reference of its own to the one the object was created with, so both are
    // given up at the end of the loop.
    ASSERT_EQ(object->ExternalQueryInterface(&IID_IScriptObject, reinterpret_cast<void**>(&script)),
              S_OK);
    OwnedScriptValue result;
    // One member common to all these classes is enough to show the error. The class name in the
    // message tells which object failed.
    EXPECT_EQ(Invoke(script, u"Application", kSprInvokeGet, {}, &result), kNotConnected)
        << object->GetRuntimeClass()->m_lpszClassName;
    script->Release();
    object->ExternalRelease();
  }
}

}  // namespace
}  // namespace attributecalls
