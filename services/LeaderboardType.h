/*
 * Values double as tab indexes and swipe steps, so they must stay consecutive from 0.
 */
#pragma once

enum class LeaderboardType { TODAY = 0, YESTERDAY = 1, ALL_TIME = 2 };
