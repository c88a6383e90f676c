// The template viewer's window: set-up, the folder tree, the toolbar, the
// fields of the current item, the OK check and the layout.
#include "TemplateViewerDialog.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <string_view>

#include "../app/CoreErrors.h"
#include "../framework/ResourceModules.h"
#include "FileHelpers.h"
#include "PaneItems.h"
#include "TemplateCommands.h"
#include "TemplateGroupWindowParts.h"
#include "TemplateSave.h"
#include "outside/FileViewer.h"
#include "win/GlobalMemory.h"
#include "win/ImageList.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"
#include "win/Text.h"

namespace core::filefront {

namespace {

// The record's fields (0-based): the view and the last click template state.
constexpr size_t kEnlargedField = 5;
// Presets the check box in save mode; CheckSave writes it back after a successful save.
constexpr size_t kClickTemplateField = 6;
constexpr DWORD kOpenHelp = 20285;
constexpr DWORD kSaveHelp = 20286;
constexpr char16_t kSaveCaption[] = u"ﾃﾝﾌﾟﾚｰﾄﾋﾞｭｰｱ（保存）- ";
constexpr char16_t kOpenCaption[] = u"ﾃﾝﾌﾟﾚｰﾄﾋﾞｭｰｱ（開く）- ";
// Open mode's labels without their mnemonics.
constexpr char16_t kPlainFileNameLabel[] = u"ﾌｧｲﾙ名";
constexpr char16_t kPlainHeadingLabel[] = u"見出し";
// This bounds the name alone; CheckSave tests the length of folder and name together.
constexpr int kFileNameLimit = 260;
constexpr int kHeadingLimit = 60;
// The viewer's first message after creation.
constexpr WPARAM kViewerStartKind = 2;
// The folder tree: 16 x 16 pictures of a closed and an open folder, and
// the child an unopened folder with sub-folders holds until it opens.
constexpr int kTreePictureSize = 16;
// The order matters: the pictures become indexes 0 and 1 of the image list, and the tree items use
// 1 as their selected picture.
constexpr WORD kTreePictures[] = {612, 616};
// OnTreeNotify recognises the placeholder by this text, so both inserts and the comparison must
// use the same constant.
constexpr char16_t kDummyChild[] = u"  ";
// The place box's events: its list is about to open, its list closed.
constexpr DISPID kPlaceListOpening = 2;
constexpr DISPID kPlaceListClosed = 5;
// The dialog's Alt mnemonics that put the dropped-down tree away.
constexpr char16_t kTreeClosingMnemonics[] = u"BCHMNP";
// The toolbar: style, square buttons and their placement.
constexpr DWORD kToolbarStyle = 0x54000000;
constexpr int kToolbarButtonSize = 32;
constexpr int kToolbarRightMargin = 8;
// Each button's tip is the core's string of its tip id.
struct ToolbarButton {
  UINT command;
  WORD bitmap;
  UINT tip;
  // A check button shows a lasting state; the two view buttons use it to show which view is on.
  bool check;
};
// WindowProc passes on commands from kGridViewCommand to kDeleteCommand, so a new button's command
// must lie in that range. The first entry's bitmap also picks the module for the tip window.
constexpr ToolbarButton kToolbarButtons[] = {
    {TemplateViewerDialog::kRefreshCommand, 619, 1038, false},
    {TemplateViewerDialog::kDeleteCommand, 618, 1031, false},
    {TemplateViewerDialog::kGridViewCommand, 613, 1079, true},
    {TemplateViewerDialog::kEnlargedViewCommand, 614, 1080, true},
    {TemplateViewerDialog::kPreviousCommand, 617, 1028, false},
    {TemplateViewerDialog::kNextCommand, 615, 1027, false},
};
// The layout: the viewer ends this far from the client's right edge and
// above the first field row; the window is never smaller than this.
constexpr int kViewerRightMargin = 8;
constexpr int kViewerToFields = 16;
constexpr POINT kMinimumTrackSize{750, 400};
// Items that keep their place from the right edge, and those that keep
// their right edge there (widened).
constexpr UINT kRightItems[] = {IDOK,
                                IDCANCEL,
                                9,
                                TemplateViewerDialog::kUpdaterLabelId,
                                TemplateViewerDialog::kUpdaterId,
                                TemplateViewerDialog::kDateLabelId,
                                TemplateViewerDialog::kDateId,
                                TemplateViewerDialog::kClickTemplateId};
// The file name and heading are bottom items as well, so LayOut handles them twice: once to widen
// them and once to move them down.
constexpr UINT kWidenedItems[] = {TemplateViewerDialog::kPlaceBoxId,
                                  TemplateViewerDialog::kFileNameId,
                                  TemplateViewerDialog::kHeadingId};
// Items below the viewer, which keep their place from the bottom edge.
constexpr UINT kBottomItems[] = {TemplateViewerDialog::kFileNameLabelId,
                                 TemplateViewerDialog::kFileNameId,
                                 TemplateViewerDialog::kHeadingLabelId,
                                 TemplateViewerDialog::kHeadingId,
                                 TemplateViewerDialog::kUpdaterLabelId,
                                 TemplateViewerDialog::kUpdaterId,
                                 TemplateViewerDialog::kDateLabelId,
                                 TemplateViewerDialog::kDateId,
                                 TemplateViewerDialog::kClickTemplateId,
                                 TemplateViewerDialog::kBackId,
                                 IDOK,
                                 IDCANCEL,
                                 9};

std::u16string Wide(const std::string& text) {
  std::u16string wide;
  ToUnicode(text, &wide);
  return wide;
}

// Folders and file paths are held as multibyte text here, while window texts are UTF-16, so names
// read from the viewer or an edit pass through this before they are joined to a folder.
std::string Multibyte(const std::u16string& text) {
  std::string out;
  ToMultibyte(text, &out);
  return out;
}

// The last path component of a folder (its trailing backslash ignored).
std::u16string FolderName(std::string folder) {
  // The parameter is a copy, so it can be stripped in place. "C:\Data\Forms\" becomes
  // "C:\Data\Forms" and yields "Forms"; a text with no backslash left is returned whole.
  StripBackslash(folder);
  const size_t slash = folder.rfind('\\');
  return Wide(slash == std::string::npos ? folder : folder.substr(slash + 1));
}

// The caller owns the bitmap and must delete it. The result is null when no resource module has
// the id.
HBITMAP LoadCoreBitmap(WORD id) {
  HMODULE module = FindResourceModule(kResourceTypeBitmap, id);
  return module ? LoadBitmapW(module, MAKEINTRESOURCEW(id)) : nullptr;
}

std::u16string WindowText(HWND window) {
  // Room for 511 characters and the NUL, well above the limits of 260 and 60 set on the two edits
  // this reads.
  char16_t text[512] = {};
  GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), static_cast<int>(std::size(text)));
  return text;
}

