/*
 * Turns the issuer number of a header into the name of its jurisdiction by a search through a
 * constant table. It also accepts numbers that were misread because the header lacks the first
 * digit.
 */
#include "parsers/aamva/jurisdictions.h"

namespace skaldo::aamva {
namespace {

// For Alabama, 636033 without its first digit leaves 36033. A reader that still takes six digits
// adds the 0 of a following version such as 01, which gives 360330.
struct Jurisdiction {
    std::string_view name;
    int issuer;
    /** What a header that lacks the number's first digit reads as. */
    int misreadIssuer;
};

// The rows are not sorted by number, so they cannot be searched by halves. No misread number is
// also an issuer number here, and a new row should keep it so, because the first row that matches
// either one wins.
constexpr Jurisdiction kJurisdictions[] = {
    {"Alabama", 636033, 360330},
    {"Alaska", 636059, 360590},
    {"American Samoa", 604427, 44270},
    {"Arizona", 636026, 360260},
    {"Arkansas", 636021, 360210},
    {"British Columbia", 636028, 360280},
    {"California", 636014, 360140},
    {"Coahuila", 636056, 360560},
    {"Colorado", 636020, 360200},
    {"Connecticut", 636006, 360060},
    {"District of Columbia", 636043, 360430},
    {"Delaware", 636011, 360110},
    {"Florida", 636010, 360100},
    {"Georgia", 636055, 360550},
    {"Guam", 636019, 360190},
    {"Hawaii", 636047, 360470},
    {"Hidalgo", 636057, 360570},
    {"Idaho", 636050, 360500},
    {"Illinois", 636035, 360350},
    {"Indiana", 636037, 360370},
    {"Iowa", 636018, 360180},
    {"Kansas", 636022, 360220},
    {"Kentucky", 636046, 360460},
    {"Louisiana", 636007, 360070},
    {"Maine", 636041, 360410},
    {"Manitoba", 636048, 360480},
    {"Maryland", 636003, 360030},
    {"Massachusetts", 636002, 360020},
    {"Michigan", 636032, 360320},
    {"Minnesota", 636038, 360380},
    {"Mississippi", 636051, 360510},
    {"Missouri", 636030, 360300},
    {"Montana", 636008, 360080},
    {"Nebraska", 636054, 360540},
    {"Nevada", 636049, 360490},
    {"New Brunswick", 636017, 360170},
    {"New Hampshire", 636039, 360390},
    {"New Jersey", 636036, 360360},
    {"New Mexico", 636009, 360090},
    {"New York", 636001, 360010},
    {"Newfoundland", 636016, 360160},
    {"North Carolina", 636004, 360040},
    {"North Dakota", 636034, 360340},
    {"Nova Scotia", 636013, 360130},
    {"Ohio", 636023, 360230},
    {"Oklahoma", 636058, 360580},
    {"Ontario", 636012, 360120},
    {"Oregon", 636029, 360290},
    {"Pennsylvania", 636025, 360250},
    {"Prince Edward Island", 604426, 344260},
    {"Quebec", 604428, 344280},
    {"Rhode Island", 636052, 360520},
    {"Saskatchewan", 636044, 360440},
    {"South Carolina", 636005, 360050},
    {"South Dakota", 636042, 360420},
    {"Tennessee", 636053, 360530},
    {"State Dept (USA)", 636027, 360270},
    {"Texas", 636015, 360150},
    {"US Virgin Islands", 636062, 360620},
    {"Utah", 636040, 360400},
    {"Vermont", 636024, 360240},
    {"Virginia", 636000, 360000},
    {"Washington", 636045, 360450},
    {"West Virginia", 636061, 360610},
    {"Wisconsin", 636031, 360310},
    {"Wyoming", 636060, 360600},
    {"Yukon", 604429, 344290},
};

// One header form has an issuer number of five digits: Arizona's, without its first.
constexpr int kShortArizona = 36026;
// Must be the issuer number in Arizona's row, where the search then finds it.
constexpr int kArizona = 636026;

} // namespace

// The five digits of the short form are replaced first, since no row holds them. A number that is
// in no row, 0 included, gives "Unknown". The names are literals, so the returned view stays
// valid.
std::string_view jurisdictionName(int issuer)
{
    if (issuer == kShortArizona)
        issuer = kArizona;
    for (const Jurisdiction& row : kJurisdictions) {
        if (row.issuer == issuer || row.misreadIssuer == issuer)
            return row.name;
    }
    return "Unknown";
}

} // namespace skaldo::aamva
