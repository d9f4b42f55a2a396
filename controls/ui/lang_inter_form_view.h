#pragma once

// Base of the program's form views: a frame asks its view to apply the
// current language texts through ApplyLanguageTexts.

#include <QWidget>

class CDocument;

class CLangInterFormView : public QWidget {
public:
    // The empty child form when created without a template of its own.
    enum { IDD_EMPTY_FORM = 229 };

    explicit CLangInterFormView(int templateId = IDD_EMPTY_FORM, QWidget* parent = nullptr);

    int GetTemplateId() const { return m_nTemplateId; }
    void SetDocument(CDocument* document) { m_pDocument = document; }
    CDocument* GetDocument() const { return m_pDocument; }

    // Sets the view's texts; the base has none to set.
    virtual bool ApplyLanguageTexts() { return true; }
    // Runs once the view is in its frame and the frame is shown.
    virtual void OnInitialUpdate() {}

private:
    int m_nTemplateId;
    CDocument* m_pDocument = nullptr;
};

// A document of one of the two kinds. It holds no data: only the title the
// frame shows.
class CDocument {
public:
    virtual ~CDocument() = default;
    virtual bool OnNewDocument() { return true; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    const QString& GetTitle() const { return m_strTitle; }

private:
    QString m_strTitle;
};
