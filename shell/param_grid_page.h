#pragma once

// A parameter page: a grid of one record's integers, each with its label and
// allowed range. A value outside its range (or not a whole number) is refused
// with a message naming the field; it is never clipped.

#include <QString>
#include <climits>
#include <cstdint>
#include <vector>

#include "app/settings_field.h"
#include "shell/config_property_page.h"

class QLabel;
class QLineEdit;

struct ParamGridField {
    const char* attribute;  // the record's attribute in the file
    const char* key;        // label, section "Param Setting"
    int min;
    int max;
};

// Two fields whose values must keep an order: lower below upper (or not
// above it, when equal is allowed).
struct ParamOrder {
    const char* lower;
    const char* upper;
    bool equalAllowed;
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
    // Values that contradict each other are refused on OK, naming both fields.
    void SetOrders(std::vector<ParamOrder> orders) { m_orders = std::move(orders); }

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
    std::vector<ParamOrder> m_orders;
    std::vector<QLabel*> m_labels;
    std::vector<QLineEdit*> m_edits;
    QLabel* m_title;
};

// A page over one record type R: one row per integer field of the record's
// field table, in file order, with the table's range; the page only adds
// each field's label key.
template <class R>
class CParamRecordPage : public CParamGridPage {
public:
    struct Label {
        const char* attribute;
        const char* key;
    };

    CParamRecordPage(int templateId, const char* titleKey, const std::vector<Label>& labels, QWidget* parent)
        : CParamGridPage(templateId, titleKey, FieldsOf(labels), parent) {}

    int LoadParam(const QString& path) override { return m_params.LoadParams(path); }
    int SaveParam(const QString& path) override { return m_params.SaveParams(path); }

    R m_params;

protected:
    std::vector<int> Values() const override {
        std::vector<int> out;
        for (const settings::Field<R>& f : R::Fields())
            if (f.kind == settings::FieldKind::Int) out.push_back(m_params.*f.intMember);
        return out;
    }
    void SetValues(const std::vector<int>& values) override {
        size_t i = 0;
        for (const settings::Field<R>& f : R::Fields())
            if (f.kind == settings::FieldKind::Int && i < values.size()) m_params.*f.intMember = values[i++];
    }

private:
    static std::vector<ParamGridField> FieldsOf(const std::vector<Label>& labels) {
        std::vector<ParamGridField> out;
        for (const settings::Field<R>& f : R::Fields()) {
            if (f.kind != settings::FieldKind::Int) continue;
            const char* key = f.attribute;
            for (const Label& l : labels)
                if (qstrcmp(l.attribute, f.attribute) == 0) key = l.key;
            out.push_back({f.attribute, key, f.HasRange() ? static_cast<int>(f.min) : INT_MIN,
                           f.HasRange() ? static_cast<int>(f.max) : INT_MAX});
        }
        return out;
    }
};
