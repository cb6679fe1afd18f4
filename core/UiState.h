#pragma once

/// What the player is looking at.
enum class UiState { Null = 0, LevelSelection = 1, Garage = 2, InGame = 3 };
