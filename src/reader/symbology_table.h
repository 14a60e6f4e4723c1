#pragma once

#include <skaldo/result_type.h>
#include <skaldo/symbology.h>

#include <string_view>

namespace skaldo {

/** The engine's result type number of a symbology, as the result parsers take it; kTypeNone when the engine has none.
 */
TQResultType typeFromSymbology(Symbology symbology);

/** Whether an AIM symbology identifier, such as "]d2", announces GS1 data in a code of this symbology. */
bool isGS1Symbology(Symbology symbology, std::string_view symbologyID);

} // namespace skaldo
