/*
 * Checks the class information that the core enters for its framework classes: the name, direct
 * base, schema and order of entry, and whether an object can be made from the name alone. One
 * table of expected rows drives the tests that loop over classes, so a class added to the core is
 * covered once it has a row in the right place. The remaining tests make single objects by name
 * and look at their starting state. The fixture puts the core's module state in force for each
 * test body, because lookups by name depend on the current module; the last test switches to an
 * empty state to show this.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColorPalette.h"
#include "DropListView.h"
#include "FrameworkClasses.h"
#include "Gradation.h"
#include "GradationTable.h"
#include "HatchPatternStore.h"
#include "ListBoxItemView.h"
#include "ListItem.h"
#include "PictureLoader.h"
#include "TransitionColorTable.h"
#include "zidu/Object.h"

namespace {

// With no, creating by name must give null; with yes, it must give an object of exactly that
// class. Rows marked unchecked are skipped by the creation test only and still take part in the
// lookup, order and schema tests.
enum class Creatable { yes, no, unchecked };

struct ClassRow {
  const char* name;
  // The direct base, not just some ancestor: it is compared with the name held by m_pBaseClass.
  const char* base;
  Creatable creatable;
};

// The framework classes the core makes known by name, with their bases;
// the control wrappers are made by class.
constexpr ClassRow kClasses[] = {
    {"CBxDialog", "CDialog", Creatable::no},
    {"CBxDlgItem", "CObject", Creatable::no},
    {"CBxAliasWnd", "CWnd", Creatable::no},
    {"CBxTabbedPage", "CBxDialog", Creatable::no},
    {"CBxTabControl", "CWnd", Creatable::no},
    {"CBxTabbedDialog", "CBxDialog", Creatable::no},
    {"CBxColorPalette", "CObject", Creatable::yes},
    {"CxbwHatchingPatternTable", "CObject", Creatable::yes},
    {"CxbwHatchingPattern", "CObject", Creatable::yes},
    {"CxbwGradationTable", "CObject", Creatable::yes},
    {"CBxTransitionColor", "CObject", Creatable::yes},
    {"CBxTransitionColorTable", "CObject", Creatable::yes},
    {"CBxOleDataObject", "CCmdTarget", Creatable::no},
    {"CBxOleClipboard", "CBxOleDataObject", Creatable::no},
    {"CBxOleRegistry", "CCmdTarget", Creatable::no},
    {"CBxOCXUIItemList", "CBxOleUIItemList", Creatable::no},
    {"CBxOCXUIItem", "CBxOleUIItem", Creatable::no},
    {"CBxToolBarCtrl", "CWnd", Creatable::no},
    {"CxbwGijRGCtrlWrap", "CWnd", Creatable::yes},
    {"CxbwGijCVCtrlWrap", "CWnd", Creatable::yes},
    {"CxbwGradation", "CObject", Creatable::yes},
    {"CBxFileBaseDialog", "CBxDialog", Creatable::no},
    {"CBxDlgItemWindow", "CBxDlgItem", Creatable::no},
    {"CBxWindowlessStatic", "CBxDlgItemWindowless", Creatable::no},
    {"CBxDlgItemWindowless", "CBxDlgItem", Creatable::no},
    {"CBxWindowlessButton", "CBxDlgItemWindowless", Creatable::no},
    {"CxbwThesaurusSearchCtrl", "CWnd", Creatable::yes},
    {"CBxOleUIItemList", "CObject", Creatable::no},
    {"CBxOleUIItem", "CObject", Creatable::no},
    {"CxbwFileViewCtrl", "CAxControlWrapper", Creatable::yes},
    {"CxbwViewerCtrl", "CAxControlWrapper", Creatable::yes},
    {"CxbwDirectoryViewCtrl", "CAxControlWrapper", Creatable::yes},
    {"CxbwDropDownPathViewCtrl", "CAxControlWrapper", Creatable::yes},
    {"CBxWinApp", "CWinApp", Creatable::no},
    {"CBxListBoxItem", "CbxListItem", Creatable::yes},
    {"CbxBitmapListItem", "CbxListItem", Creatable::yes},
    {"CbxDropListTextItem", "CbxListItem", Creatable::yes},
    // The image list makes its own items.
    {"CBxImageListItem", "CbxListItem", Creatable::no},
    // The automation objects, documents and frames are made by their class
    // factories and templates; creating them here would start their
    // services.
    {"CBxStupApp", "CCmdTarget", Creatable::unchecked},
    {"ABxApplication", "CCmdTarget", Creatable::unchecked},
    {"ABxDocuments", "CCmdTarget", Creatable::unchecked},
    {"CBxMDIFrame", "CMDIFrameWnd", Creatable::no},
    {"CbxListItem", "CObject", Creatable::yes},
    {"CBxServerDoc", "COleServerDoc", Creatable::unchecked},
    {"CBxDocument", "CDocument", Creatable::unchecked},
    {"CBxSDIFrame", "CFrameWnd", Creatable::no},
    {"CBxTrayIcon", "CCmdTarget", Creatable::no},
    {"CBxDockBar", "CDockBar", Creatable::no},
    {"ABxDocument", "CCmdTarget", Creatable::unchecked},
    {"CBxDocObjectServer", "CCmdTarget", Creatable::no},
    {"CBxDocIPFrameWnd", "CBxIPFrameWnd", Creatable::unchecked},
    {"CBxIPFrameWnd", "COleIPFrameWnd", Creatable::unchecked},
};

// The core's class list is read in the core's module state, as the class
// library's queries run inside the core.
class FrameworkClassesTest : public ::testing::Test {
 protected:
  // Being a member, the switch is made when the fixture is constructed, before the test body runs,
  // and undone when the fixture is destroyed.
  AFX_MAINTAIN_STATE2 state_{AfxGetStaticModuleState()};
};

TEST_F(FrameworkClassesTest, EachClassIsFoundByNameWithItsBase) {
  for (const ClassRow& row : kClasses) {
    SCOPED_TRACE(row.name);
    const CRuntimeClass* cls = CRuntimeClass::FromName(row.name);
    // The fatal form is needed because the next lines read through the pointer; a missing class
    // therefore ends the whole test, and the rows after it go unchecked.
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->m_lpszClassName, row.name);
    ASSERT_NE(cls->m_pBaseClass, nullptr);
    EXPECT_STREQ(cls->m_pBaseClass->m_lpszClassName, row.base);
    EXPECT_GT(cls->m_nObjectSize, 0);
  }
}

// The core enters its classes at load in the order above; the class list
// holds the latest entered first.
TEST_F(FrameworkClassesTest, TheClassesAreEnteredInTheirOrder) {
  std::vector<std::string> entered;
  for (const AFX_CLASSINIT* init = AfxGetStaticModuleState()->m_pClassInitFirst; init;
       init = init->m_pNext) {
    // Classes on the list without a row are passed over, so further classes in the module do not
    // upset the comparison.
    for (const ClassRow& row : kClasses) {
      if (init->m_pClass && std::string(init->m_pClass->m_lpszClassName) == row.name) {
        // Inserting at the front turns the walk round: classes met as C, B, A end up as A, B, C,
        // the order in which they were entered.
        entered.insert(entered.begin(), row.name);
      }
    }
  }
  std::vector<std::string> expected;
  for (const ClassRow& row : kClasses) expected.emplace_back(row.name);
  // Comparing whole vectors catches a missing class and one entered twice as well as a wrong
  // order.
  EXPECT_EQ(entered, expected);
}

TEST_F(FrameworkClassesTest, CreatableClassesMakeObjectsOfTheirOwnClass) {
  for (const ClassRow& row : kClasses) {
    if (row.creatable == Creatable::unchecked) continue;
    SCOPED_TRACE(row.name);
    // The caller owns the new object, and the pointer deletes it through CObject at the end of
    // each pass.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(row.name));
    if (row.creatable == Creatable::no) {
      EXPECT_EQ(object, nullptr);
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, row.name);
    EXPECT_TRUE(object->IsKindOf(object->GetRuntimeClass()->m_pBaseClass));
    // The control wrappers are windows; the value classes are not.
    const std::string base = row.base;
    // The expected side is worked out from the direct base's name alone: CxbwFileViewCtrl with
    // base CAxControlWrapper must be a window, CxbwGradation with base CObject must not. A
    // creatable window class with a different base would need its base added here.
    EXPECT_EQ(object->IsKindOf(RUNTIME_CLASS(CWnd)), base == "CWnd" || base == "CAxControlWrapper");
  }
}

// The value classes made by name start as their own constructors make
// them.
TEST_F(FrameworkClassesTest, ValueClassesMadeByNameStartWithTheirDefaults) {
  std::unique_ptr<CObject> gradation(CRuntimeClass::CreateObject("CxbwGradation"));
  // The cast only borrows the object; the CObject pointer keeps ownership, here and in the blocks
  // below.
  auto* shape = dynamic_cast<CxbwGradation*>(gradation.get());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(*shape, CxbwGradation(1, 50, 50, 0));
  EXPECT_EQ(shape->Kind(), 1);

  std::unique_ptr<CObject> table(CRuntimeClass::CreateObject("CBxTransitionColorTable"));
  auto* colors = dynamic_cast<CBxTransitionColorTable*>(table.get());
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(colors->FirstColor(), 0xFFFFFFu);
  EXPECT_EQ(colors->SecondColor(), 0u);
  EXPECT_EQ(colors->Count(), 0);

  std::unique_ptr<CObject> palette(CRuntimeClass::CreateObject("CBxColorPalette"));
  auto* made = dynamic_cast<core::CBxColorPalette*>(palette.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(*made, core::CBxColorPalette());
  EXPECT_EQ(made->Add(0x123456), 0);
  // The palette differs from a fresh one after a single Add, which shows that the equality above
  // really compares the colours.
  EXPECT_NE(*made, core::CBxColorPalette());

  std::unique_ptr<CObject> patterns(CRuntimeClass::CreateObject("CxbwHatchingPatternTable"));
  auto* hatches = dynamic_cast<core::CxbwHatchingPatternTable*>(patterns.get());
  ASSERT_NE(hatches, nullptr);
  EXPECT_EQ(hatches->GetCount(), 0);

  std::unique_ptr<CObject> pattern(CRuntimeClass::CreateObject("CxbwHatchingPattern"));
  auto* hatch = dynamic_cast<core::CxbwHatchingPattern*>(pattern.get());
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(*hatch, core::CxbwHatchingPattern());
  // Four empty bitmaps of the sides 8 to 32.
  for (int side : {8, 16, 24, 32}) {
    SCOPED_TRACE(side);
    EXPECT_EQ(hatch->GetText(side, nullptr, 0), 0);
  }
  // Fatal on failure, since the IndexOf check below relies on this pattern holding the text.
  ASSERT_TRUE(hatch->SetText(8, u"FF,00,FF,00,FF,00,FF,00"));
  EXPECT_NE(*hatch, core::CxbwHatchingPattern());
  hatches->Add(u"FF,00,FF,00,FF,00,FF,00", u"", u"", u"");
  // The table was given only the text, never this object, so finding it at 0 means the search goes
  // by content, with the three other sizes empty on both sides.
  EXPECT_EQ(hatches->IndexOf(*hatch), 0);

  std::unique_ptr<CObject> gradations(CRuntimeClass::CreateObject("CxbwGradationTable"));
  auto* list = dynamic_cast<core::CxbwGradationTable*>(gradations.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0u);
}

// Only the list item's record carries schema 0; every other class is not
// serialisable (0xFFFF).
TEST_F(FrameworkClassesTest, OnlyTheListItemHasSchemaZero) {
  for (const ClassRow& row : kClasses) {
    SCOPED_TRACE(row.name);
    const CRuntimeClass* cls = CRuntimeClass::FromName(row.name);
    ASSERT_NE(cls, nullptr);
    // The schema is not taken over from the base: CBxListBoxItem derives from CbxListItem, yet
    // 0xFFFF is expected for it.
    EXPECT_EQ(cls->m_wSchema, std::string(row.name) == "CbxListItem" ? 0u : 0xFFFFu);
  }
}

// The list box's and the drop list's items made by name are list items
// without text, as their lists make an item from a null text.
TEST_F(FrameworkClassesTest, ListItemsMadeByNameAreListItemsWithoutText) {
  std::unique_ptr<CObject> row(CRuntimeClass::CreateObject("CBxListBoxItem"));
  auto* listBoxItem = dynamic_cast<CBxListBoxItem*>(row.get());
  ASSERT_NE(listBoxItem, nullptr);
  EXPECT_TRUE(row->IsKindOf(RUNTIME_CLASS(CbxListItem)));
  EXPECT_EQ(listBoxItem->Text(0), nullptr);
  EXPECT_TRUE(listBoxItem->Enabled());
  EXPECT_EQ(listBoxItem->index, -1);

  std::unique_ptr<CObject> line(CRuntimeClass::CreateObject("CbxDropListTextItem"));
  auto* dropItem = dynamic_cast<CbxDropListTextItem*>(line.get());
  ASSERT_NE(dropItem, nullptr);
  EXPECT_TRUE(line->IsKindOf(RUNTIME_CLASS(CbxListItem)));
  // The two item classes are siblings under CbxListItem, so neither may pass for the other.
  EXPECT_FALSE(line->IsKindOf(RUNTIME_CLASS(CBxListBoxItem)));
  EXPECT_FALSE(dropItem->HasText());
  EXPECT_EQ(dropItem->Text(), nullptr);
}

// Making a wrapper by name constructs only the C++ object; the window handle and the control both
// stay null until something creates them.
TEST_F(FrameworkClassesTest, TheControlWrappersArePlainWindowsWithoutAWindow) {
  std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CxbwThesaurusSearchCtrl"));
  auto* wrapper = dynamic_cast<CxbwThesaurusSearchCtrl*>(object.get());
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->GetSafeHwnd(), nullptr);
  EXPECT_EQ(wrapper->GetControlUnknown(), nullptr);
}

TEST_F(FrameworkClassesTest, AnotherModuleDoesNotSeeTheCoresClasses) {
  AFX_MODULE_STATE other;
  // Declared after the state it points to, so it is destroyed first and the core's state is back
  // in force before the other one goes away.
  AFX_MAINTAIN_STATE2 switched(&other);
  EXPECT_EQ(CRuntimeClass::FromName("CBxDialog"), nullptr);
  // This class is marked creatable in the table, so the null here comes from the switched module
  // state and not from the class itself.
  EXPECT_EQ(CRuntimeClass::CreateObject("CxbwGijRGCtrlWrap"), nullptr);
}

}  // namespace
