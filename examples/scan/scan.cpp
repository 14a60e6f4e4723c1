// Shows picture files to a camera reader, one after the other, and prints what it reads in each.

#include <skaldo/image_camera.h>
#include <skaldo/main_queue.h>
#include <skaldo/reader_device.h>
#include <skaldo/session.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace skaldo;

struct NamedSymbology {
    Symbology symbology;
    std::string_view name;
};

// Serves two purposes: setUpAndScan switches on every symbology listed here, and nameOf looks up
// the name to print. A new row therefore changes what is scanned for as well as what is shown.
constexpr NamedSymbology kSymbologies[] = {
    {Symbology::QR, "QR"},
    {Symbology::DataMatrix, "Data Matrix"},
    {Symbology::Aztec, "Aztec"},
    {Symbology::DotCode, "DotCode"},
    {Symbology::MaxiCode, "MaxiCode"},
    {Symbology::PDF417, "PDF417"},
    {Symbology::MicroPDF417, "MicroPDF417"},
    {Symbology::DataBar, "GS1 DataBar"},
    {Symbology::UpcEan, "UPC/EAN"},
    {Symbology::Code128, "Code 128"},
    {Symbology::Code39, "Code 39"},
    {Symbology::Code93, "Code 93"},
    {Symbology::Code11, "Code 11"},
    {Symbology::Code25, "Code 25"},
    {Symbology::Interleaved2of5, "Interleaved 2 of 5"},
    {Symbology::Codabar, "Codabar"},
    {Symbology::Msi, "MSI Plessey"},
    {Symbology::Telepen, "Telepen"},
    {Symbology::Postnet, "POSTNET"},
    {Symbology::Planet, "PLANET"},
    {Symbology::IntelligentMail, "Intelligent Mail"},
    {Symbology::RoyalMail, "Royal Mail 4-state"},
};

/** What the reader has no function for is set in its command language; see docs/commands.md. */
constexpr std::string_view kSettings[] = {
    "SET DATABAR.RSS14 ON",
    "SET DATABAR.RSS14STACK ON",
    "SET DATABAR.LIMITED ON",
    // A picture cannot be held straighter or closer, and all its frames are alike: one thorough look is enough.
    "SET DECODER.1D-SYMBOLORIENTATION 0",
    "SET DECODER.EFFORT 4",
    "SET DECODER.THREADS-USED 1",
    "SET DECODER.MAX-SCAN-TIMEOUT 5",
};

std::string_view nameOf(Symbology symbology)
{
    // The search compares the symbology member of each row and yields the end of the array if none
    // matches, which must be tested before the row is used.
    const auto* row = std::ranges::find(kSymbologies, symbology, &NamedSymbology::symbology);
    return row == std::end(kSymbologies) ? "unknown symbology" : row->name;
}

/** Anyone can print a barcode, so its control characters must not reach the terminal. */
std::string printable(std::string_view text)
{
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    constexpr unsigned char kDelete = 0x7f;

    std::string shown;
    // The bytes are taken as unsigned, since with a signed char those from 0x80 up would be
    // negative, pass for control characters and give negative indexes.
    for (const unsigned char c : text) {
        // The escape byte 0x1b, for instance, becomes <1b>: 27 / 16 is 1 and 27 % 16 is 11, the
        // digit b. A line feed becomes <0a>, so the text stays on one line, while a tab is kept.
        if ((c < ' ' && c != '\t') || c == kDelete)
            shown += {'<', kHexDigits[c / 16], kHexDigits[c % 16], '>'};
        else
            shown += static_cast<char>(c);
    }
    return shown;
}

void print(const std::string& path, const QMRReadResult& read)
{
    std::cout << path << ": " << nameOf(read.symbology) << (read.isGS1 ? " (GS1)" : "") << '\n'
              << "  " << printable(read.readString.value_or("")) << '\n';
    // Split into lines first, because printable would turn the line ends into visible codes. Empty
    // lines are dropped.
    std::istringstream fields(read.parsedText.value_or(""));
    for (std::string line; std::getline(fields, line);) {
        if (!line.empty())
            std::cout << "    " << printable(line) << '\n';
    }
}

