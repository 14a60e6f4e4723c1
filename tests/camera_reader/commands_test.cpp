/*
 * Sends text commands to a connected reader and compares the replies, the engine's state, the
 * sounds played and the stored settings with what is expected. Two lists carry most of the
 * knowledge: allSettings() for names that can be both set and read back, otherExchanges() for the
 * remaining commands with their literal replies. The reader tests run through them, and the table
 * test checks that together they cover the command table, so a new command needs an entry in one
 * of them. The later tests follow settings into the engine, into new connections and into shared
 * storage.
 */
#include "camera_reader/camera_reader_fixture.h"

#include "camera_reader/commands/command_table.h"

#include <skaldo/folders.h>
#include <skaldo/user_defaults.h>

#include <random>
#include <set>

namespace skaldo::test {
namespace {

using testing::ElementsAre;
using Commands = CameraReaderTest;

// One command name with the values to try on it. The strings are both what SET is given and what
// GET has to answer, so they must be spelled just as the reader prints them.
struct Setting {
    std::string name;
    // The answer to GET before any SET.
    std::string atFirst;
    /** The last one is left standing. */
    std::vector<std::string> accepted;
    // Answered with "[102]", and the value set before has to survive them.
    std::vector<std::string> refused;
};

// The default comes first among the accepted values and its opposite last, so the value left
// standing differs from the default.
Setting onOff(std::string name, std::string atFirst = "OFF")
{
    return {std::move(name), atFirst, {atFirst, atFirst == "ON" ? "OFF" : "ON"}, {"1", "ON OFF"}};
}

// Tries both ends of the range and the nearest value outside each. For CAMERA.ZOOM, 0 to 2, that
// means 0 and 2 are accepted while -1 and 3 are refused. 4294967297 is 2^32 + 1: a parser that cut
// it to 32 bits would see 1, which lies within many of the ranges.
Setting number(std::string name, int atFirst, int min, int max)
{
    const auto text = [](int value) { return std::to_string(value); };
    return {
        std::move(name), text(atFirst), {text(min), text(max)}, {text(min - 1), text(max + 1), "1 1", "4294967297"}};
}

std::vector<Setting> allSettings()
{
    // The upper limit for threads depends on the machine, so the expected default is 14 or the
    // number of processors, whichever is smaller.
    const int processors = ScannerSettings::getAvailableThreads();
    std::vector<Setting> settings = {
        number("C11.CHKCHAR-OPTION", 0, 0, 1),
        number("MSI.CHKCHAR-OPTION", 0, 0, 5),
        number("UPC-EAN.SUPPLEMENT", 0, 0, 4),
        number("DECODER.EFFORT", 2, 1, 5),
        number("DECODER.1D-SYMBOLORIENTATION", 1, 0, 3),
        number("DECODER.MAX-SCAN-TIMEOUT", 60, 0, 120),
        number("DECODER.THREADS-USED", std::min(14, processors), 1, processors),
        number("DECODER.REREAD-NOT-LAST-N", 0, 0, 100),
        number("FOCUS.FOCUSTIME", 3, 0, 10),
        number("CAMERA.ZOOM", 0, 0, 2),
        number("IMAGE.FORMAT", 1, 0, 2),
        number("IMAGE.QUALITY", 50, 1, 100),
        number("IMAGE.SIZE", 1, 0, 3),
        number("MULTICODE.NUM-CODES", 1, 1, 255),
        number("COM.SKCC-RESPONSE", 1, 0, 2),
        number("COM.SKCC-HEADER", 1, 0, 1),
        {"DATA.RESULT-TYPE", "130", {"0", "2147483647"}, {"2147483648", "-1"}},
        {"TRIGGER.TYPE", "2", {"2", "5"}, {"1", "3", "6"}},
        {"LIVEIMG.MODE", "0", {"abc", "0"}, {"1 1"}},
        {"DECODER.CENTERING-WINDOW", "50 50 10 10", {"0 0 1 1", "100 99 98 97"}, {"50 50 0 10", "101 0 1 1", "1 1 1"}},
        {"DECODER.ROI-PERCENT", "2 96 2 96", {"0 100 95 5", "10 20 30 40"}, {"10 95 0 50", "0 50 10 95", "0 4 0 50"}},
        {"CAMERA.ZOOM-PERCENT", "200 400", {"100 1000"}, {"150 99", "1001 200", "150"}},
        {"BEEP.GOOD", "1 1", {"0 0", "3 2"}, {"4 0", "0 3", "1"}},
    };
    // QR is among those that start OFF, so a test of the defaults must not begin with connect(),
    // which switches it on.
    for (const auto* name : {"AZTECCODE", "CODABAR",    "C11",        "C128",   "C39",         "C93",     "DATAMATRIX",
                             "DOTCODE",   "MAXICODE",   "MSI",        "PDF417", "QR",          "DATABAR", "UPC-EAN",
                             "C25",       "COOP",       "IATA",       "I2O5",   "INVERTED",    "ITF14",   "MATRIX",
                             "POSTNET",   "4STATE-IMB", "4STATE-RMC", "PLANET", "MICROPDF417", "TELEPEN"})
        settings.push_back(onOff(std::string("SYMBOL.") + name));
    for (const auto* name :
         {"DATABAR.LIMITED", "DATABAR.RSS14", "DATABAR.RSS14STACK", "UPC-EAN.UPCE1", "C11.CHKCHAR", "C25.CHKCHAR",
          "I2O5.CHKCHAR", "C39.CHKCHAR", "MSI.CHKCHAR", "CODABAR.CHKCHAR", "C39.ASCII", "C93.ASCII",
          "LIGHT.INTERNAL-ENABLE", "DECODER.TARGET-DECODING", "DECODER.DISPLAY-TARGET", "MULTICODE.PARTIAL-RESULTS"})
        settings.push_back(onOff(name));
    for (const auto* name :
         {"DATABAR.EXPANDED", "UPC-EAN.EAN13", "UPC-EAN.EAN8", "UPC-EAN.UPC-A", "UPC-EAN.UPC-E", "VIBRATION.GOOD"})
        settings.push_back(onOff(name, "ON"));
    // Takes a switch and two sizes. 2 and 50 are accepted, 1 and 51 refused, and "ON 30 10" shows
    // that the first size may be larger than the second.
    for (const std::string family : {"C11", "C25", "I2O5", "C39", "C93", "CODABAR", "MSI"})
        settings.push_back(
            {family + ".CODESIZE", "OFF 4 50", {"OFF 2 50", "ON 30 10"}, {"ON 1 20", "ON 2 51", "1 2 3", "ON"}});
    return settings;
}

/** What is left when the settings are taken away. */
std::vector<std::pair<std::string, std::string>> otherExchanges()
{
    // The order matters, since the exchanges run one after another on one reader. "MAX-NUM-CODES 1
    // 2" gets [104] while NUM-CODES is still 1, but a 3 is taken once "0 3" has been set;
    // NUM-CODES 2 then lowers the 3 stored under 5 to 2 and leaves the 0 under 3 alone. The upload
    // announced by "IMAGE.LOAD 1000" never comes, and the commands after it are far shorter than
    // 1000 bytes, so they are still answered as commands. CONFIG.DEFAULT restores the name and
    // leaves SKCC-RESPONSE at 1, whereas DEVICE.DEFAULT makes it 0.
    std::vector<std::pair<std::string, std::string>> exchanges = {
        {"GET DEVICE.TYPE", "ZE-Darizo"},
        {"SET DEVICE.TYPE x", "[102]"},
        {"GET DEVICE.ID", "53"},
        {"GET DEVICE.FIRMWARE-VER", "3.6.6"},
        {"GET DEVICE.SERIAL-NUMBER", "0123-ABCDEF"},
        {"GET DEVICE.NAME", "KR-ABCDEF"},
        {"SET DEVICE.NAME dock", "[102]"},
        {"SET DEVICE.NAME \"", "[102]"},
        {"SET DEVICE.NAME \"C:\\new  || dock\"", "OK"},
        {"GET DEVICE.NAME", "C:\\new  || dock"},
        {"GET BATTERY.CHARGE now", "55"},
        {"BATTERY.CHARGE", "[102]"},
        {"GET DECODER.MAX-THREADS", std::to_string(ScannerSettings::getAvailableThreads())},
        {"SET DECODER.MAX-THREADS 1", "[102]"},
        {"SET MULTICODE.MAX-NUM-CODES 1 2", "[104]"},
        {"SET MULTICODE.MAX-NUM-CODES 0 3", "OK"},
        {"SET MULTICODE.MAX-NUM-CODES 5 3", "OK"},
        {"SET MULTICODE.MAX-NUM-CODES 3 0", "OK"},
        {"SET MULTICODE.MAX-NUM-CODES 4 1", "[102]"},
        {"SET MULTICODE.MAX-NUM-CODES 0 0", "[102]"},
        {"SET MULTICODE.MAX-NUM-CODES 1 256", "[102]"},
        {"SET MULTICODE.NUM-CODES 2", "OK"},
        {"GET MULTICODE.MAX-NUM-CODES 5", "2"},
        {"GET MULTICODE.MAX-NUM-CODES 3", "0"},
        {"GET MULTICODE.MAX-NUM-CODES 0", "[102]"},
        {"BEEP 1 1", "OK"},
        {"TRIGGER off", "OK"},
        {"TRIGGER", "[102]"},
        {"IMAGE.LOAD 0", "[102]"},
        {"IMAGE.LOAD 1 1", "[102]"},
        {"IMAGE.LOAD 1000", "OK"},
        {"LIVEIMG.SEND 0 2 50", "[102]"},
        {"LIVEIMG.SEND 3 1 100", "OK"},
        {"GET LIGHT.AIMER-TIMEOUT", "[101]"},
        {"SET COM.SKCC-EVENT 255", "[101]"},
        {"COM.BUFFER-START-SEND", "[101]"},
        {"CONFIG.DEFAULT", "OK"},
        {"GET DEVICE.NAME", "KR-ABCDEF"},
        {"GET COM.SKCC-RESPONSE", "1"},
        {"DEVICE.DEFAULT", "OK"},
        {"GET COM.SKCC-RESPONSE", "0"},
    };
    // Known names whose GET and SET are answered with [101]; the bare name gets [102] instead.
    for (const std::string name : {"LIGHT.AIMER", "LIGHT.INTERNAL-INTENSITY", "LIGHT.AIMER-MODULATION",
                                   "LIGHT.AIMER-INTENSITY", "LIGHT.AIMER-CONFIG", "FORMAT.MODE", "FORMAT.SCRIPT"})
        exchanges.insert(exchanges.end(), {{"GET " + name, "[101]"}, {"SET " + name + " 1", "[101]"}, {name, "[102]"}});
    return exchanges;
}

TEST_F(Commands, EachSettingHasItsDefaultAndItsRange)
{
    // Not connect(), whose SET SYMBOL.QR ON would spoil the default expected for that setting.
    ASSERT_EQ(tryToConnect(), "none");
    for (const Setting& setting : allSettings()) {
        SCOPED_TRACE(setting.name);
        EXPECT_EQ(ask("GET " + setting.name), setting.atFirst);
        for (const std::string& value : setting.accepted) {
            EXPECT_EQ(ask("SET " + setting.name + " " + value), "OK");
            EXPECT_EQ(ask("GET " + setting.name), value);
        }
        for (const std::string& value : setting.refused)
            EXPECT_EQ(ask("SET " + setting.name + " " + value), "[102]") << value;
        // Wrong forms of a valid name: SET without a value, GET with an extra word, and a value
        // without SET. The GET after them proves that neither these nor the refused values changed
        // anything.
        EXPECT_EQ(ask("SET " + setting.name), "[102]");
        EXPECT_EQ(ask("GET " + setting.name + " 1"), "[102]");
        EXPECT_EQ(ask(setting.name + " " + setting.accepted.front()), "[102]");
        EXPECT_EQ(ask("GET " + setting.name), setting.accepted.back());
        // Gives the next setting a fresh start; otherwise values such as 255 for NUM-CODES would
        // still be in force.
        configure({"CONFIG.DEFAULT"});
    }
}

TEST_F(Commands, TheOthersAnswerAsTheyShould)
{
    // The end of the id turns up in the expected device name, KR-ABCDEF. A battery level of 0.555
    // has to be answered as 55, so the percentage is cut off, not rounded to 56.
    phone.device->id = "0123-ABCDEF";
    phone.device->battery = 0.555f;
    connect();
    for (const auto& [command, reply] : otherExchanges())
        EXPECT_EQ(ask(command), reply) << command;
}

TEST(CommandTable, HoldsJustTheCommandsThatAreTriedAbove)
{
    std::set<std::string> tried;
    for (const Setting& setting : allSettings())
        tried.insert(setting.name);
    // The parser wants a header, so the shortest one is put in front. It also strips GET, SET and
    // the arguments, which leaves the bare name, and the set merges names that are tried several
    // times.
    for (const auto& exchange : otherExchanges())
        tried.insert(CameraSKCCParsed::parseSKCC("||>" + exchange.first)->skccString);

    EXPECT_EQ(TQCameraSKCC::cameraSKCCs().size(), 101U);
    // Erasing gives 1 only for a name that was tried and has not been erased yet, so this catches
    // an untried row as well as a name that stands in the table twice.
    for (const CommandRow& row : TQCameraSKCC::cameraSKCCs())
        EXPECT_EQ(tried.erase(std::string(row.name)), 1U) << row.name;
    // What remains was tried but has no row. Both names are answered with [101] above, but so are
    // some that do have a row, such as LIGHT.AIMER.
    EXPECT_THAT(tried, ElementsAre("COM.BUFFER-START-SEND", "COM.SKCC-EVENT"));
}

TEST_F(Commands, ADeviceThatKnowsNothingOfItselfStillAnswers)
{
    connect();
    EXPECT_EQ(ask("GET DEVICE.NAME"), "KR-000000");
    EXPECT_EQ(ask("GET BATTERY.CHARGE"), "-100");
    // Changed while connected, and the next GET already shows it, so the name is not fixed at
    // connection time. The letter outside ASCII comes back as one question mark.
    phone.device->id = "né";
    EXPECT_EQ(ask("GET DEVICE.NAME"), "KR-n?");
}

TEST_F(Commands, AnExtraHeaderIsIgnored)
{
    connect();
    reader->skaldoSystem().setExtraHeaderData("station 4");
    EXPECT_EQ(ask("get symbol.qr"), "ON");
}

TEST_F(Commands, SymbologySettingsReachTheEngine)
{
    // QR must stay off here, as it would add its own bit to the mask of active codes.
    ASSERT_EQ(tryToConnect(), "none");
    EXPECT_EQ(TQB_getActiveCodes(), 33088);
    EXPECT_EQ(TQB_getActiveSubcodes(kCodeMaskPostal), 0);
    EXPECT_EQ(TQB_getActiveSubcodes(kCodeMaskEanUpc), 15);

    // Both return a function instead of a value, because the table is built before its first
    // command is sent; the engine has to be asked after each SET.
    const auto subcodes = [](TQCodeMask family) { return [=] { return TQB_getActiveSubcodes(family); }; };
    const auto flags = [](TQCodeMask family) { return [=] { return TQB_getFlags(family); }; };
    // The steps build on each other. 33088 is 0x8140, and switching TELEPEN on adds 0x10000.
    // Leaving out EAN8 turns 15 into 13. The MSI option has no effect on the flags until the check
    // character is on: option 3 gives 0, then ON gives 16, option 4 gives 8, and OFF returns to 0.
    // C39.ASCII adds 8 to the 2 of the check character, which makes 10.
    const std::tuple<std::string_view, std::function<int()>, int> steps[] = {
        {"SYMBOL.TELEPEN on", TQB_getActiveCodes, 0x18140},
        {"SYMBOL.4STATE-RMC ON", subcodes(0x8000), 8},
        {"SYMBOL.COOP ON", subcodes(0x100), 32},
        {"UPC-EAN.EAN8 OFF", subcodes(0x10), 13},
        {"MSI.CHKCHAR-OPTION 3", flags(0x2000), 0},
        {"MSI.CHKCHAR ON", flags(0x2000), 16},
        {"MSI.CHKCHAR-OPTION 4", flags(0x2000), 8},
        {"MSI.CHKCHAR OFF", flags(0x2000), 0},
        {"C11.CHKCHAR ON", flags(0x1000), 1},
        {"C11.CHKCHAR-OPTION 1", flags(0x1000), 2},
        {"I2O5.CHKCHAR ON", flags(0x100), 1},
        {"C39.CHKCHAR ON", flags(0x8), 2},
        {"C39.ASCII ON", flags(0x8), 10},
        {"UPC-EAN.SUPPLEMENT 3", flags(0x10), 0},
        {"UPC-EAN.SUPPLEMENT 0", flags(0x10), 1},
        {"DECODER.1D-SYMBOLORIENTATION 0", TQB_getDirection, 4},
        {"DECODER.1D-SYMBOLORIENTATION 3", TQB_getDirection, 1},
    };
    for (const auto& [setting, engineValue, expected] : steps) {
        configure({"SET " + std::string(setting)});
        EXPECT_EQ(engineValue(), expected) << setting;
    }
}

TEST_F(Commands, ACodeSizeThatIsOffAppliesItsMinimum)
{
    connect();
    camera.show(render(BARCODE_CODE39, "ABCDEF", {.height = 50, .moduleSize = 3}));
    // The code has 6 characters, fewer than the minimum of 10, so with OFF nothing may be read.
    configure({"SET SYMBOL.C39 ON", "SET C39.CODESIZE OFF 10 20"});
    scan();
    EXPECT_THAT(takeTexts(), ElementsAre());

    configure({"SET C39.CODESIZE ON 10 20"});
    // No second scan() is needed: the first one has read nothing and is still running, so the new
    // setting and some time are enough.
    clock.advance(kMoment);
    EXPECT_THAT(takeTexts(), ElementsAre("ABCDEF"));
}

TEST_F(Commands, BeepsFollowTheirCountAndTone)
{
    connect();
    const auto file = folderPath(Folder::Documents) / "tq_beep.wav";
    // Has to be read before the tone changes, because the new tone is written to the same path.
    const std::string firstTone = fileContents(file);
    // The first BEEP sounds once with tone 1. A count of 0 silences the second. Setting "3 2"
    // sounds by itself, three times and with a newly loaded sound, which makes 1 + 0 + 3 = 4
    // entries.
    configure({"BEEP", "SET BEEP.GOOD 0 1", "BEEP", "SET BEEP.GOOD 3 2"});
    clock.advance(Seconds(1));

    constexpr SoundId kFirst = RecordingSoundPlayer::kFirstId;
    ASSERT_THAT(phone.sounds->played, ElementsAre(kFirst, kFirst + 1, kFirst + 1, kFirst + 1));
    // Entries 1 and 3 are the first and the last of the three beeps, two intervals of 0.09 seconds
    // apart.
    EXPECT_NEAR((phone.sounds->times[3] - phone.sounds->times[1]).count(), 0.18, 1e-6);
    EXPECT_EQ(firstTone.size(), 7980U);
    EXPECT_NE(fileContents(file), firstTone);
}

TEST_F(Commands, RandomOnesAreEachAnsweredAndLeaveTheReaderWorking)
{
    constexpr std::string_view kWords[] = {"0",  "1",   "2",  "5",  "50", "100",
                                           "ON", "off", "\"", "||", "-1", "99999999999"};
    constexpr std::string_view kTypes[] = {"", "GET ", "SET ", "SET "};
    constexpr int kCount = 1500;
    // The fixed seed makes every run send the same commands, so a failure can be repeated.
    std::mt19937 random(1);
    const auto pick = [&](const auto& choices) { return choices[random() % std::size(choices)]; };

    connect();
    int answered = 0;
    int sent = 0;
    while (sent < kCount) {
        const std::string_view name = pick(TQCameraSKCC::cameraSKCCs()).name;
        // It would take a later command of the announced length for its upload.
        if (name == "IMAGE.LOAD")
            continue;
        std::string command = fmt::format("{}{}", pick(kTypes), name);
        // Halving turns the random 0 to 4 into 0, 1, 2, 2 or 3 words: a 4 goes through 4, 2 and 1.
        for (auto words = random() % 5; words > 0; words /= 2)
            command += fmt::format(" {}", pick(kWords));
        // The queues are not drained in between, so commands pile up until the clock moves. That
        // move is 2 seconds against a timeout of 10, so a command without an answer shows up as a
        // lower count, not as a timeout.
        reader->skaldoSystem().sendCommand(command, {}, Seconds(10), name == "LIVEIMG.SEND",
                                           [&](const QSKResponse& reply) { answered += reply.status >= 0; });
        ++sent;
    }
    camera.sendsFramesByItself = false;
    clock.advance(Seconds(2));
    EXPECT_EQ(answered, kCount);

    reconnect();
    // The random commands may have left any setting behind, QR switched off included.
    configure({"CONFIG.DEFAULT", "SET SYMBOL.QR ON"});
    // Throws away reads that random triggers may have caused, so that the last check sees only its
    // own.
    takeTexts();
    camera.sendsFramesByItself = true;
    camera.show(qr("still here"));
    scan();
    EXPECT_THAT(takeTexts(), ElementsAre("still here"));
}

// Turns sharing on before the test body makes a reader. The engine's flags are global and outlive
// the reader, hence the cleanup of the one that a test here sets directly.
class SharedSettings : public CameraReaderTest {
protected:
    SharedSettings() { UserDefaults::standard().set("ZEDarizo_UseSharedCache", true); }
    ~SharedSettings() override { TQB_disableFlag(kCodeMaskCode39, kCode39FlagCode32); }

