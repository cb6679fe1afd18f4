/*
 * A plain named value that depends on no other layer.
 */
#pragma once

#include <string>

struct Lower {
    std::string name;
};
