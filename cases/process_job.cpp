#include "cases/process_job.h"

#include <algorithm>

ProcessStepText g_strProcessStep;
std::atomic<int> g_nProcessProgress{0};
std::atomic<std::atomic<int>*> g_pCancelFlag{nullptr};
std::atomic<int> g_nProcessFinished{0};
std::atomic<int> g_nCancelProcess{0};

void ProcessStepText::Set(const QString& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text = text;
}

QString ProcessStepText::Get() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

ProcessJob::ProcessJob() = default;

ProcessJob::ProcessJob(std::atomic<int>* progress, std::atomic<int>* cancel) {
    if (progress) m_progress = progress;
    if (cancel) m_ownCancelRef = cancel;
}

ProcessJob::ProcessJob(DefaultWords)
    : m_step(&g_strProcessStep), m_progress(&g_nProcessProgress), m_finished(&g_nProcessFinished),
      m_cancel(&g_pCancelFlag) {}

ProcessJob& ProcessJob::Default() {
    static ProcessJob job{DefaultWords{}};
    return job;
}

void ProcessJob::SetStep(const QString& text) {
    {
        std::lock_guard<std::mutex> lock(m_slotMutex);
        if (m_lead) {
            m_leadSlot.step = text;
            if (!m_slots.empty()) {
                m_slots.front().step = text;
                PublishSlots();
                return;
            }
        }
    }
    m_step->Set(text);
}
QString ProcessJob::Step() const { return m_step->Get(); }

void ProcessJob::SetProgress(int value) {
    {
        std::lock_guard<std::mutex> lock(m_slotMutex);
        if (m_lead) {
            m_leadSlot.percent = std::clamp(value, 0, 100);
            if (!m_slots.empty()) {
                m_slots.front().percent = m_leadSlot.percent;
                PublishSlots();
                return;
            }
        }
    }
    m_progress->store(value);
}

void ProcessJob::SetLeadSlot(bool on) {
    std::lock_guard<std::mutex> lock(m_slotMutex);
    m_lead = on;
    m_leadSlot = Slot();
}
int ProcessJob::Progress() const { return m_progress->load(); }

void ProcessJob::WatchCancel(std::atomic<int>* word) { m_cancel->store(word); }

bool ProcessJob::Cancelled() const {
    const std::atomic<int>* word = m_cancel->load();
    return word != nullptr && word->load() != 0;
}

void ProcessJob::Cancel() {
    if (std::atomic<int>* word = m_cancel->load()) word->store(1);
}

void ProcessJob::Finish() { m_finished->store(1); }
bool ProcessJob::Finished() const { return m_finished->load() != 0; }

void ProcessJob::Reset() {
    m_step->Set(QString());
    m_progress->store(0);
    m_finished->store(0);
}

void ProcessJob::OpenSlots(int count) {
    std::lock_guard<std::mutex> lock(m_slotMutex);
    m_slots.assign(static_cast<size_t>(std::max(count, 0)), Slot());
    if (m_lead && !m_slots.empty()) m_slots.insert(m_slots.begin(), m_leadSlot);
    if (!m_slots.empty()) PublishSlots();
}

void ProcessJob::CloseSlots() {
    std::lock_guard<std::mutex> lock(m_slotMutex);
    m_slots.clear();
}

void ProcessJob::SetSlotStep(int slot, const QString& text) {
    std::lock_guard<std::mutex> lock(m_slotMutex);
    if (m_lead && !m_slots.empty() && slot >= 0) ++slot;  // after the lead slot
    if (slot < 0 || slot >= static_cast<int>(m_slots.size())) {
        m_step->Set(text);
        return;
    }
    m_slots[static_cast<size_t>(slot)].step = text;
    PublishSlots();
}

void ProcessJob::SetSlotProgress(int slot, int percent) {
    percent = std::clamp(percent, 0, 100);
    std::lock_guard<std::mutex> lock(m_slotMutex);
    if (m_lead && !m_slots.empty() && slot >= 0) ++slot;  // after the lead slot
    if (slot < 0 || slot >= static_cast<int>(m_slots.size())) {
        m_progress->store(percent);
        return;
    }
    m_slots[static_cast<size_t>(slot)].percent = percent;
    PublishSlots();
}

void ProcessJob::PublishSlots() {
    // Published under the lock, so the words always hold the latest sum even
    // when several slots report at once.
    int sum = 0;
    const Slot* shown = nullptr;
    for (const Slot& s : m_slots) {
        sum += s.percent;
        if (shown == nullptr && s.percent < 100 && !s.step.isEmpty()) shown = &s;
    }
    m_progress->store(sum / static_cast<int>(m_slots.size()));
    if (shown != nullptr) m_step->Set(shown->step);
}
