/** Checks of the form of single values. Each reports the first fault to the record. The values are not empty. */
#pragma once

#include "parsers/iuid/record.h"

#include <string_view>

namespace skaldo::iuid {

constexpr std::size_t kCageLength = 5;

/** An electronic serial number: 8 hexadecimal or 11 decimal digits that begin with a manufacturer code. */
void checkEsn(IUIDRecord& record, std::string_view value);

void checkVin(IUIDRecord& record, std::string_view value);

/** The issuing agency code that a complete UII begins with. */
void checkUiiAgency(IUIDRecord& record, std::string_view value);

/** The issuing agency code that the enterprise identifier of another agency begins with. */
void checkEnterpriseAgency(IUIDRecord& record, std::string_view value);

void checkCage(IUIDRecord& record, std::string_view value);

void checkCompanyPrefix(IUIDRecord& record, std::string_view value);

void checkDuns(IUIDRecord& record, std::string_view value);

void checkDodaac(IUIDRecord& record, std::string_view value);

void checkGtin(IUIDRecord& record, std::string_view value);

} // namespace skaldo::iuid
