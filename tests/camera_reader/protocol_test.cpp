/*
 * Checks the text protocol without a reader: how a command line is taken apart, how replies and
 * results are put into bytes, and how a stream of writes is divided into commands and uploads.
 * Parser and framing are compared by one-line strings, for which parsed() and wire() flatten their
 * results. The intake is watched through a log of events, where the order of entries is the point
 * of the test.
 */
#include "camera_reader/protocol/command_intake.h"
#include "camera_reader/protocol/command_line.h"
#include "camera_reader/protocol/framing.h"
#include "platform/bytes.h"
#include "support/platform/run_queues.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace skaldo::test {
namespace {

using testing::ElementsAre;

ByteBuffer bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::string parsed(std::string_view line)
{
    const auto command = CameraSKCCParsed::parseSKCC(line);
    if (!command)
        return "no command";
    // Indexed by the value of the command type, so the order has to match the enumeration.
    constexpr const char* kTypes[] = {"-", "GET", "SET"};
    return fmt::format("{};{} {} {} ({}/{}) <{}>", command->commandId, command->commandExtraHeader,
                       kTypes[static_cast<int>(command->commandType)], command->skccString, command->commandCategory,
                       command->commandString, fmt::join(command->commandArguments, "><"));
}

TEST(CommandLine, IsTakenApart)
{
    // An id that is absent or too large for an int becomes -1, and the command is still taken. The
    // header is read from the last "||", and a line feed ends the command. A quoted text keeps its
    // spaces only as the last argument; with a word after it, it is split like any other. "GET "
    // without a name is itself taken as the command name.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"||0:12;1>GET SYMBOL.QR", "12;1 GET SYMBOL.QR (SYMBOL/QR) <>"},
        {"||0:7;1>set  decoder.effort \t 3\t\ton ", "7;1 SET DECODER.EFFORT (DECODER/EFFORT) <3><on>"},
        {"||0:;1>TRIGGER ON", "-1;1 - TRIGGER (/TRIGGER) <ON>"},
        {"||>BEEP", "-1; - BEEP (/BEEP) <>"},
        {"||:1>SET A.B.C  \"two  words\" ", "1; SET A.B.C (A/B) <\"two  words\">"},
        {"||:1>SET A \"two words\" more", "1; SET A (/A) <\"two><words\"><more>"},
        {"||0:3;1;any text>GET A", "3;1 GET A (/A) <>"},
        {"||0:3;1>GET ", "3;1 - GET (/GET) <>"},
        {"||x||:4>A b\nc", "4; - A (/A) <b>"},
        {"||0:99999999999;1>A", "-1;1 - A (/A) <>"},
        {"||0:3;1 GET A", "no command"},
        {"||0:3;1>", "no command"},
        {"||0:3;1> A", "no command"},
        {"||0:3;x>A", "no command"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(parsed(line), expected) << line;
}

TEST(CommandLine, IntegersAreDigitsOnly)
{
    EXPECT_EQ(validInt("007"), 7);
    EXPECT_EQ(validInt("2147483647"), 2147483647);
    // Too large a number must give nothing at all; cut to 32 bits, 4294967297 would pass as 1.
    for (const auto* text : {"", "-1", "+1", " 1", "1 ", "1.0", "0x1", "2147483648", "4294967297"})
        EXPECT_EQ(validInt(text), std::nullopt) << text;
}

std::string wire(const Frame& frame)
{
    return frame.line + std::string(asChars(frame.tail));
}

TEST(Framing, Replies)
{
    EXPECT_EQ(wire(frameReply({0, "ON"}, 12, TextEncoding::Ascii)), "||0:12[0]ON\r\n");
    EXPECT_EQ(wire(frameReply({101}, -1, TextEncoding::Ascii)), "||0[101]\r\n");
    // Binary data takes the place of the text, which is dropped. It is announced by its length, 4,
    // and follows as it is: the backslash is not escaped and no line end is added. An id of 0 is
    // printed, while the -1 above is left out.
    EXPECT_EQ(wire(frameReply({0, "unsent", bytes("a\\\r\n")}, 0, TextEncoding::Ascii)), "||0:0[0]4\r\na\\\r\n");
}

TEST(Framing, ResultsFollowTheResponseModeAndHeader)
{
    struct Case {
        ResultFraming framing;
        std::string_view text;
        std::string_view binary;
    };
    // Bare sends the data without status or escapes. The length of 15 is taken after escaping: the
    // 8 characters of the text grow to 13, and CR LF adds 2. Binary data counts its 3 bytes alone.
    // Without the header the id is left out, but in the mode with a length its colons stay.
    const Case cases[] = {
        {{ResponseMode::Bare, true}, "C:\\n\r\n||\r\n", "<\\>"},
        {{ResponseMode::Status, true}, "||::7[1]C:\\\\n\\r\\n\\|\\|\r\n", "||::7[3]3\r\n<\\>"},
        {{ResponseMode::Status, false}, "||[1]C:\\\\n\\r\\n\\|\\|\r\n", "||[3]3\r\n<\\>"},
        {{ResponseMode::StatusAndLength, true}, "||::7:15[1]C:\\\\n\\r\\n\\|\\|\r\n", "||::7:3[3]3\r\n<\\>"},
        {{ResponseMode::StatusAndLength, false}, "||:::15[1]C:\\\\n\\r\\n\\|\\|\r\n", "||:::3[3]3\r\n<\\>"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(wire(frameResult({1, "C:\\n\r\n||"}, 7, each.framing, TextEncoding::Ascii)), each.text);
        EXPECT_EQ(wire(frameResult({3, {}, bytes("<\\>")}, 7, each.framing, TextEncoding::Ascii)), each.binary);
    }
}

TEST(Framing, NoFrameIsLostToItsEncoding)
{
    // One question mark stands for each character that does not fit, however many bytes it has in
    // UTF-8, and for the stray byte at the end.
    EXPECT_EQ(wire(frameReply({0, "é€a\xff"}, 1, TextEncoding::Ascii)), "||0:1[0]??a?\r\n");
    EXPECT_EQ(wire(frameReply({0, "é€a"}, 1, TextEncoding::Latin1)), "||0:1[0]\xe9?a\r\n");
    EXPECT_EQ(wire(frameReply({0, "é€a"}, 1, TextEncoding::Utf8)), "||0:1[0]é€a\r\n");
}

/** Its command LOAD announces an upload of 9 bytes, and its command SLOW is answered only when the test says so. */
struct Intake {
    // The handler captures this, so the object must stay where it was built. A hold that is not
    // moved into slow ends with the handler, which finishes that command.
    explicit Intake(bool oneAtATime)
        : intake(TextEncoding::Ascii, oneAtATime, [this](const CameraSKCCParsed& command, CommandIntake::Hold hold) {
              events.push_back(command.skccString);
              if (command.skccString == "SLOW")
                  slow = std::move(hold);
              if (command.skccString == "LOAD")
                  intake.expectUpload(UploadKind::Image, 9,
                                      [this](const ByteBuffer& upload) { events.emplace_back(asChars(upload)); });
          })
    {
    }

    // Each string is a write of its own. Where one ends matters, because an upload is recognised
    // by the length of a single write.
    void write(std::initializer_list<std::string_view> writes)
    {
        for (const std::string_view each : writes)
            intake.writeData(bytes(each));
    }

    std::vector<std::string> events;
    CommandIntake intake;
    // As long as this is kept, SLOW counts as unanswered.
    CommandIntake::Hold slow;
};

TEST(CommandIntake, TakesAWriteOfTheAnnouncedLengthAsTheUploadWhateverItHolds)
{
    Intake reader(false);
    // LOAD waits for 9 bytes. The 15 of the next write do not match, and the 6 of "||>A" are taken
    // as a command. The first BEEP line is exactly 9 bytes long and becomes the upload, the second
    // is a command again, and CUT is joined from two writes.
    reader.write({"||>SLOW\r\nstray\r\n||nonsense\r\n||>LOAD\r\n", "too long by far", "||>A\r\n", "||>BEEP\r\n",
                  "||>BEEP\r\n", "||>CU", "T\r\n"});
    EXPECT_THAT(reader.events, ElementsAre("SLOW", "LOAD", "A", "||>BEEP\r\n", "BEEP", "CU"));
}

TEST(CommandIntake, OneAtATimeKeepsCommandsAndTheirUploadsInOrder)
{
    Intake reader(true);
    // The nine digits arrive while LOAD is still waiting behind SLOW, before any upload has been
    // announced, so they have to be kept in line until LOAD has run.
    reader.write({"||nonsense\r\n||>SLOW\r\n||>LOAD\r\n", "123456789", "||>A\r\n"});
    runUntilIdle();
    EXPECT_THAT(reader.events, ElementsAre("SLOW"));

    reader.slow.reset();
    runUntilIdle();
    EXPECT_THAT(reader.events, ElementsAre("SLOW", "LOAD", "123456789", "A"));
}

} // namespace
} // namespace skaldo::test
