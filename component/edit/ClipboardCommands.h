// The edit commands of the clipboard: copy the selected figures, paste the
// clipboard's contents as new figures or as text.
//
// CCopyCommand puts the selection on the clipboard as a figure data
// source: the selected figures as a native document in a storage (document
// storage; frame data when the one figure is a paste frame), document
// memory and the presentation formats rendered on request; or, while a
// text frame is edited, its selected text in the component's own text
// format with RTF, CF_UNICODETEXT and CF_TEXT rendered on request. The
// data source put there last renders; one a later copy replaced renders
// nothing more. Not built yet: the object formats of a copied paste
// frame's OLE item (waits for the frame items' copy).
//
// CPasteCommand chooses what to paste from the formats the clipboard
// offers: the component's own figures (frame data or document storage in a
// storage, document memory in global memory), placed at the end of the
// page or in front of or behind the selection; or text (the component's
// own text format, RTF, CF_UNICODETEXT, CF_TEXT), into the open text frame
// while one is edited, else into a new frame committed with undo. Not built
// yet: pictures and OLE objects as paste frames (waits for the OLE-object
// service's paste frames), pasted reference figures and paste frames
// (waits for the referred-figure merge and the frame items' rebinding). A
// clipboard that offers only those beeps and ends the run quietly, the
// document unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "edit/EditCommand.h"
#include "shared/PageSetRecord.h"
#include "win/Geometry.h"

class CEditPane;
class CFigureObject;
class COleDataObject;
struct IDataObject;
class CTextFrameEditor;

class CFigureDataSource;

// The editor of the frame open in text editing; null when none is open.
CTextFrameEditor* OpenTextFrameEditor(CDravDoc* document);
// Appends an empty text frame with its top-left corner at the point to the
// page (on the active pane's input plane) and opens it quietly in the
// editor; whether it is open. Text brought in from outside lands there
// when no frame is open.
bool OpenNewTextFrame(CDravDoc* document, CTextFrameEditor* editor, int page, POINT at);

class CCopyCommand : public CEditCommand {
 public:
  explicit CCopyCommand(CDravDoc* document);

  int HidesSelectionFirst() override { return 0; }
  int EndsTextEditFirst() override { return 0; }
  // While a frame is edited its text selection must exist; otherwise a
  // selection of protected figures only beeps and copies nothing.
  int CheckTargets() override;
  int PrepareTargets() override { return kPrepared; }
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawNothing; }
  // 1 when the clipboard holds the new data source; 0 (the clipboard as it
  // was) when nothing could be copied.
  int Execute(void* argument) override;

  // The data source the last copy put on the clipboard; null once it is
  // gone.
  static CFigureDataSource* GetPendingSource();
  // Fills source as a copy does: the figures of target (one paste frame
  // as frame data), or the open editor's selected text. A drag fills its
  // data source the same way.
  static bool FillSource(CDravDoc* document, CSelection* target, CFigureDataSource* source);
};

class CPasteCommand : public CEditCommand {
 public:
  // Flag bits: 0 the format the edit setup's PasteFormat chooses (paste
  // special); 1 the paste went into text; 3 a point was given; 4 the text
  // goes into a new frame even while one is open; 5 the undo group is open.
  static constexpr int32_t kChosenFormat = 1;
  static constexpr int32_t kIntoText = 2;
  static constexpr int32_t kPointGiven = 8;
  static constexpr int32_t kNewFrame = 16;
  static constexpr int32_t kGroupOpen = 32;
  // Insert modes: appended at the end of the page; inserted in front of
  // the selection (from the figure number after its highest); behind it
  // (at its lowest figure number).
  static constexpr int32_t kNoPlacement = 0;
  static constexpr int32_t kPlaceAfter = 1;
  static constexpr int32_t kPlaceAt = 2;
  // The page of the working selection the command is given.
  static constexpr int16_t kTargetPage = -1;
  // The paste point without a point and without an active pane.
  static constexpr int32_t kNoPanePoint = -16384;
  // A page that holds this many figures takes no more.
  static constexpr int kMostPageFigures = 29999;
  static constexpr shared::DocumentErrorCode kErrPageFull = 0x2020CAA;
  // A document-memory block shorter than its length field says.
  static constexpr shared::DocumentErrorCode kErrShortDocumentBlock = 0x2020CF8;

  // No point: at the centre of the active pane's visible area. A page other
  // than kTargetPage is the page pasted on. insertIndex: the figure number
  // the insert modes 1 and 2 insert from.
  CPasteCommand(CDravDoc* document, int32_t flags, int32_t insertMode, std::optional<POINT> point,
                int32_t insertIndex, int16_t page = kTargetPage);
  ~CPasteCommand() override;