RECT ItemRect(CBxDialog& dialog, UINT id) {
  // A missing item gives an empty rectangle, and MoveItem ignores a missing item, so LayOut can
  // run through its lists without checking each id.
  RECT r{};
  if (CBxDlgItem* item = dialog.FindItem(id)) item->GetItemRect(&r);
  return r;
}

void MoveItem(CBxDialog& dialog, UINT id, const RECT& r) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->MoveItem(r);
}

}  // namespace

// clang-format off
BEGIN_EVENTSINK_MAP(TemplateViewerDialog, KeptSizeDialog)
ON_EVENT(TemplateViewerDialog, TemplateViewerDialog::kPlaceBoxId, kPlaceListOpening,
         OnPlaceListOpening)
ON_EVENT(TemplateViewerDialog, TemplateViewerDialog::kPlaceBoxId, kPlaceListClosed,
         OnPlaceListClosed)
END_EVENTSINK_MAP()
// clang-format on

TemplateViewerDialog::TemplateViewerDialog(int mode, CFileViewerClient* client, CWnd* parent)
    : KeptSizeDialog(kTemplateViewerDialogId, parent, kMinimumTrackSize),
      mode_(mode),
      client_(client) {}

TemplateViewerDialog::~TemplateViewerDialog() {
  // A tree view does not destroy an image list set with TVSIL_NORMAL, so the dialog keeps
  // ownership and frees it here.
  if (treeImages_) ImageList_Destroy(treeImages_);
}

void TemplateViewerDialog::SetFolder(const std::u16string& folder) {
  folder_ = Multibyte(folder);
  // folder_ keeps its trailing backslash because the open, save and delete paths are made by
  // appending a bare file name to it.
  AppendBackslash(folder_);
}

void TemplateViewerDialog::SetDefaults(const std::u16string& fileName,
                                       const std::u16string& heading) {
  // These reach the edits in OnInitDialog, and there in save mode alone, so they must be set
  // before the dialog is run.
  defaultFileName_ = fileName;
  defaultHeading_ = heading;
}

HWND TemplateViewerDialog::Viewer() const { return ::GetDlgItem(m_hWnd, kViewerId); }
HWND TemplateViewerDialog::Tree() const { return ::GetDlgItem(m_hWnd, kFolderTreeId); }

