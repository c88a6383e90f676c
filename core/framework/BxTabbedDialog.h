// A dialog of tabbed pages (a property sheet): a framework dialog that
// shows one of its pages at a time under a tab strip (CBxTabControl). The
// dialog template marks where the strip goes with a placeholder item (class
// "BxTb", or "SysTabControl32" with id 0x7C00), which is left out of the
// window; each page is a framework dialog of its own template, made a
// modeless child of the tabbed dialog when it is first shown.
//
// Keys: Ctrl+Tab and Ctrl+Shift+Tab select the next or previous enabled
// tab, Ctrl+Alt+1 to 9 and 0 the pages 1 to 10; Tab walks the dialog's
// items and those of the shown page as one list; Enter and Escape in a page
// reach the tabbed dialog's default and Cancel buttons. Page indexes count
// from 0.
//
// Coming back to the dialog puts the focus back on the page's item that had
// it; WM_CONTEXTMENU and WM_HELP on the strip give the strip the help id of
// the tab concerned.
//
// To accessibility clients each page is a page tab (its role, navigation
// and selection); the strip has no accessible object of its own yet.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../controls/TabControl.h"
#include "BxDialog.h"

class CBxTabbedDialog;

class CBxTabbedPage : public CBxDialog {
  DECLARE_DYNAMIC(CBxTabbedPage)

 public:
  // The caption (the tab's text) is the string resource captionId, or the
  // title of the page's own template when captionId is 0.
  explicit CBxTabbedPage(UINT templateId, UINT captionId = 0);
  // The caption is the text given, or the title of the page's own template
  // when it is null.
  CBxTabbedPage(UINT templateId, const char16_t* caption);

  // The tab's text once the page has a tab (TCM_SETITEMA may change it),
  // else the caption it was made with.
  std::u16string Caption() const;
  CBxTabbedDialog* TabbedDialog() const { return owner_; }
  bool Initialised() const { return initialised_; }

  // Makes the page window as a modeless child of its tabbed dialog when it
  // has none; TRUE when a window exists.
  virtual BOOL CreatePage();
  // Asked before the page is left (another tab, OK): saves the page's data.
  virtual BOOL OnKillActive();
  // Asked before the tabbed dialog is cancelled.
  virtual BOOL OnQueryCancel() { return TRUE; }

  // Every message of a loop that reaches the page goes to its tabbed
  // dialog's pre-translation.
  BOOL PreTranslateMessage(MSG* msg) override;

  // A page is a page tab (ROLE_SYSTEM_PAGETAB) to accessibility clients.
  // Next and previous lead to the next or previous page that has a window,
  // past the last one to the tabbed dialog's next item and before the
  // first one to the tab strip; selecting the page shows it.
  HRESULT AccGetRole(CBxDialogAccessible& object, VARIANT* role) override;
  HRESULT AccNavigate(CBxDialogAccessible& object, LONG direction, VARIANT start,
                      VARIANT* end) override;
  HRESULT AccSelect(CBxDialogAccessible& object, LONG flags, VARIANT child) override;

 protected:
  BOOL OnInitDialog() override;
  // Enter in the page: the tabbed dialog's default button, unless it is
  // disabled.
  void OnOK() override;
  // Escape in the page: the tabbed dialog's Cancel, unless it is disabled.
  void OnCancel() override;

 private:
  friend class CBxTabbedDialog;

  // The title of the page's own template (empty when it has none).
  std::u16string TemplateTitle() const;

  std::u16string caption_;
  DWORD answered_ = 0;
  bool initialised_ = false;
  CBxTabbedDialog* owner_ = nullptr;
};

class CBxTabbedDialog : public CBxDialog {
  DECLARE_DYNAMIC(CBxTabbedDialog)

 public:
  explicit CBxTabbedDialog(UINT templateId = 0, CWnd* parent = nullptr);
  // Deletes every page.
  ~CBxTabbedDialog() override;

  // Appends the page (the dialog owns it from now on) and a tab for it;
  // a page already there is ignored.
  void AddPage(CBxTabbedPage* page);
  // Removes and deletes the page at index; an active page hands over to
  // the next one (the first when it was the last). Nothing for a bad index.
  void RemovePage(int index);
  void RemoveAllPages();
  // The page's caption and its tab's text; FALSE for a bad index.
  BOOL SetPageTitle(int index, const std::u16string& text);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  CBxTabbedPage* GetPage(int index) const;
  int GetPageIndex(const CBxTabbedPage* page) const;
  CBxTabbedPage* GetActivePage() const { return GetPage(active_); }
  int GetActiveIndex() const { return active_; }
  // The index of the shown page; kept for callers that ask by this name.
  int CurrentPage() const { return active_; }

  // Shows the page at index (its tab selected); FALSE for a bad index, a
  // refused change or a page that cannot be made.
  BOOL SetActivePage(int index);
  BOOL SetActivePageByPointer(CBxTabbedPage* page);
  // Enables or disables the page's window (when made) and its tab; answers
  // whether the tab was enabled before. A page not added yet keeps the
  // state for when it is added.
  BOOL EnablePage(int index, BOOL enable);
  BOOL IsPageEnabled(int index) const;
  // Whether the page at index has its window.
  BOOL PageExists(int index) const;

  // A page's template id names its tab: the help id goes with the tab;
  // other ids are the dialog's items.
  BOOL SetItemHelpId(UINT id, DWORD helpId);

  // The strip and what the placeholder said of it.
  CBxTabControl& TabControl() { return tabControl_; }
  int PlaceholderIndex() const { return placeholder_; }
  // In dialog units until the window exists, then in pixels.
  RECT TabArea() const { return tabArea_; }
  DWORD TabStyle() const { return tabStyle_; }

  BOOL CreateDlgIndirect(const void* dialogTemplate, size_t size, HWND parent,
                         HINSTANCE instance) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The last child of the dialog looks past the shown page: when that
  // page's window is the last visible item, the last page with a window.
  HRESULT AccNavigate(CBxDialogAccessible& object, LONG direction, VARIANT start,
                      VARIANT* end) override;

 protected:
  // The page shown first; -1 lets the dialog show its first page.
  virtual int GetInitialPage() { return -1; }
  BOOL OnInitDialog() override;
  // The active page must agree to be left; then a modal run ends with
  // IDOK (a modeless dialog stays).
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class CBxTabbedPage;

  // Places the strip over the tab area and the active page under it.
  void PlaceTabControl();
  RECT PageRect() const;
  void FocusFirstItem(CBxTabbedPage* page);
  // Sends the button's command unless the button is disabled.
  void PressButton(WORD id);
  // The strip window's context help id (its item's).
  void SetStripHelpId(DWORD helpId);
  bool TabControlEnabled() const;
  void ReadTabExtras();
  void PaintPageFrame();

  WORD tabLayoutAdd_ = 0;
  WORD tabLayoutRemove_ = 0;
  int placeholder_ = -1;
  RECT tabArea_{};
  bool multiLine_ = true;
  int active_ = -1;
  std::vector<CBxTabbedPage*> pages_;
  CBxTabControl tabControl_;
  DWORD tabStyle_ = 0;
  // Pages disabled before they were added.
  std::set<int> disabledAhead_;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};
