#pragma once

#include <string_view>

namespace skaldo::aamva {

/** The state or province of an issuer identification number, or "Unknown". */
std::string_view jurisdictionName(int issuer);

} // namespace skaldo::aamva
