/*
 * Turns a mode into a view of a string literal, valid for the whole run.
 */
#include "core/ModeTypes.h"

std::string_view ModeTypesName(ModeTypes mode)
{
    switch (mode) {
    case ModeTypes::standart: return "standart";
    case ModeTypes::bomb: return "bomb";
    case ModeTypes::silhouette: return "silhouette";
    }
    return "";
}
