/** One well-formed message of each kind. The people and products are made up. */
#pragma once

#include <string_view>

namespace skaldo::test {

// GS, written \035, ends the lot number because its length varies; 01, 17 and 3103 have fixed
// lengths. An octal escape takes at most three digits, so the 21 after it stays text.
constexpr std::string_view kGs1Sample = "]d20112345678901231172512313103001234"
                                        "10LOT7\03521SN99";

constexpr std::string_view kIuidSample = "[)>\03606\03517V1A2B3\0351PPN7\035S99\036\004";

constexpr std::string_view kIsbtSample = "=+05011=A99991234567800=%5100=<E0001V00&>0210401830&$0101000100450000";

// The header is 41 characters long and places DL at 41 with length 202, and ZC at 41 + 202 = 243
// with length 14. Changing the length of an element means updating these numbers.
constexpr std::string_view kAamvaSample = "@\n\036\rANSI 636014080102DL00410202ZC02430014"
                                          "DLDCAC\nDCBNONE\nDCDNONE\nDBA01022030\nDCSSMITH\nDACJOHN\nDADQ\n"
                                          "DBD03042022\nDBB05061985\nDBC1\nDAYBRO\nDAU069 in\nDAG1 MAIN ST\n"
                                          "DAIANYTOWN\nDAJCA\nDAK900010000  \nDAQD1234567\nDCF0123456789\nDCGUSA\n"
                                          "DDEN\nDDFN\nDDGN\nDCUJR\r"
                                          "ZCZCAGRN\nZCB\n\r";

constexpr std::string_view kHibcSample = "+A123ABC1/$$8053251231LOT7/$+SER1X";

constexpr std::string_view kScmSample = "[)>\03601\03596152382802\035840\035001\0351Z00004951\035UPSN\03506X610\035159"
                                        "\0351234567\0351/1\03512\035Y\035634 ALPHA DR\035NEWARK\035NJ\036\004";

} // namespace skaldo::test
