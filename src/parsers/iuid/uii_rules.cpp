/*
 * Decides from a record's elements whether they identify an item, and sets the record's UII.
 * Following the format's syntax, the builder first looks for an element that holds a whole UII,
 * then for an enterprise, a part or lot and a serial number. That order matters, because finding a
 * whole UII sets a flag that lifts many of the later demands for missing pieces. The pieces found
 * are kept as views, which the last step joins when there is no whole UII. Faults go to the record
 * and do not stop the steps, except that the last one is left out.
 */
#include "parsers/iuid/uii_rules.h"

#include "parsers/iuid/value_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

namespace skaldo::iuid {
namespace {

constexpr std::size_t kMaxUiiLength = 50;
constexpr std::size_t kMaxEnterpriseLength = 13;
constexpr std::size_t kMaxPartLength = 32;
constexpr std::size_t kMaxLotLength = 20;
constexpr std::size_t kMaxSerialLength = 30;
constexpr std::size_t kMaxGs1SerialLength = 20;
constexpr std::size_t kMinGraiLength = 14;
constexpr std::size_t kMaxAssetIdLength = 30;
constexpr std::size_t kMaxScacLength = 30;

constexpr std::string_view kCageAgency = "D";
constexpr std::string_view kDunsAgency = "UN";
constexpr std::string_view kDodaacAgency = "LD";

constexpr std::string_view kMissingSerial = "Invalid IUID - Missing Serial Number.";
constexpr std::string_view kMissingRequiredData = "Invalid IUID - Missing Required Data.";
constexpr std::string_view kMissingEnterprise = "Invalid IUID - Missing Data (Enterprise ID).";
constexpr std::string_view kBothPartAndLot = "Invalid IUID - Contains Both a Lot/Batch and Original Part Number.";

// Some rules have always reported these without the full stop.
constexpr std::string_view kMissingSerialNoStop = kMissingSerial.substr(0, kMissingSerial.size() - 1);
constexpr std::string_view kMissingRequiredDataNoStop = kMissingRequiredData.substr(0, kMissingRequiredData.size() - 1);

/** The record keeps only the first error, so the order of the checks decides which one is reported. */
class UiiBuilder {
public:
    explicit UiiBuilder(IUIDRecord& record) : record_(record) {}

    void build()
    {
        switch (record_.format->syntax) {
        case Syntax::Application:
            takeGs1Uii();
            takeGs1Parts();
            break;
        case Syntax::Data:
            takeDataUii();
            takeDataEnterprise();
            takeDataParts();
            break;
        case Syntax::TextElement:
            takeTextUii();
            takeTextEnterprise();
            takeTextPartOrLot();
            takeTextSerial();
            break;
        }
        // After an error no UII is joined, but one taken whole before the error stays in the
        // record.
        if (!record_.error)
            finish();
    }

private:
    /** An element without a value is as good as missing. */
    std::string_view valueOf(std::string_view id) const { return tqsh_getValue(record_.elements, id).value_or(""); }

    bool has(std::string_view id) const { return !valueOf(id).empty(); }

    bool hasAny(std::initializer_list<std::string_view> ids) const
    {
        return std::ranges::any_of(ids, [this](std::string_view id) { return has(id); });
    }

    // Asks for the identifier, not the value: 18S fills enterprise_ without setting enterpriseId_,
    // and so does not count here.
    bool hasEnterprise() const { return !enterpriseId_.empty(); }

    /** A requirement that a concatenated UII lifts. */
    void need(bool condition, double code, std::string_view message)
    {
        // Meant for demands that a piece be present or absent. Checks of a value's form go to the
        // record directly, and so hold beside a concatenated UII as well.
        record_.require(isConcatenated_ || condition, code, message);
    }

    void limit(std::string_view value, std::size_t maxLength, double code, std::string_view messageStart)
    {
        if (value.size() > maxLength)
            record_.fail(code, fmt::format("{} {} characters.", messageStart, value.size()));
    }

    bool takeUii(std::string_view id, std::string_view agency = {})
    {
        // After an error nothing more is taken, so the record still holds the first UII found.
        if (record_.error || !has(id))
            return false;
        if (isConcatenated_) {
            record_.fail(kTwoUiis, "More than one concatenated UII string was found in the IUID.");
            return false;
        }
        isConcatenated_ = true;
        // The agency counts toward the length: a USN of 50 characters becomes 51 with the D in
        // front and fails limitUii.
        record_.uii = fmt::format("{}{}", agency, valueOf(id));
        return true;
    }