BOOL TemplateViewerDialog::OnInitDialog() {
  // Loaded before anything else, as the window's place, the view mode and the click template check
  // are all taken from the record.
  record_.Load();
  CBxDialog::OnInitDialog();
  PlaceSavedWindow(*this, record_.values.data());
  enlarged_ = record_.values[kEnlargedField] == 1;
  HWND viewer = Viewer();
  // enlarged_ must be set by now, since SetUpToolbar checks the matching view button. If a part is
  // missing the dialog ends as if Back had been chosen, and because initialised_ is not set yet,
  // OnDestroy stores nothing.
  if (!::GetDlgItem(m_hWnd, kPlaceBoxId) || !SetUpFolderTree() || !SetUpToolbar() || !viewer) {
    EndDialog(kTemplateViewerBack);
    return FALSE;
  }
  ::SendMessageW(viewer, outside::kViewerSetViewMode,
                 enlarged_ ? outside::kEnlargedView : outside::kGridView, 0);
  ::SendMessageW(viewer, outside::kViewerStart, kViewerStartKind, 0);
  // Comes before FillFields and UpdateButtons, which ask the viewer for the texts of its current
  // item and for the item count.
  ShowCollection(folder_);
  ::SendMessageW(viewer, outside::kViewerSetCurrent, 0, 0);

  HWND fileName = ::GetDlgItem(m_hWnd, kFileNameId);
  HWND heading = ::GetDlgItem(m_hWnd, kHeadingId);
  ::SendMessageW(fileName, EM_LIMITTEXT, kFileNameLimit, 0);
  ::SendMessageW(heading, EM_LIMITTEXT, kHeadingLimit, 0);
  if (mode_ == kTemplateSaveMode) {
    ::SetWindowTextW(fileName, reinterpret_cast<LPCWSTR>(defaultFileName_.c_str()));
    ::SetWindowTextW(heading, reinterpret_cast<LPCWSTR>(defaultHeading_.c_str()));
    if (CBxDlgItem* check = FindItem(kClickTemplateId))
      check->SendMessage(BM_SETCHECK, record_.values[kClickTemplateField] ? BST_CHECKED : 0, 0);
    for (UINT id : {kUpdaterLabelId, kUpdaterId, kDateLabelId, kDateId})
      if (CBxDlgItem* item = FindItem(id)) item->ShowWindow(SW_HIDE);
  } else {
    FillFields();
    // In open mode the two edits just display the current template: they refuse typing and drop
    // out of the tab order. Their labels lose the mnemonics below, which would otherwise still
    // lead to them.
    for (HWND edit : {fileName, heading}) {
      ::SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
      ::SetWindowLongW(edit, GWL_STYLE, ::GetWindowLongW(edit, GWL_STYLE) & ~WS_TABSTOP);
    }
    if (CBxDlgItem* label = FindItem(kFileNameLabelId)) label->SetWindowText(kPlainFileNameLabel);
    if (CBxDlgItem* label = FindItem(kHeadingLabelId)) label->SetWindowText(kPlainHeadingLabel);
    if (CBxDlgItem* check = FindItem(kClickTemplateId)) check->ShowWindow(SW_HIDE);
  }
  UpdateButtons();
  SetItemFlags(kViewerId, 3);
  if (mode_ == kTemplateOpenMode) SetItemFlags(kFileNameId, 3);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The starting point for LayOut, which moves the items by the change in client size since this
  // was last stored.
  lastSize_ = SIZE{client.right, client.bottom};
  if (mode_ == kTemplateSaveMode) {
    ::SendMessageW(fileName, EM_SETSEL, 0, -1);
    ::SetFocus(fileName);
    SetItemHelpId(0xFFFF, kSaveHelp);
  } else {
    ::SetFocus(viewer);
    SetItemHelpId(0xFFFF, kOpenHelp);
  }
  // Set last. From here on SelectFolder refreshes and shows the folder it is given, and OnDestroy
  // stores the window's place and view.
  initialised_ = 1;
  // FALSE tells the dialog manager that the focus has been set already; TRUE would move it to the
  // default control.
  return FALSE;
}