  int32_t GetFlags() const { return flags_; }
  int32_t GetPlacement() const { return insertMode_; }
  const std::optional<POINT>& GetPoint() const { return point_; }
  int32_t GetFigureNumber() const { return insertIndex_; }
  int16_t GetPage() const { return page_; }
  // The formats the clipboard was found to offer (0 none).
  UINT GetChosenFormat() const { return chosenFormat_; }
  UINT GetTextFormat() const { return textFormat_; }

  // The paste reads data dropped on pane (kept by the caller) instead of
  // the clipboard, and places on the page the pane shows of the document.
  void TakeDataFrom(IDataObject* data, CEditPane* pane) {
    dropped_ = data;
    dropPane_ = pane;
  }

  // Chooses the figure and text formats; 0 (text editing stays open) when
  // a frame is edited and the clipboard offers text, unless the text goes
  // into a new frame.
  int EndsTextEditFirst() override { return PreparePaste(); }
  int PreparePaste();
  // Nothing this command can paste on the clipboard: beeps and ends the run
  // quietly, before any undo group.
  int CheckTargets() override;
  int PrepareTargets() override { return kPrepared; }
  // Text editing: the open editor; otherwise the page pasted on must have
  // room (0x2020CAA).
  int CheckTargetsExist() override;
  int SortsTargets() override { return 0; }
  int GetRedrawMode() override;
  // A paste's group (category 52), none while text goes into the open
  // frame.
  void BeginUndoGroup(void* argument) override;
  void EndUndoGroup() override;
  void AbortUndoGroup() override;
  // Pastes what PreparePaste chose: text into the open frame or a new one,
  // or the figures of the first page of the clipboard's native document
  // that holds any, moved so that their extent's centre (with a point and
  // appended: its top-left corner) lies on the paste point, each in the
  // active pane's input plane, appended or inserted and selected in the
  // target. 0 when nothing was pasted (a beep); a failure part way takes
  // the target's figures out of it and passes on.
  int Execute(void* argument) override;

 protected:
  // A page set of the given shape that lives as long as the object.
  class TemporaryPages {
   public:
    TemporaryPages(CDravDoc* document, int pages, int backPages);
    ~TemporaryPages();
    TemporaryPages(const TemporaryPages&) = delete;
    TemporaryPages& operator=(const TemporaryPages&) = delete;
    const shared::PageSetRecord& Get() const { return set_; }

   private:
    CDravDoc* document_;
    shared::PageSetRecord set_{};
  };

  // Places the figures of slot of pageSet on the target's page, moved from
  // their extent's anchor (its top-left corner with a point and appended,
  // else its centre) to the paste point, and selects them; the page's plane
  // flags are cleared afterwards. 0 when a figure cannot be read or placed:
  // the target is emptied, and a raise passes on after the same clean-up.
  int PlaceSourcePage(const shared::PageSetRecord& pageSet, int slot);
  // What a derived paste does to each figure after the move and before it
  // is written; false fails the placement.
  virtual bool AdjustPlacedFigure(CFigureObject* figure) { return true; }
  // Whether the paste can place the figure record; the clipboard's paste
  // places no reference figures and no paste frames (see above).
  virtual bool TakesFigure(const uint8_t* record) const;
  const POINT& GetPastePoint() const { return pastePoint_; }

 private:
  // The native document in format read into pageSet; false when the
  // clipboard does not give it.
  bool ReadNative(COleDataObject& clipboard, UINT format, const shared::PageSetRecord& pageSet);
  int PasteNative(COleDataObject& clipboard);
  // The clipboard, or the data taken from a drop.
  bool AttachSource(COleDataObject& source);
  // Text goes into the frame open in text editing.
  bool IntoOpenFrame() const;
  // Places the figures of slot of pageSet on the target's page.
  bool PlaceFigures(const shared::PageSetRecord& pageSet, int slot, FDMPOINT anchor);
  // The clipboard's text in textFormat_ into the open frame, or into a new
  // frame committed with undo.
  int PasteText(COleDataObject& clipboard);

  int32_t flags_;
  int32_t insertMode_;
  std::optional<POINT> point_;
  POINT pastePoint_{kNoPanePoint, kNoPanePoint};
  int32_t insertIndex_;
  int16_t page_;
  bool prepared_ = false;
  UINT chosenFormat_ = 0;
  UINT textFormat_ = 0;
  IDataObject* dropped_ = nullptr;
  CEditPane* dropPane_ = nullptr;
  // A worker editor made for a paste outside text editing.
  std::unique_ptr<CTextFrameEditor> worker_;
};
