// Toolbar layout: one line, or wrapped rows or columns of groups, and the
// separator lines of flat toolbars.
#include <algorithm>

#include "ToolbarWindow.h"

namespace core::toolbar {

namespace {

// One item's place in a layout, along and across the line direction.
struct Placed {
  int along = 0;
  int cross = 0;
  int length = 0;
  int thickness = 0;
  int line = 0;
};

struct Plan {
  std::vector<Placed> placed;
  std::vector<int> lineCross;  // thickness of each line
  std::vector<int> lineStart;  // cross position of each line
  int length = 0;              // longest line
  int crossTotal = 0;
};

class Planner {
 public:
  Planner(const ToolbarWindow& bar, bool horizontal) : bar_(bar), horizontal_(horizontal) {
    const int n = bar.Count();
    len_.resize(n);
    thick_.resize(n);
    for (int i = 0; i < n; ++i) {
      const ToolbarItem& item = *bar.ItemAt(i);
      SIZE automatic = bar.AutoSize(item);
      const int w = (item.layoutFlags & kTblFixedWidth) ? item.Width() : automatic.cx;
      const int h = (item.layoutFlags & kTblFixedHeight) ? item.Height() : automatic.cy;
      len_[i] = horizontal ? w : h;
      thick_[i] = horizontal ? h : w;
    }
    sp_ = horizontal ? bar.SpacingH() : bar.SpacingV();
    gap_ = horizontal ? bar.GroupGapH() : bar.GroupGapV();
    crossGap_ = horizontal ? bar.GroupGapV() : bar.GroupGapH();
  }

  bool Spaced(int i) const {
    return (bar_.ItemAt(i)->layoutFlags &
            (horizontal_ ? kTblSpaceHorizontal : kTblSpaceVertical)) != 0;
  }
  bool GroupStart(int i) const { return (bar_.ItemAt(i)->layoutFlags & kTblGroupStart) != 0; }
  int Count() const { return static_cast<int>(len_.size()); }

  Plan SingleLine() const {
    Plan plan;
    plan.placed.resize(Count());
    int pos = 0, cross = 0, end = 0;
    for (int i = 0; i < Count(); ++i) {
      if (i > 0) {
        if (GroupStart(i)) pos += gap_;
        if (Spaced(i)) pos += sp_;
      }
      plan.placed[i] = Placed{pos, 0, len_[i], thick_[i], 0};
      pos += len_[i];
      end = pos;
      if (Spaced(i)) pos += sp_;
      cross = std::max(cross, thick_[i]);
    }
    plan.lineCross = {cross};
    plan.lineStart = {0};
    plan.length = end;
    plan.crossTotal = cross;
    return plan;
  }

  // Groups: [first, last) index ranges.
  std::vector<std::pair<int, int>> Groups() const {
    std::vector<std::pair<int, int>> groups;
    for (int i = 0; i < Count(); ++i) {
      if (i == 0 || GroupStart(i))
        groups.push_back({i, i + 1});
      else
        groups.back().second = i + 1;
    }
    return groups;
  }

  int GroupLength(std::pair<int, int> g) const {
    int total = 0;
    for (int i = g.first; i < g.second; ++i) total += len_[i] + (Spaced(i) ? 2 * sp_ : 0);
    return total;
  }

  Plan Wrapped(int lineLength) const {
    Plan plan;
    plan.placed.resize(Count());
    for (int i = 0; i < Count(); ++i) lineLength = std::max(lineLength, len_[i]);
    int pos = 0, lineEnd = 0, line = 0, lineThick = 0;
    bool empty = true;
    auto newLine = [&] {
      plan.lineCross.push_back(lineThick);
      plan.length = std::max(plan.length, lineEnd);
      ++line;
      pos = 0;
      lineEnd = 0;
      lineThick = 0;
      empty = true;
    };
    auto place = [&](int i, bool groupFirst) {
      if (!empty) {
        if (groupFirst) pos += gap_;
        if (Spaced(i)) pos += sp_;
      }
      plan.placed[i] = Placed{pos, 0, len_[i], thick_[i], line};
      pos += len_[i];
      lineEnd = pos;
      if (Spaced(i)) pos += sp_;
      lineThick = std::max(lineThick, thick_[i]);
      empty = false;
    };
    for (auto g : Groups()) {
      auto fitLength = [&](bool onEmpty) {
        int length = GroupLength(g);
        if (Spaced(g.second - 1)) length -= sp_;
        if (onEmpty && Spaced(g.first)) length -= sp_;
        return length;
      };
      if (!empty && lineEnd + gap_ + (Spaced(g.first) ? sp_ : 0) + fitLength(true) > lineLength) {
        newLine();
      }
      if (empty && fitLength(true) > lineLength) {
        // Broken item by item; its parts follow each other without a gap.
        for (int i = g.first; i < g.second; ++i) {
          const int lead = empty ? 0 : (Spaced(i) ? sp_ : 0);
          if (!empty && pos + lead + len_[i] > lineLength) newLine();
          place(i, i == g.first);
        }
        continue;
      }
      for (int i = g.first; i < g.second; ++i) place(i, i == g.first);
    }
    plan.lineCross.push_back(lineThick);
    plan.length = std::max(plan.length, lineEnd);
    int crossPos = 0;
    for (size_t l = 0; l < plan.lineCross.size(); ++l) {
      if (l > 0) crossPos += crossGap_;
      plan.lineStart.push_back(crossPos);
      crossPos += plan.lineCross[l];
    }
    plan.crossTotal = crossPos;
    return plan;
  }

