// A page of frames of every kind and its background page: image frames of
// both kinds, paste frames with their presentations, text frames in several
// fonts, sizes, scales, weights, slants and decorations, turned and written
// vertically, opaque and transparent, of both forms and in two columns.
// 4000 x 6000 document units from (0, 0).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "FrameRecords.h"

namespace fdmviewtest {

inline constexpr int kFramePageWidth = 4000;
inline constexpr int kFramePageHeight = 6000;

struct FramePage {
  std::vector<fdmframetest::Rec> background;
  std::vector<fdmframetest::Rec> figures;
  // The blocks the frames name; the paste frames' presentations start empty
  // and the callback fills them with presentation.
  std::vector<std::unique_ptr<fdmframetest::Block>> blocks;
  std::vector<uint8_t> presentation;
};

// textArea: where a kind-20 frame's text data goes (the page set's text
// block); refresh: the store's refresh of fill bounds.
FramePage MakeFramePage(const FDMPAGESET& set,
                        const std::function<fdmframetest::Rec(fdmframetest::Rec)>& refresh);

// The callback that gives the paste frames of a frame page their
// presentation (its context is the page).
int FramePagePresentation(const uint8_t* record, int page, int index, void* context, int request);

}  // namespace fdmviewtest