bool TemplateViewerDialog::SetUpFolderTree() {
  ShowPlace(folder_);
  HWND tree = Tree();
  if (!tree) return false;
  treeImages_ = ImageList_Create(kTreePictureSize, kTreePictureSize, ILC_COLOR24 | ILC_MASK, 2, 0);
  if (!treeImages_) return false;
  for (WORD id : kTreePictures) {
    HBITMAP picture = LoadCoreBitmap(id);
    if (!picture) return false;
    // Pixels in the window colour become transparent. The image list copies the picture, so the
    // bitmap can be deleted at once.
    ImageList_AddMasked(treeImages_, picture, GetSysColor(COLOR_WINDOW));
    DeleteObject(picture);
  }
  ::SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(treeImages_));
  // The root item carries the whole path without its trailing backslash, while deeper items carry
  // one folder name each. FolderOfItem relies on this to rebuild a full path.
  std::string rootText = folder_;
  StripBackslash(rootText);
  const std::u16string root = Wide(rootText);
  TVINSERTSTRUCTW insert{};
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(root.c_str()));
  // iImage stays 0 from the zeroed structure, so the item shows the closed folder and changes to
  // the open one while selected.
  insert.item.iSelectedImage = 1;
  auto item = reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  if (!item) return false;
  // The placeholder gives the root an expand button without reading the folders below it;
  // OnTreeNotify replaces it on the first expansion.
  if (FolderHasSubfolder(folder_)) {
    insert.hParent = item;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(kDummyChild));
    ::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
  }
  // With initialised_ still unset this selects the root and sets the caption, but leaves the
  // collection alone.
  SelectFolder(item);
  ::ShowWindow(tree, SW_HIDE);
  return true;
}

bool TemplateViewerDialog::SetUpToolbar() {
  toolbar_ = std::make_unique<CBxToolBarCtrl>();
  const RECT place = ItemRect(*this, kPlaceBoxId);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int width = kToolbarButtonSize * static_cast<int>(std::size(kToolbarButtons));
  // The bar is placed from the right edge at the height of the place box. Six buttons of 32 make
  // 192, so in a client area 750 wide it runs from 550 to 742.
  const RECT rect{client.right - kToolbarRightMargin - width, place.top,
                  client.right - kToolbarRightMargin, place.top + kToolbarButtonSize};
  if (!toolbar_->Create(kToolbarStyle, rect, this, kToolbarId)) {
    // Other methods take a null toolbar_ to mean that there is no toolbar, so a control that
    // failed to be created must not stay in it.
    toolbar_.reset();
    return false;
  }
  const int32_t size[] = {kToolbarButtonSize, kToolbarButtonSize};
  toolbar_->SendMessage(BFXTB_SETBUTTONSIZE, 0, reinterpret_cast<LPARAM>(size));
  // The tips ask the dialog for their texts (WM_NOTIFY); the tip window
  // belongs to the module of the buttons' pictures. Without a tip window
  // the buttons still serve.
  HMODULE pictures = FindResourceModule(kResourceTypeBitmap, kToolbarButtons[0].bitmap);
  toolbar_->SendMessage(BFXTB_CREATETOOLTIP, reinterpret_cast<WPARAM>(pictures), 0);
  for (const ToolbarButton& button : kToolbarButtons) {
    // Just the button of the current view matches, so one of the two view buttons starts checked
    // and the other commands start plain.
    const bool checked = button.command == (enlarged_ ? kEnlargedViewCommand : kGridViewCommand);
    const WORD style = button.check ? kTbbImage | kTbbCheck : kTbbImage;
    const WORD state = checked ? kTbstEnabled | kTbstChecked : kTbstEnabled;
    const int index = toolbar_->InsertButton(button.command, 0, style, state, 0, 0, button.tip, -1);
    toolbar_->SetButtonBitmapIds(index, 1, &button.bitmap);
  }
  ToolbarLayoutRequest request{static_cast<uint16_t>(kTblayHorizontalLine | kTblayApply), 0, 0, 0};
  toolbar_->SendMessage(BFXTB_LAYOUT, 0, reinterpret_cast<LPARAM>(&request));
  return true;
}

std::string TemplateViewerDialog::FolderOfItem(HTREEITEM item) const {
  HWND tree = Tree();
  std::u16string path;
  // Walks from the item up to the root, putting each text in front. For item "Tax" below "Forms"
  // below root "C:\Data", path grows from "Tax" to "Forms\Tax" to "C:\Data\Forms\Tax", and the
  // trailing backslash is added at the end.
  for (HTREEITEM at = item; at;
       at = reinterpret_cast<HTREEITEM>(
           ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(at)))) {
    char16_t text[MAX_PATH] = {};
    TVITEMW get{};
    get.mask = TVIF_TEXT;
    get.hItem = at;
    get.pszText = reinterpret_cast<LPWSTR>(text);
    get.cchTextMax = MAX_PATH;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get));
    path = path.empty() ? std::u16string(text) : std::u16string(text) + u"\\" + path;
  }
  std::string folder = Multibyte(path);
  AppendBackslash(folder);
  return folder;
}

