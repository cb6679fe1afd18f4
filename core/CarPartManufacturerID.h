#pragma once

/// The maker shown with a part.
enum class CarPartManufacturerID : int {
    None = 0,
    Basic = 1,
    Vintage = 2,
    Oldie = 3,
    CoolItalian = 4,
    AutoRendal = 5,
    RetroFuturistic = 6,
};