    void limitUii() { record_.require(record_.uii.size() <= kMaxUiiLength, kBadData, "Invalid IUID - UII Too Long."); }

    bool takeEnterprise(std::string_view id, std::string_view agency = {})
    {
        if (!has(id))
            return false;
        if (hasEnterprise()) {
            record_.fail(kTwoEnterprises,
                         fmt::format("Found two enterprise identifiers: {} and {}.", enterpriseId_, id));
            return false;
        }
        enterpriseId_ = id;
        enterprise_ = valueOf(id);
        agency_ = agency;
        return true;
    }

    void takePart(std::string_view id)
    {
        part_ = valueOf(id);
        limit(part_, kMaxPartLength, kBadPart, "Invalid Original Part Number - Too Long:");
    }

    void takeLot(std::string_view id)
    {
        // Callers pass an identifier that has a value, so a lot_ that is not empty means that an
        // earlier lot was taken.
        record_.require(lot_.empty(), kTwoLots, "More than one lot/batch number data qualifier was found in the iUID.");
        lot_ = valueOf(id);
        limit(lot_, kMaxLotLength, kBadLot, "Invalid Lot/Batch Number - Too Long:");
    }

    bool takeSerial(std::string_view id, std::size_t maxLength, std::string_view tooLongStart)
    {
        if (!has(id))
            return false;
        serial_ = valueOf(id);
        limit(serial_, maxLength, kBadSerial, tooLongStart);
        return true;
    }

    void takeGs1Uii()
    {
        if (takeUii("8002"))
            checkEsn(record_, record_.uii);
        for (const std::string_view id : {"8003", "8004"}) {
            if (!takeUii(id))
                continue;
            const std::size_t length = record_.uii.size();
            record_.require(length <= kMaxAssetIdLength, kBadData, "Invalid IUID - GRAI Too Long.");
            // The minimum applies to 8003 alone, while both identifiers share the maximum: 13
            // characters fail under 8003 and pass under 8004.
            record_.require(id != "8003" || length >= kMinGraiLength, kBadData, "Invalid IUID - GRAI Too Short.");
        }
    }

    void takeGs1Parts()
    {
        if (takeEnterprise("95")) {
            // finish holds the enterprise to 13 characters as well. A value of 31 is reported here
            // with -3.4, one of 14 to 30 there with -3 if the other rules pass.
            limit(enterprise_, kMaxScacLength, kBadCompanyPrefix, "Invalid Number/SCAC - Too Long:");
            need(has("10"), kNoLot, "Invalid IUID - Missing Lot/Batch Number.");
            need(has("21"), kNoSerial, kMissingSerial);
        }
        if (has("01")) {
            part_ = valueOf("01");
            checkGtin(record_, part_);
            need(has("21"), kNoSerial, kMissingSerial);
            // Since 95 demands a 10, this also keeps 95 and 01 from being used together without a
            // concatenated UII.
            need(!has("10"), kPartAndLot, kBothPartAndLot);
        } else if (has("10")) {
            takeLot("10");
            need(has("95"), kNoEnterprise, "Invalid IUID - Missing Pro Number/SCAC.");
            need(has("21"), kNoSerial, kMissingSerial);
        }
        // Only a serial number with none of 01, 95 and 10 can fail this as the first error, since
        // the rules above have already reported the other gaps.
        if (takeSerial("21", kMaxGs1SerialLength, "Invalid Serial Number - Too Long: "))
            need(has("01") || (has("95") && has("10")), kMissingData, kMissingRequiredData);
    }

    void takeDataUii()
    {
        if (takeUii("25S")) {
            limitUii();
            checkUiiAgency(record_, record_.uii);
        }
        if (takeUii("I"))
            checkVin(record_, record_.uii);
        if (takeUii("22S"))
            checkEsn(record_, record_.uii);
        if (takeUii("18S", kCageAgency)) {
            // Split for the checks below and in finish: 1ABC2XYZ9 gives the enterprise 1ABC2 and
            // the serial number XYZ9, while the UII is D1ABC2XYZ9.
            enterprise_ = slice(valueOf("18S"), 0, kCageLength);
            serial_ = slice(valueOf("18S"), kCageLength);
            checkCage(record_, enterprise_);
            limitUii();
            record_.require(!serial_.empty(), kNoSerial, kMissingSerial);
        }
    }

