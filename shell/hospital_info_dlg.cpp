#include "shell/hospital_info_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "controls/ui/limited_edit.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

const std::vector<CHospitalInfoDlg::Field>& CHospitalInfoDlg::Fields() {
    static const std::vector<Field> fields = {
        {1004, 1025, "IDS_STATIC_NAME", &HospitalInfo::Name, 128, 62, 128},
        {1005, 1012, "IDS_STATIC_DEPART", &HospitalInfo::Department, 50, 24, 50},
        {1007, 1013, "IDS_STATIC_OPERATOR1", &HospitalInfo::Operator, 40, 18, 40},
        {1006, 1014, "IDS_STATIC_PHYSICIAN", &HospitalInfo::Physician, 40, 18, 40},
        {1008, 1015, "IDS_STATIC_PHONE1", &HospitalInfo::Phone, 128, 62, 128},
        {1009, 1016, "IDS_STATIC_EMAIL", &HospitalInfo::EMail, 128, 62, 128},
        {1010, 1017, "IDS_STATIC_ADDRESS", &HospitalInfo::Address, 128, 62, 128},
    };
    return fields;
}

CHospitalInfoDlg::CHospitalInfoDlg(QWidget* parent) : CConfigDlg(IDD, parent) {
    auto* outer = new QVBoxLayout(this);
    m_group = new QGroupBox(this);
    platform::setControlId(m_group, IDC_GROUP);
    auto* grid = new QGridLayout(m_group);
    int row = 0;
    for (const Field& f : Fields()) {
        auto* label = new QLabel(m_group);
        platform::setControlId(label, f.labelId);
        m_labels.push_back(label);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        if (f.editId == IDC_ADDRESS) {
            m_address = new QPlainTextEdit(m_group);
            platform::setControlId(m_address, f.editId);
            m_address->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m_address->setTabChangesFocus(true);
            grid->addWidget(m_address, row, 1);
        } else {
            auto* edit = new QLineEdit(m_group);
            platform::setControlId(edit, f.editId);
            edit->setMaxLength(f.ddvChars);
            m_edits.push_back(edit);
            grid->addWidget(edit, row, 1);
        }
        label->setBuddy(f.editId == IDC_ADDRESS ? static_cast<QWidget*>(m_address) : m_edits.back());
        ++row;
    }
    grid->setColumnStretch(1, 1);
    outer->addWidget(m_group);
    AddReturnButton(outer);
}

void CHospitalInfoDlg::SetConfigFile(const QString& path) {
    m_strConfigPath = path;
    m_info.ReadHospitalInfo(path);
}

bool CHospitalInfoDlg::SaveToConfigFile(const QString& path) {
    const QString target = path.isEmpty() ? m_strConfigPath : path;
    m_info.SaveHospitalInfo(target);
    // The writer reports nothing; what the file holds afterwards tells.
    HospitalInfo check;
    check.Name = QStringLiteral("\x01");
    check.ReadHospitalInfo(target);
    for (const Field& f : Fields())
        if (check.*f.member != m_info.*f.member) return false;
    return true;
}

void CHospitalInfoDlg::OnInitDialog() {
    const QString section = QStringLiteral("Global Setting");
    m_group->setTitle(UiText(section, QStringLiteral("IDS_STATIC_HOSP_INFO")));
    for (size_t i = 0; i < Fields().size(); ++i) m_labels[i]->setText(UiText(section, QString::fromLatin1(Fields()[i].key)));
    UpdateData(false);
    // Texts the page fills in itself are not cut; the rule applies to typing.
    size_t single = 0;
    for (const Field& f : Fields()) {
        if (f.editId == IDC_ADDRESS)
            AttachLengthLimit(m_address, f.limitChars, f.limitBytes);
        else
            AttachLengthLimit(m_edits[single++], f.limitChars, f.limitBytes);
    }
    m_bInitialized = true;
}

void CHospitalInfoDlg::DoDataExchange(bool save) {
    size_t single = 0;
    for (const Field& f : Fields()) {
        if (f.editId == IDC_ADDRESS) {
            if (save)
                m_info.*f.member = m_address->toPlainText().left(f.ddvChars).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            else
                m_address->setPlainText(QString(m_info.*f.member).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        } else {
            QLineEdit* edit = m_edits[single++];
            if (save)
                m_info.*f.member = edit->text();
            else
                edit->setText(m_info.*f.member);
        }
    }
}

bool CHospitalInfoDlg::OnOK() {
    UpdateData(true);
    for (const Field& f : Fields()) m_info.*f.member = (m_info.*f.member).trimmed();
    return SaveToConfigFile();
}
