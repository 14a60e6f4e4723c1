/*
 * Joins a session, a command helper and a result collector into one reader device. Calls from the
 * application go down to session_ or commands_, and the session's callbacks come back up through
 * the private delegate methods to collector_ and then to delegate_. The reader owns its session,
 * while the session refers back to it weakly, so neither keeps the other alive in a cycle. The
 * image and SVG switches have no fields here, as they are read from the session's result types.
 */
#pragma once

#include "platform/task_queue.h"
#include "reader/lifetime.h"
#include "reader/reader_commands.h"
#include "reader/results/result_collector.h"

#include <skaldo/reader_device.h>
#include <skaldo/session.h>
#include <skaldo/subscription.h>

#include <memory>
#include <vector>

namespace skaldo {

/** The one implementation of QMRReaderDevice: a session, and a collector for the results that it receives. */
class SkaldoReader final : public QMRReaderDevice,
                           public QSKSkaldoSystemDelegate,
                           public ResultCollectorDelegate,
                           public std::enable_shared_from_this<SkaldoReader> {
    // Forces creation through withSession(), which puts the reader in a shared_ptr;
    // connectWithCompletion() relies on that when it calls shared_from_this().
    struct Key {
        explicit Key() = default;
    };

public:
    /** The reader becomes the session's delegate, and sets its result types. */
    static std::shared_ptr<SkaldoReader> withSession(std::shared_ptr<QSKSkaldoSystem> session);

    // Stores the session and no more. The pointer must not be null, since the initializer of
    // commands_ dereferences it.
    SkaldoReader(Key, std::shared_ptr<QSKSkaldoSystem> session) : session_(std::move(session)) {}
    ~SkaldoReader() override;

    DeviceClass deviceClass() const override { return session_->deviceClass(); }
    Availability availability() const override;
    ConnectionState connectionState() const override { return session_->connectionState(); }
    std::shared_ptr<QMRReaderDeviceDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QMRReaderDeviceDelegate> delegate) override { delegate_ = std::move(delegate); }
    // The reference is good only while the reader lives. Result types set directly on the session
    // do not reach collector_, so change them through the reader.
    QSKSkaldoSystem& skaldoSystem() override { return *session_; }

    void connectWithCompletion(Completion completion) override;
    void disconnect() override { session_->disconnect(); }

    void startScanning() override;
    void stopScanning() override;
    // Sent without the connection check that startScanning() makes.
    void beep() override { session_->sendCommand("BEEP 1 1"); }

    void setSymbology(Symbology symbology, bool enabled, Completion completion) override;
    void isSymbologyEnabled(Symbology symbology, ValueCompletion<bool> completion) override;
    void setLightsON(bool on, Completion completion) override;
    void getLightsStateWithCompletion(ValueCompletion<bool> completion) override;
    void getDeviceBatteryLevelWithCompletion(ValueCompletion<int> completion) override;
    void resetConfigWithCompletion(Completion completion) override;
    void setCameraPreviewContainer(std::shared_ptr<View> view, const Completion& completion) override;

    // Reads the other switch back from the session and passes it along. With SVG on, enabling
    // images therefore requests both, where passing false would turn SVG off.
    void setImageResultEnabled(bool enabled) override { requestResults(enabled, SVGResultEnabled()); }
    bool imageResultEnabled() const override { return session_->resultTypes() & kResultTypeImage; }
    void setSVGResultEnabled(bool enabled) override { requestResults(imageResultEnabled(), enabled); }
    bool SVGResultEnabled() const override { return session_->resultTypes() & kResultTypeImageGraphics; }

    void setParser(ResultParser parser) override { parser_ = parser; }
    ResultParser parser() const override { return parser_; }

    /** For a link that learns by itself that its reader has gone. */
    void skaldoSystemDidBecomeUnavailable();

private:
    // Private here, yet the session can call these through QSKSkaldoSystemDelegate, because access
    // is checked against the type used for the call.
    void skaldoSystemDidConnect(QSKSkaldoSystem&) override;
    void skaldoSystemDidDisconnect(QSKSkaldoSystem&, const std::optional<Error>& error) override;
    void didReceiveReadString(QSKSkaldoSystem&, const std::optional<std::string>& text, std::int32_t id) override;
    void didReceiveImage(QSKSkaldoSystem&, const Image& image, std::int32_t id) override;
    void didReceiveImageGraphics(QSKSkaldoSystem&, Bytes svg, std::int32_t id) override;
    void didReceiveXmlResult(QSKSkaldoSystem&, Bytes xml, std::int32_t id) override;
    void didReceiveXmlStatistics(QSKSkaldoSystem&, Bytes xml) override;
    void didReceiveTrainingResult(QSKSkaldoSystem&, const std::optional<std::string>& text) override;

    void complexResultArrived(ComplexResult result) override;

    void observeSessionAndAccessories();
    void connectionStateDidChange(ConnectionState state);
    void availabilityDidChange();
    void requestResults(bool withImage, bool withGraphics);

    // Must stay the first member of those below that need it: commands_ is initialized from
    // *session_, and members are constructed in declaration order. Being const, it cannot be
    // swapped under commands_.
    const std::shared_ptr<QSKSkaldoSystem> session_;
    Lifetime lifetime_;
    ReaderCommands commands_{lifetime_, *session_};
    const TaskQueue collectorQueue_ = TaskQueue::serial("com.quillon.skaldosdk.resultQueue");
    // Replaced each time the requested result types change, so do not keep a copy of this pointer
    // across such a change.
    std::shared_ptr<ResultCollector> collector_;
    // Keeps the state and accessory observations that are made once in
    // observeSessionAndAccessories(); they are held as long as the reader exists.
    std::vector<Subscription> subscriptions_;

    std::weak_ptr<QMRReaderDeviceDelegate> delegate_;
    ResultParser parser_ = ResultParser::None;
    // Set only between a started attempt and its outcome. It is emptied when the session connects
    // or begins to disconnect, whichever comes first.
    Completion connectCompletion_;
    /** That of an attempt which has failed, until the session says why. By then the next may have begun. */
    Completion failedConnectCompletion_;
};

} // namespace skaldo
