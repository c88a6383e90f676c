// Opening a closed figure at one of its vertices, the one rule the closed
// polyline and the closed Bezier curve follow for their vertex lists and
// per-vertex bytes.
//
// A closed figure's vertex list ends with a repeat of its first vertex.
// Opened at vertex start, the list runs from start to the vertex before the
// repeat, then from the first vertex round to start again, so that it
// starts and ends at start. The repeat is left out and the old first vertex
// stands for that point with its own entry: its per-vertex byte (its mark,
// and on a curve its node type) is kept. Taking the list from start to the
// end and then on from vertex 1 would give the same points but hand that
// point the repeat's byte, losing the first vertex's mark.
#pragma once

#include <cstddef>
#include <vector>

// list holds the closed figure's entries, the repeat last; start lies
// before the repeat.
template <typename T>
std::vector<T> OpenClosedListAt(const std::vector<T>& list, size_t start) {
  std::vector<T> out(list.begin() + static_cast<std::ptrdiff_t>(start), list.end() - 1);
  out.insert(out.end(), list.begin(), list.begin() + static_cast<std::ptrdiff_t>(start) + 1);
  return out;
}