void TemplateViewerDialog::SelectFolder(HTREEITEM item) {
  const std::string folder = FolderOfItem(item);
  ShowPlace(folder);
  ::SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  // While the dialog is set up, the caller has brought the collection up
  // to date and the set-up shows it.
  if (initialised_) {
    // Refreshing comes first because it brings the folder's own collection up to date and sets
    // collectionWritable_, which UpdateButtons reads. Its result is not needed: ShowCollection
    // copes with a collection that is missing or still out of date.
    RefreshCollection(folder);
    ShowCollection(folder);
    // Must precede UpdateButtons and any later command, as refreshing, deleting, opening and
    // saving all work on folder_.
    folder_ = folder;
    FillFields();
    UpdateButtons();
  }
  std::string shown = folder;
  StripBackslash(shown);
  const std::u16string caption =
      (mode_ == kTemplateSaveMode ? kSaveCaption : kOpenCaption) + Wide(shown);
  ::SetWindowTextW(m_hWnd, reinterpret_cast<LPCWSTR>(caption.c_str()));
}

// Adds a single level. A child that has folders of its own gets a placeholder, so the disk is read
// level by level as the user expands the tree.
void TemplateViewerDialog::AddSubfolders(HTREEITEM item, const std::string& folder) {
  std::vector<std::string> names;
  if (!ListSubfolders(folder, &names)) return;
  // Compares bytes, so upper case sorts before lower case: "Zoo" comes before "apple".
  std::sort(names.begin(), names.end());
  HWND tree = Tree();
  for (const std::string& name : names) {
    const std::u16string text = Wide(name);
    TVINSERTSTRUCTW insert{};
    insert.hParent = item;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(text.c_str()));
    insert.item.iSelectedImage = 1;
    auto child = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    std::string sub = folder + name;
    AppendBackslash(sub);
    if (child && FolderHasSubfolder(sub)) {
      // The structure is reused for the placeholder, with the new child as parent and the mask cut
      // down to the text.
      insert.hParent = child;
      insert.item.mask = TVIF_TEXT;
      insert.item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(kDummyChild));
      ::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
  }
}

void TemplateViewerDialog::ShowPlace(const std::string& folder) {
  // The box is emptied first so that it holds one entry, the last component of the folder, which
  // is then selected to be shown.
  paneitems::SendToItem(*this, kPlaceBoxId, CB_RESETCONTENT, 0, 0);
  paneitems::AddListTexts(*this, kPlaceBoxId, {FolderName(folder)});
  paneitems::SendToItem(*this, kPlaceBoxId, CB_SETCURSEL, 0, 0);
}

// The message is posted rather than sent, so it is handled after this event has returned. Closing
// the list then leads to OnPlaceListClosed, which is where the tree appears.
BOOL TemplateViewerDialog::OnPlaceListOpening(DISPPARAMS*) {
  // The place box's own list never stays open: the folder tree takes its
  // place once the list has closed again.
  ::PostMessageW(::GetDlgItem(m_hWnd, kPlaceBoxId), CB_SHOWDROPDOWN, FALSE, 0);
  return TRUE;
}

BOOL TemplateViewerDialog::OnPlaceListClosed(DISPPARAMS*) {
  // Toggles, so using the place box again while the tree is down puts the tree away.
  ShowTree(!::IsWindowVisible(Tree()));
  return TRUE;
}

bool TemplateViewerDialog::ClosesTree(const MSG& msg) const {
  HWND tree = Tree();
  HWND place = ::GetDlgItem(m_hWnd, kPlaceBoxId);
  // Child windows count too, because a press inside a control may go to one of its inner windows.
  const auto within = [&msg](HWND window) {
    return window && (msg.hwnd == window || ::IsChild(window, msg.hwnd));
  };
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      // A press in the place box is left out on purpose: hiding the tree here would make the
      // toggle in OnPlaceListClosed open it again. A press in the tree must reach the tree.
      return !within(tree) && !within(place);
    case WM_SYSCHAR: {
      // Alt with a letter arrives in either case, so h and H are both looked up as H.
      const auto key = static_cast<char16_t>(std::towupper(static_cast<wint_t>(msg.wParam)));
      return std::u16string_view(kTreeClosingMnemonics).find(key) != std::u16string_view::npos;
    }
    default:
      return false;
  }
}

BOOL TemplateViewerDialog::PreTranslateMessage(MSG* msg) {
  // The dropped-down tree goes up at a press elsewhere or at one of the
  // dialog's mnemonics, which then acts as usual.
  if (msg && ::IsWindowVisible(Tree()) && ClosesTree(*msg)) ShowTree(false);
  return KeptSizeDialog::PreTranslateMessage(msg);
}

