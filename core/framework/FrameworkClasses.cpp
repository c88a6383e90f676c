/*
 * Enters the framework's run-time class records into the class library's list through the
 * constructors of a static table. Each AFX_CLASSINIT element takes the address of one
 * CRuntimeClass record and links it in, so the array exists for that side effect and no code reads
 * it. The elements are constructed in array order during static initialization, which makes their
 * order the order of entry. Records of global classes are reached through RUNTIME_CLASS, those of
 * classes in namespace core by naming the static record directly. The macros below define the
 * records of the four classes declared in the header.
 */
#include "FrameworkClasses.h"

#include "../controls/ColorPalette.h"
#include "../controls/DropListView.h"
#include "../controls/Gradation.h"
#include "../controls/GradationTable.h"
#include "../controls/HatchPatternStore.h"
#include "../controls/ImageControls.h"
#include "../controls/ListBoxItemView.h"
#include "../controls/ListItem.h"
#include "../controls/PictureLoader.h"
#include "../controls/TabControl.h"
#include "../controls/TransitionColorTable.h"
#include "../commondialogs/FileBaseDialog.h"
#include "../filefront/ole/OleDataObject.h"
#include "../filefront/ole/OleRegistry.h"
#include "../filefront/ole/OleUIItems.h"
#include "AliasWnd.h"
#include "BxAutomation.h"
#include "BxDialog.h"
#include "BxDlgItem.h"
#include "BxDocument.h"
#include "BxFrames.h"
#include "BxServerDoc.h"
#include "BxTabbedDialog.h"
#include "BxWinApp.h"
#include "FileDialogControls.h"
#include "Toolbar.h"

// DYNCREATE gives the record a creation function, so CreateObject can make an instance from it;
// the class therefore needs a default constructor. DYNAMIC gives type information only, enough for
// IsKindOf, and CreateObject on such a record returns null. The second argument must name the
// direct base, because IsKindOf walks from record to base record. The macro kind has to match the
// DECLARE macro in the header. These macros define a record but do not list it: a class to be
// found by name also needs its own element in the table.
IMPLEMENT_DYNCREATE(CxbwGijRGCtrlWrap, CWnd)
IMPLEMENT_DYNCREATE(CxbwGijCVCtrlWrap, CWnd)
IMPLEMENT_DYNCREATE(CxbwThesaurusSearchCtrl, CWnd)
IMPLEMENT_DYNAMIC(CBxTrayIcon, CCmdTarget)

namespace {

// In the order the core enters them at load.
const AFX_CLASSINIT frameworkClasses[] = {
    AFX_CLASSINIT{RUNTIME_CLASS(CBxDialog)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxDlgItem)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxAliasWnd)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxTabbedPage)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxTabControl)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxTabbedDialog)},
    AFX_CLASSINIT{&core::CBxColorPalette::classCBxColorPalette},
    AFX_CLASSINIT{&core::CxbwHatchingPatternTable::classCxbwHatchingPatternTable},
    AFX_CLASSINIT{&core::CxbwHatchingPattern::classCxbwHatchingPattern},
    AFX_CLASSINIT{&core::CxbwGradationTable::classCxbwGradationTable},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxTransitionColor)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxTransitionColorTable)},
    AFX_CLASSINIT{&core::CBxOleDataObject::classCBxOleDataObject},
    AFX_CLASSINIT{&core::CBxOleClipboard::classCBxOleClipboard},
    AFX_CLASSINIT{&core::CBxOleRegistry::classCBxOleRegistry},
    AFX_CLASSINIT{&core::CBxOCXUIItemList::classCBxOCXUIItemList},
    AFX_CLASSINIT{&core::CBxOCXUIItem::classCBxOCXUIItem},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxToolBarCtrl)},
    AFX_CLASSINIT{RUNTIME_CLASS(CxbwGijRGCtrlWrap)},
    AFX_CLASSINIT{RUNTIME_CLASS(CxbwGijCVCtrlWrap)},
    AFX_CLASSINIT{RUNTIME_CLASS(CxbwGradation)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxFileBaseDialog)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxDlgItemWindow)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxWindowlessStatic)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxDlgItemWindowless)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxWindowlessButton)},
    AFX_CLASSINIT{RUNTIME_CLASS(CxbwThesaurusSearchCtrl)},
    AFX_CLASSINIT{&core::CBxOleUIItemList::classCBxOleUIItemList},
    AFX_CLASSINIT{&core::CBxOleUIItem::classCBxOleUIItem},
    AFX_CLASSINIT{RUNTIME_CLASS(CxbwFileViewCtrl)},
    AFX_CLASSINIT{RUNTIME_CLASS(CxbwViewerCtrl)},
    AFX_CLASSINIT{RUNTIME_CLASS(CxbwDirectoryViewCtrl)},
    AFX_CLASSINIT{RUNTIME_CLASS(CxbwDropDownPathViewCtrl)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxWinApp)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxListBoxItem)},
    AFX_CLASSINIT{RUNTIME_CLASS(CbxBitmapListItem)},
    AFX_CLASSINIT{RUNTIME_CLASS(CbxDropListTextItem)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxImageListItem)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxStupApp)},
    AFX_CLASSINIT{RUNTIME_CLASS(ABxApplication)},
    AFX_CLASSINIT{RUNTIME_CLASS(ABxDocuments)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxMDIFrame)},
    AFX_CLASSINIT{RUNTIME_CLASS(CbxListItem)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxServerDoc)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxDocument)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxSDIFrame)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxTrayIcon)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxDockBar)},
    AFX_CLASSINIT{RUNTIME_CLASS(ABxDocument)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxDocObjectServer)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxDocIPFrameWnd)},
    AFX_CLASSINIT{RUNTIME_CLASS(CBxIPFrameWnd)},
};

}  // namespace
