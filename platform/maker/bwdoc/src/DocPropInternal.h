// What the library's own files share.
#pragma once

#include "bwdoc/DocProp.h"
