// The library's own whole-content access to an element, which the figure
// forms use; the transfer limit of the test facilities does not apply.
#pragma once

#include <cstdint>
#include <vector>

#include "bwvda/VdaData.h"

// False for a dead element.
bool VdaGetElementContent(HVDAELEM element, std::vector<uint8_t>* content);
bool VdaSetElementContent(HVDAELEM element, std::vector<uint8_t> content);
