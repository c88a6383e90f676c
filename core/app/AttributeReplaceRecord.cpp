/*
 * Routes each field index to its slot in the typed arrays and exchanges it there in the direction
 * asked; an index outside 1 to 18 does nothing.
 */
#include "AttributeReplaceRecord.h"

namespace core {

void AttributeReplaceRecord::ExchangeField(uint16_t index, uint16_t type, int direction) {
  if (index >= 1 && index <= 8) {
    ExchangeShort(index, &shorts[index - 1], type, direction);
  } else if (index == 9 || index == 10) {
    ExchangeScaled(index, &decimals[index - 9], type, direction);
  } else if (index == 11 || index == 12) {
    ExchangeLong(index, &longs[index - 11], type, direction);
  } else if (index >= 13 && index <= 16) {
    // These continue after field 8: 13 goes to slot 8 and 16 to slot 11, the last of the twelve.
    ExchangeShort(index, &shorts[index - 5], type, direction);
  } else if (index == 17 || index == 18) {
    ExchangeText(index, &texts[index - 17], type, direction);
  }
}

}  // namespace core
