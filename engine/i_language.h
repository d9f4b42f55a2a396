#pragma once

// The language service of Parlow (interface id 5, also id 1): texts by section
// and key from a language file in INI syntax, loaded once into memory, or read
// one at a time straight from the file. The order of the operations below is
// the interface's table and must not change.

#include <QString>

#include <vector>

#include "engine/factory_object.h"

class ILanguage {
public:
    // 0..2: the convention's three.
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;

    // 3.
    virtual ~ILanguage() = default;

    // Stores the language file's path; nothing is read.
    virtual void SetFile(QString path) = 0;
    // Rebuilds the texts from the file: only the named sections (compared with
    // case), or every section when `sections` is null. False when loading failed.
    virtual bool Load(const std::vector<QString>* sections) = 0;
    // The loaded text of (section, key), compared with case; `defaultText` when
    // not loaded. Never reads the file.
    virtual QString GetText(QString section, QString key, QString defaultText) = 0;
    // The text of (section, key) read from the file now, whatever Load did.
    virtual QString ReadText(QString section, QString key, QString defaultText) = 0;
};

// The factory Parlow exports. Each call makes a new object with no texts,
// owned by the caller, who releases it once; null when memory runs out.
ENGINE_EXPORT ILanguage* CreateLanguageObject();
using CreateLanguageObjectFunc = ILanguage* (*)();
