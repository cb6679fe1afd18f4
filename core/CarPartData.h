#pragma once

#include "core/Car.h"
#include "core/CarPart.h"
#include "engine/scene/Fields.h"

/// Which part an item id stands for.
struct CarPartData {
    static void Describe(engine::Fields<CarPartData>& f) {
        f("Car", &CarPartData::Car);
        f("CarPart", &CarPartData::CarPart);
        f("Index", &CarPartData::Index);
    }

    ::Car Car = ::Car::Camaro;
    ::CarPart CarPart = ::CarPart::Engine;
    /// Position within the car's category; 0 is the stock part.
    int Index = 0;

    bool operator==(const CarPartData&) const = default;
};