// Works through the pictures by callbacks on the main queue: run connects, setUpAndScan prepares
// the reader, and scanNext shows one picture. Its result comes back to
// didReceiveReadResultFromReader, which calls scanNext again until no path is left and the reader
// is disconnected. The object must be owned by a shared_ptr, or weak_from_this gives the reader an
// empty delegate.
class PictureScanner final : public QMRReaderDeviceDelegate, public std::enable_shared_from_this<PictureScanner> {
public:
    explicit PictureScanner(std::deque<std::string> paths) : paths_(std::move(paths)) {}

    /** Returns whether a code was read in every picture. */
    bool run()
    {
        setCamera(camera_);
        // Set before connecting, so that the delegate is in place for the first change of state.
        reader_->setDelegate(weak_from_this());
        reader_->setParser(ResultParser::Automatic);
        reader_->connectWithCompletion([this](const std::optional<Error>& error) {
            if (error)
                fail("camera", error->message());
            else
                setUpAndScan();
        });
        // Blocks until stopMainQueue is called, so succeeded_ has its final value only after this
        // line.
        runMainQueue();
        return succeeded_;
    }

    void didReceiveReadResultFromReader(QMRReaderDevice&, const QMRReadResults& results) override
    {
        // Only the first result is looked at, so a picture gives one printed code or one failure.
        if (!results.readResults.empty() && results.readResults.front().goodRead)
            print(paths_.front(), results.readResults.front());
        else
            fail(paths_.front(), "no barcode was read");
        // The path stays at the front until here because both branches above still need its name.
        paths_.pop_front();
        scanNext();
    }

    void connectionStateDidChangeOfReader(QMRReaderDevice& reader) override
    {
        if (reader.connectionState() != ConnectionState::Disconnected)
            return;
        // scanNext disconnects only once paths_ is empty, so remaining paths mean that the
        // connection ended early. Nothing is added if a failure has already been reported.
        if (succeeded_ && !paths_.empty())
            fail("camera", "the connection has ended");
        // The one place that ends run; every way out has to lead to the Disconnected state.
        stopMainQueue();
    }

private:
    void setUpAndScan()
    {
        for (const NamedSymbology& row : kSymbologies)
            reader_->setSymbology(row.symbology, true);
        for (const std::string_view command : kSettings)
            reader_->skaldoSystem().sendCommand(command);
        scanNext();
    }

    void scanNext()
    {
        // Skips pictures that cannot be loaded. Given notes.txt and code.png, it reports and
        // removes the first, then starts the second and returns with that path still at the front.
        for (; !paths_.empty(); paths_.pop_front()) {
            if (const Image picture = loadImageFile(paths_.front()); !picture.empty()) {
                camera_->play({picture});
                reader_->startScanning();
                return;
            }
            // With an error code, exists does not throw for a path it cannot query but returns
            // false.
            std::error_code error;
            const bool exists = std::filesystem::exists(paths_.front(), error);
            fail(paths_.front(), exists ? "cannot be read as a PNG, JPEG or BMP picture" : "no such file");
        }
        reader_->disconnect();
    }

    void fail(std::string_view subject, std::string_view reason)
    {
        std::cerr << "scan: " << subject << ": " << reason << '\n';
        // Never set back to true: one bad picture makes the exit code a failure, though the others
        // are still scanned.
        succeeded_ = false;
    }

    const std::shared_ptr<ImageCamera> camera_ = std::make_shared<ImageCamera>();
    const std::shared_ptr<QMRReaderDevice> reader_ =
        QMRReaderDevice::readerOfDeviceCameraWithCameraMode(CameraMode::NoAimer, kPreviewOptionDefaults);
    /** The first is the one in front of the camera. */
    std::deque<std::string> paths_;
    bool succeeded_ = true;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::cerr << "Usage: scan IMAGE...\n";
        return EXIT_FAILURE;
    }
    // Leaves out the program's name: for "scan a.png b.png" argc is 3 and the queue gets two
    // paths. The check above ensures at least one.
    const auto scanner = std::make_shared<PictureScanner>(std::deque<std::string>(argv + 1, argv + argc));
    return scanner->run() ? EXIT_SUCCESS : EXIT_FAILURE;
}