  // The line length whose layout is at most target across, searched from
  // the longest group upward.
  Plan Fit(int target) const {
    int maxCross = 0, lineLength = 0;
    for (auto g : Groups()) {
      int length = GroupLength(g);
      if (Spaced(g.second - 1)) length -= sp_;
      if (Spaced(g.first)) length -= sp_;
      lineLength = std::max(lineLength, length);
      for (int i = g.first; i < g.second; ++i) maxCross = std::max(maxCross, thick_[i]);
    }
    target = std::max(target, maxCross);
    Plan plan = Wrapped(lineLength);
    if (plan.crossTotal < target) {
      // Shorter lines, step by step: each group as long as the line whose
      // longest item is shorter is broken with one pixel less, and the
      // longest group after that is the next line length.
      std::vector<int> groupLength;
      for (auto g : Groups()) {
        int length = GroupLength(g);
        if (Spaced(g.second - 1)) length -= sp_;
        if (Spaced(g.first)) length -= sp_;
        groupLength.push_back(length);
      }
      for (;;) {
        auto groups = Groups();
        for (size_t k = 0; k < groups.size(); ++k) {
          int longest = 0;
          for (int i = groups[k].first; i < groups[k].second; ++i)
            longest = std::max(longest, len_[i]);
          if (groupLength[k] >= lineLength && longest < lineLength) {
            groupLength[k] = BrokenLength(groups[k], lineLength - 1);
          }
        }
        const int next = *std::max_element(groupLength.begin(), groupLength.end());
        if (next == lineLength) break;
        Plan shorter = Wrapped(next);
        if (shorter.crossTotal > target) break;
        plan = shorter;
        lineLength = next;
      }
      return plan;
    }
    while (plan.crossTotal > target && plan.lineCross.size() > 1) {
      // The smallest length at which some line takes the group that now
      // starts the next line.
      int best = -1;
      for (int i = 1; i < Count(); ++i) {
        if (plan.placed[i].line == plan.placed[i - 1].line) continue;
        auto groups = Groups();
        auto g = *std::find_if(groups.begin(), groups.end(),
                               [&](auto r) { return r.first <= i && i < r.second; });
        int prevEnd = plan.placed[i - 1].along + plan.placed[i - 1].length;
        int length = GroupLength({i, g.second});
        if (Spaced(g.second - 1)) length -= sp_;
        int need = prevEnd + (g.first == i ? gap_ : 0) + length;
        if (best < 0 || need < best) best = need;
      }
      if (best <= lineLength) break;
      lineLength = best;
      plan = Wrapped(lineLength);
    }
    return plan;
  }

  // The longest piece of a group broken item by item into lines of length.
  int BrokenLength(std::pair<int, int> g, int length) const {
    int pos = 0, longest = 0;
    bool empty = true;
    for (int i = g.first; i < g.second; ++i) {
      const int lead = empty ? 0 : (Spaced(i) ? sp_ : 0);
      if (!empty && pos + lead + len_[i] > length) {
        pos = 0;
        empty = true;
      }
      pos += (empty ? 0 : (Spaced(i) ? sp_ : 0)) + len_[i];
      longest = std::max(longest, pos);
      if (Spaced(i)) pos += sp_;
      empty = false;
    }
    return longest;
  }

  int crossGap() const { return crossGap_; }
  int gap() const { return gap_; }
  int sp() const { return sp_; }

