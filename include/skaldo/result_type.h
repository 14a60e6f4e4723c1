/**
 * The numbers by which the engine and the result parsers name symbologies. This header compiles as C and as C++.
 *
 * Threads: any. Ownership: values. Errors: none.
 */
#pragma once

/** What a symbol was read as. */
typedef enum TQResultType {
    kTypeNone = 0,
    kTypeDataMatrix = 1,
    kTypeCode39 = 2,
    kTypeDataBar14 = 3,
    kTypeDataBarStacked = 4,
    kTypeDataBarLimited = 5,
    kTypeDataBarExpanded = 6,
    kTypeEan13 = 7,
    kTypeEan8 = 8,
    kTypeUpcA = 9,
    kTypeUpcE = 10,
    kTypeCode128 = 11,
    kTypePDF417 = 12,
    kTypeQR = 13,
    kTypeAztec = 14,
    kTypeCode25Interleaved = 15,
    kTypeCode25Standard = 16,
    kTypeCode93 = 17,
    kTypeCodabar = 18,
    kTypeDotCode = 19,
    kTypeCode128GS1 = 20,
    kTypeItf14 = 21,
    kTypeCode11 = 22,
    kTypeMSI = 23,
    kTypeCode25Iata = 24,
    kTypeCode25Matrix = 25,
    kTypeCode25Coop = 26,
    kTypeCode25Inverted = 27,
    kTypeMicroQR = 28,
    kTypeMaxiCode = 29,
    kTypePostnet = 30,
    kTypePlanet = 31,
    kTypeIntelligentMail = 32,
    kTypeRoyalMail = 33,
    kTypeMicroPDF417 = 34,
    kTypeCode32 = 35,
    kTypeAustraliaPost = 36,
    kTypeTelepen = 37,
} TQResultType;