// The tree is raised above its siblings so that it is not covered by them, and takes the focus so
// that arrow keys work in it. While it is visible, OnOK and OnCancel act on the tree instead of
// the dialog.
void TemplateViewerDialog::ShowTree(bool show) {
  HWND tree = Tree();
  if (!show) {
    ::ShowWindow(tree, SW_HIDE);
    return;
  }
  ::ShowWindow(tree, SW_SHOW);
  ::SetWindowPos(tree, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetFocus(tree);
}

void TemplateViewerDialog::OnTreeNotify(const NMHDR& header) {
  HWND tree = Tree();
  if (header.code == TVN_ITEMEXPANDINGW) {
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    // Collapsing needs no work, as the children stay in the tree.
    if (change.action != TVE_EXPAND) return;
    HTREEITEM item = change.itemNew.hItem;
    auto first = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    if (!first) return;
    // Eight characters are enough to tell the placeholder apart: a longer name is cut to seven,
    // which still differs from two spaces.
    char16_t text[8] = {};
    TVITEMW get{};
    get.mask = TVIF_TEXT;
    get.hItem = first;
    get.pszText = reinterpret_cast<LPWSTR>(text);
    get.cchTextMax = static_cast<int>(std::size(text));
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get));
    // Real children mean the folder was filled earlier, so its subfolders are read once and
    // folders created later do not show up here.
    if (std::u16string(text) != kDummyChild) return;
    ::SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(first));
    // The placeholder is gone by now, so the item ends up with real children, or with none if
    // listing the folder fails.
    AddSubfolders(item, FolderOfItem(item));
    return;
  }
  // A click on an item chooses that folder.
  if (header.code == TVN_SELCHANGEDW) {
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    // Selections made by SelectFolder itself do not carry the mouse action, so they cannot call it
    // again from here. Arrow keys are ignored as well: they move through the tree without loading
    // a collection, and Enter chooses through OnOK.
    if (change.action != TVC_BYMOUSE || !change.itemNew.hItem) return;
    ShowTree(false);
    SelectFolder(change.itemNew.hItem);
  }
}

int TemplateViewerDialog::ItemCount() const {
  // The viewer writes its answer through the pointer in lParam; 0 stands if it does not answer.
  int count = 0;
  ::SendMessageW(Viewer(), outside::kViewerGetCount, 0, reinterpret_cast<LPARAM>(&count));
  return count;
}

int TemplateViewerDialog::CurrentItem() const {
  // Starts at -1 so that an unanswered request reads as no current item.
  int current = -1;
  ::SendMessageW(Viewer(), outside::kViewerGetCurrent, 0, reinterpret_cast<LPARAM>(&current));
  return current;
}

std::u16string TemplateViewerDialog::ViewerText(UINT message) const {
  HGLOBAL block = nullptr;
  ::SendMessageW(Viewer(), message, 0, reinterpret_cast<LPARAM>(&block));
  // The viewer answers with a global memory block that this method must free. No block gives an
  // empty text, and the text is converted before the block is unlocked and freed.
  if (!block) return {};
  const auto* text = static_cast<const char*>(GlobalLock(block));
  std::u16string wide = text ? Wide(text) : std::u16string();
  GlobalUnlock(block);
  GlobalFree(block);
  return wide;
}

void TemplateViewerDialog::FillFields() {
  const std::pair<UINT, UINT> fields[] = {{kFileNameId, outside::kViewerGetFileName},
                                          {kHeadingId, outside::kViewerGetHeading},
                                          {kUpdaterId, outside::kViewerGetUpdater},
                                          {kDateId, outside::kViewerGetDate}};
  // The texts replace whatever the edits hold, including a name typed in save mode.
  for (const auto& [id, message] : fields) {
    // Save mode keeps the updater and date hidden.
    if (mode_ == kTemplateSaveMode && id != kFileNameId && id != kHeadingId) continue;
    const std::u16string text = ViewerText(message);
    if (CBxDlgItem* item = FindItem(id)) {
      item->SetWindowText(reinterpret_cast<LPCWSTR>(text.c_str()));
    } else {
      ::SetDlgItemTextW(m_hWnd, static_cast<int>(id), reinterpret_cast<LPCWSTR>(text.c_str()));
    }
  }
}

