#include "analysis/case_signals.h"

#include <QSet>

#include "cases/case_files.h"
#include "cases/edf_file.h"

std::vector<CaseSignal> CaseSignalsOf(const EDF_HEAD& h, const QString& fltFolder) {
    std::vector<CaseSignal> out;
    const double duration = static_cast<double>(h.RecordDuration());
    QSet<QString> seen;
    for (int i = 0; i < h.SignalCount(); ++i) {
        CaseSignal s;
        s.label = h.GetSignalLabel(i).trimmed();
        const QString base = ChannelFileBaseName(s.label);
        if (seen.contains(base.toLower())) continue;
        seen.insert(base.toLower());
        s.path = fltFolder + "/" + base + ".flt";
        s.rate = duration > 0 ? static_cast<double>(h.SamplesPerRecord(i)) / duration : 0.0;
        out.push_back(s);
    }
    return out;
}

void ChannelReadiness::Expect(const QStringList& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QString& p : paths)
        if (!m_files.contains(p)) m_files.insert(p, kPending);
}

void ChannelReadiness::Finish(const QString& path, bool ok) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_files.find(path);
        if (it == m_files.end() || it.value() != kPending) return;
        it.value() = ok ? kDone : kFailed;
    }
    m_changed.notify_all();
}

void ChannelReadiness::Abandon() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = true;
        for (auto it = m_files.begin(); it != m_files.end(); ++it)
            if (it.value() == kPending) it.value() = kFailed;
    }
    m_changed.notify_all();
}

void ChannelReadiness::Settle() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_files.begin(); it != m_files.end(); ++it)
            if (it.value() == kPending) it.value() = kFailed;
    }
    m_changed.notify_all();
}

bool ChannelReadiness::Wait(const QString& path) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    State state = kDone;
    m_changed.wait(lock, [&] {
        const auto it = m_files.constFind(path);
        state = it == m_files.constEnd() ? kDone : it.value();
        return state != kPending;
    });
    return state == kDone;
}

bool ChannelReadiness::WaitAll() const {
    std::unique_lock<std::mutex> lock(m_mutex);
    bool failed = false;
    m_changed.wait(lock, [&] {
        failed = false;
        for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
            if (it.value() == kPending) return false;
            failed = failed || it.value() == kFailed;
        }
        return true;
    });
    return !failed && !m_abandoned;
}
