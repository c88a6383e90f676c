// A page of figures of every kind the views draw, with their attributes:
// dots of each style and size, line styles, user styles and weights,
// arrowheads, ellipses, arcs and slants, polylines, free and Bezier curves,
// stock and user patterns, transparency, fill styles, gradations of each
// shape with transitions and an old code, a group with a hidden part and a
// reference figure. 4000 x 6400 document units from (0, 0).
#pragma once

#include <functional>
#include <vector>

#include "ViewTestSupport.h"

namespace fdmviewtest {

inline constexpr int kSamplePageWidth = 4000;
inline constexpr int kSamplePageHeight = 6400;

struct SamplePage {
  Rec source{0, 0};  // the group the reference figure shows (slot 0, figure 0)
  std::vector<Rec> figures;
};

// refresh: the store's refresh of fill and group bounds.
SamplePage MakeSamplePage(const std::function<Rec(Rec)>& refresh);

}  // namespace fdmviewtest
