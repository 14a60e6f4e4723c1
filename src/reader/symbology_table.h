#pragma once

#include <skaldo/symbology.h>

#include <string_view>

namespace skaldo {

/** The engine's result type number of a symbology, as the result parsers take it; 0 when the engine has none. */
int typeFromSymbology(Symbology symbology);

/** Whether an AIM symbology identifier, such as "]d2", announces GS1 data in a code of this symbology. */
bool isGS1Symbology(Symbology symbology, std::string_view symbologyID);

} // namespace skaldo
