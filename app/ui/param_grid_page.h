#pragma once

// A parameter page: a grid of one record's integers, each with its label and
// allowed range. A value outside its range (or not a whole number) is refused
// with a message naming the field; it is never clipped.

#include <QString>
#include <cstdint>
#include <vector>

#include "app/ui/config_property_page.h"

class QLabel;
class QLineEdit;

struct ParamGridField {
    const char* attribute;  // the record's attribute in the file
    const char* key;        // label, section "Param Setting"
    int min;
    int max;
};

class CParamGridPage : public CConfigPropertyPage {
public:
    CParamGridPage(int templateId, const char* titleKey, std::vector<ParamGridField> fields, QWidget* parent);

    // Stores the path and reloads the page's values from it.
    void SetConfigFile(const QString& path);

    void OnInitDialog() override;
    QString CheckValues() override;
    bool OnOK() override;

    const std::vector<ParamGridField>& GridFields() const { return m_fields; }
    QLineEdit* Edit(const char* attribute) const;
    const char* TitleKey() const { return m_titleKey; }

protected:
    // The record's values in field order, and back.
    virtual std::vector<int> Values() const = 0;
    virtual void SetValues(const std::vector<int>& values) = 0;
    // After a save that succeeded.
    virtual void OnSaved() {}

private:
    void ShowValues();

    const char* m_titleKey;
    std::vector<ParamGridField> m_fields;
    std::vector<QLabel*> m_labels;
    std::vector<QLineEdit*> m_edits;
    QLabel* m_title;
};

// A page over one record type R; the table binds each field to its member.
template <class R>
class CParamRecordPage : public CParamGridPage {
public:
    struct Binding {
        ParamGridField field;
        int32_t R::*member;
    };

    CParamRecordPage(int templateId, const char* titleKey, const std::vector<Binding>& bindings, QWidget* parent)
        : CParamGridPage(templateId, titleKey, FieldsOf(bindings), parent), m_bindings(bindings) {}

    int LoadParam(const QString& path) override { return m_params.LoadParams(path); }
    int SaveParam(const QString& path) override { return m_params.SaveParams(path); }

    R m_params;

protected:
    std::vector<int> Values() const override {
        std::vector<int> out;
        for (const Binding& b : m_bindings) out.push_back(m_params.*b.member);
        return out;
    }
    void SetValues(const std::vector<int>& values) override {
        for (size_t i = 0; i < m_bindings.size() && i < values.size(); ++i) m_params.*(m_bindings[i].member) = values[i];
    }

private:
    static std::vector<ParamGridField> FieldsOf(const std::vector<Binding>& bindings) {
        std::vector<ParamGridField> out;
        for (const Binding& b : bindings) out.push_back(b.field);
        return out;
    }
    std::vector<Binding> m_bindings;
};