    void needDataPartOrLot()
    {
        need(hasAny({"1P", "1T"}), kMissingData, "Invalid IUID - Missing Original Part Number or Lot/Batch Number.");
    }

    void needDataParts()
    {
        need(has("S"), kNoSerial, kMissingSerial);
        needDataPartOrLot();
    }

    void takeDataEnterprise()
    {
        if (takeEnterprise("3V")) {
            checkCompanyPrefix(record_, enterprise_);
            // The part or lot is asked for before the serial number, the reverse of needDataParts,
            // so a valid 3V alone is reported with -21 where a valid 17V alone gives -11.
            needDataPartOrLot();
            need(has("S"), kNoSerial, kMissingSerial);
        }
        if (takeEnterprise("17V", kCageAgency)) {
            checkCage(record_, enterprise_);
            needDataParts();
        }
        if (takeEnterprise("12V", kDunsAgency)) {
            checkDuns(record_, enterprise_);
            needDataParts();
        }
        if (takeEnterprise("7L", kDodaacAgency)) {
            checkDodaac(record_, enterprise_);
            // One that begins with a digit can stand alone: 7L with 123456 gives the UII LD123456.
            // The index is valid because takeEnterprise returns true only for a value that is not
            // empty.
            if (!isDigit(enterprise_[0]))
                needDataParts();
        }
        // No agency is passed, since the value must begin with its own: UN123456789 goes into the
        // UII as it is.
        if (takeEnterprise("18V")) {
            checkEnterpriseAgency(record_, enterprise_);
            needDataParts();
        }
    }

    void takeDataParts()
    {
        if (has("1P")) {
            takePart("1P");
            need(has("S"), kNoSerial, kMissingSerialNoStop);
            need(hasEnterprise(), kNoEnterprise, "Invalid IUID - Missing Required Data (No Enterprise ID)");
            need(!has("1T"), kPartAndLot, kBothPartAndLot);
        } else if (has("1T")) {
            takeLot("1T");
            need(hasEnterprise(), kNoEnterprise, kMissingEnterprise);
            need(has("S"), kNoSerial, kMissingSerial);
        }
        // These demands matter for a 7L that begins with a digit: its enterprise rule asks for
        // nothing more, but once there is a serial number, a part or lot must be there too.
        if (takeSerial("S", kMaxSerialLength, "Invalid Serial Number - Too Long:")) {
            need(hasEnterprise(), kNoEnterprise, kMissingRequiredDataNoStop);
            need(hasAny({"1P", "1T"}), kMissingData, kMissingRequiredDataNoStop);
        }
    }

    void takeTextUii()
    {
        if (takeUii("UID"))
            limitUii();
        for (const std::string_view id : {"USN", "UST"}) {
            if (takeUii(id, kCageAgency))
                limitUii();
        }
    }

    bool hasTextLot() const { return hasAny({"LOT", "LTN", "BII"}); }

    /** A serial number that is unique within the enterprise suffices; any other needs its part or lot. */
    void needTextParts(std::initializer_list<std::string_view> enterpriseSerials, std::string_view within = "within")
    {
        if (hasAny(enterpriseSerials))
            return;
        need(has("SEQ"), kNoSerial, "Invalid IUID - Missing Unique Component Number or Missing Serial Number.");
        need(has("PNO") || hasTextLot(), kMissingData,
             fmt::format("Invalid IUID - Missing Original Part Number, Lot Number {} the Enterprise, "
                         "Lot Number within Original Part Number, or Batch Number.",
                         within));
    }

    void takeTextCage(std::string_view id, std::initializer_list<std::string_view> enterpriseSerials)
    {
        if (!takeEnterprise(id, kCageAgency))
            return;
        checkCage(record_, enterprise_);
        needTextParts(enterpriseSerials);
    }

    void takeTextEnterprise()
    {
        if (takeEnterprise("EUC")) {
            checkCompanyPrefix(record_, enterprise_);
            needTextParts({"SER", "UCN"}, "with");
        }
        takeTextCage("CAG", {"SER", "UCN"});
        // The lists differ by identifier: MFR with just a UCN fails with -11, while CAG with just
        // a UCN passes, and the UII is D, the CAGE code and the UCN.
        takeTextCage("MFR", {"SER"});
        takeTextCage("SPL", {"UCN"});
        if (takeEnterprise("DUN", kDunsAgency)) {
            checkDuns(record_, enterprise_);
            needTextParts({"SER", "UCN"});
        }
    }