void TemplateViewerDialog::UpdateButtons() {
  const int count = ItemCount();
  const int current = CurrentItem();
  // Saving needs no existing template, but opening needs at least one in the list.
  if (CBxDlgItem* ok = FindItem(IDOK)) ok->EnableWindow(mode_ == kTemplateSaveMode || count > 0);
  if (!toolbar_) return;
  // Refresh and delete both change the folder's own collection, so they are off when it cannot be
  // written or when the distributed one is on show.
  const bool changeable = collectionWritable_ && !distributedShown_;
  // With 3 items, item 0 allows just Next and item 2 just Previous. With no current item (-1),
  // Next is on, since -1 < 2, and leads to item 0.
  const std::pair<UINT, bool> states[] = {
      {kRefreshCommand, changeable},
      {kDeleteCommand, count > 0 && changeable},
      {kGridViewCommand, count > 0},
      {kEnlargedViewCommand, count > 0},
      {kPreviousCommand, count > 0 && current > 0},
      {kNextCommand, count > 0 && current < count - 1},
  };
  for (const auto& [command, enable] : states)
    toolbar_->SendMessage(BFXTB_ENABLECOMMAND, command, enable ? TRUE : FALSE);
}

void TemplateViewerDialog::SetViewMode(bool enlarged) {
  // Remembered for OnDestroy, which stores the view in the record. Both buttons are set
  // explicitly, so the pair stays exclusive.
  enlarged_ = enlarged;
  toolbar_->SendMessage(BFXTB_CHECKCOMMAND, kGridViewCommand, enlarged ? FALSE : TRUE);
  toolbar_->SendMessage(BFXTB_CHECKCOMMAND, kEnlargedViewCommand, enlarged ? TRUE : FALSE);
  ::SendMessageW(Viewer(), outside::kViewerSetViewMode,
                 enlarged ? outside::kEnlargedView : outside::kGridView, 0);
}

void TemplateViewerDialog::OnToolbarCommand(UINT command) {
  switch (command) {
    case kRefreshCommand:
      RefreshCollection(folder_);
      ShowCollection(folder_);
      break;
    case kDeleteCommand:
      // The file name comes from the viewer's current item. Only an answer of 0 means the file is
      // gone; a refusal or an error leaves the collection as it is.
      if (DeleteTemplateFile(folder_ + Multibyte(ViewerText(outside::kViewerGetFileName))) == 0) {
        RefreshCollection(folder_);
        ShowCollection(folder_);
      }
      break;
    case kGridViewCommand:
    case kEnlargedViewCommand:
      SetViewMode(command == kEnlargedViewCommand);
      break;
    // The new index is not limited here; UpdateButtons disables each button at its end of the
    // list.
    case kPreviousCommand:
    case kNextCommand:
      ::SendMessageW(Viewer(), outside::kViewerSetCurrent, 0,
                     CurrentItem() + (command == kNextCommand ? 1 : -1));
      break;
    default:
      // An unknown command skips the updates below.
      return;
  }
  FillFields();
  UpdateButtons();
}

void TemplateViewerDialog::OnViewerNotify(UINT code) {
  if (code == outside::kViewerCurrentChanged) {
    // In save mode a mere change of the current item must not overwrite the name being typed.
    if (mode_ == kTemplateOpenMode) FillFields();
    UpdateButtons();
    return;
  }
  if (code != outside::kViewerItemActivated) return;
  // Activating an item in save mode copies its file name and heading into the edits, ready to save
  // over it or to alter; nothing is saved yet.
  if (mode_ == kTemplateSaveMode) {
    FillFields();
    return;
  }
  // In open mode activating an item takes the same way as the OK button, checks included.
  OnOK();
}

bool TemplateViewerDialog::CheckOpen() {
  // With no current item the folder itself is answered, which the caller
  // takes as nothing chosen.
  const std::string path = folder_ + Multibyte(ViewerText(outside::kViewerGetFileName));
  // The collection can still list a file that has since been removed; then the dialog stays open
  // without a message.
  if (!PathExists(path)) return false;
  resultPath_ = Wide(path);
  return true;
}

bool TemplateViewerDialog::CheckSave() {
  HWND edit = ::GetDlgItem(m_hWnd, kFileNameId);
  // Selects the whole name, so that typing replaces the refused one.
  const auto refocus = [&] {
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SetFocus(edit);
  };
  std::string name = Multibyte(WindowText(edit));
  if (name.empty()) {
    ReportError(kEmptyTemplateName, 1, nullptr);
    refocus();
    return false;
  }
  // Done before the length check, so that the extension is counted, and shown in the edit so that
  // the user sees the name really used.
  if (!IsTemplateExtension(name)) {
    SetTemplateExtension(name);
    const std::u16string shown = Wide(name);
    ::SetWindowTextW(edit, reinterpret_cast<LPCWSTR>(shown.c_str()));
  }
  const std::string path = folder_ + name;
  // MAX_PATH is 260 with the terminating NUL, so 259 bytes still pass. The size counts multibyte
  // bytes: a folder of 240 and a name of 20 make 260 and are refused.
  if (path.size() >= MAX_PATH) {
    ReportError(kTemplatePathTooLong, 1, nullptr);
    refocus();
    return false;
  }
  resultPath_ = Wide(path);
  const std::u16string heading = WindowText(::GetDlgItem(m_hWnd, kHeadingId));
  CBxDlgItem* check = FindItem(kClickTemplateId);
  clickTemplate_ = check && check->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  // A failed save has been reported already and a declined replacement needs no message, so the
  // user is just put back at the name.
  if (SaveAsTemplateFile(resultPath_, heading, clickTemplate_) != 1) {
    refocus();
    return false;
  }
  // Only a positive answer means that a collection was built and must be shown again. Any other
  // result does not undo the save, and the dialog still closes with OK.
  if (RefreshCollection(folder_) > 0) ShowCollection(folder_);
  // Reached after a successful save only; OnDestroy writes the record out.
  record_.values[kClickTemplateField] = clickTemplate_;
  return true;
}

