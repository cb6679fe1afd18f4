/*
 * Holds an Upper by value, so its include points upward.
 */
#pragma once

#include "upper/Upper.h"

struct Lower {
    Upper above;
};
