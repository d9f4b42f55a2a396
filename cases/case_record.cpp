#include "cases/case_record.h"

#include <mutex>
#include <thread>

#include "app/error_log.h"
#include "app/recorder_model.h"

CCaseRecord g_patientInfo;

CCaseRecord::CCaseRecord() {
    // One reading of the clock, so a new record's recording length is zero.
    const QDateTime now = QDateTime::currentDateTime();
    m_tBirthDate = now;
    m_tRecordStart = now;
    m_tRecordEnd = now;
}

CCaseRecord::~CCaseRecord() = default;

QString KnownModelWord(const QString& word) {
    const QString w = word.trimmed();
    const RecorderModel* m = w.isEmpty() ? nullptr : FindRecorderModel(w);
    return m ? QString::fromLatin1(m->word) : QString();
}

namespace {

// What worker threads put in their log lines: the identity the owner thread
// last saw. Only the thread that installed the identity reads g_patientInfo.
std::mutex g_identityMutex;
ErrorLogCaseIdentity g_identityCopy;
std::thread::id g_identityOwner;
bool g_identityInstalled = false;

thread_local bool t_cardSet = false;
thread_local QString t_card;

ErrorLogCaseIdentity OpenCaseIdentity() { return {g_patientInfo.m_nOrderID, g_patientInfo.m_strName}; }

void RefreshIdentityCopy() {
    std::lock_guard<std::mutex> lock(g_identityMutex);
    if (g_identityInstalled && std::this_thread::get_id() == g_identityOwner) g_identityCopy = OpenCaseIdentity();
}

}  // namespace

void SetPatientInfo(const CCaseRecord& record) {
    g_patientInfo = record;
    RefreshIdentityCopy();
}

void ResetPatientInfo() {
    g_patientInfo = CCaseRecord();
    RefreshIdentityCopy();
}

void InstallErrorLogCaseIdentity() {
    {
        std::lock_guard<std::mutex> lock(g_identityMutex);
        g_identityOwner = std::this_thread::get_id();
        g_identityInstalled = true;
        g_identityCopy = OpenCaseIdentity();
    }
    SetErrorLogCaseIdentity([] {
        if (t_cardSet) return ErrorLogCaseIdentity{0, t_card};
        RefreshIdentityCopy();
        std::lock_guard<std::mutex> lock(g_identityMutex);
        return g_identityCopy;
    });
}

void RefreshErrorLogCaseIdentity() { RefreshIdentityCopy(); }

ScopedErrorLogCard::ScopedErrorLogCard(const QString& cardPath) : m_previous(t_card), m_hadPrevious(t_cardSet) {
    t_card = QStringLiteral("card ") + cardPath;
    t_cardSet = true;
}

ScopedErrorLogCard::~ScopedErrorLogCard() {
    t_card = m_previous;
    t_cardSet = m_hadPrevious;
}
