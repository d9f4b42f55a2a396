#include "shell/param_grid_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

namespace {
const QString kSection = QStringLiteral("Param Setting");
}

CParamGridPage::CParamGridPage(int templateId, const char* titleKey, std::vector<ParamGridField> fields,
                               QWidget* parent)
    : CConfigPropertyPage(templateId, parent), m_titleKey(titleKey), m_fields(std::move(fields)) {
    auto* outer = new QVBoxLayout(this);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    outer->addWidget(m_title);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const ParamGridField& f : m_fields) {
        auto* label = new QLabel(this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(f.attribute));
        platform::setControlId(edit, 1000 + row);
        label->setBuddy(edit);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        m_labels.push_back(label);
        m_edits.push_back(edit);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    AddReturnButton(outer);
}

void CParamGridPage::SetConfigFile(const QString& path) {
    m_strConfigPath = path;
    LoadParam(path);
    ShowValues();
}

void CParamGridPage::ShowValues() {
    const std::vector<int> values = Values();
    for (size_t i = 0; i < m_edits.size() && i < values.size(); ++i) m_edits[i]->setText(QString::number(values[i]));
}

void CParamGridPage::OnInitDialog() {
    m_strTitle = UiText(kSection, QString::fromLatin1(m_titleKey));
    m_title->setText(m_strTitle);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const ParamGridField& f = m_fields[i];
        m_labels[i]->setText(UiText(kSection, QString::fromLatin1(f.key)));
        m_edits[i]->setToolTip(QStringLiteral("%1 - %2").arg(f.min).arg(f.max));
    }
    ShowValues();
}

QLineEdit* CParamGridPage::Edit(const char* attribute) const {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (qstrcmp(m_fields[i].attribute, attribute) == 0) return m_edits[i];
    return nullptr;
}

QString CParamGridPage::CheckValues() {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const ParamGridField& f = m_fields[i];
        bool ok = false;
        const int v = m_edits[i]->text().trimmed().toInt(&ok);
        if (ok && v >= f.min && v <= f.max) continue;
        m_edits[i]->setFocus();
        m_edits[i]->selectAll();
        return UiText(kSection, QStringLiteral("IDS_PARAM_RANGE"))
            .arg(UiText(kSection, QString::fromLatin1(f.key)), m_strTitle)
            .arg(f.min)
            .arg(f.max);
    }
    const auto label = [](const char* key) { return UiText(kSection, QString::fromLatin1(key)); };
    for (const ParamOrder& o : m_orders) {
        QLineEdit* low = Edit(o.lower);
        QLineEdit* high = Edit(o.upper);
        if (!low || !high) continue;
        const int a = low->text().trimmed().toInt();
        const int b = high->text().trimmed().toInt();
        if (a < b || (o.equalAllowed && a == b)) continue;
        const char* lowKey = o.lower;
        const char* highKey = o.upper;
        for (const ParamGridField& f : m_fields) {
            if (qstrcmp(f.attribute, o.lower) == 0) lowKey = f.key;
            if (qstrcmp(f.attribute, o.upper) == 0) highKey = f.key;
        }
        low->setFocus();
        low->selectAll();
        return UiText(kSection, o.equalAllowed ? QStringLiteral("IDS_PARAM_NOT_ABOVE") : QStringLiteral("IDS_PARAM_BELOW"))
            .arg(label(lowKey), QString::number(a), label(highKey), QString::number(b), m_strTitle);
    }
    return {};
}

bool CParamGridPage::OnOK() {
    // The dialog checked the values first; a page run on its own checks here.
    if (!CheckValues().isEmpty()) return false;
    std::vector<int> values;
    for (QLineEdit* e : m_edits) values.push_back(e->text().trimmed().toInt());
    SetValues(values);
    if (SaveParam(m_strConfigPath) != 1) return false;
    OnSaved();
    return true;
}
