#include "CatalogBrowser.h"

#include "CatalogSink.h"

BEGIN_MESSAGE_MAP(CCatalogBrowser, CWnd)
  ON_WM_DESTROY()
  ON_MESSAGE(CATM_SETCOLUMNS, OnSetColumns)
  ON_MESSAGE(CATM_SETITEMS, OnSetItems)
  ON_MESSAGE(CATM_SELECTITEM, OnSelectItem)
  ON_MESSAGE(CATM_SETVIEWMODE, OnSetViewMode)
  ON_MESSAGE(CATM_SETIMAGELIST, OnSetImageList)
  ON_MESSAGE(CATM_TREENODE, OnTreeNode)
  ON_MESSAGE(CATM_EXPANDNODE, OnExpandNode)
  ON_MESSAGE(CATM_SELECTNODE, OnSelectNode)
  ON_MESSAGE(CATM_SETLOCATION, OnSetLocation)
  ON_MESSAGE(CATM_SETEXPECTEDCOUNT, OnSetExpectedCount)
  ON_MESSAGE(CATM_UPDATEITEM, OnUpdateItem)
  ON_MESSAGE(CATM_CLEARITEMS, OnClearItems)
  ON_MESSAGE(CATM_STATUS, OnStatusMessage)
  ON_MESSAGE(CATM_RESULTHANDLES, OnResultHandles)
  ON_MESSAGE(CATM_NAVIGATE, OnNavigateMessage)
  ON_MESSAGE(CATM_DELETEITEM, OnDeleteItem)
  ON_MESSAGE(CATM_MESSAGE, OnMessageText)
  ON_MESSAGE(CATM_EDITLABEL, OnEditLabel)
  ON_MESSAGE(CATM_ENDCAPTURE, OnEndCapture)
  ON_MESSAGE(CATM_DELETENODE, OnDeleteNode)
  ON_MESSAGE(CATM_DESELECTALL, OnDeselectAll)
  ON_MESSAGE(CATM_INSERTNODES, OnInsertNodes)
  ON_MESSAGE(CATM_EVENT, OnEventMessage)
  ON_MESSAGE(CATM_REPAINT, OnRepaint)
END_MESSAGE_MAP()

