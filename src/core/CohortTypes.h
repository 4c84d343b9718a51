#pragma once

#include <string>

// A = outside the test (base values apply); B and C read the _B and _C variants.
enum class CohortTypes
{
    B = 0,
    C = 1,
    A = 100,
};

// "B", "C", "A"; a value without a name prints as its number.
std::string CohortTypesName(int value);