 private:
  const ToolbarWindow& bar_;
  bool horizontal_;
  std::vector<int> len_, thick_;
  int sp_ = 0, gap_ = 0, crossGap_ = 0;
};

}  // namespace

bool ToolbarWindow::Layout(ToolbarLayoutRequest& request) {
  if (Count() == 0) {
    request.width = buttonCx;
    request.height = buttonCy;
    return true;
  }
  const uint16_t flags = request.flags;
  bool lineHorizontal;
  Plan plan;
  if (flags & (kTblayHorizontalLine | kTblayVerticalLine)) {
    lineHorizontal = (flags & kTblayHorizontalLine) != 0;
    plan = Planner(*this, lineHorizontal).SingleLine();
  } else {
    lineHorizontal = !(flags & kTblayColumns);
    Planner planner(*this, lineHorizontal);
    const bool extentIsLine = ((flags & kTblayExtentAcross) != 0) == ((flags & kTblayColumns) != 0);
    plan = extentIsLine ? planner.Wrapped(request.extent) : planner.Fit(request.extent);
  }
  // Items lower (narrower) than their line are centred across it in rows.
  std::vector<RECT> rects(Count());
  for (int i = 0; i < Count(); ++i) {
    const Placed& p = plan.placed[i];
    int cross = plan.lineStart.empty() ? 0 : plan.lineStart[p.line];
    if (lineHorizontal) cross += (plan.lineCross[p.line] - p.thickness) / 2;
    rects[i] = lineHorizontal ? RECT{p.along, cross, p.along + p.length, cross + p.thickness}
                              : RECT{cross, p.along, cross + p.thickness, p.along + p.length};
  }
  request.width = lineHorizontal ? plan.length : plan.crossTotal;
  request.height = lineHorizontal ? plan.crossTotal : plan.length;
  if (!(flags & kTblayApply)) return true;
  bool changed = false;
  for (int i = 0; i < Count(); ++i) changed |= items[i]->SetRect(rects[i]);
  horizontal = lineHorizontal ? 1 : 0;
  ComputeSeparators();
  if (changed) InvalidateRect(window, nullptr, TRUE);
  return true;
}

void ToolbarWindow::ComputeSeparators() {
  for (auto& item : items) std::fill(std::begin(item->separator), std::end(item->separator), 0);
  if (!(style & kTbsFlat) || Count() == 0) return;
  const bool rows = horizontal != 0;
  const int sp = rows ? SpacingH() : SpacingV();
  const int crossGap = rows ? GroupGapV() : GroupGapH();
  // Lines from the placed rectangles.
  std::vector<int> lineOf(Count(), 0);
  for (int i = 1; i < Count(); ++i) {
    const RECT& prev = items[i - 1]->rect;
    const RECT& r = items[i]->rect;
    const bool newLine = rows ? r.top >= prev.bottom : r.left >= prev.right;
    lineOf[i] = lineOf[i - 1] + (newLine ? 1 : 0);
  }
  int length = 0;
  for (auto& item : items)
    length = std::max<int>(length, rows ? item->rect.right : item->rect.bottom);
  auto lineSpan = [&](int line, int* from, int* to) {
    *from = INT32_MAX;
    *to = INT32_MIN;
    for (int i = 0; i < Count(); ++i) {
      if (lineOf[i] != line) continue;
      const RECT& r = items[i]->rect;
      *from = std::min<int>(*from, rows ? r.top : r.left);
      *to = std::max<int>(*to, rows ? r.bottom : r.right);
    }
  };
  for (int i = 1; i < Count(); ++i) {
    ToolbarItem& item = *items[i];
    if (!(item.layoutFlags & kTblGroupStart)) continue;
    const uint16_t spaceBit = rows ? kTblSpaceHorizontal : kTblSpaceVertical;
    int from, to;
    lineSpan(lineOf[i], &from, &to);
    if (lineOf[i] == lineOf[i - 1]) {
      const ToolbarItem& prev = *items[i - 1];
      const int gapStart =
          (rows ? prev.rect.right : prev.rect.bottom) + ((prev.layoutFlags & spaceBit) ? sp : 0);
      const int gapEnd =
          (rows ? item.rect.left : item.rect.top) - ((item.layoutFlags & spaceBit) ? sp : 0);
      const int at = (gapStart + gapEnd) / 2 - 1;
      if (rows) {
        item.separator[0] = item.separator[2] = static_cast<int16_t>(at);
        item.separator[1] = static_cast<int16_t>(from);
        item.separator[3] = static_cast<int16_t>(to);
      } else {
        item.separator[1] = item.separator[3] = static_cast<int16_t>(at);
        item.separator[0] = static_cast<int16_t>(from);
        item.separator[2] = static_cast<int16_t>(to);
      }
    } else if (style & kTbsWrapSeparators) {
      const int at = from - ((crossGap + 1) / 2 + 1);
      if (rows) {
        item.separator[1] = item.separator[3] = static_cast<int16_t>(at);
        item.separator[0] = 0;
        item.separator[2] = static_cast<int16_t>(length);
      } else {
        item.separator[0] = item.separator[2] = static_cast<int16_t>(at);
        item.separator[1] = 0;
        item.separator[3] = static_cast<int16_t>(length);
      }
    }
  }
}

void ToolbarWindow::PlaceNewItem(ToolbarItem& item, int position) {
  SIZE size = AutoSize(item);
  int x = 0, y = 0;
  const ToolbarItem* neighbour =
      position < Count() ? items[position].get() : (Count() > 0 ? items.back().get() : nullptr);
  if (neighbour) {
    const bool after = position >= Count();
    const bool group = (item.layoutFlags & kTblGroupStart) != 0;
    if (horizontal) {
      x = after ? neighbour->rect.right + (group ? GroupGapH() : 0) : neighbour->rect.left;
      y = neighbour->rect.top;
    } else {
      x = neighbour->rect.left;
      y = after ? neighbour->rect.bottom + (group ? GroupGapV() : 0) : neighbour->rect.top;
    }
  }
  item.SetRect(RECT{x, y, x + size.cx, y + size.cy});
}

}  // namespace core::toolbar
