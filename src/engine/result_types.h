#pragma once

#include <skaldo/engine.h>

namespace skaldo {

/** The family that reads a TQResultType; kCodeMaskNone for any other number. */
TQCodeMask TQR_getMaskFromType(int type);

} // namespace skaldo