void TemplateViewerDialog::OnOK() {
  // Enter in the dropped-down folder tree chooses its item.
  if (::IsWindowVisible(Tree())) {
    auto item = reinterpret_cast<HTREEITEM>(::SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    ShowTree(false);
    // Chooses the folder and leaves the dialog open; a further OK is needed to open or save.
    if (item) SelectFolder(item);
    return;
  }
  // A failed check keeps the dialog open.
  if (mode_ == kTemplateOpenMode ? CheckOpen() : CheckSave()) EndDialog(IDOK);
}

void TemplateViewerDialog::OnCancel() {
  // Escape in the dropped-down folder tree only closes it.
  if (::IsWindowVisible(Tree())) {
    ShowTree(false);
    return;
  }
  CBxDialog::OnCancel();
}

void TemplateViewerDialog::LayOut() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // Differences, not absolute places: growing from 750 x 400 to 800 x 430 gives dx 50 and dy 30.
  // The OK button is in two lists, so it moves 50 right in one loop and 30 down in another.
  const int dx = client.right - lastSize_.cx;
  const int dy = client.bottom - lastSize_.cy;
  // Stored on every call; otherwise the next one would apply the same change again.
  lastSize_ = SIZE{client.right, client.bottom};
  for (UINT id : kRightItems) {
    RECT r = ItemRect(*this, id);
    OffsetRect(&r, dx, 0);
    MoveItem(*this, id, r);
  }
  for (UINT id : kWidenedItems) {
    RECT r = ItemRect(*this, id);
    r.right += dx;
    MoveItem(*this, id, r);
  }
  for (UINT id : kBottomItems) {
    RECT r = ItemRect(*this, id);
    OffsetRect(&r, 0, dy);
    MoveItem(*this, id, r);
  }
  if (toolbar_) {
    // The toolbar is placed through its own window: its screen rectangle is mapped to client
    // coordinates and shifted by dx, with its size and height on the dialog kept.
    RECT r{};
    ::GetWindowRect(toolbar_->m_hWnd, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(toolbar_->m_hWnd, nullptr, r.left + dx, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  // The viewer is stretched to fixed margins instead of being shifted. This must follow the bottom
  // items' loop, since it reads the file name's new top: at 380 the viewer ends at 364.
  RECT viewer = ItemRect(*this, kViewerId);
  viewer.right = client.right - kViewerRightMargin;
  viewer.bottom = ItemRect(*this, kFileNameId).top - kViewerToFields;
  MoveItem(*this, kViewerId, viewer);
}

void TemplateViewerDialog::OnDestroy() {
  // Skips a dialog whose set-up failed and one left with Back, so neither changes the stored
  // record.
  if (!initialised_) return;
  StoreWindowRect(*this, record_.values.data());
  record_.values[kEnlargedField] = enlarged_ ? 1 : 0;
  record_.Save();
}

LRESULT TemplateViewerDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kBackId) {
        // Cleared before the dialog ends, so that OnDestroy leaves the record unsaved.
        initialised_ = 0;
        back_ = true;
        EndDialog(kTemplateViewerBack);
        return 0;
      }
      // The range test covers the toolbar's commands, so the order of the command ids matters
      // here.
      if (LOWORD(wParam) >= kGridViewCommand && LOWORD(wParam) <= kDeleteCommand) {
        OnToolbarCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header && header->idFrom == kViewerId) {
        OnViewerNotify(header->code);
        return 0;
      }
      if (header && header->idFrom == kFolderTreeId) {
        OnTreeNotify(*header);
        return 0;
      }
      // A notification that the tips do not answer goes on to the base class.
      if (header && header->idFrom == kToolbarId && toolbarTips_.Answer(header)) {
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return KeptSizeDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core::filefront
