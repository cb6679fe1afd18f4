#pragma once

/// The looks of the endless road's backdrop.
enum class EndlessBiome : int { Desert = 0, City = 1 };

inline constexpr int EndlessBiomeCount = 2;
