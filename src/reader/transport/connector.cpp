#include "reader/transport/connector.h"

#include <skaldo/main_queue.h>

namespace skaldo {
namespace {

/** Runs its work on the way out, however the scope is left. */
class AtExit {
public:
    explicit AtExit(const std::function<void()>& work) : work_(work) {}
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;
    ~AtExit()
    {
        if (work_)
            work_();
    }

private:
    const std::function<void()>& work_;
};

} // namespace

void ConnectorReporter::didConnectToSystem() const
{
    postToMainQueue([weak = delegate_] {
        if (const auto delegate = weak.lock())
            delegate->didConnectToSystem();
    });
}

void ConnectorReporter::didDisconnectWithError(std::optional<Error> error) const
{
    postToMainQueue([weak = delegate_, error = std::move(error)] {
        if (const auto delegate = weak.lock())
            delegate->didDisconnectWithError(error);
    });
}

void ConnectorReporter::didReadData(std::vector<std::uint8_t> chunk, std::function<void()> taken) const
{
    postToMainQueue([weak = delegate_, chunk = std::move(chunk), taken = std::move(taken)] {
        const AtExit whenTaken(taken);
        if (const auto delegate = weak.lock())
            delegate->didReadData(chunk);
    });
}

} // namespace skaldo
