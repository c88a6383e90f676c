// The settings records of codes 11 to 30 that the core exchanges with the
// component through the document access object: each moves one record
// between the core and a program-wide setting group of the component (the
// application's settings and its shared attribute objects).
//
// The interior records move the application's shared interior: 13 its
// four words, 15 its pattern, 16 its gradation, 17 its pattern's user
// pattern. The slide setup template (27) takes the settings the template
// holds (SlideSetupTemplateRecord).
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/SettingsRecordExchange.h"
#include "shared/SettingsBlocks.h"

class CDravControlApp;
class CGradation;

enum class SettingsRecordResult { kDone, kNoObject, kNotARecord };

// Whether code names a record that moves in the direction.
bool IsSettingsRecordCode(int code, SettingsRecordExchange::Direction direction);
// Exchanges the record of code in the direction; kNotARecord for a code
// outside 11 to 30 and for a get of a set-only code (11, 27).
SettingsRecordResult ExchangeSettingsRecord(CDravControlApp& app, int code, uint8_t* record,
                                            SettingsRecordExchange::Direction direction);

// The scroll steps the auto-scroll ratio codes stand for; the settings
// record and the document's AutoScrollRatio member carry the code.
struct AutoScrollStep {
  int16_t code;
  int16_t step;
};
inline constexpr AutoScrollStep kAutoScrollSteps[] = {{1, 20}, {2, 10}, {3, 5}};
inline constexpr AutoScrollStep kDefaultAutoScrollStep = kAutoScrollSteps[1];

// The auto-scroll ratio as the record codes it: 1 for 20, 3 for 5, 2 for
// the rest (stored as 10).
int32_t AutoScrollRatioFromRecord(int32_t coded);
int32_t AutoScrollRatioToRecord(int32_t stored);

// Record 16, the gradation: border and centre colours (i32 at 0 and 4),
// centre x and y, type and slant (u16 at 8 to 14), the count word at 16
// and from byte 20 the transition colours as pairs {i32 position, i32
// colour} in list order.
// Set replaces the gradation's transition colours with the record's pairs:
// a pair whose position the list already holds is passed over (the first
// colour stays), and the pairs after the list is full (99 colours) are not
// read. On get the caller gives the capacity of its list in the count
// word: get writes at most that many pairs and leaves the number written
// there, so the caller's fixed-size record is never overrun.
inline constexpr size_t kGradationRecordHeadBytes = shared::settings::GradationBlock::kHeadBytes;
inline constexpr size_t kGradationPairBytes = shared::settings::GradationBlock::kItemBytes;
void ExchangeGradationRecord(SettingsRecordExchange& x, CGradation& gradation);
