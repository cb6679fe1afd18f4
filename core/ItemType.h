#pragma once

/// What an item id stands for.
enum class ItemType : int { Car = 0, CarPart = 1 };
