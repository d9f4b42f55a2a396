#pragma once

// A simulated serial recorder on the far end of a pseudo-terminal pair. The
// code under test opens SlavePath() as its serial port; the simulator reads
// from the master side, records every byte with its arrival time and the line
// settings in force, and answers with scripted replies once a given number of
// bytes has arrived.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vtest {

class PtyRecorder {
public:
    using Clock = std::chrono::steady_clock;

    PtyRecorder() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
        char name[128] = {};
        if (::ptsname_r(m_master, name, sizeof(name)) != 0) return;
        m_slavePath = QString::fromLocal8Bit(name);
        // Our own slave descriptor keeps the master readable while the code
        // under test closes and reopens the port between exchanges.
        m_slave = ::open(name, O_RDWR | O_NOCTTY);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_thread = std::thread([this] { Run(); });
    }

    ~PtyRecorder() {
        m_stop = 1;
        if (m_thread.joinable()) m_thread.join();
        if (m_slave >= 0) ::close(m_slave);
        if (m_master >= 0) ::close(m_master);
    }

    // The far end goes away: later writes and reads on the port fail.
    void HangUp() {
        m_stop = 1;
        if (m_thread.joinable()) m_thread.join();
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

    bool Ok() const { return m_master >= 0 && m_slave >= 0 && !m_slavePath.isEmpty(); }
    QString SlavePath() const { return m_slavePath; }

    // Once `after` bytes in all have arrived, send `reply`.
    void ReplyAfter(size_t after, std::vector<uint8_t> reply) {
        std::lock_guard<std::mutex> g(m_mutex);
        m_rules.push_back({after, std::move(reply), false, false});
    }

    // Once `after` bytes have arrived, send `reply` and hang up.
    void HangUpAfter(size_t after, std::vector<uint8_t> reply = {}) {
        std::lock_guard<std::mutex> g(m_mutex);
        m_rules.push_back({after, std::move(reply), false, true});
    }

    // Send bytes at once (stale input that an exchange must ignore).
    void SendNow(const std::vector<uint8_t>& bytes) {
        if (!bytes.empty()) (void)!::write(m_master, bytes.data(), bytes.size());
    }

    std::vector<uint8_t> Received() const {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_received;
    }
    std::vector<Clock::time_point> ArrivalTimes() const {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_times;
    }
    // The line settings when the first byte arrived.
    bool FirstByteSettings(termios* out) const {
        std::lock_guard<std::mutex> g(m_mutex);
        if (!m_haveSettings) return false;
        *out = m_settings;
        return true;
    }

    // Waits until at least n bytes have arrived (or the time is up).
    bool WaitForBytes(size_t n, int timeoutMs = 3000) const {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            if (Received().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Received().size() >= n;
    }

private:
    struct Rule {
        size_t after;
        std::vector<uint8_t> reply;
        bool sent;
        bool hangUp;
    };

    void Run() {
        unsigned char buf[256];
        while (!m_stop) {
            pollfd p {m_master, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
            const ssize_t n = ::read(m_master, buf, sizeof(buf));
            if (n <= 0) continue;
            std::vector<std::vector<uint8_t>> replies;
            bool hangUp = false;
            {
                std::lock_guard<std::mutex> g(m_mutex);
                if (!m_haveSettings && m_slave >= 0 && ::tcgetattr(m_slave, &m_settings) == 0) m_haveSettings = true;
                const auto now = Clock::now();
                for (ssize_t i = 0; i < n; ++i) {
                    m_received.push_back(buf[i]);
                    m_times.push_back(now);
                }
                for (auto& r : m_rules) {
                    if (!r.sent && m_received.size() >= r.after) {
                        r.sent = true;
                        replies.push_back(r.reply);
                        hangUp = hangUp || r.hangUp;
                    }
                }
            }
            for (const auto& r : replies) SendNow(r);
            if (hangUp) {
                ::close(m_master);
                m_master = -1;
                return;
            }
        }
    }

    std::atomic<int> m_master {-1};
    int m_slave = -1;
    QString m_slavePath;
    std::atomic<int> m_stop {0};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Rule> m_rules;
    std::vector<uint8_t> m_received;
    std::vector<Clock::time_point> m_times;
    termios m_settings {};
    bool m_haveSettings = false;
};

}  // namespace vtest
