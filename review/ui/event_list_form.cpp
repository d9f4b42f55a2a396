#include "review/ui/event_list_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "review/draw_ch.h"

namespace {

const QString kSection = QStringLiteral("Case Window");

QString Text(const char* key) { return UiText(kSection, QLatin1String(key)); }

QString DurationText(int32_t ms) { return QString::number(ms / 1000.0, 'f', 1) + QStringLiteral(" s"); }

// The list's Delete key asks for the event to go; the list itself edits nothing.
class EventTable : public QTableWidget {
public:
    EventTable(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {}
    std::function<void(int row)> onDelete;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Delete && onDelete && currentRow() >= 0) {
            onDelete(currentRow());
            e->accept();
            return;
        }
        QTableWidget::keyPressEvent(e);
    }
};

constexpr int kTypeRole = Qt::UserRole;

}  // namespace

CEventListForm::CEventListForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(split);
    platform::setControlId(m_tree, IDC_EVENT_TREE);
    m_tree->setColumnCount(2);
    m_tree->setRootIsDecorated(false);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* table = new EventTable(0, 5, split);
    m_events = table;
    table->onDelete = [this](int row) {
        if (row < static_cast<int>(m_rows.size()) && onDeleteRequested) onDeleteRequested(m_rows[static_cast<size_t>(row)].event);
    };
    platform::setControlId(m_events, IDC_EVENTS);
    m_events->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_events->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_events->setSelectionMode(QAbstractItemView::SingleSelection);
    m_events->verticalHeader()->setVisible(false);
    m_events->horizontalHeader()->setStretchLastSection(true);
    split->setStretchFactor(1, 3);
    layout->addWidget(split);
    QObject::connect(m_events, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (m_bFilling || row < 0 || row >= static_cast<int>(m_rows.size())) return;
        m_current = m_rows[static_cast<size_t>(row)].event;
        m_bHasCurrent = true;
        if (onEventChosen) onEventChosen(m_current);
    });
    // The type table narrows the list to a type and goes to its first event.
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (m_bFilling || item == nullptr) return;
        ChooseType(item->data(0, kTypeRole).toInt());
    });
    // Edits made on this thread show at once; the processing worker's
    // additions wait for the refresh after it.
    m_nObserver = g_eventStore.AddObserver([this](const EventStoreChange&) {
        if (QThread::currentThread() == thread() && isVisible()) Refresh();
    });
}

CEventListForm::~CEventListForm() {
    g_eventStore.RemoveObserver(m_nObserver);
    if (m_worker.joinable()) m_worker.join();
}

bool CEventListForm::ApplyLanguageTexts() {
    m_events->setHorizontalHeaderLabels({Text("IDS_EVENT_TYPE"), Text("IDS_EVENT_BEGIN"), Text("IDS_EVENT_DURATION"),
                                         Text("IDS_EVENT_PARAM"), Text("IDS_EVENT_SOURCE")});
    m_tree->setHeaderLabels({Text("IDS_EVENT_TYPE"), Text("IDS_EVENT_COUNT")});
    m_tree->setToolTip(Text("IDS_EVENT_TYPE_TIP"));
    Refresh();
    return true;
}

