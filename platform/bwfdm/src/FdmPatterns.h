// The tiles of the stock fill patterns.
#pragma once

#include <cstdint>

namespace fdm {

inline constexpr int kSolidFillPattern = 1;    // the fill colour everywhere
inline constexpr int kSolidSecondPattern = 2;  // the second colour everywhere
inline constexpr int kFirstTilePattern = 3;
inline constexpr int kLastTilePattern = 90;
inline constexpr int kStockTileSize = 8;

// The 8 rows of stock pattern 3 to 90, bit 7 the leftmost dot, a set dot
// painted in the fill colour; null for other numbers.
const uint8_t* StockPatternRows(int pattern);

}  // namespace fdm
