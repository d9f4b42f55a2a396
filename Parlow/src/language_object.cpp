#include "Parlow/src/language_object.h"

LanguageObject::~LanguageObject() {
    delete m_pStore;
    m_pStore = nullptr;
}

void LanguageObject::SetFile(QString path) { m_pStore->SetFile(path); }

bool LanguageObject::Load(const std::vector<QString>* sections) { return m_pStore->Load(sections); }

QString LanguageObject::GetText(QString section, QString key, QString defaultText) {
    return m_pStore->GetText(section, key, defaultText);
}

QString LanguageObject::ReadText(QString section, QString key, QString defaultText) {
    return m_pStore->ReadText(section, key, defaultText);
}

ENGINE_EXPORT ILanguage* CreateLanguageObject() { return engine::NewObjectWithPart<LanguageObject, LanguageStore>(); }
