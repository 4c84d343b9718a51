/*
 * Works on the raw number: 0 gives "B", 100 gives "A", and 7 gives "7".
 */
#include "core/CohortTypes.h"

std::string CohortTypesName(int value)
{
    switch (value) {
    case static_cast<int>(CohortTypes::B): return "B";
    case static_cast<int>(CohortTypes::C): return "C";
    case static_cast<int>(CohortTypes::A): return "A";
    default: return std::to_string(value);
    }
}
