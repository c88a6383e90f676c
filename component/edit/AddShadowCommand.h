// CAddShadowCommand: inserts the shadows a shadow object built in its
// scratch page set into the document's page, as one undoable edit command
// run through the selection manager. The target is the working selection,
// narrowed to the figures the shadows were made for. With the sources in
// figure order f0 < f1 < ... and each with its own shadow: with stacking
// option 0 the shadow of fi goes right below it (position fi + i), with any
// other option all shadows go as a block below the first source (f0 + i).
// Afterwards the sources and their shadows are selected under their new
// numbers. The scratch page set is not changed.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/EditCommand.h"
#include "shared/PageSetRecord.h"

class CAddShadowCommand : public CEditCommand {
 public:
  // shadowIndices: the shadows' positions on page 1 of the scratch page
  // set, in source order; sources: the document figure numbers of the
  // figures the shadows were made for.
  CAddShadowCommand(CDravDoc* document, const shared::PageSetRecord& scratch, int32_t option,
                    std::vector<int32_t> shadowIndices, std::vector<int32_t> sources)
      : CEditCommand(document),
        scratch_(scratch),
        option_(option),
        shadowIndices_(std::move(shadowIndices)),
        sources_(std::move(sources)) {}

  // An empty working selection raises 0x2020B21.
  int CheckTargets() override;
  // Drops every target that is not one of the source figures.
  int PrepareTargets() override;
  int Execute(void* argument) override;

 private:
  shared::PageSetRecord scratch_;
  int32_t option_;
  std::vector<int32_t> shadowIndices_;
  std::vector<int32_t> sources_;
};