    // The same suite that the reader uses, opened separately so that a test can inspect it and
    // write to it.
    UserDefaults suite = UserDefaults::suite("group.quillon.kr");
};

TEST_F(SharedSettings, SurviveIntoANewReaderUntilTheyAreReset)
{
    const std::pair<std::string, std::string> settings[] = {
        {"SYMBOL.TELEPEN", "ON"},     {"SYMBOL.I2O5", "ON"}, {"UPC-EAN.EAN8", "OFF"},     {"MSI.CHKCHAR", "on"},
        {"C39.CODESIZE", "OFF 6 12"}, {"SYMBOL.QR", "ON"},   {"MSI.CHKCHAR-OPTION", "2"}, {"UPC-EAN.SUPPLEMENT", "1"},
    };
    connect();
    for (const auto& [name, value] : settings)
        configure({"SET " + name + " " + value});
    // Set in the engine directly, without a command. It has to be on during disconnect() to be
    // saved, and off again before the new reader comes, or the 16 expected below could be a mere
    // leftover.
    TQB_enableFlag(kCodeMaskCode39, kCode39FlagCode32);
    reader->disconnect();
    clock.advance(kMoment);
    TQB_disableFlag(kCodeMaskCode39, kCode39FlagCode32);

    ASSERT_EQ(tryToConnect(), "none");
    // I2O5 is on as well but adds no bit, because its family's 0x100 is already part of 33088.
    EXPECT_EQ(TQB_getActiveCodes(), 33088 | kCodeMaskQR | kCodeMaskTelepen);
    EXPECT_EQ(TQB_getFlags(kCodeMaskMSI), 4);
    EXPECT_EQ(TQB_getFlags(kCodeMaskEanUpc), 0);
    EXPECT_EQ(TQB_getFlags(kCodeMaskCode39), 16);
    EXPECT_EQ(suite.boolean("ZE_DARIZO_%@C39_ENABLE_C32"), true);
    EXPECT_EQ(suite.integer("ZE_DARIZO_C39.CODESIZE_MIN"), 6);
    // The text comes back as it was typed, so the "on" of MSI.CHKCHAR stays in lower case.
    for (const auto& [name, value] : settings)
        EXPECT_EQ(ask("GET " + name), value);

    // The suite is shared, so a reset may remove only the reader's own keys.
    suite.set("another program's", true);
    configure({"CONFIG.DEFAULT"});
    ASSERT_EQ(tryToConnect(), "none");
    EXPECT_EQ(ask("GET SYMBOL.QR"), "OFF");
    EXPECT_TRUE(suite.contains("another program's"));
}

TEST_F(SharedSettings, AreReadAgainAfterTheApplicationWasInactive)
{
    connect();
    post(kApplicationWillResignActiveNotification);
    // Written between the two notifications, as another program would do it. A stored boolean
    // comes back as "ON", and 99, outside the range of 0 to 5, gives way to the default 0.
    suite.set("ZE_DARIZO_SYMBOL.C128", true);
    suite.set("ZE_DARIZO_MSI.CHKCHAR", std::string("ON"));
    suite.set("ZE_DARIZO_MSI.CHKCHAR-OPTION", std::int64_t{99});
    post(kApplicationDidBecomeActiveNotification);
    EXPECT_EQ(ask("GET SYMBOL.C128"), "ON");
    EXPECT_EQ(ask("GET MSI.CHKCHAR-OPTION"), "0");
}

TEST_F(Commands, WithoutSharingSettingsLastAsLongAsTheReader)
{
    connect();
    // NUM-CODES has to come first: with its default of 1, a maximum of 3 for a single kind would
    // be refused.
    configure({"SET MULTICODE.NUM-CODES 3", "SET MULTICODE.MAX-NUM-CODES 2 3", "SET DATA.RESULT-TYPE 3"});
    reconnect();
    EXPECT_EQ(ask("GET SYMBOL.QR"), "ON");
    EXPECT_EQ(ask("GET MULTICODE.MAX-NUM-CODES 2"), "3");
    EXPECT_EQ(ask("GET DATA.RESULT-TYPE"), "130") << "the new connection's command ids start low again";

    ASSERT_EQ(tryToConnect(), "none");
    EXPECT_EQ(ask("GET SYMBOL.QR"), "OFF");
    EXPECT_THAT(UserDefaults::suite("group.quillon.kr").keys(), ElementsAre());
}

} // namespace
} // namespace skaldo::test
