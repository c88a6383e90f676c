/*
 * Both functions ignore their arguments, store nothing and answer 1.
 */
#include "FigureStoreSeams.h"

int SetStoreViewPattern(HFDM, int, int) { return 1; }

int SetStoreDrawCallback(HFDM, StoreDrawCallback, void*) { return 1; }
