/*
 * Raises Timer_ from a QTimer or, on Linux once a short period has been asked for, from a timerfd
 * watched by a socket notifier. fd_ decides which: once open it stays the source until
 * destruction, for longer periods too. Set the interval before enabling, since the kernel timer
 * reads its period only when SetEnabled arms it.
 */
#include "runtime/qt/form_timer.h"

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include <cstdint>

namespace runtime::qt {
namespace {

constexpr int kKernelTimerBelowMs = 10;

} // namespace

FormTimer::FormTimer() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

FormTimer::~FormTimer() {
    // The notifier must go before the descriptor it watches is closed.
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void FormTimer::Tick() {
    if (Timer_)
        Timer_();
}

void FormTimer::SetInterval(int ms) {
    interval_ = ms;
    timer_.setInterval(ms);
#ifdef __linux__
    // 9 ms opens the kernel timer, 10 ms does not. If creation fails, fd_ stays negative and the
    // QTimer, already given the interval, serves instead.
    if (interval_ < kKernelTimerBelowMs && fd_ < 0)
        fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
#endif
    if (fd_ < 0 || notifier_)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    notifier_->setEnabled(false);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        std::uint64_t expirations = 0;
        if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations)
            return;
        // Ticks missed while the loop was busy are not made up for, as with any timer.
        if (enabled_)
            Tick();
    });
}

void FormTimer::SetEnabled(bool on) {
    if (on == enabled_)
        return; // restarting would begin a new period
    enabled_ = on;
    if (fd_ < 0) {
        if (on)
            timer_.start();
        else
            timer_.stop();
        return;
    }
#ifdef __linux__
    // 1,500 ms becomes 1 s and 500,000,000 ns, used for both the first expiry and the repeat; the
    // zeroed period disarms the timer.
    long ns = interval_ * 1000000L;
    itimerspec period{};
    if (on)
        period =
            itimerspec{{ns / 1000000000L, ns % 1000000000L}, {ns / 1000000000L, ns % 1000000000L}};
    ::timerfd_settime(fd_, 0, &period, nullptr);
    if (!on) {
        std::uint64_t stale = 0;
        if (::read(fd_, &stale, sizeof stale) < 0)
            stale = 0; // drop an expiry already due
    }
#endif
    notifier_->setEnabled(on);
}

int FormTimer::RemainingTime() const {
    if (!enabled_)
        return -1;
    if (fd_ < 0)
        return timer_.remainingTime();
#ifdef __linux__
    itimerspec now{};
    ::timerfd_gettime(fd_, &now);
    return static_cast<int>(now.it_value.tv_sec * 1000 + now.it_value.tv_nsec / 1000000);
#else
    return -1;
#endif
}

} // namespace runtime::qt
