// The attribute search and replace: every figure whose line, dot or fill
// attributes match a search set gets the attributes of a replace set, over
// the selection, the current page or all pages, at once (one undo step) or
// match by match with a question each time (one undo step per replacement).
//
// The replacers are no edit commands: they walk pages and figures
// themselves, write records through the document and add their own undo
// record. That record (CReplaceBorderUndo and its siblings) builds the same
// replacer again to redo the replacement on the figures it kept.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "edit/AttributePairUndo.h"
#include "interaction/Selection.h"
#include "shared/DocumentErrorCode.h"
#include "shell/DravDoc.h"

class CEditPane;
class CSelectionManager;
class CSpecialFigure;
class CUndoManager;

class CAttributeReplacer {
 public:
  // What ReplaceInFigure answers.
  static constexpr int kReplaced = 0;
  static constexpr int kNotReplaced = 1;
  static constexpr int kFailed = 2;
  static constexpr int kStop = 3;
  // What MatchFigure answers.
  static constexpr int kMatches = 0;
  static constexpr int kNoMatch = 1;
  static constexpr int kMatchFailed = 2;

  // The questions and notices to the host.
  static constexpr int32_t kAllPagesRefused = 0x2020CFA;
  static constexpr int32_t kEmptySelection = 0x2020B21;
  static constexpr int32_t kAskCurrentPage = 0x2021258;
  static constexpr int32_t kAskAllPages = 0x2021259;
  static constexpr int32_t kAskSelection = 0x202125A;
  static constexpr int32_t kAskThisMatch = 0x2020D48;
  static constexpr int32_t kNothingFound = 0x2021275;
  static constexpr int kAnswerReplace = 5;
  static constexpr int kAnswerSkip = 6;
  // The pane display in which all pages cannot be searched.
  static constexpr int kFigureSteppingPane = 6;
  // The special-pick slot the matching figures of a page gather in.
  static constexpr int kMatchSlot = 3;
  static constexpr int kAllPages = -1;
  static constexpr int kNoPosition = -1;

  explicit CAttributeReplacer(CDravDoc* document);
  virtual ~CAttributeReplacer();
  CAttributeReplacer(const CAttributeReplacer&) = delete;
  CAttributeReplacer& operator=(const CAttributeReplacer&) = delete;

  // Replaces over the figures of selection (when given), else of page
  // (kAllPages: every page from the first background page to the last
  // page). confirmEach asks about each match; resume (with confirmEach
  // only) asks about each child or outline of a figure on its own;
  // askFirst asks once before replacing everything. 1 when done, 0 when
  // stopped before any change or after a failed read. Without document,
  // pane or selection manager, and for a failed write, raises 0x2020BC2.
  int Replace(CSelection* selection, int page, int confirmEach, int resume, int askFirst);

  // One figure of a page: kReplaced, kNotReplaced (no match, skipped,
  // protected or off the input planes), kFailed or kStop.
  virtual int ReplaceInFigure(int page, int figure);
  // kMatches when a part of the figure matches the search set.
  virtual int MatchFigure(int page, int figure);
  // The document's search and replace sets.
  virtual void BindSearchPattern(CDravDoc* document) = 0;
  virtual void BindReplacePattern(CDravDoc* document) = 0;
  // An undo record of the replacer's kind holding both sets and the pages
  // of the range; null when none could be made.
  virtual std::unique_ptr<CAttributePairUndo> CreateUndoRecord() = 0;
  // The undo group of one confirmed replacement.
  virtual void BeginConfirmGroup();

  int16_t GetChildPosition() const { return childPosition_; }
  int16_t GetOutlinePosition() const { return outlinePosition_; }
  int FoundAny() const { return foundAny_; }

