#pragma once

/// The platforms the game is built for.
enum class Platform : int { Android = 0, iOS = 1, PC = 2 };
