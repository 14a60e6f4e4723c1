#include "parsers/aamva/element_definitions.h"

namespace skaldo::aamva {
namespace {

using enum CharacterType;

constexpr ElementDefinition kTitleMandatory[] = {
    {"TAC", fixed(2), AN, "Titling jurisdiction", "The state or province that issued the title."},
    {"TAA", fixed(17), AN, "Title number", "The number that identifies the title."},
    {"TAV", fixed(8), N, "Title issue date", "The date on which the title was issued."},
    {"VAL", fixed(4), AN, "Vehicle model year", "The vehicle's model year."},
    {"VAK", fixed(4), AN, "Vehicle make", "A code for the vehicle's manufacturer."},
    {"VAD", fixed(17), AN, "Vehicle identification number (VIN)", "The number that the manufacturer gave the vehicle."},
    {"TAF", fixed(12), AN, "Odometer reading-mileage", "The odometer's reading in miles."},
    {"TAU", fixed(8), N, "Vehicle purchase date", "The date on which the owner bought the vehicle."},
    {"NAA", upTo(40), ANS, "Family name", "The owner's family name."},
    {"NAE", upTo(80), ANS, "Given name", "The owner's given names."},
    {"NAR", upTo(35), AN, "Address-street", "The street of the holder's address."},
    {"NAT", upTo(20), AN, "Address-city", "The city of the holder's address."},
    {"NAU", fixed(2), A, "Address-jurisdiction code", "The state or province of the holder's address."},
    {"NAV", upTo(11), AN, "Address-zip code", "The postal code of the holder's address."},
    {"TAG", fixed(1), AN, "Odometer disclosure", "A code for how far the odometer's reading can be trusted."},
};

constexpr ElementDefinition kTitleOptional[] = {
    {"TPJ", fixed(2), AN, "Previous titling jurisdiction", "The state or province that issued the previous title."},
    {"TAZ", fixed(17), AN, "Previous title number", "The number of the previous title."},
    {"TAY", fixed(1), AN, "Title brand", "A code for a lasting remark on the title, such as salvage."},
    {"VAO", fixed(2), AN, "Vehicle body style", "A code for the shape of the vehicle's body."},
    {"TAH", fixed(8), N, "Odometer date", "The date on which the odometer was read."},
    {"TAW", fixed(1), A, "New / used indicator", "Whether the vehicle was bought new or used."},
    {"LAA", fixed(35), ANS, "First lien holder name", "The name of the first creditor with a claim on the vehicle."},
    {"LAF", fixed(16), AN, "First lien holder ID", "The number of the first creditor with a claim on the vehicle."},
    {"VAM", upTo(6), AN, "Vehicle model", "A code for the vehicle's model."},
    {"TAI", upTo(12), ANS, "Odometer reading-kilometers", "The odometer's reading in kilometers."},
    {"BBC", upTo(35), AN, "Business Name", "The name of the business that holds the document."},
    {"VBD", upTo(3), AN, "Vehicle color", "A code for the vehicle's color."},
};

constexpr ElementDefinition kRegistrationMandatory[] = {
    {"RBB", fixed(8), N, "Registration issue date", "The date on which the registration was issued."},
    {"RAG", fixed(8), N, "Registration expiry date", "The date on which the registration ends."},
    {"RAM", fixed(9), ANS, "Registration plate number", "The number on the vehicle's plates."},
    {"RBD", upTo(40), ANS, "Registrant family name", "The family name of the person who registered the vehicle."},
    {"RBE", upTo(80), ANS, "Registrant given name", "The given names of the person who registered the vehicle."},
    {"RBI", upTo(35), AN, "Address-street", "The street of the holder's address."},
    {"RBK", upTo(20), AN, "Address-city", "The city of the holder's address."},
    {"RBL", fixed(2), A, "Address-jurisdiction code", "The state or province of the holder's address."},
    {"RBM", upTo(11), AN, "Address-zip code", "The postal code of the holder's address."},
    {"VAD", fixed(17), AN, "Vehicle identification number (VIN)", "The number that the manufacturer gave the vehicle."},
    {"VAK", fixed(4), AN, "Vehicle make", "A code for the vehicle's manufacturer."},
    {"VAL", fixed(4), N, "Vehicle model year", "The vehicle's model year."},
    {"VAO", fixed(2), AN, "Vehicle body style", "A code for the shape of the vehicle's body."},
    {"RBT", fixed(8), N, "Registration year", "The year for which the vehicle is registered."},
    {"RBU", fixed(20), N, "Registration window sticker decal", "The number on the vehicle's window sticker."},
};

constexpr ElementDefinition kRegistrationOptional[] = {
    {"VPC", fixed(4), AN, "Vehicle use", "A code for what the vehicle is used for."},
    {"FUL", fixed(8), AN, "Fuel", "What the vehicle runs on."},
    {"VBC", fixed(2), AN, "Axles", "How many axles the vehicle has."},
    {"VAT", fixed(9), ANS, "Gross vehicle weight", "The weight of the vehicle when fully loaded."},
    {"VAM", fixed(6), AN, "Vehicle model", "A code for the vehicle's model."},
    {"BBC", upTo(35), AN, "Business Name", "The name of the business that holds the document."},
    {"VBD", fixed(3), AN, "Vehicle color", "A code for the vehicle's color."},
};

constexpr ElementDefinition kMotorCarrierMandatory[] = {
    {"MAN", upTo(12), N, "USDOT number", "The carrier's number at the U.S. Department of Transportation."},
    {"MAA", upTo(35), AN, "Carrier name", "The name of the motor carrier."},
    {"MAK", upTo(35), AN, "Street address", "The street of the carrier's address."},
    {"MAL", upTo(20), AN, "City", "The city of the carrier's address."},
    {"MAI", fixed(2), AN, "Jurisdiction", "The state or province of the carrier's address."},
    {"MAO", upTo(11), N, "Zip", "The postal code of the carrier's address."},
};

constexpr ElementDefinition kIrpMandatory[] = {
    {"RBC", upTo(35), AN, "Carrier nameregistrant", "The name of the carrier that registered the vehicle."},
    {"RBI", upTo(35), AN, "Address", "The street of the carrier's address."},
    {"RBK", upTo(20), AN, "City", "The city of the carrier's address."},
    {"RBL", fixed(2), AN, "Jurisdiction", "The state or province of the carrier's address."},
    {"RBM", upTo(11), AN, "Zip code", "The postal code of the carrier's address."},
    {"IEG", upTo(9), AN, "Unit number", "The vehicle's number within the carrier's fleet."},
    {"VAD", fixed(17), AN, "Vehicle identification number (VIN)", "The number that the manufacturer gave the vehicle."},
    {"VAL", fixed(2), AN, "Model year", "The vehicle's model year."},
    {"VAK", upTo(4), AN, "Vehicle make", "A code for the vehicle's manufacturer."},
    {"VBB", fixed(2), AN, "Type of vehicle", "A code for the kind of vehicle."},
    {"RAP", upTo(2), N, "Number of seats/axles", "How many seats or axles the vehicle has."},
    {"RBT", fixed(4), N, "Registration year", "The year for which the vehicle is registered."},
    {"IFJ", fixed(8), N, "Registration issue date", "The date on which the registration was issued."},
    {"RAM", upTo(9), N, "Registration plate number", "The number on the vehicle's plates."},
    {"RAD", upTo(10), N, "Registration decal number", "The number on the registration decal."},
    {"RAF", fixed(8), N, "Registration enforcement date", "The date from which the registration is enforced."},
    {"RAG", fixed(8), N, "Registration expiration date", "The date on which the registration ends."},
    {"VAT", upTo(9), AN, "Gross vehicle weight", "The weight of the vehicle when fully loaded."},
    {"RAU", upTo(10), N, "Base jurisdiction registered weight",
     "The weight for which the vehicle is registered in its home jurisdiction."},
};

constexpr ElementDefinition kInspectionMandatory[] = {
    {"ISN", fixed(4), AN, "Inspection station number", "The number of the station that inspected the vehicle."},
    {"IIN", fixed(7), N, "Inspector identification number", "The number of the person who inspected the vehicle."},
    {"VAK", upTo(4), AN, "Vehicle make", "A code for the vehicle's manufacturer."},
    {"VAL", fixed(4), N, "Vehicle model year", "The vehicle's model year."},
    {"VAO", fixed(2), AN, "Vehicle body type", "A code for the shape of the vehicle's body."},
    {"ORI", fixed(12), ANS, "Odometer reading at inspection", "The odometer's reading when the vehicle was inspected."},
};

constexpr ElementDefinition kInspectionOptional[] = {
    {"IAN", upTo(108), ANS, "Inspection address", "Where the vehicle was inspected."},
    {"IPD", fixed(2), A, "Inspection air pollution device conditions",
     "A code for the state of the vehicle's emission controls."},
    {"IFI", fixed(5), AN, "Inspection facility identifier", "The number of the facility that inspected the vehicle."},
    {"INC", fixed(10), N, "Inspection form number, current", "The number of this inspection's form."},
    {"INP", fixed(10), N, "Inspection form number, previous", "The number of the previous inspection's form."},
    {"ISC", fixed(1), AN, "Inspection smog certificate indicator", "Whether the vehicle has a smog certificate."},
    {"INC", fixed(9), N, "Inspection sticker number, current", "The number of this inspection's sticker."},
    {"INP", fixed(9), N, "Inspection sticker number, previous", "The number of the previous inspection's sticker."},
};

constexpr ElementDefinition kOwnerMandatory[] = {
    {"NAA", upTo(35), AN, "First owner total name", "The first owner's full name."},
    {"NAB", upTo(35), AN, "First owner last name", "The first owner's family name."},
    {"NAC", upTo(35), AN, "First owner name", "The first owner's first name."},
    {"NAD", upTo(35), AN, "First owner middle name", "The first owner's middle name."},
    {"NAE", upTo(35), AN, "Second owner total name", "The second owner's full name."},
    {"NAF", upTo(35), AN, "Second owner last name", "The second owner's family name."},
    {"NAG", upTo(35), AN, "Second owner name", "The second owner's first name."},
    {"NAH", upTo(35), AN, "Second owner middle name", "The second owner's middle name."},
    {"NAR", upTo(35), AN, "Mailing address 1", "The first street line of the owner's mailing address."},
    {"NAS", upTo(35), AN, "Mailing address 2", "The second street line of the owner's mailing address."},
    {"NAT", upTo(15), AN, "Mailing city", "The city of the owner's mailing address."},
    {"NAU", fixed(2), AN, "Mailing jurisdiction code", "The state or province of the owner's mailing address."},
    {"NAV", upTo(11), N, "Mailing zip code", "The postal code of the owner's mailing address."},
    {"NAM", upTo(35), AN, "Residence address 1", "The first street line of where the owner lives."},
    {"NAN", upTo(35), AN, "Residence address 2", "The second street line of where the owner lives."},
    {"NAO", upTo(15), AN, "Residence city", "The city where the owner lives."},
    {"NAP", fixed(2), AN, "Residence jurisdiction code", "The state or province where the owner lives."},
    {"NAQ", upTo(11), N, "Residence zip code", "The postal code of where the owner lives."},
    {"NAX", upTo(35), AN, "First owner ID number", "The number that identifies the first owner."},
    {"NAY", upTo(35), AN, "Second owner ID number", "The number that identifies the second owner."},
    {"NBA", fixed(3), AN, "First owner legal status", "A code for the first owner's legal standing."},
    {"NBB", fixed(3), AN, "Second owner legal status", "A code for the second owner's legal standing."},
};

constexpr ElementDefinition kVehicleMandatory[] = {
    {"VAA", fixed(1), AN, "Major code", "The issuer's code for the vehicle's broad category."},
    {"VAB", fixed(1), AN, "Minor code", "The issuer's code for the vehicle's subcategory."},
    {"VAC", fixed(1), AN, "Transmission code", "A code for the vehicle's kind of transmission."},
    {"VAD", fixed(17), AN, "Vehicle identification number", "The number that the manufacturer gave the vehicle."},
    {"VAE", fixed(6), N, "MSRP/FLP", "The price that the manufacturer suggested or listed for the vehicle."},
    {"VAF", fixed(1), N, "Junked indicator", "Whether the vehicle has been scrapped."},
    {"VAG", fixed(8), N, "Date junked", "The date on which the vehicle was scrapped."},
    {"VAH", fixed(1), AN, "Stolen indicator", "Whether the vehicle is reported as stolen."},
    {"VAI", fixed(8), N, "Date stolen", "The date on which the vehicle was stolen."},
    {"VAJ", fixed(8), N, "Date recovered", "The date on which the stolen vehicle was recovered."},
    {"VAK", fixed(4), AN, "Vehicle make", "A code for the vehicle's manufacturer."},
    {"VAL", fixed(4), N, "Make Year", "The vehicle's model year."},
    {"VAM", fixed(3), A, "Vehicle model", "A code for the vehicle's model."},
    {"VAN", fixed(1), A, "Fuel type", "What the vehicle runs on."},
    {"VAO", fixed(2), AN, "Body style", "A code for the shape of the vehicle's body."},
    {"VAP", fixed(1), N, "Number of doors", "How many doors the vehicle has."},
    {"VAQ", fixed(3), N, "Number of cylinders", "How many cylinders the engine has."},
    {"VAR", fixed(3), AN, "Engine size", "The size of the vehicle's engine."},
    {"VAS", fixed(3), AN, "Vehicle status code", "A code for the vehicle's standing in the issuer's records."},
    {"VAT", fixed(9), ANS, "Manufacture gross weight",
     "The loaded weight for which the manufacturer rates the vehicle."},
    {"VAU", fixed(4), N, "Horsepower", "The engine's power."},
    {"VAV", fixed(9), ANS, "Unladen weight", "The weight of the vehicle without a load."},
    {"VAW", fixed(4), N, "Engine displacement", "The volume that the engine's pistons sweep."},
    {"VAX", fixed(1), AN, "IRP indicator",
     "Whether the vehicle is registered under the International Registration Plan."},
    {"VAY", fixed(1), AN, "IFTA indicator", "Whether the vehicle falls under the International Fuel Tax Agreement."},
    {"VAZ", fixed(10), N, "VLT clac from date", "The date from which the vehicle license tax is calculated."},
    {"VBA", fixed(15), AN, "Vehicle ID number", "The number under which the issuer keeps the vehicle's records."},
    {"VBB", fixed(8), AN, "Vehicle type code", "A code for the kind of vehicle."},
    {"VBC", fixed(1), N, "Number of Axles", "How many axles the vehicle has."},
};

} // namespace

constexpr SubfileDefinition kTitleSubfile{kTitleMandatory, kTitleOptional};
constexpr SubfileDefinition kRegistrationSubfile{kRegistrationMandatory, kRegistrationOptional};
constexpr SubfileDefinition kMotorCarrierSubfile{kMotorCarrierMandatory};
constexpr SubfileDefinition kIrpSubfile{kIrpMandatory};
constexpr SubfileDefinition kInspectionSubfile{kInspectionMandatory, kInspectionOptional};
constexpr SubfileDefinition kOwnerSubfile{kOwnerMandatory};
constexpr SubfileDefinition kVehicleSubfile{kVehicleMandatory};

} // namespace skaldo::aamva