 protected:
  // The kinds whose figures the replacer looks at.
  virtual bool TakesKind(int kind) const = 0;
  // Whether a record the replacer changes directly (a line, a dot figure,
  // an outline or a fill) matches the search set; -1 when it cannot be
  // read.
  virtual int MatchesPart(const uint8_t* part) const = 0;
  // The replace set onto such a record; an attribute_walk result.
  virtual int ReplacePart(uint8_t* part) = 0;
  // Whether a record is such a part: at the top of a figure and inside a
  // composite.
  virtual bool IsPart(int kind, bool insideComposite) const = 0;
  // Whether a fill is walked outline by outline (the line replacer).
  virtual bool WalksFillOutlines() const { return false; }
  // Whether arrow composites (subtype 3) are left alone.
  virtual bool SkipsArrowComposites() const { return false; }
  // A special figure matches when one of its parts does, and takes the
  // replace set through its figure object as a whole: 1 when it did, 0
  // when it refused, kNotHandled to change its parts one by one.
  static constexpr int kNotHandled = -1;
  virtual int ReplaceSpecial(CSpecialFigure& /*figure*/) { return kNotHandled; }
  // Whether the special figure is compared and changed as a whole.
  virtual bool TakesSpecial(CSpecialFigure& /*figure*/) const { return false; }
  // Whether the special figure is not looked at at all.
  virtual bool LeavesSpecialAlone(CSpecialFigure& /*figure*/) const { return false; }

  CDravDoc* GetDocument() const { return document_; }

 private:
  struct Walk;
  int WalkRecord(uint8_t* record, Walk& walk);
  int WalkComposite(uint8_t* record, Walk& walk);
  int WalkFill(uint8_t* fill, Walk& walk, int childIndex);
  int VisitPart(uint8_t* part, Walk& walk);
  // One part or special figure: matched, asked about, replaced.
  int VisitUnit(Walk& walk, const std::function<int()>& matches,
                const std::function<int()>& replace);
  int VisitSpecial(uint8_t* record, Walk& walk);
  // Reads figure n whole and checks kind, protection and input planes; 1
  // when it can be looked at, 0 not, -1 on a failed read.
  int ReadCandidate(int page, int figure, std::vector<uint8_t>* record);
  // Selects and shows the figure, asks about it: kReplaced, kNotReplaced
  // or kStop.
  int Confirm(int page, int figure);
  void ShowFigure(int page, int figure);
  int WritePage(int page, int figure, uint32_t storedSize, uint8_t* record);
  // The walk over one page's figures.
  int ReplaceOnPage(int page, CSelection* selection, CAttributePairUndo* undo);
  uint16_t InputPlanes() const;

  CDravDoc* document_;
  CEditPane* pane_;
  CSelectionManager* manager_;
  CUndoManager* undo_;
  SelectionContext context_;
  int confirmEach_ = 0;
  int resume_ = 0;
  int foundAny_ = 0;
  int16_t childPosition_ = kNoPosition;
  int16_t outlinePosition_ = kNoPosition;
  // The buffer each figure is read into, kept from figure to figure: a
  // buffer of a composite's largest size made and cleared for every read
  // cost more than the reads.
  std::vector<uint8_t> record_;
  // The records of the current page's matches as the match read them (only
  // when everything is replaced at once), so that each is read once: in
  // figure order, their bytes one after another in one buffer.
  struct MatchedRecord {
    int figure;
    size_t offset;
    uint32_t size;
  };
  std::vector<MatchedRecord> matched_;
  std::vector<uint8_t> matchedBytes_;
  // The byte count of the last read into record_.
  uint32_t readSize_ = 0;
  // The replaced records of the current page that keep their length, in
  // figure order, waiting to be written together (everything at once
  // only).
  std::vector<MatchedRecord> pendingWrites_;
  std::vector<uint8_t> pendingBytes_;
  // Set while ReplaceOnPage walks a page: only then do writes wait.
  bool walkingPage_ = false;
  // Writes them; 0 when the store refused one.
  int WritePendingRecords(int page);
  // Where the next FindMatched looks first.
  size_t matchedNext_ = 0;
  // The current page's matching figure numbers and the figures walked.
  std::vector<int16_t> pageNumbers_;
  std::vector<int> pageFigures_;
  std::vector<const uint8_t*> pageRecords_;
  // The kept record of figure n of the current page; null when none.
  const MatchedRecord* FindMatched(int figure);
};

