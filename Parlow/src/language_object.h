#pragma once

// The object CreateLanguageObject makes: ILanguage over one LanguageStore.

#include <memory>

#include "engine/i_language.h"
#include "engine/object_base.h"
#include "Parlow/src/language_store.h"

class LanguageObject final : public engine::ObjectBase<ILanguage, kIidLanguage> {
public:
    // Takes ownership of the store (never null).
    explicit LanguageObject(LanguageStore* store) : m_pStore(store) {}
    LanguageObject(const LanguageObject&) = delete;
    LanguageObject& operator=(const LanguageObject&) = delete;

    ~LanguageObject() override;

    void SetFile(QString path) override;
    bool Load(const std::vector<QString>* sections) override;
    QString GetText(QString section, QString key, QString defaultText) override;
    QString ReadText(QString section, QString key, QString defaultText) override;

private:
    LanguageStore* m_pStore;
};
