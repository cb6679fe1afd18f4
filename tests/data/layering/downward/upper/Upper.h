/*
 * Holds a Lower by value, so its include points downward.
 */
#pragma once

#include "lower/Lower.h"

struct Upper {
    Lower below;
};
