// The command layer's attribute synchronisers: after the component reports
// changed attributes, the toolbox items and the open attribute palette
// (dialog 224) are brought in line with the selection (count: the number
// of selected figures, 0 for the current attributes).
//
// The attribute palette's refreshes are passed to the palette while it is
// open.
// Not built yet: waits for the command layer's toolbox items, which the
// synchronisers fill; until then they do nothing.
#pragma once

#include <cstdint>

namespace core {

void SyncBorderAttributes(int32_t count);
void SyncBorderFocusColor(int32_t count);
void SyncUserLineStyles(int32_t count);
void SyncLineWidth(int32_t count);
void SyncArrowStyle(int32_t count);
// kind: 0 by the selection, 2 the change interior, 10 search, 11 replace.
void SyncInteriorPattern(int32_t kind);
void SyncInteriorGradation(int32_t count);
void SyncDotAppearance(int32_t count);
void SyncDotFocusColor(int32_t count);
void SyncDotWeight(int32_t count);
void SyncDotStyle(int32_t count);

// Only while the attribute palette is open: its page group (1, 2, 4 or 8),
// or its interior page, is refreshed.
void RefreshAttributeDialog(int group);
void RefreshInteriorDialog();

}  // namespace core
