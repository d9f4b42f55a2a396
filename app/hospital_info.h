#pragma once

// The clinic's identification block, stored in element "HospitalInf" of the
// configuration file with every value as hexadecimal text of its bytes in the
// 8-bit code page ("abc" is stored as "616263").

#include <QString>
#include <string>

#include "app/settings_field.h"

class TiXmlDocument;

class HospitalInfo {
public:
    // Stores the path, then reads the seven values; a missing attribute reads
    // empty. When the file cannot be loaded the values keep what they held.
    // Returns 0.
    int ReadHospitalInfo(QString path);
    // The same from the file already parsed (null: parse it here).
    int ReadHospitalInfo(QString path, const TiXmlDocument* config);
    // Sets the seven attributes (creating "HospitalInf" when missing) and saves
    // the file; empty path: the stored one. The rest of the file is kept; a file
    // that cannot be loaded is left alone. Returns 0.
    int SaveHospitalInfo(QString path = QString());

    // The stored form of a value and back.
    static std::string EncodeValue(const QString& value);
    static QString DecodeValue(const char* hex);

    // The seven values, in file order.
    static settings::FieldTable<HospitalInfo> Fields();

    QString Name;
    QString Department;
    QString Operator;
    QString Physician;
    QString Phone;
    QString EMail;
    QString Address;
    QString ConfigPath;
};
