// The attribute search and replace: every figure whose line, dot or fill
// attributes match a search set gets the attributes of a replace set. The
// replace records (CReplaceBorderUndo and its siblings) build these again to
// redo a replacement on the figures they kept.
//
// Not built yet: waits for the attribute search and replace; Replace changes
// nothing and answers 0, so redoing a replacement fails.
#pragma once

#include <cstdint>

class CBorder;
class CDotAppearance;
class CDravDoc;
class CInterior;
class CSelection;

template <class Set>
class CReplaceAttributeCommand {
 public:
  explicit CReplaceAttributeCommand(CDravDoc* document) : document_(document) {}

  // Replaces, in the figures of selection (or of page, all pages for -1),
  // the attributes that match search by those of replace; confirmEach asks
  // about each match, resume continues where the last call stopped,
  // askFirst asks before all replacements. 1 on success.
  int Replace(CSelection* selection, int page, int confirmEach, int resume, const Set* search,
              const Set* replace, int askFirst) {
    return 0;
  }
  CDravDoc* GetDocument() const { return document_; }

 private:
  CDravDoc* document_;
};

using CReplaceBorderCommand = CReplaceAttributeCommand<CBorder>;
using CReplaceDotCommand = CReplaceAttributeCommand<CDotAppearance>;
using CReplaceInteriorCommand = CReplaceAttributeCommand<CInterior>;
