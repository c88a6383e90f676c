// The window layout of a native document, the storage "FigureWindow"
// ("FigWindow" in generations 1 to 3): the stream "Split" ("SplitMng"
// before generation 4), a big-endian count and the view's split records
// (36 bytes each), and the stream "Pane", a count and one view-state record
// per pane (200 bytes; 120 in generation 1).
//
// The panes and split managers are those of the normal layout: a view that
// shows another layout writes its normal list and reads into it, and keeps
// showing what it showed.
//
// A file asks for panes by a 32-bit count: the reader makes at most
// kMostLayoutPanes panes and fails on a larger count instead of making
// panes until memory runs out.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

class CDravView;
struct DocumentTransferOptions;

inline constexpr char16_t kFigureWindowStorage[] = u"FigureWindow";
inline constexpr char16_t kOlderFigureWindowStorage[] = u"FigWindow";
inline constexpr char16_t kSplitStream[] = u"Split";
inline constexpr char16_t kOlderSplitStream[] = u"SplitMng";
inline constexpr char16_t kPaneStream[] = u"Pane";
inline constexpr uint32_t kMostLayoutPanes = 64;

// 1 on success, 0 when a record cannot be written.
int WriteWindowLayout(CDravView& view, const DocumentTransferOptions& options, VdaHandle storage);
// 1 on success or when the storage lacks a stream; 0 when a stream is too
// short, a record cannot be read or the pane count passes what a view holds.
int ReadWindowLayout(CDravView& view, VdaHandle storage, int generation);

// The split-state word of the control record: 0 unsplit (or no view), 1
// split side by side, 2 split one above the other.
int16_t ViewSplitState(const CDravView* view);
// Gives the view the split direction of a loaded split-state word; whether
// the view is split at all comes from the split records already read, so 0
// changes nothing.
void ApplySplitState(CDravView& view, int32_t state);
