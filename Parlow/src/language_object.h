#pragma once

// The object CreateLanguageObject makes: ILanguage over one LanguageStore.

#include <memory>

#include "Parlow/src/i_language.h"
#include "Parlow/src/language_store.h"

class LanguageObject final : public ILanguage {
public:
    // Takes ownership of the store (never null).
    explicit LanguageObject(LanguageStore* store) : m_pStore(store) {}
    LanguageObject(const LanguageObject&) = delete;
    LanguageObject& operator=(const LanguageObject&) = delete;

    int ObjectQuery(int id, void** ppI) override;
    void ObjectAddRef() override;
    void ObjectRelease() override;
    ~LanguageObject() override;

    void SetFile(QString path) override;
    bool Load(const std::vector<QString>* sections) override;
    QString GetText(QString section, QString key, QString defaultText) override;
    QString ReadText(QString section, QString key, QString defaultText) override;

private:
    LanguageStore* m_pStore;
};
