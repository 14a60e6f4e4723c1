#include <skaldo/version.h>

const double SkaldoVersionNumber = SKALDO_VERSION_NUMBER;
const char SkaldoVersionString[] = SKALDO_VERSION_STRING;