// A replacer with its pair of attribute sets of one class and the undo
// record that keeps them: the document's two sets once bound, or the sets
// a redo gives.
template <class Set, class Undo, Set* (CDravDoc::*Search)(), Set* (CDravDoc::*Replacement)()>
class CPatternReplacer : public CAttributeReplacer {
 public:
  using CAttributeReplacer::CAttributeReplacer;
  void SetPatterns(const Set* search, const Set* replace) {
    search_ = search;
    replace_ = replace;
  }
  void BindSearchPattern(CDravDoc* document) override { search_ = (document->*Search)(); }
  void BindReplacePattern(CDravDoc* document) override { replace_ = (document->*Replacement)(); }
  std::unique_ptr<CAttributePairUndo> CreateUndoRecord() override {
    auto record = std::make_unique<Undo>();
    record->Capture(*search_, *replace_);
    return record;
  }

 protected:
  const Set* search_ = nullptr;
  const Set* replace_ = nullptr;
};

// Lines (kinds 1, 4, 6, 8, 9), the outlines of fills and the line children
// of composites by SearchBorder / ReplaceBorder: line style, weight (mm,
// compared and written as (u16)(mm x 40)), colour and the user line style;
// -1 means any or unchanged. Measure lines never change.
class CBorderReplacer
    : public CPatternReplacer<CBorder, CReplaceBorderUndo, &CDravDoc::GetSearchBorder,
                              &CDravDoc::GetReplaceBorder> {
 public:
  using CPatternReplacer::CPatternReplacer;

 protected:
  bool TakesKind(int kind) const override;
  int MatchesPart(const uint8_t* part) const override;
  int ReplacePart(uint8_t* part) override;
  bool IsPart(int kind, bool insideComposite) const override;
  bool WalksFillOutlines() const override { return true; }
  int ReplaceSpecial(CSpecialFigure& figure) override;
  bool TakesSpecial(CSpecialFigure& figure) const override;
};

// Points and point sets (kinds 0, 5), also inside composites, by
// SearchDotAppearance / ReplaceDotAppearance: dot style, size, colour.
class CDotReplacer
    : public CPatternReplacer<CDotAppearance, CReplaceDotUndo, &CDravDoc::GetSearchDotAppearance,
                              &CDravDoc::GetReplaceDotAppearance> {
 public:
  using CPatternReplacer::CPatternReplacer;

 protected:
  bool TakesKind(int kind) const override;
  int MatchesPart(const uint8_t* part) const override;
  int ReplacePart(uint8_t* part) override;
  bool IsPart(int kind, bool insideComposite) const override;
  bool SkipsArrowComposites() const override { return true; }
};

// Open shapes (kinds 4, 6, 8, 9), fills and their composites by
// SearchInterior / ReplaceInterior: interior type, fill style, arc fill
// mode, pattern and gradation.
class CInteriorReplacer
    : public CPatternReplacer<CInterior, CReplaceInteriorUndo, &CDravDoc::GetSearchInterior,
                              &CDravDoc::GetReplaceInterior> {
 public:
  using CPatternReplacer::CPatternReplacer;

 protected:
  bool TakesKind(int kind) const override;
  int MatchesPart(const uint8_t* part) const override;
  int ReplacePart(uint8_t* part) override;
  bool IsPart(int kind, bool insideComposite) const override;
  bool SkipsArrowComposites() const override { return true; }
  bool LeavesSpecialAlone(CSpecialFigure& figure) const override;

 private:
  bool MatchesFill(const uint8_t* fill) const;
};
