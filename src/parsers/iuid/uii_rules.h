#pragma once

#include "parsers/iuid/record.h"

namespace skaldo::iuid {

/**
 * Checks that the record's elements identify an item, and sets its UII. That is either given whole in one element
 * ("concatenated") or constructed of issuing agency, enterprise, part or lot number, and serial number.
 */
void buildUii(IUIDRecord& record);

} // namespace skaldo::iuid
