/*
 * An empty type without includes, complete enough to be a member.
 */
#pragma once

struct Upper {};