    void takeTextPartOrLot()
    {
        if (has("PNO")) {
            takePart("PNO");
            // Only SEQ will do here; a PNO with a SER is reported as lacking its serial number.
            need(has("SEQ"), kNoSerial, kMissingSerialNoStop);
            need(hasEnterprise(), kNoEnterprise, kMissingRequiredDataNoStop);
            need(!hasTextLot(), kPartAndLot, kBothPartAndLot);
            return;
        }
        // The loop goes on after a hit, so that a second lot identifier reaches takeLot and is
        // reported with -17.
        for (const std::string_view id : {"LOT", "LTN", "BII"}) {
            if (!has(id))
                continue;
            takeLot(id);
            need(hasEnterprise(), kNoEnterprise, kMissingEnterprise);
            need(has("SEQ"), kNoSerial, kMissingSerial);
        }
    }

    void takeTextSerial()
    {
        constexpr std::string_view kMissingCode =
            "Invalid IUID - Missing CAGE Code, DUNS Number, or GS1 Company Prefix.";
        constexpr std::string_view kMissing = "Invalid IUID - Missing Data.";
        const auto take = [this](std::string_view id, std::string_view tooLongStart) {
            // Has to come before takeSerial, which overwrites serial_. A concatenated UII does not
            // lift it.
            record_.require(serial_.empty() || !has(id), kTwoSerials,
                            "More than one serial number data qualifier was found in the IUID.");
            return takeSerial(id, kMaxSerialLength, tooLongStart);
        };

        if (take("SER", "Invalid Serial Number - Too Long:"))
            need(hasEnterprise(), kNoEnterprise, kMissingCode);
        if (take("UCN", "Invalid Unique Component Number - Too Long:"))
            need(hasEnterprise(), kNoEnterprise, kMissingCode);
        if (take("SEQ", "Invalid Serial Number- Too Long:")) {
            // Goes to the record directly, so SEQ demands an enterprise even beside a concatenated
            // UII: UID and SEQ without one fail with -21.
            record_.require(hasEnterprise(), kMissingData, kMissing);
            need(has("PNO") || hasTextLot(), kMissingData, kMissing);
        }
    }

    void limitFinally(std::string_view value, std::size_t maxLength, double code, std::string_view name)
    {
        if (value.size() > maxLength) {
            record_.fail(code, fmt::format("{} is too long at {} characters. It should not be over {} characters.",
                                           name, value.size(), maxLength));
        }
    }

    void finish()
    {
        // The pieces are joined without separators: 17V with 1ABC2, 1P with P100 and S with 77
        // give D1ABC2P10077. A part takes precedence over a lot.
        if (!isConcatenated_)
            record_.uii = fmt::format("{}{}{}{}", agency_, enterprise_, part_.empty() ? lot_ : part_, serial_);
        else if (record_.groupSeparatorCount > 1)
            record_.warn(kWarnUnneededData, "IUID Contains Unneeded Additional Data.");

        // No other rule notices a message whose only identifying elements are empty.
        const bool hasEmptyElement = std::ranges::any_of(record_.elements.entries, [](const auto& element) {
            return element.key != kUnknownIdentifier && element.value.empty();
        });
        // An empty element is accepted as long as others form a UII.
        record_.require(!record_.uii.empty() || !hasEmptyElement, kMissingData, kMissingRequiredData);

        limitFinally(enterprise_, kMaxEnterpriseLength, kBadEnterprise, "Enterprise ID");
        limitFinally(part_, kMaxPartLength, kBadPart, "Original Part Number");
        // A serial number cut from 18S meets its own limit only here: a UII of 50 characters
        // leaves 44 after the D and the CAGE code, but just 30 are allowed.
        limitFinally(serial_, kMaxSerialLength, kBadSerial, "Serial Number");
    }

    IUIDRecord& record_;
    bool isConcatenated_ = false;
    /** The identifier of the element that names the enterprise. */
    std::string_view enterpriseId_;
    std::string_view agency_;
    // This and the next three are views of values in record_.elements, so the elements must not
    // change while the builder works.
    std::string_view enterprise_;
    std::string_view part_;
    std::string_view lot_;
    std::string_view serial_;
};

} // namespace

void buildUii(IUIDRecord& record)
{
    UiiBuilder(record).build();
}

} // namespace skaldo::iuid
