// The settings records of codes 11 to 30 that the core exchanges with the
// component through the document access object: each moves one record
// between the core and a program-wide setting group of the component (the
// application's settings and its shared attribute objects).
//
// Records the component cannot serve yet answer kNoObject and move
// nothing: the interior records (13 interior, 15 pattern, 16 gradation,
// 17 user pattern) until the application keeps a shared interior, and the
// slide setup template (27) until it keeps one. The gradation record's
// layout is served by ExchangeGradationRecord for that interior.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "SettingsRecordExchange.h"

class CDravControlApp;

enum class SettingsRecordResult { kDone, kNoObject, kNotARecord };

// Whether code names a record that moves in the direction.
bool IsSettingsRecordCode(int code, SettingsRecordExchange::Direction direction);
// Exchanges the record of code in the direction; kNotARecord for a code
// outside 11 to 30 and for a get of a set-only code (11, 27).
SettingsRecordResult ExchangeSettingsRecord(CDravControlApp& app, int code, uint8_t* record,
                                            SettingsRecordExchange::Direction direction);

// The auto-scroll ratio as the record codes it: 1 for 20, 3 for 5, 2 for
// the rest (stored as 10).
int32_t AutoScrollRatioFromRecord(int32_t coded);
int32_t AutoScrollRatioToRecord(int32_t stored);

// The gradation of an interior as record 16 carries it: border and centre
// colours, centre, type and slant, and the transition colours in order.
struct GradationSettings {
  int32_t borderColor = 0;
  int32_t centerColor = 0;
  uint16_t centerX = 0;
  uint16_t centerY = 0;
  uint16_t gradationType = 0;
  uint16_t slantAngle = 0;
  std::vector<std::pair<int32_t, int32_t>> transitionColors;
};

// Set replaces the transition colours with the record's list. The caller
// gives the capacity of its list in the count word (byte 16) on get: get
// writes at most that many pairs and leaves the number written there, so
// the caller's fixed-size record is never overrun.
inline constexpr size_t kGradationRecordHeadBytes = 20;
inline constexpr size_t kGradationPairBytes = 8;
void ExchangeGradationRecord(SettingsRecordExchange& x, GradationSettings& gradation);
