/*
 * Carries out the commands on the drawing planes A to N: choosing the input plane, moving and
 * deleting planes, their names and settings, and moving the selection to another plane. The dialog
 * commands fill a dialog from the current pane and the document, run it modally and write nothing
 * before OK. Plane sets travel as texts of letters, and PutPlaneTexts is the common way to put
 * them on a pane or page. The display mode, the layout set-up and the page registration setting
 * decide whether the texts go to the pane, to chosen pages or to the panes of all windows.
 */
#include "PlaneCommands.h"

#include <algorithm>
#include <string>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../dialogs/ChangePlaneDialog.h"
#include "../dialogs/DeletePlaneDialog.h"
#include "../dialogs/MovePlaneDialog.h"
#include "../dialogs/PlaneSettingsDialog.h"
#include "../proxies/PageProxies.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/SelectionProxies.h"
#include "PageNumbering.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace planecommands {
namespace {

using shared::ScriptArg;

// The letter commands are consecutive, one for each plane from A (2206) to N (2219), so the letter
// is computed from the number and needs no table.
constexpr uint32_t kFirstLetterCommand = 2206;
constexpr uint32_t kLastLetterCommand = 2219;
constexpr uint32_t kMovePlaneCommand = 2648;
constexpr uint32_t kDeletePlaneCommand = 2649;
constexpr uint32_t kPlaneSettingsCommand = 2650;
constexpr uint32_t kChangePlaneCommand = 3751;

constexpr char16_t kFirstPlaneLetter = u'A';
constexpr int32_t kNormalPages = 1;
// The layout set-up's mode that shows normal and background pages at once.
constexpr int32_t kBothKindsLayoutMode = 3;
// The background pages that "all pages" stands for when a background page is being edited: B1 to
// B8.
constexpr int32_t kFirstBackgroundSlot = 1;
constexpr int32_t kLastBackgroundSlot = 8;

std::u16string Text(const shared::CScriptString& text) { return std::u16string(text.View()); }

std::u16string DecimalText(int32_t n) {
  const std::string digits = std::to_string(n);
  // std::to_string yields only ASCII characters, so widening them one by one gives correct UTF-16.
  return std::u16string(digits.begin(), digits.end());
}

// The pane answers in the component's page numbering; the dialogs and the page names here use the
// converted number, so the raw value must not be mixed with them.
int32_t DisplayedDialogPage(const CPaneProxy& pane) {
  shared::OwnedScriptValue page;
  pane.GetViewPage(page);
  return DialogPageFromComponentPage(page.ToLong());
}

// The plane letter's 0-based index, 0 for an empty text.
int32_t PlaneIndex(const std::u16string& planes) {
  if (planes.empty()) return 0;
  // Only the first letter counts: "CA" gives 2 for plane C. A character outside the planes falls
  // back to plane A, so the result can be used as an index without another check.
  const int32_t index = planes.front() - kFirstPlaneLetter;
  return index >= 0 && index < static_cast<int32_t>(kPlaneCount) ? index : 0;
}

std::u16string LetterText(size_t plane) {
  return std::u16string(1, static_cast<char16_t>(kFirstPlaneLetter + plane));
}

// "A：" and plane A's name ... "N：" and plane N's name.
void FillPlaneLabels(const CDocumentProxy& document,
                     std::array<std::u16string, kPlaneCount>& labels) {
  for (size_t i = 0; i < kPlaneCount; ++i) {
    const std::u16string letter = LetterText(i);
    // With plane C named "Walls", labels[2] becomes "C：Walls".
    labels[i] =
        letter + u"：" + Text(document.GetPlaneName(ScriptArg::InitWideString(letter.c_str())));
  }
}

// Whether the layout set-up that shows pages is in its mode 3 (none: no).
bool LayoutShowsBothKinds() {
  const CScriptObjectProxy layout(GetLayoutSetupObject());
  // Without a layout set-up object there is no mode to read, and the answer is no.
  if (layout.IsNull()) return false;
  shared::OwnedScriptValue mode;
  GetPropertyByName(layout.Object(), u"Mode", &mode);
  return mode.ToLong() == kBothKindsLayoutMode;
}

void PutText(IScriptObject* object, const char16_t* name, const std::u16string& text) {
  const ScriptArg value = ScriptArg::InitWideString(text.c_str());
  const ScriptArg* args[] = {&value};
  PutPropertyByName(object, name, 1, args);
}

// The plane texts of a pane or page, by member name; a null text is left
// as it is.
struct PlaneTexts {
  // Null and empty differ: a null pointer leaves the property alone, an empty text is written to
  // it. The pointers are borrowed, so the strings must outlive the struct.
  const std::u16string* input = nullptr;
  const std::u16string* select = nullptr;
  const std::u16string* view = nullptr;
  const std::u16string* backPages = nullptr;
};

void PutPlaneTexts(IScriptObject* object, const PlaneTexts& texts) {
  if (texts.input) PutText(object, u"InputPlane", *texts.input);
  if (texts.select) PutText(object, u"SelectPlane", *texts.select);
  if (texts.view) PutText(object, u"ViewPlane", *texts.view);
  if (texts.backPages) PutText(object, u"ViewBackPages", *texts.backPages);
}

// Puts the texts on the current pane of every window of the document and
// redraws it: the catalog display shows the pages in windows of their own,
// which follow the edited pane.
void PutOnEveryWindowPane(const CDocumentProxy& document, const PlaneTexts& texts) {
  CScriptCollectionProxy windows(document.GetWindows());
  while (IScriptObject* next = windows.Next()) {
    const CWindowProxy window(next, TRUE);
    const CScriptObjectProxy panes(window.Panes());
    shared::OwnedScriptValue current;
    // The current pane is asked from each window's own Panes, so windows other than the active one
    // are reached too.
    CallMethodByName(panes.Object(), u"Current", &current, 0, nullptr);
    const CScriptObjectProxy pane(current.GetObject());
    PutPlaneTexts(pane.Object(), texts);
  }
  // One redraw after the loop covers the windows, instead of one for each window changed.
  document.Redraw();
}

int MovePlane() {
  const CDocumentProxy document;
  const CPaneProxy pane;
  CMovePlaneDialog dialog;
  FillPlaneLabels(document, dialog.m_planeLabels);
  dialog.m_editPageMode = pane.GetEditPageMode();
  dialog.m_page = DisplayedDialogPage(pane);
  dialog.m_sourcePlane = PlaneIndex(Text(pane.GetInputPlane()));
  // Source and target start out equal, so the user has to choose another target for the move to
  // mean anything.
  dialog.m_targetPlane = dialog.m_sourcePlane;
  if (RunDialogById(kMovePlaneDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  // A failed move is reported here, and the command still answers done; cancelled is kept for a
  // dialog that did not end with OK.
  if (!document.MovePlane(
          static_cast<int16_t>(dialog.m_editPageMode), static_cast<int16_t>(dialog.m_page),
          static_cast<int16_t>(dialog.m_sourcePlane), static_cast<int16_t>(dialog.m_targetPlane))) {
    ReportError(kPlaneChangeFailedMessage, 1, nullptr);
  }
  return shared::kCommandDone;
}

int DeletePlane() {
  const CDocumentProxy document;
  const CPaneProxy pane;
  CDeletePlaneDialog dialog;
  FillPlaneLabels(document, dialog.m_planeLabels);
  dialog.m_editPageMode = pane.GetEditPageMode();
  dialog.m_firstPage = DisplayedDialogPage(pane);
  // The range starts as the displayed page alone, so confirming the dialog unchanged concerns one
  // page.
  dialog.m_lastPage = dialog.m_firstPage;
  if (RunDialogById(kDeletePlaneDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  // A range entered backwards would send no page at all: it is put in
  // order.
  const int32_t first = std::min(dialog.m_firstPage, dialog.m_lastPage);
  const int32_t last = std::max(dialog.m_firstPage, dialog.m_lastPage);
  // The document takes a first page and a count, not a last page: 5 and 3 entered in the dialog
  // give first 3, last 5 and a count of 5 - 3 + 1 = 3.
  if (!document.DeletePlane(static_cast<int16_t>(dialog.m_editPageMode),
                            static_cast<int16_t>(first), static_cast<int16_t>(last - first + 1),
                            static_cast<int16_t>(dialog.m_plane))) {
    ReportError(kPlaneChangeFailedMessage, 1, nullptr);
  }
  return shared::kCommandDone;
}

// Puts the dialog's plane texts on the pages the range choice names.
void ApplyToChosenPages(const CPlaneSettingsDialog& dialog, int32_t editPageMode,
                        int32_t currentPage) {
  // A range entered backwards is put in order here as well, since both the loop over names and the
  // index test below expect low <= high.
  const int32_t low = std::min(dialog.m_firstPage, dialog.m_lastPage);
  const int32_t high = std::max(dialog.m_firstPage, dialog.m_lastPage);
  const auto apply = [&](int32_t first, int32_t last) {
    ApplyPlaneSettingsToPages(editPageMode, first, last, dialog.m_inputPlane.c_str(),
                              dialog.m_selectPlane.c_str(), dialog.m_viewPlane.c_str(),
                              dialog.m_viewBackPages.c_str());
  };
  // The current page is handled first, since it is addressed by its name in the same way for
  // normal and background pages.
  if (dialog.m_rangeChoice == kPlaneRangeCurrentPage) {
    apply(currentPage, currentPage);
    return;
  }
  const bool all = dialog.m_rangeChoice == kPlaneRangeAllPages;
  if (editPageMode != kNormalPages) {
    if (all) {
      // The background pages have fixed slots, so "all" can be given as a range and needs no walk
      // through the collection.
      apply(kFirstBackgroundSlot, kLastBackgroundSlot);
    } else {
      apply(low, high);
    }
    return;
  }
  const PlaneTexts texts{&dialog.m_inputPlane, &dialog.m_selectPlane, &dialog.m_viewPlane,
                         &dialog.m_viewBackPages};
  CPagesProxy pages;
  // Normal pages are found by walking the collection and testing each index, not by name. A range
  // wider than the document, such as 3 to 99, therefore touches just the pages that are there.
  while (IScriptObject* next = pages.Next()) {
    const CPageProxy page(next);
    if (!all) {
      const int32_t index = page.GetIndex();
      if (index < low || index > high) continue;
    }
    PutPlaneTexts(page.Object(), texts);
  }
}

// The texts of the plane settings whose change marks the document changed.
struct EditedTexts {
  // A snapshot taken before the dialog runs. The input plane is left out on purpose, as changing
  // it does not count as a change of the document.
  std::array<std::u16string, kPlaneCount> planeNames;
  std::array<std::u16string, kBackgroundPageNames> backPageNames;
  std::u16string select;
  std::u16string view;
  std::u16string backPages;
};

int EditPlaneSettings() {
  const int32_t displayMode = CurrentDisplayMode();
  // The layout set-up is not asked in the editing view, where bothKinds is false whatever its
  // mode.
  const bool bothKinds = displayMode != kEditingViewDisplay && LayoutShowsBothKinds();
  const CDocumentProxy document;
  const CPaneProxy pane;
  CPlaneSettingsDialog dialog;
  dialog.m_inputPlane = Text(pane.GetInputPlane());
  dialog.m_selectPlane = Text(pane.GetSelectPlane());
  dialog.m_viewPlane = Text(pane.GetViewPlane());
  for (size_t i = 0; i < kPlaneCount; ++i) {
    const std::u16string letter = LetterText(i);
    dialog.m_planeNames[i] = Text(document.GetPlaneName(ScriptArg::InitWideString(letter.c_str())));
  }
  for (size_t i = 0; i < kBackgroundPageNames; ++i) {
    // Background page names are numbered from 1 in the document and from 0 in the array, so entry
    // 0 is page 1; the writing loop below uses the same shift.
    dialog.m_backPageNames[i] =
        Text(document.GetBackPageName(ScriptArg::InitLong(static_cast<int32_t>(i + 1))));
  }
  dialog.m_pageRegist = document.GetPageRegist() ? 1 : 0;
  const int32_t editPageMode = pane.GetEditPageMode();
  const int32_t page = DisplayedDialogPage(pane);
  // A background page shows itself behind it.
  dialog.m_viewBackPages =
      editPageMode == kNormalPages ? Text(pane.GetViewBackPages()) : DecimalText(page);
  // The dialog opens on the current page, with a range of just that page in case the user switches
  // to a range.
  dialog.m_rangeChoice = kPlaneRangeCurrentPage;
  dialog.m_firstPage = page;
  dialog.m_lastPage = page;
  // What the dialog showed, to tell what the user changed.
  const EditedTexts before{dialog.m_planeNames, dialog.m_backPageNames, dialog.m_selectPlane,
                           dialog.m_viewPlane, dialog.m_viewBackPages};
  // Up to this point the document has only been read, so cancelling needs nothing to be undone.
  if (RunDialogById(kPlaneSettingsDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }

  // The names are written back whether edited or not; the comparison with the snapshot serves only
  // to decide about the saved mark. A name edited and then restored leaves changed false.
  bool changed = false;
  for (size_t i = 0; i < kPlaneCount; ++i) {
    const std::u16string letter = LetterText(i);
    document.SetPlaneName(ScriptArg::InitWideString(letter.c_str()),
                          dialog.m_planeNames[i].c_str());
    changed = changed || dialog.m_planeNames[i] != before.planeNames[i];
  }
  for (size_t i = 0; i < kBackgroundPageNames; ++i) {
    document.SetBackPageName(ScriptArg::InitLong(static_cast<int32_t>(i + 1)),
                             dialog.m_backPageNames[i].c_str());
    changed = changed || dialog.m_backPageNames[i] != before.backPageNames[i];
  }

  const PlaneTexts texts{&dialog.m_inputPlane, &dialog.m_selectPlane, &dialog.m_viewPlane,
                         &dialog.m_viewBackPages};
  // A layout that shows both kinds of pages takes just the background page text, on the pane. The
  // other plane texts and the page registration setting are not written in this case.
  if (displayMode == kLayoutDisplay && bothKinds) {
    pane.SetViewBackPages(dialog.m_viewBackPages.c_str());
  } else {
    document.SetPageRegist(dialog.m_pageRegist == 1);
    // With page registration on, the settings belong to pages and the dialog's range choice
    // applies. With it off they go to the pane, and the range choice is ignored.
    if (dialog.m_pageRegist == 1) {
      ApplyToChosenPages(dialog, editPageMode, page);
    } else {
      PutPlaneTexts(pane.Object(), texts);
      // The catalog display has further windows that must follow the pane; when the layout shows
      // both kinds, the pane alone is changed.
      if (displayMode == kCatalogDisplay && !bothKinds) PutOnEveryWindowPane(document, texts);
    }
  }
  // The input plane alone is no change of the document.
  if (changed || dialog.m_selectPlane != before.select || dialog.m_viewPlane != before.view ||
      dialog.m_viewBackPages != before.backPages) {
    document.SetSaved(false);
  }
  return shared::kCommandDone;
}

int ChangeSelectionPlane() {
  const CRangeProxy selection;
  // An empty selection is answered with a message and no dialog, and the command counts as done,
  // not as cancelled.
  if (selection.GetCount() == 0) {
    ReportError(kNoFigureForPlaneMessage, 1, nullptr);
    return shared::kCommandDone;
  }
  CChangePlaneDialog dialog;
  // Nothing is read back from the dialog here; its end code alone decides the answer.
  return RunDialogById(kChangePlaneDialogId, &dialog, nullptr) == IDOK ? shared::kCommandDone
                                                                       : shared::kCommandCancelled;
}

}  // namespace
}  // namespace planecommands

// Makes the letter the input plane and sees to it that this plane can be seen and selected.
// Letters are added and never removed: with view "AB" and select "A", choosing C gives input "C",
// view "ABC" and select "AC". An added letter goes to the end, so the texts need not be in
// alphabetical order.
int SelectPlaneByLetter(char16_t letter) {
  using namespace planecommands;
  const CPaneProxy pane;
  std::u16string view = Text(pane.GetViewPlane());
  std::u16string select = Text(pane.GetSelectPlane());
  if (view.find(letter) == std::u16string::npos) view += letter;
  if (select.find(letter) == std::u16string::npos) select += letter;
  const std::u16string input(1, letter);
  // The background pages are passed as null, so choosing a plane leaves them as they are.
  const PlaneTexts texts{&input, &select, &view, nullptr};
  PutPlaneTexts(pane.Object(), texts);
  // The pane has its texts already; only the catalog display without both kinds goes on to the
  // other windows. The layout set-up is not asked in other displays.
  if (CurrentDisplayMode() != kCatalogDisplay || LayoutShowsBothKinds()) {
    return shared::kCommandDone;
  }
  const CDocumentProxy document;
  PutOnEveryWindowPane(document, texts);
  return shared::kCommandDone;
}

// Looks up each page by name, P3 for normal page 3 and B3 for background page 3. The range is
// inclusive and must be in order, as first greater than last does nothing. The four texts must not
// be null, because strings are built from them at once.
void ApplyPlaneSettingsToPages(int32_t editPageMode, int32_t first, int32_t last,
                               const char16_t* input, const char16_t* select, const char16_t* view,
                               const char16_t* backPages) {
  using namespace planecommands;
  const bool normal = editPageMode == kNormalPages;
  const std::u16string texts[] = {input, select, view, backPages};
  CPagesProxy pages;
  for (int32_t n = first; n <= last; ++n) {
    const std::u16string name = (normal ? u"P" : u"B") + DecimalText(n);
    const CPageProxy page(pages.Item(ScriptArg::InitWideString(name.c_str())));
    const std::u16string own = DecimalText(n);
    // A background page gets its own number in place of the caller's text: for the range 2 to 3,
    // B2 is given "2" and B3 "3". Normal pages take the text passed in.
    PutPlaneTexts(page.Object(), {&texts[0], &texts[1], &texts[2], normal ? &texts[3] : &own});
  }
}

int SelectPlaneCommand(uint32_t command) {
  using namespace planecommands;
  // The range is checked before the subtraction below, which is unsigned and would wrap around for
  // a smaller number. Command 2208 gives 2208 - 2206 = 2, which is plane C.
  if (command < kFirstLetterCommand || command > kLastLetterCommand) {
    return shared::kCommandCancelled;
  }
  return SelectPlaneByLetter(
      static_cast<char16_t>(kFirstPlaneLetter + command - kFirstLetterCommand));
}

int PlaneDialogCommand(uint32_t command) {
  using namespace planecommands;
  switch (command) {
    case kMovePlaneCommand:
      return MovePlane();
    case kDeletePlaneCommand:
      return DeletePlane();
    case kPlaneSettingsCommand:
      return EditPlaneSettings();
    case kChangePlaneCommand:
      return ChangeSelectionPlane();
    // A number that belongs to none of the four dialogs changes nothing and answers cancelled.
    default:
      return shared::kCommandCancelled;
  }
}

}  // namespace core