void CEventListForm::Refresh() {
    // The copy and the type names are taken here, on the store's thread.
    std::vector<EventTypeRecord> types = g_eventStore.GetTypeRecords();
    std::vector<QString> names;
    for (const EventTypeRecord& t : types)
        names.push_back(g_pSettingsSet ? g_pSettingsSet->m_LanguageTexts.FindText(t.mark.MarkName) : t.mark.NameType);
    const uint64_t start = g_caseFiles.GetRecordStartTime();
    const QString analysis = Text("IDS_EVENT_ANALYSIS");
    const QString user = Text("IDS_EVENT_USER");
    const int generation = ++m_nAsked;
    if (m_worker.joinable()) m_worker.join();
    m_worker = std::thread([this, generation, types = std::move(types), names = std::move(names), start, analysis,
                            user]() mutable {
        std::vector<Row> rows;
        std::vector<TypeCount> counts;
        for (size_t i = 0; i < types.size(); ++i) {
            const QString name = names[i].isEmpty() ? types[i].mark.NameType : names[i];
            counts.push_back({name, static_cast<int>(types[i].events.size()), types[i].TypeID()});
            for (const EventRecord& e : types[i].events) {
                rows.push_back({e, name, CDrawCh::ClockText(start, e.Begin, true), DurationText(e.End - e.Begin),
                                QString::number(e.Param), e.Flag != 0 ? analysis : user});
            }
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.event.Begin < b.event.Begin; });
        QMetaObject::invokeMethod(
            this, [this, generation, rows = std::move(rows), counts = std::move(counts)]() mutable {
                Show(generation, std::move(rows), std::move(counts));
            },
            Qt::QueuedConnection);
    });
}

void CEventListForm::Show(int generation, std::vector<Row> rows, std::vector<TypeCount> counts) {
    if (generation != m_nAsked) return;  // a newer copy is on its way
    m_bFilling = true;
    m_allRows = std::move(rows);
    int total = 0;
    for (const TypeCount& t : counts) total += t.count;
    m_tree->clear();
    auto* all = new QTreeWidgetItem(m_tree, {Text("IDS_EVENT_ALL"), QString::number(total)});
    all->setData(0, kTypeRole, -1);
    all->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    bool filterKnown = m_nTypeFilter == -1;
    QTreeWidgetItem* chosen = all;
    for (const TypeCount& t : counts) {
        auto* item = new QTreeWidgetItem(m_tree, {t.type, QString::number(t.count)});
        item->setData(0, kTypeRole, t.typeId);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (t.typeId == m_nTypeFilter) {
            filterKnown = true;
            chosen = item;
        }
    }
    if (!filterKnown) m_nTypeFilter = -1;
    m_tree->setCurrentItem(chosen);
    ShowRows();
    m_nShown = generation;
    m_bFilling = false;
}

void CEventListForm::ShowRows() {
    const bool filling = m_bFilling;
    m_bFilling = true;
    m_rows.clear();
    for (const Row& r : m_allRows)
        if (m_nTypeFilter == -1 || r.event.TypeID == m_nTypeFilter) m_rows.push_back(r);
    m_events->setRowCount(static_cast<int>(m_rows.size()));
    int current = -1;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const Row& r = m_rows[static_cast<size_t>(i)];
        const QString cells[] = {r.type, r.begin, r.duration, r.param, r.source};
        for (int c = 0; c < 5; ++c) m_events->setItem(i, c, new QTableWidgetItem(cells[c]));
        if (m_bHasCurrent && r.event == m_current) current = i;
    }
    // The highlight stays on the event it was on; an event that is gone
    // leaves no row highlighted rather than another event.
    HighlightRow(current);
    m_bFilling = filling;
}

void CEventListForm::HighlightRow(int row) {
    if (row >= 0) {
        m_events->setCurrentCell(row, 0);
        m_events->scrollToItem(m_events->item(row, 0));
    } else {
        m_events->setCurrentCell(-1, -1);
        m_events->clearSelection();
    }
}

void CEventListForm::ChooseType(int typeId) {
    m_nTypeFilter = typeId;
    ShowRows();
    if (typeId == -1 || m_rows.empty()) return;
    // Straight to the type's first event.
    m_current = m_rows.front().event;
    m_bHasCurrent = true;
    const bool filling = m_bFilling;
    m_bFilling = true;
    m_events->setCurrentCell(0, 0);
    m_events->scrollToTop();
    m_bFilling = filling;
    if (onEventChosen) onEventChosen(m_current);
}

void CEventListForm::SetCurrentEvent(const EventRecord& e) {
    m_current = e;
    m_bHasCurrent = true;
    const bool filling = m_bFilling;
    m_bFilling = true;
    int row = -1;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (m_rows[static_cast<size_t>(i)].event == e) row = i;
    HighlightRow(row);
    m_bFilling = filling;
}