// Not built yet: the members below are filled in next; they do nothing now.
CCatalogBrowser::CCatalogBrowser() = default;
CCatalogBrowser::~CCatalogBrowser() = default;
CCatalogBrowser* CCatalogBrowser::Create(uint32_t, const char16_t*, LONG) { return nullptr; }
void CCatalogBrowser::AttachView(int, CWnd*) {}
int CCatalogBrowser::AttachList(CCatalogListView*, UINT, CWnd*) { return 0; }
int CCatalogBrowser::AttachTree(CCatalogTreeView*, UINT, CWnd*) { return 0; }
int CCatalogBrowser::AttachCombo(CCatalogLocationCombo*, UINT, CWnd*) { return 0; }
LONG CCatalogBrowser::AddRef() { return ++views_; }
LONG CCatalogBrowser::Release() { return --views_; }
void CCatalogBrowser::SetOwner(CWnd* owner) { if (!owner_) owner_ = owner; }
CWnd* CCatalogBrowser::Owner() const { return owner_; }
CCatalogListView* CCatalogBrowser::ListView() const { return list_; }
CCatalogTreeView* CCatalogBrowser::TreeView() const { return tree_; }
CCatalogLocationCombo* CCatalogBrowser::LocationCombo() const { return combo_; }
void CCatalogBrowser::Start() {}
BOOL CCatalogBrowser::Navigate(LONG, VdaObject) { return FALSE; }
BOOL CCatalogBrowser::NavigatePath(const char*) { return FALSE; }
BOOL CCatalogBrowser::NavigateObject(VdaObject) { return FALSE; }
BOOL CCatalogBrowser::GoUp() { return FALSE; }
void CCatalogBrowser::SelectLocation(int) {}
int CCatalogBrowser::SelectNode(int) { return 0; }
int CCatalogBrowser::ExpandNode(int) { return 0; }
void CCatalogBrowser::OpenItem(int) {}
void CCatalogBrowser::OpenSelection() {}
int CCatalogBrowser::SortByColumn(int) { return 0; }
void CCatalogBrowser::RenameItem(int) {}
void CCatalogBrowser::RenameNode(int) {}
BOOL CCatalogBrowser::Properties() { return FALSE; }
BOOL CCatalogBrowser::PropertiesOfFolder() { return FALSE; }
BOOL CCatalogBrowser::RunText1(const char*) { return FALSE; }
BOOL CCatalogBrowser::RunText2(const char*) { return FALSE; }
int CCatalogBrowser::BeginRename() { return 0; }
void CCatalogBrowser::CommandOnSelection(int, int) {}
void CCatalogBrowser::CloseCatalog() {}
int CCatalogBrowser::Query(int) { return 0; }
int CCatalogBrowser::ItemCount() const { return 0; }
const VdaCatalogItem* CCatalogBrowser::Item(int) const { return nullptr; }
VdaObject CCatalogBrowser::ItemObject(int) const { return nullptr; }
int CCatalogBrowser::NodeCount() const { return 0; }
const VdaCatalogNode* CCatalogBrowser::Node(int) const { return nullptr; }
VdaObject CCatalogBrowser::NodeObject(int) const { return nullptr; }
int CCatalogBrowser::ItemKind(int) const { return 0; }
uint32_t CCatalogBrowser::ItemFlags(int) const { return 0; }
int CCatalogBrowser::ColumnCount() const { return columnCount_; }
int CCatalogBrowser::ColumnKind(int) const { return -1; }
int CCatalogBrowser::ViewMode() const { return viewMode_; }
int CCatalogBrowser::RowHeight() const { return 0; }
void CCatalogBrowser::RequestItemData(int, int) {}
std::string CCatalogBrowser::TotalText() const { return {}; }
std::string CCatalogBrowser::SelectionText() const { return {}; }
void CCatalogBrowser::SetStatusTexts(const char*, const char*, const char*) {}
SIZE CCatalogBrowser::DialogToPixels(SIZE) const { return SIZE{0, 0}; }
BOOL CCatalogBrowser::IsOldWindowsNT() { return FALSE; }
LONG CCatalogBrowser::SetViewType(LONG) { return 0; }
LONG CCatalogBrowser::SaveColumns() { return 0; }
VdaObject CCatalogBrowser::SelectedItems(int) { return nullptr; }
VdaObject CCatalogBrowser::FocusedItem() { return nullptr; }
VdaObject CCatalogBrowser::CurrentNode() { return nullptr; }
DWORD CCatalogBrowser::CommandState() { return 0xFFFFFFFFu; }
void CCatalogBrowser::CopyItems() {}
void CCatalogBrowser::CutItems() {}
void CCatalogBrowser::PasteItems() {}
void CCatalogBrowser::DeleteItems() {}
uint32_t CCatalogBrowser::StatusFlags() const { return statusFlags_; }
void CCatalogBrowser::SetPreviewSwitch(LONG value) { previewSwitch_ = value; }
LONG CCatalogBrowser::PreviewSwitch() const { return previewSwitch_; }
void CCatalogBrowser::Preview() {}
void CCatalogBrowser::ClearCutMarks() {}
void CCatalogBrowser::RefillLocations() {}
void CCatalogBrowser::ReleaseLocations() {}
BOOL CCatalogBrowser::HoldsLocations() const { return locations_ != nullptr; }
int CCatalogBrowser::CurrentLocation() const { return currentLocation_; }
ICatalogSource* CCatalogBrowser::Source() const { return source_; }
LRESULT CCatalogBrowser::NotifyOwner(int, LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) {
  return 0;
}
LRESULT CCatalogBrowser::OnSetColumns(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnSetItems(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnSelectItem(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnSetViewMode(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnSetImageList(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnTreeNode(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnInsertNodes(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnExpandNode(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnSelectNode(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnDeleteNode(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnDeleteItem(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnClearItems(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnUpdateItem(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnStatusMessage(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnResultHandles(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnNavigateMessage(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnMessageText(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnEndCapture(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnDeselectAll(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnEditLabel(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnSetLocation(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnSetExpectedCount(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnEventMessage(WPARAM, LPARAM) { return 0; }
LRESULT CCatalogBrowser::OnRepaint(WPARAM, LPARAM) { return 0; }
void CCatalogBrowser::OnDestroy() { CWnd::OnDestroy(); }
